#ifndef UI_FONTRENDERER_H
#define UI_FONTRENDERER_H

#include "ui/font.h"
#include "ui/point.h"
#include "ui/rectangle.h"
#include "util/refcount.h"

namespace ui {

class GlyphVector;
class Graphics;
class Image;

// Draws text of one font as images: the glyphs of the codes 0 to 127 are
// turned into images once, white with the coverage in alpha, so that with
// colour modulation they take the paint colour.
class FontRenderer : public util::RefCount {
public:
    static const unsigned int GLYPH_COUNT = 128;

    // A new renderer with count 1, or null when the font cannot be made.
    static FontRenderer* create(const Font& font);

    // Takes a reference to each non-null image.
    FontRenderer(const Font& font, Image** glyphImages);
    ~FontRenderer() override;

    const Font& getFont() const { return m_font; }
    Rectangle getBounds(const char* text) const;
    static Rectangle getBounds(const Font& font, const char* text);

    // Changes the graphics object's blend factors, colour modulation and
    // origin; callers that care wrap it in a state snapshot.
    void drawString(Graphics& graphics, const char* text, const Point& position);
    void drawString(Graphics& graphics, const char* text, int x, int y);

    // A new image of the vector's first glyph (count 1), or null when it has
    // no visible pixels.
    static Image* createGlyphImage(const Font& font, const GlyphVector& glyphVector);

private:
    Font m_font;
    Image* m_glyphImages[GLYPH_COUNT];
};

}

#endif
