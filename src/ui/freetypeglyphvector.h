#ifndef UI_FREETYPEGLYPHVECTOR_H
#define UI_FREETYPEGLYPHVECTOR_H

#include "ui/glyphvector.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H

#include <vector>

namespace ui {

// Glyph vector over copies of FreeType bitmap glyphs, with whole-pixel pen
// positions (y upwards).
class FreeTypeGlyphVector : public GlyphVector {
public:
    FreeTypeGlyphVector() = default;
    FreeTypeGlyphVector(const FreeTypeGlyphVector&) = delete;
    FreeTypeGlyphVector& operator=(const FreeTypeGlyphVector&) = delete;
    ~FreeTypeGlyphVector() override;

    unsigned int getGlyphCount() const override;
    GlyphMetrics getGlyphMetrics(unsigned int glyphNo) const override;
    Rectangle getGlyphPixelBounds(unsigned int glyphNo, const Point& position) const override;
    Point getGlyphPosition(unsigned int glyphNo) const override;
    Raster* getGlyphRaster(unsigned int glyphNo) const override;

    // Appends a copy of the bitmap glyph after the previous one.
    void addGlyph(FT_Glyph glyph);

private:
    std::vector<FT_Glyph> m_glyphs;
    std::vector<Point> m_positions;
};

}

#endif
