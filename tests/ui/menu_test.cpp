// Popup menus, menu items, their delegates and the menu selection manager,
// driven through the event dispatcher on a native panel's tree.
#include "support/componentprobes.h"
#include "support/eventprobes.h"
#include "support/listenerregistry.h"
#include "support/nullgraphics.h"
#include "support/recordinggraphics.h"
#include "support/widgetprobes.h"

#include "ui/buttonmodel.h"
#include "ui/emptyborder.h"
#include "ui/eventdispatcher.h"
#include "ui/label.h"
#include "ui/layeredpane.h"
#include "ui/menuitem.h"
#include "ui/menuitemui.h"
#include "ui/menuselectionmanager.h"
#include "ui/popupmenu.h"
#include "ui/popupmenuui.h"
#include "ui/repaintmanager.h"
#include "ui/rootpane.h"
#include "ui/separator.h"
#include "ui/singleselectionmodel.h"
#include "ui/uimanager.h"
#include "util/ref.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using qorvtest::EventComponent;
using qorvtest::Journal;
using qorvtest::MenuJournal;
using qorvtest::ProbePanel;
using qorvtest::RecordingGraphics;
using qorvtest::SizedIcon;
using qorvtest::ToolkitScope;
using qorvtest::WidgetListener;
using Lines = std::vector<std::string>;

// Lets the repaint manager finish with what it holds: roots to validate,
// panels with dirty regions.
void settle()
{
    // Validation runs first so that painting sees laid-out bounds. Pruning comes last. Tests call
    // this before dropping their last reference to a panel and then expect the panel to be
    // deleted.
    ui::RepaintManager* repaintManager = ui::GetRepaintManager();
    repaintManager->validateInvalidComponents();
    repaintManager->paintDirtyRegions();
    repaintManager->prunePanels();
}

// A native panel (0, 0, 300, 200) whose content pane holds, without a
// layout, the invoker at (100, 50, 40, 20) and another component at
// (10, 150, 40, 20); a popup "popup" of the items "one" and "two" with a
// separator between them. Events go through the toolkit's dispatcher in the
// panel's coordinates.
class MenuTest : public ::testing::Test {
public:
    // Members are built in declaration order, not the order of this list. The body then builds the
    // tree and the popup, wires the listeners, lays everything out and empties the journal, so
    // each test starts with no entries.
    MenuTest()
        : manager(ui::MenuSelectionManager::defaultManager())
        , paths("manager", &journal)
        , panel(util::adopt(new ProbePanel()))
        , invoker(util::adopt(new EventComponent("invoker", &journal)))
        , other(util::adopt(new EventComponent("other", &journal)))
        , popup(util::adopt(new ui::PopupMenu("menu")))
        , popupListener("popup", &journal)
        , twoListener("two", &journal)
    {
        // The graphics are attached before the bounds are set, so any painting the panel does
        // while it is sized goes to the null graphics.
        panel->graphics = &graphics;
        panel->setBounds(0, 0, 300, 200);
        // The root pane is taken to be the panel's first child. The dynamic_cast yields null if it
        // is not, and the next line depends on it.
        rootPane = dynamic_cast<ui::RootPane*>(panel->getComponent(0));
        ui::Container* content = rootPane->getContentPane();
        // With no layout manager, validation keeps the bounds set below. That is why fixed points
        // such as (20, 160) land in "other": 20 - 10 = 10 and 160 - 150 = 10, which the journal
        // reports as "10 10".
        content->setLayout(0);
        invoker->setBounds(100, 50, 40, 20);
        other->setBounds(10, 150, 40, 20);
        content->add(invoker.get(), nullptr);
        content->add(other.get(), nullptr);
        popup->setName("popup");
        // The popup creates the item and keeps it; the returned pointer is not a reference of its
        // own.
        one = popup->add("One");
        one->setName("one");
        // The separator becomes child index 1, so "two" is child index 2 in the popup's selection
        // model.
        popup->addSeparator();
        two = popup->add("Two");
        two->setName("two");
        // Each action on "two" is logged as "two action ...". Tests may also set its onAction hook
        // to act during the event.
        two->addActionListener(&twoListener);
        popup->addPopupMenuListener(&popupListener);
        // Every change of the shared selected path is logged as "path [...]", listing the element
        // names in order.
        manager.addChangeListener(&paths);
        validate();
        // Whatever construction and the first validation logged is discarded here.
        journal.take();
    }
    // The listener is removed before the path is cleared, so teardown adds nothing to the journal.
    // Both steps run in this body, before the members, and with them the toolkit, are destroyed.
    ~MenuTest() override
    {
        // The popup and the panel may be gone, and with them the path.
        manager.removeChangeListener(&paths);
        manager.clearSelectedPath();
    }

    static void validate() { ui::GetRepaintManager()->validateInvalidComponents(); }

    // A single button-1 event, with time 0 and click count 1, is dispatched through the panel like
    // a native event. It is then routed by the point in panel coordinates.
    void mouse(unsigned int id, const ui::Point& point)
    {
        ui::GetEventDispatcher()->dispatchMouseEvent(*panel, id, 0.0, ui::EVENT_MODIFIER_BUTTON1, point, 1);
    }
    // A plain move carries no modifiers and a click count of 0. Moves are what arm and disarm menu
    // items.
    void move(const ui::Point& point)
    {
        ui::GetEventDispatcher()->dispatchMouseMotionEvent(*panel, ui::MOUSE_EVENT_TYPE_MOVED, 0.0, 0, point, 0);
    }
    // A press followed by a release at the same point. Between the two, the dispatcher may capture
    // the pointer.
    void click(const ui::Point& point)
    {
        mouse(ui::MOUSE_EVENT_TYPE_PRESSED, point);
        mouse(ui::MOUSE_EVENT_TYPE_RELEASED, point);
    }
    // The middle of a component, in the panel's coordinates.
    ui::Point middle(const ui::Component& component) const
    {
        // The point starts at half the size in the component's own space. Each offset, from the
        // component itself up to but not including the panel, is then added. For the invoker
        // (40x20 at 100, 50) that gives (20, 10) plus (100, 50) plus the content pane's and root
        // pane's offsets. The component must lie in the panel's tree.
        ui::Point point(component.getWidth() / 2, component.getHeight() / 2);
        for (const ui::Component* c = &component; c != panel.get(); c = c->getParent()) {
            point.translate(c->getX(), c->getY());
        }
        return point;
    }
    void open()
    {
        // The invoker is at (100, 50), so the popup lands at (110, 70). Validation then lays out
        // the items so that middle() finds them.
        popup->show(*invoker, 10, 20);
        validate();
    }
    // The selected path is rendered in the same "[a, b]" form the journal uses.
    std::string path() const { return qorvtest::describe_path(manager.getSelectedPath()); }

