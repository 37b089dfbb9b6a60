/*
 * Pure callback interfaces for component and menu events. Each has a virtual destructor, so an
 * implementer can be deleted through the interface. Every handler takes its event by non-const
 * reference, so handlers receive the sender's own event object rather than a const view.
 */
#ifndef UI_LISTENERS_H
#define UI_LISTENERS_H

#include "ui/event.h"

// Listener interfaces. None is reference counted: registries
// (util::ListenerList) hold plain pointers and count repeated registrations.

namespace ui {

class ActionListener {
public:
    virtual ~ActionListener() {}
    virtual void actionPerformed(ActionEvent& event) = 0;
};

class AdjustmentListener {
public:
    virtual ~AdjustmentListener() {}
    virtual void adjustmentValueChanged(AdjustmentEvent& event) = 0;
};

// The menu selection manager tells these after each change of its selected path, including the
// change when a dying element cuts itself out of the path.
class ChangeListener {
public:
    virtual ~ChangeListener() {}
    virtual void stateChanged(ChangeEvent& event) = 0;
};

class ComponentListener {
public:
    virtual ~ComponentListener() {}
    virtual void componentHidden(ComponentEvent& event) = 0;
    virtual void componentMoved(ComponentEvent& event) = 0;
    virtual void componentResized(ComponentEvent& event) = 0;
    virtual void componentShown(ComponentEvent& event) = 0;
};

// MenuItem::processMenuDragMouseEvent sends dragged, entered, exited and released events here by
// id and ignores any other id.
class MenuDragMouseListener {
public:
    virtual ~MenuDragMouseListener() {}
    virtual void menuDragMouseDragged(MenuDragMouseEvent& event) = 0;
    virtual void menuDragMouseEntered(MenuDragMouseEvent& event) = 0;
    virtual void menuDragMouseExited(MenuDragMouseEvent& event) = 0;
    virtual void menuDragMouseReleased(MenuDragMouseEvent& event) = 0;
};

// MenuItem turns key presses, releases and typed keys that arrive with a selection path into
// MenuKeyEvents and passes them to these handlers.
class MenuKeyListener {
public:
    virtual ~MenuKeyListener() {}
    virtual void menuKeyPressed(MenuKeyEvent& event) = 0;
    virtual void menuKeyReleased(MenuKeyEvent& event) = 0;
    virtual void menuKeyTyped(MenuKeyEvent& event) = 0;
};

// Separate from motion: clicks, presses and crossings come here, while drags and moves go to
// MouseMotionListener.
class MouseListener {
public:
    virtual ~MouseListener() {}
    virtual void mouseClicked(MouseEvent& event) = 0;
    virtual void mouseEntered(MouseEvent& event) = 0;
    virtual void mouseExited(MouseEvent& event) = 0;
    virtual void mousePressed(MouseEvent& event) = 0;
    virtual void mouseReleased(MouseEvent& event) = 0;
};

class MouseMotionListener {
public:
    virtual ~MouseMotionListener() {}
    virtual void mouseDragged(MouseEvent& event) = 0;
    virtual void mouseMoved(MouseEvent& event) = 0;
};

// The event passed is always a MouseWheelEvent.
class MouseWheelListener {
public:
    virtual ~MouseWheelListener() {}
    // The parameter is declared as the base event type, so reading the wheel data needs a cast to
    // MouseWheelEvent.
    virtual void mouseWheelMoved(MouseEvent& event) = 0;
};

// Three separate notifications, so a listener can tell a cancelled popup apart from one that is
// simply hidden.
class PopupMenuListener {
public:
    virtual ~PopupMenuListener() {}
    virtual void popupMenuCanceled(PopupMenuEvent& event) = 0;
    virtual void popupMenuWillBecomeInvisible(PopupMenuEvent& event) = 0;
    virtual void popupMenuWillBecomeVisible(PopupMenuEvent& event) = 0;
};

// Components keep a registry of these, but the toolkit never calls them.
class KeyListener {
public:
    virtual ~KeyListener() {}
    virtual void keyPressed(KeyEvent& event) = 0;
    virtual void keyReleased(KeyEvent& event) = 0;
    virtual void keyTyped(KeyEvent& event) = 0;
};

}

#endif
