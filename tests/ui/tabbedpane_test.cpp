// The single-selection model, the tabbed pane with its layout and delegate,
// and the separator with its delegate.
#include "support/componentprobes.h"
#include "support/listenerregistry.h"
#include "support/recordinggraphics.h"
#include "support/widgetprobes.h"

#include "ui/emptyborder.h"
#include "ui/eventdispatcher.h"
#include "ui/repaintmanager.h"
#include "ui/separator.h"
#include "ui/separatorui.h"
#include "ui/singleselectionmodel.h"
#include "ui/tabbedpane.h"
#include "ui/tabbedpanelayout.h"
#include "ui/tabbedpaneui.h"
#include "ui/uimanager.h"
#include "util/ref.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using qorvtest::Journal;
using qorvtest::ProbeComponent;
using qorvtest::painted;
using qorvtest::RecordingGraphics;
using qorvtest::SizedIcon;
using qorvtest::ToolkitScope;
using qorvtest::WidgetListener;
using Lines = std::vector<std::string>;

// Traces the model's announcements: clearing with nothing selected and repeating index 0 tell
// nothing, while 0, 42, -5 and the final clear each tell once, so the journal ends with four
// changes.
TEST(SingleSelectionModel, StoresAnyIndexAndTellsOnlyRealChanges)
{
    const util::Ref<ui::SingleSelectionModel> model = util::adopt(new ui::SingleSelectionModel());
    Journal journal;
    WidgetListener listener("model", &journal);
    model->addChangeListener(&listener);
    EXPECT_EQ(-1, model->getSelectedIndex());
    EXPECT_FALSE(model->isSelected());
    // The model starts at -1, so clearing here is not a change and the listener is not told.
    model->clearSelection();
    EXPECT_EQ(Lines{}, journal.take()) << "nothing to clear";
    model->setSelectedIndex(0);
    EXPECT_TRUE(model->isSelected());
    // Setting the index the model already holds is not a change and adds nothing to the journal.
    model->setSelectedIndex(0);
    model->setSelectedIndex(42);
    EXPECT_EQ(42, model->getSelectedIndex());
    // A negative index other than -1 is still a new value, so it is announced, yet it counts as no
    // selection.
    model->setSelectedIndex(-5);
    EXPECT_FALSE(model->isSelected());
    // Going from -5 to -1 is a change too; this is the fourth announcement.
    model->clearSelection();
    EXPECT_EQ(-1, model->getSelectedIndex());
    EXPECT_EQ((Lines{"model change", "model change", "model change", "model change"}), journal.take());
    // The listener is a local declared after the model, so it is destroyed first; it is
    // unregistered here so the model never keeps a pointer to it.
    model->removeChangeListener(&listener);
}

// The first listener drops the only reference to the model while the model is notifying; the
// second listener must still be told, so the model has to stay usable until its notification loop
// ends.
TEST(SingleSelectionModel, OutlivesAListenerThatDropsIt)
{
    util::Ref<ui::SingleSelectionModel> model = util::adopt(new ui::SingleSelectionModel());
    Journal journal;
    WidgetListener first("first", &journal);
    WidgetListener second("second", &journal);
    // Captures the Ref by reference, so resetting it releases the test's only hold on the model in
    // the middle of firing.
    first.onChange = [&model](ui::ChangeEvent&) { model.reset(); };
    model->addChangeListener(&first);
    model->addChangeListener(&second);
    model->setSelectedIndex(1);
    EXPECT_EQ((Lines{"first change", "second change"}), journal.take());
    // Only the Ref is checked here: it is empty once the call that dropped it returns.
    EXPECT_EQ(nullptr, model.get());
}

// A tabbed pane of named tab components, with a listener on the pane and
// one on its model.
class TabbedPaneTest : public ::testing::Test {
public:
    // Both listeners write to the one journal, so each expectation shows the order of model and
    // pane announcements, with the model's first.
    TabbedPaneTest()
        : pane(util::adopt(new ui::TabbedPane()))
        , paneListener("pane", &journal)
        , modelListener("model", &journal)
    {
        pane->addChangeListener(&paneListener);
        // The listener goes on the pane's default model; tests that swap models see only pane
        // events unless they register again.
        pane->getModel()->addChangeListener(&modelListener);
    }

    // Keeps a Ref to every tab made, so a tab can still be inspected after the pane has removed or
    // let go of it.
    util::Ref<ProbeComponent> tab(const char* name)
    {
        util::Ref<ProbeComponent> component = util::adopt(new ProbeComponent(name));
        tabs.push_back(component);
        return component;
    }
    // Each tab gets its name as its title, so the title and the component name agree unless a test
    // sets them apart.
    void addTabs(std::initializer_list<const char*> names)
    {
        for (const char* name : names) {
            pane->add(tab(name).get(), name);
        }
    }
    // The names of the visible tab components, in child order.
    std::string shown() const
    {
        std::string names;
        for (unsigned int i = 0; i < pane->getComponentCount(); ++i) {
            // Children are read by index from zero to getComponentCount, so the order is the
            // pane's child order, not the order of the tabs vector.
            const ui::Component* child = pane->getComponent(i);
            if (child->isVisible()) {
                // A space goes in only between names; no visible child gives the empty string.
                names += std::string(names.empty() ? "" : " ") + child->getName();
            }
        }
        return names;
    }
    // Sends the event through the global dispatcher with button 1 held, as a real press at the
    // given point would arrive.
    void press(int x, int y, unsigned int id = ui::MOUSE_EVENT_TYPE_PRESSED)
    {
        ui::GetEventDispatcher()->dispatchMouseEvent(*pane, id, 0.0, ui::EVENT_MODIFIER_BUTTON1, ui::Point(x, y), 1);
    }

