#ifndef UI_MENUSELECTIONMANAGER_H
#define UI_MENUSELECTIONMANAGER_H

#include "ui/point.h"
#include "util/vector.h"

namespace ui {

class Component;
class MenuElement;

// The process's menu selection path: the chain of menu elements from the
// open popup menu (element 0) down to the item under the pointer. The path
// does not retain its elements: an element leaves the path before it dies.
// While the path is empty no menu is open and the event dispatcher routes
// every event as usual.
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
    // then those that enter it, from the outermost in.
    void setSelectedPath(const util::Vector<MenuElement*>& path);
    // Closes the open menu.
    void clearSelectedPath();

    // Whether the component belongs to the menu tree under the path's first
    // element; false while no menu is open.
    bool isComponentPartOfCurrentMenu(const Component& component) const;
    bool isComponentPartOfCurrentMenu(const MenuElement* element, const Component& component) const;

    // The component of the menu element under a point given in the
    // component's coordinates, or null: the sub-elements of the deepest path
    // element are tested first.
    Component* componentForPoint(Component& component, const Point& point) const;
    // The same element, and in pathIndex the path position of the element
    // that holds it (0 when none is found).
    MenuElement* elementForPoint(const Component& component, const Point& point, unsigned int* pathIndex) const;

private:
    util::Vector<MenuElement*> m_path;
};

}

#endif
