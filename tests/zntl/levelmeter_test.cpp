/*
 * Tests LevelMeter as a view over a reference-counted LevelMeterModel: which values it forwards,
 * and how it shares, swaps and releases models and LED mask images. It also checks which changes
 * reach its change listeners and which trigger repaint, invalidate or revalidate. CountingMeter
 * counts the three layout and repaint hooks while still running the base versions, and
 * ChangeCounter keeps each event's source, so a test can check both effects of one call. Reference
 * counts show what the meter holds at each step. The typed suites at the end run the shared
 * listener-registry and notifier-lifetime tests with the factories and triggers defined here.
 */
#include "support/listenerregistry.h"
#include "support/notifierlife.h"
#include "ui/bufferedimage.h"
#include "util/ref.h"
#include "zntl/levelmeter.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using zntl::LevelMeter;
using zntl::LevelMeterModel;

// Keeps the source pointer of every event, so tests can check both how many events arrived and
// which object sent them.
struct ChangeCounter : ui::ChangeListener {
    void stateChanged(ui::ChangeEvent& event) override { sources.push_back(event.getSource()); }
    std::vector<void*> sources;
};

// Counts the layout and repaint requests a meter makes.
class CountingMeter : public LevelMeter {
public:
    explicit CountingMeter(ui::Image* ledMask = 0)
        : LevelMeter(ledMask)
    {
    }
    // Each override counts the call and then runs the base version, so the meter behaves as it
    // would without the counter.
    void invalidate() override
    {
        ++invalidates;
        LevelMeter::invalidate();
    }
    void repaint() override
    {
        ++repaints;
        LevelMeter::repaint();
    }
    void revalidate() override
    {
        ++revalidates;
        LevelMeter::revalidate();
    }
    int invalidates = 0;
    int repaints = 0;
    int revalidates = 0;
};

TEST(LevelMeter, HoldsItsMaskItsOwnModelAndItsOwnDelegate)
{
    util::Ref<ui::BufferedImage> mask = util::adopt(new ui::BufferedImage(300, 20));
    {
        util::Ref<LevelMeter> meter = util::adopt(new LevelMeter(mask.get()));
        EXPECT_EQ(mask.get(), meter->getLedMaskImage());
        // Two references: the test's Ref and the one the meter took.
        EXPECT_EQ(2, mask->getRefCount());
        LevelMeterModel* model = meter->getModel();
        ASSERT_NE(nullptr, model);
        // The meter's own default model is referred to by the meter alone, so it goes when the
        // meter goes.
        EXPECT_EQ(1, model->getRefCount());
        EXPECT_EQ(0.0f, model->getMinLevel());
        EXPECT_EQ(1.0f, model->getMaxLevel());
        EXPECT_EQ(0.0f, model->getLevel());
        EXPECT_EQ(4, meter->getTickLabelGap());
        // Size comes from the delegate the meter installed.
        EXPECT_EQ(ui::Dimension(300, 20), meter->getPreferredSize());

        util::Ref<LevelMeter> other = util::adopt(new LevelMeter());
        EXPECT_EQ(nullptr, other->getLedMaskImage());
        // Each meter makes a separate default model.
        EXPECT_NE(model, other->getModel());
    }
    // Destroying the meter at the end of the scope released its reference to the mask.
    EXPECT_EQ(1, mask->getRefCount());
}

// After setModel(0) every setter is ignored and every getter returns a fixed neutral value. That
// value is 1 for the maximum, centre for the alignment, false for the flags and 0 for the rest.
// Dropping the model is the only event.
TEST(LevelMeter, WithoutAModelReportsNeutralValuesAndIgnoresSetters)
{
    util::Ref<CountingMeter> meter = util::adopt(new CountingMeter());
    ChangeCounter counter;
    meter->addChangeListener(&counter);
    meter->setModel(0);
    EXPECT_EQ(nullptr, meter->getModel());
    // Dropping the model counts as one change.
    EXPECT_EQ(1u, counter.sources.size());

    meter->setAmberLevel(-3);
    meter->setHeadroom(2);
    meter->setHoldLevel(-4);
    meter->setLevel(-5);
    meter->setMaxLevel(6);
    meter->setMinLevel(-7);
    meter->setRedLevel(-1);
    meter->setTickAlignment(ui::ALIGN_VERTICAL_TOP);
    meter->setTickLabelsEnabled(true);
    meter->setTicksEnabled(true);
    meter->setTickWidth(9);

    EXPECT_EQ(0.0f, meter->getAmberLevel());
    EXPECT_EQ(0.0f, meter->getHeadroom());
    EXPECT_EQ(0.0f, meter->getHoldLevel());
    EXPECT_EQ(0.0f, meter->getLevel());
    EXPECT_EQ(1.0f, meter->getMaxLevel());
    EXPECT_EQ(0.0f, meter->getMinLevel());
    EXPECT_EQ(0.0f, meter->getRedLevel());
    EXPECT_EQ(ui::ALIGN_VERTICAL_CENTER, meter->getTickAlignment());
    EXPECT_FALSE(meter->areTickLabelsEnabled());
    EXPECT_FALSE(meter->areTicksEnabled());
    EXPECT_EQ(0, meter->getTickWidth());
    // None of the ignored setters sent an event or repainted.
    EXPECT_EQ(1u, counter.sources.size());
    EXPECT_EQ(0, meter->repaints);
    meter->removeChangeListener(&counter);
}

