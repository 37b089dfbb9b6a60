/*
 * Keeps a component and its listeners for a panel inside a Carbon HIView, while the geometry
 * queries answer zeros. setComponent moves a counted reference. Each notify method delivers one
 * component event per call to the listeners. paint repaints the whole component and has the
 * repaint manager paint the dirty regions. The graphics and context pointers are read under a
 * lock; they start null and nothing here sets them.
 */
#include "ui/carbonpanel.h"

#include "ui/component.h"
#include "ui/event.h"
#include "ui/initialize.h"
#include "ui/listeners.h"
#include "ui/repaintmanager.h"
#include "util/assert.h"
#include "util/ref.h"
#include "util/refcount.h"

namespace ui {

CarbonPanel* CarbonPanel::create()
{
    // No panel is built, so callers get null and must handle it.
    return 0;
}

CarbonPanel::CarbonPanel(HIViewRef view)
    : m_view(view)
    , m_component(0)
    , m_context(0)
    , m_graphics(0)
{
    UTIL_ASSERT(0 != view);
}

CarbonPanel::~CarbonPanel()
{
    // Going through setComponent releases the reference the panel holds.
    setComponent(0);
}

void CarbonPanel::setComponent(Component* component)
{
    if (component == m_component) {
        return;
    }
    Component* const old = m_component;
    // The field is switched before the old reference is dropped, so whatever the release sets off
    // already sees the new component.
    m_component = component;
    if (0 != component) {
        util::retain(component, __FILE__);
    }
    if (0 != old) {
        util::release(old, __FILE__);
    }
}

void CarbonPanel::addComponentListener(ComponentListener* listener)
{
    m_componentListeners.addListener(listener);
}

void CarbonPanel::removeComponentListener(const ComponentListener* listener)
{
    m_componentListeners.removeListener(listener);
}

void CarbonPanel::notifyComponent(unsigned int id)
{
    if (0 == m_component) {
        return;
    }
    // Held so that a listener which clears or replaces the panel's component cannot destroy it
    // while the event still names it.
    const util::Ref<Component> component = util::retained(m_component);
    ComponentEvent e(m_component, id);
    // The listeners registered when the notification starts, whatever they
    // add meanwhile; one removed before its turn is not told.
    typedef util::ListenerList<ComponentListener>::Walk Walk;
    for (Walk walk(m_componentListeners, Walk::REGISTERED_AT_START); ComponentListener* listener = walk.next();) {
        switch (id) {
        case COMPONENT_EVENT_TYPE_MOVED:
            listener->componentMoved(e);
            break;
        case COMPONENT_EVENT_TYPE_RESIZED:
            listener->componentResized(e);
            break;
        case COMPONENT_EVENT_TYPE_SHOWN:
            listener->componentShown(e);
            break;
        // Any other id, HIDDEN included, goes to componentHidden.
        default:
            listener->componentHidden(e);
            break;
        }
    }
}

void CarbonPanel::notifyComponentMoved()
{
    notifyComponent(COMPONENT_EVENT_TYPE_MOVED);
}

void CarbonPanel::notifyComponentResized()
{
    notifyComponent(COMPONENT_EVENT_TYPE_RESIZED);
}

void CarbonPanel::notifyComponentShown()
{
    notifyComponent(COMPONENT_EVENT_TYPE_SHOWN);
}

void CarbonPanel::notifyComponentHidden()
{
    notifyComponent(COMPONENT_EVENT_TYPE_HIDDEN);
}

void CarbonPanel::paint()
{
    RepaintManager* repaintManager = GetRepaintManager();
    // Nothing is painted without a component or a repaint manager.
    if (0 == m_component || 0 == repaintManager) {
        return;
    }
    m_component->repaint();
    repaintManager->paintDirtyRegions();
}

Graphics* CarbonPanel::getGraphics() const
{
    // The lock covers only the read of the pointer; the object returned is not held.
    AutoLock lock(m_lock);
    return m_graphics;
}

Context* CarbonPanel::getContext() const
{
    AutoLock lock(m_lock);
    return m_context;
}

Rectangle CarbonPanel::getBounds() const
{
    return Rectangle(0, 0, 0, 0);
}

Point CarbonPanel::getMouseLocation() const
{
    return Point(0, 0);
}

Point CarbonPanel::translateLocation(const Point&) const
{
    return Point(0, 0);
}

Point CarbonPanel::toGlobalCoordinates(const Point&) const
{
    return Point(0, 0);
}

Point CarbonPanel::toLocalCoordinates(const Point&) const
{
    return Point(0, 0);
}

}
