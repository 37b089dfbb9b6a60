/*
 * Drives real buttons, toggle buttons and check boxes through the toolkit's event dispatcher. The
 * ButtonClick fixture places each widget in a root container that has no layout, with one
 * WidgetListener for its action and change events, and sends press, release, drag and move events
 * in root coordinates. The cases check the order of model changes around the action, disarming and
 * re-arming as the pointer leaves and comes back, the pressed icon, disabled and modelless
 * buttons, rollover, and mouse listeners. The last two let an action swap the button's model, or
 * take the button out of its container so that it is freed once validation runs.
 */
#include "support/componentprobes.h"
#include "support/eventprobes.h"
#include "support/recordinggraphics.h"
#include "support/widgetprobes.h"

#include "ui/button.h"
#include "ui/buttonborder.h"
#include "ui/buttonmodel.h"
#include "ui/buttonui.h"
#include "ui/checkbox.h"
#include "ui/checkboxui.h"
#include "ui/container.h"
#include "ui/eventdispatcher.h"
#include "ui/initialize.h"
#include "ui/repaintmanager.h"
#include "ui/togglebutton.h"
#include "ui/uimanager.h"
#include "util/ref.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using qorvtest::CountingWidget;
using qorvtest::Journal;
using qorvtest::SizedIcon;
using qorvtest::ToolkitScope;
using qorvtest::WidgetListener;
using Lines = std::vector<std::string>;

// A mouse listener that writes "mouse <event>" into a journal.
class MouseJournal : public ui::MouseListener, public ui::MouseMotionListener {
public:
    explicit MouseJournal(Journal* journal)
        : m_journal(journal)
    {
    }
    void mouseClicked(ui::MouseEvent& e) override { note(e); }
    void mouseEntered(ui::MouseEvent& e) override { note(e); }
    void mouseExited(ui::MouseEvent& e) override { note(e); }
    void mousePressed(ui::MouseEvent& e) override { note(e); }
    void mouseReleased(ui::MouseEvent& e) override { note(e); }
    void mouseDragged(ui::MouseEvent& e) override { note(e); }
    void mouseMoved(ui::MouseEvent& e) override { note(e); }

private:
    // qorvtest::describe gives the event kind and its point in the widget's own coordinates.
    void note(ui::MouseEvent& e) { m_journal->add("mouse " + qorvtest::describe(e)); }

    Journal* m_journal;
};

// A plain container root (0, 0, 200, 100) without a layout, holding the
// widget at (10, 10, 60, 20); events go through the toolkit's dispatcher in
// the root's coordinates.
class ButtonClick : public ::testing::Test {
public:
    ButtonClick()
        : root(util::adopt(new ui::Container(0)))
        , listener("button", &journal)
    {
        // With no layout, the bounds that place gives each widget stay as set.
        root->setLayout(0);
        root->setBounds(0, 0, 200, 100);
    }

    template <typename T>
    util::Ref<T> place(T* widget)
    {
        // Takes ownership of a freshly made widget. Adding it to root gives root its own hold, so
        // callers may let the returned Ref go.
        util::Ref<T> held = util::adopt(widget);
        held->setBounds(10, 10, 60, 20);
        // The "go" command is what the expected action lines show.
        held->setActionCommand("go");
        held->addActionListener(&listener);
        held->addChangeListener(&listener);
        root->add(held.get(), nullptr);
        // The button queued itself for validation while it had no parent.
        ui::GetRepaintManager()->validateInvalidComponents();
        return held;
    }

    void press(int x, int y) { mouse(ui::MOUSE_EVENT_TYPE_PRESSED, x, y); }
    void release(int x, int y) { mouse(ui::MOUSE_EVENT_TYPE_RELEASED, x, y); }
    void click(int x, int y)
    {
        press(x, y);
        release(x, y);
    }
    void drag(int x, int y)
    {
        ui::GetEventDispatcher()->dispatchMouseMotionEvent(*root, ui::MOUSE_EVENT_TYPE_DRAGGED, 0, 0,
                                                           ui::Point(x, y), 0);
    }
    void move(int x, int y)
    {
        ui::GetEventDispatcher()->dispatchMouseMotionEvent(*root, ui::MOUSE_EVENT_TYPE_MOVED, 0, 0, ui::Point(x, y),
                                                           0);
    }

    // Declared first, so it is constructed before root and destroyed after it, since members end
    // in reverse order.
    ToolkitScope toolkit;
    util::Ref<ui::Container> root;
    Journal journal;
    WidgetListener listener;

private:
    void mouse(unsigned int id, int x, int y)
    {
        // Every press and release carries the first mouse button as modifier and a click count of
        // 1.
        ui::GetEventDispatcher()->dispatchMouseEvent(*root, id, 0, ui::EVENT_MODIFIER_BUTTON1, ui::Point(x, y), 1);
    }
};

