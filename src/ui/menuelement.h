#ifndef UI_MENUELEMENT_H
#define UI_MENUELEMENT_H

#include "util/vector.h"

namespace ui {

class Component;
class KeyEvent;
class MenuSelectionManager;
class MouseEvent;

// Anything that can stand in a menu selection path: a popup menu or one of
// its items. Its sub-elements are the elements inside it. Elements are
// counted components; nobody deletes one through this interface. An element
// that dies while it stands in the selection path takes itself, and every
// element after it, out of the path.
class MenuElement {
public:
    virtual const Component* getComponent() const = 0;
    virtual Component* getComponent() = 0;
    virtual MenuElement* getSubElement(unsigned int index) const = 0;
    virtual unsigned int getSubElementCount() const = 0;
    // Told when the element enters (true) or leaves (false) the selection
    // path.
    virtual void menuSelectionChanged(bool isIncluded) = 0;
    virtual void processKeyEvent(KeyEvent& e, const util::Vector<MenuElement*>& path,
                                 MenuSelectionManager& manager) = 0;
    virtual void processMouseEvent(MouseEvent& e, const util::Vector<MenuElement*>& path,
                                   MenuSelectionManager& manager) = 0;

protected:
    ~MenuElement();
};

}

#endif