    // The journal outlives the toolkit, whose repaint manager may hold the
    // panel, and with it the probes, until it goes.
    Journal journal;
    ToolkitScope toolkit;
    // The default manager is bound after toolkit because members are initialized in declaration
    // order. defaultManager() stops the process when no toolkit exists, as the death test below
    // shows, so this member must stay after toolkit.
    ui::MenuSelectionManager& manager;
    MenuJournal paths;
    qorvtest::NullGraphics graphics;
    util::Ref<ProbePanel> panel;
    // Owned by the panel's tree; the fixture holds no reference to it.
    ui::RootPane* rootPane = 0;
    util::Ref<EventComponent> invoker;
    util::Ref<EventComponent> other;
    util::Ref<ui::PopupMenu> popup;
    // Held by the popup only.
    ui::MenuItem* one = 0;
    ui::MenuItem* two = 0;
    // Logs "popup visible" and "popup invisible". Its onInvisible hook lets tests act while the
    // popup is hiding.
    MenuJournal popupListener;
    // Logs actions and changes of "two". Its hooks let tests act inside the notification.
    WidgetListener twoListener;
};

TEST_F(MenuTest, ShowPutsThePopupAtTheInvokersPointInThePopupLayerWithThePathOfThePopup)
{
    // Worked position: the invoker at (100, 50) plus the offset (10, 20) gives (110, 70). Since
    // the content pane and root pane sit at the panel origin, this is also the position in the
    // layered pane.
    popup->show(*invoker, 10, 20);
    ui::LayeredPane* layers = rootPane->getLayeredPane();
    EXPECT_EQ(layers, popup->getParent());
    EXPECT_EQ(ui::LayeredPane::POPUP_LAYER, layers->getLayer(*popup));
    EXPECT_EQ(0, layers->getIndexOf(*popup));
    EXPECT_EQ(110, popup->getX());
    EXPECT_EQ(70, popup->getY());
    EXPECT_EQ(invoker.get(), popup->getInvoker());
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ("[popup]", path());
    // The first show sends no will-become-visible: a new popup counts as
    // visible already.
    EXPECT_EQ((Lines{"path [popup]"}), journal.take());

    // The root pane's next layout gives it its preferred size, and the popup
    // lays out its column inside its border.
    validate();
    // The preferred size is read after validation, which is when the popup was sized.
    const ui::Dimension preferred = popup->getPreferredSize();
    EXPECT_EQ(preferred, popup->getSize());
    // Item "one" sits below the popup's top inset of 5 and at its left inset of 0. It spans the
    // whole preferred width, so every row is as wide as the widest.
    EXPECT_EQ(5, one->getY());
    EXPECT_EQ(0, one->getX());
    EXPECT_EQ(preferred.width, one->getWidth());
    EXPECT_EQ(one->getY() + one->getHeight() + 11, two->getY()) << "a separator of 1 plus 5 above and below";
    // The popup's bottom inset of 5 closes the column. The height is therefore 5 + one + 11 + two
    // + 5.
    EXPECT_EQ(preferred.height, two->getY() + two->getHeight() + 5);
}

TEST_F(MenuTest, MovingFromItemToItemArmsEachInTurnAndSelectsItInThePopup)
{
    // open() already logged "path [popup]". Taking the journal here leaves only the entries caused
    // by the moves.
    open();
    journal.take();
    // Entering "one" arms it and selects child index 0 in the popup's model.
    move(middle(*one));
    EXPECT_TRUE(one->getModel()->isArmed());
    EXPECT_EQ(0, popup->getSelectionModel()->getSelectedIndex());
    move(middle(*two));
    // Moving from one item to the next passes through a path that holds the popup alone. Each item
    // is disarmed before the next is armed.
    EXPECT_EQ((Lines{"path [popup, one]", "path [popup]", "path [popup, two]"}), journal.take());
    EXPECT_FALSE(one->getModel()->isArmed());
    EXPECT_TRUE(two->getModel()->isArmed());
    EXPECT_EQ(2, popup->getSelectionModel()->getSelectedIndex()) << "the separator counts";

    // Over the separator no item is selected.
    move(middle(*popup->getComponent(1)));
    // The separator takes no part in the path, so moving onto it shortens the path to the popup
    // and clears the popup's selection to -1.
    EXPECT_EQ((Lines{"path [popup]"}), journal.take());
    EXPECT_EQ(-1, popup->getSelectionModel()->getSelectedIndex());
}

TEST_F(MenuTest, AReleaseOnTheArmedItemActsOnceAndClosesTheMenu)
{
    open();
    move(middle(*two));
    journal.take();
    // The press and release both land on the armed item. The action is logged once, before the
    // popup hides and the path empties.
    click(middle(*two));
    EXPECT_EQ((Lines{"two action (null)", "popup invisible", "path []"}), journal.take());
    EXPECT_FALSE(two->getModel()->isArmed());
    EXPECT_FALSE(two->getModel()->isPressed());
    EXPECT_FALSE(popup->isVisible());
    // Closing only hides the popup. The next show reuses the same child rather than adding it
    // again.
    EXPECT_EQ(rootPane->getLayeredPane(), popup->getParent()) << "closed, it stays in the layered pane";
    EXPECT_EQ(-1, popup->getSelectionModel()->getSelectedIndex());

    // Shown again after it was closed, it announces itself.
    open();
    // Unlike the first show, this one logs "popup visible", because the popup was hidden when it
    // was shown.
    EXPECT_EQ((Lines{"popup visible", "path [popup]"}), journal.take());
    EXPECT_TRUE(popup->isVisible());
    // Still one popup in its layer after the second show.
    EXPECT_EQ(1u, rootPane->getLayeredPane()->getComponentsInLayer(ui::LayeredPane::POPUP_LAYER).size());
}

TEST_F(MenuTest, APressOutsideTheMenuClosesItAndReachesNothing)
{
    open();
    move(middle(*one));
    journal.take();
    // The point (20, 160) is inside "other" (10, 150, 40, 20). The press disarms "one" and logs
    // "other entered", then closes the menu. It is consumed: no "other pressed" appears.
    mouse(ui::MOUSE_EVENT_TYPE_PRESSED, ui::Point(20, 160));
    EXPECT_EQ((Lines{"path [popup]", "other entered 10 10", "popup invisible", "path []"}), journal.take());
    EXPECT_FALSE(popup->isVisible());
    EXPECT_FALSE(one->getModel()->isArmed());
    // Nothing was captured: the release goes where the pointer is.
    mouse(ui::MOUSE_EVENT_TYPE_RELEASED, ui::Point(20, 160));
    // The release is delivered at the pointer's position, to "other", at local (10, 10).
    EXPECT_EQ((Lines{"other released 10 10"}), journal.take());
    // With the menu closed, a press reaches the component again.
    mouse(ui::MOUSE_EVENT_TYPE_PRESSED, ui::Point(20, 160));
    // After closing, the same press is delivered to "other" as an ordinary press.
    EXPECT_EQ((Lines{"other pressed 10 10"}), journal.take());
}

