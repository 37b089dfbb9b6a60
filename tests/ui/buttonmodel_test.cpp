/*
 * Tests the button model's state flags, its action command and its change notifications, using
 * listeners that record into a journal. The table-driven tests build a fresh model for each case
 * and may put it in a starting state before the listener is attached, so only the events caused by
 * the step under test are counted. They then check the journal size and a text rendering of the
 * flags. Other tests check that the action command is held as the model's own copy and that a
 * model whose last reference is dropped mid-notification still reaches every listener. The shared
 * listener-registry suite is instantiated for the model, using a selection toggle as its firing
 * step.
 */
#include "support/componentprobes.h"
#include "support/listenerregistry.h"
#include "support/widgetprobes.h"

#include "ui/buttonmodel.h"
#include "util/ref.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using qorvtest::Journal;
using qorvtest::WidgetListener;

// "armed pressed rollover selected disabled", the flags that are set.
std::string flags(const ui::ButtonModel& model)
{
    // Set flags are appended with single spaces in a fixed order, so an empty result means an
    // enabled model with no flag set, and a selected, disabled model gives "selected disabled".
    std::string text;
    const auto add = [&text](bool set, const char* name) {
        if (set) {
            text += text.empty() ? name : std::string(" ") + name;
        }
    };
    add(model.isArmed(), "armed");
    add(model.isPressed(), "pressed");
    add(model.isRollover(), "rollover");
    add(model.isSelected(), "selected");
    add(!model.isEnabled(), "disabled");
    return text;
}

using Step = std::function<void(ui::ButtonModel&)>;

// Sets each flag that a disabled model refuses, so the disabling case can show that only selection
// survives.
void setAll(ui::ButtonModel& m)
{
    m.setArmed(true);
    m.setPressed(true);
    m.setRollover(true);
    m.setSelected(true);
}

void disable(ui::ButtonModel& m)
{
    m.setEnabled(false);
}

TEST(ButtonModel, ChangesAndRefusalsAreOneEventOrNone)
{
    struct Case {
        const char* what;
        Step setUp;
        Step act;
        int events;
        const char* after;
    };
    // An empty setUp skips preparation, events counts change notifications from act alone, and
    // after is the expected flags text.
    const Case cases[] = {
        {"arming", {}, [](ui::ButtonModel& m) { m.setArmed(true); }, 1, "armed"},
        {"pressing", {}, [](ui::ButtonModel& m) { m.setPressed(true); }, 1, "pressed"},
        {"rolling over", {}, [](ui::ButtonModel& m) { m.setRollover(true); }, 1, "rollover"},
        {"selecting", {}, [](ui::ButtonModel& m) { m.setSelected(true); }, 1, "selected"},
        {"arming an armed model", [](ui::ButtonModel& m) { m.setArmed(true); },
         [](ui::ButtonModel& m) { m.setArmed(true); }, 0, "armed"},
        {"clearing a clear flag", {}, [](ui::ButtonModel& m) { m.setSelected(false); }, 0, ""},
        {"disabled refuses armed", disable, [](ui::ButtonModel& m) { m.setArmed(true); }, 0, "disabled"},
        {"disabled refuses pressed", disable, [](ui::ButtonModel& m) { m.setPressed(true); }, 0, "disabled"},
        {"disabled refuses rollover", disable, [](ui::ButtonModel& m) { m.setRollover(true); }, 0, "disabled"},
        {"disabled refuses selected", disable, [](ui::ButtonModel& m) { m.setSelected(true); }, 0, "disabled"},
        {"disabling clears all but selected, once", setAll, disable, 1, "selected disabled"},
        {"disabled keeps its selection", [](ui::ButtonModel& m) { m.setSelected(true), disable(m); },
         [](ui::ButtonModel& m) { m.setSelected(false); }, 0, "selected disabled"},
        {"enabling", disable, [](ui::ButtonModel& m) { m.setEnabled(true); }, 1, ""},
        {"enabling an enabled model", {}, [](ui::ButtonModel& m) { m.setEnabled(true); }, 0, ""},
        {"disabling a disabled model", disable, disable, 0, "disabled"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const util::Ref<ui::ButtonModel> model = util::adopt(new ui::ButtonModel());
        // setUp runs before the listener is attached, so its own notifications never reach the
        // journal.
        if (c.setUp) {
            c.setUp(*model);
        }
        Journal journal;
        WidgetListener listener("model", &journal);
        // Every event must name this model as its source, not a copy or wrapper.
        listener.onChange = [&model](ui::ChangeEvent& e) { EXPECT_EQ(model.get(), e.getSource()); };
        model->addChangeListener(&listener);
        c.act(*model);
        EXPECT_EQ(static_cast<std::size_t>(c.events), journal.entries.size());
        EXPECT_EQ(c.after, flags(*model));
        // Detaching here means the model no longer refers to the listener, which is destroyed at
        // the end of this iteration.
        model->removeChangeListener(&listener);
    }
}

TEST(ButtonModel, ActionCommandsCompareByTextAndNullOnlyEqualsNull)
{
    struct Case {
        const char* before;
        const char* after;
        bool changes;
    };
    // Null and the empty string are distinct: empty to null and null to empty each count as one
    // change, while two nulls or two empty strings are equal.
    const Case cases[] = {
        {nullptr, "go", true}, {"go", "go", false},  {"go", "stop", true}, {"go", nullptr, true},
        {nullptr, nullptr, false}, {"", nullptr, true}, {nullptr, "", true}, {"", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.before ? c.before : "(null)") + " to " + (c.after ? c.after : "(null)"));
        const util::Ref<ui::ButtonModel> model = util::adopt(new ui::ButtonModel());
        model->setActionCommand(c.before);
        // The model keeps a copy of its own, and is disabled: commands are
        // not refused.
        model->setEnabled(false);
        Journal journal;
        WidgetListener listener("model", &journal);
        model->addChangeListener(&listener);
        // The new text is passed from this local buffer, so the pointer comparison below shows
        // that the model stores it elsewhere.
        std::string after = c.after ? c.after : "";
        model->setActionCommand(c.after ? after.c_str() : nullptr);
        EXPECT_EQ(c.changes ? 1u : 0u, journal.entries.size());
        if (c.after) {
            ASSERT_NE(nullptr, model->getActionCommand());
            // The getter must not hand back the caller's buffer, which proves the model made its
            // own copy.
            EXPECT_NE(after.c_str(), model->getActionCommand());
            EXPECT_STREQ(c.after, model->getActionCommand());
        } else {
            EXPECT_EQ(nullptr, model->getActionCommand());
        }
        model->removeChangeListener(&listener);
    }
}

