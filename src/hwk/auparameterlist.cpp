/*
 * Reads an effect's current global parameter value for the plug-in, widened to double.
 */
#include "hwk/auparameterlist.h"

namespace hwk {

double AuParameterList::getParameterValueAsDouble(unsigned id) const
{
    return static_cast<double>(m_effect->GetParameter(id));
}

}
