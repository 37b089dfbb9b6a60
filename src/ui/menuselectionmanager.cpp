#include "ui/menuselectionmanager.h"

#include "ui/component.h"
#include "ui/container.h"
#include "ui/initialize.h"
#include "ui/menuelement.h"
#include "ui/utilities.h"
#include "util/assert.h"
#include "util/ref.h"

#include <cmath>
#include <vector>

namespace ui {

namespace {

// Cuts the path before the first place of the element; whether it was
// there.
bool cut_before(util::Vector<MenuElement*>& path, const MenuElement* element)
{
    for (unsigned int iElement = 0; iElement < path.size(); ++iElement) {
        if (element == path[iElement]) {
            path.resize(iElement);
            return true;
        }
    }
    return false;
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
    m_path = newPath;
    for (unsigned int iElement = 0; iElement < m_path.size(); ++iElement) {
        UTIL_ASSERT(0 != m_path[iElement]);
    }
    // A hiding popup's listener, or an item's action, may drop any element
    // of either path while it is told.
    std::vector<util::Ref<Component>> held;
    for (const util::Vector<MenuElement*>* elements : {&m_included, &m_path}) {
        for (unsigned int iElement = 0; iElement < elements->size(); ++iElement) {
            held.push_back(util::retained((*elements)[iElement]->getComponent()));
        }
    }
    // One element at a time, the path re-read after each: an element told
    // may set another path, whose call then brings the elements in line with
    // that one, and this walk ends.
    for (;;) {
        const unsigned int n = m_included.size() < m_path.size() ? m_included.size() : m_path.size();
        unsigned int common = 0;
        while (common < n && m_included[common] == m_path[common]) {
            ++common;
        }
        if (common < m_included.size()) {
            MenuElement* leaving = m_included[m_included.size() - 1];
            m_included.resize(m_included.size() - 1);
            leaving->menuSelectionChanged(false);
        } else if (m_included.size() < m_path.size()) {
            MenuElement* entering = m_path[m_included.size()];
            m_included.append(entering);
            entering->menuSelectionChanged(true);
        } else {
            break;
        }
    }
    notifyChangeEvent();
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
    const Component& root = Utilities::getRoot(component);
    for (unsigned int iPath = m_path.size(); iPath-- > 0;) {
        const MenuElement* element = m_path[iPath];
        const unsigned int count = element->getSubElementCount();
        for (unsigned int iElement = 0; iElement < count; ++iElement) {
            MenuElement* subElement = element->getSubElement(iElement);
            const Component* subComponent = 0 != subElement ? subElement->getComponent() : 0;
            // A popup shows in its own panel only: where another panel's
            // window lies over it on the screen, the pointer is over that
            // panel and not over the hidden item.
            if (0 == subComponent || &root != &Utilities::getRoot(*subComponent)) {
                continue;
            }
            // Whole pixels, as the screen gives them: a point less than a
            // pixel left of or above an item is outside it.
            const Point q = Utilities::convertPoint(point, component, *subComponent);
            const double x = std::floor(q.x);
            const double y = std::floor(q.y);
            if (0 <= x && x < subComponent->getWidth() && 0 <= y && y < subComponent->getHeight()) {
                *pathIndex = iPath;
                return subElement;
            }
        }
    }
    return 0;
}

void MenuSelectionManager::processMouseEvent(MouseEvent& e)
{
    MenuElement* element = dynamic_cast<MenuElement*>(e.getComponent());
    if (0 != element) {
        element->processMouseEvent(e, m_path, *this);
    }
}

void MenuSelectionManager::processKeyEvent(KeyEvent&)
{
}

void MenuSelectionManager::addChangeListener(ChangeListener* listener)
{
    m_changeListeners.addListener(listener);
}

void MenuSelectionManager::removeChangeListener(const ChangeListener* listener)
{
    m_changeListeners.removeListener(listener);
}

bool MenuSelectionManager::isChangeListener(const ChangeListener* listener) const
{
    return m_changeListeners.containsListener(listener);
}

void MenuSelectionManager::removeElement(const MenuElement* element)
{
    cut_before(m_included, element);
    if (cut_before(m_path, element)) {
        notifyChangeEvent();
    }
}

void MenuSelectionManager::notifyChangeEvent()
{
    ChangeEvent event(this);
    m_changeListeners.notify(&ChangeListener::stateChanged, event);
}

}