// The second call passes the held pointer itself and the third passes a pointer one character into
// it, turning "play" into "lay"; both only work if the new text is read before the old storage is
// released.
TEST(ButtonModel, ACommandTakenFromTheHeldOneIsCopiedBeforeTheOldIsFreed)
{
    const util::Ref<ui::ButtonModel> model = util::adopt(new ui::ButtonModel());
    model->setActionCommand("play");
    model->setActionCommand(model->getActionCommand());
    EXPECT_STREQ("play", model->getActionCommand());
    model->setActionCommand(model->getActionCommand() + 1);
    EXPECT_STREQ("lay", model->getActionCommand());
}

// A model whose last reference a listener drops while it is telling its
// listeners.
class DyingModel : public ui::ButtonModel {
public:
    // Writes to a flag owned by the test, so deleted must point at it before the model can be
    // destroyed.
    ~DyingModel() override { *deleted = true; }
    bool* deleted = 0;
};

TEST(ButtonModel, StaysAliveUntilEveryListenerHasBeenTold)
{
    bool deleted = false;
    util::Ref<DyingModel> model = util::adopt(new DyingModel());
    model->deleted = &deleted;
    Journal journal;
    WidgetListener first("first", &journal);
    WidgetListener second("second", &journal);
    // The first listener drops the test's only Ref while notification is under way, yet the model
    // must still be alive here and when the second listener runs.
    first.onChange = [&](ui::ChangeEvent&) {
        model.reset();
        EXPECT_FALSE(deleted);
    };
    second.onChange = [&](ui::ChangeEvent&) { EXPECT_FALSE(deleted); };
    model->addChangeListener(&first);
    model->addChangeListener(&second);
    // The call below goes through a raw pointer because model is reset inside the callback.
    ui::ButtonModel* raw = model.get();
    raw->setSelected(true);
    // After the last listener returns, nothing holds the model any longer, so it has been
    // destroyed by the time setSelected returns.
    EXPECT_TRUE(deleted);
    // Listeners are told in the order they were added, and each is told once.
    EXPECT_EQ(std::vector<std::string>({"first change", "second change"}), journal.entries);
}

// These are the factory and firing hooks for the shared registry suite; flipping the selection of
// an enabled model always changes it, so each fire emits exactly one event.
struct MakeModel {
    static util::Ref<ui::ButtonModel> make() { return util::adopt(new ui::ButtonModel()); }
};
struct ToggleModel {
    static void fire(ui::ButtonModel& model) { model.setSelected(!model.isSelected()); }
};
using ButtonModelRegistries =
    ::testing::Types<qorvtest::NotifyingRegistry<MakeModel, &ui::ButtonModel::addChangeListener,
                                                 &ui::ButtonModel::removeChangeListener, ToggleModel>>;

}

namespace qorvtest {
// Runs every ListenerRegistry test against the button model's add and remove listener methods.
INSTANTIATE_TYPED_TEST_SUITE_P(ButtonModel, ListenerRegistry, ButtonModelRegistries);
}
