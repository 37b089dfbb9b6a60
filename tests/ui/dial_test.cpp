/*
 * Tests the dial, a widget that selects one of several ticks, each at its own angle, by a press,
 * drag and release, together with its model DialModel and its delegate DialUi. Mouse events reach
 * the dial either directly through processEvent or through the toolkit's dispatcher from a root
 * container. The dial measures angles around its centre and moves the pressed tick by the
 * shorter-way turn since the press; on release it selects and fires its action. It keeps per-tick
 * icon rows sized to the model's tick count and passes model changes to its own change listeners.
 * DialUi paints the icon the model's state calls for, and the SizedIcon widths show which icon
 * that was.
 */
#include "support/componentprobes.h"
#include "support/eventprobes.h"
#include "support/listenerregistry.h"
#include "support/recordinggraphics.h"
#include "support/widgetprobes.h"

#include "ui/container.h"
#include "ui/dial.h"
#include "ui/dialmodel.h"
#include "ui/dialui.h"
#include "ui/eventdispatcher.h"
#include "ui/initialize.h"
#include "ui/repaintmanager.h"
#include "ui/uimanager.h"
#include "util/ref.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using qorvtest::CountingWidget;
using qorvtest::Journal;
using qorvtest::RecordingGraphics;
using qorvtest::paintedIcons;
using qorvtest::SizedIcon;
using qorvtest::ToolkitScope;
using qorvtest::WidgetListener;
using Lines = std::vector<std::string>;

// The dial with its events in reach; its geometry and notifications are
// public.
class TestDial : public CountingWidget<ui::Dial> {
public:
    using ui::Dial::processEvent;
};

// Angles run counter-clockwise from the right, with y growing downward, over (0, 360]: straight
// right of the centre (50, 50) gives 360, not 0, and points outside the bounds still give the
// angle of their direction.
TEST(Dial, MeasuresAnglesCounterClockwiseFromTheRight)
{
    const util::Ref<TestDial> dial = util::adopt(new TestDial());
    dial->setBounds(0, 0, 100, 100);
    const struct {
        double x;
        double y;
        float angle;
    } cases[] = {
        {100, 50, 360}, {50, 0, 90},    {0, 50, 180},   {50, 100, 270}, {100, 0, 45},
        {0, 0, 135},    {0, 100, 225},  {100, 100, 315}, {150, 50, 360}, {50, -1000, 90},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(c.angle, dial->getAngle(ui::Point(c.x, c.y)), 1e-4) << c.x << ", " << c.y;
    }
    // Right of the centre is the end of the range, never beyond it; just
    // below it is just under 360, just above it just over 0.
    EXPECT_EQ(360.0f, dial->getAngle(ui::Point(100, 50)));
    // One pixel below the right-hand point is atan(1/50) = 1.1457628 degrees short of 360.
    EXPECT_NEAR(360.0f - 1.1457628f, dial->getAngle(ui::Point(100, 51)), 1e-4);
    EXPECT_NEAR(1.1457628f, dial->getAngle(ui::Point(100, 49)), 1e-4);
    // The centre comes from the integer size.
    dial->setBounds(ui::Rectangle(0, 0, 101.9, 101.9));
    // 101.9 counts as 101, so the centre is (50.5, 50.5) and (50.5, 0) lies straight above it; a
    // centre of 50.95 would miss 90 by far more than the tolerance.
    EXPECT_NEAR(90.0f, dial->getAngle(ui::Point(50.5, 0)), 1e-4);
}

// A point on a circle of radius 1000 around the centre of a 2000 x 2000
// dial, at the given angle: whole pixels put it within 0.06 degrees.
ui::Point onCircle(double degrees)
{
    const double radians = degrees * M_PI / 180;
    // y is subtracted because screen y grows downward while angles turn counter-clockwise.
    return ui::Point(std::lround(1000 + 1000 * std::cos(radians)), std::lround(1000 - 1000 * std::sin(radians)));
}

