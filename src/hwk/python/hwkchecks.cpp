/*
 * Checks script arguments for the framework. A parameter type must lie inside the enumeration's
 * range, and a listener to remove must be given and registered on the controller.
 */
#include "hwk/python/hwkchecks.h"

#include "hwk/controller.h"

namespace hwk {

util::Refusal check_enumerator(const ParameterType* value)
{
    const long long number = util::enumerator_value(value);
    // Negative values and anything from PARAMETER_TYPE__count (3) up are refused.
    return 0 <= number && number < PARAMETER_TYPE__count ? util::Refusal()
                                                         : util::Refusal::badValue("no such enumerator");
}

util::Refusal check_removal(const Controller& controller, const ui::ChangeListener* listener)
{
    if (0 == listener) {
        return util::Refusal::nullReference();
    }
    return controller.isChangeListener(listener) ? util::Refusal()
                                                 : util::Refusal::badValue("listener not registered");
}

}
