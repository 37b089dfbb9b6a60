/*
 * Implements the base of the widget tree. Each component keeps its bounds, colours, font, border,
 * name, listener lists and an optional UI delegate, and hands sizing, hit-testing and painting to
 * that delegate when it has one. Setters follow one pattern: they return early when nothing
 * changes, call revalidate when size or layout may be affected, and call repaint to queue their
 * area with the repaint manager. revalidate marks the component and every ancestor invalid and
 * gives the topmost ancestor to the repaint manager. Events enter through processEvent, are
 * filtered by the event mask and fanned out to the listener lists, and unwanted wheel events
 * bubble to the parent.
 */
#include "ui/component.h"

#include "ui/border.h"
#include "ui/componentui.h"
#include "ui/container.h"
#include "ui/eventdispatcher.h"
#include "ui/graphics.h"
#include "ui/graphicsstate.h"
#include "ui/repaintmanager.h"
#include "ui/rootpane.h"
#include "ui/initialize.h"
#include "util/assert.h"
#include "util/ref.h"

#include <cstdlib>
#include <cstring>

namespace ui {

namespace {

// Tab moves the focus forward, Shift-Tab backward (key code 48 is Tab).
const int TAB_KEY_CODE = 48;
// ASCII horizontal tab, the character carried by both traversal keystrokes.
const char TAB_CHARACTER = 9;

char* duplicate(const char* text)
{
    // The copy is released with free, as setName and the destructor do; allocation failure fails
    // the assertion.
    char* copy = strdup(text);
    UTIL_ASSERT(0 != copy);
    return copy;
}

// The nearest root pane from the component up, of either constness.
template <typename RootPaneT, typename ComponentT>
RootPaneT* find_root_pane(ComponentT* component)
{
    // The walk starts at the component itself, so a root pane finds itself; null means no root
    // pane is on the chain.
    for (ComponentT* current = component; 0 != current; current = current->getParent()) {
        RootPaneT* rootPane = dynamic_cast<RootPaneT*>(current);
        if (0 != rootPane) {
            return rootPane;
        }
    }
    return 0;
}

}

// The parent pointer is only stored here. The name starts as a heap copy of "" so it can always be
// freed. The mask enables every event except the wheel, so by default wheel events go to the
// parent unless a wheel listener exists. A new component starts invalid.
Component::Component(Container* parent)
    : m_border(0)
    , m_parent(parent)
    , m_ui(0)
    , m_name(duplicate(""))
    , m_alignmentX(0.0f)
    , m_alignmentY(0.0f)
    , m_focusTraversalKeys{KeyStroke(TAB_KEY_CODE, TAB_CHARACTER, EVENT_MODIFIER_SHIFT),
                           KeyStroke(TAB_KEY_CODE, TAB_CHARACTER, 0)}
    , m_backgroundColor(0.5f, 0.5f, 0.5f, 1.0f)
    , m_foregroundColor(0.0f, 0.0f, 0.0f, 1.0f)
    , m_font("SansSerif", FONT_STYLE_PLAIN, 12)
    , m_bounds(0.0, 0.0, 0.0, 0.0)
    , m_preferredSize(0.0, 0.0)
    , m_eventMask(~static_cast<unsigned int>(EVENT_MASK_MOUSE_WHEEL))
    , m_enabled(true)
    , m_focusable(false)
    , m_preferredSizeOverridden(false)
    , m_valid(false)
    , m_visible(true)
{
}

Component::~Component()
{
    // The border was retained in setBorder, so it is released here.
    if (0 != m_border) {
        util::release(m_border, __FILE__);
        m_border = 0;
    }
    // Going through setUi uninstalls the delegate before releasing it.
    setUi(0);
    free(m_name);
}

void Component::addComponentListener(ComponentListener* listener)
{
    m_componentListeners.addListener(listener);
}

void Component::addKeyListener(KeyListener* listener)
{
    m_keyListeners.addListener(listener);
}

void Component::addMouseListener(MouseListener* listener)
{
    m_mouseListeners.addListener(listener);
}

void Component::addMouseMotionListener(MouseMotionListener* listener)
{
    m_mouseMotionListeners.addListener(listener);
}

void Component::addMouseWheelListener(MouseWheelListener* listener)
{
    m_mouseWheelListeners.addListener(listener);
}

void Component::clearPreferredSize()
{
    // Clearing a size that was never overridden does nothing; otherwise the preferred size falls
    // back to the delegate or to zero.
    if (!m_preferredSizeOverridden) {
        return;
    }
    m_preferredSizeOverridden = false;
    revalidate();
    repaint();
}

bool Component::contains(const Point& point) const
{
    const ComponentUi* ui = getUi();
    if (0 != ui) {
        // The delegate may define its own hit area. Without one, the point is tested against the
        // bounds rectangle, position included.
        return ui->contains(*this, point.getX(), point.getY());
    }
    return getBounds().contains(point);
}

float Component::getAlignmentX() const
{
    return m_alignmentX;
}

float Component::getAlignmentY() const
{
    return m_alignmentY;
}

Color Component::getBackgroundColor() const
{
    return m_backgroundColor;
}

Border* Component::getBorder() const
{
    return m_border;
}

Rectangle Component::getBounds() const
{
    return m_bounds;
}

KeyStroke Component::getFocusTraversalKey(FocusTraversalDirection direction) const
{
    // direction indexes the two-element key array; the first element holds Shift-Tab and the
    // second plain Tab.
    UTIL_ASSERT(direction < FOCUS_TRAVERSAL_DIRECTION__count);
    return m_focusTraversalKeys[direction];
}

Font Component::getFont() const
{
    return m_font;
}

Color Component::getForegroundColor() const
{
    return m_foregroundColor;
}

Graphics* Component::getGraphics() const
{
    if (0 == m_parent) {
        return 0;
    }
    // Going through a const pointer makes the call reach the const overload and not this class's
    // non-const one.
    const Component* parent = m_parent;
    return parent->getGraphics();
}

Graphics* Component::getGraphics()
{
    // A component with no parent has no graphics; otherwise the request climbs the chain until an
    // override supplies one.
    if (0 == m_parent) {
        return 0;
    }
    Component* parent = m_parent;
    return parent->getGraphics();
}

int Component::getHeight() const
{
    return getBounds().getHeight();
}

Insets Component::getInsets() const
{
    // Insets come only from the border; with no border they are all zero.
    if (0 != m_border) {
        return m_border->getBorderInsets(*this);
    }
    return Insets(0, 0, 0, 0);
}

Point Component::getLocation() const
{
    return Point(getX(), getY());
}

Dimension Component::getMaximumSize() const
{
    const ComponentUi* ui = getUi();
    if (0 != ui) {
        // With a delegate, the maximum and minimum sizes ignore any preferred-size override;
        // without one, both equal the preferred size.
        return ui->getMaximumSize(*this);
    }
    return getPreferredSize();
}

Dimension Component::getMinimumSize() const
{
    const ComponentUi* ui = getUi();
    if (0 != ui) {
        return ui->getMinimumSize(*this);
    }
    return getPreferredSize();
}

const char* Component::getName() const
{
    return m_name;
}

Container* Component::getParent() const
{
    return m_parent;
}

Dimension Component::getPreferredSize() const
{
    // The order is: an explicit override wins, then the delegate, then zero.
    if (m_preferredSizeOverridden) {
        return m_preferredSize;
    }
    const ComponentUi* ui = getUi();
    if (0 != ui) {
        return ui->getPreferredSize(*this);
    }
    return Dimension(0.0, 0.0);
}

const RootPane* Component::getRootPane() const
{
    // Both overloads share one template, which keeps the search identical for const and non-const
    // callers.
    return find_root_pane<const RootPane>(this);
}

RootPane* Component::getRootPane()
{
    return find_root_pane<RootPane>(this);
}

Dimension Component::getSize() const
{
    const Rectangle bounds = getBounds();
    return Dimension(bounds.getWidth(), bounds.getHeight());
}

int Component::getWidth() const
{
    return getBounds().getWidth();
}

int Component::getX() const
{
    return getBounds().getX();
}

int Component::getY() const
{
    return getBounds().getY();
}

bool Component::hasFocus() const
{
    const EventDispatcher* dispatcher = GetEventDispatcher();
    // With no event dispatcher, no component has focus.
    return 0 != dispatcher && dispatcher->getKeyboardFocusManager().getFocusOwner() == this;
}

void Component::invalidate()
{
    // Each ancestor repeats this, so the whole chain up to the root becomes invalid.
    m_valid = false;
    if (0 != m_parent) {
        Component* parent = m_parent;
        parent->invalidate();
    }
}

bool Component::isDisplayable() const
{
    // A component counts as displayable exactly when a Graphics can be reached up its parent
    // chain.
    return 0 != getGraphics();
}

bool Component::isEnabled() const
{
    return m_enabled;
}

bool Component::isFocusable() const
{
    return m_focusable;
}

bool Component::isValid() const
{
    return m_valid;
}

bool Component::isVisible() const
{
    return m_visible;
}

void Component::paint(Graphics& g)
{
    if (!isVisible()) {
        return;
    }
    // The state is restored after each step, so a translation or colour set while painting the
    // body cannot leak into the border or the children. The final restore hands g back as the
    // caller gave it. The body comes first, the border is drawn over it, and the children go on
    // top.
    const GraphicsState state(g);
    paintComponent(g);
    state.restore(g);
    paintBorder(g);
    state.restore(g);
    paintChildren(g);
    state.restore(g);
}

void Component::removeComponentListener(const ComponentListener* listener)
{
    m_componentListeners.removeListener(listener);
}

void Component::removeKeyListener(const KeyListener* listener)
{
    m_keyListeners.removeListener(listener);
}

void Component::removeMouseListener(const MouseListener* listener)
{
    m_mouseListeners.removeListener(listener);
}

void Component::removeMouseMotionListener(const MouseMotionListener* listener)
{
    m_mouseMotionListeners.removeListener(listener);
}

void Component::removeMouseWheelListener(const MouseWheelListener* listener)
{
    m_mouseWheelListeners.removeListener(listener);
}

void Component::repaint()
{
    RepaintManager* repaintManager = GetRepaintManager();
    if (0 != repaintManager) {
        // The region is in the component's own coordinates and covers all of it; without a repaint
        // manager nothing is queued.
        repaintManager->addDirtyRegion(*this, 0, 0, getWidth(), getHeight());
    }
}

void Component::revalidate()
{
    invalidate();
    RepaintManager* repaintManager = GetRepaintManager();
    if (0 == repaintManager) {
        return;
    }
    // The whole chain is invalidated first; then the topmost ancestor, not this component, is
    // queued for layout.
    Component* root = this;
    while (0 != root->getParent()) {
        root = root->getParent();
    }
    repaintManager->addInvalidComponent(root);
}

void Component::scrollRectToVisible(const Rectangle& rect)
{
    // The same rectangle goes to the parent unchanged; a component with no parent ignores the
    // request.
    if (0 != m_parent) {
        Component* parent = m_parent;
        parent->scrollRectToVisible(rect);
    }
}

void Component::setBackgroundColor(const Color& color)
{
    m_backgroundColor = color;
    repaint();
}

void Component::setBorder(Border* border)
{
    // Returning on the same border keeps it from being released just before being retained again.
    if (border == m_border) {
        return;
    }
    if (0 != m_border) {
        util::release(m_border, __FILE__);
    }
    m_border = border;
    if (0 != m_border) {
        util::retain(m_border, __FILE__);
    }
    revalidate();
    repaint();
}

void Component::setBounds(const Rectangle& bounds)
{
    // Equal bounds produce no events and no repaint.
    if (bounds == m_bounds) {
        return;
    }
    // The extra reference keeps the component alive while listeners run, even if one of them drops
    // its last outside reference.
    const util::Ref<Component> self = util::retained(this);
    // Both flags are taken before the assignment, so listeners see the new bounds; a move and a
    // resize together send the moved event first.
    const bool moved = bounds.x != m_bounds.x || bounds.y != m_bounds.y;
    const bool resized = bounds.width != m_bounds.width || bounds.height != m_bounds.height;
    m_bounds = bounds;
    if (moved) {
        ComponentEvent e(this, COMPONENT_EVENT_TYPE_MOVED);
        m_componentListeners.notify(&ComponentListener::componentMoved, e);
    }
    if (resized) {
        ComponentEvent e(this, COMPONENT_EVENT_TYPE_RESIZED);
        m_componentListeners.notify(&ComponentListener::componentResized, e);
    }
    revalidate();
    repaint();
}

void Component::setEnabled(bool enabled)
{
    if (enabled == m_enabled) {
        return;
    }
    m_enabled = enabled;
    // Enabling or disabling changes only the appearance, so no revalidation is done.
    repaint();
}

void Component::setFocusable(bool focusable)
{
    if (focusable == m_focusable) {
        return;
    }
    m_focusable = focusable;
    repaint();
}

void Component::setFocusTraversalKey(FocusTraversalDirection direction, const KeyStroke& keyStroke)
{
    UTIL_ASSERT(direction < FOCUS_TRAVERSAL_DIRECTION__count);
    // Only the keystroke is stored; nothing is repainted.
    m_focusTraversalKeys[direction] = keyStroke;
}

void Component::setFont(const Font& font)
{
    if (font == m_font) {
        return;
    }
    m_font = font;
    // A font change can change the preferred size, hence the revalidation.
    revalidate();
    repaint();
}

void Component::setForegroundColor(const Color& color)
{
    // Unlike setBackgroundColor, which always repaints, an unchanged foreground colour is skipped.
    if (color == m_foregroundColor) {
        return;
    }
    m_foregroundColor = color;
    repaint();
}

void Component::setLocation(const Point& location)
{
    Rectangle bounds = getBounds();
    // Only the position changes; the size is kept through setBounds.
    bounds.setLocation(location.x, location.y);
    setBounds(bounds);
}

void Component::setName(const char* name)
{
    // Null names are refused; use "" for an empty name.
    UTIL_ASSERT(0 != name);
    // Copy before freeing: the new name may be the current one.
    char* copy = duplicate(name);
    free(m_name);
    m_name = copy;
}

void Component::setPreferredSize(const Dimension& size)
{
    // Setting the same size again while an override is active does nothing. Setting a size equal
    // to the computed one still turns the override on.
    if (m_preferredSizeOverridden && size == m_preferredSize) {
        return;
    }
    m_preferredSize = size;
    m_preferredSizeOverridden = true;
    revalidate();
    repaint();
}

void Component::setSize(const Dimension& size)
{
    const Rectangle bounds = getBounds();
    // Only the size changes; the position is kept.
    setBounds(bounds.getX(), bounds.getY(), size.getWidth(), size.getHeight());
}

void Component::setUi(ComponentUi* ui)
{
    if (ui == m_ui) {
        return;
    }
    if (0 != m_ui) {
        // The old delegate is uninstalled before its release, so it still exists while it
        // detaches.
        m_ui->uninstallUi(*this);
        util::release(m_ui, __FILE__);
    }
    // m_ui is set before installUi, so getUi() already returns the new delegate during
    // installation.
    m_ui = ui;
    if (0 != m_ui) {
        m_ui->installUi(*this);
        util::retain(m_ui, __FILE__);
    }
}

void Component::setVisible(bool visible)
{
    if (visible == m_visible) {
        return;
    }
    m_visible = visible;
    // Visibility repaints and revalidates because hidden components paint nothing.
    repaint();
    revalidate();
}

void Component::updateUi()
{
}

void Component::validate()
{
    // Only an invalid, displayable component is laid out; an invalid component with no reachable
    // Graphics stays invalid.
    if (!isValid() && isDisplayable()) {
        layout();
        m_valid = true;
    }
}

void Component::setBounds(int x, int y, int width, int height)
{
    // The int overloads wrap their arguments and forward them, so every change goes through the
    // object forms and their checks.
    setBounds(Rectangle(x, y, width, height));
}

void Component::setLocation(int x, int y)
{
    setLocation(Point(x, y));
}

void Component::setSize(int width, int height)
{
    setSize(Dimension(width, height));
}

void Component::setPreferredSize(int width, int height)
{
    setPreferredSize(Dimension(width, height));
}

bool Component::contains(int x, int y) const
{
    return contains(Point(x, y));
}

KeyListener* Component::getKeyListener(unsigned int index) const
{
    return m_keyListeners.at(index);
}

unsigned int Component::getKeyListenerCount() const
{
    return m_keyListeners.count();
}

MouseListener* Component::getMouseListener(unsigned int index) const
{
    return m_mouseListeners.at(index);
}

unsigned int Component::getMouseListenerCount() const
{
    return m_mouseListeners.count();
}

MouseMotionListener* Component::getMouseMotionListener(unsigned int index) const
{
    return m_mouseMotionListeners.at(index);
}

unsigned int Component::getMouseMotionListenerCount() const
{
    return m_mouseMotionListeners.count();
}

MouseWheelListener* Component::getMouseWheelListener(unsigned int index) const
{
    return m_mouseWheelListeners.at(index);
}

unsigned int Component::getMouseWheelListenerCount() const
{
    return m_mouseWheelListeners.count();
}

ComponentUi* Component::getUi() const
{
    return m_ui;
}

// The base component has nothing to lay out.
void Component::layout()
{
}

void Component::paintBorder(Graphics& g)
{
    if (0 != m_border) {
        // The border covers the whole component from its local origin.
        m_border->paintBorder(*this, g, 0, 0, getWidth(), getHeight());
    }
}

// The base component has no children to paint.
void Component::paintChildren(Graphics&)
{
}

void Component::paintComponent(Graphics& g)
{
    const ComponentUi* ui = getUi();
    if (0 != ui) {
        ui->paint(g, *this);
    }
}

void Component::processEvent(Event& e)
{
    // Each event kind is tested once and then returns, so an event reaches at most one process
    // method; events of any other kind are ignored.
    if (FocusEvent* focusEvent = dynamic_cast<FocusEvent*>(&e)) {
        if (0 != (m_eventMask & EVENT_MASK_FOCUS)) {
            processFocusEvent(*focusEvent);
        }
        return;
    }
    if (KeyEvent* keyEvent = dynamic_cast<KeyEvent*>(&e)) {
        if (0 != (m_eventMask & EVENT_MASK_KEY)) {
            processKeyEvent(*keyEvent);
        }
        return;
    }
    // The wheel test comes before the mouse test, so a wheel event that is also a MouseEvent still
    // takes the wheel path.
    if (MouseWheelEvent* wheelEvent = dynamic_cast<MouseWheelEvent*>(&e)) {
        // A single wheel listener is enough to handle the event even while the mask bit is off.
        // With neither the bit nor a listener, the parent gets the event.
        if (0 != (m_eventMask & EVENT_MASK_MOUSE_WHEEL) || 0 != getMouseWheelListenerCount()) {
            processMouseWheelEvent(*wheelEvent);
        } else if (0 != m_parent) {
            // Unwanted wheel events bubble up unchanged, point included.
            Component* parent = m_parent;
            parent->processEvent(e);
        }
        return;
    }
    if (MouseEvent* mouseEvent = dynamic_cast<MouseEvent*>(&e)) {
        const unsigned int id = mouseEvent->getId();
        // Clicks, crossings, presses and releases are button events; drags and moves are motion
        // events. Both kinds depend on the same EVENT_MASK_MOUSE bit.
        if (MOUSE_EVENT_TYPE_CLICKED == id || MOUSE_EVENT_TYPE_ENTERED == id || MOUSE_EVENT_TYPE_EXITED == id ||
            MOUSE_EVENT_TYPE_PRESSED == id || MOUSE_EVENT_TYPE_RELEASED == id) {
            if (0 != (m_eventMask & EVENT_MASK_MOUSE)) {
                processMouseEvent(*mouseEvent);
            }
        } else {
            UTIL_ASSERT(MOUSE_EVENT_TYPE_DRAGGED == id || MOUSE_EVENT_TYPE_MOVED == id);
            if (0 != (m_eventMask & EVENT_MASK_MOUSE)) {
                processMouseMotionEvent(*mouseEvent);
            }
        }
        return;
    }
}

void Component::processFocusEvent(FocusEvent&)
{
    // Any focus gain or loss repaints the whole component.
    repaint();
}

void Component::processKeyEvent(KeyEvent&)
{
}

void Component::processMouseEvent(MouseEvent& e)
{
    const util::Ref<Component> self = util::retained(this);
    const unsigned int id = e.getId();
    // One member pointer is chosen per event so a single notify call serves all five kinds;
    // anything unmatched must be a release.
    void (MouseListener::*handler)(MouseEvent&) = 0;
    switch (id) {
    case MOUSE_EVENT_TYPE_CLICKED:
        handler = &MouseListener::mouseClicked;
        break;
    case MOUSE_EVENT_TYPE_ENTERED:
        handler = &MouseListener::mouseEntered;
        break;
    case MOUSE_EVENT_TYPE_EXITED:
        handler = &MouseListener::mouseExited;
        break;
    case MOUSE_EVENT_TYPE_PRESSED:
        handler = &MouseListener::mousePressed;
        break;
    default:
        UTIL_ASSERT(MOUSE_EVENT_TYPE_RELEASED == id);
        handler = &MouseListener::mouseReleased;
        break;
    }
    m_mouseListeners.notify(handler, e);
}

void Component::processMouseMotionEvent(MouseEvent& e)
{
    // Kept alive for the same reason as in setBounds, since a motion listener may drop the
    // component.
    const util::Ref<Component> self = util::retained(this);
    const unsigned int id = e.getId();
    if (MOUSE_EVENT_TYPE_DRAGGED == id) {
        m_mouseMotionListeners.notify(&MouseMotionListener::mouseDragged, e);
    } else {
        UTIL_ASSERT(MOUSE_EVENT_TYPE_MOVED == id);
        m_mouseMotionListeners.notify(&MouseMotionListener::mouseMoved, e);
    }
}

void Component::processMouseWheelEvent(MouseWheelEvent& e)
{
    const util::Ref<Component> self = util::retained(this);
    m_mouseWheelListeners.notify(&MouseWheelListener::mouseWheelMoved, e);
}

void Component::setParent(Container* parent, Component* child)
{
    UTIL_ASSERT(0 != child);
    // A child can only be attached while it has no parent, or be detached; moving it needs a
    // detach first.
    UTIL_ASSERT(0 == child->m_parent || 0 == parent);
    child->m_parent = parent;
    if (0 != parent) {
        Component* parentComponent = parent;
        // Both the new parent and the child are queued for repaint; on a detach only the child is.
        parentComponent->repaint();
    }
    child->repaint();
}

void Component::enableEvents(unsigned int mask)
{
    // Enabling ORs bits into the mask, and disabling clears them.
    m_eventMask |= mask;
}

void Component::disableEvents(unsigned int mask)
{
    m_eventMask &= ~mask;
}

bool Component::isPreferredSizeOverriden() const
{
    // True only between setPreferredSize and clearPreferredSize.
    return m_preferredSizeOverridden;
}

}