TEST_F(ButtonClick, IsOneActionRightAfterThePressedOnChangeAmongFour)
{
    const util::Ref<ui::Button> button = place(new ui::Button("OK"));
    // The button spans x 10..69 and y 10..29, so (20, 20) lies inside.
    click(20, 20);
    EXPECT_EQ(Lines({"button change", "button change", "button action go", "button change", "button change"}),
              journal.entries)
        << "armed on, pressed on (the action), pressed off, armed off";
    const ui::ButtonModel& model = *button->getModel();
    EXPECT_FALSE(model.isArmed());
    EXPECT_FALSE(model.isPressed());
}

TEST_F(ButtonClick, ReleasedOffTheButtonIsNoActionUnlessDraggedBackFirst)
{
    const util::Ref<ui::Button> button = place(new ui::Button("OK"));
    press(20, 20);
    drag(150, 50);
    EXPECT_FALSE(button->getModel()->isArmed()) << "dragging off disarms";
    release(150, 50);
    press(20, 20);
    drag(150, 50);
    // The button is 60 wide starting at 10, so (69, 29) is the last pixel still inside.
    drag(69, 29);
    EXPECT_TRUE(button->getModel()->isArmed()) << "dragging back re-arms, up to the last pixel";
    release(69, 29);
    int actions = 0;
    for (const std::string& line : journal.entries) {
        // The comparison yields a bool, which adds 0 or 1.
        actions += line == "button action go";
    }
    EXPECT_EQ(1, actions);
}

TEST_F(ButtonClick, ThePressedIconShowsOnlyWhileThePointerIsOverThePressedButton)
{
    const util::Ref<ui::Button> button = place(new ui::Button(nullptr));
    button->setIcon(util::adopt(new SizedIcon(3, 3)).get());
    button->setPressedIcon(util::adopt(new SizedIcon(4, 4)).get());
    // paintedIcons reports drawOval widths, so 3 means the normal icon and 4 the pressed one.
    const auto shown = [&button]() { return qorvtest::paintedIcons(*button); };
    EXPECT_EQ(std::vector<int>({3}), shown());
    press(20, 20);
    EXPECT_EQ(std::vector<int>({4}), shown());
    drag(150, 50);
    EXPECT_EQ(std::vector<int>({3}), shown());
    drag(20, 20);
    EXPECT_EQ(std::vector<int>({4}), shown());
    release(20, 20);
    EXPECT_EQ(std::vector<int>({3}), shown());
}

TEST_F(ButtonClick, ADisabledButtonDoesNothing)
{
    const util::Ref<ui::Button> button = place(new ui::Button("OK"));
    button->setRolloverEnabled(true);
    const util::Ref<ui::ToggleButton> toggle = place(new ui::ToggleButton("On"));
    // Moves the toggle to x 100..159, so clicks at 110 reach it and not the button.
    toggle->setLocation(100, 10);
    button->setEnabled(false);
    toggle->setEnabled(false);
    journal.entries.clear();
    click(20, 20);
    click(110, 20);
    // Neither widget may write a change or action line, even with rollover enabled on the button.
    EXPECT_TRUE(journal.entries.empty());
    EXPECT_FALSE(toggle->isSelected());
}

TEST_F(ButtonClick, ToggleButtonsAndCheckBoxesFlipOncePerClick)
{
    const util::Ref<ui::ToggleButton> toggle = place(new ui::ToggleButton("On"));
    const util::Ref<ui::CheckBox> checkBox = place(new ui::CheckBox("On"));
    checkBox->setLocation(100, 10);
    for (ui::ToggleButton* button : {toggle.get(), static_cast<ui::ToggleButton*>(checkBox.get())}) {
        const int x = button->getX() + 5;
        journal.entries.clear();
        click(x, 20);
        EXPECT_TRUE(button->isSelected());
        // A toggle has no separate pressed change line: it makes one change fewer than a push
        // button.
        EXPECT_EQ(Lines({"button change", "button change", "button action go", "button change"}), journal.entries)
            << "armed on, selected, the action, armed off";
        click(x, 20);
        EXPECT_FALSE(button->isSelected());
        // Dragged off, the release is no click; dragged back, it is.
        press(x, 20);
        drag(x, 60);
        EXPECT_FALSE(button->getModel()->isArmed());
        release(x, 60);
        EXPECT_FALSE(button->isSelected());
        press(x, 20);
        drag(x, 60);
        // Back at y 29, the pointer is inside again, so the release counts as a click and selects.
        drag(x, 29);
        release(x, 29);
        EXPECT_TRUE(button->isSelected());
    }
}

