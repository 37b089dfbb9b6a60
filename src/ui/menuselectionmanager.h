#ifndef UI_MENUSELECTIONMANAGER_H
#define UI_MENUSELECTIONMANAGER_H

#include "ui/listeners.h"
#include "ui/point.h"
#include "util/listenerlist.h"
#include "util/vector.h"

namespace ui {

class Component;
class KeyEvent;
class MenuElement;
class MouseEvent;

// The process's menu selection path: the chain of menu elements from the
// open popup menu (element 0) down to the item under the pointer. The path
// does not retain its elements; an element that dies leaves it, with every
// element after it (see MenuElement). While the path is empty no menu is
// open and the event dispatcher routes every event as usual. Main thread
// only.
class MenuSelectionManager {
public:
    MenuSelectionManager();
    ~MenuSelectionManager();
    MenuSelectionManager(const MenuSelectionManager&) = delete;
    MenuSelectionManager& operator=(const MenuSelectionManager&) = delete;

    // The process's manager; the toolkit must be initialised.
    static MenuSelectionManager& defaultManager();

    const util::Vector<MenuElement*>& getSelectedPath() const;
    // Elements that leave the path are told first, from the innermost out;
    // then those that enter it, from the outermost in; then the change
    // listeners, even when the path did not change. No element may be null.
    // The path is already the new one while the elements are told. An
    // element told may set yet another path (a hiding popup's listener
    // showing another popup): the elements are then brought in line with
    // that one, each told once per change. Every element is kept alive until
    // the call returns, so an action may drop its popup.
    void setSelectedPath(const util::Vector<MenuElement*>& path);
    // Closes the open menu.
    void clearSelectedPath();

    // Whether the component belongs to the menu tree under the path's first
    // element; false while no menu is open.
    bool isComponentPartOfCurrentMenu(const Component& component) const;
    bool isComponentPartOfCurrentMenu(const MenuElement* element, const Component& component) const;

    // The component of the menu element under a point given in the
    // component's coordinates, or null: the sub-elements of the deepest path
    // element are tested first. Only elements in the component's own tree
    // are under its points.
    Component* componentForPoint(Component& component, const Point& point) const;
    // The same element, and in pathIndex the path position of the element
    // that holds it (0 when none is found).
    MenuElement* elementForPoint(const Component& component, const Point& point, unsigned int* pathIndex) const;

    // Hands the event to its component when that is a menu element.
    void processMouseEvent(MouseEvent& e);
    // Menus take no keys.
    void processKeyEvent(KeyEvent& e);

    void addChangeListener(ChangeListener* listener);
    void removeChangeListener(const ChangeListener* listener);
    bool isChangeListener(const ChangeListener* listener) const;

private:
    friend class MenuElement;

    // A dying element leaves the path with the elements after it, which are
    // not told; the listeners are.
    void removeElement(const MenuElement* element);
    void notifyChangeEvent();

    util::ListenerList<ChangeListener> m_changeListeners;
    util::Vector<MenuElement*> m_path;
    // The elements told that they are in the path, in path order; the same as
    // m_path except while they are being told.
    util::Vector<MenuElement*> m_included;
};

}

#endif
