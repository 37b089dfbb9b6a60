/*
 * Draws text from a table of pre-rendered character images. create renders the first glyph of a
 * one-character glyph vector for each code from 0 to 127; the renderer holds a reference to each
 * image that is not null. drawString asks the font for the whole text's glyph vector, uses its
 * metrics for placement and draws the stored image for each character.
 */
#include "ui/fontrenderer.h"

#include "ui/bufferedimage.h"
#include "ui/fontcache.h"
#include "ui/glyphvector.h"
#include "ui/graphics.h"
#include "ui/raster.h"
#include "util/assert.h"
#include "util/ref.h"

#include <cstring>
#include <memory>

namespace ui {

const unsigned int FontRenderer::GLYPH_COUNT;

FontRenderer* FontRenderer::create(const Font& font)
{
    // held owns each new image until create returns, including on failure; the renderer's
    // constructor takes references of its own.
    util::Ref<Image> held[GLYPH_COUNT];
    Image* images[GLYPH_COUNT];
    for (unsigned int code = 0; code < GLYPH_COUNT; ++code) {
        // Code 0 makes an empty string, which gives a vector with no glyphs and a null image for
        // that code.
        const char text[2] = {static_cast<char>(code), '\0'};
        const std::unique_ptr<GlyphVector> glyphs(font.createGlyphVector(text));
        if (0 == glyphs) {
            return 0;
        }
        held[code] = util::adopt(createGlyphImage(font, *glyphs));
        images[code] = held[code].get();
    }
    return new FontRenderer(font, images);
}

FontRenderer::FontRenderer(const Font& font, Image** glyphImages)
    : m_font(font)
{
    UTIL_ASSERT(0 != glyphImages);
    for (unsigned int code = 0; code < GLYPH_COUNT; ++code) {
        m_glyphImages[code] = glyphImages[code];
        if (0 != m_glyphImages[code]) {
            util::retain(m_glyphImages[code], __FILE__);
        }
    }
}

FontRenderer::~FontRenderer()
{
    for (unsigned int code = 0; code < GLYPH_COUNT; ++code) {
        if (0 != m_glyphImages[code]) {
            util::release(m_glyphImages[code], __FILE__);
        }
    }
}

Rectangle FontRenderer::getBounds(const char* text) const
{
    return m_font.getStringBounds(text);
}

Rectangle FontRenderer::getBounds(const Font& font, const char* text)
{
    return font.getStringBounds(text);
}

void FontRenderer::drawString(Graphics& graphics, const char* str, const Point& position)
{
    if (0 == str) {
        return;
    }
    const std::unique_ptr<GlyphVector> glyphs(m_font.createGlyphVector(str));
    if (0 == glyphs) {
        return;
    }
    graphics.setBlendFactors(BLEND_FACTOR_SRC_ALPHA, BLEND_FACTOR_ONE_MINUS_SRC_ALPHA);
    graphics.setColorModulateEnabled(true);
    graphics.translate(position.getX(), position.getY());
    const LineMetrics lineMetrics = m_font.getLineMetrics();
    // Moves the origin to the baseline: an ascent of 12 and a leading of 1 put it 13 below the
    // position, truncated to int.
    graphics.translate(0, static_cast<int>(lineMetrics.getAscent() + lineMetrics.getLeading()));
    const unsigned int count = glyphs->getGlyphCount();
    for (unsigned int iGlyph = 0; iGlyph < count; ++iGlyph) {
        UTIL_ASSERT(iGlyph < strlen(str));
        const GlyphMetrics metrics = glyphs->getGlyphMetrics(iGlyph);
        // The image is picked with the same mapping the cache used, so codes 128 and above draw
        // the question mark.
        Image* image = m_glyphImages[FontCache::getGlyphNo(str[iGlyph])];
        if (0 != image) {
            const Rectangle& bounds = metrics.getBounds();
            // Rows count upwards: the glyph's top lies its height above the
            // baseline.
            graphics.drawImage(image, bounds.getX(), -(bounds.getY() + bounds.getHeight()));
        }
        // A code whose image is null still advances the pen.
        graphics.translate(static_cast<int>(metrics.getAdvanceX()), static_cast<int>(metrics.getAdvanceY()));
    }
}

void FontRenderer::drawString(Graphics& graphics, const char* text, int x, int y)
{
    drawString(graphics, text, Point(x, y));
}

Image* FontRenderer::createGlyphImage(const Font&, const GlyphVector& glyphVector)
{
    if (0 == glyphVector.getGlyphCount()) {
        return 0;
    }
    // Only the first glyph is read, since create passes one character at a time.
    const std::unique_ptr<Raster> raster(glyphVector.getGlyphRaster(0));
    if (0 == raster) {
        return 0;
    }
    BufferedImage* image = 0;
    if (raster->getWidth() > 0 && raster->getHeight() > 0) {
        image = new BufferedImage(raster->getWidth(), raster->getHeight(), raster->getColorModel());
        // Shifts the raster so its minimum corner lands at the image's origin: a minimum X of -2
        // is written at offset 2.
        image->setData(*raster, -raster->getMinX(), -raster->getMinY());
    }
    return image;
}

}
