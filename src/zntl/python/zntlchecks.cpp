/*
 * Builds util::Refusal results for script arguments before they reach the meter classes: an empty
 * Refusal accepts, a named one refuses. Listener removals are checked against each class's own
 * isChangeListener, enumerators against their __count, and new models against the ordering the
 * model constructor asserts. It also registers a delegate test so the toolkit's checks know which
 * components a LevelMeterUi serves.
 */
#include "zntl/python/zntlchecks.h"

#include "ui/python/uichecks.h"
#include "zntl/levelmeter.h"
#include "zntl/levelmetermodel.h"
#include "zntl/levelmeterui.h"
#include "zntl/zintelcontroller.h"

namespace zntl {

namespace {

// A null listener is refused as a null reference before its registration is considered.
util::Refusal registered(const ui::ChangeListener* listener, bool isRegistered)
{
    if (0 == listener) {
        return util::Refusal::nullReference();
    }
    return isRegistered ? util::Refusal() : util::Refusal::badValue("listener not registered");
}

// Accepts values in [0, count): with a count of 3, the values 0 to 2 pass while -1 and 3 are
// refused.
template <typename E>
util::Refusal below(const E* value, long long count)
{
    const long long number = util::enumerator_value(value);
    return 0 <= number && number < count ? util::Refusal() : util::Refusal::badValue("no such enumerator");
}

bool level_meter_delegate(const ui::ComponentUi& ui, const ui::Component& component, bool* serves)
{
    // False means this test does not apply to the given delegate; only a LevelMeterUi gets an
    // answer, and it serves LevelMeter components alone.
    if (0 == dynamic_cast<const LevelMeterUi*>(&ui)) {
        return false;
    }
    *serves = 0 != dynamic_cast<const LevelMeter*>(&component);
    return true;
}

}

util::Refusal check_enumerator(const AverageType* value)
{
    return below(value, AVERAGE_TYPE__count);
}

util::Refusal check_enumerator(const KScale* value)
{
    return below(value, KSCALE__count);
}

util::Refusal check_enumerator(const UpsampleRate* value)
{
    return below(value, UPSAMPLE_RATE__count);
}

util::Refusal check_removal(const LevelMeter& meter, const ui::ChangeListener* listener)
{
    return registered(listener, meter.isChangeListener(listener));
}

util::Refusal check_removal(const LevelMeterModel& model, const ui::ChangeListener* listener)
{
    return registered(listener, model.isChangeListener(listener));
}

util::Refusal check_removal(const ZintelController& controller, const ui::ChangeListener* listener)
{
    return registered(listener, controller.isChangeListener(listener));
}

util::Refusal check_channel(unsigned int channelNo)
{
    return channelNo <= 1 ? util::Refusal() : util::Refusal::outOfRange();
}

util::Refusal check_new_model(float min, float max, float level, unsigned int given)
{
    // As the constructor asserts them, NaN failing both.
    if (!(min <= max)) {
        return util::Refusal::badValue("minimum above the maximum", 0);
    }
    if (min <= level && level <= max) {
        return util::Refusal();
    }
    // A default level outside the range: the bound that leaves it out.
    const unsigned int argument = given > 2 ? 2 : (level < min || given < 2 ? 0 : 1);
    return util::Refusal::badValue("level outside the range", argument);
}

util::Refusal check_min_level(const LevelMeterModel& model, float level)
{
    return level <= model.getMaxLevel() ? util::Refusal() : util::Refusal::badValue("minimum above the maximum");
}

util::Refusal check_min_level(const LevelMeter& meter, float level)
{
    const LevelMeterModel* model = meter.getModel();
    // The meter's model is looked up on every check, so setting a model later changes what is
    // accepted.
    return 0 != model ? check_min_level(*model, level) : util::Refusal();
}

void add_level_meter_delegate_test()
{
    ui::add_delegate_test(&level_meter_delegate);
}

}