// getDeltaAngle turns from the press angle to the current one the shorter way round, so 10 to 350
// is -20 and 100 to 281 is -179 rather than +181.
TEST(Dial, TurnsTheShorterWayRoundSinceThePress)
{
    const util::Ref<TestDial> dial = util::adopt(new TestDial());
    dial->setBounds(0, 0, 2000, 2000);
    const struct {
        double press;
        double at;
        float delta;
    } cases[] = {
        {10, 350, -20}, {350, 10, 20},   {90, 180, 90},   {180, 90, -90},
        {0, 10, 10},    {100, 279, 179}, {100, 281, -179}, {45, 45, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.press << " to " << c.at);
        const ui::Point press = onCircle(c.press);
        ui::MouseEvent e(dial.get(), ui::MOUSE_EVENT_TYPE_PRESSED, 0, 0, press.getX(), press.getY(), 1, false);
        // A press handled by the dial sets the angle that later deltas start from.
        dial->processEvent(e);
        // 0.15 allows for onCircle rounding both points to whole pixels.
        EXPECT_NEAR(c.delta, dial->getDeltaAngle(onCircle(c.at)), 0.15);
    }
}

// A plain container root (0, 0, 300, 200) without a layout, holding a dial
// at (0, 0, 100, 100) with ticks at 0, 90, 180 and 270 degrees, tick 0
// selected; each tick's plain icon is 10 + tick wide, its pressed icon
// 20 + tick. Events go through the toolkit's dispatcher.
class DialTurn : public ::testing::Test {
public:
    DialTurn()
        : root(util::adopt(new ui::Container(0)))
        , dial(util::adopt(new TestDial()))
        , listener("dial", &journal)
    {
        root->setLayout(0);
        root->setBounds(0, 0, 300, 200);
        root->add(dial.get(), nullptr);
        dial->setBounds(0, 0, 100, 100);
        dial->setActionCommand("turn");
        dial->setTickCount(4);
        for (unsigned int tickNo = 0; tickNo < 4; ++tickNo) {
            dial->setTickAngle(tickNo, 90.0f * tickNo);
            // Each icon is adopted and handed over in the same expression, so the dial's rows hold
            // its only reference once the temporary goes.
            dial->setIcon(tickNo, util::adopt(new SizedIcon(10 + tickNo, 10)).get());
            dial->setPressedIcon(tickNo, util::adopt(new SizedIcon(20 + tickNo, 10)).get());
        }
        ui::GetRepaintManager()->validateInvalidComponents();
        // The listeners are added last, so none of the setup calls reach the journal.
        dial->addActionListener(&listener);
        dial->addChangeListener(&listener);
    }

    void press(const ui::Point& p) { mouse(ui::MOUSE_EVENT_TYPE_PRESSED, p); }
    void release(const ui::Point& p) { mouse(ui::MOUSE_EVENT_TYPE_RELEASED, p); }
    void drag(const ui::Point& p)
    {
        ui::GetEventDispatcher()->dispatchMouseMotionEvent(*root, ui::MOUSE_EVENT_TYPE_DRAGGED, 0, 0, p, 0);
    }
    void move(const ui::Point& p)
    {
        ui::GetEventDispatcher()->dispatchMouseMotionEvent(*root, ui::MOUSE_EVENT_TYPE_MOVED, 0, 0, p, 0);
    }
    // Counts only the action lines, since change notifications go to the same journal.
    int actions() const
    {
        int count = 0;
        for (const std::string& line : journal.entries) {
            count += line == "dial action turn";
        }
        return count;
    }

    // Points of the dial at (0, 0, 100, 100) around its centre (50, 50): TOP is at 90 degrees,
    // LEFT at 180, BOTTOM at 270 and TOP_LEFT at 135.
    static const ui::Point TOP;
    static const ui::Point LEFT;
    static const ui::Point BOTTOM;
    static const ui::Point TOP_LEFT;

    // Declared first, so it is destroyed after the widgets and the listener below, since members
    // go in reverse order.
    ToolkitScope toolkit;
    util::Ref<ui::Container> root;
    util::Ref<TestDial> dial;
    // Declared before listener, which is built with a pointer to it.
    Journal journal;
    WidgetListener listener;

private:
    void mouse(unsigned int id, const ui::Point& p)
    {
        // Presses and releases carry button 1 and a click count of 1 and enter at the root; a
        // release at (250, 150), outside the dial, still reaches it after a press on it.
        ui::GetEventDispatcher()->dispatchMouseEvent(*root, id, 0, ui::EVENT_MODIFIER_BUTTON1, p, 1);
    }
};

