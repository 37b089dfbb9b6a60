/*
 * Exercises the scroll bar and its shared delegate: construction defaults, sizes, knob geometry,
 * painting, the adjustment events raised by changes to the model, and mouse presses and drags that
 * page or move the value. TestBar exposes processEvent, so press, drag and release hand
 * synthesized mouse events straight to the bar and skip the dispatcher's hit testing.
 * AdjustmentJournal turns each adjustment event into a line of text, and tests compare those
 * lines. Most tests open a ToolkitScope before building any bar. The last test sends events
 * through the event dispatcher to check that a pressed bar keeps getting the drag.
 */
#include "support/componentprobes.h"
#include "support/listenerregistry.h"
#include "support/recordinggraphics.h"
#include "support/widgetprobes.h"

#include "ui/boundedrangemodel.h"
#include "ui/emptyborder.h"
#include "ui/eventdispatcher.h"
#include "ui/scrollbar.h"
#include "ui/scrollbarui.h"
#include "ui/uimanager.h"
#include "util/ref.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

using qorvtest::Journal;
using qorvtest::ToolkitScope;
using qorvtest::WidgetListener;
using ui::Rectangle;
using ui::ScrollBar;

// A bar whose events a test can deliver.
class TestBar : public qorvtest::CountingWidget<ScrollBar> {
public:
    using qorvtest::CountingWidget<ScrollBar>::CountingWidget;
    using ScrollBar::processEvent;

    // Button 1 is held by default and the click count is 1.
    void press(int x, int y, unsigned int modifiers = ui::EVENT_MODIFIER_BUTTON1)
    {
        ui::MouseEvent e(this, ui::MOUSE_EVENT_TYPE_PRESSED, 0.0, modifiers, x, y, 1, false);
        processEvent(e);
    }
    void drag(int x, int y)
    {
        // A drag carries button 1 and a click count of 0.
        ui::MouseEvent e(this, ui::MOUSE_EVENT_TYPE_DRAGGED, 0.0, ui::EVENT_MODIFIER_BUTTON1, x, y, 0, false);
        processEvent(e);
    }
    void release(int x, int y)
    {
        // A release carries no modifiers, as after the button has come up.
        ui::MouseEvent e(this, ui::MOUSE_EVENT_TYPE_RELEASED, 0.0, 0, x, y, 1, false);
        processEvent(e);
    }
};

// Writes "TRACK <value>" (with " adjusting" when set) for each adjustment
// event.
class AdjustmentJournal : public ui::AdjustmentListener {
public:
    // The source is kept so tests can check which Adjustable sent the event. Every type other than
    // track is written as OTHER. The hook runs after the entry is pushed, so a hook that changes
    // or drops the bar still leaves its own entry recorded.
    void adjustmentValueChanged(ui::AdjustmentEvent& e) override
    {
        source = e.getAdjustable();
        std::string line = ui::ADJUSTMENT_TYPE_TRACK == e.getAdjustmentType() ? "TRACK " : "OTHER ";
        line += std::to_string(e.getValue());
        if (e.isValueAdjusting()) {
            line += " adjusting";
        }
        entries.push_back(line);
        if (onAdjustment) {
            onAdjustment(e);
        }
    }

    std::vector<std::string> entries;
    ui::Adjustable* source = 0;
    // Optional; when empty, the listener only records.
    std::function<void(ui::AdjustmentEvent&)> onAdjustment;
};

// A horizontal bar 200 pixels long over 0 to 100.
util::Ref<TestBar> make_bar(int value, int extent, ui::Orientation orientation = ui::ORIENT_HORIZONTAL)
{
    // The range is always 0 to 100. On the 200-pixel track one unit is 2 pixels, so value 30 puts
    // the knob's start at 60. A vertical bar gets the 200 pixels as its height instead.
    util::Ref<TestBar> bar = util::adopt(new TestBar(orientation, value, extent, 0, 100));
    if (ui::ORIENT_HORIZONTAL == orientation) {
        bar->setBounds(0, 0, 200, 12);
    } else {
        bar->setBounds(0, 0, 12, 200);
    }
    return bar;
}

