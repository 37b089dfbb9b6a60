#ifndef UI_FONTRENDERERCACHE_H
#define UI_FONTRENDERERCACHE_H

#include <list>

namespace ui {

class Font;
class FontRenderer;

// The renderers one graphics object has made, newest first; each is kept
// until the cache is cleared or destroyed. Used by one thread.
class FontRendererCache {
public:
    FontRendererCache() = default;
    FontRendererCache(const FontRendererCache&) = delete;
    FontRendererCache& operator=(const FontRendererCache&) = delete;
    ~FontRendererCache();

    // The cache's renderer of the font, made on first request; null when the
    // font cannot be made. A holder takes its own reference.
    FontRenderer* getFontRenderer(const Font& font);
    void remove(const Font& font);
    void clear();

private:
    std::list<FontRenderer*> m_renderers;
};

}

#endif