    // Declared first, so the toolkit exists before the pane is made and outlives every other
    // member.
    ToolkitScope toolkit;
    Journal journal;
    util::Ref<ui::TabbedPane> pane;
    std::vector<util::Ref<ProbeComponent>> tabs;
    WidgetListener paneListener;
    WidgetListener modelListener;
};

TEST_F(TabbedPaneTest, StartsEmptyWithItsModelLayoutAndDefaults)
{
    EXPECT_EQ(0, pane->getTabCount());
    EXPECT_EQ(-1, pane->getSelectedIndex());
    EXPECT_EQ(nullptr, pane->getSelectedComponent());
    ASSERT_NE(nullptr, pane->getModel());
    // A count of one means the pane holds the only reference to its default model.
    EXPECT_EQ(1, pane->getModel()->getRefCount());
    EXPECT_EQ(ui::TAB_LAYOUT_SCROLL, pane->getTabLayoutPolicy());
    EXPECT_EQ(ui::TAB_PLACEMENT_TOP, pane->getTabPlacement());
    ui::LayoutManager* layout = pane->getLayout();
    EXPECT_NE(nullptr, dynamic_cast<ui::TabbedPaneLayout*>(layout));
    EXPECT_EQ(1, layout->getRefCount()) << "the pane keeps the only reference";
    // An empty pane still reports one tab run.
    EXPECT_EQ(1, pane->getTabRunCount());
}

