#ifndef UI_CARBONPANEL_H
#define UI_CARBONPANEL_H

#include "ui/lock.h"
#include "ui/point.h"
#include "ui/rectangle.h"
#include "util/listenerlist.h"

#include "carbon/HIView.h"

namespace ui {

class Component;
class ComponentListener;
class Context;
class Graphics;

// The host of a panel inside a Carbon HIView. There is none on this
// platform: create() yields nothing, so no panel of the HIView peer type is
// ever made. The pieces a panel relies on are kept (the component reference,
// listeners, painting of dirty regions, the locked pointers); the rest has
// nothing to draw into and answers zeros.
class CarbonPanel {
public:
    // Always null.
    static CarbonPanel* create();

    // The view must not be null.
    explicit CarbonPanel(HIViewRef view);
    ~CarbonPanel();

    HIViewRef getHIViewRef() const { return m_view; }
    // Takes a reference to the new component, then drops the old one.
    void setComponent(Component* component);

    void addComponentListener(ComponentListener* listener);
    void removeComponentListener(const ComponentListener* listener);
    void notifyComponentMoved();
    void notifyComponentResized();
    void notifyComponentShown();
    void notifyComponentHidden();

    // Repaints the component whole and paints the dirty regions.
    void paint();
    Graphics* getGraphics() const;
    Context* getContext() const;

    Rectangle getBounds() const;
    Point getMouseLocation() const;
    Point translateLocation(const Point& location) const;
    Point toGlobalCoordinates(const Point& point) const;
    Point toLocalCoordinates(const Point& point) const;

private:
    CarbonPanel(const CarbonPanel&) = delete;
    CarbonPanel& operator=(const CarbonPanel&) = delete;

    void notifyComponent(unsigned int id);

    util::ListenerList<ComponentListener> m_componentListeners;
    HIViewRef m_view;
    Component* m_component;
    Context* m_context;
    Graphics* m_graphics;
    mutable Lock m_lock;
};

}

#endif
