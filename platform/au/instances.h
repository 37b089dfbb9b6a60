#ifndef AU_INSTANCES_H
#define AU_INSTANCES_H

// Inside of the Audio Unit layer: what the component manager and the
// parameter listeners tell each other about instances.

#include "au/AudioUnit.h"

namespace platform {

// True while the handle names an instance that is open.
bool is_component_instance_open(ComponentInstance instance);

// Forgets every listener registration for a parameter of the instance; its
// queued notifications are never delivered. Called when it closes.
void drop_parameter_listeners(AudioUnit unit);

}

#endif
