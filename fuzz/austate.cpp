// Saved states come from preset files and hosts: the parameter data inside
// the class-info dictionary is parsed with bounds checks and must never read
// outside its block, whatever its bytes.

#include "au/AUEffectBase.h"
#include "au/ComponentDispatcher.h"

#include <cstdint>
#include <cstdlib>

namespace {

class StateEffect : public AUEffectBase {
public:
    explicit StateEffect(ComponentInstance instance)
        : AUEffectBase(instance)
    {
        CreateElements();
        Globals()->UseIndexedParameters(4);
    }
    OSStatus ProcessBufferLists(AudioUnitRenderActionFlags&, const AudioBufferList&, AudioBufferList&, UInt32) override
    {
        return noErr;
    }
};

OSStatus state_effect_entry(ComponentParameters* parameters, void* storage)
{
    return ComponentDispatcher<StateEffect>::Dispatch(parameters, static_cast<StateEffect*>(storage));
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static AudioUnit unit = [] {
        ComponentDescription description = {kAudioUnitType_Effect, 1, 2, 0, 0};
        AudioUnit opened = nullptr;
        if (OpenComponentWithEntry(state_effect_entry, &description, &opened) != noErr) {
            abort();
        }
        return opened;
    }();
    CFPropertyListRef saved = nullptr;
    UInt32 savedSize = sizeof saved;
    if (AudioUnitGetProperty(unit, kAudioUnitProperty_ClassInfo, kAudioUnitScope_Global, 0, &saved, &savedSize) != noErr) {
        abort();
    }
    CFMutableDictionaryRef state =
        CFDictionaryCreateMutableCopy(kCFAllocatorDefault, 0, static_cast<CFDictionaryRef>(saved));
    CFDataRef block = CFDataCreate(kCFAllocatorDefault, data, static_cast<CFIndex>(size));
    CFDictionarySetValue(state, CFSTR("data"), block);
    AudioUnitSetProperty(unit, kAudioUnitProperty_ClassInfo, kAudioUnitScope_Global, 0, &state, sizeof state);
    for (AudioUnitParameterID id = 0; id < 4; ++id) {
        AudioUnitParameterValue value;
        AudioUnitGetParameter(unit, id, kAudioUnitScope_Global, 0, &value);
    }
    CFRelease(block);
    CFRelease(state);
    CFRelease(saved);
    return 0;
}
