#ifndef UI_NATIVEPEER_H
#define UI_NATIVEPEER_H

#include "ui/enumerations.h"

namespace ui {

// An untyped pointer to a platform object; platform code reads `ptr` as its
// own type.
struct NativeHandle {
    void* ptr;
};

// The native view of a panel as the outside world sees it: the NSView (or
// the host's HIViewRef) and which of the two it is.
struct NativePeer {
    NativeHandle view;
    NativePeerType type;
};

}

#endif
