// Sections: the frame buffer; the timer tasks; reporting and validating;
// recording and presenting frames; the two modes; region lists.
#include "ui/repaintmanager.h"

#include "ui/component.h"
#include "ui/container.h"
#include "ui/context.h"
#include "ui/deferredgraphics.h"
#include "ui/graphics.h"
#include "ui/graphicsstate.h"
#include "ui/initialize.h"
#include "ui/nativepanel.h"
#include "ui/timer.h"
#include "ui/timertask.h"
#include "ui/videotimer.h"
#include "util/assert.h"
#include "util/ref.h"

#include <algorithm>
#include <climits>

namespace ui {

namespace {

// What a new recorder assumes of its target. A recording holds only the
// changes from this state, so every replay starts from it; otherwise a
// component in the recorder's initial font would be drawn in whatever font
// the previous frame left behind.
const GraphicsState& start_state()
{
    // Never destroyed: a display-refresh thread may still present at exit.
    static const GraphicsState* state = new GraphicsState(DeferredGraphics());
    return *state;
}

}

// One frame: the panels recorded into it, each holding a reference, with
// their recordings and dirty unions.
class RepaintManager::_Buffer {
public:
    _Buffer()
        : m_frameNo(0)
    {
    }
    ~_Buffer() { reset(0); }
    _Buffer(const _Buffer&) = delete;
    _Buffer& operator=(const _Buffer&) = delete;

    // Releases the panels (a panel may be deleted here, so main thread only)
    // and deletes the recordings.
    void reset(unsigned long long frameNo)
    {
        std::vector<NativePanel*> panels;
        panels.swap(m_panels);
        for (DeferredGraphics* recording : m_recordings) {
            delete recording;
        }
        m_recordings.clear();
        m_dirtyUnions.clear();
        m_frameNo = frameNo;
        for (NativePanel* panel : panels) {
            util::release(panel, __FILE__);
        }
    }

    // Records the whole panel, whatever its dirty union.
    void update(NativePanel* panel, const Rectangle& dirtyUnion)
    {
        UTIL_ASSERT(0 != panel);
        util::retain(panel, __FILE__);
        m_panels.push_back(panel);
        DeferredGraphics* recording = new DeferredGraphics();
        m_recordings.push_back(recording);
        m_dirtyUnions.push_back(dirtyUnion);
        panel->paint(*recording);
    }

    // Presents each recording into its panel, under the view's focus and
    // the context's lock. A panel already showing a newer frame (the other
    // path presented one meanwhile) keeps it.
    void repaint() const
    {
        for (std::size_t i = 0; i < m_panels.size(); ++i) {
            NativePanel* panel = m_panels[i];
            UTIL_ASSERT(0 != panel);
            if (!panel->lockFocusIfCanDraw()) {
                continue;
            }
            Context* context = panel->getContext();
            if (0 != context && m_frameNo > panel->getPresentedFrameNo()) {
                context->lock();
                context->makeCurrentContext();
                const DeferredGraphics* deferredGraphics = m_recordings[i];
                UTIL_ASSERT(0 != deferredGraphics);
                Graphics* graphics = panel->getGraphics();
                if (0 != graphics) {
                    graphics->reset();
                    start_state().restore(*graphics);
                    deferredGraphics->run(*graphics);
                    graphics->flush();
                    context->flushBuffer();
                    panel->setPresentedFrameNo(m_frameNo);
                }
                Context::setCurrentContext(0);
                context->unlock();
            }
            panel->unlockFocus();
        }
    }

