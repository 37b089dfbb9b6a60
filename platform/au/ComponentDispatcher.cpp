/*
 * Routes each component call selector to the matching AUBase method, after checking that the
 * argument pointers it needs are not null (paramErr otherwise). Initialize, reset and the property
 * calls run under the instance's lock; the parameter calls take none. Render pushes a frame on a
 * per-thread stack for as long as it runs, so that AUBaseIsRenderingOnThisThread can tell when a
 * call comes from inside a unit's own render. Selectors not handled give
 * componentNotImplementedErr.
 */
#include "au/ComponentDispatcher.h"

namespace {

// The render calls in progress on this thread, innermost first, each a frame
// on the calling stack: a render's input callback may pull another unit's
// render, or call this unit again. Initial-exec, so that the audio thread's
// first render takes no memory for it.
struct RenderFrame {
    const AUBase* unit;
    const RenderFrame* outer;
};

thread_local const RenderFrame* t_renders __attribute__((tls_model("initial-exec"))) = nullptr;

// Pushes a frame for the unit on construction and pops it on destruction, so the stack unwinds
// even when the render throws; frames live on the call stack and must nest strictly.
class RenderScope {
public:
    explicit RenderScope(const AUBase* unit)
        : m_frame{unit, t_renders}
    {
        t_renders = &m_frame;
    }
    RenderScope(const RenderScope&) = delete;
    RenderScope& operator=(const RenderScope&) = delete;
    // Restores the outer frame rather than clearing, so an enclosing render of another unit stays
    // recorded.
    ~RenderScope() { t_renders = m_frame.outer; }

private:
    const RenderFrame m_frame;
};

}

// One mutex for the whole process, made on first use; a function-local static is constructed once
// even under concurrent first calls.
std::mutex& ComponentOpenMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Walks from the innermost frame outward, so a unit rendering further out counts too: unit A pulls
// B, B calls A, and A is found. With no render on this thread the list is empty and the answer is
// false.
bool AUBaseIsRenderingOnThisThread(const AUBase* unit)
{
    for (const RenderFrame* frame = t_renders; frame; frame = frame->outer) {
        if (frame->unit == unit) {
            return true;
        }
    }
    return false;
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
        // Refused from inside this unit's own render on this thread, at any depth, before any lock
        // is taken.
        if (AUBaseIsRenderingOnThisThread(unit)) {
            return kAudioUnitErr_CannotDoInCurrentContext;
        }
        StoppedRenderingLock lock(unit);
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
        // Outputs are written only on success and only through the pointers given, so either may
        // be null.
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
        // With no buffer the call is a size query and only reports the size.
        if (!a->outData) {
            *a->ioDataSize = size;
            return noErr;
        }
        // A larger buffer is fine: with 16 bytes offered for an 8-byte property, 8 bytes are
        // zeroed and filled, and the size becomes 8.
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
        // Writability comes from the property info; the data size is passed to SetProperty
        // unchecked.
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
        // Parameter calls take no instance lock.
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
        // Marks the unit as rendering on this thread for the whole of DoRender.
        const RenderScope scope(unit);
        return unit->DoRender(*a->ioActionFlags, *a->inTimeStamp, a->inOutputBusNumber, a->inNumberFrames, *a->ioData);
    }
    default:
        return componentNotImplementedErr;
    }
}
