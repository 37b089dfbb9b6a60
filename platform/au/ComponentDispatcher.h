#ifndef AU_COMPONENTDISPATCHER_H
#define AU_COMPONENTDISPATCHER_H

// The component dispatcher: what a plug-in's exported entry function hands
// every host call to.
//
//     extern "C" OSStatus MyEffectEntry(ComponentParameters* parameters, MyEffect* effect)
//     {
//         return ComponentDispatcher<MyEffect>::Dispatch(parameters, effect);
//     }
//
// Open makes a Class from the instance under one process-wide mutex, runs
// its PostConstructor and stores it as the instance's storage; a failed
// allocation answers memFullErr. Initialise, uninitialise, reset, property
// access and close hold the instance's lock, so they never overlap one
// another; render, parameters and scheduling take no lock. Uninitialise and
// close first keep render calls out and wait for those in progress without
// the lock, which a render's input callback may need; made from inside a
// render of the instance, they would wait for it and are refused with
// kAudioUnitErr_CannotDoInCurrentContext. No exception leaves the
// dispatcher.

#include "au/AUBase.h"

#include <cstring>
#include <mutex>
#include <new>

// The process-wide mutex held while an instance is made.
std::mutex& ComponentOpenMutex();

class ComponentInstanceLock {
public:
    explicit ComponentInstanceLock(ComponentInstance instance)
        : m_instance(instance)
    {
        LockComponentInstance(m_instance);
    }
    ComponentInstanceLock(const ComponentInstanceLock&) = delete;
    ComponentInstanceLock& operator=(const ComponentInstanceLock&) = delete;
    ~ComponentInstanceLock() { UnlockComponentInstance(m_instance); }

private:
    ComponentInstance m_instance;
};

// Holds the instance's lock once no render call of the unit is in progress
// or can start before the next Initialize. Render calls are kept out and
// waited for without the lock, since a render's input callback may call into
// the instance and need it; an Initialize that comes in between lets them in
// again, and then they are kept out and waited for once more.
class StoppedRenderingLock {
public:
    explicit StoppedRenderingLock(AUBase* unit)
        : m_instance(unit->GetComponentInstance())
    {
        for (;;) {
            unit->StopRendering();
            LockComponentInstance(m_instance);
            if (unit->IsRenderingStopped()) {
                return;
            }
            UnlockComponentInstance(m_instance);
        }
    }
    StoppedRenderingLock(const StoppedRenderingLock&) = delete;
    StoppedRenderingLock& operator=(const StoppedRenderingLock&) = delete;
    // The lock is the instance's, not the unit's: it may go first.
    ~StoppedRenderingLock() { UnlockComponentInstance(m_instance); }

private:
    ComponentInstance m_instance;
};

// True while this thread is inside a render call of the unit, its input
// callback included.
bool AUBaseIsRenderingOnThisThread(const AUBase* unit);

// The dispatch of the calls that need no knowledge of the class.
OSStatus AUBaseDispatch(ComponentParameters* parameters, AUBase* unit);

template <class Class>
class ComponentDispatcher {
public:
    static OSStatus Dispatch(ComponentParameters* parameters, Class* unit)
    {
        if (!parameters) {
            return paramErr;
        }
        try {
            if (parameters->what == kComponentOpenSelect) {
                return Open(static_cast<ComponentOpenArguments*>(parameters->arguments));
            }
            if (!unit) {
                return paramErr;
            }
            if (parameters->what == kComponentCloseSelect) {
                if (AUBaseIsRenderingOnThisThread(unit)) {
                    return kAudioUnitErr_CannotDoInCurrentContext;
                }
                ComponentInstance instance = unit->GetComponentInstance();
                StoppedRenderingLock lock(unit);
                unit->PreDestructor();
                delete unit;
                SetComponentInstanceStorage(instance, nullptr);
                return noErr;
            }
            return AUBaseDispatch(parameters, unit);
        } catch (const std::bad_alloc&) {
            return memFullErr;
        } catch (...) {
            return kAudioUnitErr_FailedInitialization;
        }
    }

private:
    static OSStatus Open(ComponentOpenArguments* arguments)
    {
        if (!arguments || !arguments->instance) {
            return paramErr;
        }
        std::lock_guard<std::mutex> lock(ComponentOpenMutex());
        Class* unit = new Class(arguments->instance);
        try {
            unit->PostConstructor();
        } catch (...) {
            delete unit;
            throw;
        }
        SetComponentInstanceStorage(arguments->instance, unit);
        return noErr;
    }
};

#endif
