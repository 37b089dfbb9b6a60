#ifndef AU_AUELEMENT_H
#define AU_AUELEMENT_H

#include "au/AudioUnit.h"

#include <atomic>
#include <memory>

// An element of a scope, holding that element's parameters. Parameters are
// indexed from 0; values are read and written without locks.
class AUElement {
public:
    AUElement();
    AUElement(const AUElement&) = delete;
    AUElement& operator=(const AUElement&) = delete;
    virtual ~AUElement();

    // Holds parameters 0 .. count - 1, all at 0.
    void UseIndexedParameters(UInt32 count);
    UInt32 GetNumberOfParameters() const { return m_parameterCount; }
    bool HasParameter(AudioUnitParameterID id) const { return id < m_parameterCount; }
    // 0 for a parameter the element does not hold.
    AudioUnitParameterValue GetParameter(AudioUnitParameterID id) const;
    // Ignored for a parameter the element does not hold.
    void SetParameter(AudioUnitParameterID id, AudioUnitParameterValue value);

private:
    std::unique_ptr<std::atomic<AudioUnitParameterValue>[]> m_values;
    UInt32 m_parameterCount;
};

#endif
