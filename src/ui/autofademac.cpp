/*
 * Implements the fade guard with Core Graphics display fade reservations: the constructor reserves
 * fading, fades every display to solid black and waits, and the destructor gives the reservation
 * back.
 */
#include "ui/autofade.h"

#include "util/log.h"

#include "display/CGDirectDisplay.h"

namespace ui {

struct _AutoFadeData {
    CGDisplayFadeReservationToken token;
    // Set only once a reservation is held, so the destructor releases only what was acquired.
    bool granted;
};

AutoFade::AutoFade(float seconds)
    : m_data(new _AutoFadeData{kCGDisplayFadeReservationInvalidToken, false})
{
    CGError error = CGAcquireDisplayFadeReservation(kCGMaxDisplayReservationInterval, &m_data->token);
    if (kCGErrorSuccess != error) {
        UTIL_LOG(util::LOG_LEVEL_WARNING) << "Failed to acquire fade reservation: " << error << ".";
        return;
    }
    m_data->granted = true;
    // Blends from normal to a solid colour of red, green and blue 0, that is black; the final true
    // makes the call wait.
    error = CGDisplayFade(m_data->token, seconds, kCGDisplayBlendNormal, kCGDisplayBlendSolidColor, 0.0f, 0.0f,
                          0.0f, true);
    if (kCGErrorSuccess != error) {
        UTIL_LOG(util::LOG_LEVEL_WARNING) << "Failed to fade out display: " << error << ".";
    }
}

AutoFade::~AutoFade()
{
    if (m_data->granted) {
        // Releasing the reservation brings the displays back.
        const CGError error = CGReleaseDisplayFadeReservation(m_data->token);
        if (kCGErrorSuccess != error) {
            UTIL_LOG(util::LOG_LEVEL_WARNING) << "Error fading in display: " << error << ".";
        }
    }
    delete m_data;
}

}