TEST_F(MenuTest, AnItemOutsideAPopupArmsAndDisarmsWithThePointer)
{
    // An item placed directly in the content pane, outside any popup.
    const util::Ref<ui::MenuItem> loose = util::adopt(new ui::MenuItem("Loose"));
    loose->setName("loose");
    loose->setBounds(200, 10, 60, 20);
    rootPane->getContentPane()->add(loose.get(), nullptr);
    journal.take();
    // The point (210, 15) lies inside the item (200 to 260 across, 10 to 30 down), while (290, 15)
    // lies outside it. The item alone then forms the path "[loose]".
    move(ui::Point(210, 15));
    EXPECT_TRUE(loose->getModel()->isArmed());
    move(ui::Point(290, 15));
    EXPECT_FALSE(loose->getModel()->isArmed());
    EXPECT_EQ((Lines{"path [loose]", "path []"}), journal.take());
    // The popup's selection is untouched by an item that is not its child.
    EXPECT_EQ(-1, popup->getSelectionModel()->getSelectedIndex());
}

TEST_F(MenuTest, ShowingAnotherMenuClosesTheOpenOne)
{
    const util::Ref<ui::PopupMenu> second = util::adopt(new ui::PopupMenu());
    second->setName("second");
    second->add("Other");
    open();
    move(middle(*one));
    journal.take();
    // "other" is at (10, 150), so the second popup lands there. Only one path change is logged,
    // straight from the open menu to "[second]", with no empty path in between.
    second->show(*other, 0, 0);
    EXPECT_EQ((Lines{"popup invisible", "path [second]"}), journal.take());
    // Closing the first menu disarmed its item.
    EXPECT_FALSE(one->getModel()->isArmed());
    EXPECT_EQ(10, second->getX());
    EXPECT_EQ(150, second->getY());
}

TEST_F(MenuTest, WithoutARootPaneThePopupStaysClosed)
{
    const util::Ref<EventComponent> loose = util::adopt(new EventComponent("loose", &journal));
    // The component is in no panel, so there is no layered pane to show into. The popup gets no
    // parent and no invoker, and the path stays empty.
    popup->show(*loose, 1, 2);
    EXPECT_EQ(nullptr, popup->getParent());
    EXPECT_EQ(nullptr, popup->getInvoker());
    EXPECT_EQ("[]", path());
    // A root pane without its layered pane.
    rootPane->remove(1u);
    // Child index 1 of the root pane is the layered pane, as this assertion confirms before the
    // show below depends on it.
    ASSERT_EQ(nullptr, rootPane->getLayeredPane());
    popup->show(*rootPane->getGlassPane(), 1, 2);
    EXPECT_EQ(nullptr, popup->getParent());
    // Neither attempt logged a visibility change or a path change.
    EXPECT_EQ(Lines{}, journal.take());
}

// Each of these drops the popup, or everything, while the menu is open; the
// address sanitizer sees any use of what is gone.
TEST_F(MenuTest, APopupDroppedWhileOpenLeavesThePathAndDispatchGoesOn)
{
    // The remaining statements run with the address sanitizer watching for any use of freed
    // memory.
    open();
    move(middle(*one));
    // The point is recorded while the popup still exists, because middle() cannot be called on
    // "one" once it is gone.
    const ui::Point overOne = middle(*one);
    journal.take();
    popup->getParent()->remove(popup.get());
    // The fixture's reference is the popup's last holder after removal, so this deletes the popup
    // and its items.
    popup.reset();
    EXPECT_EQ((Lines{"path []"}), journal.take()) << "told once; the items are not told";
    EXPECT_EQ("[]", path());
    move(overOne);
    click(overOne);
    mouse(ui::MOUSE_EVENT_TYPE_PRESSED, ui::Point(20, 160));
    // The move and click over where "one" was log nothing. The press at (20, 160) then reaches
    // "other" as an ordinary press, because no menu is left to consume it.
    EXPECT_EQ((Lines{"other entered 10 10", "other pressed 10 10"}), journal.take());
}

TEST_F(MenuTest, AnItemDroppedFromItsOpenPopupLeavesThePathAfterThePopup)
{
    open();
    move(middle(*two));
    journal.take();
    // Child index 2 is "two", the armed item. Removing it cuts the path back to the popup, while
    // the popup stays open.
    popup->remove(2u);
    EXPECT_EQ((Lines{"path [popup]"}), journal.take());
    EXPECT_TRUE(popup->isVisible());
    // Only "one" remains as a sub-element; the separator is never counted.
    EXPECT_EQ(1u, popup->getSubElementCount());
    move(middle(*one));
    // The popup still handles the pointer after losing a child.
    EXPECT_EQ((Lines{"path [popup, one]"}), journal.take());
}

TEST_F(MenuTest, ThePanelDroppedWhileAMenuIsOpenTakesTheMenuAlong)
{
    open();
    move(middle(*one));
    journal.take();
    // The popup is dropped first and settle() runs next, so that the panel's own reset below finds
    // nothing else holding its tree.
    popup.reset();
    settle();
    panel.reset();
    // The path is emptied once as the tree goes, and no popup hiding is logged.
    EXPECT_EQ((Lines{"path []"}), journal.take());
    // Another panel's events find no menu.
    const util::Ref<ProbePanel> next = util::adopt(new ProbePanel());
    next->setBounds(0, 0, 300, 200);
    // A fresh panel gets a move and a press with no modifiers, neither of which may touch a stale
    // menu.
    ui::GetEventDispatcher()->dispatchMouseMotionEvent(*next, ui::MOUSE_EVENT_TYPE_MOVED, 0.0, 0,
                                                       ui::Point(150, 100), 0);
    ui::GetEventDispatcher()->dispatchMouseEvent(*next, ui::MOUSE_EVENT_TYPE_PRESSED, 0.0, 0,
                                                 ui::Point(150, 100), 1);
    EXPECT_EQ("[]", path());
}

