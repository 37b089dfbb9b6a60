/*
 * Keeps each property name's values as a vector of strings in a map. Typed setters format their
 * value as text and pass it to the string setter, and array setters fill indexes 0 to count - 1.
 * Getters look up the text through find and convert it, falling back to their default.
 */
#include "util/propertylist.h"

#include "util/assert.h"

#include <cstdio>
#include <cstdlib>
#include <strings.h>

namespace util {

void PropertyList::setProperty(const char* name, const char* value, unsigned int index)
{
    UTIL_ASSERT(0 != name);
    UTIL_ASSERT(0 != value);
    // operator[] creates an empty list for a new name, so a new name can be appended at index 0.
    std::vector<std::string>& values = m_properties[name];
    UTIL_ASSERT(index <= values.size());
    if (index == values.size()) {
        values.push_back(value);
    } else {
        values[index] = value;
    }
}

void PropertyList::setProperty(const char* name, int value, unsigned int index)
{
    // Room for the 11 characters of -2147483648 and its terminator.
    char text[16];
    snprintf(text, sizeof(text), "%d", value);
    setProperty(name, text, index);
}

void PropertyList::setProperty(const char* name, real value, unsigned int index)
{
    // "%f" of the largest float takes 46 characters and its terminator.
    char text[64];
    // "%f" gives six decimals, so 1.5 is stored as "1.500000".
    snprintf(text, sizeof(text), "%f", static_cast<double>(value));
    setProperty(name, text, index);
}

void PropertyList::setProperty(const char* name, bool value, unsigned int index)
{
    setProperty(name, value ? "true" : "false", index);
}

void PropertyList::setProperty(const char* name, const char** values, unsigned int count)
{
    // Values past count are kept: a name holding five values that is set with count 3 still has
    // its old values at indexes 3 and 4.
    for (unsigned int i = 0; i < count; ++i) {
        setProperty(name, values[i], i);
    }
}

void PropertyList::setProperty(const char* name, const int* values, unsigned int count)
{
    for (unsigned int i = 0; i < count; ++i) {
        setProperty(name, values[i], i);
    }
}

void PropertyList::setProperty(const char* name, const real* values, unsigned int count)
{
    for (unsigned int i = 0; i < count; ++i) {
        setProperty(name, values[i], i);
    }
}

void PropertyList::setProperty(const char* name, const bool* values, unsigned int count)
{
    for (unsigned int i = 0; i < count; ++i) {
        setProperty(name, values[i], i);
    }
}

const std::string* PropertyList::find(const char* name, unsigned int index) const
{
    std::map<std::string, std::vector<std::string> >::const_iterator it = m_properties.find(name);
    if (it == m_properties.end() || index >= it->second.size()) {
        return 0;
    }
    // Points into the map's vector, so the pointer dangles once the list changes.
    return &it->second[index];
}

const char* PropertyList::getString(const char* name, const char* defaultValue,
                                    unsigned int index) const
{
    UTIL_ASSERT(0 != name);
    const std::string* value = find(name, index);
    return 0 == value ? defaultValue : value->c_str();
}

int PropertyList::getInt(const char* name, int defaultValue, unsigned int index) const
{
    UTIL_ASSERT(0 != name);
    const std::string* value = find(name, index);
    // atoi reads the leading number: "12abc" gives 12 and "abc" gives 0.
    return 0 == value ? defaultValue : atoi(value->c_str());
}

real PropertyList::getReal(const char* name, real defaultValue, unsigned int index) const
{
    UTIL_ASSERT(0 != name);
    const std::string* value = find(name, index);
    return 0 == value ? defaultValue : static_cast<real>(atof(value->c_str()));
}

bool PropertyList::getBool(const char* name, bool defaultValue, unsigned int index) const
{
    UTIL_ASSERT(0 != name);
    const std::string* value = find(name, index);
    if (0 == value) {
        return defaultValue;
    }
    // The words are tested first without regard to case, then any number: "TRUE" is true, "2" is
    // true, and "yes" reads as 0 and is false.
    if (0 == strcasecmp(value->c_str(), "true")) {
        return true;
    }
    if (0 == strcasecmp(value->c_str(), "false")) {
        return false;
    }
    return 0 != atoi(value->c_str());
}

}