TEST_F(ButtonClick, RolloverFollowsThePointerOnlyWhereEnabled)
{
    const util::Ref<ui::Button> button = place(new ui::Button("OK"));
    const util::Ref<ui::ToggleButton> toggle = place(new ui::ToggleButton("On"));
    toggle->setLocation(100, 10);
    for (ui::AbstractButton* b : {static_cast<ui::AbstractButton*>(button.get()),
                                  static_cast<ui::AbstractButton*>(toggle.get())}) {
        const int x = b->getX() + 5;
        move(x, 20);
        EXPECT_FALSE(b->getModel()->isRollover()) << "rollover is off";
        // (5, 5) is inside root but outside both widgets, so the widget sees the pointer leave.
        move(5, 5);
        b->setRolloverEnabled(true);
        move(x, 20);
        EXPECT_TRUE(b->getModel()->isRollover()) << "entered";
        move(5, 5);
        EXPECT_FALSE(b->getModel()->isRollover()) << "exited";
    }
}

TEST_F(ButtonClick, MouseListenersHearTheEventsAfterTheModel)
{
    const util::Ref<ui::Button> button = place(new ui::Button("OK"));
    const util::Ref<ui::ToggleButton> toggle = place(new ui::ToggleButton("On"));
    toggle->setLocation(100, 10);
    MouseJournal mouse(&journal);
    for (ui::AbstractButton* b : {static_cast<ui::AbstractButton*>(button.get()),
                                  static_cast<ui::AbstractButton*>(toggle.get())}) {
        b->addMouseListener(&mouse);
        b->addMouseMotionListener(&mouse);
        const int x = b->getX() + 5;
        journal.entries.clear();
        press(x, 20);
        drag(x + 1, 21);
        // The press at root (15, 20) on the button at (10, 10) is reported at (5, 10). The entry
        // is heard before the model's armed change, and the press after it.
        EXPECT_EQ(Lines({"mouse entered 5 10", "button change", "mouse pressed 5 10", "mouse dragged 6 11"}),
                  journal.entries);
        release(x, 20);
        move(5, 5);
        b->removeMouseListener(&mouse);
        b->removeMouseMotionListener(&mouse);
    }
}

TEST_F(ButtonClick, WithoutAModelMouseEventsAreDropped)
{
    const util::Ref<ui::Button> button = place(new ui::Button("OK"));
    const util::Ref<ui::ToggleButton> toggle = place(new ui::ToggleButton("On"));
    toggle->setLocation(100, 10);
    MouseJournal mouse(&journal);
    for (ui::AbstractButton* b : {static_cast<ui::AbstractButton*>(button.get()),
                                  static_cast<ui::AbstractButton*>(toggle.get())}) {
        // With no model, mouse listeners must hear nothing either.
        b->setModel(nullptr);
        b->addMouseListener(&mouse);
        b->addMouseMotionListener(&mouse);
    }
    journal.entries.clear();
    click(20, 20);
    drag(25, 20);
    click(110, 20);
    drag(115, 20);
    EXPECT_TRUE(journal.entries.empty());
}

TEST_F(ButtonClick, AnActionGivingTheButtonAnotherModelLeavesTheNewOneOutOfTheClick)
{
    const util::Ref<ui::Button> button = place(new ui::Button("OK"));
    const util::Ref<ui::ButtonModel> fresh = util::adopt(new ui::ButtonModel());
    // Swaps the model while the old model is reporting the press.
    listener.onAction = [&](ui::ActionEvent&) { button->setModel(fresh.get()); };
    click(20, 20);
    EXPECT_EQ(Lines({"button change", "button change", "button action go", "button change"}), journal.entries)
        << "armed on, pressed on, the action, the change of model; the old model's last steps are not heard";
    EXPECT_EQ(fresh.get(), button->getModel());
    EXPECT_FALSE(fresh->isArmed());
    EXPECT_FALSE(fresh->isPressed());
}

// An action that closes what the button lies in: the container held the
// button's last reference. Checked by the sanitizer build.
TEST_F(ButtonClick, AnActionMayTakeTheButtonOutOfItsTree)
{
    // kind 0 places a push button and kind 1 a toggle button.
    for (int kind = 0; kind < 2; ++kind) {
        SCOPED_TRACE(kind);
        bool deleted = false;
        ui::AbstractButton* button = 0;
        if (0 == kind) {
            // The Ref that place returns is a temporary ending with the statement, so the test
            // keeps no reference of its own.
            CountingWidget<ui::Button>* push = place(new CountingWidget<ui::Button>("OK")).get();
            push->deleted = &deleted;
            button = push;
        } else {
            CountingWidget<ui::ToggleButton>* toggle = place(new CountingWidget<ui::ToggleButton>("On")).get();
            toggle->deleted = &deleted;
            button = toggle;
        }
        listener.onAction = [&](ui::ActionEvent&) {
            // Removed while its own action is being told, the button must not be freed yet.
            root->remove(button);
            EXPECT_FALSE(deleted);
        };
        click(20, 20);
        EXPECT_EQ(0u, root->getComponentCount());
        // Out of its tree, the button queued itself for validation again.
        ui::GetRepaintManager()->validateInvalidComponents();
        EXPECT_TRUE(deleted);
        // Cleared, so the next round's click does not call remove with the freed button.
        listener.onAction = nullptr;
    }
}

}
