/*
 * Defines the parameter type table and the bounded copy of a name into a ParameterInfo's fixed
 * buffer.
 */
#include "hwk/parameterinfo.h"

#include <cstring>
#include <iterator>

namespace hwk {

const ParameterType PARAMETER_TYPE[] = {
    PARAMETER_TYPE_BOOLEAN,
    PARAMETER_TYPE_GENERIC,
    PARAMETER_TYPE_INDEXED,
};
static_assert(std::size(PARAMETER_TYPE) == PARAMETER_TYPE__count);

void ParameterInfo::setName(const char* value)
{
    size_t n = 0;
    if (value) {
        // A 300-character name copies its first 256, and the terminator lands in name[256], the
        // buffer's last slot.
        while (n < MAX_NAME_LENGTH && value[n] != '\0') {
            ++n;
        }
        memcpy(name, value, n);
    }
    name[n] = '\0';
}

}
