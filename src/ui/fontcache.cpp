#include "ui/fontcache.h"

namespace ui {

FontCache::FontCache() {}

FontCache::~FontCache() {}

LineMetrics FontCache::getLineMetrics(const Font&) { return LineMetrics(0, 0, 0); }

GlyphVector* FontCache::createGlyphVector(const Font&, const char*) { return 0; }

}
