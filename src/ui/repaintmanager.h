#ifndef UI_REPAINTMANAGER_H
#define UI_REPAINTMANAGER_H

#include "ui/rectangle.h"

#include <atomic>
#include <map>
#include <vector>

namespace ui {

class Component;
class NativePanel;

// Collects what the component trees need: roots to validate and dirty
// rectangles of the native panels that show them. For now it validates and
// paints synchronously on the main thread when asked; recorded, triple
// buffered painting on timers comes with the drawing back end.
class RepaintManager {
public:
    RepaintManager();
    ~RepaintManager();
    RepaintManager(const RepaintManager&) = delete;
    RepaintManager& operator=(const RepaintManager&) = delete;

    // The rectangle is in the component's own coordinates.
    void addDirtyRegion(Component& component, int x, int y, int width, int height);
    void addInvalidComponent(Component* component);
    void removeInvalidComponent(const Component* component);
    void removeAllInvalidComponents();
    void validateInvalidComponents();
    void paintDirtyRegions();
    void setAsyncPaintingEnabled(bool enabled);
    bool isAsyncPaintingEnabled() const;

    // For each panel with regions stamped at most frameNo: the union of
    // (0, 0, 0, 0) and those regions.
    void getDirtyRegionUnions(std::map<NativePanel*, Rectangle>& result, unsigned int frameNo) const;
    void pruneDirtyRegions(unsigned int frameNo);
    void prunePanels();

private:
    struct _DirtyRegion {
        _DirtyRegion* next;
        Rectangle rectangle;
        unsigned int frameNo;
    };

    std::map<NativePanel*, _DirtyRegion*> m_dirtyRegions;
    std::vector<NativePanel*> m_freePanels;
    std::vector<Component*> m_invalidComponents;
    std::atomic<unsigned int> m_frameNo;
    std::atomic<unsigned int> m_lastPaintedFrameNo;
    bool m_asyncPainting;
};

}

#endif