TEST_F(MenuTest, AnActionThatDropsItsPopupFinishesOnTheItem)
{
    open();
    move(middle(*two));
    journal.take();
    // The listener removes the popup from its parent and drops the last reference while the item
    // is still inside its action dispatch.
    twoListener.onAction = [this](ui::ActionEvent&) {
        popup->getParent()->remove(popup.get());
        popup.reset();
    };
    click(middle(*two));
    // After the action, the path is emptied twice: once as the popup goes, and once as the item
    // finishes closing the menu. No hiding is logged.
    EXPECT_EQ((Lines{"two action (null)", "path []", "path []"}), journal.take());
    EXPECT_EQ("[]", path());
}

TEST_F(MenuTest, APopupListenerMayDropThePopupAsItHides)
{
    open();
    journal.take();
    // The listener runs while the popup hides, and removes the popup and drops its reference from
    // inside that notification.
    popupListener.onInvisible = [this]() {
        popup->getParent()->remove(popup.get());
        popup.reset();
    };
    // The raw pointer keeps access after popup.reset(). It stays valid only until validate() below
    // releases the repaint manager's reference.
    ui::PopupMenu* raw = popup.get();
    raw->setVisible(false);
    EXPECT_FALSE(raw->isVisible());
    // Hidden on its own, it asked to be validated; that is its last holder.
    validate();
    // The hide is logged before the path empties. The popup's removal from the path happens as it
    // is destroyed.
    EXPECT_EQ((Lines{"popup invisible", "path []"}), journal.take()) << "it left the path as it died";
}

TEST_F(MenuTest, AHidingPopupMayOpenAnotherMenu)
{
    const util::Ref<ui::PopupMenu> second = util::adopt(new ui::PopupMenu());
    second->setName("second");
    bool shown = false;
    // The flag makes the listener show the second popup only once. Any later hiding notice is
    // ignored.
    popupListener.onInvisible = [&]() {
        if (!shown) {
            shown = true;
            second->show(*other, 0, 0);
        }
    };
    open();
    move(middle(*two));
    journal.take();
    // Clearing the path hides the first popup, and its listener opens the second inside that
    // clear. The path ends as "[second]", not empty.
    manager.clearSelectedPath();
    EXPECT_EQ("[second]", path());
    EXPECT_FALSE(popup->isVisible());
    EXPECT_TRUE(second->isVisible());
    EXPECT_FALSE(two->getModel()->isArmed());
    // "[second]" is reported twice: once by the nested show, and once as the outer clear finishes
    // with the path it now finds.
    EXPECT_EQ((Lines{"popup invisible", "path [second]", "path [second]"}), journal.take());
}

TEST_F(MenuTest, AnElementToldMayShortenThePathUnderTheWalk)
{
    open();
    move(middle(*one));
    journal.take();
    // Disarming one (as the pointer moves on to two) closes the menu.
    WidgetListener closer("one", &journal);
    // The listener clears the whole path from inside the manager's walk, at the moment "one" loses
    // its arming.
    closer.onChange = [this](ui::ChangeEvent&) {
        if (!one->getModel()->isArmed()) {
            manager.clearSelectedPath();
        }
    };
    // The listener lives on this stack frame and must be removed before the test returns.
    one->addChangeListener(&closer);
    util::Vector<ui::MenuElement*> next;
    next.append(popup.get());
    next.append(two);
    // The new path keeps the popup and replaces "one" with "two". Disarming "one" empties the path
    // mid-walk, so "two" is never armed and the popup closes.
    manager.setSelectedPath(next);
    one->removeChangeListener(&closer);
    EXPECT_EQ("[]", path());
    EXPECT_FALSE(popup->isVisible());
    EXPECT_FALSE(one->getModel()->isArmed());
    EXPECT_FALSE(two->getModel()->isArmed()) << "never told it was in the path";
}

TEST_F(MenuTest, AnEqualPathTellsNoElementButTheListeners)
{
    open();
    move(middle(*one));
    journal.take();
    WidgetListener oneListener("one", &journal);
    one->addChangeListener(&oneListener);
    // Setting the path to an equal path still notifies the change listeners once. No element sees
    // an arming change, so "one" logs nothing.
    manager.setSelectedPath(manager.getSelectedPath());
    one->removeChangeListener(&oneListener);
    EXPECT_EQ((Lines{"path [popup, one]"}), journal.take()) << "no arming changed";
}

TEST_F(MenuTest, TheMenuTreeIsTheOpenPopupAndItsItems)
{
    // The sub-elements are the menu items only: two of them, with index 2 out of range yielding
    // null.
    EXPECT_EQ(2u, popup->getSubElementCount());
    EXPECT_EQ(one, popup->getSubElement(0));
    EXPECT_EQ(two, popup->getSubElement(1));
    EXPECT_EQ(nullptr, popup->getSubElement(2));
    EXPECT_EQ(popup.get(), popup->getComponent());
    EXPECT_EQ(0u, one->getSubElementCount());
    EXPECT_EQ(nullptr, one->getSubElement(0));
    // Before the menu is shown, no component is part of the current menu.
    EXPECT_FALSE(manager.isComponentPartOfCurrentMenu(*two));
    open();
    EXPECT_TRUE(manager.isComponentPartOfCurrentMenu(*two));
    EXPECT_TRUE(manager.isComponentPartOfCurrentMenu(*popup));
    // Membership follows the menu elements of the open path. The separator, which is not an
    // element, and the invoker are excluded.
    EXPECT_FALSE(manager.isComponentPartOfCurrentMenu(*popup->getComponent(1))) << "separators are not";
    EXPECT_FALSE(manager.isComponentPartOfCurrentMenu(*invoker));
}

// The mouse through the manager: only menu elements take it.
TEST_F(MenuTest, TheManagerHandsMouseEventsToMenuElementsOnly)
{
    // An entered event whose source is a menu item arms it, making a path of that item alone.
    ui::MouseEvent entered(one, ui::MOUSE_EVENT_TYPE_ENTERED, 0.0, 0, 1, 1, 0, false);
    manager.processMouseEvent(entered);
    EXPECT_TRUE(one->getModel()->isArmed());
    ui::MouseEvent toOther(other.get(), ui::MOUSE_EVENT_TYPE_ENTERED, 0.0, 0, 1, 1, 0, false);
    // The same event kind from a component that is not a menu element changes nothing and logs
    // nothing.
    manager.processMouseEvent(toOther);
    ui::KeyEvent key(one, ui::KEY_EVENT_TYPE_PRESSED, 0.0, 0, 7, 0);
    manager.processKeyEvent(key);
    // The key event on "one" adds no entry. Only the entered event changed the path.
    EXPECT_EQ((Lines{"path [one]"}), journal.take());
}

