/*
 * Implements a popup menu as a container laid out in a vertical box, with 5 pixels of empty border
 * above and below. It owns a counted selection model and a copied label. It tracks its invoker
 * only through a reference listener that clears the pointer when the invoker dies. show moves the
 * popup into the popup layer of the invoker's root pane, places it, makes it visible and makes it
 * the whole menu selection path. As a menu element, its sub-elements are the children that are
 * menu elements, in child order.
 */
#include "ui/popupmenu.h"

#include "ui/boxlayout.h"
#include "ui/emptyborder.h"
#include "ui/initialize.h"
#include "ui/layeredpane.h"
#include "ui/menuitem.h"
#include "ui/menuselectionmanager.h"
#include "ui/rootpane.h"
#include "ui/separator.h"
#include "ui/singleselectionmodel.h"
#include "ui/uimanager.h"
#include "ui/utilities.h"
#include "ui/widgetfields.h"
#include "util/ref.h"

#include <cstdlib>

namespace ui {

PopupMenu::PopupMenu(const char* label)
    : Container(0)
    , m_invokerWatch(*this)
    , m_invoker(0)
    , m_selectionModel(new SingleSelectionModel())
    , m_label(copy_text(label))
    , m_borderPainted(false)
{
    UiManager* uiManager = GetUiManager();
    if (0 != uiManager) {
        setUi(uiManager->getUi(*this));
    }
    const util::Ref<BoxLayout> layout = util::adopt(new BoxLayout(AXIS_Y, 0));
    setLayout(layout.get());
    const util::Ref<EmptyBorder> border = util::adopt(new EmptyBorder(5, 0, 5, 0));
    setBorder(border.get());
}

PopupMenu::~PopupMenu()
{
    // Detaches the watch from the invoker before the watch is destroyed with the popup, so the
    // invoker never reports to a dead popup.
    setInvoker(0);
    if (0 != m_selectionModel) {
        util::release(m_selectionModel, __FILE__);
        m_selectionModel = 0;
    }
    free(m_label);
    m_label = 0;
}

MenuItem* PopupMenu::add(MenuItem* item)
{
    // Casting the null constraint to const void* picks the constraint overload of Container::add.
    Container::add(item, static_cast<const void*>(0));
    return item;
}

MenuItem* PopupMenu::add(const char* text)
{
    const util::Ref<MenuItem> item = util::adopt(new MenuItem(text, 0));
    return add(item.get());
}

void PopupMenu::insert(Component* component, unsigned int index)
{
    Container::add(component, index, 0);
}

void PopupMenu::addSeparator()
{
    const util::Ref<Separator> separator = util::adopt(new Separator(SEPARATOR_ORIENTATION_HORIZONTAL));
    separator->setForegroundColor(Color(0.88, 0.88, 0.88, 1));
    separator->setBackgroundColor(Color(0, 0, 0, 0));
    const util::Ref<EmptyBorder> border = util::adopt(new EmptyBorder(5, 0, 5, 0));
    separator->setBorder(border.get());
    Container::add(separator.get(), static_cast<const void*>(0));
}

int PopupMenu::getComponentIndex(const Component* component) const
{
    for (unsigned int componentNo = 0; componentNo < getComponentCount(); ++componentNo) {
        if (component == getComponent(componentNo)) {
            return static_cast<int>(componentNo);
        }
    }
    return -1;
}

void PopupMenu::setSelected(const Component* component)
{
    if (0 != m_selectionModel) {
        // The local reference keeps the model alive through setSelectedIndex even if a listener
        // swaps the model meanwhile.
        const util::Ref<SingleSelectionModel> model = util::retained(m_selectionModel);
        model->setSelectedIndex(getComponentIndex(component));
    }
}

SingleSelectionModel* PopupMenu::getSelectionModel() const
{
    return m_selectionModel;
}

void PopupMenu::setSelectionModel(SingleSelectionModel* model)
{
    replace_counted(m_selectionModel, model);
}

Component* PopupMenu::getInvoker() const
{
    return m_invoker;
}

void PopupMenu::setInvoker(Component* invoker)
{
    // The same invoker returns early, so the listener is never removed and added again.
    if (invoker == m_invoker) {
        return;
    }
    if (0 != m_invoker) {
        // The watch leaves the old invoker before the pointer changes, so only the current invoker
        // can clear it.
        m_invoker->removeReferenceListener(&m_invokerWatch);
    }
    m_invoker = invoker;
    if (0 != m_invoker) {
        m_invoker->addReferenceListener(&m_invokerWatch);
    }
}

const char* PopupMenu::getLabel() const
{
    return m_label;
}

void PopupMenu::setLabel(const char* label)
{
    // Layout and repaint happen only when replace_text reports a change.
    if (replace_text(m_label, label)) {
        revalidate();
        repaint();
    }
}

bool PopupMenu::isBorderPainted() const
{
    return m_borderPainted;
}

void PopupMenu::setBorderPainted(bool painted)
{
    if (painted == m_borderPainted) {
        return;
    }
    m_borderPainted = painted;
    repaint();
}

Insets PopupMenu::getMargin() const
{
    return Insets(0, 0, 0, 0);
}

bool PopupMenu::isPopupTrigger(MouseEvent& e) const
{
    return e.isPopupTrigger();
}

void PopupMenu::show(Component& invoker, int x, int y, bool)
{
    RootPane* rootPane = invoker.getRootPane();
    if (0 == rootPane) {
        return;
    }
    LayeredPane* layeredPane = rootPane->getLayeredPane();
    if (0 == layeredPane) {
        return;
    }
    // The invoker lies in the root pane's tree (inside it, or the native
    // panel above it): exact offsets, with or without a native view.
    const Point location = Utilities::convertPoint(Point(x, y), invoker, *rootPane);
    // Its old parent may hold the only reference to it.
    const util::Ref<PopupMenu> self = util::retained(this);
    // A popup shown again is taken out of its old parent first, so it is never added to the
    // layered pane twice.
    if (0 != getParent()) {
        getParent()->remove(this);
    }
    const int layer = LayeredPane::POPUP_LAYER;
    layeredPane->add(this, 0, &layer);
    setInvoker(&invoker);
    // getX and getY clamp the converted location to int.
    setLocation(location.getX(), location.getY());
    setVisible(true);
    // setVisible has already run, so listeners hear the popup open before it joins the selection
    // path.
    util::Vector<MenuElement*> path;
    path.append(this);
    MenuSelectionManager::defaultManager().setSelectedPath(path);
}

void PopupMenu::setVisible(bool visible)
{
    // No notification goes out when the visibility does not change.
    if (visible == isVisible()) {
        return;
    }
    // Keeps the popup alive through both the notification and Container::setVisible.
    const util::Ref<PopupMenu> self = util::retained(this);
    if (visible) {
        notifyPopupMenuWillBecomeVisible();
    } else {
        notifyPopupMenuWillBecomeInvisible();
    }
    Container::setVisible(visible);
}

void PopupMenu::addPopupMenuListener(PopupMenuListener* listener)
{
    m_popupMenuListeners.addListener(listener);
}

void PopupMenu::removePopupMenuListener(const PopupMenuListener* listener)
{
    m_popupMenuListeners.removeListener(listener);
}

const Component* PopupMenu::getComponent() const
{
    return this;
}

Component* PopupMenu::getComponent()
{
    return this;
}

MenuElement* PopupMenu::getSubElement(unsigned int index) const
{
    unsigned int elementNo = 0;
    // elementNo counts only menu elements, because && evaluates it only for a non-null element.
    // With children [item, separator, item], index 1 returns the second item, child 2.
    for (unsigned int componentNo = 0; componentNo < getComponentCount(); ++componentNo) {
        MenuElement* element = dynamic_cast<MenuElement*>(getComponent(componentNo));
        if (0 != element && index == elementNo++) {
            return element;
        }
    }
    return 0;
}

unsigned int PopupMenu::getSubElementCount() const
{
    unsigned int count = 0;
    for (unsigned int componentNo = 0; componentNo < getComponentCount(); ++componentNo) {
        if (0 != dynamic_cast<MenuElement*>(getComponent(componentNo))) {
            ++count;
        }
    }
    return count;
}

void PopupMenu::menuSelectionChanged(bool isIncluded)
{
    // Joining or staying on the path changes nothing.
    if (!isIncluded) {
        setVisible(false);
    }
}

void PopupMenu::processKeyEvent(KeyEvent&, const util::Vector<MenuElement*>&, MenuSelectionManager&)
{
}

void PopupMenu::processMouseEvent(MouseEvent&, const util::Vector<MenuElement*>&, MenuSelectionManager&)
{
}

void PopupMenu::notifyPopupMenuWillBecomeVisible()
{
    notify(&PopupMenuListener::popupMenuWillBecomeVisible);
}

void PopupMenu::notifyPopupMenuWillBecomeInvisible()
{
    notify(&PopupMenuListener::popupMenuWillBecomeInvisible);
}

void PopupMenu::notifyPopupMenuCanceled()
{
    notify(&PopupMenuListener::popupMenuCanceled);
}

void PopupMenu::InvokerWatch::removeReferences(const util::RefCount* object)
{
    // Only the death of the current invoker clears the pointer.
    if (object == m_popup.m_invoker) {
        m_popup.m_invoker = 0;
    }
}

void PopupMenu::notify(void (PopupMenuListener::*handler)(PopupMenuEvent&))
{
    // The event is built on the stack and lives only for this notification.
    const util::Ref<PopupMenu> self = util::retained(this);
    PopupMenuEvent event(this);
    m_popupMenuListeners.notify(handler, event);
}

}