// Adding before, at and after the selected tab keeps the same component
// shown, except at the selected index, where the new tab takes over.
TEST_F(TabbedPaneTest, AddingKeepsTheShownTabOrShowsTheOneInsertedAtTheSelection)
{
    // selected is the index set before the insertion, index is where the new tab goes, and told is
    // what the journal must hold afterwards.
    struct Case {
        const char* what;
        int selected;
        unsigned int index;
        int selectedAfter;
        const char* shownAfter;
        Lines told;
    };
    // Tracing before the selection: with a and b and b selected, inserting at 0 gives new, a, b;
    // the selection moves from 1 to 2 so b stays shown, and that move tells the model and then the
    // pane. Inserting at the selection keeps the index, so new is shown with no announcement.
    const Case cases[] = {
        {"at the end", 0, 2, 0, "a", {}},
        {"after the selection", 0, 1, 0, "a", {}},
        {"before the selection", 1, 0, 2, "b", {"model change", "pane change"}},
        {"at the selection", 0, 0, 0, "new", {}},
        {"at the selection 1", 1, 1, 1, "new", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Empties the pane between cases; each removal may move the selection, which is why the
        // selection is cleared next.
        while (0 != pane->getTabCount()) {
            pane->remove(0u);
        }
        // Leaves no selection from the previous case, so adding a and b selects a, the first tab,
        // as in a fresh pane.
        pane->getModel()->clearSelection();
        addTabs({"a", "b"});
        pane->setSelectedIndex(c.selected);
        // Drops the setup's announcements so that only the insertion's are compared.
        journal.take();
        pane->add(tab("new").get(), c.index, "new");
        EXPECT_EQ(c.selectedAfter, pane->getSelectedIndex());
        EXPECT_EQ(c.shownAfter, shown());
        EXPECT_EQ(c.told, journal.take());
        // The title is stored at the insertion index, whatever happened to the selection.
        EXPECT_EQ(std::string("new"), pane->getTitleAt(static_cast<int>(c.index)));
    }
}

// The first tab added to an empty pane is selected at once, with the model told before the pane.
TEST_F(TabbedPaneTest, TheFirstTabIsSelectedAndShownAsItIsAdded)
{
    pane->add(tab("a").get());
    EXPECT_EQ(0, pane->getSelectedIndex());
    EXPECT_EQ(tabs[0].get(), pane->getSelectedComponent());
    EXPECT_EQ("a", shown());
    // One model change and one pane change come from the single add that selected tab 0.
    EXPECT_EQ((Lines{"model change", "pane change"}), journal.take());
    // The container's own add, as the description reader uses it, makes an
    // untitled tab too.
    ui::Container& container = *pane;
    container.add(tab("b").get(), nullptr);
    EXPECT_EQ(2, pane->getTabCount());
    EXPECT_EQ("a", shown());
    // Tab b has no title, so searching for its component name finds nothing.
    EXPECT_EQ(-1, pane->indexOfTab("b"));
    // A null title matches the first tab that has no title, here a, which was added without one.
    EXPECT_EQ(0, pane->indexOfTab(static_cast<const char*>(nullptr)));
}

// Removing before, at and after the selected tab: the tab before a removed
// selected tab takes over, except that removing tab 0 leaves no selection.
TEST_F(TabbedPaneTest, RemovingSelectsTheTabBeforeTheRemovedSelectionOrNoneAfterTabZero)
{
    // selected is the index before the removal, removed is the tab taken out of a, b and c, and
    // told is the expected journal.
    struct Case {
        const char* what;
        int selected;
        unsigned int removed;
        int selectedAfter;
        const char* shownAfter;
        Lines told;
    };
    // Tracing a tab before the selection: with b selected at 1, removing a leaves b and c, and the
    // index drops to 0 so b is still shown, which tells the model and the pane. Removing a tab
    // after the selection changes no index and tells nothing.
    const Case cases[] = {
        {"the selected tab 0 of three", 0, 0, -1, "", {"model change", "pane change"}},
        {"the selected tab 2", 2, 2, 1, "b", {"model change", "pane change"}},
        {"the selected tab 1", 1, 1, 0, "a", {"model change", "pane change"}},
        {"a tab before the selection", 1, 0, 0, "b", {"model change", "pane change"}},
        {"a tab after the selection", 0, 2, 0, "a", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        while (0 != pane->getTabCount()) {
            pane->remove(0u);
        }
        addTabs({"a", "b", "c"});
        pane->setSelectedIndex(c.selected);
        journal.take();
        pane->remove(c.removed);
        // Every case starts from three tabs and removes one, so two always remain.
        EXPECT_EQ(2, pane->getTabCount());
        EXPECT_EQ(c.selectedAfter, pane->getSelectedIndex());
        EXPECT_EQ(c.shownAfter, shown());
        EXPECT_EQ(c.told, journal.take());
    }
}

// Each tab is 50 wide and 15 high in a strip along the top, so tab n covers x from 50n to 50n +
// 50; a press picks the tab under it and leaves the selection alone anywhere else.
TEST_F(TabbedPaneTest, APressOnATabSelectsItAndNothingElseDoes)
{
    addTabs({"a", "b", "c"});
    struct Case {
        int x;
        int y;
        unsigned int id;
        int selected;
    };
    // Tab edges are inside the tab, and a shared edge belongs to the tab on
    // the left.
    const Case cases[] = {
        {120, 5, ui::MOUSE_EVENT_TYPE_PRESSED, 2},
        {50, 0, ui::MOUSE_EVENT_TYPE_PRESSED, 0},
        {51, 15, ui::MOUSE_EVENT_TYPE_PRESSED, 1},
        {75, 5, ui::MOUSE_EVENT_TYPE_RELEASED, 1},
        {150, 15, ui::MOUSE_EVENT_TYPE_PRESSED, 2},
        // Past the last tab, and below the strip where no tab component lies.
        {151, 5, ui::MOUSE_EVENT_TYPE_PRESSED, 2},
        {20, 16, ui::MOUSE_EVENT_TYPE_PRESSED, 2},
        {20, 40, ui::MOUSE_EVENT_TYPE_PRESSED, 2},
    };
    // The selection carries over from case to case, so each expected value assumes the cases
    // before it ran; reordering them changes the expectations.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + " " + std::to_string(c.y));
        // A release at the second tab does not select it: only presses select.
        press(c.x, c.y, c.id);
        EXPECT_EQ(c.selected, pane->getSelectedIndex());
    }
}

// The press at x 60 lands on tab 1 and selects it, yet neither the press nor the release reaches
// listeners added to the pane.
TEST_F(TabbedPaneTest, ItsOwnMouseListenersAreNeverTold)
{
    addTabs({"a", "b"});
    std::vector<qorvtest::ListenerProbe*> told;
    qorvtest::ListenerProbe mouse(&told);
    pane->addMouseListener(&mouse);
    press(60, 5);
    press(60, 5, ui::MOUSE_EVENT_TYPE_RELEASED);
    EXPECT_EQ(1, pane->getSelectedIndex());
    // The probe appends itself to told whenever it is called, so an empty vector means it was
    // never called.
    EXPECT_TRUE(told.empty());
    pane->removeMouseListener(&mouse);
}

// The model keeps an index past the last tab; the pane reports it but finds no component for it.
TEST_F(TabbedPaneTest, AnIndexBeyondTheTabsIsStoredHidesEveryTabAndSelectsNoComponent)
{
    addTabs({"a", "b"});
    journal.take();
    pane->setSelectedIndex(7);
    EXPECT_EQ(7, pane->getModel()->getSelectedIndex());
    EXPECT_EQ(7, pane->getSelectedIndex());
    // With the index past the two tabs, no tab is visible.
    EXPECT_EQ("", shown());
    EXPECT_EQ((Lines{"model change", "pane change"}), journal.take());
    EXPECT_EQ(nullptr, pane->getSelectedComponent());

    // A model shared with a pane of more tabs does the same.
    pane->setSelectedIndex(1);
    // The new pane has no tabs, so index 1 from the shared model points at nothing there, while
    // the first pane still resolves it to b.
    const util::Ref<ui::TabbedPane> other = util::adopt(new ui::TabbedPane());
    other->setModel(pane->getModel());
    EXPECT_EQ(nullptr, other->getSelectedComponent());
    EXPECT_EQ(tabs[1].get(), pane->getSelectedComponent());
}

TEST_F(TabbedPaneTest, ThePaneDoesNotListenToItsModel)
{
    addTabs({"a", "b"});
    journal.take();
    // Setting the index on the model directly tells only the model's listener; the pane neither
    // announces it nor changes which tab is visible.
    pane->getModel()->setSelectedIndex(1);
    EXPECT_EQ(1, pane->getSelectedIndex());
    EXPECT_EQ("a", shown()) << "nothing shows the change";
    EXPECT_EQ((Lines{"model change"}), journal.take());
    // The pane compares against the model's index, which is already 1, so this changes nothing and
    // a stays visible.
    pane->setSelectedIndex(1);
    EXPECT_EQ("a", shown()) << "the same index changes nothing";
    pane->setSelectedComponent(tabs[0].get());
    EXPECT_EQ("a", shown());
    // A null component clears the selection, and with no selection every tab is hidden.
    pane->setSelectedComponent(nullptr);
    EXPECT_EQ(-1, pane->getSelectedIndex());
    EXPECT_EQ("", shown());
}

TEST_F(TabbedPaneTest, AModelIsSwappedCountedAndMayBeNone)
{
    addTabs({"a", "b"});
    // Unregisters the model listener from the default model, which the pane is about to replace,
    // so the journal then shows pane events only.
    pane->getModel()->removeChangeListener(&modelListener);
    journal.take();
    const util::Ref<ui::SingleSelectionModel> shared = util::adopt(new ui::SingleSelectionModel());
    shared->setSelectedIndex(1);
    pane->setModel(shared.get());
    // Setting the same model again changes nothing: the count stays at two, the test's reference
    // and the pane's, and there is no second announcement.
    pane->setModel(shared.get());
    EXPECT_EQ(2, shared->getRefCount());
    EXPECT_EQ(1, pane->getSelectedIndex());
    // Taking on a model with index 1 announces a pane change but does not hide a or show b.
    EXPECT_EQ("a", shown()) << "the children are left as they are";
    // Going without a model gives back the pane's reference and is the second pane change.
    pane->setModel(nullptr);
    EXPECT_EQ(1, shared->getRefCount());
    EXPECT_EQ((Lines{"pane change", "pane change"}), journal.take());
    EXPECT_EQ(-1, pane->getSelectedIndex());
    // With no model, setting an index, inserting and removing store no selection and announce
    // nothing.
    pane->setSelectedIndex(1);
    pane->add(tab("c").get(), 0, "c");
    // The new tab c is visible and a stays visible; b is still hidden from before, since without a
    // model no visibility is changed.
    EXPECT_EQ("c a", shown()) << "without a model nothing is selected, shown or hidden";
    pane->remove(0u);
    EXPECT_EQ("a", shown());
    EXPECT_EQ(nullptr, pane->getSelectedComponent());
    EXPECT_EQ(Lines{}, journal.take());
}

TEST_F(TabbedPaneTest, TitlesFallBackToTheComponentNameWhichIsNotSearched)
{
    // Added without a title, so getTitleAt falls back to the component's name.
    pane->add(tab("unnamed").get());
    pane->add(tab("second").get(), "Second");
    pane->add(tab("third").get(), "Second");
    EXPECT_EQ(std::string("unnamed"), pane->getTitleAt(0));
    // indexOfTab searches titles only, so the name used as a fallback is not found.
    EXPECT_EQ(-1, pane->indexOfTab("unnamed"));
    EXPECT_EQ(1, pane->indexOfTab("Second")) << "the first tab with the title";
    // Tab 0 is the only tab without a title, so a null title finds it.
    EXPECT_EQ(0, pane->indexOfTab(static_cast<const char*>(nullptr)));
    EXPECT_EQ(2, pane->indexOfTab(tabs[2].get()));
    // The pane is not one of its own tab components, so the search fails.
    EXPECT_EQ(-1, pane->indexOfTab(pane.get()));
    journal.take();

    // Equal texts, and null for null, change nothing.
    pane->setTitleAt(1, "Second");
    // Tab 0 has no title already, so a null title is no change.
    pane->setTitleAt(0, nullptr);
    EXPECT_EQ(Lines{}, journal.take());
    // Clearing a title is a change, and getTitleAt falls back to the name again, second.
    pane->setTitleAt(1, nullptr);
    EXPECT_EQ(std::string("second"), pane->getTitleAt(1));
    // The text passed is equal to the title tab 1 had before the previous step, not to its current
    // title, so this is the second announcement.
    pane->setTitleAt(1, pane->getTitleAt(2));
    EXPECT_EQ(std::string("Second"), pane->getTitleAt(1));
    EXPECT_EQ((Lines{"pane change", "pane change"}), journal.take());

}

TEST_F(TabbedPaneTest, TabIconsColoursAndEnabledStatesAreStoredCountedAndAnnounced)
{
    bool iconDeleted = false;
    bool disabledDeleted = false;
    // The flag is set if the icon is deleted, so the test can tell that the pane's releases never
    // delete an icon the test still holds.
    const util::Ref<SizedIcon> icon = util::adopt(new SizedIcon(4, 4, &iconDeleted));
    const util::Ref<SizedIcon> disabled = util::adopt(new SizedIcon(5, 5, &disabledDeleted));
    pane->add(tab("a").get(), "A", icon.get());
    pane->add(tab("b").get(), "B");
    journal.take();
    // Two references: the test's and the one tab 0 takes for its icon.
    EXPECT_EQ(2, icon->getRefCount());
    EXPECT_EQ(icon.get(), pane->getIconAt(0));
    EXPECT_EQ(nullptr, pane->getIconAt(1));
    EXPECT_EQ(0, pane->indexOfTab(icon.get()));
    // A null icon matches the first tab with no icon, tab 1.
    EXPECT_EQ(1, pane->indexOfTab(static_cast<const ui::Icon*>(nullptr)));
    // A tab's default foreground is opaque black and its background mid grey; setting these same
    // values is no change.
    EXPECT_EQ(ui::Color(0, 0, 0, 1), pane->getForegroundAt(1));
    EXPECT_EQ(ui::Color(0.5, 0.5, 0.5, 1), pane->getBackgroundAt(1));

    pane->setIconAt(0, icon.get());
    pane->setForegroundAt(1, ui::Color(0, 0, 0, 1));
    pane->setBackgroundAt(1, ui::Color(0.5, 0.5, 0.5, 1));
    EXPECT_EQ(Lines{}, journal.take()) << "nothing changed";
    // Four real changes, the disabled icon, the icon, the foreground and the background, each
    // announced once.
    pane->setDisabledIconAt(1, disabled.get());
    pane->setIconAt(1, icon.get());
    pane->setForegroundAt(1, ui::Color(1, 0, 0, 1));
    pane->setBackgroundAt(1, ui::Color(0, 1, 0, 1));
    EXPECT_EQ(Lines(4, "pane change"), journal.take());
    EXPECT_EQ(disabled.get(), pane->getDisabledIconAt(1));
    // The icon is now held by the test, tab 0 and tab 1; the disabled icon by the test and tab 1.
    EXPECT_EQ(3, icon->getRefCount());
    EXPECT_EQ(2, disabled->getRefCount());
    EXPECT_EQ(0, pane->indexOfTab(icon.get())) << "the first tab that shows it";
    EXPECT_EQ(-1, pane->indexOfTab(disabled.get())) << "disabled icons are not searched";
    EXPECT_EQ(ui::Color(1, 0, 0, 1), pane->getForegroundAt(1));
    EXPECT_EQ(ui::Color(0, 1, 0, 1), pane->getBackgroundAt(1));

    // Disabling a tab disables its component as well.
    pane->setEnabledAt(1, false);
    EXPECT_FALSE(tabs[1]->isEnabled());
    EXPECT_FALSE(pane->isEnabledAt(1));
    EXPECT_TRUE(pane->isEnabledAt(0));
    pane->setSelectedIndex(1);
    EXPECT_EQ(1, pane->getSelectedIndex()) << "a disabled tab is still selected";

    // Removing a tab lets go of its icons; the pane lets go of the rest.
    pane->remove(1u);
    // Removing tab 1 releases one reference to each icon it held.
    EXPECT_EQ(2, icon->getRefCount());
    EXPECT_EQ(1, disabled->getRefCount());
    // The repaint manager holds the pane until it has validated it.
    ui::GetRepaintManager()->validateInvalidComponents();
    pane.reset();
    // Once the pane is gone, only the test's references remain, so neither icon is deleted.
    EXPECT_EQ(1, icon->getRefCount());
    EXPECT_EQ(1, disabled->getRefCount());
    EXPECT_FALSE(iconDeleted);
    EXPECT_FALSE(disabledDeleted);
}

// Placement and layout policy are stored and each real change is announced, but the tabs are still
// measured and hit as a strip along the top.
TEST_F(TabbedPaneTest, PlacementAndLayoutPolicyAreAnnouncedButTabsStayOnTop)
{
    addTabs({"a", "b"});
    journal.take();
    pane->setTabPlacement(ui::TAB_PLACEMENT_LEFT);
    // Repeating a value is no change, so the two announcements come only from the first calls.
    pane->setTabPlacement(ui::TAB_PLACEMENT_LEFT);
    pane->setTabLayoutPolicy(ui::TAB_LAYOUT_WRAP);
    pane->setTabLayoutPolicy(ui::TAB_LAYOUT_WRAP);
    EXPECT_EQ((Lines{"pane change", "pane change"}), journal.take());
    EXPECT_EQ(ui::TAB_PLACEMENT_LEFT, pane->getTabPlacement());
    EXPECT_EQ(ui::TAB_LAYOUT_WRAP, pane->getTabLayoutPolicy());
    EXPECT_EQ(ui::Rectangle(50, 0, 50, 15), pane->getBoundsAt(1));
    EXPECT_EQ(1, pane->getTabRunCount());
    // The bottom-right corner of tab 1 at x 100, y 15 is inside it; one step right is past the
    // last tab and one step down is below the strip.
    EXPECT_EQ(1, pane->indexAtLocation(100, 15));
    EXPECT_EQ(-1, pane->indexAtLocation(101, 14));
    EXPECT_EQ(-1, pane->indexAtLocation(99, 16));
}

TEST_F(TabbedPaneTest, AListenerMayDropThePaneWhileItIsTold)
{
    // The pane's own model listener drops the pane before the pane's
    // listeners are told and the tabs shown; the address sanitizer would
    // see the pane freed under it.
    addTabs({"a", "b"});
    journal.take();
    // Nothing else holds the pane: the repaint manager is done with it.
    ui::GetRepaintManager()->validateInvalidComponents();
    // Checking the count makes sure that resetting the Ref inside the listener really drops the
    // last reference.
    ASSERT_EQ(1, pane->getRefCount());
    modelListener.onChange = [this](ui::ChangeEvent&) { pane.reset(); };
    // A raw pointer makes the call, since the fixture's Ref is emptied while the call runs.
    ui::TabbedPane* raw = pane.get();
    raw->setSelectedIndex(1);
    EXPECT_EQ(nullptr, pane.get());
    EXPECT_EQ((Lines{"model change", "pane change"}), journal.take());
    // The tabs are still held by the tabs vector, so their visibility can be read after the pane
    // is gone.
    EXPECT_FALSE(tabs[0]->isVisible()) << "the selection was still shown";
    EXPECT_TRUE(tabs[1]->isVisible());
}

TEST_F(TabbedPaneTest, LaysOutEveryTabBelowTheStripAndPrefersTheLargestPlusTheStrip)
{
    // An empty pane's preferred and minimum sizes are just the 15-high strip.
    EXPECT_EQ(ui::Dimension(0, 15), pane->getPreferredSize());
    EXPECT_EQ(ui::Dimension(0, 15), pane->getMinimumSize());
    addTabs({"a", "b"});
    tabs[0]->setPreferredSize(100, 40);
    tabs[1]->setPreferredSize(80, 60);
    // Width is the widest tab, 100; height is the tallest tab plus the strip, 60 + 15 = 75.
    EXPECT_EQ(ui::Dimension(100, 75), pane->getPreferredSize());
    // The probes have no delegate: their minimum is their preferred size.
    EXPECT_EQ(ui::Dimension(100, 75), pane->getMinimumSize());
    const util::Ref<ui::ComponentUi> delegate = util::adopt(ui::UiManager::createUi(ui::UI_TYPE_TABBED_PANE));
    // The pane's own delegate gives the same preferred size as the layout.
    EXPECT_EQ(ui::Dimension(100, 75), delegate->getPreferredSize(*pane));
    EXPECT_EQ(ui::Dimension(ui::Dimension::MAX_WIDTH, ui::Dimension::MAX_HEIGHT), pane->getMaximumSize());

    // The 3-pixel border is set so the layout can be seen to ignore it.
    pane->setBorder(util::adopt(new ui::EmptyBorder(3, 3, 3, 3)).get());
    pane->setBounds(0, 0, 120, 90);
    pane->getLayout()->layoutContainer(*pane);
    for (const util::Ref<ProbeComponent>& tab : tabs) {
        // Each tab gets the full pane width, 120, from y 15 down to the bottom, 90 - 15 = 75.
        EXPECT_EQ(ui::Rectangle(0, 15, 120, 75), tab->getBounds()) << "shown or not, insets not used";
    }
}

// The pane fills its whole bounds in its background, then each tab is drawn as a 50 by 15 box at x
// 50 times its index: a fill, a black outline and the title in the pane's foreground.
TEST_F(TabbedPaneTest, PaintsTheBackgroundThenEachTabWithTheSelectedOneDarker)
{
    addTabs({"One", "Two"});
    const util::Ref<ProbeComponent> nameless = tab("");
    // An empty name and no title leave the third tab with nothing to draw as text.
    pane->add(nameless.get());
    pane->setSelectedIndex(1);
    pane->setBounds(0, 0, 160, 60);
    pane->setBackgroundColor(ui::Color(0.5, 0.5, 0.5, 1));
    pane->setForegroundColor(ui::Color(0, 0, 1, 1));
    // The titles are measured in the graphics' font, which the recording
    // starts with.
    const ui::Font font("SansSerif", ui::FONT_STYLE_PLAIN, 12);
    // Builds the expected end of a drawString line: the title centred in a 50 by 15 box, offset by
    // half the free width and height, at the tab's x.
    const auto at = [&font](const char* title, int x) {
        const ui::Rectangle s = font.getStringBounds(title);
        return std::to_string((50 - s.getWidth()) / 2) + " " + std::to_string((15 - s.getHeight()) / 2) +
               " 0 0 at " + std::to_string(x) + " 0";
    };
    RecordingGraphics g;
    g.recordPattern = true;
    g.setFont(font);
    pane->paint(g);
    const Lines expected = {
        "fillRect 0 0 160 60 at 0 0 in 0.5 0.5 0.5 1",
        "fillRect 0 0 50 15 at 0 0 in 0.5 0.5 0.5 1",
        "drawRect 0 0 50 15 at 0 0 in 0 0 0 1",
        "drawString One " + at("One", 0) + " in 0 0 1 1",
        "fillRect 0 0 50 15 at 50 0 in 0.4 0.4 0.4 1",
        "drawRect 0 0 50 15 at 50 0 in 0 0 0 1",
        "drawString Two " + at("Two", 50) + " in 0 0 1 1",
        // Neither title nor name: the box, its outline and nothing to read.
        "fillRect 0 0 50 15 at 100 0 in 0.5 0.5 0.5 1",
        "drawRect 0 0 50 15 at 100 0 in 0 0 0 1",
    };
    EXPECT_EQ(expected, g.calls);
}

using TabbedPaneDeathTest = TabbedPaneTest;

TEST_F(TabbedPaneDeathTest, ContractViolationsStopTheProcess)
{
    addTabs({"a", "b"});
    // Regex for the assertion on tab numbers outside 0 to the tab count minus one; parentheses are
    // escaped because EXPECT_DEATH matches a regular expression.
    const char* const outside = "\\(0 <= tabNo && tabNo < static_cast<int>\\(m_tabs.size\\(\\)\\)\\)";
    EXPECT_DEATH(pane->getTitleAt(2), outside);
    EXPECT_DEATH(pane->setIconAt(-1, nullptr), outside);
    EXPECT_DEATH(pane->isEnabledAt(2), outside);
    EXPECT_DEATH(pane->getBoundsAt(2), outside);
    EXPECT_DEATH(pane->setTabLayoutPolicy(ui::TAB_LAYOUT__count), "\\(layout < TAB_LAYOUT__count\\)");
    EXPECT_DEATH(pane->setTabPlacement(ui::TAB_PLACEMENT__count), "\\(placement < TAB_PLACEMENT__count\\)");
    // A plain container is not a tabbed pane, so the layout and the delegate refuse it.
    const util::Ref<ui::Container> plain = util::adopt(new ui::Container(0));
    EXPECT_DEATH(pane->getLayout()->layoutContainer(*plain), "\\(0 != pane\\)");
    EXPECT_DEATH(pane->getLayout()->getPreferredSize(*plain), "\\(0 != pane\\)");
    const util::Ref<ui::ComponentUi> delegate = util::adopt(ui::UiManager::createUi(ui::UI_TYPE_TABBED_PANE));
    RecordingGraphics g;
    EXPECT_DEATH(delegate->paint(g, *plain), "\\(0 != pane\\)");
    EXPECT_DEATH(delegate->installUi(*plain), "\\(0 != pane\\)");
    EXPECT_DEATH(delegate->getMinimumSize(*plain), "\\(0 != pane\\)");
}

TEST(Separator, SizesFollowTheOrientationAndInsets)
{
    ToolkitScope toolkit;
    struct Case {
        ui::SeparatorOrientation orientation;
        int border;
        ui::Dimension preferred;
        ui::Dimension minimum;
        ui::Dimension maximum;
    };
    // This one value stands for the unbounded extent on either axis in the expectations.
    const double max = ui::Dimension::MAX_WIDTH;
    // With the border the insets add 2 + 4 = 6 across and 1 + 3 = 4 down: the 1 by 1 line grows to
    // 7 by 5, the horizontal minimum to 0 + 6 wide, and the vertical minimum to 0 + 4 high.
    const Case cases[] = {
        {ui::SEPARATOR_ORIENTATION_HORIZONTAL, 0, {1, 1}, {0, 1}, {max, 1}},
        {ui::SEPARATOR_ORIENTATION_VERTICAL, 0, {1, 1}, {1, 0}, {1, max}},
        // Top 1, left 2, bottom 3, right 4.
        {ui::SEPARATOR_ORIENTATION_HORIZONTAL, 1, {7, 5}, {6, 5}, {max, 5}},
        {ui::SEPARATOR_ORIENTATION_VERTICAL, 1, {7, 5}, {7, 4}, {7, max}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.orientation) + " " + std::to_string(c.border));
        const util::Ref<ui::Separator> separator = util::adopt(new ui::Separator(c.orientation));
        if (0 != c.border) {
            separator->setBorder(util::adopt(new ui::EmptyBorder(1, 2, 3, 4)).get());
        }
        EXPECT_EQ(c.preferred, separator->getPreferredSize());
        EXPECT_EQ(c.minimum, separator->getMinimumSize());
        EXPECT_EQ(c.maximum, separator->getMaximumSize());
    }
}