    unsigned long long getFrameNo() const { return m_frameNo; }

private:
    std::vector<NativePanel*> m_panels;
    std::vector<DeferredGraphics*> m_recordings;
    std::vector<Rectangle> m_dirtyUnions;
    unsigned long long m_frameNo;
};

class RepaintManager::_UpdateTask : public TimerTask {
public:
    void run() override
    {
        RepaintManager* manager = GetRepaintManager();
        if (0 != manager) {
            manager->update();
        }
    }
};

class RepaintManager::_RepaintTask : public TimerTask {
public:
    void run() override
    {
        RepaintManager* manager = GetRepaintManager();
        if (0 != manager) {
            manager->repaint();
        }
    }
};

RepaintManager::RepaintManager()
    : m_repaintTimer(0)
    , m_repaintTimerEventQueue(0)
    , m_updateTimer(0)
    , m_frameNo(1)
    , m_lastPaintedFrameNo(0)
    , m_asyncPainting(false)
{
    for (_Buffer*& buffer : m_buffers) {
        buffer = new _Buffer();
    }
}

RepaintManager::~RepaintManager()
{
    delete m_repaintTimer;
    delete m_repaintTimerEventQueue;
    delete m_updateTimer;
    for (_Buffer* buffer : m_buffers) {
        delete buffer;
    }
    removeAllInvalidComponents();
    UTIL_ASSERT(0 == m_invalidComponents.size());
    pruneDirtyRegions(m_frameNo);
    UTIL_ASSERT(0 == m_dirtyRegions.size());
    prunePanels();
    UTIL_ASSERT(0 == m_freePanels.size());
}

// Reporting and validating -------------------------------------------------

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
    {
        AutoLock lock(m_lock);
        std::map<NativePanel*, _DirtyRegion*>::iterator itor = m_dirtyRegions.find(panel);
        if (itor == m_dirtyRegions.end()) {
            util::retain(panel, __FILE__);
            region->next = 0;
            m_dirtyRegions[panel] = region;
        } else {
            region->next = itor->second;
            itor->second = region;
        }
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

// Recording and presenting -------------------------------------------------

void RepaintManager::update(_Buffer& buffer)
{
    std::map<NativePanel*, Rectangle> unions;
    const unsigned long long frameNo = m_frameNo;
    getDirtyRegionUnions(unions, frameNo);
    buffer.reset(frameNo);
    // Regions reported from now on, also while the panels paint, belong to
    // the next frame.
    ++m_frameNo;
    // The panels stay in the region lists, which hold them, until a
    // presented frame covers their regions; only this thread releases them.
    for (const std::pair<NativePanel* const, Rectangle>& entry : unions) {
        buffer.update(entry.first, entry.second);
    }
}

void RepaintManager::repaint(_Buffer& buffer)
{
    // Both paths present (the synchronous one on the main thread, the
    // repaint tick on the display-refresh thread): the newest frame number
    // only moves forward, and a frame that is not newer is not presented.
    const unsigned long long frameNo = buffer.getFrameNo();
    unsigned long long last = m_lastPaintedFrameNo;
    bool newer = false;
    while (frameNo > last && !newer) {
        newer = m_lastPaintedFrameNo.compare_exchange_weak(last, frameNo);
    }
    if (newer) {
        buffer.repaint();
    }
    pruneDirtyRegions(frameNo);
}

void RepaintManager::update()
{
    validateInvalidComponents();
    update(*m_buffers[2]);
    swapUpdateBuffers();
    prunePanels();
}

void RepaintManager::repaint()
{
    swapRepaintBuffers();
    repaint(*m_buffers[0]);
}

void RepaintManager::swapUpdateBuffers()
{
    AutoLock lock(m_lock);
    UTIL_ASSERT(m_asyncPainting);
    std::swap(m_buffers[1], m_buffers[2]);
}

void RepaintManager::swapRepaintBuffers()
{
    AutoLock lock(m_lock);
    UTIL_ASSERT(m_asyncPainting);
    std::swap(m_buffers[0], m_buffers[1]);
}

void RepaintManager::paintDirtyRegions()
{
    _Buffer buffer;
    update(buffer);
    repaint(buffer);
}

// The two modes ------------------------------------------------------------

void RepaintManager::setAsyncPaintingEnabled(bool enabled)
{
    if (enabled == m_asyncPainting) {
        return;
    }
    if (enabled) {
        m_asyncPainting = true;
        const util::Ref<TimerTask> updateTask = util::adopt<TimerTask>(new _UpdateTask());
        m_updateTimer = Timer::create(updateTask.get(), 0, 0.01, true);
        UTIL_ASSERT(0 != m_updateTimer);
        const util::Ref<TimerTask> repaintTask = util::adopt<TimerTask>(new _RepaintTask());
        m_repaintTimer = VideoTimer::create(repaintTask.get());
        if (0 == m_repaintTimer) {
            m_repaintTimerEventQueue = Timer::create(repaintTask.get(), 0, 0.001, true);
            UTIL_ASSERT(0 != m_repaintTimerEventQueue);
        }
        return;
    }
    if (0 != m_repaintTimer) {
        m_repaintTimer->cancel();
    } else if (0 != m_repaintTimerEventQueue) {
        m_repaintTimerEventQueue->cancel();
    }
    if (0 != m_updateTimer) {
        m_updateTimer->cancel();
    }
    delete m_repaintTimer;
    delete m_repaintTimerEventQueue;
    delete m_updateTimer;
    m_repaintTimer = 0;
    m_repaintTimerEventQueue = 0;
    m_updateTimer = 0;
    m_asyncPainting = false;
}

bool RepaintManager::isAsyncPaintingEnabled() const
{
    return m_asyncPainting;
}

// Region lists -------------------------------------------------------------

void RepaintManager::getDirtyRegionUnions(std::map<NativePanel*, Rectangle>& result,
                                          unsigned long long frameNo) const
{
    AutoLock lock(m_lock);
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

void RepaintManager::pruneDirtyRegions(unsigned long long frameNo)
{
    AutoLock lock(m_lock);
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
    // Released outside the lock: a panel that dies here takes its view and
    // tree with it, and they may report to this manager.
    std::vector<NativePanel*> panels;
    {
        AutoLock lock(m_lock);
        panels.swap(m_freePanels);
    }
    for (NativePanel* panel : panels) {
        util::release(panel, __FILE__);
    }
}

}
