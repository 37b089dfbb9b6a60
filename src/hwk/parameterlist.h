#ifndef HWK_PARAMETERLIST_H
#define HWK_PARAMETERLIST_H

namespace hwk {

// Read-only view of the current parameter values, handed to the plug-in
// before every processed block.
class ParameterList {
public:
    virtual ~ParameterList() {}
    virtual double getParameterValueAsDouble(unsigned id) const = 0;
    virtual unsigned getParameterCount() const = 0;

    // The value rounded half up (value + 0.5 truncated toward zero).
    int getParameterValueAsInt(unsigned id) const;
    bool getParameterValueAsBoolean(unsigned id) const;
};

}

#endif
