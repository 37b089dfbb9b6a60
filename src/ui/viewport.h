#ifndef UI_VIEWPORT_H
#define UI_VIEWPORT_H

#include "ui/container.h"
#include "ui/listeners.h"
#include "util/listenerlist.h"

namespace ui {

// A window onto one larger child, the view: the view lies at the negated
// view position, so that its part at that position shows at the
// viewport's top-left corner. The extent size is the viewport's own size;
// the view size is the view's preferred size. The viewport's layout
// stretches the view to the extent when it may grow and keeps the
// position inside the view.
//
// The change listeners hear every change of the view, the view position,
// the view size set through setViewSize and the extent size. A listener
// may drop the last reference to the viewport while it is being told: the
// viewport stays alive until the notification returns. Main thread only.
class Viewport : public Container {
public:
    // The view may be null.
    explicit Viewport(Component* view = 0);
    ~Viewport() override;

    // Any other component replaces the view, as setView does.
    void add(Component* component, unsigned int index, const void* constraints) override;
    using Container::add;
    // Always empty: a border takes no room from the view.
    Insets getInsets() const override;
    // Brings the part of the view at the rectangle (in view coordinates) to
    // the top-left corner, as far as the view allows; the rectangle's size
    // stands for the window.
    void scrollRectToVisible(const Rectangle& rect) override;

    // Child 0, or null.
    Component* getView() const;
    // Null empties the viewport.
    void setView(Component* view);
    Dimension getExtentSize() const;
    void setExtentSize(const Dimension& size);
    // The view's preferred size; 0 by 0 without a view.
    Dimension getViewSize() const;
    void setViewSize(const Dimension& size);
    // (0, 0) without a view.
    Point getViewPosition() const;
    void setViewPosition(const Point& position);
    // The view position with the extent size.
    Rectangle getViewRect() const;

    void addChangeListener(ChangeListener* listener);
    void removeChangeListener(const ChangeListener* listener);
    bool isChangeListener(const ChangeListener* listener) const;

protected:
    void notifyChangeEvent();

private:
    friend class ScrollPaneLayout;

    // Whether the preferred size is the view size, as the viewport's own
    // layout gives it while no preferred size is set: a scroll pane's layout
    // then asks the view once for both.
    bool isPreferredSizeTheViewSize() const;

    util::ListenerList<ChangeListener> m_changeListeners;
};

}

#endif
