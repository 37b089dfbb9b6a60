#ifndef HWK_PARAMETERINFO_H
#define HWK_PARAMETERINFO_H

namespace hwk {

enum ParameterType {
    PARAMETER_TYPE_BOOLEAN = 0,
    PARAMETER_TYPE_GENERIC = 1,
    PARAMETER_TYPE_INDEXED = 2,
    PARAMETER_TYPE__count = 3
};

// Each value in order; PARAMETER_TYPE__count entries (the definition checks it).
extern const ParameterType PARAMETER_TYPE[];

// Description of one parameter. A boolean takes 0 and 1, a generic any value
// from minValue to maxValue, an indexed one the whole numbers from 0 to
// maxValue, each with a value text.
struct ParameterInfo {
    static const unsigned MAX_NAME_LENGTH = 256;

    char name[MAX_NAME_LENGTH + 1];
    ParameterType type;
    double defaultValue;
    double minValue;
    double maxValue;

    // Keeps at most MAX_NAME_LENGTH characters and always terminates; null
    // gives the empty name.
    void setName(const char* name);
};

}

#endif