// One row per float property: the meter's setter and getter and the model's getter, as member
// pointers, so one loop can check every property.
struct ForwardCase {
    const char* name;
    void (LevelMeter::*set)(float);
    float (LevelMeter::*get)() const;
    float (LevelMeterModel::*modelGet)() const;
    float value;
};

TEST(LevelMeter, ForwardsEveryValueToItsModel)
{
    using L = LevelMeter;
    using M = LevelMeterModel;
    // Each value survives the model's clamping. On -60..0 with level -10, a maximum of -5 and a
    // minimum of -50 both still contain the level, and a headroom of 10 is within the range's
    // width.
    const ForwardCase cases[] = {
        {"amber", &L::setAmberLevel, &L::getAmberLevel, &M::getAmberLevel, -20},
        {"headroom", &L::setHeadroom, &L::getHeadroom, &M::getHeadroom, 10},
        {"hold", &L::setHoldLevel, &L::getHoldLevel, &M::getHoldLevel, -30},
        {"level", &L::setLevel, &L::getLevel, &M::getLevel, -20},
        {"maximum", &L::setMaxLevel, &L::getMaxLevel, &M::getMaxLevel, -5},
        {"minimum", &L::setMinLevel, &L::getMinLevel, &M::getMinLevel, -50},
        {"red", &L::setRedLevel, &L::getRedLevel, &M::getRedLevel, -6},
    };
    for (const ForwardCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh meter and model for each row, so no row sees another's value.
        util::Ref<LevelMeter> meter = util::adopt(new LevelMeter());
        util::Ref<LevelMeterModel> model = util::adopt(new LevelMeterModel(-60, 0, -10));
        meter->setModel(model.get());
        (meter.get()->*c.set)(c.value);
        EXPECT_EQ(c.value, (model.get()->*c.modelGet)());
        EXPECT_EQ(c.value, (meter.get()->*c.get)());
    }

    // The tick settings are not floats, so they are checked here through the meter's own default
    // model.
    util::Ref<LevelMeter> meter = util::adopt(new LevelMeter());
    LevelMeterModel* model = meter->getModel();
    meter->setTickAlignment(ui::ALIGN_VERTICAL_BOTTOM);
    meter->setTickLabelsEnabled(true);
    meter->setTicksEnabled(true);
    meter->setTickWidth(9);
    EXPECT_EQ(ui::ALIGN_VERTICAL_BOTTOM, model->getTickAlignment());
    EXPECT_TRUE(model->areTickLabelsEnabled());
    EXPECT_TRUE(model->areTicksEnabled());
    EXPECT_EQ(9, model->getTickWidth());
    EXPECT_EQ(ui::ALIGN_VERTICAL_BOTTOM, meter->getTickAlignment());
    EXPECT_TRUE(meter->areTickLabelsEnabled());
    EXPECT_TRUE(meter->areTicksEnabled());
    EXPECT_EQ(9, meter->getTickWidth());
}

