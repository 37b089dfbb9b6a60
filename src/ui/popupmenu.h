#ifndef UI_POPUPMENU_H
#define UI_POPUPMENU_H

#include "ui/container.h"
#include "ui/menuelement.h"

namespace ui {

class MenuItem;
class SingleSelectionModel;

// A menu shown on demand over a panel: a column of items and separators in
// a rounded box, in the root pane's popup layer. show() opens it with the
// selection path [popup]; it closes (hides, staying in the layered pane)
// when the path is cleared or shortened past it. Its selection model holds
// the child index of the item under the pointer. Main thread only.
//
// A listener may drop the popup while it is told; the popup stays alive
// until the notification returns.
//
// The popup does not keep its invoker alive: the invoker is often an
// ancestor of the layered pane that holds the popup (the native panel, its
// root pane), and a counted reference would keep that whole tree alive. The
// invoker reads as null once it is gone.
class PopupMenu : public Container, public MenuElement {
public:
    // The label is copied and may be null; nothing draws it.
    explicit PopupMenu(const char* label = 0);
    ~PopupMenu() override;

    using Container::add;
    // Appends the item and returns it.
    MenuItem* add(MenuItem* item);
    // Appends a new item with the text; the popup holds the only reference.
    MenuItem* add(const char* text);
    void insert(Component* component, unsigned int index);
    // Appends a horizontal separator in a light grey with room above and
    // below it.
    void addSeparator();
    // -1 for a component that is not a child.
    int getComponentIndex(const Component* component) const;
    // Selects the component's child index (separators count) in the model.
    void setSelected(const Component* component);

    SingleSelectionModel* getSelectionModel() const;
    void setSelectionModel(SingleSelectionModel* model);
    Component* getInvoker() const;
    // Null is allowed.
    void setInvoker(Component* invoker);
    const char* getLabel() const;
    void setLabel(const char* label);
    // Stored only: the delegate always draws the outline.
    bool isBorderPainted() const;
    void setBorderPainted(bool painted);
    Insets getMargin() const;
    bool isPopupTrigger(MouseEvent& e) const;

    // Opens the popup at (x, y) of the invoker, in the popup layer of the
    // invoker's root pane; without a root pane or layered pane it stays
    // closed. The popup gets its preferred size when the root pane is next
    // laid out. The flag is not used.
    void show(Component& invoker, int x, int y, bool flag = false);
    // Listeners hear the popup becoming visible or invisible before it does.
    void setVisible(bool visible) override;

    void addPopupMenuListener(PopupMenuListener* listener);
    void removePopupMenuListener(const PopupMenuListener* listener);

    using Container::getComponent;
    const Component* getComponent() const override;
    Component* getComponent() override;
    // The children that are menu elements (items, not separators).
    MenuElement* getSubElement(unsigned int index) const override;
    unsigned int getSubElementCount() const override;
    // Leaving the path hides the popup.
    void menuSelectionChanged(bool isIncluded) override;
    void processKeyEvent(KeyEvent& e, const util::Vector<MenuElement*>& path,
                         MenuSelectionManager& manager) override;
    void processMouseEvent(MouseEvent& e, const util::Vector<MenuElement*>& path,
                           MenuSelectionManager& manager) override;

protected:
    using Container::processKeyEvent;
    using Container::processMouseEvent;

    void notifyPopupMenuWillBecomeVisible();
    void notifyPopupMenuWillBecomeInvisible();
    void notifyPopupMenuCanceled();

private:
    // Forgets the invoker when it dies.
    class InvokerWatch : public util::ReferenceListener {
    public:
        explicit InvokerWatch(PopupMenu& popup)
            : m_popup(popup)
        {
        }
        void removeReferences(const util::RefCount* object) override;

    private:
        PopupMenu& m_popup;
    };

    void notify(void (PopupMenuListener::*handler)(PopupMenuEvent&));

    util::ListenerList<PopupMenuListener> m_popupMenuListeners;
    InvokerWatch m_invokerWatch;
    Component* m_invoker;
    SingleSelectionModel* m_selectionModel;
    char* m_label;
    bool m_borderPainted;
};

}

#endif
