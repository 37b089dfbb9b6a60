/*
 * Tests the bounded range model: that it starts at all zeros, and how setRangeProperties clamps a
 * request into minimum <= value, 0 <= extent, value + extent <= maximum while always keeping the
 * asked minimum. It also checks how each single setter keeps that rule, with a long random check
 * over the whole int range. Range bundles the four numbers so cases can be compared and printed in
 * failure messages. Other cases check that a listener may drop the model's last reference while it
 * is being told, and run the registry tests on its change listeners.
 */
#include "support/listenerregistry.h"
#include "support/widgetprobes.h"

#include "ui/boundedrangemodel.h"
#include "util/ref.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

using qorvtest::Journal;
using qorvtest::WidgetListener;
using ui::BoundedRangeModel;

struct Range {
    int value, extent, minimum, maximum;
};

Range read(const BoundedRangeModel& model)
{
    return Range{model.getValue(), model.getExtent(), model.getMinimum(), model.getMaximum()};
}

bool operator==(const Range& a, const Range& b)
{
    return a.value == b.value && a.extent == b.extent && a.minimum == b.minimum && a.maximum == b.maximum;
}

// Lets gtest print a Range in EXPECT_EQ failures and in the random test's trace.
std::ostream& operator<<(std::ostream& out, const Range& r)
{
    return out << "value " << r.value << " extent " << r.extent << " [" << r.minimum << ", " << r.maximum << "]";
}

TEST(BoundedRangeModel, StartsEmpty)
{
    const util::Ref<BoundedRangeModel> model = util::adopt(new BoundedRangeModel());
    EXPECT_EQ((Range{0, 0, 0, 0}), read(*model));
    EXPECT_FALSE(model->isValueAdjusting());
}

