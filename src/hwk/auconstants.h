#ifndef HWK_AUCONSTANTS_H
#define HWK_AUCONSTANTS_H

// How hwk::AuPlugin shows a plug-in to an Audio Unit host, for hosts, views
// and tests that do not build the adapter.

#include "au/AudioUnit.h"

namespace hwk {

// Plug-in property n is Audio Unit property AU_PROPERTY_BASE + n in the
// global scope.
constexpr AudioUnitPropertyID AU_PROPERTY_BASE = 64400;

}

// The key of the plug-in's private state in the saved-state dictionary (a
// macro so that CFSTR takes it).
#define HWK_AU_STATE_KEY "com.quorvane.hwk.data"

#endif
