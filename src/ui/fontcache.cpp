/*
 * Builds and keeps FontCache's FreeType data, keyed by family, style and size. getFontData looks
 * up a key under the lock. On a miss, createFontData opens the face from the embedded logical-font
 * table (exact family and style) or from an installed font file, sizes it and renders the glyphs
 * of codes 0 to 127. Failures are not stored, but a family with no installed file is remembered in
 * m_missingFamilies. getLineMetrics and createGlyphVector read the stored face and glyphs.
 */
#include "ui/fontcache.h"

#include "ui/font.h"
#include "ui/freetypeglyphvector.h"
#include "ui/initialize.h"
#include "util/assert.h"
#include "util/file.h"
#include "util/log.h"

#include <cstdlib>
#include <cstring>

// The embedded faces, each a 4-byte length followed by its TrueType data.
extern "C" {
extern const unsigned char ui_font_monospaced[];
extern const unsigned char ui_font_monospacedBold[];
extern const unsigned char ui_font_monospacedBoldItalic[];
extern const unsigned char ui_font_monospacedItalic[];
extern const unsigned char ui_font_sansSerif[];
extern const unsigned char ui_font_sansSerifBold[];
extern const unsigned char ui_font_sansSerifBoldItalic[];
extern const unsigned char ui_font_sansSerifItalic[];
extern const unsigned char ui_font_serif[];
extern const unsigned char ui_font_serifBold[];
}

