#ifndef ZNTL_ZINTELCONTROLLER_H
#define ZNTL_ZINTELCONTROLLER_H

#include "hwk/controller.h"
#include "util/cstring.h"
#include "util/listenerlist.h"
#include "util/refcount.h"
#include "zntl/meterenums.h"

namespace zntl {

// The meter's vocabulary over a generic controller, for the view's scripts.
// It keeps no readings: each one is read from the instance again. A channel
// is 0 (left) or 1 (right); a larger one is a contract violation. Readings are
// in dB, or -3.4028234663852886e38 when the instance delivers none (before it
// is initialised, for one). Main thread only.
class ZintelController : public util::RefCount {
public:
    // Takes a counted reference on the controller and a copy of the name.
    ZintelController(hwk::Controller* controller, const char* moduleName);
    ~ZintelController() override;

    bool isMinimized() const;
    void setMinimized(bool minimized);
    bool isPeakHoldEnabled() const;
    void setPeakHoldEnabled(bool enabled);
    // UPSAMPLE_RATE_1 for a parameter value outside the enumeration.
    UpsampleRate getUpsampleRate() const;
    void setUpsampleRate(UpsampleRate rate);

    float getLoudness(unsigned channelNo) const;
    float getLoudnessLeft() const;
    float getLoudnessRight() const;
    float getPeakClip(unsigned channelNo) const;
    float getPeakClipLeft() const;
    float getPeakClipRight() const;
    float getPeakHold(unsigned channelNo) const;
    float getPeakHoldLeft() const;
    float getPeakHoldRight() const;
    float getPeak(unsigned channelNo) const;
    float getPeakLeft() const;
    float getPeakRight() const;

    // The clip reading is at or above full scale; false without a reading.
    bool isPeakClipped(unsigned channelNo) const;
    bool isPeakLeftClipped() const;
    bool isPeakRightClipped() const;

    void resetClip(unsigned channelNo);
    void resetClipLeft();
    void resetClipRight();
    void resetPeakHold(unsigned channelNo);
    void resetPeakHoldLeft();
    void resetPeakHoldRight();

    // Fixed answers: the meter offers no choice of these to its view.
    AverageType getAverageType() const;
    void setAverageType(AverageType type);
    KScale getKScale() const;
    void setKScale(KScale scale);
    bool isPinkNoiseEnabled(unsigned channelNo) const;
    void setPinkNoiseEnabled(unsigned channelNo, bool enabled);
    bool isPinkNoiseLeftEnabled() const;
    void setPinkNoiseLeftEnabled(bool enabled);
    bool isPinkNoiseRightEnabled() const;
    void setPinkNoiseRightEnabled(bool enabled);

    // Registered with the generic controller, whose events name it as their
    // source. A listener that removeChangeListeners took out may still be
    // removed, once per registration, and nothing more happens: a script's
    // own clean-up may hear of its panel's death after the view did.
    // Removing any other listener that is not registered is a contract
    // violation of the generic controller's registry.
    void addChangeListener(ui::ChangeListener* listener);
    void removeChangeListener(const ui::ChangeListener* listener);
    // True for a listener that removeChangeListener takes: one registered
    // through this controller, or one removeChangeListeners took out.
    bool isChangeListener(const ui::ChangeListener* listener) const;

#ifndef SWIG
    // Unregisters every listener registered through this controller. The
    // view calls it when its panel dies: the controller lives on, and the
    // listeners belong to the components that died.
    void removeChangeListeners();
#endif

private:
    float getReading(unsigned propertyId) const;

    hwk::Controller* m_controller;
    util::CString m_moduleName;
    // What was registered through this controller, with its counts.
    util::ListenerList<ui::ChangeListener> m_changeListeners;
    // What removeChangeListeners took out, with the counts that its
    // registrants have not removed themselves yet.
    util::ListenerList<ui::ChangeListener> m_takenOutListeners;
};

}

#endif
