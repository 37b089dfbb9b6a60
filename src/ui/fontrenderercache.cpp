/*
 * Keeps one renderer for each distinct font in a list that is searched front to back. The list
 * holds one reference to each renderer and drops it in remove or clear.
 */
#include "ui/fontrenderercache.h"

#include "ui/font.h"
#include "ui/fontrenderer.h"

namespace ui {

FontRendererCache::~FontRendererCache()
{
    clear();
}

FontRenderer* FontRendererCache::getFontRenderer(const Font& font)
{
    for (FontRenderer* renderer : m_renderers) {
        if (renderer->getFont() == font) {
            return renderer;
        }
    }
    // A failed create is not cached, so the next request for the same font tries again.
    FontRenderer* renderer = FontRenderer::create(font);
    if (0 != renderer) {
        m_renderers.push_front(renderer);
    }
    return renderer;
}

void FontRendererCache::remove(const Font& font)
{
    for (std::list<FontRenderer*>::iterator it = m_renderers.begin(); it != m_renderers.end(); ++it) {
        if ((*it)->getFont() == font) {
            FontRenderer* renderer = *it;
            m_renderers.erase(it);
            // The renderer is unlinked before its reference is dropped, so the list never holds a
            // released pointer.
            util::release(renderer, __FILE__);
            return;
        }
    }
}

void FontRendererCache::clear()
{
    while (!m_renderers.empty()) {
        FontRenderer* renderer = m_renderers.front();
        m_renderers.pop_front();
        util::release(renderer, __FILE__);
    }
}

}