// The static_cast relies on the UI manager returning a ScrollBarUi for UI_TYPE_SCROLL_BAR.
ui::ScrollBarUi& delegate()
{
    return *static_cast<ui::ScrollBarUi*>(ui::GetUiManager()->getUi(ui::UI_TYPE_SCROLL_BAR));
}

TEST(ScrollBar, StartsWithItsOwnModelAndTheDefaults)
{
    ToolkitScope toolkit;
    // Value 50 with extent 20 would pass the maximum of 60, so the model lowers it to 60 - 20 =
    // 40.
    const util::Ref<ScrollBar> bar = util::adopt(new ScrollBar(ui::ORIENT_VERTICAL, 50, 20, 0, 60));
    ASSERT_NE(nullptr, bar->getModel());
    EXPECT_EQ(1, bar->getModel()->getRefCount()) << "the bar holds the only reference";
    EXPECT_EQ(40, bar->getValue()) << "clamped by the model";
    EXPECT_EQ(20, bar->getVisibleAmount());
    EXPECT_EQ(0, bar->getMinimum());
    EXPECT_EQ(60, bar->getMaximum());
    EXPECT_FALSE(bar->isValueAdjusting());
    EXPECT_EQ(ui::ORIENT_VERTICAL, bar->getOrientation());
    EXPECT_EQ(5, bar->getBlockIncrement());
    EXPECT_EQ(1, bar->getUnitIncrement());
    // 12 thick and 40 long, laid along the vertical axis.
    EXPECT_EQ(ui::Dimension(12, 40), bar->getPreferredSize()) << "the scroll bar delegate is installed";
}

TEST(ScrollBar, SizesFollowTheOrientationAndTheInsets)
{
    ToolkitScope toolkit;
    struct Case {
        ui::Orientation orientation;
        ui::Insets insets;
        ui::Dimension preferred, minimum, maximum;
    };
    // The unbounded length a maximum size reports.
    const double MAX = ui::Dimension::MAX_WIDTH;
    // Insets add to both axes. Horizontal: 40 + left 2 + right 4 = 46 long, 12 + top 1 + bottom 3
    // = 16 thick. Vertical: 12 + 6 = 18 wide, 40 + 4 = 44 high. The minimum length is 24.
    const Case cases[] = {
        {ui::ORIENT_HORIZONTAL, {0, 0, 0, 0}, {40, 12}, {24, 12}, {MAX, 12}},
        {ui::ORIENT_VERTICAL, {0, 0, 0, 0}, {12, 40}, {12, 24}, {12, MAX}},
        {ui::ORIENT_HORIZONTAL, {1, 2, 3, 4}, {46, 16}, {30, 16}, {MAX, 16}},
        {ui::ORIENT_VERTICAL, {1, 2, 3, 4}, {18, 44}, {18, 28}, {18, MAX}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.orientation << " insets " << c.insets.top << "," << c.insets.left);
        const util::Ref<ScrollBar> bar = util::adopt(new ScrollBar(c.orientation, 0, 10, 0, 100));
        const util::Ref<ui::EmptyBorder> border =
            util::adopt(new ui::EmptyBorder(c.insets.top, c.insets.left, c.insets.bottom, c.insets.right));
        bar->setBorder(border.get());
        EXPECT_EQ(c.preferred, bar->getPreferredSize());
        EXPECT_EQ(c.minimum, bar->getMinimumSize());
        EXPECT_EQ(c.maximum, bar->getMaximumSize());
    }
}