const ui::Point DialTurn::TOP(50, 0);
const ui::Point DialTurn::LEFT(0, 50);
const ui::Point DialTurn::BOTTOM(50, 99);
const ui::Point DialTurn::TOP_LEFT(0, 0);

TEST_F(DialTurn, PressDragReleaseSelectsTheNearestTickAndActs)
{
    press(TOP);
    EXPECT_EQ(std::vector<int>({20}), paintedIcons(*dial)) << "the selected tick's pressed icon";
    // LEFT is at 180 and TOP at 90, so the turn is +90 and lands on tick 1's 90.
    drag(LEFT);
    EXPECT_EQ(1u, dial->getModel()->getPressedTick()) << "turned by +90 from tick 0's angle";
    EXPECT_EQ(std::vector<int>({21}), paintedIcons(*dial)) << "at once";
    // Selection waits for the release; only the pressed tick moves during the drag.
    EXPECT_EQ(0u, dial->getSelectedTick());
    // Cleared so that only the release's notifications are compared.
    journal.entries.clear();
    release(LEFT);
    EXPECT_EQ(1u, dial->getSelectedTick());
    EXPECT_EQ(std::vector<int>({11}), paintedIcons(*dial));
    EXPECT_EQ(Lines({"dial change", "dial change", "dial action turn"}), journal.entries)
        << "not pressed, tick 1 selected, the action";
}

TEST_F(DialTurn, TurnsTheShorterWayRound)
{
    dial->setSelectedTick(1);
    // From 10 degrees to 350: -20 from tick 1's 90 is 70, nearest tick 1;
    // +340 would have been 430, nearest tick 3.
    press(ui::Point(90, 43));
    drag(ui::Point(90, 57));
    EXPECT_EQ(1u, dial->getModel()->getPressedTick());
    release(ui::Point(90, 57));
    EXPECT_EQ(1u, dial->getSelectedTick());
}

TEST_F(DialTurn, StopsAtTheEndsInsteadOfWrapping)
{
    // From tick 0 turned by -90 to -90: tick 0 is 90 away, tick 3 (270)
    // 360 away.
    press(TOP);
    // (99, 50) is right of the centre, at 360; from 90 the shorter way there is -90.
    drag(ui::Point(99, 50));
    EXPECT_EQ(0u, dial->getModel()->getPressedTick());
    release(ui::Point(99, 50));
    dial->setSelectedTick(3);
    // From tick 3 turned by +90 to 360: tick 3 is nearest, not tick 0.
    press(TOP);
    drag(LEFT);
    // Tick distances are plain differences, not taken round the circle, so tick 0 at 0 never
    // counts as near 360.
    EXPECT_EQ(3u, dial->getModel()->getPressedTick());
    release(LEFT);
}

TEST_F(DialTurn, AReleaseWithoutADragActsWithoutAChangeOfSelection)
{
    press(TOP);
    journal.entries.clear();
    // Released far outside the dial: the release still reaches it and fires the action, though the
    // pointer never turned it.
    release(ui::Point(250, 150));
    EXPECT_EQ(Lines({"dial change", "dial action turn"}), journal.entries) << "not pressed; no selection change";
    EXPECT_EQ(0u, dial->getSelectedTick());
}

TEST_F(DialTurn, HalfWayBetweenTwoTicksPressesTheLowerOne)
{
    press(TOP);
    // TOP_LEFT is at 135, so the turn is +45 and the pressed angle 45 is as far from tick 0 as
    // from tick 1; the lower index wins the tie.
    drag(TOP_LEFT);
    EXPECT_EQ(0u, dial->getModel()->getPressedTick()) << "45 from 0 and from 90";
    release(TOP_LEFT);
    EXPECT_EQ(1, actions());
}

