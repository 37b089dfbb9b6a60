#ifndef TESTS_SUPPORT_RECORDINGCONTROLLER_H
#define TESTS_SUPPORT_RECORDINGCONTROLLER_H

// A view-side controller without a plug-in behind it: it answers parameter
// reads from values a test sets and property reads from bytes a test gives,
// and records every call of the four operations, so that a test sees exactly
// which ids, sizes and values a caller used. A test tells its listeners with
// fire and counts them with getChangeListenerCount.

#include "hwk/controller.h"

#include <cstring>
#include <map>
#include <vector>

namespace qorvtest {

class RecordingController : public hwk::Controller {
public:
    enum Kind { GET_PARAMETER, SET_PARAMETER, GET_PROPERTY, SET_PROPERTY };

    // One call: for a property read the buffer's capacity, for a property
    // write its bytes; for a parameter write the value.
    struct Call {
        Kind kind;
        unsigned id;
        unsigned nBytes;
        std::vector<unsigned char> bytes;
        double value;
    };

    double getParameterValueAsDouble(unsigned parameterId) const override
    {
        calls.push_back(Call{GET_PARAMETER, parameterId, 0, {}, 0.0});
        auto found = parameters.find(parameterId);
        return found == parameters.end() ? 0.0 : found->second;
    }

    // As a host answers: nothing for an unknown property or a buffer too small.
    bool getPropertyValue(unsigned propertyId, void* data, unsigned* nBytes) const override
    {
        calls.push_back(Call{GET_PROPERTY, propertyId, *nBytes, {}, 0.0});
        auto found = properties.find(propertyId);
        if (found == properties.end() || found->second.size() > *nBytes) {
            return false;
        }
        memcpy(data, found->second.data(), found->second.size());
        *nBytes = static_cast<unsigned>(found->second.size());
        return true;
    }

    void setParameterValue(unsigned parameterId, double value) override
    {
        calls.push_back(Call{SET_PARAMETER, parameterId, 0, {}, value});
    }

    void setPropertyValue(unsigned propertyId, const void* data, unsigned nBytes) override
    {
        const unsigned char* bytes = static_cast<const unsigned char*>(data);
        calls.push_back(Call{SET_PROPERTY, propertyId, nBytes, std::vector<unsigned char>(bytes, bytes + nBytes), 0.0});
    }

    using hwk::Controller::setParameterValue;
    using hwk::Controller::setPropertyValue;

    template <typename T>
    void setProperty(unsigned propertyId, T value)
    {
        std::vector<unsigned char>& bytes = properties[propertyId];
        bytes.resize(sizeof value);
        memcpy(bytes.data(), &value, sizeof value);
    }

    void fire() { notifyChangeEvent(); }
    using hwk::Controller::getChangeListenerCount;

    std::map<unsigned, double> parameters;
    std::map<unsigned, std::vector<unsigned char>> properties;
    mutable std::vector<Call> calls;
};

}

#endif
