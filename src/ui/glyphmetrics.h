#ifndef UI_GLYPHMETRICS_H
#define UI_GLYPHMETRICS_H

#include "ui/rectangle.h"

namespace ui {

// A glyph's box in whole pixels (y upwards from the baseline, so y is the
// bottom of the glyph) and its pen advance.
class GlyphMetrics {
public:
    GlyphMetrics(const Rectangle& bounds, float advanceX, float advanceY)
        : m_bounds(bounds)
        , m_advanceX(advanceX)
        , m_advanceY(advanceY)
    {
    }

    Rectangle getBounds() const { return m_bounds; }
    float getAdvanceX() const { return m_advanceX; }
    float getAdvanceY() const { return m_advanceY; }

private:
    Rectangle m_bounds;
    float m_advanceX;
    float m_advanceY;
};

}

#endif
