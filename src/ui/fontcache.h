#ifndef UI_FONTCACHE_H
#define UI_FONTCACHE_H

#include "ui/linemetrics.h"
#include "ui/lock.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H

#include <map>
#include <set>
#include <string>

namespace ui {

class Font;
class GlyphVector;

// Process-wide cache of FreeType faces at a pixel size with the rendered
// glyphs of the codes 0 to 127, reached through GetFontCache() between
// Initialize() and Release(). The logical families "SansSerif", "Serif" and
// "Monospaced" come from faces built into the program; other families are
// looked up among the installed fonts. Nothing is ever forgotten.
class FontCache {
public:
    static const unsigned int GLYPH_COUNT = 128;
    // Sizes above this are treated like a face that cannot be sized: 128
    // glyphs of an absurd size would take gigabytes.
    static const int MAX_FONT_SIZE = 512;
    static const unsigned int LOGICAL_FONT_COUNT = 10;

    class _FontKey {
    public:
        _FontKey(const char* family, int style, int size);
        _FontKey(const _FontKey& other);
        _FontKey& operator=(const _FontKey& other);
        ~_FontKey();

        bool operator<(const _FontKey& other) const;

    private:
        char* m_family;
        int m_style;
        int m_size;
    };

    class _FontData {
    public:
        _FontData(FT_Face fontFace, FT_Glyph* glyphs);
        _FontData(const _FontData&) = delete;
        _FontData& operator=(const _FontData&) = delete;
        // Releases the glyphs; the face goes with the FreeType library.
        ~_FontData();

        FT_Glyph getGlyph(unsigned int glyphNo) const;
        FT_Face getFontFace() const { return m_fontFace; }

    private:
        FT_Glyph m_glyphs[GLYPH_COUNT];
        FT_Face m_fontFace;
    };

    struct _LogicalFont {
        const char* family;
        int style;
        const unsigned char* data;
        unsigned int length;
    };

    // The embedded faces: family, exact style, TrueType data and its length.
    static const _LogicalFont m_logicalFonts[LOGICAL_FONT_COUNT];

    FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;
    ~FontCache();

    // The cached data of the key, made on first request; null when it cannot
    // be made (then the next request tries again, but a family that is not
    // installed is looked up and warned of once).
    _FontData* getFontData(const char* family, int style, int size);
    // (0, 0, 0) when the font's data cannot be made.
    LineMetrics getLineMetrics(const Font& font);
    // A new glyph vector owned by the caller; null for a null text or when
    // the font's data cannot be made.
    GlyphVector* createGlyphVector(const Font& font, const char* text);

    // What getFontData makes, with the cache's lock held (it reads and notes
    // the missing families).
    _FontData* createFontData(const char* family, int style, int size);
    const _LogicalFont* getLogicalFontData(const char* family, int style);

    // The glyph that stands for a character: codes 128 and above (plain char
    // is signed) show as a question mark.
    static unsigned int getGlyphNo(char character);

private:
    Lock m_lock;
    std::map<_FontKey, _FontData*> m_fonts;
    // The families not found among the installed fonts: a description may
    // name one on every label, and each look-up and warning would be repeated
    // for every label and every measurement.
    std::set<std::string> m_missingFamilies;
};

}

#endif