TEST_F(DialTurn, TicksRemovedMidDragLeaveAValidTickToSelect)
{
    dial->setSelectedTick(1);
    press(TOP);
    // From TOP at 90 to BOTTOM at 270 is exactly 180, which counts as +180 here: 90 + 180 = 270,
    // which is tick 3.
    drag(BOTTOM);
    ASSERT_EQ(3u, dial->getModel()->getPressedTick());
    // Shrinking below the pressed tick resets it to the selected tick 1, which still exists.
    dial->setTickCount(2);
    EXPECT_EQ(1u, dial->getModel()->getPressedTick()) << "back to the selection";
    release(BOTTOM);
    EXPECT_EQ(1u, dial->getSelectedTick());
    EXPECT_EQ(1, actions());
    // The rows followed the count: the icons of ticks 2 and 3 are gone.
    dial->setTickCount(4);
    EXPECT_EQ(nullptr, dial->getIcon(3));
    EXPECT_EQ(nullptr, dial->getPressedIcon(2));
}

TEST_F(DialTurn, ADisabledDialIgnoresPressAndDragButActsOnRelease)
{
    dial->setSelectedTick(2);
    dial->setEnabled(false);
    journal.entries.clear();
    // While the dial is disabled, press and drag neither mark the model pressed, move the pressed
    // tick nor notify; only the release acts.
    press(TOP);
    drag(LEFT);
    EXPECT_FALSE(dial->getModel()->isPressed());
    EXPECT_EQ(2u, dial->getModel()->getPressedTick());
    EXPECT_TRUE(journal.entries.empty());
    release(LEFT);
    EXPECT_EQ(Lines({"dial action turn"}), journal.entries);
    EXPECT_EQ(2u, dial->getSelectedTick());
}

TEST_F(DialTurn, WithoutTicksPaintsItsBackgroundAndNeverActs)
{
    // With no ticks there is nothing to select, so a full turn fires no action and painting fills
    // only the background.
    dial->setTickCount(0);
    press(TOP);
    drag(LEFT);
    release(LEFT);
    EXPECT_EQ(0, actions());
    EXPECT_EQ(ui::Dimension(0, 0), dial->getPreferredSize());
    RecordingGraphics g;
    dial->paint(g);
    EXPECT_EQ(Lines({"fillRect 0 0 100 100 at 0 0"}), g.calls);
}

TEST_F(DialTurn, RolloverFollowsThePointerOnlyWhenEnabled)
{
    // Rollover is off by default, so entering the dial leaves the model's flag unset.
    move(TOP);
    EXPECT_FALSE(dial->getModel()->isRollover());
    move(ui::Point(250, 150));
    dial->setRolloverEnabled(true);
    move(TOP);
    EXPECT_TRUE(dial->getModel()->isRollover());
    move(ui::Point(250, 150));
    EXPECT_FALSE(dial->getModel()->isRollover());
    move(TOP);
    dial->setRolloverEnabled(false);
    EXPECT_FALSE(dial->getModel()->isRollover()) << "turning rollover off clears it";
}

TEST_F(DialTurn, MouseListenersHearNothing)
{
    std::vector<qorvtest::ListenerProbe*> told;
    qorvtest::ListenerProbe mouse(&told);
    dial->addMouseListener(&mouse);
    dial->addMouseMotionListener(&mouse);
    move(TOP);
    press(TOP);
    drag(LEFT);
    release(LEFT);
    move(ui::Point(250, 150));
    // told stays empty only if the probe was never called for any of these events.
    EXPECT_TRUE(told.empty());
    EXPECT_EQ(1, actions());
    // Removed before the probe goes out of scope, because the dial lives on in the fixture after
    // the test body ends.
    dial->removeMouseListener(&mouse);
    dial->removeMouseMotionListener(&mouse);
}

// An action that closes what the dial lies in: the container held its last
// reference. Checked by the sanitizer build.
TEST_F(DialTurn, AnActionMayTakeTheDialOutOfItsTree)
{
    bool deleted = false;
    dial->deleted = &deleted;
    TestDial* raw = dial.get();
    dial.reset();
    listener.onAction = [&](ui::ActionEvent&) {
        // The dial leaves its tree while its own release is still being handled; the check shows
        // it has not been deleted yet.
        root->remove(raw);
        EXPECT_FALSE(deleted);
    };
    press(TOP);
    drag(LEFT);
    release(LEFT);
    EXPECT_EQ(1, actions());
    EXPECT_EQ(0u, root->getComponentCount());
    // Deletion is seen only after the pending validation has run.
    ui::GetRepaintManager()->validateInvalidComponents();
    EXPECT_TRUE(deleted);
}

