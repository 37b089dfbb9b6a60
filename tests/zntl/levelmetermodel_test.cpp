/*
 * Tests LevelMeterModel on its own. It covers the defaults, how each setter clamps, that a
 * listener hears one event per real change and none for a repeat, how NaN is treated, how moving
 * one end of the range pulls the other values along, and the asserted preconditions. Tests that
 * need a model build a fresh one on -60..0 with level -10. Any further setup is done before the
 * ChangeCounter is added, so only the calls under test are counted.
 */
#include "util/ref.h"
#include "zntl/levelmetermodel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using zntl::LevelMeterModel;

// NaN compares unequal to every value, itself included; the NaN test below depends on that.
const float NOT_A_NUMBER = std::numeric_limits<float>::quiet_NaN();

// Counts change events and keeps their sources.
struct ChangeCounter : ui::ChangeListener {
    void stateChanged(ui::ChangeEvent& event) override { sources.push_back(event.getSource()); }
    std::vector<void*> sources;
};

TEST(LevelMeterModel, Defaults)
{
    // The default constructor gives range 0..1 with level 0.
    util::Ref<LevelMeterModel> plain = util::adopt(new LevelMeterModel());
    EXPECT_EQ(0.0f, plain->getMinLevel());
    EXPECT_EQ(1.0f, plain->getMaxLevel());
    EXPECT_EQ(0.0f, plain->getLevel());

    // Amber and red start at the maximum, the hold level at the level.
    util::Ref<LevelMeterModel> model = util::adopt(new LevelMeterModel(-60, 0, -10));
    EXPECT_EQ(-60.0f, model->getMinLevel());
    EXPECT_EQ(0.0f, model->getMaxLevel());
    EXPECT_EQ(-10.0f, model->getLevel());
    EXPECT_EQ(-10.0f, model->getHoldLevel());
    EXPECT_EQ(0.0f, model->getAmberLevel());
    EXPECT_EQ(0.0f, model->getRedLevel());
    EXPECT_EQ(0.0f, model->getHeadroom());
    EXPECT_EQ(4, model->getTickWidth());
    EXPECT_FALSE(model->areTicksEnabled());
    EXPECT_FALSE(model->areTickLabelsEnabled());
    EXPECT_EQ(ui::ALIGN_VERTICAL_CENTER, model->getTickAlignment());
}

// value is passed to the setter; stored is what the getter must return afterwards, after any
// clamping.
struct FloatSetterCase {
    const char* name;
    void (LevelMeterModel::*set)(float);
    float (LevelMeterModel::*get)() const;
    float value;
    float stored;
};

TEST(LevelMeterModel, FloatSettersClampAndSendOneEventPerRealChange)
{
    using M = LevelMeterModel;
    // On -60..0 with level -10, hold -20, headroom 10, amber -20 and red -6.
    const FloatSetterCase cases[] = {
        {"level above the maximum", &M::setLevel, &M::getLevel, 5, 0},
        {"level below the minimum", &M::setLevel, &M::getLevel, -100, -60},
        {"level inside", &M::setLevel, &M::getLevel, -20.5f, -20.5f},
        {"hold above the maximum", &M::setHoldLevel, &M::getHoldLevel, 5, 0},
        {"hold below the minimum", &M::setHoldLevel, &M::getHoldLevel, -61, -60},
        {"hold inside", &M::setHoldLevel, &M::getHoldLevel, -3, -3},
        {"headroom below zero", &M::setHeadroom, &M::getHeadroom, -1, 0},
        {"headroom beyond the range", &M::setHeadroom, &M::getHeadroom, 100, 60},
        {"headroom inside", &M::setHeadroom, &M::getHeadroom, 6, 6},
        {"amber above the maximum", &M::setAmberLevel, &M::getAmberLevel, 20, 20},
        {"amber below the minimum", &M::setAmberLevel, &M::getAmberLevel, -100, -100},
        {"red above the maximum", &M::setRedLevel, &M::getRedLevel, 20, 20},
        {"red below the minimum", &M::setRedLevel, &M::getRedLevel, -100, -100},
        {"maximum raised", &M::setMaxLevel, &M::getMaxLevel, 6, 6},
        {"minimum lowered", &M::setMinLevel, &M::getMinLevel, -90, -90},
    };
    // Per row: after the first call, the same value and then the stored result are set again. Both
    // are already held, so the total stays at one event. For example, level 5 is stored as 0, and
    // setting 5 or 0 again sends nothing.
    for (const FloatSetterCase& c : cases) {
        SCOPED_TRACE(c.name);
        util::Ref<LevelMeterModel> model = util::adopt(new LevelMeterModel(-60, 0, -10));
        // The setup values differ from every row's stored result, so the call under test is always
        // a real change.
        model->setHoldLevel(-20);
        model->setHeadroom(10);
        model->setAmberLevel(-20);
        model->setRedLevel(-6);
        ChangeCounter counter;
        model->addChangeListener(&counter);

        (model.get()->*c.set)(c.value);
        EXPECT_EQ(c.stored, (model.get()->*c.get)());
        ASSERT_EQ(1u, counter.sources.size());
        EXPECT_EQ(static_cast<void*>(model.get()), counter.sources[0]);
        (model.get()->*c.set)(c.value);
        (model.get()->*c.set)(c.stored);
        EXPECT_EQ(1u, counter.sources.size());
        model->removeChangeListener(&counter);
    }
}

