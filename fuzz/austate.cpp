// Drives the meter plug-in through its entry point as a careless or hostile
// host would: saved states with any keys, types and parameter data, custom
// and standard properties of any id, scope, size and pointer, parameters of
// any value, renders of any samples, resets. Each input is a list of
// operations (see Operation). After every operation the parameters must lie
// in their ranges; a render must pass the audio through; a state that was
// accepted must save and restore to itself; a property read must never write
// past the size it was given.

#include "au/AudioUnit.h"
#include "hwk/auconstants.h"
#include "hwk/auplugin.h"
#include "support/auhost.h"
#include "zntl-au/auplugin.h"
#include "zntl/zintelconstants.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" OSStatus ZintelDemoAuEntry(ComponentParameters* parameters, hwk::AuPlugin<AuPlugin>* instance);

namespace {

typedef hwk::AuPlugin<AuPlugin> Adapter;

const UInt32 CHANNELS = 2;
const UInt32 MAX_RENDER = 64;
const size_t MAX_OPERATIONS = 64;

enum Operation {
    OPERATION_RESTORE_STATE,
    OPERATION_SET_PROPERTY,
    OPERATION_GET_PROPERTY,
    OPERATION_SET_PARAMETER,
    OPERATION_RENDER,
    OPERATION_RESET,
    OPERATION_PARAMETER_INFO,
    OPERATION_PROPERTY_INFO,
    OPERATION__count
};

// Stops with the line of the broken expectation.
#define check(condition) check_at(condition, #condition, __LINE__)

void check_at(bool condition, const char* text, int line)
{
    if (!condition) {
        fprintf(stderr, "austate.cpp:%d: expected %s\n", line, text);
        abort();
    }
}

// Bytes of the input taken from the front; zeros once it is used up.
class Input {
public:
    Input(const uint8_t* data, size_t size)
        : m_data(data)
        , m_size(size)
    {
    }
    bool empty() const { return 0 == m_size; }
    uint8_t byte()
    {
        if (0 == m_size) {
            return 0;
        }
        --m_size;
        return *m_data++;
    }
    uint32_t word()
    {
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            value |= static_cast<uint32_t>(byte()) << (8 * i);
        }
        return value;
    }
    std::vector<uint8_t> bytes(size_t n)
    {
        std::vector<uint8_t> out;
        for (size_t i = 0; i < n; ++i) {
            out.push_back(byte());
        }
        return out;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
};

// The entry point, called as the component manager calls a plug-in's entry.
OSStatus entry(ComponentParameters* parameters, void* storage)
{
    return ZintelDemoAuEntry(parameters, static_cast<Adapter*>(storage));
}

// One instance for the whole run: making the kernels is the expensive step.
qorvtest::AuHost& instance()
{
    static qorvtest::AuHost* host = [] {
        qorvtest::AuHost* made = new qorvtest::AuHost(
            entry, ComponentDescription{kAudioUnitType_Effect, zntl::ZINTEL_UNIQUE_ID, zntl::ZINTEL_MANUFACTURER, 0, 0});
        check(noErr == made->openStatus());
        check(noErr == made->setFormat(CHANNELS, CHANNELS, 48000.0));
        check(noErr == made->initialize());
        return made;
    }();
    return *host;
}

std::vector<float> parameters(AudioUnit unit)
{
    std::vector<float> values;
    for (AudioUnitParameterID id = 0; id < zntl::ZINTEL_PARAMETER__count; ++id) {
        AudioUnitParameterInfo info;
        UInt32 size = sizeof info;
        check(noErr == AudioUnitGetProperty(unit, kAudioUnitProperty_ParameterInfo, kAudioUnitScope_Global, id, &info,
                                            &size));
        if (info.flags & kAudioUnitParameterFlag_CFNameRelease) {
            CFRelease(info.cfNameString);
        }
        AudioUnitParameterValue value = NAN;
        check(noErr == AudioUnitGetParameter(unit, id, kAudioUnitScope_Global, 0, &value));
        check(value >= info.minValue && value <= info.maxValue);
        values.push_back(value);
    }
    return values;
}

CFPropertyListRef save(AudioUnit unit)
{
    CFPropertyListRef state = nullptr;
    UInt32 size = sizeof state;
    check(noErr == AudioUnitGetProperty(unit, kAudioUnitProperty_ClassInfo, kAudioUnitScope_Global, 0, &state, &size));
    check(0 != state && CFGetTypeID(state) == CFDictionaryGetTypeID());
    return state;
}

// A value for one key of a saved state, or null to leave the key out.
CFTypeRef make_value(Input& in, CFTypeRef saved)
{
    switch (in.byte() % 5) {
    case 0:
        return saved ? CFRetain(saved) : nullptr;
    case 1:
        return nullptr;
    case 2: {
        const SInt32 number = static_cast<SInt32>(in.word());
        return CFNumberCreate(kCFAllocatorDefault, kCFNumberSInt32Type, &number);
    }
    case 3: {
        const std::vector<uint8_t> bytes = in.bytes(in.byte());
        return CFDataCreate(kCFAllocatorDefault, bytes.data(), static_cast<CFIndex>(bytes.size()));
    }
    default:
        return CFSTR("not data");
    }
}

void restore_state(AudioUnit unit, Input& in)
{
    CFPropertyListRef saved = save(unit);
    const CFStringRef keys[] = {CFSTR("version"), CFSTR("type"), CFSTR("subtype"), CFSTR("manufacturer"),
                                CFSTR("data"), CFSTR(HWK_AU_STATE_KEY)};
    CFMutableDictionaryRef state = CFDictionaryCreateMutable(kCFAllocatorDefault, 0, &kCFTypeDictionaryKeyCallBacks,
                                                             &kCFTypeDictionaryValueCallBacks);
    for (CFStringRef key : keys) {
        CFTypeRef value = make_value(in, CFDictionaryGetValue(static_cast<CFDictionaryRef>(saved), key));
        if (value) {
            CFDictionarySetValue(state, key, value);
            CFRelease(value);
        }
    }
    CFRelease(saved);
    // Mostly the dictionary as a host hands it over; sometimes another type,
    // a wrong size or no pointer at all.
    const uint8_t how = in.byte() % 8;
    CFDataRef notADictionary = CFDataCreate(kCFAllocatorDefault, nullptr, 0);
    CFPropertyListRef given = 1 == how ? static_cast<CFPropertyListRef>(notADictionary) : state;
    const UInt32 size = 2 == how ? sizeof given - 1 : sizeof given;
    const std::vector<float> before = parameters(unit);
    const OSStatus result = AudioUnitSetProperty(unit, kAudioUnitProperty_ClassInfo, kAudioUnitScope_Global, 0,
                                                 3 == how ? nullptr : &given, size);
    const std::vector<float> after = parameters(unit);
    if (noErr != result) {
        check(before == after);
    } else {
        // What was accepted saves and restores to itself.
        CFPropertyListRef again = save(unit);
        check(noErr == AudioUnitSetProperty(unit, kAudioUnitProperty_ClassInfo, kAudioUnitScope_Global, 0, &again,
                                            sizeof again));
        check(after == parameters(unit));
        CFRelease(again);
    }
    CFRelease(notADictionary);
    CFRelease(state);
}

// Custom properties around the plug-in's range, and the standard ones a
// host may write while the instance renders.
AudioUnitPropertyID property_id(Input& in)
{
    const uint8_t pick = in.byte();
    const AudioUnitPropertyID standard[] = {kAudioUnitProperty_BypassEffect, kAudioUnitProperty_MaximumFramesPerSlice,
                                            kAudioUnitProperty_StreamFormat, kAudioUnitProperty_ParameterList,
                                            kAudioUnitProperty_GetUIComponentList, kAudioUnitProperty_CocoaUI};
    if (pick & 0x80) {
        return standard[pick % (sizeof standard / sizeof standard[0])];
    }
    return hwk::AU_PROPERTY_BASE - 1 + pick % (zntl::ZINTEL_PROPERTY__count + 3);
}

void set_property(AudioUnit unit, Input& in)
{
    const AudioUnitPropertyID id = property_id(in);
    const AudioUnitScope scope = in.byte() % 4;
    const uint8_t sizeByte = in.byte();
    const UInt32 size = sizeByte % 48;
    std::vector<uint8_t> bytes = in.bytes(size);
    AudioUnitSetProperty(unit, id, scope, in.byte() % 2, (sizeByte & 0x80) ? nullptr : bytes.data(), size);
}

void get_property(AudioUnit unit, Input& in)
{
    const AudioUnitPropertyID id = property_id(in);
    const AudioUnitScope scope = in.byte() % 4;
    const uint8_t sizeByte = in.byte();
    const UInt32 given = sizeByte % 48;
    // Guard bytes after the buffer show a write past the size given.
    const uint8_t GUARD = 0xA5;
    std::vector<uint8_t> buffer(given + 16, GUARD);
    UInt32 size = given;
    const OSStatus result = AudioUnitGetProperty(unit, id, scope, in.byte() % 2,
                                                 (sizeByte & 0x80) ? nullptr : buffer.data(), &size);
    for (size_t i = given; i < buffer.size(); ++i) {
        check(GUARD == buffer[i]);
    }
    // Without a buffer the call only tells the size.
    if (noErr == result && !(sizeByte & 0x80)) {
        check(size <= given);
        // The view's location and class name belong to the caller.
        if (kAudioUnitProperty_CocoaUI == id) {
            AudioUnitCocoaViewInfo view;
            check(sizeof view == size);
            memcpy(&view, buffer.data(), sizeof view);
            CFRelease(view.mCocoaAUViewBundleLocation);
            CFRelease(view.mCocoaAUViewClass[0]);
        }
    }
}

void set_parameter(AudioUnit unit, Input& in)
{
    const AudioUnitParameterID id = in.byte() % (zntl::ZINTEL_PARAMETER__count + 2);
    const AudioUnitScope scope = in.byte() % 4;
    const AudioUnitElement element = in.byte() % 2;
    const uint32_t bits = in.word();
    AudioUnitParameterValue value;
    memcpy(&value, &bits, sizeof value);
    AudioUnitSetParameter(unit, id, scope, element, value, 0);
}

void render(qorvtest::AuHost& host, Input& in)
{
    const UInt32 n = in.byte() % MAX_RENDER + 1;
    std::vector<std::vector<float>> samples(CHANNELS, std::vector<float>(n));
    for (UInt32 c = 0; c < CHANNELS; ++c) {
        for (UInt32 j = 0; j < n; ++j) {
            const uint32_t bits = in.word();
            memcpy(&samples[c][j], &bits, sizeof(float));
        }
    }
    host.setInput(std::move(samples));
    host.prepareOutput(CHANNELS, n);
    check(noErr == host.render(n));
    // The audio passes through: every value as it came (a NaN stays a NaN;
    // the processor may quiet a signalling one on the way).
    for (UInt32 c = 0; c < CHANNELS; ++c) {
        for (UInt32 j = 0; j < n; ++j) {
            const float x = host.m_input.channels[c][j];
            const float y = host.m_output[c][j];
            check(std::isnan(x) ? std::isnan(y) : 0 == memcmp(&x, &y, sizeof x));
        }
    }
}

void parameter_info(AudioUnit unit, Input& in)
{
    const AudioUnitParameterID id = in.byte() % (zntl::ZINTEL_PARAMETER__count + 2);
    const AudioUnitScope scope = in.byte() % 4;
    AudioUnitParameterInfo info;
    UInt32 size = sizeof info;
    if (noErr == AudioUnitGetProperty(unit, kAudioUnitProperty_ParameterInfo, scope, id, &info, &size)) {
        check(memchr(info.name, 0, sizeof info.name));
        if (info.flags & kAudioUnitParameterFlag_CFNameRelease) {
            CFRelease(info.cfNameString);
        }
    }
    CFArrayRef strings = nullptr;
    size = sizeof strings;
    if (noErr == AudioUnitGetProperty(unit, kAudioUnitProperty_ParameterValueStrings, scope, id, &strings, &size)) {
        check(0 != strings);
        CFRelease(strings);
    }
}

void property_info(AudioUnit unit, Input& in)
{
    const AudioUnitPropertyID id = property_id(in);
    UInt32 size = 0;
    Boolean writable = false;
    AudioUnitGetPropertyInfo(unit, id, in.byte() % 4, in.byte() % 2, &size, &writable);
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    qorvtest::AuHost& host = instance();
    const AudioUnit unit = host.unit();
    static CFPropertyListRef initial = save(unit);
    // Every input starts from the same instance state.
    check(noErr == AudioUnitSetProperty(unit, kAudioUnitProperty_ClassInfo, kAudioUnitScope_Global, 0, &initial,
                                        sizeof initial));
    const UInt32 off = 0;
    AudioUnitSetProperty(unit, kAudioUnitProperty_BypassEffect, kAudioUnitScope_Global, 0, &off, sizeof off);
    check(noErr == AudioUnitReset(unit, kAudioUnitScope_Global, 0));

    Input in(data, size);
    for (size_t i = 0; i < MAX_OPERATIONS && !in.empty(); ++i) {
        switch (in.byte() % OPERATION__count) {
        case OPERATION_RESTORE_STATE:
            restore_state(unit, in);
            break;
        case OPERATION_SET_PROPERTY:
            set_property(unit, in);
            break;
        case OPERATION_GET_PROPERTY:
            get_property(unit, in);
            break;
        case OPERATION_SET_PARAMETER:
            set_parameter(unit, in);
            break;
        case OPERATION_RENDER:
            render(host, in);
            break;
        case OPERATION_RESET:
            AudioUnitReset(unit, in.byte() % 4, in.byte() % 2);
            break;
        case OPERATION_PARAMETER_INFO:
            parameter_info(unit, in);
            break;
        default:
            property_info(unit, in);
            break;
        }
        parameters(unit);
    }
    return 0;
}
