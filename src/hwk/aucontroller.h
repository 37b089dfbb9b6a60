#ifndef HWK_AUCONTROLLER_H
#define HWK_AUCONTROLLER_H

#include "au/AudioUnitUtilities.h"
#include "hwk/controller.h"

#include <memory>

namespace hwk {

// The controller over an Audio Unit instance. Parameter values are cached and
// change only by the host's notifications, which arrive on the run loop of
// the constructing thread in its default mode, at most every 0.1 s per
// parameter; a set reaches the cache and the change listeners that way too.
// Properties are never cached: each read asks the instance again. Rejected
// writes and failed host calls are logged, never fatal; the controller may
// outlive its instance, whose calls then fail.
class AuController : public Controller {
public:
    AuController(AudioUnit audioUnit, unsigned nParameters, unsigned nProperties);
    ~AuController() override;

    using Controller::setParameterValue;
    using Controller::setPropertyValue;

    double getParameterValueAsDouble(unsigned parameterId) const override;
    bool getPropertyValue(unsigned propertyId, void* data, unsigned* nBytes) const override;
    void setParameterValue(unsigned parameterId, double value) override;
    void setPropertyValue(unsigned propertyId, const void* data, unsigned nBytes) override;

    // The host listener's callback; object is the controller.
    static void parameterChanged(void* refCon, void* object, const AudioUnitParameter* parameter, float value);

private:
    std::unique_ptr<AudioUnitParameter[]> m_parameters;
    std::unique_ptr<double[]> m_values;
    AudioUnit m_audioUnit;
    AUParameterListenerRef m_listener;
    unsigned m_nParameters;
    unsigned m_nProperties;
};

}

#endif
