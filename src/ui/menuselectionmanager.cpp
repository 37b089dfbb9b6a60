#include "ui/menuselectionmanager.h"

#include "ui/component.h"
#include "ui/container.h"
#include "ui/initialize.h"
#include "ui/menuelement.h"
#include "ui/utilities.h"
#include "util/assert.h"

namespace ui {

namespace {

// The point p, given in `from`'s coordinates, in `to`'s coordinates. Within
// one tree the offsets to the common root are exact and need no native
// view; across trees the point goes through the screen.
Point convert_point(const Point& p, const Component& from, const Component& to)
{
    const Component& root = Utilities::getRoot(from);
    if (&root != &Utilities::getRoot(to)) {
        return Utilities::convertPointFromScreen(Utilities::convertPointToScreen(p, from), to);
    }
    Point q = p;
    for (const Component* c = &from; &root != c; c = c->getParent()) {
        q.translate(c->getX(), c->getY());
    }
    for (const Component* c = &to; &root != c; c = c->getParent()) {
        q.translate(-c->getX(), -c->getY());
    }
    return q;
}

}

MenuSelectionManager::MenuSelectionManager()
{
}

MenuSelectionManager::~MenuSelectionManager()
{
}

MenuSelectionManager& MenuSelectionManager::defaultManager()
{
    MenuSelectionManager* manager = GetMenuSelectionManager();
    UTIL_ASSERT(0 != manager);
    return *manager;
}

const util::Vector<MenuElement*>& MenuSelectionManager::getSelectedPath() const
{
    return m_path;
}

void MenuSelectionManager::setSelectedPath(const util::Vector<MenuElement*>& newPath)
{
    // A copy first: the new path may be the current one.
    const util::Vector<MenuElement*> path(newPath);
    const unsigned int n = path.size() < m_path.size() ? path.size() : m_path.size();
    unsigned int common = 0;
    while (common < n && path[common] == m_path[common]) {
        ++common;
    }
    for (unsigned int iElement = m_path.size(); iElement-- > common;) {
        UTIL_ASSERT(0 != m_path[iElement]);
        m_path[iElement]->menuSelectionChanged(false);
    }
    m_path = path;
    for (unsigned int iElement = common; iElement < m_path.size(); ++iElement) {
        UTIL_ASSERT(0 != m_path[iElement]);
        m_path[iElement]->menuSelectionChanged(true);
    }
}

void MenuSelectionManager::clearSelectedPath()
{
    setSelectedPath(util::Vector<MenuElement*>());
}

bool MenuSelectionManager::isComponentPartOfCurrentMenu(const Component& component) const
{
    return 0 != m_path.size() && isComponentPartOfCurrentMenu(m_path[0], component);
}

bool MenuSelectionManager::isComponentPartOfCurrentMenu(const MenuElement* element, const Component& component) const
{
    if (0 == element) {
        return false;
    }
    if (&component == element->getComponent()) {
        return true;
    }
    const unsigned int count = element->getSubElementCount();
    for (unsigned int iElement = 0; iElement < count; ++iElement) {
        if (isComponentPartOfCurrentMenu(element->getSubElement(iElement), component)) {
            return true;
        }
    }
    return false;
}

Component* MenuSelectionManager::componentForPoint(Component& component, const Point& point) const
{
    unsigned int pathIndex = 0;
    MenuElement* element = elementForPoint(component, point, &pathIndex);
    return 0 != element ? element->getComponent() : 0;
}

MenuElement* MenuSelectionManager::elementForPoint(const Component& component, const Point& point,
                                                   unsigned int* pathIndex) const
{
    UTIL_ASSERT(0 != pathIndex);
    *pathIndex = 0;
    for (unsigned int iPath = m_path.size(); iPath-- > 0;) {
        const MenuElement* element = m_path[iPath];
        const unsigned int count = element->getSubElementCount();
        for (unsigned int iElement = 0; iElement < count; ++iElement) {
            MenuElement* subElement = element->getSubElement(iElement);
            const Component* subComponent = 0 != subElement ? subElement->getComponent() : 0;
            if (0 == subComponent) {
                continue;
            }
            const Point q = convert_point(point, component, *subComponent);
            const int x = static_cast<int>(q.x);
            const int y = static_cast<int>(q.y);
            if (0 <= x && x < subComponent->getWidth() && 0 <= y && y < subComponent->getHeight()) {
                *pathIndex = iPath;
                return subElement;
            }
        }
    }
    return 0;
}

}
