#ifndef UI_REPAINTMANAGER_H
#define UI_REPAINTMANAGER_H

#include "ui/lock.h"
#include "ui/rectangle.h"

#include <atomic>
#include <map>
#include <vector>

namespace ui {

class Component;
class NativePanel;
class Timer;
class VideoTimer;

// Decides when the component trees are laid out and painted. Components
// queue roots to validate and report dirty rectangles, which are kept per
// native panel and stamped with the number of the frame current when they
// were reported.
//
// Asynchronous painting (the normal mode): every 10 ms a main-thread timer
// validates the queued roots and records the whole painting of every dirty
// panel into a frame; at every display refresh, on the display-refresh
// thread, the newest complete frame is replayed into each panel's GL
// context. Three frame buffers rotate (being presented, newest complete,
// being recorded), so recording and presenting never wait for each other. A
// panel's regions are dropped only once a presented frame covers them.
// Without a display link a 1 ms main-thread timer presents instead.
//
// Synchronous painting (paintDirtyRegions, in either mode, for window-system
// redraws) records and presents at once on the main thread. In synchronous
// mode a dirty rectangle asks the panel's view for a redraw.
//
// Everything but the repaint tick belongs to the main thread; the lock
// guards the region lists, the panels to release and the buffer exchange,
// and is never held while a frame is recorded or presented.
class RepaintManager {
public:
    RepaintManager();
    ~RepaintManager();
    RepaintManager(const RepaintManager&) = delete;
    RepaintManager& operator=(const RepaintManager&) = delete;

    // The rectangle is in the component's own coordinates. A tree whose root
    // is not a native panel is not shown: its rectangles are ignored.
    void addDirtyRegion(Component& component, int x, int y, int width, int height);
    void addInvalidComponent(Component* component);
    void removeInvalidComponent(const Component* component);
    void removeAllInvalidComponents();
    // Also validates the roots queued while it runs.
    void validateInvalidComponents();
    void paintDirtyRegions();
    void setAsyncPaintingEnabled(bool enabled);
    bool isAsyncPaintingEnabled() const;

    // What the timers run, asynchronous painting only. The update tick
    // validates, records a frame, hands it over and releases the panels that
    // left the region lists; the repaint tick takes the newest frame,
    // presents it unless it was presented already, and drops the regions it
    // covers.
    void update();
    void repaint();

    // For each panel with regions stamped at most frameNo: the union of
    // (0, 0, 0, 0) and those regions.
    void getDirtyRegionUnions(std::map<NativePanel*, Rectangle>& result, unsigned long long frameNo) const;
    // Drops the regions stamped at most frameNo; a panel left without any
    // waits for prunePanels to release it (main thread).
    void pruneDirtyRegions(unsigned long long frameNo);
    void prunePanels();

private:
    struct _DirtyRegion {
        _DirtyRegion* next;
        Rectangle rectangle;
        unsigned long long frameNo;
    };
    class _Buffer;
    class _UpdateTask;
    class _RepaintTask;

    void update(_Buffer& buffer);
    void repaint(_Buffer& buffer);
    void swapUpdateBuffers();
    void swapRepaintBuffers();

    std::map<NativePanel*, _DirtyRegion*> m_dirtyRegions;
    std::vector<NativePanel*> m_freePanels;
    std::vector<Component*> m_invalidComponents;
    // Presenting, newest complete, recording.
    _Buffer* m_buffers[3];
    VideoTimer* m_repaintTimer;
    Timer* m_repaintTimerEventQueue;
    Timer* m_updateTimer;
    mutable Lock m_lock;
    // 64 bits: at 100 frames a second they never wrap.
    std::atomic<unsigned long long> m_frameNo;
    std::atomic<unsigned long long> m_lastPaintedFrameNo;
    std::atomic<bool> m_asyncPainting;
};

}

#endif