TEST(MenuItem, KeyEventsWithAPathGoToTheMenuKeyListenersAsMenuKeyEvents)
{
    ToolkitScope toolkit;
    const util::Ref<ui::MenuItem> item = util::adopt(new ui::MenuItem("Item"));
    struct Keys : ui::MenuKeyListener {
        Lines seen;
        void note(const char* what, ui::MenuKeyEvent& e)
        {
            // Each event becomes "<kind> <code> <char> <modifiers> <path size>". A zero char
            // prints as "-".
            seen.push_back(std::string(what) + " " + std::to_string(e.getKeyCode()) + " " +
                           std::string(1, e.getKeyChar() ? e.getKeyChar() : '-') + " " +
                           std::to_string(e.getModifiers()) + " " + std::to_string(e.getPath().size()));
        }
        void menuKeyPressed(ui::MenuKeyEvent& e) override { note("pressed", e); }
        void menuKeyReleased(ui::MenuKeyEvent& e) override { note("released", e); }
        void menuKeyTyped(ui::MenuKeyEvent& e) override { note("typed", e); }
    } keys;
    item->addMenuKeyListener(&keys);
    util::Vector<ui::MenuElement*> path;
    path.append(item.get());
    ui::MenuSelectionManager& manager = ui::MenuSelectionManager::defaultManager();
    // The fourth argument carries the modifiers and the sixth the key char, as the expected lines
    // below show: shift on the press, 'a' on the typed event.
    ui::KeyEvent pressed(item.get(), ui::KEY_EVENT_TYPE_PRESSED, 1.0, ui::EVENT_MODIFIER_SHIFT, 0, 0);
    ui::KeyEvent typed(item.get(), ui::KEY_EVENT_TYPE_TYPED, 1.0, 0, 0, 'a');
    ui::KeyEvent released(item.get(), ui::KEY_EVENT_TYPE_RELEASED, 1.0, 0, 0, 0);
    // Each event travels with a path of the item alone, so every note below ends in a path size of
    // 1.
    item->processKeyEvent(pressed, path, manager);
    item->processKeyEvent(typed, path, manager);
    item->processKeyEvent(released, path, manager);
    EXPECT_EQ((Lines{"pressed 0 - " + std::to_string(ui::EVENT_MODIFIER_SHIFT) + " 1", "typed 0 a 0 1",
                     "released 0 - 0 1"}),
              keys.seen);
    // The listener is a local object and must be removed before it goes out of scope.
    item->removeMenuKeyListener(&keys);
}

TEST(MenuItem, StartsWithItsTextIconDelegateAndNoAccelerator)
{
    ToolkitScope toolkit;
    // A 3x3 icon that the item stores as given.
    const util::Ref<SizedIcon> icon = util::adopt(new SizedIcon(3, 3));
    const util::Ref<qorvtest::CountingWidget<ui::MenuItem>> item =
        util::adopt(new qorvtest::CountingWidget<ui::MenuItem>("Item", icon.get()));
    EXPECT_STREQ("Item", item->getText());
    EXPECT_EQ(icon.get(), item->getIcon());
    EXPECT_EQ(ui::ALIGN_HORIZONTAL_LEFT, item->getHorizontalAlignment());
    // This background becomes the armed highlight's upper colour in the painting test below.
    EXPECT_EQ(ui::Color(0.37, 0.53, 0.98, 1), item->getBackgroundColor());
    EXPECT_EQ(ui::Font("SansSerif", ui::FONT_STYLE_PLAIN, 14), item->getFont());
    EXPECT_EQ(ui::KeyStroke(ui::UI_KEY_CODE_UNDEFINED, 0, 0), item->getAccelerator());
    EXPECT_EQ(nullptr, item->getParent());
    const util::Ref<ui::MenuItem> bare = util::adopt(new ui::MenuItem());
    // A bare item has neither text nor icon.
    EXPECT_EQ(nullptr, bare->getText());
    EXPECT_EQ(nullptr, bare->getIcon());

    // An equal key stroke repaints nothing.
    item->repaints = 0;
    // An accelerator equal to the current one causes no repaint.
    item->setAccelerator(ui::KeyStroke(ui::UI_KEY_CODE_UNDEFINED, 0, 0));
    EXPECT_EQ(0, item->repaints);
    // A different accelerator causes exactly one repaint.
    item->setAccelerator(ui::KeyStroke(1, 's', ui::EVENT_MODIFIER_META));
    EXPECT_EQ(1, item->repaints);
    EXPECT_EQ(ui::KeyStroke(1, 's', ui::EVENT_MODIFIER_META), item->getAccelerator());
}

TEST(PopupMenu, StartsVisibleAndEmptyWithItsModelLabelLayoutAndBorder)
{
    ToolkitScope toolkit;
    const util::Ref<ui::PopupMenu> popup = util::adopt(new ui::PopupMenu("Label"));
    // A new popup counts as visible, which is why the fixture's first show logs no "popup
    // visible".
    EXPECT_TRUE(popup->isVisible());
    EXPECT_STREQ("Label", popup->getLabel());
    EXPECT_FALSE(popup->isBorderPainted());
    EXPECT_EQ(ui::Insets(0, 0, 0, 0), popup->getMargin());
    // The insets are 5 above and 5 below even though the margin is 0. They set where the first
    // item starts in the fixture's layout.
    EXPECT_EQ(ui::Insets(5, 0, 5, 0), popup->getInsets());
    EXPECT_EQ(ui::Color(0.98, 0.98, 0.98, 1), popup->getBackgroundColor());
    ASSERT_NE(nullptr, popup->getSelectionModel());
    EXPECT_EQ(-1, popup->getSelectionModel()->getSelectedIndex());
    EXPECT_EQ(nullptr, popup->getInvoker());
    EXPECT_EQ(0u, popup->getComponentCount());
    // Without a label argument, the label is null.
    EXPECT_EQ(nullptr, util::adopt(new ui::PopupMenu()).get()->getLabel());
}

