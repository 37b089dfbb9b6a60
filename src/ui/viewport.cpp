/*
 * A container that holds at most one child, the view, and moves and sizes it to scroll. Every way
 * of changing the view (add, setView) empties the container first, so the view is always child 0.
 * The view position is kept as the view's own location, negated. Each setter compares with the
 * current value and tells the change listeners only on a real change, while ViewportLayout moves
 * the view without telling them.
 */
#include "ui/viewport.h"

#include "ui/initialize.h"
#include "ui/uimanager.h"
#include "ui/viewportlayout.h"
#include "util/ref.h"

#include <algorithm>

namespace ui {

Viewport::Viewport(Component* view)
    : Container(0)
{
    // Without a UI manager, the viewport gets no delegate.
    UiManager* uiManager = GetUiManager();
    if (0 != uiManager) {
        setUi(uiManager->getUi(*this));
    }
    const util::Ref<ViewportLayout> layout = util::adopt(new ViewportLayout());
    setLayout(layout.get());
    setView(view);
}

Viewport::~Viewport()
{
}

void Viewport::add(Component* component, unsigned int, const void* constraints)
{
    // The same view again is a no-op and fires no change event. The index argument is never read.
    if (component == getView()) {
        return;
    }
    removeAll();
    // At index 0 whatever the caller counted: the old view is gone, and an
    // append counted it.
    Container::add(component, 0, constraints);
    // A view given through add is a new view as much as one given through
    // setView: a scroll pane's bars follow either.
    notifyChangeEvent();
}

Insets Viewport::getInsets() const
{
    return Insets(0, 0, 0, 0);
}

void Viewport::scrollRectToVisible(const Rectangle& rect)
{
    Component* view = getView();
    if (0 == view) {
        return;
    }
    // The view is validated before its preferred size is read as the view size.
    if (!view->isValid()) {
        view->validate();
    }
    const Dimension size = getViewSize();
    // The lower bound wins when the view is smaller than the rectangle.
    const double x = std::max(0.0, std::min(rect.x, size.width - rect.width));
    const double y = std::max(0.0, std::min(rect.y, size.height - rect.height));
    // Example: for a view 300 wide and a rectangle at x 250 that is 100 wide, x becomes min(250,
    // 200) = 200; a rectangle at x -10 gives 0. The move goes through setViewPosition, so
    // listeners hear of it only if the view moved.
    setViewPosition(Point(x, y));
}

Component* Viewport::getView() const
{
    return 0 != getComponentCount() ? getComponent(0) : 0;
}

void Viewport::setView(Component* view)
{
    if (view == getView()) {
        return;
    }
    removeAll();
    if (0 != view) {
        Container::add(view, 0, 0);
    }
    notifyChangeEvent();
}

Dimension Viewport::getExtentSize() const
{
    return getSize();
}

void Viewport::setExtentSize(const Dimension& size)
{
    // An equal size returns early with no event; the size is compared again after setSize, because
    // the size the viewport keeps decides whether anything changed.
    const Dimension before = getSize();
    if (size == before) {
        return;
    }
    setSize(size);
    // Sizes are whole pixels: a fraction alone is no change.
    if (getSize() != before) {
        notifyChangeEvent();
    }
}

Dimension Viewport::getViewSize() const
{
    const Component* view = getView();
    return 0 != view ? view->getPreferredSize() : Dimension(0.0, 0.0);
}

void Viewport::setViewSize(const Dimension& size)
{
    // This sets the view's actual size, while getViewSize reports its preferred size; the next
    // layout sizes the view again between its preferred and maximum size.
    Component* view = getView();
    if (0 == view) {
        return;
    }
    const Dimension before = view->getSize();
    if (size == before) {
        return;
    }
    view->setSize(size);
    if (view->getSize() != before) {
        notifyChangeEvent();
    }
}

Point Viewport::getViewPosition() const
{
    const Component* view = getView();
    if (0 == view) {
        return Point(0.0, 0.0);
    }
    // Example: a view located at (-40, -10) is at view position (40, 10).
    const Rectangle bounds = view->getBounds();
    // 0.0 - x rather than -x: a view at 0 is at position 0, not -0.
    return Point(0.0 - bounds.x, 0.0 - bounds.y);
}

void Viewport::setViewPosition(const Point& position)
{
    Component* view = getView();
    if (0 == view) {
        return;
    }
    // Position (40, 10) puts the view at (-40, -10). The position is not clamped here;
    // scrollRectToVisible and the layout keep it inside the view.
    const Point location(0.0 - position.x, 0.0 - position.y);
    const Rectangle bounds = view->getBounds();
    if (location.x == bounds.x && location.y == bounds.y) {
        return;
    }
    view->setLocation(location);
    notifyChangeEvent();
}

Rectangle Viewport::getViewRect() const
{
    const Point position = getViewPosition();
    const Dimension extent = getExtentSize();
    return Rectangle(position.x, position.y, extent.width, extent.height);
}

bool Viewport::isPreferredSizeTheViewSize() const
{
    // False once a preferred size has been set or the layout has been replaced by a layout of
    // another class.
    return !isPreferredSizeOverriden() && 0 != dynamic_cast<const ViewportLayout*>(getLayout());
}

void Viewport::addChangeListener(ChangeListener* listener)
{
    m_changeListeners.addListener(listener);
}

void Viewport::removeChangeListener(const ChangeListener* listener)
{
    m_changeListeners.removeListener(listener);
}

bool Viewport::isChangeListener(const ChangeListener* listener) const
{
    return m_changeListeners.containsListener(listener);
}

void Viewport::notifyChangeEvent()
{
    const util::Ref<Viewport> self = util::retained(this);
    ChangeEvent event(this);
    m_changeListeners.notify(&ChangeListener::stateChanged, event);
}

}