TEST(Separator, PaintsOneLineInItsForegroundGreyInsideItsInsets)
{
    ToolkitScope toolkit;
    const util::Ref<ui::Separator> separator =
        util::adopt(new ui::Separator(ui::SEPARATOR_ORIENTATION_HORIZONTAL));
    EXPECT_EQ(ui::SEPARATOR_ORIENTATION_HORIZONTAL, separator->getOrientation());
    // The default foreground is a 0.54 grey.
    EXPECT_EQ(ui::Color(0.54, 0.54, 0.54, 1), separator->getForegroundColor());
    separator->setBounds(0, 0, 80, 11);
    separator->setBackgroundColor(ui::Color(0, 0, 0, 0));
    // Records every graphics call, state changes included, rather than only the drawing.
    RecordingGraphics g(RecordingGraphics::EVERY_CALL);
    separator->paint(g);
    // The background, then the line; the component's painting restores the
    // state after it.
    const Lines expected = {"setColorMask 1,1,1,1",
                            "setBlendFactors 2,1",
                            "setColor 0/0/0/0",
                            "setColorModulateEnabled 0",
                            "fillRect 0,0,80,11",
                            "translate 0,0",
                            "setLineSmoothingEnabled 0",
                            "setLineWidth 1",
                            "setColor 0.54/0.54/0.54/1",
                            "drawLine 0,0,80,0"};
    // Painting goes on to restore state after the line, so only the leading calls are compared.
    ASSERT_LE(expected.size(), g.calls.size());
    EXPECT_EQ(expected, Lines(g.calls.begin(), g.calls.begin() + expected.size()));

    separator->setBorder(util::adopt(new ui::EmptyBorder(5, 2, 5, 3)).get());
    separator->setOrientation(ui::SEPARATOR_ORIENTATION_VERTICAL);
    EXPECT_EQ(ui::SEPARATOR_ORIENTATION_VERTICAL, separator->getOrientation());
    // Vertical with a border of 5 top, 2 left, 5 bottom and 3 right: the line is drawn at the left
    // inset, x 2, starting below the top inset at y 5, and its length is 11 - 5 - 5 = 1.
    EXPECT_EQ((Lines{"fillRect 0 0 80 11 at 0 0 in 0 0 0 0", "drawLine 0 0 0 1 at 2 5 in 0.54 0.54 0.54 1"}),
              painted(*separator));
}