// A change made directly on the model reaches the meter's listeners, with the meter as source, and
// repaints the meter once.
TEST(LevelMeter, ModelChangesReachTheMetersListenersAndRepaintIt)
{
    util::Ref<CountingMeter> meter = util::adopt(new CountingMeter());
    ChangeCounter counter;
    meter->addChangeListener(&counter);

    meter->getModel()->setLevel(0.5f);
    ASSERT_EQ(1u, counter.sources.size());
    // The expected source is the meter's address as a LevelMeter*, converted to void*, since that
    // is the form the event carries.
    EXPECT_EQ(static_cast<void*>(static_cast<LevelMeter*>(meter.get())), counter.sources[0]);
    EXPECT_EQ(1, meter->repaints);

    // Through the meter, the same way; no change, no event and no repaint.
    meter->setLevel(0.25f);
    // The same value again is no change, so both counts stay at 2.
    meter->setLevel(0.25f);
    EXPECT_EQ(2u, counter.sources.size());
    EXPECT_EQ(2, meter->repaints);
    // A model change lays nothing out again.
    EXPECT_EQ(0, meter->invalidates);
    meter->removeChangeListener(&counter);
}

// Both meters listen to the one model, so a change made through one meter repaints both.
TEST(LevelMeter, OneModelSharedByTwoMetersRepaintsBoth)
{
    util::Ref<LevelMeterModel> model = util::adopt(new LevelMeterModel(-60, 0, -10));
    util::Ref<CountingMeter> left = util::adopt(new CountingMeter());
    util::Ref<CountingMeter> right = util::adopt(new CountingMeter());
    left->setModel(model.get());
    right->setModel(model.get());
    // Three references: the test's plus one per meter.
    EXPECT_EQ(3, model->getRefCount());

    left->setLevel(-3);
    EXPECT_EQ(1, left->repaints);
    EXPECT_EQ(1, right->repaints);
    EXPECT_EQ(-3.0f, right->getLevel());
}

TEST(LevelMeter, SetModelMovesTheRegistrationAndTheReferenceWithoutRepainting)
{
    util::Ref<CountingMeter> meter = util::adopt(new CountingMeter());
    ChangeCounter counter;
    meter->addChangeListener(&counter);
    util::Ref<LevelMeterModel> first = util::adopt(new LevelMeterModel(-60, 0, -10));
    util::Ref<LevelMeterModel> second = util::adopt(new LevelMeterModel(-30, 0, -10));

    meter->setModel(first.get());
    EXPECT_EQ(1u, counter.sources.size());
    // Setting the current model again sends no event and takes no extra reference.
    meter->setModel(first.get());
    EXPECT_EQ(1u, counter.sources.size());
    EXPECT_EQ(2, first->getRefCount());

    // The swap releases the first model, takes the second and sends one event, but does not
    // repaint. The minimum now reads -30 from the second model.
    meter->setModel(second.get());
    EXPECT_EQ(2u, counter.sources.size());
    EXPECT_EQ(1, first->getRefCount());
    EXPECT_EQ(2, second->getRefCount());
    EXPECT_EQ(-30.0f, meter->getMinLevel());
    EXPECT_EQ(0, meter->repaints);

    // Only the current model is heard.
    first->setLevel(-20);
    EXPECT_EQ(2u, counter.sources.size());
    second->setLevel(-20);
    EXPECT_EQ(3u, counter.sources.size());
    EXPECT_EQ(1, meter->repaints);

    // Releasing to null drops the meter's reference to the second model and still counts as one
    // change.
    meter->setModel(0);
    EXPECT_EQ(1, second->getRefCount());
    EXPECT_EQ(4u, counter.sources.size());
    meter->removeChangeListener(&counter);
}

// Setting the mask already held does nothing. A different mask swaps the references, sends one
// event, invalidates and repaints, and the preferred size follows the new image's size. A null
// mask gives 0 x 0.
TEST(LevelMeter, SetLedMaskImageSwapsReferencesAndLaysOutAgain)
{
    util::Ref<ui::BufferedImage> first = util::adopt(new ui::BufferedImage(300, 20));
    util::Ref<ui::BufferedImage> second = util::adopt(new ui::BufferedImage(200, 10));
    util::Ref<CountingMeter> meter = util::adopt(new CountingMeter(first.get()));
    ChangeCounter counter;
    meter->addChangeListener(&counter);

    meter->setLedMaskImage(first.get());
    EXPECT_EQ(0u, counter.sources.size());
    EXPECT_EQ(0, meter->repaints);

    meter->setLedMaskImage(second.get());
    EXPECT_EQ(1, first->getRefCount());
    EXPECT_EQ(2, second->getRefCount());
    EXPECT_EQ(1u, counter.sources.size());
    EXPECT_EQ(1, meter->invalidates);
    EXPECT_EQ(1, meter->repaints);
    EXPECT_EQ(ui::Dimension(200, 10), meter->getPreferredSize());

    meter->setLedMaskImage(0);
    EXPECT_EQ(1, second->getRefCount());
    EXPECT_EQ(ui::Dimension(0, 0), meter->getPreferredSize());
    meter->removeChangeListener(&counter);
}

