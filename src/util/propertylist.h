#ifndef UTIL_PROPERTYLIST_H
#define UTIL_PROPERTYLIST_H

#include <map>
#include <string>
#include <vector>

namespace util {

// The floating-point type of property values.
typedef float real;

// Named lists of text values; each value has an index from 0.
class PropertyList {
public:
    // Stores the value at the index: the index equal to the number of values
    // appends, a lower one replaces.
    void setProperty(const char* name, const char* value, unsigned int index = 0);
    void setProperty(const char* name, int value, unsigned int index = 0);
    void setProperty(const char* name, real value, unsigned int index = 0);
    void setProperty(const char* name, bool value, unsigned int index = 0);
    // The values at indexes 0 to count - 1.
    void setProperty(const char* name, const char** values, unsigned int count);
    void setProperty(const char* name, const int* values, unsigned int count);
    void setProperty(const char* name, const real* values, unsigned int count);
    void setProperty(const char* name, const bool* values, unsigned int count);

    // Each getter gives its default when the name is absent or the index is
    // not below the number of values. The text stays valid until the list
    // changes.
    const char* getString(const char* name, const char* defaultValue = "",
                          unsigned int index = 0) const;
    int getInt(const char* name, int defaultValue = 0, unsigned int index = 0) const;
    real getReal(const char* name, real defaultValue = 0.0, unsigned int index = 0) const;
    bool getBool(const char* name, bool defaultValue = false, unsigned int index = 0) const;

private:
    const std::string* find(const char* name, unsigned int index) const;

    std::map<std::string, std::vector<std::string> > m_properties;
};

}

#endif