TEST(Dial, StartsWithItsOwnModelWithoutTicks)
{
    ToolkitScope toolkit;
    const util::Ref<ui::Dial> dial = util::adopt(new ui::Dial());
    ASSERT_NE(nullptr, dial->getModel());
    // The default model is held by the dial alone.
    EXPECT_EQ(1, dial->getModel()->getRefCount());
    EXPECT_EQ(0u, dial->getTickCount());
    EXPECT_EQ(0u, dial->getSelectedTick());
    EXPECT_EQ(nullptr, dial->getActionCommand());
    EXPECT_TRUE(dial->isEnabled());
    EXPECT_FALSE(dial->isRolloverEnabled());
    EXPECT_EQ(ui::UI_TYPE_DIAL, ui::UiManager::getUiType(dial.get()));
}

TEST(Dial, WithoutAModelIsPassive)
{
    const util::Ref<TestDial> dial = util::adopt(new TestDial());
    dial->setTickCount(2);
    dial->setIcon(1, util::adopt(new SizedIcon(1, 1)).get());
    // Once the model is removed, the getters answer fixed defaults and the setters below have no
    // effect; a release is still accepted.
    dial->setModel(nullptr);
    EXPECT_EQ(0u, dial->getTickCount());
    EXPECT_EQ(0u, dial->getSelectedTick());
    EXPECT_EQ(0.0f, dial->getTickAngle(0));
    EXPECT_EQ(nullptr, dial->getActionCommand());
    EXPECT_TRUE(dial->isEnabled());
    dial->setTickCount(3);
    dial->setTickAngle(0, 1.0f);
    dial->setSelectedTick(0);
    dial->setActionCommand("turn");
    dial->setEnabled(false);
    dial->setRolloverEnabled(true);
    dial->setRolloverEnabled(false);
    EXPECT_EQ(0u, dial->getTickCount());
    EXPECT_TRUE(dial->isEnabled());
    ui::MouseEvent e(dial.get(), ui::MOUSE_EVENT_TYPE_RELEASED, 0, 0, 0, 0, 1, false);
    dial->processEvent(e);
}

TEST(Dial, SettersChangeTheModelAndTellTheDialsListeners)
{
    const util::Ref<TestDial> dial = util::adopt(new TestDial());
    Journal journal;
    WidgetListener listener("dial", &journal);
    listener.onChange = [&dial](ui::ChangeEvent& e) { EXPECT_EQ(dial.get(), e.getSource()); };
    dial->addChangeListener(&listener);
    // Each of the six setters changes the model and reports one change to the dial's listeners,
    // with the dial, not the model, as the source.
    dial->setTickCount(3);
    dial->setTickAngle(2, 45.0f);
    dial->setSelectedTick(2);
    dial->setActionCommand("turn");
    dial->setEnabled(false);
    dial->setRolloverEnabled(true);
    EXPECT_EQ(6u, journal.entries.size());
    EXPECT_EQ(3u, dial->getModel()->getTickCount());
    EXPECT_EQ(45.0f, dial->getTickAngle(2));
    EXPECT_EQ(2u, dial->getSelectedTick());
    EXPECT_STREQ("turn", dial->getActionCommand());
    EXPECT_FALSE(dial->isEnabled());
    EXPECT_FALSE(dial->getModel()->isEnabled());
    // Values equal to the current ones report nothing, so the count stays at 6.
    dial->setTickCount(3);
    dial->setRolloverEnabled(true);
    EXPECT_EQ(6u, journal.entries.size());
    dial->removeChangeListener(&listener);
}

