/*
 * Bridges the CF run-loop calls onto NSRunLoop: a CFRunLoopRef is the NSRunLoop pointer itself,
 * cast in both directions.
 */
#include "cf/CFRunLoop.h"

#include "runloop/NSRunLoop.h"

// An immortal constant string, so it is never freed.
const CFStringRef kCFRunLoopDefaultMode = CFStringMakeConstantString(NSDefaultRunLoopMode);

CFRunLoopRef CFRunLoopGetCurrent()
{
    return reinterpret_cast<CFRunLoopRef>(NSRunLoop::currentRunLoop());
}

CFRunLoopRef CFRunLoopGetMain()
{
    return reinterpret_cast<CFRunLoopRef>(NSRunLoop::mainRunLoop());
}

NSRunLoop* platform::ns_run_loop(CFRunLoopRef runLoop)
{
    return reinterpret_cast<NSRunLoop*>(runLoop);
}
