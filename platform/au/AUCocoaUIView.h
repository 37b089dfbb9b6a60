#ifndef PLATFORM_AU_AUCOCOAUIVIEW_H
#define PLATFORM_AU_AUCOCOAUIVIEW_H

#include "au/AudioUnit.h"
#include "cf/CoreFoundation.h"
#include "view/NSView.h"

// The protocol of an Audio Unit's Cocoa view factory. A host reads the unit's
// Cocoa UI property (bundle and class name), makes an instance of the class
// with alloc and init, and asks it for views, on the main thread.
class AUCocoaUIBase {
public:
    // The protocol's version: 0.
    virtual unsigned interfaceVersion() = 0;
    // uiViewForAudioUnit:withSize: a view of the unit, autoreleased, for the
    // host to retain; null when none can be made.
    virtual NSView* uiViewForAudioUnit(AudioUnit audioUnit, NSSize preferredSize) = 0;
    // description: a new string that the caller releases.
    virtual CFStringRef description() = 0;

protected:
    virtual ~AUCocoaUIBase();
};

#endif
