#ifndef UI_NATIVEPANEL_H
#define UI_NATIVEPANEL_H

#include "ui/container.h"
#include "ui/enumerations.h"
#include "ui/nativepeer.h"
#include "ui/rootpanecontainer.h"

namespace ui {

class Context;
struct _NativePanelData;

// The root of a component tree shown in a native view. The panel holds a
// root pane under a border layout and hands everything that concerns the
// screen (bounds, drawing object, GL context, coordinates, focus for
// drawing) to its view.
//
// Panel and view live and die together: the view holds a reference to the
// panel, and the panel retains its view whenever anybody else holds the
// panel too (its count is 2 or more). So the host's retain of the view keeps
// the whole tree alive, and any holder of the panel keeps the view alive.
//
// Main thread only, except lockFocusIfCanDraw, unlockFocus, getContext,
// getGraphics and the presented frame number, which the display-refresh
// thread uses to present recorded frames.
class NativePanel : public Container, public RootPaneContainer {
public:
    // A new view with a panel bound to it, the panel holding two references
    // (the caller's and the view's) and the view's only retain; null when no
    // view of the type can be made (always for NATIVE_PEER_TYPE_HIVIEW).
    static NativePanel* create(NativePeerType type);

    // Runs on the view the caller made for it; see create.
    explicit NativePanel(_NativePanelData* data);
    ~NativePanel() override;

    int decrRef(const char* tag = __FILE__) override;
    int incrRef(const char* tag = __FILE__) override;
    void addComponentListener(ComponentListener* listener) override;
    // The view's frame in its superview's coordinates.
    Rectangle getBounds() const override;
    // Null while the view has no GL context (not in a window yet).
    Graphics* getGraphics() const override;
    Graphics* getGraphics() override;
    const RootPane* getRootPane() const override;
    RootPane* getRootPane() override;
    // Resets the graphics, clips it to the panel and paints the whole tree.
    void paint(Graphics& g) override;
    void removeComponentListener(const ComponentListener* listener) override;
    // Sets the view's frame; the panel's own bounds stay, and the view tells
    // the listeners of a move or a resize.
    void setBounds(const Rectangle& bounds) override;
    using Component::setBounds;

    Container* getContentPane() const override;
    Component* getGlassPane() const override;
    LayeredPane* getLayeredPane() const override;
    void setContentPane(Container* pane) override;
    void setGlassPane(Component* pane) override;
    void setLayeredPane(LayeredPane* pane) override;

    // The view as the host receives it.
    const NativePeer& getNativePeer() const;
    Context* getContext() const;
    // True when the view can be drawn now; it is then focused until
    // unlockFocus.
    bool lockFocusIfCanDraw();
    void unlockFocus();
    // Asks the window system to redraw the view, which then paints the
    // panel's dirty regions synchronously.
    void setNeedsDisplay(bool needsDisplay);
    // Panel coordinates to screen coordinates (origin at the bottom left of
    // the main screen, y up) and back; (0, 0) outside a window.
    Point toGlobalCoordinates(const Point& point) const;
    Point toLocalCoordinates(const Point& point) const;

    // For the repaint manager: the number of the newest frame presented into
    // the view, read and written only while the view is focused.
    unsigned long long getPresentedFrameNo() const;
    void setPresentedFrameNo(unsigned long long frameNo);

protected:
    // For a subclass that stands for a view the toolkit does not host (a
    // test double): the peer is reported as given, nothing is retained, and
    // what would go to a view answers as for a panel outside a window, with
    // the component's own bounds and listeners.
    explicit NativePanel(const NativePeer& peer);

private:
    NativePanel(const NativePanel&) = delete;
    NativePanel& operator=(const NativePanel&) = delete;

    void init();

    _NativePanelData* m_data;
};

}

#endif
