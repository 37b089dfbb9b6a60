#ifndef ZNTL_ZINTELCONSTANTS_H
#define ZNTL_ZINTELCONSTANTS_H

// What a host, a view or a test needs to know of the meter plug-in without
// linking it: its codes, entry point, channel limit, parameters and
// properties. A published reading is read as Audio Unit property
// hwk::AU_PROPERTY_BASE + its ZintelProperty (hwk/auconstants.h). The name,
// bundle identifier and version come from the build (zntl/zintelbuild.h).

#include "cf/CFBase.h"
#include "zntl/zintelbuild.h"

namespace zntl {

// The effect's subtype (ZintelPlugin::getUniqueId) and maker as a host
// opens it, and the subtype of its Carbon view component.
constexpr OSType ZINTEL_UNIQUE_ID = platform::four_char_code("QZLV");
constexpr OSType ZINTEL_MANUFACTURER = platform::four_char_code("QOrv");
constexpr OSType ZINTEL_VIEW_SUBTYPE = platform::four_char_code("qzlv");

// The exported function a host opens the effect through.
constexpr char ZINTEL_ENTRY_NAME[] = "ZintelDemoAuEntry";

constexpr unsigned int ZINTEL_MAX_CHANNEL_COUNT = 6;

// The loudness the plug-in publishes for no signal, its loudness meter's
// floor, in dB. (A peak, hold or clip level of nothing is published as
// 20 log10 of the smallest normal double.)
constexpr double ZINTEL_LOUDNESS_FLOOR = -120.0;

enum ZintelParameter {
    ZINTEL_PARAMETER_MINIMIZE = 0,
    ZINTEL_PARAMETER_PEAK_HOLD = 1,
    ZINTEL_PARAMETER_UPSAMPLE_RATE = 2,
    ZINTEL_PARAMETER__count = 3
};

// Numbered from 1: index 0 carries nothing.
enum ZintelProperty {
    ZINTEL_PROPERTY_RESET_CLIP = 1,
    ZINTEL_PROPERTY_LOUDNESS_LEFT = 2,
    ZINTEL_PROPERTY_LOUDNESS_RIGHT = 3,
    ZINTEL_PROPERTY_PEAK_CLIP_LEFT = 4,
    ZINTEL_PROPERTY_PEAK_CLIP_RIGHT = 5,
    ZINTEL_PROPERTY_PEAK_HOLD_LEFT = 6,
    ZINTEL_PROPERTY_RESET_PEAK_HOLD = 7,
    ZINTEL_PROPERTY_PEAK_HOLD_RIGHT = 8,
    ZINTEL_PROPERTY_PEAK_LEFT = 9,
    ZINTEL_PROPERTY_PEAK_RIGHT = 10,
    ZINTEL_PROPERTY__count = 11
};

}

#endif