TEST(ScrollBar, KnobIsTheExtentsShareOfTheTrackAtLeast14Long)
{
    ToolkitScope toolkit;
    struct Case {
        const char* what;
        ui::Orientation orientation;
        int length;
        int value, extent, minimum, maximum;
        Rectangle knob;
    };
    // The knob starts at (value - minimum) * length / range and is extent * length / range long,
    // never under 14. For 150 pixels: 10 * 1.5 = 15 and 5 * 1.5 = 7.5, raised to 14. For the whole
    // int range, the range is 2^32 - 1. An extent of INT_MAX gives just under 100 pixels,
    // truncated to 99. So the arithmetic does not overflow int, and it truncates.
    const Case cases[] = {
        {"extent 10 of 100", ui::ORIENT_HORIZONTAL, 200, 0, 10, 0, 100, {0, 0, 20, 12}},
        {"extent 5 is enlarged", ui::ORIENT_HORIZONTAL, 200, 0, 5, 0, 100, {0, 0, 14, 12}},
        {"7.5 pixels become 14", ui::ORIENT_HORIZONTAL, 150, 10, 5, 0, 100, {15, 0, 14, 12}},
        {"an enlarged knob overhangs the end", ui::ORIENT_HORIZONTAL, 200, 95, 5, 0, 100, {190, 0, 14, 12}},
        {"vertical, shifted minimum", ui::ORIENT_VERTICAL, 200, 30, 10, -20, 80, {0, 100, 12, 20}},
        {"empty range: the whole track", ui::ORIENT_HORIZONTAL, 200, 50, 0, 50, 50, {0, 0, 200, 12}},
        {"no length: the whole (empty) track", ui::ORIENT_HORIZONTAL, 0, 0, 10, 0, 100, {0, 0, 0, 12}},
        {"the whole int range", ui::ORIENT_HORIZONTAL, 200, 0, INT_MAX, INT_MIN, INT_MAX, {100, 0, 99, 12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const util::Ref<ScrollBar> bar =
            util::adopt(new ScrollBar(c.orientation, c.value, c.extent, c.minimum, c.maximum));
        if (ui::ORIENT_HORIZONTAL == c.orientation) {
            bar->setBounds(0, 0, c.length, 12);
        } else {
            bar->setBounds(0, 0, 12, c.length);
        }
        EXPECT_EQ(c.knob, delegate().getKnobBounds(*bar));
    }
    // Once the model is dropped, the knob falls back to the whole track, as with an empty range.
    const util::Ref<ScrollBar> bar = util::adopt(new ScrollBar(ui::ORIENT_HORIZONTAL, 0, 10, 0, 100));
    bar->setBounds(0, 0, 200, 12);
    bar->setModel(nullptr);
    EXPECT_EQ(Rectangle(0, 0, 200, 12), delegate().getKnobBounds(*bar)) << "without a model";
}

TEST(ScrollBar, PaintsTheBackgroundThenATranslucentRedKnobUnlessItIsThin)
{
    ToolkitScope toolkit;
    struct Case {
        const char* what;
        int width, height;
        std::vector<std::string> calls;
    };
    // The background fills the whole bounds. The knob is a rounded rectangle at the knob bounds.
    // Value 10 with extent 10 on 200 pixels gives 20, 0, 20 wide. A bar 8 thick still gets a knob;
    // one 7 thick does not.
    const Case cases[] = {
        {"200 by 12",
         200,
         12,
         {"setColorMask 1,1,1,1", "setBlendFactors 2,1", "setColor 0.5/0.5/0.5/1", "setColorModulateEnabled 0",
          "fillRect 0,0,200,12", "setColor 1/0/0/0.8", "fillRoundRect 20,0,20,12,4,4"}},
        {"7 thick: no knob",
         200,
         7,
         {"setColorMask 1,1,1,1", "setBlendFactors 2,1", "setColor 0.5/0.5/0.5/1", "setColorModulateEnabled 0",
          "fillRect 0,0,200,7"}},
        {"8 thick", 200, 8, {"setColorMask 1,1,1,1", "setBlendFactors 2,1", "setColor 0.5/0.5/0.5/1",
                             "setColorModulateEnabled 0", "fillRect 0,0,200,8", "setColor 1/0/0/0.8",
                             "fillRoundRect 20,0,20,8,4,4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const util::Ref<ScrollBar> bar = util::adopt(new ScrollBar(ui::ORIENT_HORIZONTAL, 10, 10, 0, 100));
        bar->setBounds(0, 0, c.width, c.height);
        // This mode records the state setters too, as the expected lists show.
        qorvtest::RecordingGraphics g(qorvtest::RecordingGraphics::EVERY_CALL);
        delegate().paint(g, *bar);
        EXPECT_EQ(c.calls, g.calls);
    }
}

TEST(ScrollBar, EveryRealChangeOfTheModelIsOneTrackEventAndARepaint)
{
    ToolkitScope toolkit;
    const util::Ref<TestBar> bar = make_bar(0, 10);
    AdjustmentJournal journal;
    bar->addAdjustmentListener(&journal);
    // Taken after make_bar, because setting the bounds may already have counted repaints.
    const int repaints = bar->repaints;
    // Traced: 30 is new (TRACK 30). The same 30 again is silent. Extent 20 changes the model but
    // not the value (TRACK 30). Maximum 40 forces value + extent within range, so 30 drops to 20
    // (TRACK 20). Minimum 0 is unchanged. Adjusting true is a change (TRACK 20 adjusting). The
    // first setValues gives TRACK 5, and the second is silent.
    bar->setValue(30);
    bar->setValue(30);
    bar->setVisibleAmount(20);
    bar->setMaximum(40);
    bar->setMinimum(0);
    bar->getModel()->setValueAdjusting(true);
    bar->setValues(5, 5, 0, 40);
    bar->setValues(5, 5, 0, 40);
    EXPECT_EQ(std::vector<std::string>({"TRACK 30", "TRACK 30", "TRACK 20", "TRACK 20 adjusting", "TRACK 5"}),
              journal.entries)
        << "setting equal values again tells nobody; setValues ends the adjusting";
    EXPECT_EQ(static_cast<ui::Adjustable*>(bar.get()), journal.source);
    EXPECT_EQ(repaints + 5, bar->repaints);
    bar->removeAdjustmentListener(&journal);
}

// With no model, every setter is dropped, every getter reports 0 or false, and mouse input raises
// no event.
TEST(ScrollBar, WithoutAModelReportsZerosAndIgnoresTheRange)
{
    ToolkitScope toolkit;
    const util::Ref<TestBar> bar = make_bar(30, 10);
    AdjustmentJournal journal;
    bar->addAdjustmentListener(&journal);
    bar->setModel(nullptr);
    bar->setValue(5);
    bar->setMaximum(5);
    bar->setValues(1, 1, 0, 5);
    bar->setValueAdjusting(true);
    EXPECT_EQ(0, bar->getValue());
    EXPECT_EQ(0, bar->getVisibleAmount());
    EXPECT_EQ(0, bar->getMinimum());
    EXPECT_EQ(0, bar->getMaximum());
    EXPECT_FALSE(bar->isValueAdjusting());
    bar->press(100, 5);
    bar->drag(150, 5);
    EXPECT_TRUE(journal.entries.empty());
    bar->removeAdjustmentListener(&journal);
}

TEST(ScrollBar, AnotherModelIsHeardAndCountedInsteadWithoutAnEvent)
{
    ToolkitScope toolkit;
    const util::Ref<TestBar> bar = make_bar(0, 10);
    // Retained so the old model outlives the bar's release of it, leaving the test the only
    // holder.
    const util::Ref<ui::BoundedRangeModel> old = util::retained(bar->getModel());
    const util::Ref<ui::BoundedRangeModel> fresh = util::adopt(new ui::BoundedRangeModel());
    fresh->setRangeProperties(7, 1, 0, 10, false);
    AdjustmentJournal journal;
    bar->addAdjustmentListener(&journal);
    const int repaints = bar->repaints;
    bar->setModel(fresh.get());
    // The test and the bar.
    EXPECT_EQ(2, fresh->getRefCount());
    EXPECT_EQ(1, old->getRefCount());
    EXPECT_EQ(7, bar->getValue());
    // Swapping models neither repaints nor raises an event, even though the value read back
    // changes from 0 to 7.
    EXPECT_EQ(repaints, bar->repaints);
    // The old model is no longer listened to; only the new model's change reaches the journal.
    old->setValue(50);
    fresh->setValue(3);
    EXPECT_EQ(std::vector<std::string>({"TRACK 3"}), journal.entries);
    bar->removeAdjustmentListener(&journal);
}

TEST(ScrollBar, PressesBesideTheKnobPageByTheBlockIncrement)
{
    ToolkitScope toolkit;
    struct Case {
        const char* what;
        int x;
        int value;
    };
    // Value 30 of 100 on 200 pixels: the knob covers 60 to 80, both edges
    // included.
    const Case cases[] = {
        {"left of the knob", 10, 25}, {"just left", 59, 25}, {"left edge", 60, 30},
        {"right edge", 80, 30},       {"just right", 81, 35}, {"right of the knob", 190, 35},
    };
    // A press left of the knob subtracts the block increment of 5 (30 to 25), and one right of it
    // adds 5 (30 to 35). A press on the knob, edges included, changes nothing and raises no event.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const util::Ref<TestBar> bar = make_bar(30, 10);
        AdjustmentJournal journal;
        bar->addAdjustmentListener(&journal);
        bar->press(c.x, 6);
        EXPECT_EQ(c.value, bar->getValue());
        EXPECT_EQ(c.value == 30 ? std::vector<std::string>() : std::vector<std::string>({"TRACK " + std::to_string(c.value)}),
                  journal.entries);
        bar->release(c.x, 6);
        bar->removeAdjustmentListener(&journal);
    }
    // A vertical bar reads y.
    const util::Ref<TestBar> vertical = make_bar(30, 10, ui::ORIENT_VERTICAL);
    // y = 190 lies below the knob at 60 to 80, so this pages forward by 5.
    vertical->press(6, 190);
    EXPECT_EQ(35, vertical->getValue());
}

TEST(ScrollBar, DraggingTheKnobMovesTheValueByTheTrackScale)
{
    ToolkitScope toolkit;
    const util::Ref<TestBar> bar = make_bar(0, 10);
    AdjustmentJournal journal;
    bar->addAdjustmentListener(&journal);
    // The knob covers 0 to 20, so x = 10 grabs it. Drags are measured from the press point at half
    // a unit per pixel. 50 is 40 pixels, giving 20. 51 gives 20.5, truncated to 20, an unchanged
    // value with no event. -500 clamps to 0. The entries carry no adjusting mark, so dragging does
    // not set the model's adjusting flag.
    bar->press(10, 6);
    EXPECT_TRUE(journal.entries.empty()) << "a press on the knob starts a drag only";
    bar->drag(50, 6);
    bar->drag(51, 6);
    bar->drag(-500, 6);
    bar->release(-500, 6);
    bar->drag(100, 6);
    EXPECT_EQ(std::vector<std::string>({"TRACK 20", "TRACK 0"}), journal.entries)
        << "40 pixels are 20 units; 41 pixels truncate to 20; the model clamps; no drag after the release";
    journal.entries.clear();
    bar->setValue(30);
    journal.entries.clear();
    // With value 30 the knob is at 60 to 80, so x = 10 pages down to 25 instead of starting a
    // drag.
    bar->press(10, 6);
    bar->drag(100, 6);
    EXPECT_EQ(25, bar->getValue()) << "a drag after a press on the track changes nothing";
    bar->removeAdjustmentListener(&journal);
}

TEST(ScrollBar, ADragChangesNothingWithoutARangeOrALength)
{
    ToolkitScope toolkit;
    // One bar has an empty range (5 to 5, extent 0). The other has no bounds, so its track has no
    // length. Each would divide by zero when a drag is scaled to units; the test expects no event
    // from either.
    const util::Ref<TestBar> empty = util::adopt(new TestBar(ui::ORIENT_HORIZONTAL, 5, 0, 5, 5));
    empty->setBounds(0, 0, 200, 12);
    const util::Ref<TestBar> flat = util::adopt(new TestBar(ui::ORIENT_HORIZONTAL, 0, 10, 0, 100));
    for (TestBar* bar : {empty.get(), flat.get()}) {
        AdjustmentJournal journal;
        bar->addAdjustmentListener(&journal);
        // (0, 0) is on the knob in both bars, because each knob fills the whole track.
        bar->press(0, 0);
        bar->drag(50, 0);
        EXPECT_TRUE(journal.entries.empty());
        bar->removeAdjustmentListener(&journal);
    }
}

TEST(ScrollBar, ExtremeIncrementsAndDragsSaturateInsteadOfOverflowing)
{
    ToolkitScope toolkit;
    // The full int range, so every sum below can leave int.
    const util::Ref<TestBar> bar = util::adopt(new TestBar(ui::ORIENT_HORIZONTAL, 0, 10, INT_MIN, INT_MAX));
    bar->setBounds(0, 0, 200, 12);
    // Down returns the increment as set, and up returns its negation. Negating INT_MIN saturates
    // at INT_MAX instead of overflowing.
    bar->setBlockIncrement(INT_MIN);
    EXPECT_EQ(INT_MIN, bar->getBlockIncrement(ui::SCROLL_DIRECTION_DOWN));
    EXPECT_EQ(INT_MAX, bar->getBlockIncrement(ui::SCROLL_DIRECTION_UP));
    bar->setValue(INT_MAX - 10);
    // A press left of the knob subtracts the increment. INT_MAX - 10 - INT_MIN saturates at
    // INT_MAX, and the model then clamps it to maximum - extent.
    bar->press(0, 6);
    EXPECT_EQ(INT_MAX - 10, bar->getValue()) << "value minus INT_MIN saturates at the top";
    bar->setBlockIncrement(INT_MAX);
    bar->setValue(INT_MIN);
    bar->press(199, 6);
    EXPECT_EQ(-1, bar->getValue()) << "INT_MIN + INT_MAX";
    bar->setValue(INT_MIN);
    // At INT_MIN the knob sits at pixel 0 and is 14 long, so x = 0 grabs it. 400 pixels scale to
    // about 2^33 units, which saturates and clamps to INT_MAX - 10.
    bar->press(0, 6);
    bar->drag(400, 6);
    EXPECT_EQ(INT_MAX - 10, bar->getValue()) << "400 pixels of a 2^32 range on 200";
    bar->setUnitIncrement(INT_MIN);
    EXPECT_EQ(INT_MAX, bar->getUnitIncrement(ui::SCROLL_DIRECTION_UP));
    bar->setUnitIncrement(-3);
    EXPECT_EQ(-3, bar->getUnitIncrement(ui::SCROLL_DIRECTION_DOWN));
    EXPECT_EQ(3, bar->getUnitIncrement(ui::SCROLL_DIRECTION_UP));
}

TEST(ScrollBar, SettingTheOrientationRevalidatesAndRepaintsOnlyWhenItChanges)
{
    ToolkitScope toolkit;
    const util::Ref<TestBar> bar = util::adopt(new TestBar(ui::ORIENT_HORIZONTAL, 0, 10, 0, 100));
    // Setting the orientation it already has triggers nothing.
    bar->setOrientation(ui::ORIENT_HORIZONTAL);
    EXPECT_EQ(0, bar->revalidates);
    bar->setOrientation(ui::ORIENT_VERTICAL);
    EXPECT_EQ(1, bar->revalidates);
    EXPECT_EQ(1, bar->repaints);
    // The delegate now measures the bar as vertical, 12 by 40.
    EXPECT_EQ(ui::Dimension(12, 40), bar->getPreferredSize());
}

TEST(ScrollBar, AListenerMayReplaceTheModelOrDropTheBarWhileItIsTold)
{
    ToolkitScope toolkit;
    bool deleted = false;
    // Not sized: a revalidated bar would be held by the repaint manager.
    util::Ref<TestBar> bar = util::adopt(new TestBar(ui::ORIENT_HORIZONTAL, 0, 10, 0, 100));
    // Lets the test see the moment the bar is destroyed.
    bar->deleted = &deleted;
    ui::BoundedRangeModel* old = bar->getModel();
    const util::Ref<ui::BoundedRangeModel> fresh = util::adopt(new ui::BoundedRangeModel());
    AdjustmentJournal first;
    AdjustmentJournal second;
    // The first listener drops the test's reference while the bar is still notifying. The bar must
    // stay alive until the notification ends: the second listener is still told with value 30, and
    // the bar is destroyed only afterwards.
    first.onAdjustment = [&](ui::AdjustmentEvent&) {
        // The bar held the old model's only reference.
        bar->setModel(fresh.get());
        bar.reset();
        EXPECT_FALSE(deleted);
    };
    second.onAdjustment = [&](ui::AdjustmentEvent& e) {
        EXPECT_FALSE(deleted);
        EXPECT_EQ(30, e.getValue());
    };
    bar->addAdjustmentListener(&first);
    bar->addAdjustmentListener(&second);
    // The change comes from the old model, which loses its last reference to the bar during this
    // very notification.
    old->setValue(30);
    EXPECT_TRUE(deleted);
    // The dead bar has let go of the new model, leaving only the test's reference.
    EXPECT_EQ(1, fresh->getRefCount());
    EXPECT_EQ(std::vector<std::string>({"TRACK 30"}), second.entries);
}

// Any caller may send an adjustment event of its choice through the bar.
TEST(ScrollBar, SendsTheAdjustmentEventItIsAskedFor)
{
    ToolkitScope toolkit;
    const util::Ref<TestBar> bar = make_bar(0, 10);
    AdjustmentJournal journal;
    bar->addAdjustmentListener(&journal);
    // notifyAdjustmentEvent sends any type, value and adjusting flag through the bar's listeners
    // without touching the model.
    ui::Adjustable& adjustable = *bar;
    adjustable.notifyAdjustmentEvent(ui::ADJUSTMENT_TYPE_TRACK, 42, true);
    adjustable.notifyAdjustmentEvent(ui::ADJUSTMENT_TYPE_UNIT_INCREMENT, -3, false);
    EXPECT_EQ(std::vector<std::string>({"TRACK 42 adjusting", "OTHER -3"}), journal.entries);
    EXPECT_EQ(&adjustable, journal.source);
    EXPECT_EQ(0, bar->getValue()) << "the model is not touched";
    bar->removeAdjustmentListener(&journal);
}

using ScrollBarDeathTest = ::testing::Test;

TEST_F(ScrollBarDeathTest, ContractViolationsStopTheProcess)
{
    ToolkitScope toolkit;
    // An orientation out of range is caught in the constructor.
    EXPECT_DEATH(util::adopt(new ScrollBar(ui::ORIENT__count, 0, 0, 0, 0)), "\\(orientation < ORIENT__count\\)");
    const util::Ref<TestBar> bar = make_bar(0, 10);
    // A scroll direction out of range is caught where the increment is chosen.
    EXPECT_DEATH(bar->getBlockIncrement(ui::SCROLL_DIRECTION__count), "\\(0\\), function increment_for");
    EXPECT_DEATH(bar->getUnitIncrement(ui::SCROLL_DIRECTION__count), "\\(0\\), function increment_for");
    // The setter lets __count through; the abort comes only when a press needs the pointer
    // position along the axis.
    bar->setOrientation(ui::ORIENT__count);
    EXPECT_DEATH(bar->press(0, 0), "\\(0\\), function getPointerPosition");
    const util::Ref<qorvtest::ProbeComponent> other = util::adopt(new qorvtest::ProbeComponent());
    // The delegate accepts only scroll bars; any other component aborts both measuring and
    // painting.
    EXPECT_DEATH(delegate().getPreferredSize(*other), "\\(0 != scrollBar\\)");
    qorvtest::RecordingGraphics g;
    EXPECT_DEATH(delegate().paint(g, *other), "\\(0 != scrollBar\\)");
}

// Builds the bar for the shared listener-registry tests.
struct MakeBar {
    static util::Ref<ScrollBar> make() { return util::adopt(new ScrollBar(ui::ORIENT_HORIZONTAL, 0, 10, 0, 100)); }
};
// A one-unit step. From value 0 with extent 10 in 0 to 100 this is a real change, so the bar
// raises an event.
struct FireAdjustment {
    static void fire(ScrollBar& bar) { bar.setValue(bar.getValue() + 1); }
};
using ScrollBarRegistries =
    ::testing::Types<qorvtest::NotifyingRegistry<MakeBar, &ui::Adjustable::addAdjustmentListener,
                                                 &ui::Adjustable::removeAdjustmentListener, FireAdjustment>>;

}

namespace qorvtest {
// Runs the shared add, remove and notify tests for adjustment listeners on ScrollBar.
INSTANTIATE_TYPED_TEST_SUITE_P(ScrollBar, ListenerRegistry, ScrollBarRegistries);
}

namespace {

TEST(ScrollBarDispatch, ThePressedBarGetsTheDragWhereverThePointerGoes)
{
    ToolkitScope toolkit;
    const util::Ref<qorvtest::ProbeContainer> root = util::adopt(new qorvtest::ProbeContainer("root"));
    // No layout, so the bar keeps the bounds set below, at y 20 to 32.
    root->setLayout(nullptr);
    const util::Ref<ScrollBar> bar = util::adopt(new ScrollBar(ui::ORIENT_HORIZONTAL, 0, 10, 0, 100));
    root->add(bar.get(), nullptr);
    bar->setBounds(0, 20, 200, 12);
    AdjustmentJournal journal;
    bar->addAdjustmentListener(&journal);
    ui::EventDispatcher& dispatcher = *ui::GetEventDispatcher();
    // Drags go through the motion path with click count 0. Presses and releases go through the
    // mouse-event path with count 1. Every event carries button 1.
    const auto mouse = [&](unsigned int id, int x, int y) {
        if (ui::MOUSE_EVENT_TYPE_DRAGGED == id) {
            dispatcher.dispatchMouseMotionEvent(*root, id, 0.0, ui::EVENT_MODIFIER_BUTTON1, ui::Point(x, y), 0);
        } else {
            dispatcher.dispatchMouseEvent(*root, id, 0.0, ui::EVENT_MODIFIER_BUTTON1, ui::Point(x, y), 1);
        }
    };
    // x = 10 is on the knob (0 to 20). The drag to 50 gives 20 units. At (50, 90) the pointer
    // leaves the bar with x unchanged, so there is no event. At x = 90 the value is 40 (80
    // pixels), although y is above the bar. The release at (300, 300) still ends the drag, so the
    // drag to 150 is ignored.
    mouse(ui::MOUSE_EVENT_TYPE_PRESSED, 10, 26);
    mouse(ui::MOUSE_EVENT_TYPE_DRAGGED, 50, 26);
    mouse(ui::MOUSE_EVENT_TYPE_DRAGGED, 50, 90);
    mouse(ui::MOUSE_EVENT_TYPE_DRAGGED, 90, -30);
    mouse(ui::MOUSE_EVENT_TYPE_RELEASED, 300, 300);
    mouse(ui::MOUSE_EVENT_TYPE_DRAGGED, 150, 26);
    EXPECT_EQ(std::vector<std::string>({"TRACK 20", "TRACK 40"}), journal.entries)
        << "off the bar the drag goes on; after the release it is over";
    journal.entries.clear();
    // The knob now covers 80 to 100.
    mouse(ui::MOUSE_EVENT_TYPE_PRESSED, 150, 26);
    mouse(ui::MOUSE_EVENT_TYPE_RELEASED, 150, 26);
    mouse(ui::MOUSE_EVENT_TYPE_PRESSED, 5, 26);
    mouse(ui::MOUSE_EVENT_TYPE_RELEASED, 5, 26);
    EXPECT_EQ(std::vector<std::string>({"TRACK 45", "TRACK 40"}), journal.entries) << "one page per press";
    bar->removeAdjustmentListener(&journal);
}

}