// Setting NaN twice sends two events, because NaN never equals the stored NaN. The getter returns
// NaN, so clamping lets it through.
TEST(LevelMeterModel, NotANumberIsStoredAndAlwaysCountsAsAChange)
{
    using M = LevelMeterModel;
    // The minimum is left out: a NaN minimum fails setMinLevel's precondition, as the death test
    // below shows.
    const FloatSetterCase cases[] = {
        {"level", &M::setLevel, &M::getLevel, NOT_A_NUMBER, NOT_A_NUMBER},
        {"hold", &M::setHoldLevel, &M::getHoldLevel, NOT_A_NUMBER, NOT_A_NUMBER},
        {"headroom", &M::setHeadroom, &M::getHeadroom, NOT_A_NUMBER, NOT_A_NUMBER},
        {"amber", &M::setAmberLevel, &M::getAmberLevel, NOT_A_NUMBER, NOT_A_NUMBER},
        {"red", &M::setRedLevel, &M::getRedLevel, NOT_A_NUMBER, NOT_A_NUMBER},
        {"maximum", &M::setMaxLevel, &M::getMaxLevel, NOT_A_NUMBER, NOT_A_NUMBER},
    };
    for (const FloatSetterCase& c : cases) {
        SCOPED_TRACE(c.name);
        util::Ref<LevelMeterModel> model = util::adopt(new LevelMeterModel(-60, 0, -10));
        ChangeCounter counter;
        model->addChangeListener(&counter);
        (model.get()->*c.set)(NOT_A_NUMBER);
        EXPECT_TRUE(std::isnan((model.get()->*c.get)()));
        (model.get()->*c.set)(NOT_A_NUMBER);
        EXPECT_EQ(2u, counter.sources.size());
        model->removeChangeListener(&counter);
    }
}

// Setting a tick value to what it already is sends nothing. Four new values send four events, and
// repeating them sends none.
TEST(LevelMeterModel, TickSettersSendEventsOnlyForRealChanges)
{
    util::Ref<LevelMeterModel> model = util::adopt(new LevelMeterModel(-60, 0, -10));
    ChangeCounter counter;
    model->addChangeListener(&counter);

    model->setTickWidth(4);
    model->setTicksEnabled(false);
    model->setTickLabelsEnabled(false);
    model->setTickAlignment(ui::ALIGN_VERTICAL_CENTER);
    EXPECT_EQ(0u, counter.sources.size());

    model->setTickWidth(7);
    model->setTicksEnabled(true);
    model->setTickLabelsEnabled(true);
    model->setTickAlignment(ui::ALIGN_VERTICAL_TOP);
    EXPECT_EQ(4u, counter.sources.size());
    EXPECT_EQ(7, model->getTickWidth());
    EXPECT_TRUE(model->areTicksEnabled());
    EXPECT_TRUE(model->areTickLabelsEnabled());
    EXPECT_EQ(ui::ALIGN_VERTICAL_TOP, model->getTickAlignment());

    model->setTickWidth(7);
    model->setTicksEnabled(true);
    model->setTickLabelsEnabled(true);
    model->setTickAlignment(ui::ALIGN_VERTICAL_TOP);
    EXPECT_EQ(4u, counter.sources.size());
    model->removeChangeListener(&counter);
}

