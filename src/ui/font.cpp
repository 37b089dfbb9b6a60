/*
 * Implements Font as a value that owns a copy of its family name; copying, comparison and the
 * style-bit tests are done locally. Metrics, glyph vectors and string bounds are passed to the
 * process-wide FontCache. Each of these falls back to zero sizes or null while no cache exists.
 */
#include "ui/font.h"

#include "ui/fontcache.h"
#include "ui/glyphvector.h"
#include "ui/initialize.h"
#include "util/assert.h"

#include <cstdlib>
#include <cstring>
#include <memory>

namespace ui {

namespace {

char* copyFamily(const char* family)
{
    char* copy = strdup(family);
    // strdup returns null when allocation fails.
    UTIL_ASSERT(0 != copy);
    return copy;
}

}

Font::Font(const char* family, int style, int size)
    : m_family(0)
    , m_style(style)
    , m_size(size)
{
    UTIL_ASSERT(0 != family);
    UTIL_ASSERT(size >= 0);
    m_family = copyFamily(family);
}

Font::Font(const Font& other)
    : m_family(copyFamily(other.m_family))
    , m_style(other.m_style)
    , m_size(other.m_size)
{
}

Font& Font::operator=(const Font& other)
{
    if (this != &other) {
        // The new name is copied before the old one is freed, so the object stays whole until the
        // assignment completes.
        char* family = copyFamily(other.m_family);
        free(m_family);
        m_family = family;
        m_style = other.m_style;
        m_size = other.m_size;
    }
    return *this;
}

Font::~Font() { free(m_family); }

bool Font::isBold() const { return 0 != (m_style & FONT_STYLE_BOLD); }

bool Font::isItalic() const { return 0 != (m_style & FONT_STYLE_ITALIC); }

bool Font::isUnderline() const { return 0 != (m_style & FONT_STYLE_UNDERLINE); }

bool Font::operator==(const Font& other) const
{
    // Families compare by text, not by pointer, since each font holds its own copy.
    return 0 == strcmp(m_family, other.m_family) && m_style == other.m_style && m_size == other.m_size;
}

LineMetrics Font::getLineMetrics() const
{
    FontCache* cache = GetFontCache();
    if (0 == cache) {
        return LineMetrics(0, 0, 0);
    }
    return cache->getLineMetrics(*this);
}

GlyphVector* Font::createGlyphVector(const char* text) const
{
    FontCache* cache = GetFontCache();
    if (0 == cache) {
        return 0;
    }
    return cache->createGlyphVector(*this, text);
}

Rectangle Font::getStringBounds(const char* text) const
{
    const std::unique_ptr<GlyphVector> glyphs(createGlyphVector(text));
    if (0 == glyphs) {
        return Rectangle(0, 0, 0, 0);
    }
    const double height = getLineMetrics().getHeight();
    double width = 0;
    const unsigned int count = glyphs->getGlyphCount();
    for (unsigned int iGlyph = 0; iGlyph < count; ++iGlyph) {
        const GlyphMetrics metrics = glyphs->getGlyphMetrics(iGlyph);
        const Rectangle bounds = glyphs->getGlyphPixelBounds(iGlyph, Point(0, 0));
        // The width is the furthest point reached by any glyph's advance, measured from where its
        // pixel bounds start. For an empty text the loop is skipped, which gives (0, 0, 0, line
        // height).
        const double candidate = bounds.x + metrics.getAdvanceX();
        if (candidate > width) {
            width = candidate;
        }
    }
    return Rectangle(0.0, 0.0, width, height);
}

}