TEST(BoundedRangeModel, ClampsTheExtentAndValueAndNeverMovesTheMinimum)
{
    struct Case {
        const char* what;
        Range asked;
        Range stored;
    };
    // "value past the end": 50 + 20 exceeds 60, so the value drops to 60 - 20 = 40. "maximum below
    // the minimum": the maximum is raised to 10, so the extent can only be 0 and the value 10. In
    // the last row only value 0 fits, since 0 + INT_MAX is exactly the maximum.
    const Case cases[] = {
        {"inside", {5, 10, 0, 100}, {5, 10, 0, 100}},
        {"value past the end gives way", {50, 20, 0, 60}, {40, 20, 0, 60}},
        {"maximum below the minimum is raised to it", {5, 10, 10, 0}, {10, 0, 10, 10}},
        {"extent beyond the range", {0, 200, 0, 100}, {0, 100, 0, 100}},
        {"negative extent", {7, -3, 0, 100}, {7, 0, 0, 100}},
        {"value below the minimum", {-50, 10, -20, 20}, {-20, 10, -20, 20}},
        {"the whole int range", {INT_MIN, INT_MAX, INT_MIN, INT_MAX}, {INT_MIN, INT_MAX, INT_MIN, INT_MAX}},
        {"a range wider than an int keeps the value", {INT_MAX, 0, INT_MIN, INT_MAX}, {INT_MAX, 0, INT_MIN, INT_MAX}},
        {"an extent past the top pulls the value down", {INT_MAX, INT_MAX, -1, INT_MAX}, {0, INT_MAX, -1, INT_MAX}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const util::Ref<BoundedRangeModel> model = util::adopt(new BoundedRangeModel());
        model->setRangeProperties(c.asked.value, c.asked.extent, c.asked.minimum, c.asked.maximum, false);
        EXPECT_EQ(c.stored, read(*model));
    }
}

TEST(BoundedRangeModel, EachSetterChangesItsOneProperty)
{
    const util::Ref<BoundedRangeModel> model = util::adopt(new BoundedRangeModel());
    model->setRangeProperties(10, 20, 0, 100, false);
    model->setValue(30);
    EXPECT_EQ((Range{30, 20, 0, 100}), read(*model));
    model->setExtent(50);
    EXPECT_EQ((Range{30, 50, 0, 100}), read(*model));
    model->setMaximum(60);
    // Here 30 + 50 exceeds 60, so the extent is kept and the value drops to 10.
    EXPECT_EQ((Range{10, 50, 0, 60}), read(*model)) << "the value gives way to the lower maximum";
    model->setMinimum(20);
    // The value rises to the new minimum of 20, which leaves room for an extent of only 60 - 20 =
    // 40.
    EXPECT_EQ((Range{20, 40, 20, 60}), read(*model));
    model->setValueAdjusting(true);
    EXPECT_TRUE(model->isValueAdjusting());
    EXPECT_EQ((Range{20, 40, 20, 60}), read(*model));
}

// Random requests over the whole int range, extremes included: after each
// the invariant holds in exact arithmetic, a request that already satisfied
// it is stored as asked, and exactly the requests that changed something
// were announced, once each.
TEST(BoundedRangeModel, KeepsItsInvariantAndAnnouncesOnlyRealChangesOverWideValues)
{
    const util::Ref<BoundedRangeModel> model = util::adopt(new BoundedRangeModel());
    Journal journal;
    WidgetListener listener("model", &journal);
    model->addChangeListener(&listener);
    // A fixed seed, so a failure repeats with the same sequence of requests.
    std::mt19937 random(20);
    const int edges[] = {INT_MIN, INT_MIN + 1, -100, -1, 0, 1, 100, INT_MAX - 1, INT_MAX};
    // One third of the picks are edge values, one third are small numbers in -100..100, and one
    // third are raw generator output cast to int.
    const auto pick = [&]() -> int {
        switch (random() % 3) {
        case 0:
            return edges[random() % (sizeof edges / sizeof edges[0])];
        case 1:
            return static_cast<int>(random() % 201) - 100;
        default:
            return static_cast<int>(random());
        }
    };
    for (int step = 0; step < 20000; ++step) {
        const Range before = read(*model);
        const bool adjustingBefore = model->isValueAdjusting();
        // Every fourth request repeats the current state or part of it.
        const Range asked = 0 == step % 4 ? before : Range{pick(), pick(), pick(), pick()};
        // The adjusting flag stays random even on repeated steps, so a repeat can still change the
        // flag alone.
        const bool adjusting = 0 == random() % 5;
        journal.entries.clear();
        model->setRangeProperties(asked.value, asked.extent, asked.minimum, asked.maximum, adjusting);
        const Range after = read(*model);
        SCOPED_TRACE(::testing::Message() << "asked " << asked << ", stored " << after);
        // Widened to 64 bits, so value + extent cannot overflow while the invariant is checked.
        const std::int64_t value = after.value, extent = after.extent, minimum = after.minimum,
                           maximum = after.maximum;
        ASSERT_LE(minimum, value);
        ASSERT_LE(0, extent);
        ASSERT_LE(value + extent, maximum);
        ASSERT_EQ(asked.minimum, after.minimum);
        // Computed in 64 bits as well, so a request whose value + extent exceeds INT_MAX counts as
        // invalid instead of wrapping around.
        const bool valid = static_cast<std::int64_t>(asked.minimum) <= asked.value && 0 <= asked.extent &&
                           static_cast<std::int64_t>(asked.value) + asked.extent <= asked.maximum;
        if (valid) {
            ASSERT_EQ(asked, after);
        }
        // A change of the adjusting flag alone counts as a change and must be announced once.
        const bool changed = !(before == after) || adjusting != adjustingBefore;
        ASSERT_EQ(changed ? 1u : 0u, journal.entries.size());
    }
    model->removeChangeListener(&listener);
}

TEST(BoundedRangeModel, AListenerMayDropTheLastReferenceWhileItIsTold)
{
    util::Ref<BoundedRangeModel> model = util::adopt(new BoundedRangeModel());
    Journal journal;
    WidgetListener dropper("dropper", &journal);
    WidgetListener after("after", &journal);
    // Releases the test's only reference from inside the notification. after must still be told,
    // so the model has to outlive the notification.
    dropper.onChange = [&](ui::ChangeEvent& e) {
        EXPECT_EQ(model.get(), e.getSource());
        model.reset();
    };
    model->addChangeListener(&dropper);
    model->addChangeListener(&after);
    model->setMaximum(10);
    EXPECT_EQ(std::vector<std::string>({"dropper change", "after change"}), journal.entries);
}

struct MakeModel {
    static util::Ref<BoundedRangeModel> make() { return util::adopt(new BoundedRangeModel()); }
};
struct FireChange {
    static void fire(BoundedRangeModel& model) { model.notifyChangeEvent(); }
};
using BoundedRangeModelRegistries =
    ::testing::Types<qorvtest::NotifyingRegistry<MakeModel, &BoundedRangeModel::addChangeListener,
                                                 &BoundedRangeModel::removeChangeListener, FireChange>>;

}

namespace qorvtest {
INSTANTIATE_TYPED_TEST_SUITE_P(BoundedRangeModel, ListenerRegistry, BoundedRangeModelRegistries);
}
