#ifndef AU_AUDIOUNITUTILITIES_H
#define AU_AUDIOUNITUTILITIES_H

// Parameter listeners of the Audio Unit host API: a view hears about
// parameter changes that anybody makes through AUParameterSet.
//
//     AUParameterListenerRef listener;
//     AUListenerCreate(changed, self, CFRunLoopGetCurrent(), kCFRunLoopDefaultMode, 0.1f, &listener);
//     AudioUnitParameter gain = {unit, GAIN, kAudioUnitScope_Global, 0};
//     AUListenerAddParameter(listener, self, &gain);
//     ...
//     AUParameterSet(0, 0, &gain, 0.5f, 0);   // any thread; changed() follows on the listener's loop
//     AUListenerDispose(listener);
//
// Delivery: a notification runs on the listener's run loop while that loop
// runs in the listener's mode, never elsewhere, and times on the run-loop
// clock. The first change of a parameter is told at the loop's next turn;
// after that a registration hears at most once per notification interval,
// with the latest value, so a burst of changes within the interval gives one
// notification. After AUListenerDispose returns, no callback runs, not even
// one already queued; a disposal on another thread waits for a callback that
// is running to return. A callback that throws hands its exception to whoever
// runs the loop; the listener goes on, and the changes it still owed are
// told at the loop's next turn. The listener's run loop must outlive it.

#include "au/AudioUnit.h"
#include "cf/CFRunLoop.h"

typedef struct AUListenerBase* AUParameterListenerRef;

// inRefCon is the listener's, inObject the registration's.
typedef void (*AUParameterListenerProc)(void* inRefCon, void* inObject, const AudioUnitParameter* inParameter,
                                        AudioUnitParameterValue inValue);

// paramErr for a null callback, run loop, mode or result. An interval that is
// negative or not a number counts as 0.
OSStatus AUListenerCreate(AUParameterListenerProc inProc, void* inRefCon, CFRunLoopRef inRunLoop,
                          CFStringRef inRunLoopMode, Float32 inNotificationInterval,
                          AUParameterListenerRef* outListener);

// paramErr for a null listener.
OSStatus AUListenerDispose(AUParameterListenerRef inListener);

// Registers the listener, with inObject handed back on each notification, for
// the parameter. Registering the same object and parameter again changes
// nothing. paramErr for a null listener or parameter; badComponentInstance
// when the parameter's instance is not open.
OSStatus AUListenerAddParameter(AUParameterListenerRef inListener, void* inObject,
                                const AudioUnitParameter* inParameter);

// Sets the parameter on its instance (AudioUnitSetParameter) and, when that
// succeeds, notifies every registration for it with the value the instance
// then holds. The sender's registrations are skipped: those of
// inSendingListener with inSendingObject, or with any object when
// inSendingObject is null; with no sending listener every registration is
// told. Any thread may call this.
OSStatus AUParameterSet(AUParameterListenerRef inSendingListener, void* inSendingObject,
                        const AudioUnitParameter* inParameter, AudioUnitParameterValue inValue,
                        UInt32 inBufferOffsetInFrames);

#endif
