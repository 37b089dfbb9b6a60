#ifndef TESTS_PLATFORM_TINYUNIT_H
#define TESTS_PLATFORM_TINYUNIT_H

// The smallest component the Audio Unit layer can open: three global
// parameters that clamp what they are given into 0 .. 10, one readable and
// writable 4-byte property, and a render call that does nothing. It stands in
// for a plug-in where a test is about the host side of the layer.

#include "au/AudioUnit.h"
#include "support/auhost.h"

#include <atomic>
#include <stdexcept>
#include <thread>

namespace platformtest {

enum {
    TINY_PARAMETER_COUNT = 3,
    TINY_PROPERTY = 64400
};
constexpr float TINY_MAX_VALUE = 10.0f;

struct TinyUnit {
    std::atomic<float> values[TINY_PARAMETER_COUNT] = {};
    std::atomic<UInt32> property{0};
};

// While set, every tiny unit's property reads wait inside the unit, counted
// in tiny_reads_held, so that a test can act while a call is in progress.
inline std::atomic<bool> tiny_hold_reads{false};
inline std::atomic<int> tiny_reads_held{0};
// While set, every tiny unit's property read throws, as a component's code
// or a host callback it runs may.
inline std::atomic<bool> tiny_throw_reads{false};

inline OSStatus tiny_unit_entry(ComponentParameters* parameters, void* storage)
{
    TinyUnit* unit = static_cast<TinyUnit*>(storage);
    switch (parameters->what) {
    case kComponentOpenSelect:
        SetComponentInstanceStorage(static_cast<ComponentOpenArguments*>(parameters->arguments)->instance,
                                    new TinyUnit);
        return noErr;
    case kComponentCloseSelect:
        delete unit;
        return noErr;
    case kComponentVersionSelect:
    case kAudioUnitInitializeSelect:
    case kAudioUnitUninitializeSelect:
    case kAudioUnitResetSelect:
    case kAudioUnitScheduleParametersSelect:
    case kAudioUnitRenderSelect:
        return noErr;
    case kAudioUnitGetPropertyInfoSelect: {
        auto* a = static_cast<AudioUnitGetPropertyInfoArguments*>(parameters->arguments);
        return a->id == TINY_PROPERTY ? OSStatus(noErr) : OSStatus(kAudioUnitErr_InvalidProperty);
    }
    case kAudioUnitGetParameterSelect: {
        auto* a = static_cast<AudioUnitGetParameterArguments*>(parameters->arguments);
        if (a->id >= TINY_PARAMETER_COUNT) {
            return kAudioUnitErr_InvalidParameter;
        }
        *a->outValue = unit->values[a->id];
        return noErr;
    }
    case kAudioUnitSetParameterSelect: {
        auto* a = static_cast<AudioUnitSetParameterArguments*>(parameters->arguments);
        if (a->id >= TINY_PARAMETER_COUNT) {
            return kAudioUnitErr_InvalidParameter;
        }
        unit->values[a->id] = a->value < 0 ? 0 : a->value > TINY_MAX_VALUE ? TINY_MAX_VALUE : a->value;
        return noErr;
    }
    case kAudioUnitGetPropertySelect: {
        auto* a = static_cast<AudioUnitGetPropertyArguments*>(parameters->arguments);
        if (a->id != TINY_PROPERTY || *a->ioDataSize < sizeof(UInt32)) {
            return kAudioUnitErr_InvalidProperty;
        }
        if (tiny_throw_reads) {
            throw std::runtime_error("the tiny unit's read failed");
        }
        if (tiny_hold_reads) {
            ++tiny_reads_held;
            while (tiny_hold_reads) {
                std::this_thread::yield();
            }
            --tiny_reads_held;
        }
        *static_cast<UInt32*>(a->outData) = unit->property;
        *a->ioDataSize = sizeof(UInt32);
        return noErr;
    }
    case kAudioUnitSetPropertySelect: {
        auto* a = static_cast<AudioUnitSetPropertyArguments*>(parameters->arguments);
        if (a->id != TINY_PROPERTY || a->inDataSize != sizeof(UInt32)) {
            return kAudioUnitErr_InvalidProperty;
        }
        unit->property = *static_cast<const UInt32*>(a->inData);
        return noErr;
    }
    default:
        return componentNotImplementedErr;
    }
}

// A host of a new instance of the tiny unit.
class TinyHost : public qorvtest::AuHost {
public:
    TinyHost()
        : AuHost(&tiny_unit_entry, ComponentDescription{kAudioUnitType_Effect, 0, 0, 0, 0})
    {
    }
};

}

#endif
