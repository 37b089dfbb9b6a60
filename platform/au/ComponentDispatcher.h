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
// another; render, parameters and scheduling take no lock. No exception
// leaves the dispatcher.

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
                ComponentInstance instance = unit->GetComponentInstance();
                ComponentInstanceLock lock(instance);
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
