/*
 * Tests the dial model's change events, its tick angles, its action command, its closest-tick
 * search and its tick-count limits, and how it dies on bad tick numbers. Each test builds a fresh
 * reference-counted model and records events through a journal-backed WidgetListener. The table
 * test runs a setup step before attaching the listener, so that only the action under test is
 * counted. It then compares a one-line state summary with the expected text. The model is also
 * plugged into the shared typed listener-registry suite.
 */
#include "support/componentprobes.h"
#include "support/listenerregistry.h"
#include "support/logcapture.h"
#include "support/widgetprobes.h"

#include "ui/dialmodel.h"
#include "util/ref.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using qorvtest::Journal;
using qorvtest::WidgetListener;

// "ticks 3 selected 1 pressed 1 +pressed +rollover -enabled".
std::string state(const ui::DialModel& model)
{
    // Numbers always appear in the order ticks, selected, pressed, and the flags follow in a fixed
    // order, so expected strings can be compared exactly; an enabled model adds no flag, which
    // keeps the common case short.
    std::string text = "ticks " + std::to_string(model.getTickCount()) + " selected " +
                       std::to_string(model.getSelectedTick()) + " pressed " + std::to_string(model.getPressedTick());
    if (model.isPressed()) {
        text += " +pressed";
    }
    if (model.isRollover()) {
        text += " +rollover";
    }
    if (!model.isEnabled()) {
        text += " -enabled";
    }
    return text;
}

using Step = std::function<void(ui::DialModel&)>;

// Shared setup and action: four ticks on a new model is a real change, and repeating it is a
// no-op.
void fourTicks(ui::DialModel& m)
{
    m.setTickCount(4);
}

// The tick count is set before disabling, so the cases built on this start with ticks to press and
// select.
void disabledWithFourTicks(ui::DialModel& m)
{
    m.setTickCount(4);
    m.setEnabled(false);
}

