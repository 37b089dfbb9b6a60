#ifndef UI_GRAPHICSSTATE_H
#define UI_GRAPHICSSTATE_H

#include "ui/enumerations.h"
#include "ui/font.h"
#include "ui/point.h"
#include "ui/rectangle.h"

#include <cstdio>

namespace ui {

class Graphics;
class PaintPattern;

// A snapshot of the state of a graphics object, taken before handing it to
// code that may change it and restored afterwards. Lives on the caller's
// stack; owns its pattern clone and font copy.
class GraphicsState {
public:
    explicit GraphicsState(const Graphics& graphics);
    GraphicsState(const GraphicsState&) = delete;
    GraphicsState& operator=(const GraphicsState&) = delete;
    ~GraphicsState();

    // May be restored any number of times, onto any graphics object.
    void restore(Graphics& graphics) const;
    // A readable dump of the state; the font is not written.
    void writeToFile(FILE* file) const;

private:
    BlendFactor m_sourceBlendFactor;
    BlendFactor m_destinationBlendFactor;
    bool m_colorMask[4];
    PaintPattern* m_paintPattern;
    Rectangle m_clipBounds;
    Font m_font;
    Point m_origin;
    float m_lineWidth;
    bool m_clipEnabled;
    bool m_colorModulateEnabled;
    bool m_lineSmoothingEnabled;
};

}

#endif
