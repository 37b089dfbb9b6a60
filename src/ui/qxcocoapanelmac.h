#ifndef UI_QXCOCOAPANELMAC_H
#define UI_QXCOCOAPANELMAC_H

#include "ui/lock.h"
#include "ui/point.h"
#include "ui/rectangle.h"
#include "util/listenerlist.h"

#include "view/NSEvent.h"
#include "view/NSView.h"

namespace ui {
class Component;
class ComponentListener;
class Context;
class Graphics;
}

// The native view of a panel: it turns AppKit's mouse, wheel and key events
// into toolkit events for the event dispatcher, owns the panel's GL context
// and drawing object (made when it is first focused in a window, dropped
// when it leaves the window), hands redraws and resizes to the repaint
// manager, and tells component listeners when its frame moves or resizes.
//
// The view holds one reference to its component (the panel) until it goes.
// Focus, then the context's lock, then the view's own lock, which guards only
// the context and graphics pointers: a thread that presents into the view
// takes them in this order.
class QXCocoaPanel : public NSView {
public:
    // alloc and initWithFrame:component:: retain count 1; takes a reference
    // to the component when there is one; observes its own frame.
    static QXCocoaPanel* initWithFrame(NSRect frame, ui::Component* component);

    ui::Component* component() const { return m_component; }
    // Takes a reference to the new component, then drops the old one.
    void setComponent(ui::Component* component);

    bool isFlipped() const override;
    bool isOpaque() const override;
    bool acceptsFirstResponder() const override;
    bool canBecomeKeyView() const override;
    bool wantsDefaultClipping() const override;
    bool acceptsFirstMouse(NSEvent* event) const override;

    // A press runs a tracking loop that takes the drags and the release from
    // the window's queue until the release (or until the view leaves the
    // window); AppKit therefore never sends that release to mouseUp.
    void mouseDown(NSEvent* event) override;
    void mouseUp(NSEvent* event) override;
    void rightMouseDown(NSEvent* event) override;
    void rightMouseUp(NSEvent* event) override;
    void otherMouseDown(NSEvent* event) override;
    void otherMouseUp(NSEvent* event) override;
    void mouseMoved(NSEvent* event) override;
    void scrollWheel(NSEvent* event) override;
    void keyDown(NSEvent* event) override;
    void keyUp(NSEvent* event) override;

    void dispatchMouseEvent(NSEvent* event);
    void dispatchMouseMotionEvent(NSEvent* event);
    void dispatchMouseWheelEvent(NSEvent* event);
    // The location already in the view's coordinates.
    void dispatchMouseEvent(NSEvent* event, NSPoint mouseLocation);
    void dispatchMouseMotionEvent(NSEvent* event, NSPoint mouseLocation);
    void dispatchMouseWheelEvent(NSEvent* event, NSPoint mouseLocation);

    static unsigned int translateEventType(NSEventType type);
    static unsigned int translateModifierFlags(NSEvent* event);
    ui::Point translateLocation(NSPoint location) const;

    void drawRect(NSRect rect) override;
    // Makes the context when there is none (in a window only) and makes it
    // current before focusing.
    void lockFocus() override;
    // The frame notifications' observer: sizes the context and graphics,
    // lays out and paints the panel, and tells listeners of a move or
    // resize. `notification` may be null.
    static void reshape(id self, id notification);
    void viewWillMoveToWindow(NSWindow* newWindow) override;
    // Drawing into the view suppresses no redraw request but the one that
    // drawRect: itself makes.
    void setNeedsDisplay(bool flag) override;
    void createContext();
    void destroyContext();
    ui::Context* context() const;
    ui::Graphics* graphics() const;

    ui::Rectangle uiBounds() const;
    void setUiBounds(const ui::Rectangle& bounds);
    ui::Point toGlobalCoordinates(const ui::Point& point) const;
    ui::Point toLocalCoordinates(const ui::Point& point) const;

    void addComponentListener(ui::ComponentListener* listener);
    void removeComponentListener(const ui::ComponentListener* listener);
    void notifyComponentMoved();
    void notifyComponentResized();
    void notifyComponentShown();
    void notifyComponentHidden();

protected:
    // dealloc: stops observing, drops the component (which may delete it),
    // then the context and graphics.
    ~QXCocoaPanel() override;

private:
    QXCocoaPanel(NSRect frame, ui::Component* component);
    void trackMouse(NSEvent* event);
    void notifyComponent(unsigned int id);

    util::ListenerList<ui::ComponentListener> m_componentListeners;
    ui::Component* m_component;
    ui::Context* m_context;
    ui::Graphics* m_graphics;
    mutable ui::Lock m_lock;
    NSRect m_bounds;
    // Main thread: inside drawRect:'s own repaint request.
    bool m_drawing;
};

#endif