TEST(DialModel, ChangesAndRefusalsAreOneEventOrNone)
{
    // One scenario: an optional setup that runs unobserved, the action that is observed, the
    // number of change events the action must fire (0 for a refused or unchanged call), and the
    // state text afterwards.
    struct Case {
        const char* what;
        Step setUp;
        Step act;
        int events;
        const char* after;
    };
    // Worked example for the shrink rows: with selected 1 and pressed 3, shrinking to 3 ticks
    // leaves pressed 3 out of range, so it falls back to the selection (1); with selected 2,
    // shrinking to 2 resets both to 0. Either way the shrink is still one event. Disabling refuses
    // presses but not selection or rollover.
    const Case cases[] = {
        {"ticks", {}, fourTicks, 1, "ticks 4 selected 0 pressed 0"},
        {"the same ticks", fourTicks, fourTicks, 0, "ticks 4 selected 0 pressed 0"},
        {"selecting presses too", fourTicks, [](ui::DialModel& m) { m.setSelectedTick(2); }, 1,
         "ticks 4 selected 2 pressed 2"},
        {"selecting the selected tick", fourTicks, [](ui::DialModel& m) { m.setSelectedTick(0); }, 0,
         "ticks 4 selected 0 pressed 0"},
        {"selecting while disabled", disabledWithFourTicks, [](ui::DialModel& m) { m.setSelectedTick(3); }, 1,
         "ticks 4 selected 3 pressed 3 -enabled"},
        {"pressing a tick", fourTicks, [](ui::DialModel& m) { m.setPressedTick(1); }, 1,
         "ticks 4 selected 0 pressed 1"},
        {"pressing a tick while disabled", disabledWithFourTicks, [](ui::DialModel& m) { m.setPressedTick(1); }, 0,
         "ticks 4 selected 0 pressed 0 -enabled"},
        {"pressing", {}, [](ui::DialModel& m) { m.setPressed(true); }, 1, "ticks 0 selected 0 pressed 0 +pressed"},
        {"pressing while disabled", disabledWithFourTicks, [](ui::DialModel& m) { m.setPressed(true); }, 0,
         "ticks 4 selected 0 pressed 0 -enabled"},
        {"rollover, also while disabled", disabledWithFourTicks, [](ui::DialModel& m) { m.setRollover(true); }, 1,
         "ticks 4 selected 0 pressed 0 +rollover -enabled"},
        {"disabling clears nothing",
         [](ui::DialModel& m) {
             m.setPressed(true);
             m.setRollover(true);
         },
         [](ui::DialModel& m) { m.setEnabled(false); }, 1, "ticks 0 selected 0 pressed 0 +pressed +rollover -enabled"},
        {"growing keeps the selection",
         [](ui::DialModel& m) {
             m.setTickCount(3);
             m.setSelectedTick(2);
         },
         [](ui::DialModel& m) { m.setTickCount(5); }, 1, "ticks 5 selected 2 pressed 2"},
        {"shrinking below the selection resets it",
         [](ui::DialModel& m) {
             m.setTickCount(3);
             m.setSelectedTick(2);
         },
         [](ui::DialModel& m) { m.setTickCount(2); }, 1, "ticks 2 selected 0 pressed 0"},
        {"shrinking below the pressed tick brings it to the selection",
         [](ui::DialModel& m) {
             m.setTickCount(4);
             m.setSelectedTick(1);
             m.setPressedTick(3);
         },
         [](ui::DialModel& m) { m.setTickCount(3); }, 1, "ticks 3 selected 1 pressed 1"},
        {"also on a disabled model",
         [](ui::DialModel& m) {
             m.setTickCount(4);
             m.setPressedTick(3);
             m.setEnabled(false);
         },
         [](ui::DialModel& m) { m.setTickCount(2); }, 1, "ticks 2 selected 0 pressed 0 -enabled"},
        {"shrinking above both keeps them",
         [](ui::DialModel& m) {
             m.setTickCount(4);
             m.setSelectedTick(1);
             m.setPressedTick(2);
         },
         [](ui::DialModel& m) { m.setTickCount(3); }, 1, "ticks 3 selected 1 pressed 2"},
        {"no ticks", fourTicks, [](ui::DialModel& m) { m.setTickCount(0); }, 1, "ticks 0 selected 0 pressed 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new model per case keeps each row's outcome independent of the rows before it.
        const util::Ref<ui::DialModel> model = util::adopt(new ui::DialModel());
        // An empty std::function means there is no setup, as in the "ticks" and "pressing" rows.
        if (c.setUp) {
            c.setUp(*model);
        }
        Journal journal;
        WidgetListener listener("model", &journal);
        // Each event must name this very model as its source, not just any object.
        listener.onChange = [&model](ui::ChangeEvent& e) { EXPECT_EQ(model.get(), e.getSource()); };
        model->addChangeListener(&listener);
        c.act(*model);
        // Comparing the journal size checks that several internal updates (selection plus pressed
        // tick, count plus clamping) are merged into a single event.
        EXPECT_EQ(static_cast<std::size_t>(c.events), journal.entries.size());
        EXPECT_EQ(c.after, state(*model));
        // The listener is declared after the model, so it is destroyed first; removing it here
        // leaves the model with no pointer to it.
        model->removeChangeListener(&listener);
    }
}

TEST(DialModel, AnglesSurviveGrowingAndShrinkingAndNewTicksStartAtZero)
{
    const util::Ref<ui::DialModel> model = util::adopt(new ui::DialModel());
    model->setTickCount(3);
    // New ticks must start at angle 0. They are then set to 10, 20 and 30.
    for (unsigned int tickNo = 0; tickNo < 3; ++tickNo) {
        EXPECT_EQ(0.0f, model->getTickAngle(tickNo));
        model->setTickAngle(tickNo, 10.0f * (tickNo + 1));
    }
    // Growing to 5 keeps all three angles. Shrinking to 2 drops tick 2's angle of 30, so growing
    // back to 4 gives ticks 2 and 3 a fresh 0 instead of a leftover value.
    model->setTickCount(5);
    model->setTickCount(2);
    model->setTickCount(4);
    EXPECT_EQ(10.0f, model->getTickAngle(0));
    EXPECT_EQ(20.0f, model->getTickAngle(1));
    EXPECT_EQ(0.0f, model->getTickAngle(2));
    EXPECT_EQ(0.0f, model->getTickAngle(3));
}

TEST(DialModel, AnAngleChangesOnlyWhenItDiffersAndANanAlwaysDoes)
{
    const util::Ref<ui::DialModel> model = util::adopt(new ui::DialModel());
    model->setTickCount(1);
    Journal journal;
    WidgetListener listener("model", &journal);
    model->addChangeListener(&listener);
    // The second identical 90 must not fire, which leaves one event.
    model->setTickAngle(0, 90.0f);
    model->setTickAngle(0, 90.0f);
    EXPECT_EQ(1u, journal.entries.size());
    // NaN never compares equal, not even to itself, so each NaN store counts as a change: 1 + 2 =
    // 3 events.
    model->setTickAngle(0, NAN);
    model->setTickAngle(0, NAN);
    EXPECT_EQ(3u, journal.entries.size());
    EXPECT_TRUE(std::isnan(model->getTickAngle(0)));
    model->removeChangeListener(&listener);
}

TEST(DialModel, ActionCommandsCompareByTextAndNullOnlyEqualsNull)
{
    const util::Ref<ui::DialModel> model = util::adopt(new ui::DialModel());
    Journal journal;
    WidgetListener listener("model", &journal);
    model->addChangeListener(&listener);
    // Disabling fires an event before the journal is cleared, so only the command calls below are
    // counted.
    model->setEnabled(false);
    journal.entries.clear();
    // Expected events: null while already null gives none; the first "" gives one; the second ""
    // and a different pointer to an equal empty temporary give none, since comparison is by text;
    // "turn", "urn" and null give one each, for 4.
    model->setActionCommand(nullptr);
    model->setActionCommand("");
    model->setActionCommand(std::string("").c_str());
    model->setActionCommand("turn");
    // Passes a pointer into the model's own current string; the expected "urn" shows the new text
    // is taken correctly even though it points into the old one.
    model->setActionCommand(model->getActionCommand() + 1);
    EXPECT_STREQ("urn", model->getActionCommand());
    model->setActionCommand(nullptr);
    EXPECT_EQ(nullptr, model->getActionCommand());
    EXPECT_EQ(4u, journal.entries.size()) << "empty, turn, urn, null";
    model->removeChangeListener(&listener);
}

TEST(DialModel, TheClosestTickIsByPlainDifferenceAndTheLowerOnATie)
{
    const util::Ref<ui::DialModel> model = util::adopt(new ui::DialModel());
    // With no ticks the search returns 0 rather than failing.
    EXPECT_EQ(0u, model->getClosestTick(123.0f)) << "no ticks";
    model->setTickCount(4);
    for (unsigned int tickNo = 0; tickNo < 4; ++tickNo) {
        // Ticks sit at 0, 90, 180 and 270.
        model->setTickAngle(tickNo, 90.0f * tickNo);
    }
    const struct {
        float angle;
        unsigned int tick;
    } cases[] = {
        {0, 0},     {44, 0},    {45, 0},  {46, 1},   {135, 1}, {136, 2},
        {350, 3},   {400, 3},   {-10, 0}, {-1000, 0}, {NAN, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.tick, model->getClosestTick(c.angle)) << c.angle;
    }
}

TEST(DialModel, TooManyTicksAreRefusedWithAWarning)
{
    const util::Ref<ui::DialModel> model = util::adopt(new ui::DialModel());
    // 65536 is the largest count accepted.
    model->setTickCount(65536);
    EXPECT_EQ(65536u, model->getTickCount());
    qorvtest::LogCapture log;
    // The maximum unsigned value is refused: one warning line is logged and the count keeps its
    // earlier value.
    model->setTickCount(4294967295u);
    EXPECT_EQ(std::vector<std::string>({"WARNING: DialModel::setTickCount: 4294967295 ticks are more than 65536."}),
              log.lines());
    EXPECT_EQ(65536u, model->getTickCount());
}

using DialModelDeathTest = ::testing::Test;

TEST_F(DialModelDeathTest, TicksAtOrBeyondTheCountStopTheProcess)
{
    const util::Ref<ui::DialModel> model = util::adopt(new ui::DialModel());
    // Any tick number at or past the count, including 0 on a model with no ticks, must abort with
    // the assertion text naming the function.
    EXPECT_DEATH(model->getTickAngle(0), "\\(tickNo < m_nTicks\\), function getTickAngle");
    model->setTickCount(2);
    EXPECT_DEATH(model->getTickAngle(2), "\\(tickNo < m_nTicks\\), function getTickAngle");
    EXPECT_DEATH(model->setTickAngle(2, 0.0f), "\\(tickNo < m_nTicks\\), function setTickAngle");
    EXPECT_DEATH(model->setSelectedTick(2), "\\(tickNo < m_nTicks\\), function setSelectedTick");
}

struct MakeModel {
    // Factory for the shared registry suite; each test there gets its own model.
    static util::Ref<ui::DialModel> make() { return util::adopt(new ui::DialModel()); }
};
struct ToggleRollover {
    // Flipping rollover always produces a real change, and rollover changes even on a disabled
    // model, so each fire is sure to notify.
    static void fire(ui::DialModel& model) { model.setRollover(!model.isRollover()); }
};
using DialModelRegistries =
    ::testing::Types<qorvtest::NotifyingRegistry<MakeModel, &ui::DialModel::addChangeListener,
                                                 &ui::DialModel::removeChangeListener, ToggleRollover>>;

}

namespace qorvtest {
// Runs the generic listener-registry tests with the dial model's add and remove operations.
INSTANTIATE_TYPED_TEST_SUITE_P(DialModel, ListenerRegistry, DialModelRegistries);
}