TEST(PopupMenu, ItemsAndSeparatorsAreChildrenInOrder)
{
    ToolkitScope toolkit;
    const util::Ref<ui::PopupMenu> popup = util::adopt(new ui::PopupMenu());
    ui::MenuItem* made = popup->add("Made");
    // Made without a parent, the item asked the repaint manager to validate
    // it; that reference goes with the validation.
    ui::GetRepaintManager()->validateInvalidComponents();
    // Once the validation has released its reference, the popup's reference is the only one left.
    EXPECT_EQ(1, made->getRefCount()) << "the popup holds the only reference";
    EXPECT_STREQ("Made", made->getText());
    const util::Ref<ui::MenuItem> given = util::adopt(new ui::MenuItem("Given"));
    // add() returns the item it was given, and the popup now holds a reference to it.
    EXPECT_EQ(given.get(), popup->add(given.get()));
    popup->addSeparator();
    ui::GetRepaintManager()->validateInvalidComponents();
    // The two references are the test's own and the popup's.
    EXPECT_EQ(2, given->getRefCount());
    const util::Ref<ui::MenuItem> first = util::adopt(new ui::MenuItem("First"));
    // Inserting at index 0 shifts the rest: first 0, made 1, given 2, separator 3.
    popup->insert(first.get(), 0);
    EXPECT_EQ(0, popup->getComponentIndex(first.get()));
    EXPECT_EQ(1, popup->getComponentIndex(made));
    EXPECT_EQ(3, popup->getComponentIndex(popup->getComponent(3)));
    // A component that is not a child, here the popup itself, gives -1.
    EXPECT_EQ(-1, popup->getComponentIndex(popup.get()));

    const ui::Separator* separator = dynamic_cast<const ui::Separator*>(popup->getComponent(3));
    ASSERT_NE(nullptr, separator);
    EXPECT_EQ(ui::SEPARATOR_ORIENTATION_HORIZONTAL, separator->getOrientation());
    EXPECT_EQ(ui::Color(0.88, 0.88, 0.88, 1), separator->getForegroundColor());
    EXPECT_EQ(ui::Color(0, 0, 0, 0), separator->getBackgroundColor());
    EXPECT_EQ(ui::Insets(5, 0, 5, 0), separator->getInsets());
    // After validation, the separator is held by the popup alone.
    EXPECT_EQ(1, separator->getRefCount());

    // The model holds child indices, separators included.
    popup->setSelected(given.get());
    // "given" is child index 2, and the model stores child indices, separators included.
    EXPECT_EQ(2, popup->getSelectionModel()->getSelectedIndex());
    // A component that is not a child clears the selection to -1.
    popup->setSelected(popup.get());
    EXPECT_EQ(-1, popup->getSelectionModel()->getSelectedIndex());
}

TEST(PopupMenu, ModelInvokerAndLabelAreReplacedOnlyWhenTheyDiffer)
{
    ToolkitScope toolkit;
    const util::Ref<qorvtest::CountingWidget<ui::PopupMenu>> popup =
        util::adopt(new qorvtest::CountingWidget<ui::PopupMenu>("Menu"));
    const util::Ref<ui::SingleSelectionModel> model = util::adopt(new ui::SingleSelectionModel());
    // Setting the same model twice keeps one reference: the test's plus the popup's makes 2.
    popup->setSelectionModel(model.get());
    popup->setSelectionModel(model.get());
    EXPECT_EQ(2, model->getRefCount());
    popup->setSelected(popup.get());
    // A null model releases the popup's reference and leaves only the test's.
    popup->setSelectionModel(nullptr);
    EXPECT_EQ(1, model->getRefCount());
    util::Ref<EventComponent> invoker = util::adopt(new EventComponent("invoker", nullptr));
    // Setting the same invoker twice changes nothing. The count of 1 below shows the popup holds
    // no reference to it.
    popup->setInvoker(invoker.get());
    popup->setInvoker(invoker.get());
    EXPECT_EQ(invoker.get(), popup->getInvoker());
    EXPECT_EQ(1, invoker->getRefCount()) << "not kept alive by the popup";

    popup->repaints = popup->revalidates = 0;
    std::string copy = "Menu";
    // The equal text comes from a different buffer, so the label is compared by content, not by
    // pointer.
    popup->setLabel(copy.c_str());
    EXPECT_EQ(0, popup->repaints + popup->revalidates) << "an equal text";
    // Only the first null counts as a change, giving one repaint and one revalidation.
    popup->setLabel(nullptr);
    popup->setLabel(nullptr);
    EXPECT_EQ(nullptr, popup->getLabel());
    EXPECT_EQ(1, popup->repaints);
    EXPECT_EQ(1, popup->revalidates);
    popup->setLabel("Other");
    EXPECT_STREQ("Other", popup->getLabel());
    popup->setBorderPainted(true);
    popup->setBorderPainted(true);
    EXPECT_TRUE(popup->isBorderPainted());
    // Worked count: null label 1, "Other" 2, border painted 3. The second setBorderPainted(true)
    // adds nothing.
    EXPECT_EQ(3, popup->repaints);

    // The last argument marks the event as a popup trigger, and isPopupTrigger reports exactly
    // that flag.
    ui::MouseEvent trigger(invoker.get(), ui::MOUSE_EVENT_TYPE_PRESSED, 0.0, 0, 0, 0, 1, true);
    EXPECT_TRUE(popup->isPopupTrigger(trigger));
    ui::MouseEvent plain(invoker.get(), ui::MOUSE_EVENT_TYPE_PRESSED, 0.0, 0, 0, 0, 1, false);
    EXPECT_FALSE(popup->isPopupTrigger(plain));

    // A popup outlives its invoker and forgets it.
    ui::GetRepaintManager()->validateInvalidComponents();
    // Dropping the test's reference deletes the invoker, and the popup then reports no invoker
    // rather than a dangling one.
    invoker.reset();
    EXPECT_EQ(nullptr, popup->getInvoker());
}

// A native panel answers for the root pane below it: a script may show a
// popup for the panel itself.
TEST(PopupMenu, APopupShownForThePanelAboveItsRootPaneLiesAtThePanelsPoint)
{
    ToolkitScope toolkit;
    qorvtest::NullGraphics graphics;
    const util::Ref<ProbePanel> panel = util::adopt(new ProbePanel());
    panel->graphics = &graphics;
    // The border takes 3 at the top and 4 on the left, so the root pane sits at (4, 3).
    panel->setBorder(util::adopt(new ui::EmptyBorder(3, 4, 0, 0)).get());
    panel->setBounds(0, 0, 200, 100);
    settle();
    ui::RootPane* rootPane = panel->getRootPane();
    ASSERT_EQ(4, rootPane->getX());
    ASSERT_EQ(3, rootPane->getY());
    const util::Ref<ui::PopupMenu> popup = util::adopt(new ui::PopupMenu());
    // Worked conversion: (10, 20) in the panel becomes (10 - 4, 20 - 3) = (6, 17) in the root
    // pane's layered pane.
    popup->show(*panel, 10, 20);
    EXPECT_EQ(rootPane->getLayeredPane(), popup->getParent());
    EXPECT_EQ(6, popup->getX());
    EXPECT_EQ(17, popup->getY());
    EXPECT_EQ(panel.get(), popup->getInvoker());
    // There is no fixture here, so the default manager's path is cleared by hand.
    ui::MenuSelectionManager::defaultManager().clearSelectedPath();
}

