/*
 * Drives a menu item through the menu selection manager. Mouse events on the component go to the
 * default manager, which hands them back to the element operation; there, entering and leaving
 * lengthen or shorten the selected path, and a release on the armed item acts and clears the path.
 * The manager then calls menuSelectionChanged on each element that enters or leaves, which arms
 * the model and selects the item in its popup. Counted references keep the item and its model
 * alive while listeners run.
 */
#include "ui/menuitem.h"

#include "ui/buttonmodel.h"
#include "ui/initialize.h"
#include "ui/menuselectionmanager.h"
#include "ui/popupmenu.h"
#include "ui/singleselectionmodel.h"
#include "ui/uimanager.h"
#include "util/ref.h"

namespace ui {

MenuItem::MenuItem(const char* text, Icon* icon)
    : AbstractButton(0, 0)
    , m_accelerator(UI_KEY_CODE_UNDEFINED, 0, 0)
{
    // Without a UI manager, no delegate is installed for the item.
    UiManager* uiManager = GetUiManager();
    if (0 != uiManager) {
        setUi(uiManager->getUi(*this));
    }
    setText(text);
    setIcon(icon);
}

MenuItem::~MenuItem()
{
}

KeyStroke MenuItem::getAccelerator() const
{
    return m_accelerator;
}

void MenuItem::setAccelerator(const KeyStroke& keyStroke)
{
    // Setting an equal stroke returns early and skips the repaint.
    if (keyStroke == m_accelerator) {
        return;
    }
    m_accelerator = keyStroke;
    repaint();
}

const Component* MenuItem::getComponent() const
{
    // The item is its own component, so the manager can compare its pointer against components
    // when hit testing.
    return this;
}

Component* MenuItem::getComponent()
{
    return this;
}

MenuElement* MenuItem::getSubElement(unsigned int) const
{
    return 0;
}

unsigned int MenuItem::getSubElementCount() const
{
    return 0;
}

void MenuItem::menuSelectionChanged(bool isIncluded)
{
    // Arming tells the model's listeners, which may take the item out of its
    // popup or drop it.
    const util::Ref<MenuItem> self = util::retained(this);
    // The model may be null; holding a reference keeps it alive while setArmed tells its
    // listeners.
    const util::Ref<ButtonModel> model = util::retained(getModel());
    if (model) {
        model->setArmed(isIncluded);
    }
    PopupMenu* popup = dynamic_cast<PopupMenu*>(getParent());
    if (0 == popup) {
        return;
    }
    if (isIncluded) {
        popup->setSelected(this);
    } else if (0 != popup->getSelectionModel()) {
        popup->getSelectionModel()->clearSelection();
    }
}

void MenuItem::processKeyEvent(KeyEvent& e, const util::Vector<MenuElement*>& path, MenuSelectionManager& manager)
{
    // Any other key event id is ignored here.
    const unsigned int id = e.getId();
    if (KEY_EVENT_TYPE_PRESSED == id || KEY_EVENT_TYPE_RELEASED == id || KEY_EVENT_TYPE_TYPED == id) {
        MenuKeyEvent menuKeyEvent = createMenuKeyEvent(e, path, manager);
        processMenuKeyEvent(menuKeyEvent);
    }
}

void MenuItem::processMouseEvent(MouseEvent& e, const util::Vector<MenuElement*>&, MenuSelectionManager&)
{
    // The manager passed as a parameter is replaced by the default one, so all path changes go to
    // the shared manager.
    MenuSelectionManager& manager = MenuSelectionManager::defaultManager();
    // The action may drop the item, its popup or the model; the release
    // finishes on the item and model it began with.
    const util::Ref<MenuItem> self = util::retained(this);
    const util::Ref<ButtonModel> model = util::retained(getModel());
    switch (e.getId()) {
    case MOUSE_EVENT_TYPE_ENTERED: {
        if (model && isRolloverEnabled()) {
            model->setRollover(true);
        }
        // The path grows by this item: [popup] becomes [popup, item]. The manager then tells the
        // item it is included, which arms it.
        util::Vector<MenuElement*> path(manager.getSelectedPath());
        path.append(this);
        manager.setSelectedPath(path);
        break;
    }
    case MOUSE_EVENT_TYPE_EXITED: {
        if (model && isRolloverEnabled()) {
            model->setRollover(false);
        }
        // The last element is dropped whatever it is, so [popup, item] becomes [popup]. An empty
        // path is left as it is.
        util::Vector<MenuElement*> path(manager.getSelectedPath());
        if (0 != path.size()) {
            path.resize(path.size() - 1);
            manager.setSelectedPath(path);
        }
        break;
    }
    case MOUSE_EVENT_TYPE_PRESSED:
        if (model) {
            // Pressing also arms an item that is not in the path.
            model->setArmed(true);
        }
        break;
    case MOUSE_EVENT_TYPE_RELEASED:
        if (model) {
            // Only an armed item acts, one entered or pressed on. Pressing and then releasing the
            // model is what produces the action.
            if (model->isArmed()) {
                model->setPressed(true);
                model->setPressed(false);
            }
            model->setArmed(false);
        }
        // The path is cleared even when there is no model. Each element in it is told it is no
        // longer included, which closes the menu.
        manager.clearSelectedPath();
        break;
    default:
        break;
    }
}

void MenuItem::processMenuKeyEvent(MenuKeyEvent& e)
{
    // Each key id goes to its own notifier; any other id is dropped.
    switch (e.getId()) {
    case KEY_EVENT_TYPE_PRESSED:
        notifyMenuKeyPressed(e);
        break;
    case KEY_EVENT_TYPE_RELEASED:
        notifyMenuKeyReleased(e);
        break;
    case KEY_EVENT_TYPE_TYPED:
        notifyMenuKeyTyped(e);
        break;
    default:
        break;
    }
}

void MenuItem::processMenuDragMouseEvent(MenuDragMouseEvent& e)
{
    // Only dragged, entered, exited and released events reach the drag listeners.
    switch (e.getId()) {
    case MOUSE_EVENT_TYPE_DRAGGED:
        notifyMenuDragMouseDragged(e);
        break;
    case MOUSE_EVENT_TYPE_ENTERED:
        notifyMenuDragMouseEntered(e);
        break;
    case MOUSE_EVENT_TYPE_EXITED:
        notifyMenuDragMouseExited(e);
        break;
    case MOUSE_EVENT_TYPE_RELEASED:
        notifyMenuDragMouseReleased(e);
        break;
    default:
        break;
    }
}

void MenuItem::addMenuKeyListener(MenuKeyListener* listener)
{
    m_menuKeyListeners.addListener(listener);
}

void MenuItem::removeMenuKeyListener(const MenuKeyListener* listener)
{
    m_menuKeyListeners.removeListener(listener);
}

bool MenuItem::isMenuKeyListener(const MenuKeyListener* listener) const
{
    return m_menuKeyListeners.containsListener(listener);
}

void MenuItem::addMenuDragMouseListener(MenuDragMouseListener* listener)
{
    m_menuDragMouseListeners.addListener(listener);
}

void MenuItem::removeMenuDragMouseListener(const MenuDragMouseListener* listener)
{
    m_menuDragMouseListeners.removeListener(listener);
}

bool MenuItem::isMenuDragMouseListener(const MenuDragMouseListener* listener) const
{
    return m_menuDragMouseListeners.containsListener(listener);
}

void MenuItem::processKeyEvent(KeyEvent& e)
{
    MenuSelectionManager::defaultManager().processKeyEvent(e);
}

void MenuItem::processMouseEvent(MouseEvent& e)
{
    // The manager casts the event's component to MenuElement and calls the path-taking overload
    // with its current path.
    MenuSelectionManager::defaultManager().processMouseEvent(e);
}

MenuKeyEvent MenuItem::createMenuKeyEvent(KeyEvent& e, const util::Vector<MenuElement*>& path,
                                          MenuSelectionManager& manager)
{
    // Every field of the key event is copied, together with the path and manager. The source stays
    // the key event's component, which is not necessarily this item.
    return MenuKeyEvent(e.getComponent(), e.getId(), e.getWhen(), e.getModifiers(), e.getKeyCode(), e.getKeyChar(),
                        path, manager);
}

template <typename Listener, typename Event>
void MenuItem::notify(const util::ListenerList<Listener>& listeners, void (Listener::*handler)(Event&), Event& e)
{
    const util::Ref<MenuItem> self = util::retained(this);
    listeners.notify(handler, e);
}

// Each notifier pairs one list with one handler through the shared notify template.
void MenuItem::notifyMenuKeyPressed(MenuKeyEvent& e)
{
    notify(m_menuKeyListeners, &MenuKeyListener::menuKeyPressed, e);
}

void MenuItem::notifyMenuKeyReleased(MenuKeyEvent& e)
{
    notify(m_menuKeyListeners, &MenuKeyListener::menuKeyReleased, e);
}

void MenuItem::notifyMenuKeyTyped(MenuKeyEvent& e)
{
    notify(m_menuKeyListeners, &MenuKeyListener::menuKeyTyped, e);
}

void MenuItem::notifyMenuDragMouseDragged(MenuDragMouseEvent& e)
{
    notify(m_menuDragMouseListeners, &MenuDragMouseListener::menuDragMouseDragged, e);
}

void MenuItem::notifyMenuDragMouseEntered(MenuDragMouseEvent& e)
{
    notify(m_menuDragMouseListeners, &MenuDragMouseListener::menuDragMouseEntered, e);
}

void MenuItem::notifyMenuDragMouseExited(MenuDragMouseEvent& e)
{
    notify(m_menuDragMouseListeners, &MenuDragMouseListener::menuDragMouseExited, e);
}

void MenuItem::notifyMenuDragMouseReleased(MenuDragMouseEvent& e)
{
    notify(m_menuDragMouseListeners, &MenuDragMouseListener::menuDragMouseReleased, e);
}

}
