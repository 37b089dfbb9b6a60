/*
 * Tests the shared button base through a thin subclass wrapped in CountingWidget, so a case can
 * compare the repaint and revalidate requests a setter makes with the change events a
 * WidgetListener journals. The cases cover the defaults, which setters announce a change and which
 * stay silent on equal values, and the reference counts that icons and models get as they are set,
 * replaced and released. Other cases cover a button with no model and the order of change and
 * action events once the model is pressed and armed. Several let a listener drop the button or
 * swap its model while it is being told, and watch deletion flags to see when things are freed.
 * The shared listener-registry tests are instantiated for both listener lists.
 */
#include "support/componentprobes.h"
#include "support/listenerregistry.h"
#include "support/widgetprobes.h"

#include "ui/abstractbutton.h"
#include "ui/buttonmodel.h"
#include "util/ref.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using qorvtest::CountingWidget;
using qorvtest::Journal;
using qorvtest::SizedIcon;
using qorvtest::WidgetListener;

// The shared base on its own; its notifications are public.
class TestButton : public ui::AbstractButton {
public:
    // Gives the base a null first argument and defaults the text to "OK", the text most cases
    // compare against.
    explicit TestButton(const char* text = "OK")
        : ui::AbstractButton(0, text)
    {
    }
};
using Button = CountingWidget<TestButton>;

// A model that raises a flag from its destructor, so a test can see the exact moment the button's
// release frees it.
class CountingModel : public ui::ButtonModel {
public:
    ~CountingModel() override
    {
        if (0 != deleted) {
            *deleted = true;
        }
    }
    // Null by default, and then the destructor writes nothing.
    bool* deleted = 0;
};

TEST(AbstractButton, StartsWithItsOwnModelAndTheDefaults)
{
    // A local array, so the test can compare its address with the button's and show that the
    // button keeps its own copy of the text.
    const char text[] = "OK";
    const util::Ref<Button> button = util::adopt(new Button(text));
    ASSERT_NE(nullptr, button->getModel());
    // The button's own model has no other holder, so its count is 1.
    EXPECT_EQ(1, button->getModel()->getRefCount());
    EXPECT_NE(text, button->getText());
    EXPECT_STREQ("OK", button->getText());
    EXPECT_EQ(ui::ALIGN_HORIZONTAL_RIGHT, button->getHorizontalAlignment());
    EXPECT_EQ(ui::ALIGN_HORIZONTAL_RIGHT, button->getHorizontalTextAlignment());
    EXPECT_EQ(ui::ALIGN_VERTICAL_CENTER, button->getVerticalAlignment());
    EXPECT_EQ(ui::ALIGN_VERTICAL_CENTER, button->getVerticalTextAlignment());
    EXPECT_EQ(ui::Insets(3, 3, 3, 3), button->getMargin());
    EXPECT_EQ(4, button->getIconTextGap());
    EXPECT_FALSE(button->isRolloverEnabled());
    EXPECT_TRUE(button->isEnabled());
    EXPECT_FALSE(button->isSelected());
    EXPECT_EQ(nullptr, button->getActionCommand());
    EXPECT_EQ(nullptr, button->getIcon());
    // A null text is kept as null and is not turned into an empty string.
    EXPECT_EQ(nullptr, util::adopt(new Button(nullptr))->getText());
}

