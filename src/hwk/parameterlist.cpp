/*
 * Derives integer and boolean reads from the abstract double read: add 0.5 and truncate, then a
 * nonzero integer is true.
 */
#include "hwk/parameterlist.h"

namespace hwk {

int ParameterList::getParameterValueAsInt(unsigned id) const
{
    return static_cast<int>(getParameterValueAsDouble(id) + 0.5);
}

bool ParameterList::getParameterValueAsBoolean(unsigned id) const
{
    return 0 != getParameterValueAsInt(id);
}

}