// Shown for the root pane above it (as a script may show one for its
// panel), the popup does not keep the panel's tree alive.
TEST(PopupMenu, APopupShownForAnAncestorLetsThePanelGo)
{
    ToolkitScope toolkit;
    bool panelDeleted = false;
    bool popupDeleted = false;
    util::Ref<qorvtest::CountingWidget<ProbePanel>> panel = util::adopt(new qorvtest::CountingWidget<ProbePanel>());
    // The flags record each object's deletion after the test has dropped its references.
    panel->deleted = &panelDeleted;
    util::Ref<qorvtest::CountingWidget<ui::PopupMenu>> popup =
        util::adopt(new qorvtest::CountingWidget<ui::PopupMenu>());
    popup->deleted = &popupDeleted;
    ui::RootPane* rootPane = dynamic_cast<ui::RootPane*>(panel->getComponent(0));
    // The root pane is an ancestor of the layered pane that the popup joins, so it serves as the
    // invoker.
    popup->show(*rootPane, 3, 4);
    EXPECT_EQ(rootPane, popup->getInvoker());
    popup.reset();
    // settle() releases what the repaint manager holds, so the panel's reset below is its last
    // reference.
    settle();
    panel.reset();
    EXPECT_TRUE(panelDeleted);
    EXPECT_TRUE(popupDeleted);
    // With the whole tree gone, the default manager's path is empty.
    EXPECT_EQ(0u, ui::MenuSelectionManager::defaultManager().getSelectedPath().size());
}

TEST(PopupMenu, ANewPopupShownTwiceStaysOnceInTheLayer)
{
    ToolkitScope toolkit;
    qorvtest::NullGraphics graphics;
    const util::Ref<ProbePanel> panel = util::adopt(new ProbePanel());
    panel->graphics = &graphics;
    util::Ref<ui::PopupMenu> popup = util::adopt(new ui::PopupMenu());
    ui::RootPane* rootPane = dynamic_cast<ui::RootPane*>(panel->getComponent(0));
    // Shown again, it moves within the layered pane, which holds the only
    // reference to it.
    ui::PopupMenu* raw = popup.get();
    // The first show places the new popup in the layer. Validation then releases any reference the
    // repaint manager took.
    raw->show(*rootPane, 3, 4);
    ui::GetRepaintManager()->validateInvalidComponents();
    // From here on, the layered pane holds the popup's only reference, so the raw pointer is valid
    // only while it stays there.
    popup.reset();
    // The second show moves the popup rather than adding it again. The layer still holds one
    // popup, and the reference count stays 1.
    raw->show(*rootPane, 5, 6);
    EXPECT_EQ(1, rootPane->getLayeredPane()->getComponentCountInLayer(ui::LayeredPane::POPUP_LAYER));
    EXPECT_EQ(5, raw->getX());
    EXPECT_EQ(6, raw->getY());
    EXPECT_EQ(1, raw->getRefCount());
    // There is no fixture here, so the default manager's path is cleared by hand.
    ui::MenuSelectionManager::defaultManager().clearSelectedPath();
}

// Painting: the recorded calls of the delegates.
TEST(MenuItemUi, AnArmedItemIsHighlightedWithWhiteTextOthersShowTheirTextAlone)
{
    ToolkitScope toolkit;
    const util::Ref<ui::MenuItem> item = util::adopt(new ui::MenuItem("Meters"));
    item->setBounds(0, 5, 80, 22);
    item->setForegroundColor(ui::Color(0, 0, 0, 1));
    // No border: the background overhangs by the margin of 3; the label
    // fills the item but for 20 pixels on the left.
    const std::string label = "0 0 at 20 0";
    // The lines are the background fill, the label's own fill, and the text.
    const Lines plain = qorvtest::painted(*item);
    ASSERT_EQ(3u, plain.size());
    // Transparent to transparent: darker takes 0.1 off each colour without
    // clamping, the alpha stays 0.
    EXPECT_EQ("fillRect -3 -3 86 28 at 0 0 in gradient 0 -3 0 0 0 0 to 0 25 -0.2 -0.2 -0.2 0", plain[0]);
    // The bounds (80, 22) grow by the margin of 3 on each side to 86 by 28. The gradient runs from
    // y -3 to 22 + 3 = 25.
    EXPECT_EQ("fillRect 0 0 80 22 at 20 0 in 0 0 0 0", plain[1]) << "the label's own background";
    EXPECT_EQ(0u, plain[2].find("drawString Meters 0 ")) << plain[2];
    EXPECT_NE(std::string::npos, plain[2].find(label + " in 0 0 0 1")) << plain[2];

    item->getModel()->setArmed(true);
    // Armed, the highlight starts at the item's background (0.37, 0.53, 0.98) and ends 0.2 lower
    // in each colour channel, at (0.17, 0.33, 0.78).
    const Lines armed = qorvtest::painted(*item);
    ASSERT_EQ(3u, armed.size());
    EXPECT_EQ("fillRect -3 -3 86 28 at 0 0 in gradient 0 -3 0.37 0.53 0.98 1 to 0 25 0.17 0.33 0.78 1", armed[0]);
    // The armed text is drawn in near white.
    EXPECT_NE(std::string::npos, armed[2].find(label + " in 0.95 0.95 0.95 1")) << armed[2];

    item->setEnabled(false);
    const Lines disabled = qorvtest::painted(*item);
    // Disabling disarms the model, so the background is back to transparent. The text turns grey
    // at 0.3.
    EXPECT_EQ("fillRect -3 -3 86 28 at 0 0 in gradient 0 -3 0 0 0 0 to 0 25 -0.2 -0.2 -0.2 0", disabled[0])
        << "a disabled model is never armed";
    EXPECT_NE(std::string::npos, disabled[2].find(label + " in 0.3 0.3 0.3 1")) << disabled[2];
}

TEST(MenuItemUi, PrefersItsLabelWithRoomAroundAndStretchesWithoutBound)
{
    ToolkitScope toolkit;
    const util::Ref<ui::MenuItem> item = util::adopt(new ui::MenuItem("Meters"));
    const util::Ref<ui::Label> label = util::adopt(new ui::Label("Meters"));
    label->setFont(item->getFont());
    const ui::Dimension text = label->getPreferredSize();
    // With no border, the item is the label's size plus 40 across and 4 down.
    EXPECT_EQ(ui::Dimension(text.width + 40, text.height + 4), item->getPreferredSize());
    item->setBorder(util::adopt(new ui::EmptyBorder(1, 2, 3, 4)).get());
    // The border (1, 2, 3, 4) is read as top, left, bottom, right. It adds 2 + 4 = 6 across and 1
    // + 3 = 4 down, giving 46 and 8 over the text.
    EXPECT_EQ(ui::Dimension(text.width + 46, text.height + 8), item->getPreferredSize());
    EXPECT_EQ(ui::Dimension(ui::Dimension::MAX_WIDTH, ui::Dimension::MAX_HEIGHT), item->getMaximumSize());
    // The minimum size equals the preferred size, while the maximum is unbounded.
    EXPECT_EQ(item->getPreferredSize(), item->getMinimumSize());
}