namespace ui {

namespace {

unsigned int stored_length(const unsigned char* face)
{
    uint32_t length;
    // memcpy reads the length whatever the array's alignment, in the host's byte order.
    memcpy(&length, face, sizeof(length));
    return length;
}

char* copy_family(const char* family)
{
    char* copy = strdup(family);
    UTIL_ASSERT(0 != copy);
    return copy;
}

}

// Definitions for the in-class constants, needed wherever they are used by reference.
const unsigned int FontCache::GLYPH_COUNT;
const int FontCache::MAX_FONT_SIZE;
const unsigned int FontCache::LOGICAL_FONT_COUNT;

// The table's data pointer skips the 4 length bytes, so it points at the face itself.
#define UI_LOGICAL_FONT(family, style, face) {family, style, face + 4, stored_length(face)}

const FontCache::_LogicalFont FontCache::m_logicalFonts[LOGICAL_FONT_COUNT] = {
    UI_LOGICAL_FONT("Monospaced", FONT_STYLE_PLAIN, ui_font_monospaced),
    UI_LOGICAL_FONT("Monospaced", FONT_STYLE_BOLD, ui_font_monospacedBold),
    UI_LOGICAL_FONT("Monospaced", FONT_STYLE_BOLD | FONT_STYLE_ITALIC, ui_font_monospacedBoldItalic),
    UI_LOGICAL_FONT("Monospaced", FONT_STYLE_ITALIC, ui_font_monospacedItalic),
    UI_LOGICAL_FONT("SansSerif", FONT_STYLE_PLAIN, ui_font_sansSerif),
    UI_LOGICAL_FONT("SansSerif", FONT_STYLE_BOLD, ui_font_sansSerifBold),
    UI_LOGICAL_FONT("SansSerif", FONT_STYLE_BOLD | FONT_STYLE_ITALIC, ui_font_sansSerifBoldItalic),
    UI_LOGICAL_FONT("SansSerif", FONT_STYLE_ITALIC, ui_font_sansSerifItalic),
    UI_LOGICAL_FONT("Serif", FONT_STYLE_PLAIN, ui_font_serif),
    UI_LOGICAL_FONT("Serif", FONT_STYLE_BOLD, ui_font_serifBold),
};

#undef UI_LOGICAL_FONT

FontCache::_FontKey::_FontKey(const char* family, int style, int size)
    : m_family(0)
    , m_style(style)
    , m_size(size)
{
    UTIL_ASSERT(0 != family);
    UTIL_ASSERT(size >= 0);
    m_family = copy_family(family);
}

FontCache::_FontKey::_FontKey(const _FontKey& other)
    : m_family(copy_family(other.m_family))
    , m_style(other.m_style)
    , m_size(other.m_size)
{
}

FontCache::_FontKey& FontCache::_FontKey::operator=(const _FontKey& other)
{
    if (this != &other) {
        char* family = copy_family(other.m_family);
        free(m_family);
        m_family = family;
        m_style = other.m_style;
        m_size = other.m_size;
    }
    return *this;
}

FontCache::_FontKey::~_FontKey()
{
    free(m_family);
}

bool FontCache::_FontKey::operator<(const _FontKey& other) const
{
    // Keys are ordered by size, then style, then family text, which is a strict order, so std::map
    // treats two keys as equal only when all three match.
    if (m_size != other.m_size) {
        return m_size < other.m_size;
    }
    if (m_style != other.m_style) {
        return m_style < other.m_style;
    }
    return strcmp(m_family, other.m_family) < 0;
}

FontCache::_FontData::_FontData(FT_Face fontFace, FT_Glyph* glyphs)
    : m_fontFace(fontFace)
{
    UTIL_ASSERT(0 != fontFace);
    UTIL_ASSERT(0 != glyphs);
    // The data takes over the glyph handles, and the destructor releases them.
    for (unsigned int iGlyph = 0; iGlyph < GLYPH_COUNT; ++iGlyph) {
        m_glyphs[iGlyph] = glyphs[iGlyph];
    }
}

FontCache::_FontData::~_FontData()
{
    for (unsigned int iGlyph = 0; iGlyph < GLYPH_COUNT; ++iGlyph) {
        FT_Done_Glyph(m_glyphs[iGlyph]);
    }
}

FT_Glyph FontCache::_FontData::getGlyph(unsigned int glyphNo) const
{
    // 128 is GLYPH_COUNT, and getGlyphNo maps every char below it.
    UTIL_ASSERT(glyphNo < 128);
    return m_glyphs[glyphNo];
}

FontCache::FontCache() {}

FontCache::~FontCache()
{
    for (std::map<_FontKey, _FontData*>::iterator it = m_fonts.begin(); it != m_fonts.end(); ++it) {
        delete it->second;
    }
}

FontCache::_FontData* FontCache::getFontData(const char* family, int style, int size)
{
    UTIL_ASSERT(0 != family);
    // The lock covers both the look-up and the creation, so m_fonts and m_missingFamilies change
    // under it and a key is made only once.
    AutoLock lock(m_lock);
    const _FontKey key(family, style, size);
    std::map<_FontKey, _FontData*>::iterator found = m_fonts.find(key);
    if (found != m_fonts.end()) {
        return found->second;
    }
    _FontData* data = createFontData(family, style, size);
    if (0 != data) {
        m_fonts.insert(std::make_pair(key, data));
    }
    return data;
}

LineMetrics FontCache::getLineMetrics(const Font& font)
{
    const _FontData* data = getFontData(font.getFamily(), font.getStyle(), font.getSize());
    if (0 == data) {
        return LineMetrics(0, 0, 0);
    }
    const FT_Size_Metrics& metrics = data->getFontFace()->size->metrics;
    // FreeType gives these in 26.6 fixed point, hence the division by 64: an ascender of 768 is 12
    // pixels.
    const float ascent = static_cast<float>(metrics.ascender) / 64.0f;
    const float descent = static_cast<float>(metrics.descender) / 64.0f;
    // The descender is negative, so this is the height minus the ascent-to-descent span. An
    // ascender of 768, a descender of -192 and a height of 1024 give (-192 + 1024 - 768) / 64 = 1.
    const float leading = static_cast<float>(metrics.descender + metrics.height - metrics.ascender) / 64.0f;
    return LineMetrics(ascent, descent, leading);
}

GlyphVector* FontCache::createGlyphVector(const Font& font, const char* text)
{
    if (0 == text) {
        return 0;
    }
    const _FontData* data = getFontData(font.getFamily(), font.getStyle(), font.getSize());
    if (0 == data) {
        return 0;
    }
    FreeTypeGlyphVector* glyphs = new FreeTypeGlyphVector();
    // One glyph for each byte of the text, each passed through getGlyphNo.
    for (const char* character = text; '\0' != *character; ++character) {
        glyphs->addGlyph(data->getGlyph(getGlyphNo(*character)));
    }
    return glyphs;
}

unsigned int FontCache::getGlyphNo(char character)
{
    const unsigned int code = static_cast<unsigned char>(character);
    // 'A' (65) stays 65; the byte 0xE9 is 233 after the cast, which is not below 128, so it gives
    // 63.
    return code < GLYPH_COUNT ? code : static_cast<unsigned int>('?');
}

const FontCache::_LogicalFont* FontCache::getLogicalFontData(const char* family, int style)
{
    UTIL_ASSERT(0 != family);
    for (unsigned int iFont = 0; iFont < LOGICAL_FONT_COUNT; ++iFont) {
        const _LogicalFont& logical = m_logicalFonts[iFont];
        // The style must match exactly: "Serif" with FONT_STYLE_ITALIC has no entry and is looked
        // up among the installed fonts like any other family.
        if (logical.style == style && 0 == strcmp(logical.family, family)) {
            return &logical;
        }
    }
    return 0;
}

FontCache::_FontData* FontCache::createFontData(const char* family, int style, int size)
{
    UTIL_ASSERT(0 != family);
    FT_Library library = GetFreeTypeLibrary();
    if (0 == library) {
        return 0;
    }
    FT_Face face = 0;
    const _LogicalFont* logical = getLogicalFontData(family, style);
    if (0 != logical) {
        FT_Open_Args args;
        memset(&args, 0, sizeof(args));
        // The face reads directly from the static embedded bytes, which last for the life of the
        // program.
        args.flags = FT_OPEN_MEMORY;
        args.memory_base = logical->data;
        args.memory_size = static_cast<FT_Long>(logical->length);
        if (0 != FT_Open_Face(library, &args, 0, &face)) {
            return 0;
        }
    } else {
        // A family that was already not found returns at once, with no further look-up or warning.
        if (m_missingFamilies.count(family)) {
            return 0;
        }
        char* path = util::get_font_path(family);
        if (0 == path) {
            // The family is noted before the warning, so the warning is logged once per family.
            m_missingFamilies.insert(family);
            UTIL_LOG(util::LOG_LEVEL_WARNING) << "Font: Failed to locate font file for '" << family << "'.";
            return 0;
        }
        const FT_Error error = FT_New_Face(library, path, 0, &face);
        free(path);
        if (0 != error) {
            return 0;
        }
    }
    // An installed font may have no character map, and a size of 0 or an
    // absurd one gives nothing worth rendering: like a face that cannot be
    // opened or sized.
    if (0 == face->charmap || size <= 0 || size > MAX_FONT_SIZE
        || 0 != FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size))) {
        // The face was opened above, so each failure here must close it.
        FT_Done_Face(face);
        return 0;
    }
    FT_Glyph glyphs[GLYPH_COUNT];
    unsigned int nGlyphs = 0;
    // Codes are loaded and rendered as bitmaps one at a time; FT_Get_Glyph copies each out of the
    // face's single glyph slot, which the next load overwrites.
    for (; nGlyphs < GLYPH_COUNT; ++nGlyphs) {
        if (0 != FT_Load_Char(face, nGlyphs, FT_LOAD_RENDER) || 0 != FT_Get_Glyph(face->glyph, &glyphs[nGlyphs])) {
            break;
        }
    }
    if (nGlyphs < GLYPH_COUNT) {
        // On any failure, the glyphs taken so far and the face are released, so no partial data is
        // kept.
        for (unsigned int iGlyph = 0; iGlyph < nGlyphs; ++iGlyph) {
            FT_Done_Glyph(glyphs[iGlyph]);
        }
        FT_Done_Face(face);
        return 0;
    }
    return new _FontData(face, glyphs);
}

}
