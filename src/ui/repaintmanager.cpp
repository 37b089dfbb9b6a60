#include "ui/repaintmanager.h"

#include "ui/component.h"
#include "ui/container.h"
#include "ui/graphics.h"
#include "ui/nativepanel.h"
#include "util/assert.h"
#include "util/ref.h"

#include <algorithm>

namespace ui {

RepaintManager::RepaintManager()
    : m_frameNo(1)
    , m_lastPaintedFrameNo(0)
    , m_asyncPainting(false)
{
}

RepaintManager::~RepaintManager()
{
    removeAllInvalidComponents();
    UTIL_ASSERT(0 == m_invalidComponents.size());
    pruneDirtyRegions(m_frameNo);
    UTIL_ASSERT(0 == m_dirtyRegions.size());
    prunePanels();
    UTIL_ASSERT(0 == m_freePanels.size());
}

void RepaintManager::addDirtyRegion(Component& component, int x, int y, int width, int height)
{
    Rectangle rectangle(x, y, width, height);
    Component* root = &component;
    while (0 != root->getParent()) {
        rectangle.translate(root->getX(), root->getY());
        root = root->getParent();
    }
    NativePanel* panel = dynamic_cast<NativePanel*>(root);
    if (0 == panel) {
        return;
    }
    _DirtyRegion* region = new _DirtyRegion;
    region->rectangle = rectangle;
    region->frameNo = m_frameNo;
    std::map<NativePanel*, _DirtyRegion*>::iterator itor = m_dirtyRegions.find(panel);
    if (itor == m_dirtyRegions.end()) {
        util::retain(panel, __FILE__);
        region->next = 0;
        m_dirtyRegions[panel] = region;
    } else {
        region->next = itor->second;
        itor->second = region;
    }
    if (!m_asyncPainting) {
        panel->setNeedsDisplay(true);
    }
}

void RepaintManager::addInvalidComponent(Component* component)
{
    UTIL_ASSERT(0 != component);
    if (m_invalidComponents.end() != std::find(m_invalidComponents.begin(), m_invalidComponents.end(), component)) {
        return;
    }
    util::retain(component, __FILE__);
    m_invalidComponents.push_back(component);
}

void RepaintManager::removeInvalidComponent(const Component* component)
{
    std::vector<Component*>::iterator itor =
        std::find(m_invalidComponents.begin(), m_invalidComponents.end(), component);
    if (itor == m_invalidComponents.end()) {
        return;
    }
    Component* queued = *itor;
    m_invalidComponents.erase(itor);
    util::release(queued, __FILE__);
}

void RepaintManager::removeAllInvalidComponents()
{
    while (!m_invalidComponents.empty()) {
        removeInvalidComponent(m_invalidComponents.front());
    }
}

void RepaintManager::validateInvalidComponents()
{
    // Validation may queue more roots; they are validated in the same call.
    while (!m_invalidComponents.empty()) {
        Component* component = m_invalidComponents.back();
        m_invalidComponents.pop_back();
        component->validate();
        util::release(component, __FILE__);
    }
}

void RepaintManager::paintDirtyRegions()
{
    std::map<NativePanel*, Rectangle> unions;
    getDirtyRegionUnions(unions, m_frameNo);
    const unsigned int frameNo = m_frameNo++;
    // Held while painting: a panel whose view goes away meanwhile stays alive.
    std::vector<util::Ref<NativePanel>> panels;
    for (const std::pair<NativePanel* const, Rectangle>& entry : unions) {
        panels.push_back(util::retained(entry.first));
    }
    for (const util::Ref<NativePanel>& panel : panels) {
        Graphics* g = panel->getGraphics();
        if (0 != g) {
            panel->paint(*g);
            g->flush();
        }
    }
    if (frameNo > m_lastPaintedFrameNo) {
        m_lastPaintedFrameNo = frameNo;
    }
    pruneDirtyRegions(frameNo);
}

void RepaintManager::setAsyncPaintingEnabled(bool enabled)
{
    m_asyncPainting = enabled;
}

bool RepaintManager::isAsyncPaintingEnabled() const
{
    return m_asyncPainting;
}

void RepaintManager::getDirtyRegionUnions(std::map<NativePanel*, Rectangle>& result, unsigned int frameNo) const
{
    for (const std::pair<NativePanel* const, _DirtyRegion*>& entry : m_dirtyRegions) {
        Rectangle dirtyUnion(0, 0, 0, 0);
        bool found = false;
        for (const _DirtyRegion* region = entry.second; 0 != region; region = region->next) {
            if (region->frameNo <= frameNo) {
                dirtyUnion = dirtyUnion.getUnion(region->rectangle);
                found = true;
            }
        }
        if (found) {
            result[entry.first] = dirtyUnion;
        }
    }
}

void RepaintManager::pruneDirtyRegions(unsigned int frameNo)
{
    std::map<NativePanel*, _DirtyRegion*>::iterator itor = m_dirtyRegions.begin();
    while (itor != m_dirtyRegions.end()) {
        _DirtyRegion* region = itor->second;
        UTIL_ASSERT(0 != region);
        _DirtyRegion* previous = 0;
        while (0 != region && region->frameNo > frameNo) {
            previous = region;
            region = region->next;
        }
        while (0 != region) {
            _DirtyRegion* next = region->next;
            delete region;
            region = next;
        }
        if (0 == previous) {
            m_freePanels.push_back(itor->first);
            itor = m_dirtyRegions.erase(itor);
        } else {
            previous->next = 0;
            ++itor;
        }
    }
}

void RepaintManager::prunePanels()
{
    std::vector<NativePanel*> panels;
    panels.swap(m_freePanels);
    for (NativePanel* panel : panels) {
        util::release(panel, __FILE__);
    }
}

}
