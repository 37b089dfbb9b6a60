#ifndef UI_FONTCACHE_H
#define UI_FONTCACHE_H

#include "ui/linemetrics.h"

namespace ui {

class Font;
class GlyphVector;

// Process-wide cache of font faces and their rendered glyphs, reached
// through GetFontCache() between Initialize() and Release().
//
// This is the cache's outward face only: it cannot make any font yet, so it
// answers as for a family that cannot be found.
class FontCache {
public:
    FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;
    ~FontCache();

    // (0, 0, 0) when the font's data cannot be made.
    LineMetrics getLineMetrics(const Font& font);
    // A new glyph vector owned by the caller; null for a null text or when
    // the font's data cannot be made.
    GlyphVector* createGlyphVector(const Font& font, const char* text);
};

}

#endif
