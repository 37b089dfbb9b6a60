#ifndef HWK_PYTHON_HWKCHECKS_H
#define HWK_PYTHON_HWKCHECKS_H

// The checks of script arguments for the plug-in framework's classes
// (util/python/argumentcheck.h), which hwk.i's typemaps call. Scripts get a
// controller or a plug-in from native code only; the meter's view binds
// neither, so most of these rows serve the tests' own controllers.

#include "hwk/parameterinfo.h"
#include "util/python/argumentcheck.h"

namespace ui {
class ChangeListener;
}

namespace hwk {

class Controller;

util::Refusal check_enumerator(const ParameterType* value);

// A listener to unregister: given, and registered.
util::Refusal check_removal(const Controller& controller, const ui::ChangeListener* listener);

}

#endif