// The gap is kept by the meter, not the model. Setting it to its default 4 does nothing. A new
// value revalidates and repaints but sends no change event.
TEST(LevelMeter, TickLabelGapRevalidatesWithoutAnEvent)
{
    util::Ref<CountingMeter> meter = util::adopt(new CountingMeter());
    ChangeCounter counter;
    meter->addChangeListener(&counter);
    meter->setTickLabelGap(4);
    EXPECT_EQ(0, meter->revalidates);
    meter->setTickLabelGap(7);
    EXPECT_EQ(7, meter->getTickLabelGap());
    EXPECT_EQ(1, meter->revalidates);
    EXPECT_EQ(1, meter->repaints);
    EXPECT_EQ(0u, counter.sources.size());
    meter->removeChangeListener(&counter);
}

// Destroying one of two meters on a shared model takes it off the model's listeners. The count
// falls from 3 to 2 and a later change reaches only the survivor.
TEST(LevelMeter, DestroyedMeterLeavesItsModel)
{
    util::Ref<LevelMeterModel> model = util::adopt(new LevelMeterModel(-60, 0, -10));
    util::Ref<CountingMeter> survivor = util::adopt(new CountingMeter());
    survivor->setModel(model.get());
    {
        util::Ref<LevelMeter> meter = util::adopt(new LevelMeter());
        meter->setModel(model.get());
        EXPECT_EQ(3, model->getRefCount());
    }
    EXPECT_EQ(2, model->getRefCount());
    // A call into the destroyed meter would be a use after free.
    model->setLevel(-1);
    EXPECT_EQ(1, survivor->repaints);
}

// Factories for the shared typed suites; each make returns a new object whose only reference is
// the returned Ref.
struct MakeModel {
    static util::Ref<LevelMeterModel> make() { return util::adopt(new LevelMeterModel(-60, 0, -10)); }
};

struct MakeMeter {
    static util::Ref<LevelMeter> make() { return util::adopt(new LevelMeter()); }
};

// Each toggle is a real change, so every change listener hears one event.
struct ToggleTicks {
    template <typename Source>
    static void fire(Source& source)
    {
        // Works on either a model or a meter, since both have these two methods.
        source.setTicksEnabled(!source.areTicksEnabled());
    }
};

struct ReplaceModel {
    // Each call makes a new model, so it is always a real change. The temporary Ref is released at
    // the end of the statement, after setModel, leaving the meter's reference to keep the model
    // alive.
    static void fire(LevelMeter& meter) { meter.setModel(util::adopt(new LevelMeterModel()).get()); }
};

struct ReplaceMask {
    // Likewise with a new 4 x 4 mask each call.
    static void fire(LevelMeter& meter) { meter.setLedMaskImage(util::adopt(new ui::BufferedImage(4, 4)).get()); }
};

// The meter tells its listeners of its model's changes (and repaints after),
// of a new model and of a new mask.
using LevelMeterNotifications =
    ::testing::Types<qorvtest::Notification<MakeModel, &LevelMeterModel::addChangeListener, ToggleTicks>,
                     qorvtest::Notification<MakeMeter, &LevelMeter::addChangeListener, ToggleTicks>,
                     qorvtest::Notification<MakeMeter, &LevelMeter::addChangeListener, ReplaceModel>,
                     qorvtest::Notification<MakeMeter, &LevelMeter::addChangeListener, ReplaceMask>>;

using LevelMeterRegistries = ::testing::Types<
    qorvtest::NotifyingRegistry<MakeModel, &LevelMeterModel::addChangeListener, &LevelMeterModel::removeChangeListener,
                                ToggleTicks>,
    qorvtest::NotifyingRegistry<MakeMeter, &LevelMeter::addChangeListener, &LevelMeter::removeChangeListener,
                                ToggleTicks>>;

}

namespace qorvtest {
// Both shared suites run under the LevelMeter prefix with the type lists above.
INSTANTIATE_TYPED_TEST_SUITE_P(LevelMeter, ListenerRegistry, LevelMeterRegistries);
INSTANTIATE_TYPED_TEST_SUITE_P(LevelMeter, NotifierLife, LevelMeterNotifications);
}