TEST(PopupMenuUi, PaintsARoundedBoxWithAGreyOutline)
{
    ToolkitScope toolkit;
    const util::Ref<ui::PopupMenu> popup = util::adopt(new ui::PopupMenu());
    popup->setBounds(0, 0, 90, 40);
    // One filled rounded box in the background colour, then a grey outline over the same bounds.
    EXPECT_EQ((Lines{"fillRoundRect 0 0 90 40 at 0 0 in 0.98 0.98 0.98 1", "drawRoundRect 0 0 90 40 at 0 0 in 0.5 0.5 0.5 1"}),
              qorvtest::painted(*popup));
    RecordingGraphics every(RecordingGraphics::EVERY_CALL);
    // A graphics object that records every call, state changes included, so corner radii and blend
    // settings show.
    popup->paint(every);
    const Lines expected = {"setColorMask 1,1,1,1", "setBlendFactors 2,1", "setColor 0.98/0.98/0.98/1",
                            "setColorModulateEnabled 0", "fillRoundRect 0,0,90,40,4,4", "setColor 0.5/0.5/0.5/1",
                            "drawRoundRect 0,0,90,40,4,4"};
    ASSERT_LE(expected.size(), every.calls.size());
    // Only the first calls are compared: state setup, the fill, and the outline with corner radii
    // of 4 by 4. Any later calls are ignored.
    EXPECT_EQ(expected, Lines(every.calls.begin(), every.calls.begin() + expected.size()));
}

using MenuDeathTest = MenuTest;

TEST_F(MenuDeathTest, ContractViolationsStopTheProcess)
{
    util::Vector<ui::MenuElement*> withNull;
    withNull.append(popup.get());
    withNull.append(nullptr);
    // A null element anywhere in a path stops the process inside setSelectedPath.
    EXPECT_DEATH(manager.setSelectedPath(withNull), "\\(0 != m_path\\[iElement\\]\\), function setSelectedPath");
    // The menu item delegate is created on its own, so it can be applied to a component that is
    // not a button.
    const util::Ref<ui::ComponentUi> delegate = util::adopt(ui::UiManager::createUi(ui::UI_TYPE_MENU_ITEM));
    RecordingGraphics g;
    // Painting, sizing and installing each stop the process when the component is not a button.
    EXPECT_DEATH(delegate->paint(g, *other), "\\(0 != button\\)");
    EXPECT_DEATH(delegate->getPreferredSize(*other), "\\(0 != button\\)");
    EXPECT_DEATH(delegate->installUi(*other), "\\(0 != button\\)");
}

TEST(MenuSelectionManagerDeathTest, TheDefaultManagerNeedsTheToolkit)
{
    // No ToolkitScope exists in this test, so no default manager exists.
    EXPECT_DEATH(ui::MenuSelectionManager::defaultManager(), "\\(0 != manager\\), function defaultManager");
}

struct MakeItem {
    // A fresh item for each listener registry test to add to and remove from.
    static util::Ref<ui::MenuItem> make() { return util::adopt(new ui::MenuItem()); }
};
struct FireMenuKeys {
    static void fire(ui::MenuItem& item)
    {
        // A local manager and an empty path are enough for the event to reach the item's menu key
        // listeners.
        ui::MenuSelectionManager manager;
        ui::MenuKeyEvent e(&item, ui::KEY_EVENT_TYPE_PRESSED, 0.0, 0, 1, 0, util::Vector<ui::MenuElement*>(), manager);
        item.processMenuKeyEvent(e);
    }
};
// Every id a drag listener hears, and one it does not.
struct FireMenuDrags {
    static void fire(ui::MenuItem& item)
    {
        // The same local manager and empty path are used for every drag event, each sent straight
        // to the item.
        ui::MenuSelectionManager manager;
        for (unsigned int id : {ui::MOUSE_EVENT_TYPE_DRAGGED, ui::MOUSE_EVENT_TYPE_ENTERED,
                                ui::MOUSE_EVENT_TYPE_EXITED, ui::MOUSE_EVENT_TYPE_RELEASED,
                                ui::MOUSE_EVENT_TYPE_MOVED}) {
            ui::MenuDragMouseEvent e(&item, id, 0.0, 0, 0, 0, 0, false, util::Vector<ui::MenuElement*>(), manager);
            item.processMenuDragMouseEvent(e);
        }
    }
};
struct MakePopup {
    // A fresh popup, which counts as visible.
    static util::Ref<ui::PopupMenu> make() { return util::adopt(new ui::PopupMenu()); }
};
struct FirePopup {
    static void fire(ui::PopupMenu& popup)
    {
        // The popup starts visible, so hiding it first fires the invisible notice, and showing it
        // again fires the visible one.
        popup.setVisible(false);
        popup.setVisible(true);
    }
};
struct MakeManager {
    static std::unique_ptr<ui::MenuSelectionManager> make()
    {
        // A manager of its own, separate from the default one, so the registry tests leave the
        // toolkit's path alone.
        return std::unique_ptr<ui::MenuSelectionManager>(new ui::MenuSelectionManager());
    }
};
struct FireManager {
    // Clearing the path is the change these tests use to reach the registered change listeners.
    static void fire(ui::MenuSelectionManager& manager) { manager.clearSelectedPath(); }
};
using MenuRegistries = ::testing::Types<
    qorvtest::NotifyingRegistry<MakeItem, &ui::MenuItem::addMenuKeyListener, &ui::MenuItem::removeMenuKeyListener,
                                FireMenuKeys>,
    qorvtest::NotifyingRegistry<MakeItem, &ui::MenuItem::addMenuDragMouseListener,
                                &ui::MenuItem::removeMenuDragMouseListener, FireMenuDrags>,
    qorvtest::NotifyingRegistry<MakePopup, &ui::PopupMenu::addPopupMenuListener,
                                &ui::PopupMenu::removePopupMenuListener, FirePopup>,
    qorvtest::NotifyingRegistry<MakeManager, &ui::MenuSelectionManager::addChangeListener,
                                &ui::MenuSelectionManager::removeChangeListener, FireManager>>;

}

namespace qorvtest {
// The typed suite ListenerRegistry runs once for each of the four registries, under the prefix
// Menus, inside the namespace that declares it.
INSTANTIATE_TYPED_TEST_SUITE_P(Menus, ListenerRegistry, MenuRegistries);
}