TEST(Dial, IconRowsFollowTheTickCount)
{
    const util::Ref<TestDial> dial = util::adopt(new TestDial());
    dial->setTickCount(3);
    bool deleted[4] = {};
    std::vector<util::Ref<SizedIcon>> icons;
    for (int row = 0; row < ui::Dial::_ICON__count; ++row) {
        icons.push_back(util::adopt(new SizedIcon(1, 1, &deleted[row])));
        dial->setIcon(2, static_cast<ui::Dial::_IconName>(row), icons.back().get());
        // The dial's row adds its reference to the test's own, making 2.
        EXPECT_EQ(2, icons.back()->getRefCount());
    }
    EXPECT_EQ(icons[ui::Dial::_ICON_DISABLED].get(), dial->getDisabledIcon(2));
    EXPECT_EQ(icons[ui::Dial::_ICON_NORMAL].get(), dial->getIcon(2));
    EXPECT_EQ(icons[ui::Dial::_ICON_PRESSED].get(), dial->getPressedIcon(2));
    EXPECT_EQ(icons[ui::Dial::_ICON_ROLLOVER].get(), dial->getRolloverIcon(2));
    EXPECT_EQ(nullptr, dial->getIcon(1));
    dial->setTickCount(5);
    EXPECT_EQ(icons[ui::Dial::_ICON_NORMAL].get(), dial->getIcon(2)) << "growing keeps the icons";
    EXPECT_EQ(nullptr, dial->getIcon(4)) << "new ticks have none";
    // The test drops its references, so the dial's rows hold the last ones.
    icons.clear();
    // Shrinking to 2 removes tick 2 from every row, which frees all of its icons and sets every
    // deleted flag.
    dial->setTickCount(2);
    for (bool d : deleted) {
        EXPECT_TRUE(d) << "shrinking releases the icons of the ticks that are gone";
    }
    bool last = false;
    dial->setPressedIcon(1, util::adopt(new SizedIcon(1, 1, &last)).get());
    // A new model brings new rows, releasing every icon held in the old ones.
    dial->setModel(util::adopt(new ui::DialModel()).get());
    EXPECT_TRUE(last) << "another model, other rows";
    // Nothing to bring to the count: no request.
    dial->repaints = 0;
    dial->updateIcons();
    EXPECT_EQ(0, dial->repaints);
}

TEST(Dial, TheDialReleasesItsModelAndIconsWhenItGoes)
{
    bool deleted = false;
    util::Ref<TestDial> dial = util::adopt(new TestDial());
    // retained adds the test's own reference, so the model outlives the dial.
    const util::Ref<ui::DialModel> model = util::retained(dial->getModel());
    dial->setTickCount(1);
    dial->setIcon(0, util::adopt(new SizedIcon(1, 1, &deleted)).get());
    dial.reset();
    EXPECT_TRUE(deleted);
    EXPECT_EQ(1, model->getRefCount()) << "and stopped listening to it";
    // The dial has stopped listening, so this change reaches no destroyed dial.
    model->setTickCount(2);
}

TEST(Dial, AListenerMaySetTheIconsOfATickJustAdded)
{
    const util::Ref<TestDial> dial = util::adopt(new TestDial());
    const util::Ref<TestDial> twin = util::adopt(new TestDial());
    // Both dials now share one model.
    twin->setModel(dial->getModel());
    const util::Ref<SizedIcon> icon = util::adopt(new SizedIcon(1, 1));
    Journal journal;
    WidgetListener listener("dial", &journal);
    // The first dial's listener is told before the second dial has heard
    // of the new tick.
    listener.onChange = [&](ui::ChangeEvent&) {
        // Runs on each tick count change, when the new tick is the last one.
        const unsigned int last = dial->getTickCount() - 1;
        dial->setIcon(last, icon.get());
        twin->setRolloverIcon(last, icon.get());
        EXPECT_EQ(icon.get(), twin->getRolloverIcon(last));
    };
    dial->addChangeListener(&listener);
    for (unsigned int n = 1; n <= 3; ++n) {
        dial->setTickCount(n);
        EXPECT_EQ(icon.get(), dial->getIcon(n - 1));
        EXPECT_EQ(icon.get(), twin->getRolloverIcon(n - 1));
    }
    // 1 held by the test, plus 3 plain icons on dial and 3 rollover icons on twin, one for each
    // tick added: 7.
    EXPECT_EQ(7, icon->getRefCount());
    dial->removeChangeListener(&listener);
}

