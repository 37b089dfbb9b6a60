#include "ui/menuelement.h"

#include "ui/initialize.h"
#include "ui/menuselectionmanager.h"

namespace ui {

MenuElement::~MenuElement()
{
    // Before the element's component part goes (a popup's items with it):
    // the path never holds a freed or half-destroyed element.
    MenuSelectionManager* manager = GetMenuSelectionManager();
    if (0 != manager) {
        manager->removeElement(this);
    }
}

}
