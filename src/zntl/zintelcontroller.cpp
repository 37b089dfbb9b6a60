/*
 * Gives the view's scripts the meter's own names for a generic hwk::Controller: each toggle or
 * choice is one ZintelParameter and each reading or reset one ZintelProperty, so every call goes
 * straight to the wrapped controller. Readings pass through getReading, which turns a missing
 * property into NO_READING. Listeners are registered both with the generic controller and in
 * m_changeListeners; removeChangeListeners moves them to m_takenOutListeners, where a script's
 * later removal is absorbed.
 */
#include "zntl/zintelcontroller.h"

#include "util/assert.h"
#include "zntl/zintelconstants.h"

#include <cfloat>

namespace zntl {

namespace {

// What a reading is when the instance delivers none.
const float NO_READING = -FLT_MAX;

}

ZintelController::ZintelController(hwk::Controller* controller, const char* moduleName)
    : m_controller(controller)
    , m_moduleName(moduleName)
{
    // Every accessor dereferences m_controller without a check; the retain here is matched by the
    // release in the destructor.
    UTIL_ASSERT(0 != m_controller);
    util::retain(m_controller, __FILE__);
}

ZintelController::~ZintelController()
{
    util::release(m_controller, __FILE__);
}

bool ZintelController::isMinimized() const
{
    return m_controller->getParameterValueAsBoolean(ZINTEL_PARAMETER_MINIMIZE);
}

void ZintelController::setMinimized(bool minimized)
{
    m_controller->setParameterValue(ZINTEL_PARAMETER_MINIMIZE, minimized);
}

bool ZintelController::isPeakHoldEnabled() const
{
    return m_controller->getParameterValueAsBoolean(ZINTEL_PARAMETER_PEAK_HOLD);
}

void ZintelController::setPeakHoldEnabled(bool enabled)
{
    m_controller->setParameterValue(ZINTEL_PARAMETER_PEAK_HOLD, enabled);
}

UpsampleRate ZintelController::getUpsampleRate() const
{
    const int rate = m_controller->getParameterValueAsInt(ZINTEL_PARAMETER_UPSAMPLE_RATE);
    // The parameter is cast only when it names an enumerator, so -1 or UPSAMPLE_RATE__count falls
    // back to UPSAMPLE_RATE_1.
    return 0 <= rate && rate < UPSAMPLE_RATE__count ? static_cast<UpsampleRate>(rate) : UPSAMPLE_RATE_1;
}

void ZintelController::setUpsampleRate(UpsampleRate rate)
{
    m_controller->setParameterValue(ZINTEL_PARAMETER_UPSAMPLE_RATE, static_cast<int>(rate));
}

float ZintelController::getReading(unsigned propertyId) const
{
    // NO_READING is the fallback handed to the generic controller, and -FLT_MAX survives the round
    // trip through double unchanged, so it can be compared exactly.
    return static_cast<float>(m_controller->getPropertyValueAsDouble(propertyId, NO_READING));
}

float ZintelController::getLoudness(unsigned channelNo) const
{
    UTIL_ASSERT(channelNo <= 1);
    // The assertion guards the two-way choice below, where any nonzero number would select the
    // right channel.
    return getReading(0 == channelNo ? ZINTEL_PROPERTY_LOUDNESS_LEFT : ZINTEL_PROPERTY_LOUDNESS_RIGHT);
}

float ZintelController::getLoudnessLeft() const
{
    return getReading(ZINTEL_PROPERTY_LOUDNESS_LEFT);
}

float ZintelController::getLoudnessRight() const
{
    return getReading(ZINTEL_PROPERTY_LOUDNESS_RIGHT);
}

float ZintelController::getPeakClip(unsigned channelNo) const
{
    UTIL_ASSERT(channelNo <= 1);
    return getReading(0 == channelNo ? ZINTEL_PROPERTY_PEAK_CLIP_LEFT : ZINTEL_PROPERTY_PEAK_CLIP_RIGHT);
}

float ZintelController::getPeakClipLeft() const
{
    return getReading(ZINTEL_PROPERTY_PEAK_CLIP_LEFT);
}

float ZintelController::getPeakClipRight() const
{
    return getReading(ZINTEL_PROPERTY_PEAK_CLIP_RIGHT);
}

float ZintelController::getPeakHold(unsigned channelNo) const
{
    UTIL_ASSERT(channelNo <= 1);
    return getReading(0 == channelNo ? ZINTEL_PROPERTY_PEAK_HOLD_LEFT : ZINTEL_PROPERTY_PEAK_HOLD_RIGHT);
}

float ZintelController::getPeakHoldLeft() const
{
    return getReading(ZINTEL_PROPERTY_PEAK_HOLD_LEFT);
}

float ZintelController::getPeakHoldRight() const
{
    return getReading(ZINTEL_PROPERTY_PEAK_HOLD_RIGHT);
}

float ZintelController::getPeak(unsigned channelNo) const
{
    UTIL_ASSERT(channelNo <= 1);
    return getReading(0 == channelNo ? ZINTEL_PROPERTY_PEAK_LEFT : ZINTEL_PROPERTY_PEAK_RIGHT);
}

float ZintelController::getPeakLeft() const
{
    return getReading(ZINTEL_PROPERTY_PEAK_LEFT);
}

float ZintelController::getPeakRight() const
{
    return getReading(ZINTEL_PROPERTY_PEAK_RIGHT);
}

bool ZintelController::isPeakClipped(unsigned channelNo) const
{
    // A missing reading is far below 0 dB, so it reads as not clipped.
    return getPeakClip(channelNo) >= 0.0f;
}

bool ZintelController::isPeakLeftClipped() const
{
    return getPeakClipLeft() >= 0.0f;
}

bool ZintelController::isPeakRightClipped() const
{
    return getPeakClipRight() >= 0.0f;
}

void ZintelController::resetClip(unsigned channelNo)
{
    UTIL_ASSERT(channelNo <= 1);
    // Both channels share one reset property; the value written is the channel, 0 for left and 1
    // for right, as the Left and Right variants write directly.
    m_controller->setPropertyValue(ZINTEL_PROPERTY_RESET_CLIP, static_cast<int>(channelNo));
}

void ZintelController::resetClipLeft()
{
    m_controller->setPropertyValue(ZINTEL_PROPERTY_RESET_CLIP, 0);
}

void ZintelController::resetClipRight()
{
    m_controller->setPropertyValue(ZINTEL_PROPERTY_RESET_CLIP, 1);
}

void ZintelController::resetPeakHold(unsigned channelNo)
{
    UTIL_ASSERT(channelNo <= 1);
    m_controller->setPropertyValue(ZINTEL_PROPERTY_RESET_PEAK_HOLD, static_cast<int>(channelNo));
}

void ZintelController::resetPeakHoldLeft()
{
    m_controller->setPropertyValue(ZINTEL_PROPERTY_RESET_PEAK_HOLD, 0);
}

void ZintelController::resetPeakHoldRight()
{
    m_controller->setPropertyValue(ZINTEL_PROPERTY_RESET_PEAK_HOLD, 1);
}

AverageType ZintelController::getAverageType() const
{
    return AVERAGE_TYPE_RMS;
}

void ZintelController::setAverageType(AverageType)
{
}

KScale ZintelController::getKScale() const
{
    return KSCALE_14;
}

void ZintelController::setKScale(KScale)
{
}

bool ZintelController::isPinkNoiseEnabled(unsigned channelNo) const
{
    // The channel is asserted as in the real per-channel readings, even though the answer is
    // always false.
    UTIL_ASSERT(channelNo <= 1);
    return false;
}

void ZintelController::setPinkNoiseEnabled(unsigned channelNo, bool)
{
    UTIL_ASSERT(channelNo <= 1);
}

bool ZintelController::isPinkNoiseLeftEnabled() const
{
    return false;
}

void ZintelController::setPinkNoiseLeftEnabled(bool)
{
}

bool ZintelController::isPinkNoiseRightEnabled() const
{
    return false;
}

void ZintelController::setPinkNoiseRightEnabled(bool)
{
}

void ZintelController::addChangeListener(ui::ChangeListener* listener)
{
    // removeChangeListener takes the listener out of both registries, so the generic controller's
    // registrations and m_changeListeners stay in step.
    m_controller->addChangeListener(listener);
    m_changeListeners.addListener(listener);
}

void ZintelController::removeChangeListener(const ui::ChangeListener* listener)
{
    // Taken out when the panel died, before the script got to it.
    if (!m_changeListeners.containsListener(listener) && m_takenOutListeners.containsListener(listener)) {
        // The active list is checked first, so a listener taken out and then registered again
        // loses its live registration before any taken-out count is spent.
        m_takenOutListeners.removeListener(listener);
        return;
    }
    m_controller->removeChangeListener(listener);
    m_changeListeners.removeListener(listener);
}

bool ZintelController::isChangeListener(const ui::ChangeListener* listener) const
{
    // Counting taken-out listeners lets check_removal accept a script's late clean-up after the
    // panel died.
    return m_changeListeners.containsListener(listener) || m_takenOutListeners.containsListener(listener);
}

void ZintelController::removeChangeListeners()
{
    // Each pass records the first listener as taken out and then removes it through the normal
    // path, which still finds it in m_changeListeners and unregisters it from the generic
    // controller. A listener added twice takes two passes and leaves two taken-out counts.
    while (m_changeListeners.count() > 0) {
        ui::ChangeListener* listener = m_changeListeners.at(0);
        m_takenOutListeners.addListener(listener);
        removeChangeListener(listener);
    }
}

}
