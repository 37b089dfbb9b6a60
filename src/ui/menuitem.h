#ifndef UI_MENUITEM_H
#define UI_MENUITEM_H

#include "ui/abstractbutton.h"
#include "ui/keystroke.h"
#include "ui/menuelement.h"

namespace ui {

class Icon;

// An item of a popup menu: a button that arms itself while the pointer is
// over it (it enters the selection path and becomes its popup's selected
// child) and acts when the mouse is released on it, which closes the menu.
// Outside a popup it still arms and disarms with the pointer. Its accelerator
// is stored and reported only; no key handling uses it. Main thread only.
//
// An action listener may drop the item or its popup: both stay alive until
// the mouse event that fired the action has been handled.
class MenuItem : public AbstractButton, public MenuElement {
public:
    // The text and icon may be null.
    explicit MenuItem(const char* text = 0, Icon* icon = 0);
    ~MenuItem() override;

    KeyStroke getAccelerator() const;
    void setAccelerator(const KeyStroke& keyStroke);

    const Component* getComponent() const override;
    Component* getComponent() override;
    // An item has no sub-elements.
    MenuElement* getSubElement(unsigned int index) const override;
    unsigned int getSubElementCount() const override;
    // Arms or disarms the item; in a popup, selects it there, or clears the
    // popup's selection.
    void menuSelectionChanged(bool isIncluded) override;
    // Key presses, releases and typed keys go to the menu key listeners.
    void processKeyEvent(KeyEvent& e, const util::Vector<MenuElement*>& path,
                         MenuSelectionManager& manager) override;
    // The pointer entering or leaving the item moves the default manager's
    // path; a release on the armed item acts and closes the menu. The path
    // and manager given are not read.
    void processMouseEvent(MouseEvent& e, const util::Vector<MenuElement*>& path,
                           MenuSelectionManager& manager) override;

    void processMenuKeyEvent(MenuKeyEvent& e);
    void processMenuDragMouseEvent(MenuDragMouseEvent& e);

    void addMenuKeyListener(MenuKeyListener* listener);
    void removeMenuKeyListener(const MenuKeyListener* listener);
    bool isMenuKeyListener(const MenuKeyListener* listener) const;
    void addMenuDragMouseListener(MenuDragMouseListener* listener);
    void removeMenuDragMouseListener(const MenuDragMouseListener* listener);
    bool isMenuDragMouseListener(const MenuDragMouseListener* listener) const;

protected:
    // Both go through the default manager, which hands mouse events back to
    // the item's menu element operation and drops key events. The item's
    // mouse and key listeners are not told.
    void processKeyEvent(KeyEvent& e) override;
    void processMouseEvent(MouseEvent& e) override;

    MenuKeyEvent createMenuKeyEvent(KeyEvent& e, const util::Vector<MenuElement*>& path,
                                    MenuSelectionManager& manager);
    void notifyMenuKeyPressed(MenuKeyEvent& e);
    void notifyMenuKeyReleased(MenuKeyEvent& e);
    void notifyMenuKeyTyped(MenuKeyEvent& e);
    void notifyMenuDragMouseDragged(MenuDragMouseEvent& e);
    void notifyMenuDragMouseEntered(MenuDragMouseEvent& e);
    void notifyMenuDragMouseExited(MenuDragMouseEvent& e);
    void notifyMenuDragMouseReleased(MenuDragMouseEvent& e);

private:
    // The item stays alive until every listener has been told.
    template <typename Listener, typename Event>
    void notify(const util::ListenerList<Listener>& listeners, void (Listener::*handler)(Event&), Event& e);

    util::ListenerList<MenuKeyListener> m_menuKeyListeners;
    util::ListenerList<MenuDragMouseListener> m_menuDragMouseListeners;
    KeyStroke m_accelerator;
};

}

#endif
