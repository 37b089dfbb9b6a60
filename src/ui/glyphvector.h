#ifndef UI_GLYPHVECTOR_H
#define UI_GLYPHVECTOR_H

#include "ui/glyphmetrics.h"
#include "ui/point.h"
#include "ui/rectangle.h"

namespace ui {

class Raster;

// The glyphs of a text, one per character, with their pen positions.
class GlyphVector {
public:
    virtual ~GlyphVector() {}

    virtual unsigned int getGlyphCount() const = 0;
    virtual GlyphMetrics getGlyphMetrics(unsigned int glyphNo) const = 0;
    virtual Rectangle getGlyphPixelBounds(unsigned int glyphNo, const Point& position) const = 0;
    virtual Point getGlyphPosition(unsigned int glyphNo) const = 0;
    // A new raster owned by the caller, or null.
    virtual Raster* getGlyphRaster(unsigned int glyphNo) const = 0;

    // The union of the non-empty glyph bounds at the position.
    Rectangle getPixelBounds(const Point& position) const;
};

}

#endif
