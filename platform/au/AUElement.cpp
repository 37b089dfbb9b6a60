/*
 * Stores an element's parameter values as a fixed array of atomic floats indexed by parameter id;
 * ids at or past the count read as 0 and writes to them are dropped.
 */
#include "au/AUElement.h"

// Relaxed loads and stores on the audio thread must not fall back to a lock.
static_assert(std::atomic<AudioUnitParameterValue>::is_always_lock_free, "parameters are read on the audio thread");

AUElement::AUElement()
    : m_parameterCount(0)
{
}

AUElement::~AUElement() {}

void AUElement::UseIndexedParameters(UInt32 count)
{
    std::unique_ptr<std::atomic<AudioUnitParameterValue>[]> values(new std::atomic<AudioUnitParameterValue>[count]);
    for (UInt32 i = 0; i < count; ++i) {
        values[i].store(0.0f, std::memory_order_relaxed);
    }
    m_values = std::move(values);
    m_parameterCount = count;
}

AudioUnitParameterValue AUElement::GetParameter(AudioUnitParameterID id) const
{
    return id < m_parameterCount ? m_values[id].load(std::memory_order_relaxed) : 0.0f;
}

void AUElement::SetParameter(AudioUnitParameterID id, AudioUnitParameterValue value)
{
    if (id < m_parameterCount) {
        m_values[id].store(value, std::memory_order_relaxed);
    }
}
