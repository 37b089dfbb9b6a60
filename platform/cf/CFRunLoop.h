#ifndef CF_CFRUNLOOP_H
#define CF_CFRUNLOOP_H

// Core Foundation's view of the run loops in runloop/NSRunLoop.h: a
// CFRunLoopRef is the NSRunLoop of the same thread, and a mode is a string
// with the same text as the Foundation mode. Run loops are owned by their
// threads: a Get call hands out no reference.

#include "cf/CoreFoundation.h"

class NSRunLoop;

typedef struct CFRunLoopObject* CFRunLoopRef;

// "kCFRunLoopDefaultMode", the text of NSDefaultRunLoopMode.
extern const CFStringRef kCFRunLoopDefaultMode;

CFRunLoopRef CFRunLoopGetCurrent();
CFRunLoopRef CFRunLoopGetMain();

namespace platform {

// The Foundation run loop behind a Core Foundation one.
NSRunLoop* ns_run_loop(CFRunLoopRef runLoop);

}

#endif
