/*
 * Merges the glyphs' pixel boxes, skipping empty ones such as spaces.
 */
#include "ui/glyphvector.h"

namespace ui {

Rectangle GlyphVector::getPixelBounds(const Point& position) const
{
    Rectangle bounds(0, 0, 0, 0);
    bool first = true;
    const unsigned int count = getGlyphCount();
    for (unsigned int iGlyph = 0; iGlyph < count; ++iGlyph) {
        const Rectangle glyphBounds = getGlyphPixelBounds(iGlyph, position);
        if (!(glyphBounds.width > 0) || !(glyphBounds.height > 0)) {
            continue;
        }
        if (first) {
            bounds = glyphBounds;
            first = false;
        } else {
            bounds = bounds.getUnion(glyphBounds);
        }
    }
    // When no glyph has a non-empty box this stays (0, 0, 0, 0), whatever the position.
    return bounds;
}

}
