#include "au/AudioUnit.h"

#include <atomic>
#include <mutex>
#include <new>

// What the component manager keeps of an open instance. The storage is set
// by the open call and read on every thread that calls the instance.
struct ComponentInstanceRecord {
    ComponentRoutine entry;
    ComponentDescription description;
    std::atomic<void*> storage;
    std::mutex mutex;
};

namespace {

OSStatus call(ComponentInstance instance, SInt16 what, void* arguments)
{
    if (!instance) {
        return paramErr;
    }
    ComponentParameters parameters = {what, arguments};
    return instance->entry(&parameters, instance->storage.load(std::memory_order_acquire));
}

}

OSStatus OpenComponentWithEntry(ComponentRoutine entry, const ComponentDescription* description,
                                ComponentInstance* outInstance)
{
    if (!outInstance) {
        return paramErr;
    }
    *outInstance = nullptr;
    if (!entry || !description) {
        return paramErr;
    }
    ComponentInstanceRecord* record = new (std::nothrow) ComponentInstanceRecord();
    if (!record) {
        return memFullErr;
    }
    record->entry = entry;
    record->description = *description;
    record->storage.store(nullptr, std::memory_order_relaxed);
    ComponentOpenArguments arguments = {record};
    ComponentParameters parameters = {kComponentOpenSelect, &arguments};
    OSStatus result = entry(&parameters, nullptr);
    if (result != noErr) {
        delete record;
        return result;
    }
    *outInstance = record;
    return noErr;
}

OSStatus CloseComponent(ComponentInstance instance)
{
    if (!instance) {
        return paramErr;
    }
    OSStatus result = call(instance, kComponentCloseSelect, nullptr);
    delete instance;
    return result;
}

SInt32 GetComponentVersion(ComponentInstance instance)
{
    return call(instance, kComponentVersionSelect, nullptr);
}

OSStatus GetComponentInstanceDescription(ComponentInstance instance, ComponentDescription* outDescription)
{
    if (!instance || !outDescription) {
        return paramErr;
    }
    *outDescription = instance->description;
    return noErr;
}

void SetComponentInstanceStorage(ComponentInstance instance, void* storage)
{
    if (instance) {
        instance->storage.store(storage, std::memory_order_release);
    }
}

void* GetComponentInstanceStorage(ComponentInstance instance)
{
    return instance ? instance->storage.load(std::memory_order_acquire) : nullptr;
}

void LockComponentInstance(ComponentInstance instance)
{
    instance->mutex.lock();
}

void UnlockComponentInstance(ComponentInstance instance)
{
    instance->mutex.unlock();
}

OSStatus AudioUnitInitialize(AudioUnit unit)
{
    return call(unit, kAudioUnitInitializeSelect, nullptr);
}

OSStatus AudioUnitUninitialize(AudioUnit unit)
{
    return call(unit, kAudioUnitUninitializeSelect, nullptr);
}

OSStatus AudioUnitGetPropertyInfo(AudioUnit unit, AudioUnitPropertyID id, AudioUnitScope scope,
                                  AudioUnitElement element, UInt32* outDataSize, Boolean* outWritable)
{
    AudioUnitGetPropertyInfoArguments arguments = {id, scope, element, outDataSize, outWritable};
    return call(unit, kAudioUnitGetPropertyInfoSelect, &arguments);
}

OSStatus AudioUnitGetProperty(AudioUnit unit, AudioUnitPropertyID id, AudioUnitScope scope,
                              AudioUnitElement element, void* outData, UInt32* ioDataSize)
{
    AudioUnitGetPropertyArguments arguments = {id, scope, element, outData, ioDataSize};
    return call(unit, kAudioUnitGetPropertySelect, &arguments);
}

OSStatus AudioUnitSetProperty(AudioUnit unit, AudioUnitPropertyID id, AudioUnitScope scope,
                              AudioUnitElement element, const void* inData, UInt32 inDataSize)
{
    AudioUnitSetPropertyArguments arguments = {id, scope, element, inData, inDataSize};
    return call(unit, kAudioUnitSetPropertySelect, &arguments);
}

OSStatus AudioUnitGetParameter(AudioUnit unit, AudioUnitParameterID id, AudioUnitScope scope,
                               AudioUnitElement element, AudioUnitParameterValue* outValue)
{
    AudioUnitGetParameterArguments arguments = {id, scope, element, outValue};
    return call(unit, kAudioUnitGetParameterSelect, &arguments);
}

OSStatus AudioUnitSetParameter(AudioUnit unit, AudioUnitParameterID id, AudioUnitScope scope,
                               AudioUnitElement element, AudioUnitParameterValue value, UInt32 bufferOffset)
{
    AudioUnitSetParameterArguments arguments = {id, scope, element, value, bufferOffset};
    return call(unit, kAudioUnitSetParameterSelect, &arguments);
}

OSStatus AudioUnitScheduleParameters(AudioUnit unit, const AudioUnitParameterEvent* events, UInt32 nEvents)
{
    AudioUnitScheduleParametersArguments arguments = {events, nEvents};
    return call(unit, kAudioUnitScheduleParametersSelect, &arguments);
}

OSStatus AudioUnitReset(AudioUnit unit, AudioUnitScope scope, AudioUnitElement element)
{
    AudioUnitResetArguments arguments = {scope, element};
    return call(unit, kAudioUnitResetSelect, &arguments);
}

OSStatus AudioUnitRender(AudioUnit unit, AudioUnitRenderActionFlags* ioActionFlags, const AudioTimeStamp* inTimeStamp,
                         UInt32 inOutputBusNumber, UInt32 inNumberFrames, AudioBufferList* ioData)
{
    AudioUnitRenderArguments arguments = {ioActionFlags, inTimeStamp, inOutputBusNumber, inNumberFrames, ioData};
    return call(unit, kAudioUnitRenderSelect, &arguments);
}