TEST(Separator, AnOrientationChangeRevalidatesAndRepaints)
{
    ToolkitScope toolkit;
    const util::Ref<qorvtest::CountingWidget<ui::Separator>> separator =
        util::adopt(new qorvtest::CountingWidget<ui::Separator>(ui::SEPARATOR_ORIENTATION_HORIZONTAL));
    separator->setOrientation(ui::SEPARATOR_ORIENTATION_HORIZONTAL);
    // Setting the orientation it already has neither repaints nor revalidates.
    EXPECT_EQ(0, separator->repaints + separator->revalidates);
    // A real change of orientation revalidates once and repaints once.
    separator->setOrientation(ui::SEPARATOR_ORIENTATION_VERTICAL);
    EXPECT_EQ(1, separator->repaints);
    EXPECT_EQ(1, separator->revalidates);
}

TEST(SeparatorDeathTest, ContractViolationsStopTheProcess)
{
    ToolkitScope toolkit;
    const util::Ref<ui::Separator> separator =
        util::adopt(new ui::Separator(ui::SEPARATOR_ORIENTATION_HORIZONTAL));
    EXPECT_DEATH(separator->setOrientation(ui::SEPARATOR_ORIENTATION__count),
                 "\\(orientation < SEPARATOR_ORIENTATION__count\\)");
    const util::Ref<ui::ComponentUi> delegate = util::adopt(ui::UiManager::createUi(ui::UI_TYPE_SEPARATOR));
    // The separator delegate refuses any component that is not a separator.
    const util::Ref<ProbeComponent> other = util::adopt(new ProbeComponent());
    RecordingGraphics g;
    EXPECT_DEATH(delegate->paint(g, *other), "\\(0 != separator\\)");
    EXPECT_DEATH(delegate->getMaximumSize(*other), "\\(0 != separator\\)");
    EXPECT_DEATH(delegate->installUi(*other), "\\(0 != separator\\)");
    // Stored without a test, refused when measured or painted.
    const util::Ref<ui::Separator> odd = util::adopt(new ui::Separator(static_cast<ui::SeparatorOrientation>(2)));
    // Each message names the function that asserted, so the test shows where the orientation is
    // refused.
    EXPECT_DEATH(odd->getPreferredSize(), "\\(0\\), function with_insets");
    EXPECT_DEATH(odd->getMaximumSize(), "\\(0\\), function getMaximumSize");
    odd->setBounds(0, 0, 10, 10);
    EXPECT_DEATH(odd->paint(g), "\\(0\\), function paint");
}

