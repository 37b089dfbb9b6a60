#ifndef ZNTL_PYTHON_ZNTLCHECKS_H
#define ZNTL_PYTHON_ZNTLCHECKS_H

// The checks of script arguments for the meter's classes
// (util/python/argumentcheck.h), which zntl.i's typemaps call.

#include "util/python/argumentcheck.h"
#include "zntl/meterenums.h"

namespace ui {
class ChangeListener;
}

namespace zntl {

class LevelMeter;
class LevelMeterModel;
class ZintelController;

util::Refusal check_enumerator(const AverageType* value);
util::Refusal check_enumerator(const KScale* value);
util::Refusal check_enumerator(const UpsampleRate* value);

// Listeners to unregister: given, and registered (a controller's, also one
// it took out when the view closed).
util::Refusal check_removal(const LevelMeter& meter, const ui::ChangeListener* listener);
util::Refusal check_removal(const LevelMeterModel& model, const ui::ChangeListener* listener);
util::Refusal check_removal(const ZintelController& controller, const ui::ChangeListener* listener);

// A channel of the meter controller: 0 (left) or 1 (right).
util::Refusal check_channel(unsigned int channelNo);

// A new model's range and level (min, max, level), of which the first
// `given` are the script's and the others the constructor's defaults: a
// refusal names an argument the script gave.
util::Refusal check_new_model(float min, float max, float level, unsigned int given);

// A minimum level: at most the maximum. A meter without a model takes any.
util::Refusal check_min_level(const LevelMeterModel& model, float level);
util::Refusal check_min_level(const LevelMeter& meter, float level);

// Tells the toolkit's checks which components the level meter's delegate
// serves, for the toolkit's own rows that take a delegate.
void add_level_meter_delegate_test();

}

#endif