TEST(AbstractButton, SettersTellRevalidateAndRepaintOnlyOnRealChanges)
{
    const util::Ref<SizedIcon> icon = util::adopt(new SizedIcon(4, 4));
    // Each case runs on a fresh button with one change listener, so counts never carry over.
    // changes is the number of journal lines expected, and revalidates is expected for both the
    // revalidate and the repaint count.
    struct Case {
        const char* what;
        std::function<void(Button&)> act;
        int changes;
        int revalidates;
    };
    // "equal text" builds "OK" in a temporary std::string, so only a comparison of characters
    // keeps it silent. "the same command" passes null where the fresh model has no command. In
    // "another model" the only reference outside the button is a temporary Ref that ends with the
    // statement.
    const Case cases[] = {
        {"new text", [](Button& b) { b.setText("Cancel"); }, 1, 1},
        {"equal text", [](Button& b) { b.setText(std::string("OK").c_str()); }, 0, 0},
        {"null text", [](Button& b) { b.setText(nullptr); }, 1, 1},
        {"new margin", [](Button& b) { b.setMargin(ui::Insets(3, 3, 3, 4)); }, 1, 1},
        {"equal margin", [](Button& b) { b.setMargin(ui::Insets(3, 3, 3, 3)); }, 0, 0},
        {"new gap", [](Button& b) { b.setIconTextGap(0); }, 1, 1},
        {"equal gap", [](Button& b) { b.setIconTextGap(4); }, 0, 0},
        {"new alignment", [](Button& b) { b.setHorizontalAlignment(ui::ALIGN_HORIZONTAL_LEFT); }, 1, 1},
        {"equal alignment", [](Button& b) { b.setHorizontalAlignment(ui::ALIGN_HORIZONTAL_RIGHT); }, 0, 0},
        {"new text alignment", [](Button& b) { b.setHorizontalTextAlignment(ui::ALIGN_HORIZONTAL_CENTER); }, 1, 1},
        {"new vertical alignment", [](Button& b) { b.setVerticalAlignment(ui::ALIGN_VERTICAL_TOP); }, 1, 1},
        {"equal vertical alignment", [](Button& b) { b.setVerticalAlignment(ui::ALIGN_VERTICAL_CENTER); }, 0, 0},
        {"new vertical text alignment", [](Button& b) { b.setVerticalTextAlignment(ui::ALIGN_VERTICAL_BOTTOM); },
         1, 1},
        {"rollover on", [](Button& b) { b.setRolloverEnabled(true); }, 1, 1},
        {"rollover off when off", [](Button& b) { b.setRolloverEnabled(false); }, 0, 0},
        // Icons revalidate but tell nobody.
        {"an icon", [&icon](Button& b) { b.setPressedIcon(icon.get()); }, 0, 1},
        {"no icon where there is none", [](Button& b) { b.setPressedIcon(nullptr); }, 0, 0},
        // The model's changes reach the button's listeners.
        {"selected", [](Button& b) { b.setSelected(true); }, 1, 1},
        {"disabled", [](Button& b) { b.setEnabled(false); }, 1, 1},
        {"a command", [](Button& b) { b.setActionCommand("go"); }, 1, 1},
        {"the same command", [](Button& b) { b.setActionCommand(nullptr); }, 0, 0},
        {"another model", [](Button& b) { b.setModel(util::adopt(new ui::ButtonModel()).get()); }, 1, 1},
        {"the same model", [](Button& b) { b.setModel(b.getModel()); }, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const util::Ref<Button> button = util::adopt(new Button("OK"));
        Journal journal;
        WidgetListener listener("button", &journal);
        // Every change event must name the button as its source, including the events the model
        // raises, as in "selected".
        listener.onChange = [&button](ui::ChangeEvent& e) { EXPECT_EQ(button.get(), e.getSource()); };
        button->addChangeListener(&listener);
        c.act(*button);
        // Only change lines can appear here, because no action listener is added.
        EXPECT_EQ(static_cast<std::size_t>(c.changes), journal.entries.size());
        EXPECT_EQ(c.revalidates, button->revalidates);
        // Each revalidating setter is expected to repaint exactly once as well, so one expected
        // count serves both.
        EXPECT_EQ(c.revalidates, button->repaints);
        button->removeChangeListener(&listener);
    }
}

// getText() + 1 points into the button's own buffer, so "Stop" advanced by one character is "top".
// setText has to copy it before the old text goes.
TEST(AbstractButton, TextTakenFromTheHeldOneIsCopiedBeforeTheOldIsFreed)
{
    const util::Ref<Button> button = util::adopt(new Button("Stop"));
    button->setText(button->getText() + 1);
    EXPECT_STREQ("top", button->getText());
}

// Fills the seven icon slots one more per round, checking the getter, the reference the button
// takes and that no other slot is touched.
TEST(AbstractButton, EachIconHasItsSlotAndIsCountedWhileShown)
{
    using Setter = void (ui::AbstractButton::*)(ui::Icon*);
    using Getter = ui::Icon* (ui::AbstractButton::*)() const;
    // Pairs each slot's enum value with its named setter and getter through member pointers, so
    // one loop can test them all.
    struct Slot {
        ui::AbstractButton::_IconName name;
        Setter set;
        Getter get;
    };
    const Slot slots[] = {
        {ui::AbstractButton::_ICON_DISABLED, &ui::AbstractButton::setDisabledIcon,
         &ui::AbstractButton::getDisabledIcon},
        {ui::AbstractButton::_ICON_DISABLED_SELECTED, &ui::AbstractButton::setDisabledSelectedIcon,
         &ui::AbstractButton::getDisabledSelectedIcon},
        {ui::AbstractButton::_ICON_NORMAL, &ui::AbstractButton::setIcon, &ui::AbstractButton::getIcon},
        {ui::AbstractButton::_ICON_PRESSED, &ui::AbstractButton::setPressedIcon,
         &ui::AbstractButton::getPressedIcon},
        {ui::AbstractButton::_ICON_ROLLOVER, &ui::AbstractButton::setRolloverIcon,
         &ui::AbstractButton::getRolloverIcon},
        {ui::AbstractButton::_ICON_ROLLOVER_SELECTED, &ui::AbstractButton::setRolloverSelectedIcon,
         &ui::AbstractButton::getRolloverSelectedIcon},
        {ui::AbstractButton::_ICON_SELECTED, &ui::AbstractButton::setSelectedIcon,
         &ui::AbstractButton::getSelectedIcon},
    };
    // Fails the build if the enum gains a slot that the table lacks.
    static_assert(sizeof slots / sizeof slots[0] == ui::AbstractButton::_ICON__count, "one row per icon");
    // One deletion flag per slot, indexed by the enum value and zero-initialized.
    bool deleted[ui::AbstractButton::_ICON__count] = {};
    std::vector<util::Ref<SizedIcon>> icons;
    util::Ref<Button> button = util::adopt(new Button("OK"));
    for (const Slot& slot : slots) {
        SCOPED_TRACE(slot.name);
        // The vector holds the test's reference and the button takes another, so each icon's count
        // becomes 2.
        icons.push_back(util::adopt(new SizedIcon(1, 1, &deleted[slot.name])));
        SizedIcon* icon = icons.back().get();
        (button.get()->*slot.set)(icon);
        EXPECT_EQ(icon, (button.get()->*slot.get)());
        EXPECT_EQ(2, icon->getRefCount());
        // Set again through the indexed form: nothing changes.
        button->setIcon(slot.name, icon);
        EXPECT_EQ(2, icon->getRefCount());
        for (const Slot& other : slots) {
            // Slots before this one are already filled and later ones are still empty. The check
            // holds only while the table's rows are in ascending enum order.
            EXPECT_EQ(other.name <= slot.name, nullptr != (button.get()->*other.get)()) << other.name;
        }
    }
    // Replacing releases the old icon; the button keeps the new one alive.
    util::Ref<SizedIcon> normal = util::adopt(new SizedIcon(2, 2));
    button->setIcon(normal.get());
    // After the replacement, the vector alone holds the first normal icon.
    EXPECT_EQ(1, icons[ui::AbstractButton::_ICON_NORMAL]->getRefCount());
    icons.clear();
    // Clearing the vector frees the replaced icon, while the pressed icon lives on in the button.
    EXPECT_TRUE(deleted[ui::AbstractButton::_ICON_NORMAL]);
    EXPECT_FALSE(deleted[ui::AbstractButton::_ICON_PRESSED]);
    // The button's end releases the rest.
    button.reset();
    for (bool d : deleted) {
        EXPECT_TRUE(d);
    }
    EXPECT_EQ(1, normal->getRefCount());
}

// Setting a model takes a reference, and replacing it gives that reference back. The button's
// command comes from whichever model it holds.
TEST(AbstractButton, AnotherModelIsHeardAndCountedInstead)
{
    bool oldDeleted = false;
    const util::Ref<Button> button = util::adopt(new Button("OK"));
    const util::Ref<CountingModel> old = util::adopt(new CountingModel());
    old->deleted = &oldDeleted;
    button->setModel(old.get());
    EXPECT_EQ(2, old->getRefCount());
    const util::Ref<ui::ButtonModel> model = util::adopt(new ui::ButtonModel());
    model->setActionCommand("go");
    Journal journal;
    WidgetListener listener("button", &journal);
    button->addChangeListener(&listener);
    button->setModel(model.get());
    EXPECT_EQ(1, old->getRefCount());
    EXPECT_EQ(2, model->getRefCount());
    EXPECT_STREQ("go", button->getActionCommand());
    // The released model's change must no longer reach the button's listeners, while the new
    // model's change must. The two lines are the switch of model and the rollover.
    old->setSelected(true);
    model->setRollover(true);
    EXPECT_EQ(std::vector<std::string>({"button change", "button change"}), journal.entries)
        << "the change of model, then the new model's change";
    button->removeChangeListener(&listener);
}

// With a null model the getters give fixed answers (enabled, not selected, no command) and the
// model setters change nothing.
TEST(AbstractButton, WithoutAModelIsPassive)
{
    const util::Ref<Button> button = util::adopt(new Button("OK"));
    button->setActionCommand("go");
    button->setSelected(true);
    button->setModel(nullptr);
    EXPECT_EQ(nullptr, button->getModel());
    EXPECT_TRUE(button->isEnabled());
    EXPECT_FALSE(button->isSelected());
    EXPECT_EQ(nullptr, button->getActionCommand());
    button->setEnabled(false);
    button->setSelected(true);
    button->setActionCommand("stop");
    EXPECT_TRUE(button->isEnabled());
    EXPECT_FALSE(button->isSelected());
    EXPECT_EQ(nullptr, button->getActionCommand());
    button->setRolloverEnabled(true);
    button->setRolloverEnabled(false);
    EXPECT_FALSE(button->isRolloverEnabled());
    Journal journal;
    WidgetListener listener("button", &journal);
    button->addActionListener(&listener);
    // notifyActionEvent still reaches action listeners, and the missing command shows as "(null)".
    button->notifyActionEvent();
    EXPECT_EQ(std::vector<std::string>({"button action (null)"}), journal.entries);
    button->removeActionListener(&listener);
}

// Turning rollover off must also clear the model's rollover flag, and the model's change comes
// before the button's own.
TEST(AbstractButton, TurningRolloverOffClearsTheModelsRollover)
{
    const util::Ref<Button> button = util::adopt(new Button("OK"));
    button->setRolloverEnabled(true);
    button->getModel()->setRollover(true);
    Journal journal;
    WidgetListener listener("button", &journal);
    button->addChangeListener(&listener);
    button->setRolloverEnabled(false);
    EXPECT_FALSE(button->getModel()->isRollover());
    EXPECT_EQ(std::vector<std::string>({"button change", "button change"}), journal.entries)
        << "the model's change, then the button's";
    button->removeChangeListener(&listener);
}

// A model that ends up pressed and armed is an action, also when a script
// presses it: the change listeners hear the change first.
TEST(AbstractButton, APressedArmedModelIsOneActionAfterTheChange)
{
    const util::Ref<Button> button = util::adopt(new Button("OK"));
    button->setActionCommand("go");
    Journal journal;
    WidgetListener listener("button", &journal);
    button->addChangeListener(&listener);
    button->addActionListener(&listener);
    ui::ButtonModel& model = *button->getModel();
    // Pressed without armed is only a change.
    model.setPressed(true);
    EXPECT_EQ(std::vector<std::string>({"button change"}), journal.entries) << "pressed without armed is no action";
    model.setArmed(true);
    // The events of these two steps are cleared unchecked, and only the press that follows is
    // compared.
    model.setPressed(false);
    journal.entries.clear();
    model.setPressed(true);
    EXPECT_EQ(std::vector<std::string>({"button change", "button action go"}), journal.entries);
    journal.entries.clear();
    // Any change while the model stays pressed and armed fires another action, not only the press
    // itself.
    model.setSelected(true);
    EXPECT_EQ(std::vector<std::string>({"button change", "button action go"}), journal.entries)
        << "every change while pressed and armed";
    button->removeChangeListener(&listener);
    button->removeActionListener(&listener);
}

// The first action listener drops the test's only reference to the button. The button must stay
// alive until every listener has been told, and it is freed once the press is over.
TEST(AbstractButton, AListenerMayDropTheLastReferenceToTheButton)
{
    bool deleted = false;
    util::Ref<Button> button = util::adopt(new Button("OK"));
    button->deleted = &deleted;
    Journal journal;
    WidgetListener closer("closer", &journal);
    WidgetListener after("after", &journal);
    closer.onAction = [&](ui::ActionEvent& e) {
        EXPECT_EQ(static_cast<ui::Component*>(button.get()), e.getSource());
        // Releasing here, while the press is still being told, must not free the button yet.
        button.reset();
        EXPECT_FALSE(deleted);
    };
    after.onAction = [&](ui::ActionEvent&) { EXPECT_FALSE(deleted); };
    button->addActionListener(&closer);
    button->addActionListener(&after);
    button->addChangeListener(&after);
    // The model goes with the button, once it has told everybody.
    ui::ButtonModel* model = button->getModel();
    model->setArmed(true);
    // Drops the change from arming, so only the press's events are compared.
    journal.entries.clear();
    model->setPressed(true);
    EXPECT_TRUE(deleted);
    EXPECT_EQ(std::vector<std::string>({"after change", "closer action (null)", "after action (null)"}),
              journal.entries);
}

// The change listener swaps the model while the old one is still telling. The old model must
// survive until it is done, and the new model must not take on its armed state.
TEST(AbstractButton, AListenerMayReplaceTheModelThatTellsIt)
{
    bool oldDeleted = false;
    const util::Ref<Button> button = util::adopt(new Button("OK"));
    CountingModel* old = new CountingModel();
    old->deleted = &oldDeleted;
    // The temporary Ref ends with the statement, so afterwards the button holds the old model's
    // only reference, and old is just a raw pointer.
    button->setModel(util::adopt<ui::ButtonModel>(old).get());
    const util::Ref<ui::ButtonModel> fresh = util::adopt(new ui::ButtonModel());
    Journal journal;
    WidgetListener listener("button", &journal);
    listener.onChange = [&](ui::ChangeEvent&) {
        // The swap raises a change of its own, which comes back into this listener with fresh
        // already in place; this check keeps that nested call from swapping again.
        if (button->getModel() == old) {
            button->setModel(fresh.get());
            EXPECT_FALSE(oldDeleted);
        }
    };
    button->addChangeListener(&listener);
    // The button held the old model's only reference.
    old->setArmed(true);
    EXPECT_TRUE(oldDeleted);
    EXPECT_EQ(fresh.get(), button->getModel());
    EXPECT_FALSE(fresh->isArmed());
    EXPECT_EQ(std::vector<std::string>({"button change", "button change"}), journal.entries)
        << "the old model's change, then the change of model";
    button->removeChangeListener(&listener);
}

using AbstractButtonDeathTest = ::testing::Test;

// _ICON__count is one past the last slot. The expected message is a regular expression, which is
// why the parentheses are escaped.
TEST_F(AbstractButtonDeathTest, IconIndexBeyondTheSevenStopsTheProcess)
{
    const util::Ref<Button> button = util::adopt(new Button("OK"));
    EXPECT_DEATH(button->setIcon(ui::AbstractButton::_ICON__count, nullptr),
                 "\\(name < _ICON__count\\), function setIcon");
}

// MakeButton, FireAction and FireChange give the shared registry tests a way to build a button and
// to make each listener list notify.
struct MakeButton {
    static util::Ref<TestButton> make() { return util::adopt(new TestButton()); }
};
struct FireAction {
    static void fire(ui::AbstractButton& button) { button.notifyActionEvent(); }
};
struct FireChange {
    static void fire(ui::AbstractButton& button) { button.notifyChangeEvent(); }
};
using AbstractButtonRegistries = ::testing::Types<
    qorvtest::NotifyingRegistry<MakeButton, &ui::AbstractButton::addActionListener,
                                &ui::AbstractButton::removeActionListener, FireAction>,
    qorvtest::NotifyingRegistry<MakeButton, &ui::AbstractButton::addChangeListener,
                                &ui::AbstractButton::removeChangeListener, FireChange>>;

}

namespace qorvtest {
// Runs the shared listener-registry tests once for the action list and once for the change list.
INSTANTIATE_TYPED_TEST_SUITE_P(AbstractButton, ListenerRegistry, AbstractButtonRegistries);
}
