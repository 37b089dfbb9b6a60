/*
 * Mirrors an Audio Unit's parameters in a cache of doubles and passes property reads and writes
 * through to the unit. The constructor registers a listener for each parameter and seeds the cache
 * from the unit's current values. From then on, only parameterChanged updates the cache, both for
 * notifications and for the seeding. setParameterValue writes to the unit, and the cache catches
 * up when the listener is notified, on the run loop of the thread that built the controller.
 */
#include "hwk/aucontroller.h"

#include "hwk/auconstants.h"
#include "util/assert.h"
#include "util/log.h"

namespace hwk {

namespace {

// Given in seconds; the listener coalesces changes made within this interval.
const Float32 NOTIFICATION_INTERVAL = 0.1f;

}

// The cache starts at zero, so a parameter whose value is 0 raises no change event while seeding,
// and one that cannot be read stays 0.
AuController::AuController(AudioUnit audioUnit, unsigned nParameters, unsigned nProperties)
    : m_parameters(new AudioUnitParameter[nParameters])
    , m_values(new double[nParameters]())
    , m_audioUnit(audioUnit)
    , m_listener(0)
    , m_nParameters(nParameters)
    , m_nProperties(nProperties)
{
    // If creation fails, m_listener stays 0: the parameters are still filled in and seeded, but
    // the cache no longer follows the host.
    OSStatus result = AUListenerCreate(&AuController::parameterChanged, 0, CFRunLoopGetCurrent(),
                                       kCFRunLoopDefaultMode, NOTIFICATION_INTERVAL, &m_listener);
    if (noErr != result) {
        UTIL_LOG(util::LOG_LEVEL_WARNING) << "AuController: failed to create parameter listener (" << result << ").";
    }
    for (unsigned iParameter = 0; iParameter < m_nParameters; ++iParameter) {
        // Filled in even without a listener, because setParameterValue passes these records to
        // AUParameterSet.
        m_parameters[iParameter] = AudioUnitParameter{m_audioUnit, iParameter, kAudioUnitScope_Global, 0};
        if (0 == m_listener) {
            continue;
        }
        result = AUListenerAddParameter(m_listener, this, &m_parameters[iParameter]);
        if (noErr != result) {
            UTIL_LOG(util::LOG_LEVEL_WARNING)
                << "AuController: failed to listen to parameter " << iParameter << " (" << result << ").";
        }
    }
    for (unsigned iParameter = 0; iParameter < m_nParameters; ++iParameter) {
        AudioUnitParameterValue value = 0;
        result = AudioUnitGetParameter(m_audioUnit, iParameter, kAudioUnitScope_Global, 0, &value);
        if (noErr != result) {
            UTIL_LOG(util::LOG_LEVEL_WARNING)
                << "AuController: failed to get parameter " << iParameter << " (" << result << ").";
            continue;
        }
        // Goes through the same path as a notification, so only values that differ from 0 raise an
        // event.
        parameterChanged(0, this, &m_parameters[iParameter], value);
    }
}

AuController::~AuController()
{
    if (0 != m_listener) {
        const OSStatus result = AUListenerDispose(m_listener);
        if (noErr != result) {
            UTIL_LOG(util::LOG_LEVEL_WARNING) << "AuController: failed to dispose parameter listener (" << result
                                              << ").";
        }
    }
}

// Reads from the cache and makes no call to the unit.
double AuController::getParameterValueAsDouble(unsigned parameterId) const
{
    UTIL_ASSERT(parameterId < m_nParameters);
    return m_values[parameterId];
}

bool AuController::getPropertyValue(unsigned propertyId, void* data, unsigned* nBytes) const
{
    UTIL_ASSERT(propertyId < m_nProperties);
    UTIL_ASSERT(0 != data);
    UTIL_ASSERT(0 != nBytes);
    // The size goes in as the buffer's capacity and comes back as the byte count the unit reports,
    // even when the call fails.
    UInt32 size = *nBytes;
    const OSStatus result =
        AudioUnitGetProperty(m_audioUnit, AU_PROPERTY_BASE + propertyId, kAudioUnitScope_Global, 0, data, &size);
    *nBytes = size;
    return noErr == result;
}

void AuController::setParameterValue(unsigned parameterId, double value)
{
    UTIL_ASSERT(parameterId < m_nParameters);
    // The cache follows when the host tells every listener, this one included.
    const OSStatus result = AUParameterSet(0, 0, &m_parameters[parameterId], static_cast<float>(value), 0);
    if (noErr != result) {
        UTIL_LOG(util::LOG_LEVEL_WARNING)
            << "AuController: failed to set parameter " << parameterId << " (" << result << ").";
    }
}

void AuController::setPropertyValue(unsigned propertyId, const void* data, unsigned nBytes)
{
    UTIL_ASSERT(propertyId < m_nProperties);
    UTIL_ASSERT(0 != data);
    const OSStatus result =
        AudioUnitSetProperty(m_audioUnit, AU_PROPERTY_BASE + propertyId, kAudioUnitScope_Global, 0, data, nBytes);
    if (noErr != result) {
        UTIL_LOG(util::LOG_LEVEL_WARNING)
            << "AuController: failed to set property " << propertyId << " (" << result << ").";
    }
}

// The object pointer is the controller registered in AUListenerAddParameter, or the one passed
// during seeding. IDs beyond the cache are ignored.
void AuController::parameterChanged(void*, void* object, const AudioUnitParameter* parameter, float value)
{
    UTIL_ASSERT(0 != parameter);
    UTIL_ASSERT(0 != object);
    AuController* controller = static_cast<AuController*>(object);
    const unsigned parameterId = parameter->mParameterID;
    if (parameterId >= controller->m_nParameters) {
        return;
    }
    // If the cache holds 0.5 and the host reports 0.5f, the values are equal and no event is
    // raised.
    const double newValue = value;
    const double oldValue = controller->m_values[parameterId];
    // An unordered comparison (either NaN) counts as a change.
    if (!(newValue == oldValue)) {
        controller->m_values[parameterId] = newValue;
        controller->notifyChangeEvent();
    }
}

}