// A maximum of -70 is below the minimum -60. The minimum, level and hold all move to -70 and the
// headroom becomes 0 on the now empty range, all in a single event.
TEST(LevelMeterModel, LoweringTheMaximumBelowTheMinimumDragsEverythingAlong)
{
    util::Ref<LevelMeterModel> model = util::adopt(new LevelMeterModel(-60, 0, -10));
    model->setHoldLevel(-10);
    ChangeCounter counter;
    model->addChangeListener(&counter);
    model->setMaxLevel(-70);
    EXPECT_EQ(-70.0f, model->getMinLevel());
    EXPECT_EQ(-70.0f, model->getMaxLevel());
    EXPECT_EQ(-70.0f, model->getLevel());
    EXPECT_EQ(-70.0f, model->getHoldLevel());
    EXPECT_EQ(0.0f, model->getHeadroom());
    EXPECT_EQ(1u, counter.sources.size());
    model->removeChangeListener(&counter);
}

// Worked through: a maximum of -30 clamps level -10 and hold -20 to -30, and headroom 60 to the
// range width 30, in one event. Then the level is set to -50 and the hold to -40. A minimum of -45
// lifts the level to -45, leaves the hold and cuts the headroom to 15, in one event per call.
TEST(LevelMeterModel, NewRangesPullLevelHoldAndHeadroomIn)
{
    util::Ref<LevelMeterModel> model = util::adopt(new LevelMeterModel(-60, 0, -10));
    model->setHoldLevel(-20);
    model->setHeadroom(60);
    ChangeCounter counter;
    model->addChangeListener(&counter);

    model->setMaxLevel(-30);
    EXPECT_EQ(-60.0f, model->getMinLevel());
    EXPECT_EQ(-30.0f, model->getLevel());
    EXPECT_EQ(-30.0f, model->getHoldLevel());
    EXPECT_EQ(30.0f, model->getHeadroom());
    EXPECT_EQ(1u, counter.sources.size());

    model->setLevel(-50);
    model->setHoldLevel(-40);
    model->setMinLevel(-45);
    EXPECT_EQ(-45.0f, model->getMinLevel());
    EXPECT_EQ(-45.0f, model->getLevel());
    EXPECT_EQ(-40.0f, model->getHoldLevel());
    EXPECT_EQ(15.0f, model->getHeadroom());
    EXPECT_EQ(4u, counter.sources.size());

    // The minimum may reach the maximum.
    model->setMinLevel(-30);
    EXPECT_EQ(-30.0f, model->getMinLevel());
    EXPECT_EQ(-30.0f, model->getHoldLevel());
    EXPECT_EQ(0.0f, model->getHeadroom());
    EXPECT_EQ(5u, counter.sources.size());
    model->removeChangeListener(&counter);
}

using LevelMeterModelDeathTest = ::testing::Test;

// The constructor asserts min <= max and min <= level <= max, and NaN fails both because every
// comparison with it is false. setMinLevel asserts the new minimum is not above the maximum. Each
// pattern matches the assertion's text, including the function name where given.
TEST_F(LevelMeterModelDeathTest, ContractViolations)
{
    EXPECT_DEATH(new LevelMeterModel(1, 0, 0), "\\(min <= max\\), function LevelMeterModel");
    EXPECT_DEATH(new LevelMeterModel(NOT_A_NUMBER, 0, 0), "\\(min <= max\\)");
    EXPECT_DEATH(new LevelMeterModel(-60, 0, 2), "\\(min <= level && level <= max\\)");
    EXPECT_DEATH(new LevelMeterModel(-60, 0, NOT_A_NUMBER), "\\(min <= level && level <= max\\)");
    util::Ref<LevelMeterModel> model = util::adopt(new LevelMeterModel(-60, 0, -10));
    EXPECT_DEATH(model->setMinLevel(1), "\\(level <= m_max\\), function setMinLevel");
    EXPECT_DEATH(model->setMinLevel(NOT_A_NUMBER), "\\(level <= m_max\\)");
}

}