// Makes a fresh model for each registry test.
struct MakeModel {
    static util::Ref<ui::SingleSelectionModel> make() { return util::adopt(new ui::SingleSelectionModel()); }
};
struct FireModel {
    // Fires a change from the model directly, without changing its index.
    static void fire(ui::SingleSelectionModel& model) { model.notifyChangeEvent(); }
};
struct MakePane {
    static util::Ref<ui::TabbedPane> make() { return util::adopt(new ui::TabbedPane()); }
};
struct FirePane {
    // Toggles between top and left so each call is a real change; setting the same placement again
    // would tell nothing.
    static void fire(ui::TabbedPane& pane)
    {
        pane.setTabPlacement(ui::TAB_PLACEMENT_TOP == pane.getTabPlacement() ? ui::TAB_PLACEMENT_LEFT
                                                                               : ui::TAB_PLACEMENT_TOP);
    }
};
using SelectionRegistries = ::testing::Types<
    qorvtest::NotifyingRegistry<MakeModel, &ui::SingleSelectionModel::addChangeListener,
                                &ui::SingleSelectionModel::removeChangeListener, FireModel>,
    qorvtest::NotifyingRegistry<MakePane, &ui::TabbedPane::addChangeListener, &ui::TabbedPane::removeChangeListener,
                                FirePane>>;

}

namespace qorvtest {
// Runs the shared listener-registry suite once for the model and once for the pane.
INSTANTIATE_TYPED_TEST_SUITE_P(TabbedPane, ListenerRegistry, SelectionRegistries);
}