TEST(Dial, AListenerMayReplaceTheModelThatTellsIt)
{
    const util::Ref<TestDial> dial = util::adopt(new TestDial());
    ui::DialModel* old = dial->getModel();
    const util::Ref<ui::DialModel> fresh = util::adopt(new ui::DialModel());
    Journal journal;
    WidgetListener listener("dial", &journal);
    // Swaps only once, since setModel reports a change of its own and runs this listener again.
    listener.onChange = [&](ui::ChangeEvent&) {
        if (dial->getModel() == old) {
            dial->setModel(fresh.get());
        }
    };
    dial->addChangeListener(&listener);
    // The dial held the old model's only reference.
    old->setTickCount(2);
    EXPECT_EQ(fresh.get(), dial->getModel());
    EXPECT_EQ(Lines({"dial change", "dial change"}), journal.entries);
    // The fresh model has no ticks, so the count set on the old model is not carried over.
    EXPECT_EQ(0u, dial->getTickCount());
    dial->removeChangeListener(&listener);
}

// Tick 0: plain 10, pressed 11, rollover 12, disabled 13 wide; tick 1: 20 to
// 23. Pressing presses tick 1.
TEST(DialUi, ChoosesTheIconOfTheTickOnShowForTheState)
{
    ToolkitScope toolkit;
    using Setup = std::function<void(ui::Dial&)>;
    const auto press = [](ui::Dial& d) {
        d.getModel()->setPressed(true);
        d.getModel()->setPressedTick(1);
    };
    const auto rollover = [](ui::Dial& d) {
        d.setRolloverEnabled(true);
        d.getModel()->setRollover(true);
    };
    struct Case {
        const char* what;
        Setup setUp;
        int icon;
    };
    // The cases show the precedence: disabled with a disabled icon comes first, then pressed (the
    // pressed tick's pressed icon, else its plain one), then rollover when enabled and given an
    // icon, else the selected tick's plain icon.
    const Case cases[] = {
        {"selected tick", [](ui::Dial&) {}, 10},
        {"pressed: the pressed tick's pressed icon", press, 21},
        {"pressed without a pressed icon: its plain icon",
         [=](ui::Dial& d) {
             d.setPressedIcon(1, nullptr);
             press(d);
         },
         20},
        {"a pressed tick only counts while pressed", [](ui::Dial& d) { d.getModel()->setPressedTick(1); }, 10},
        {"rolled over", rollover, 12},
        {"rolled over while rollover is off", [](ui::Dial& d) { d.getModel()->setRollover(true); }, 10},
        {"rolled over without a rollover icon",
         [=](ui::Dial& d) {
             d.setRolloverIcon(0, nullptr);
             rollover(d);
         },
         10},
        {"pressed and rolled over",
         [=](ui::Dial& d) {
             rollover(d);
             press(d);
         },
         21},
        {"disabled", [](ui::Dial& d) { d.setEnabled(false); }, 13},
        {"disabled and rolled over",
         [=](ui::Dial& d) {
             rollover(d);
             d.setEnabled(false);
         },
         13},
        {"disabled without a disabled icon",
         [](ui::Dial& d) {
             d.setDisabledIcon(0, nullptr);
             d.setEnabled(false);
         },
         10},
        {"no model", [](ui::Dial& d) { d.setModel(nullptr); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh dial for each case, so one case's state never carries into the next.
        const util::Ref<ui::Dial> dial = util::adopt(new ui::Dial());
        dial->setBounds(0, 0, 40, 40);
        dial->setTickCount(2);
        for (unsigned int tickNo = 0; tickNo < 2; ++tickNo) {
            const int base = 10 * (tickNo + 1);
            dial->setIcon(tickNo, util::adopt(new SizedIcon(base, 5)).get());
            dial->setPressedIcon(tickNo, util::adopt(new SizedIcon(base + 1, 5)).get());
            dial->setRolloverIcon(tickNo, util::adopt(new SizedIcon(base + 2, 5)).get());
            dial->setDisabledIcon(tickNo, util::adopt(new SizedIcon(base + 3, 5)).get());
        }
        c.setUp(*dial);
        // Without a model nothing is painted and the expected list is empty.
        EXPECT_EQ(0 != c.icon ? std::vector<int>({c.icon}) : std::vector<int>(), paintedIcons(*dial));
        // The sizes are the icon's.
        EXPECT_EQ(ui::Dimension(c.icon, 0 != c.icon ? 5 : 0), dial->getPreferredSize());
        // Minimum and maximum size are both the preferred size, which is the chosen icon's.
        EXPECT_EQ(dial->getPreferredSize(), dial->getMinimumSize());
        EXPECT_EQ(dial->getPreferredSize(), dial->getMaximumSize());
    }
}

TEST(DialUi, PaintsTheBackgroundThenTheIconAtTheTopLeft)
{
    ToolkitScope toolkit;
    const util::Ref<ui::Dial> dial = util::adopt(new ui::Dial());
    dial->setBounds(5, 5, 40, 30);
    dial->setTickCount(1);
    dial->setIcon(0, util::adopt(new SizedIcon(16, 12)).get());
    RecordingGraphics g;
    g.recordPattern = true;
    dial->paint(g);
    // The background fills the whole 40 x 30 bounds from (0, 0) in the dial's own coordinates,
    // then the 16 x 12 icon appears at the top-left, both in the same grey.
    EXPECT_EQ(Lines({"fillRect 0 0 40 30 at 0 0 in 0.5 0.5 0.5 1", "drawOval 0 0 16 12 at 0 0 in 0.5 0.5 0.5 1"}),
              g.calls);
}

using DialDeathTest = ::testing::Test;

TEST_F(DialDeathTest, IconsOfTicksThatDoNotExistStopTheProcess)
{
    const util::Ref<TestDial> dial = util::adopt(new TestDial());
    // Each message names the failing function: setPressedIcon fails inside setIcon, and the
    // getters fail inside iconAt.
    EXPECT_DEATH(dial->setIcon(0, nullptr), "\\(tickNo < getTickCount\\(\\)\\), function setIcon");
    dial->setTickCount(2);
    EXPECT_DEATH(dial->getIcon(2), "\\(tickNo < getTickCount\\(\\)\\), function iconAt");
    EXPECT_DEATH(dial->setPressedIcon(2, nullptr), "\\(tickNo < getTickCount\\(\\)\\), function setIcon");
    EXPECT_DEATH(dial->setIcon(1, ui::Dial::_ICON__count, nullptr), "\\(name < _ICON__count\\), function setIcon");
    // Without a model the tick count is 0, so even tick 0 is out of range.
    dial->setModel(nullptr);
    EXPECT_DEATH(dial->getRolloverIcon(0), "\\(tickNo < getTickCount\\(\\)\\), function iconAt");
}

TEST_F(DialDeathTest, TheDelegateTakesOnlyDials)
{
    const util::Ref<ui::DialUi> ui = util::adopt(new ui::DialUi());
    const util::Ref<qorvtest::ProbeComponent> other = util::adopt(new qorvtest::ProbeComponent());
    RecordingGraphics g;
    // DialUi asserts that its component is a Dial, both for sizing and for painting.
    EXPECT_DEATH(ui->getPreferredSize(*other), "\\(0 != dial\\), function getPreferredSize");
    EXPECT_DEATH(ui->paint(g, *other), "\\(0 != dial\\), function paint");
}

// Hooks for the shared listener-registry suite: how to make a dial, and how to fire each event
// kind, paired below with the add and remove methods under test.
struct MakeDial {
    static util::Ref<TestDial> make() { return util::adopt(new TestDial()); }
};
struct FireAction {
    static void fire(ui::Dial& dial) { dial.notifyActionEvent(); }
};
struct FireChange {
    static void fire(ui::Dial& dial) { dial.notifyChangeEvent(); }
};
using DialRegistries =
    ::testing::Types<qorvtest::NotifyingRegistry<MakeDial, &ui::Dial::addActionListener,
                                                 &ui::Dial::removeActionListener, FireAction>,
                     qorvtest::NotifyingRegistry<MakeDial, &ui::Dial::addChangeListener,
                                                 &ui::Dial::removeChangeListener, FireChange>>;

}

namespace qorvtest {
// Runs the shared ListenerRegistry tests once for action listeners and once for change listeners.
INSTANTIATE_TYPED_TEST_SUITE_P(Dial, ListenerRegistry, DialRegistries);
}
