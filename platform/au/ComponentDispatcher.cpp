#include "au/ComponentDispatcher.h"

std::mutex& ComponentOpenMutex()
{
    static std::mutex mutex;
    return mutex;
}

OSStatus AUBaseDispatch(ComponentParameters* parameters, AUBase* unit)
{
    void* arguments = parameters->arguments;
    switch (parameters->what) {
    case kComponentVersionSelect:
        return unit->Version();
    case kAudioUnitInitializeSelect: {
        ComponentInstanceLock lock(unit->GetComponentInstance());
        return unit->DoInitialize();
    }
    case kAudioUnitUninitializeSelect: {
        ComponentInstanceLock lock(unit->GetComponentInstance());
        unit->DoCleanup();
        return noErr;
    }
    case kAudioUnitGetPropertyInfoSelect: {
        AudioUnitGetPropertyInfoArguments* a = static_cast<AudioUnitGetPropertyInfoArguments*>(arguments);
        if (!a) {
            return paramErr;
        }
        ComponentInstanceLock lock(unit->GetComponentInstance());
        UInt32 size = 0;
        Boolean writable = false;
        OSStatus result = unit->GetPropertyInfo(a->id, a->scope, a->element, size, writable);
        if (result == noErr) {
            if (a->outDataSize) {
                *a->outDataSize = size;
            }
            if (a->outWritable) {
                *a->outWritable = writable;
            }
        }
        return result;
    }
    case kAudioUnitGetPropertySelect: {
        AudioUnitGetPropertyArguments* a = static_cast<AudioUnitGetPropertyArguments*>(arguments);
        if (!a || !a->ioDataSize) {
            return paramErr;
        }
        ComponentInstanceLock lock(unit->GetComponentInstance());
        UInt32 size = 0;
        Boolean writable = false;
        OSStatus result = unit->GetPropertyInfo(a->id, a->scope, a->element, size, writable);
        if (result != noErr) {
            return result;
        }
        if (!a->outData) {
            *a->ioDataSize = size;
            return noErr;
        }
        if (*a->ioDataSize < size) {
            return kAudioUnitErr_InvalidPropertyValue;
        }
        // A property may have no value to give: the host then reads zeros,
        // never what its buffer held before.
        memset(a->outData, 0, size);
        result = unit->GetProperty(a->id, a->scope, a->element, a->outData);
        if (result == noErr) {
            *a->ioDataSize = size;
        }
        return result;
    }
    case kAudioUnitSetPropertySelect: {
        AudioUnitSetPropertyArguments* a = static_cast<AudioUnitSetPropertyArguments*>(arguments);
        if (!a) {
            return paramErr;
        }
        ComponentInstanceLock lock(unit->GetComponentInstance());
        UInt32 size = 0;
        Boolean writable = false;
        OSStatus result = unit->GetPropertyInfo(a->id, a->scope, a->element, size, writable);
        if (result != noErr) {
            return result;
        }
        if (!writable) {
            return kAudioUnitErr_PropertyNotWritable;
        }
        return unit->SetProperty(a->id, a->scope, a->element, a->inData, a->inDataSize);
    }
    case kAudioUnitGetParameterSelect: {
        AudioUnitGetParameterArguments* a = static_cast<AudioUnitGetParameterArguments*>(arguments);
        if (!a || !a->outValue) {
            return paramErr;
        }
        return unit->GetParameter(a->id, a->scope, a->element, *a->outValue);
    }
    case kAudioUnitSetParameterSelect: {
        AudioUnitSetParameterArguments* a = static_cast<AudioUnitSetParameterArguments*>(arguments);
        if (!a) {
            return paramErr;
        }
        return unit->SetParameter(a->id, a->scope, a->element, a->value, a->bufferOffset);
    }
    case kAudioUnitScheduleParametersSelect: {
        AudioUnitScheduleParametersArguments* a = static_cast<AudioUnitScheduleParametersArguments*>(arguments);
        if (!a) {
            return paramErr;
        }
        return unit->ScheduleParameters(a->events, a->nEvents);
    }
    case kAudioUnitResetSelect: {
        AudioUnitResetArguments* a = static_cast<AudioUnitResetArguments*>(arguments);
        if (!a) {
            return paramErr;
        }
        ComponentInstanceLock lock(unit->GetComponentInstance());
        return unit->Reset(a->scope, a->element);
    }
    case kAudioUnitRenderSelect: {
        AudioUnitRenderArguments* a = static_cast<AudioUnitRenderArguments*>(arguments);
        if (!a || !a->ioActionFlags || !a->inTimeStamp || !a->ioData) {
            return paramErr;
        }
        return unit->DoRender(*a->ioActionFlags, *a->inTimeStamp, a->inOutputBusNumber, a->inNumberFrames, *a->ioData);
    }
    default:
        return componentNotImplementedErr;
    }
}
