// The base of every Audio Unit. Sections: elements and lifecycle,
// properties, parameters, saved state, views and capabilities, render.
#include "au/AUBase.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// The only render flag carried from the input pull over to the output.
const AudioUnitRenderActionFlags kSilent = kAudioUnitRenderAction_OutputIsSilent;
// Buffer sizes are frames times this; 512 frames need 2048 bytes.
const UInt32 kBytesPerSample = sizeof(Float32);

// The scheduled changes' state word: how many slots of the bank that hosts
// fill are taken and how many of those are written, which bank that is, and
// whether a render call holds the other one.
const UInt32 kEventsTakenMask = 0xff;
// Bits 0 to 7 hold the slots taken, bits 8 to 15 the slots written, bit 16 the bank hosts fill and
// bit 17 the render hold. For example, 0x10303 means bank 1 with 3 slots taken and all 3 written.
const UInt32 kEventsWrittenShift = 8;
const UInt32 kEventsWrittenMask = 0xff00;
const UInt32 kEventBank = 0x10000;
const UInt32 kEventsHeld = 0x20000;
const UInt32 kMaxEvents = AUBase::kMaxScheduledParameterEvents;
static_assert(kMaxEvents <= kEventsTakenMask, "a bank's count fits its field");

// Parameter data of the saved state: for each scope that has parameters,
// the scope, the count and then (id, value) pairs, every word 32 bits
// big-endian, the value as the bits of its float.
void put_word(UInt8* p, UInt32 value)
{
    // Most significant byte first: 0x01020304 is stored as 01 02 03 04.
    p[0] = static_cast<UInt8>(value >> 24);
    p[1] = static_cast<UInt8>(value >> 16);
    p[2] = static_cast<UInt8>(value >> 8);
    p[3] = static_cast<UInt8>(value);
}

UInt32 get_word(const UInt8* p)
{
    // Reverses put_word, reading four bytes most significant first.
    return (UInt32(p[0]) << 24) | (UInt32(p[1]) << 16) | (UInt32(p[2]) << 8) | UInt32(p[3]);
}

CFNumberRef make_number(SInt32 value)
{
    // Returns a newly created number, which the caller must release.
    return CFNumberCreate(kCFAllocatorDefault, kCFNumberSInt32Type, &value);
}

// True when the list holds n mono buffers, each without memory or with at
// least `bytes` of it.
bool buffers_fit(const AudioBufferList& list, UInt32 n, UInt32 bytes)
{
    // The buffer count must match exactly; extra buffers fail too.
    if (list.mNumberBuffers != n) {
        return false;
    }
    for (UInt32 c = 0; c < n; ++c) {
        const AudioBuffer& buffer = list.mBuffers[c];
        // A buffer with no memory passes whatever its size, because DoRender fills it in later.
        if (buffer.mData && (buffer.mNumberChannels != 1 || buffer.mDataByteSize < bytes)) {
            return false;
        }
    }
    return true;
}

// The element that holds parameter id, or the error that says why none does.
OSStatus find_parameter(AUBase& unit, AudioUnitParameterID id, AudioUnitScope scope, AudioUnitElement element,
                        AUElement*& holder)
{
    holder = unit.GetElement(scope, element);
    if (!holder) {
        // A missing element is blamed on the scope only when the scope is past Output. For
        // example, input element 1 gives InvalidElement.
        return scope > kAudioUnitScope_Output ? kAudioUnitErr_InvalidScope : kAudioUnitErr_InvalidElement;
    }
    if (!holder->HasParameter(id)) {
        return kAudioUnitErr_InvalidParameter;
    }
    return noErr;
}

// True when the dictionary holds an SInt32 number under key equal to value.
bool has_number(CFDictionaryRef dictionary, CFStringRef key, SInt32 value)
{
    CFTypeRef number = CFDictionaryGetValue(dictionary, key);
    // A missing key, or a value that is not a number, never matches.
    if (!number || CFGetTypeID(number) != CFNumberGetTypeID()) {
        return false;
    }
    SInt32 found = 0;
    // CFNumberGetValue returns false when the number does not fit an SInt32 exactly, so such a
    // value never matches.
    return CFNumberGetValue(static_cast<CFNumberRef>(number), kCFNumberSInt32Type, &found) && found == value;
}

}

// Elements and lifecycle ----------------------------------------------------

void AUBase::FreeDeleter::operator()(void* p) const
{
    // The buffer lists come from calloc, so they are released with free.
    free(p);
}

AUBase::AUBase(ComponentInstance instance, UInt32 numInputs, UInt32 numOutputs)
    : ComponentBase(instance)
    , m_numInputs(numInputs > 0 ? 1 : 0)
    , m_numOutputs(numOutputs > 0 ? 1 : 0)
    , m_initialized(false)
    , m_maxFramesPerSlice(kDefaultMaxFramesPerSlice)
    , m_renderCallback()
    , m_renderChannels(0)
    , m_events(new AudioUnitParameterEvent[2 * kMaxEvents])
    , m_eventState(0)
{
}

AUBase::~AUBase() {}

void AUBase::PostConstructor()
{
    CreateElements();
}

void AUBase::CreateElements()
{
    // Only missing elements are made, so repeated calls keep the existing elements and their
    // parameters.
    if (!m_global) {
        m_global.reset(new AUElement());
    }
    if (m_numInputs > 0 && !m_input) {
        m_input.reset(new AUIOElement());
    }
    if (m_numOutputs > 0 && !m_output) {
        m_output.reset(new AUIOElement());
    }
}

AUElement* AUBase::Globals()
{
    // The non-const form makes the elements if needed; the const form may return null before
    // PostConstructor has run.
    CreateElements();
    return m_global.get();
}

const AUElement* AUBase::Globals() const
{
    return m_global.get();
}

AUIOElement* AUBase::Input(UInt32 element)
{
    // Only element 0 exists on each bus scope.
    return 0 == element ? m_input.get() : nullptr;
}

AUIOElement* AUBase::Output(UInt32 element)
{
    return 0 == element ? m_output.get() : nullptr;
}

const AUIOElement* AUBase::Output(UInt32 element) const
{
    return 0 == element ? m_output.get() : nullptr;
}

AUElement* AUBase::GetElement(AudioUnitScope scope, AudioUnitElement element)
{
    switch (scope) {
    case kAudioUnitScope_Global:
        return 0 == element ? m_global.get() : nullptr;
    case kAudioUnitScope_Input:
        return Input(element);
    case kAudioUnitScope_Output:
        return Output(element);
    default:
        return nullptr;
    }
}

Float64 AUBase::GetSampleRate() const
{
    const AUIOElement* output = Output(0);
    // Without an output element the rate falls back to 44100.
    return output ? output->GetStreamFormat().mSampleRate : 44100.0;
}

OSStatus AUBase::DoInitialize()
{
    // A second initialise does nothing and succeeds.
    if (IsInitialized()) {
        return noErr;
    }
    OSStatus result = Initialize();
    if (result != noErr) {
        return result;
    }
    // Buffers are sized from the output format and the slice limit as they stand now. If
    // allocation fails, Cleanup undoes Initialize so the instance stays uninitialised.
    result = AllocateRenderBuffers();
    if (result != noErr) {
        Cleanup();
        return result;
    }
    // Marked initialised only after the buffers exist.
    m_initialized.store(true, std::memory_order_release);
    return noErr;
}

void AUBase::DoCleanup()
{
    if (!IsInitialized()) {
        return;
    }
    // Cleared before Cleanup and before the buffers are freed.
    m_initialized.store(false, std::memory_order_release);
    Cleanup();
    FreeRenderBuffers();
}

OSStatus AUBase::Initialize()
{
    return noErr;
}

void AUBase::Cleanup() {}

OSStatus AUBase::Reset(AudioUnitScope, AudioUnitElement)
{
    return noErr;
}

void AUBase::StopRendering() {}

bool AUBase::IsRenderingStopped() const
{
    // The base never renders on its own, so it always reports itself stopped.
    return true;
}

OSStatus AUBase::AllocateRenderBuffers()
{
    const AUIOElement* output = Output(0);
    // The channel count comes from the output format, and is 0 with no output element.
    const UInt32 n = output ? output->GetStreamFormat().NumberChannels() : 0;
    // One slice of input per channel; 2 channels at 1156 frames need 2312 floats.
    const size_t samples = static_cast<size_t>(n) * m_maxFramesPerSlice;
    // At least one float is allocated even for 0 channels. The memory is zeroed, and nothrow turns
    // a failure into a null pointer.
    std::unique_ptr<float[]> storage(new (std::nothrow) float[samples > 0 ? samples : 1]());
    BufferListPointer input(static_cast<AudioBufferList*>(calloc(1, AudioBufferListSize(n))));
    BufferListPointer sliceInput(static_cast<AudioBufferList*>(calloc(1, AudioBufferListSize(n))));
    BufferListPointer sliceOutput(static_cast<AudioBufferList*>(calloc(1, AudioBufferListSize(n))));
    // If any allocation failed, the earlier buffers stay in place and the new ones are freed.
    if (!storage || !input || !sliceInput || !sliceOutput) {
        return memFullErr;
    }
    input->mNumberBuffers = n;
    sliceInput->mNumberBuffers = n;
    sliceOutput->mNumberBuffers = n;
    // Ownership moves over only after every allocation has succeeded.
    m_inputStorage = std::move(storage);
    m_inputList = std::move(input);
    m_sliceInput = std::move(sliceInput);
    m_sliceOutput = std::move(sliceOutput);
    m_renderChannels = n;
    return noErr;
}

void AUBase::FreeRenderBuffers()
{
    m_inputStorage.reset();
    m_inputList.reset();
    m_sliceInput.reset();
    m_sliceOutput.reset();
    m_renderChannels = 0;
}

// Properties ---------------------------------------------------------------

OSStatus AUBase::GetPropertyInfo(AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element,
                                 UInt32& outDataSize, Boolean& outWritable)
{
    // Any scope past Output is refused before the property is looked at.
    if (scope > kAudioUnitScope_Output) {
        return kAudioUnitErr_InvalidScope;
    }
    switch (id) {
    case kAudioUnitProperty_ClassInfo:
        if (scope != kAudioUnitScope_Global) {
            return kAudioUnitErr_InvalidScope;
        }
        // Class info is a property-list reference, passed by pointer in both directions.
        outDataSize = sizeof(CFPropertyListRef);
        outWritable = true;
        return noErr;
    case kAudioUnitProperty_StreamFormat:
        if (scope == kAudioUnitScope_Global) {
            return kAudioUnitErr_InvalidScope;
        }
        if (!GetElement(scope, element)) {
            return kAudioUnitErr_InvalidElement;
        }
        outDataSize = sizeof(AudioStreamBasicDescription);
        outWritable = true;
        return noErr;
    case kAudioUnitProperty_MaximumFramesPerSlice:
        if (scope != kAudioUnitScope_Global) {
            return kAudioUnitErr_InvalidScope;
        }
        outDataSize = sizeof(UInt32);
        outWritable = true;
        return noErr;
    case kAudioUnitProperty_SetRenderCallback:
        if (scope != kAudioUnitScope_Input) {
            return kAudioUnitErr_InvalidScope;
        }
        if (!Input(element)) {
            return kAudioUnitErr_InvalidElement;
        }
        outDataSize = sizeof(AURenderCallbackStruct);
        outWritable = true;
        return noErr;
    case kAudioUnitProperty_ParameterList: {
        AUElement* holder = GetElement(scope, 0);
        // The size comes from element 0 of the scope and ignores the element asked for; a scope
        // without one reports 0 bytes.
        outDataSize = holder ? holder->GetNumberOfParameters() * sizeof(AudioUnitParameterID) : 0;
        outWritable = false;
        return noErr;
    }
    case kAudioUnitProperty_ParameterInfo:
        outDataSize = sizeof(AudioUnitParameterInfo);
        outWritable = false;
        return noErr;
    case kAudioUnitProperty_ParameterValueStrings: {
        // Asked with a null out-pointer to learn whether strings exist without building them.
        OSStatus result = GetParameterValueStrings(scope, element, nullptr);
        if (result != noErr) {
            return result;
        }
        outDataSize = sizeof(CFArrayRef);
        outWritable = false;
        return noErr;
    }
    case kAudioUnitProperty_GetUIComponentList: {
        if (scope != kAudioUnitScope_Global) {
            return kAudioUnitErr_InvalidScope;
        }
        UInt32 n = GetNumCustomUIComponents();
        // With no custom views the property does not exist at all, rather than being empty.
        if (0 == n) {
            return kAudioUnitErr_InvalidProperty;
        }
        outDataSize = n * sizeof(ComponentDescription);
        outWritable = false;
        return noErr;
    }
    default:
        return kAudioUnitErr_InvalidProperty;
    }
}

OSStatus AUBase::GetProperty(AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element, void* outData)
{
    // Every property here needs somewhere to write its answer.
    if (!outData) {
        return paramErr;
    }
    switch (id) {
    case kAudioUnitProperty_ClassInfo: {
        CFPropertyListRef state = nullptr;
        // SaveState creates a new dictionary, and that reference passes to the caller.
        OSStatus result = SaveState(&state);
        if (result == noErr) {
            memcpy(outData, &state, sizeof state);
        }
        return result;
    }
    case kAudioUnitProperty_StreamFormat: {
        AUElement* holder = GetElement(scope, element);
        // The global scope has no stream format, so it is refused even though element 0 exists
        // there.
        if (scope == kAudioUnitScope_Global || !holder) {
            return kAudioUnitErr_InvalidElement;
        }
        const AudioStreamBasicDescription& format = static_cast<AUIOElement*>(holder)->GetStreamFormat();
        memcpy(outData, &format, sizeof format);
        return noErr;
    }
    case kAudioUnitProperty_MaximumFramesPerSlice:
        memcpy(outData, &m_maxFramesPerSlice, sizeof m_maxFramesPerSlice);
        return noErr;
    case kAudioUnitProperty_ParameterList: {
        AUElement* holder = GetElement(scope, 0);
        UInt32 n = holder ? holder->GetNumberOfParameters() : 0;
        // Writes the ids 0 to n−1, so 3 parameters give 0, 1 and 2.
        for (AudioUnitParameterID i = 0; i < n; ++i) {
            memcpy(static_cast<UInt8*>(outData) + i * sizeof i, &i, sizeof i);
        }
        return noErr;
    }
    case kAudioUnitProperty_ParameterInfo: {
        AudioUnitParameterInfo info;
        memset(&info, 0, sizeof info);
        // For this property the element argument carries the parameter id.
        OSStatus result = GetParameterInfo(scope, element, info);
        if (result == noErr) {
            memcpy(outData, &info, sizeof info);
        }
        return result;
    }
    case kAudioUnitProperty_ParameterValueStrings: {
        CFArrayRef strings = nullptr;
        OSStatus result = GetParameterValueStrings(scope, element, &strings);
        if (result != noErr) {
            return result;
        }
        if (!strings) {
            return kAudioUnitErr_InvalidProperty;
        }
        memcpy(outData, &strings, sizeof strings);
        return noErr;
    }
    case kAudioUnitProperty_GetUIComponentList:
        GetUIComponentDescs(static_cast<ComponentDescription*>(outData));
        return noErr;
    default:
        return kAudioUnitErr_InvalidProperty;
    }
}

OSStatus AUBase::SetProperty(AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element,
                             const void* inData, UInt32 inDataSize)
{
    switch (id) {
    case kAudioUnitProperty_ClassInfo: {
        // The state arrives as a property-list reference copied out of the caller's data.
        if (!inData || inDataSize != sizeof(CFPropertyListRef)) {
            return kAudioUnitErr_InvalidPropertyValue;
        }
        CFPropertyListRef state;
        memcpy(&state, inData, sizeof state);
        return RestoreState(state);
    }
    case kAudioUnitProperty_StreamFormat:
        return SetStreamFormat(scope, element, inData, inDataSize);
    case kAudioUnitProperty_MaximumFramesPerSlice: {
        if (!inData || inDataSize != sizeof(UInt32)) {
            return kAudioUnitErr_InvalidPropertyValue;
        }
        UInt32 frames;
        memcpy(&frames, inData, sizeof frames);
        // The accepted range is 1 to kMaxFramesPerSliceLimit.
        if (frames < 1 || frames > kMaxFramesPerSliceLimit) {
            return kAudioUnitErr_InvalidPropertyValue;
        }
        // Setting the current value succeeds even while initialised.
        if (frames == m_maxFramesPerSlice) {
            return noErr;
        }
        // The render memory is sized by it when the instance initialises.
        if (IsInitialized()) {
            return kAudioUnitErr_Initialized;
        }
        m_maxFramesPerSlice = frames;
        return noErr;
    }
    case kAudioUnitProperty_SetRenderCallback: {
        if (!inData || inDataSize != sizeof(AURenderCallbackStruct)) {
            return kAudioUnitErr_InvalidPropertyValue;
        }
        // The audio thread reads the callback unlocked: it changes only
        // while nothing renders.
        if (IsInitialized()) {
            return kAudioUnitErr_Initialized;
        }
        // Copied whole, so the procedure and its refcon are replaced together.
        memcpy(&m_renderCallback, inData, sizeof m_renderCallback);
        return noErr;
    }
    default:
        return kAudioUnitErr_InvalidProperty;
    }
}

OSStatus AUBase::SetStreamFormat(AudioUnitScope scope, AudioUnitElement element, const void* data, UInt32 size)
{
    // Stream formats are checked for size first, then for scope and element.
    if (!data || size != sizeof(AudioStreamBasicDescription)) {
        return kAudioUnitErr_InvalidPropertyValue;
    }
    AUElement* holder = GetElement(scope, element);
    if (scope == kAudioUnitScope_Global || !holder) {
        return kAudioUnitErr_InvalidElement;
    }
    AudioStreamBasicDescription raw;
    memcpy(&raw, data, sizeof raw);
    CAStreamBasicDescription format(raw);
    // Only non-interleaved Float32 is accepted, with at most SupportedMaxChannels channels.
    if (!format.IsNonInterleavedFloat32() || format.NumberChannels() > SupportedMaxChannels()) {
        return kAudioUnitErr_FormatNotSupported;
    }
    AUIOElement* io = static_cast<AUIOElement*>(holder);
    // An unchanged format is accepted even while initialised.
    if (io->GetStreamFormat() == format) {
        return noErr;
    }
    if (IsInitialized()) {
        return kAudioUnitErr_Initialized;
    }
    io->SetStreamFormat(format);
    return noErr;
}

// Parameters ---------------------------------------------------------------

OSStatus AUBase::GetParameterInfo(AudioUnitScope, AudioUnitParameterID, AudioUnitParameterInfo&)
{
    // The base has no parameter info; subclasses give it.
    return kAudioUnitErr_InvalidParameter;
}

OSStatus AUBase::GetParameterValueStrings(AudioUnitScope, AudioUnitParameterID, CFArrayRef*)
{
    // The base has no value strings, so GetPropertyInfo reports the property as missing.
    return kAudioUnitErr_InvalidProperty;
}

OSStatus AUBase::GetParameter(AudioUnitParameterID id, AudioUnitScope scope, AudioUnitElement element,
                              AudioUnitParameterValue& outValue)
{
    AUElement* holder = nullptr;
    // find_parameter reports why no value exists, so the error tells scope, element and parameter
    // apart.
    const OSStatus result = find_parameter(*this, id, scope, element, holder);
    if (result == noErr) {
        outValue = holder->GetParameter(id);
    }
    return result;
}

OSStatus AUBase::SetParameter(AudioUnitParameterID id, AudioUnitScope scope, AudioUnitElement element,
                              AudioUnitParameterValue value, UInt32)
{
    AUElement* holder = nullptr;
    const OSStatus result = find_parameter(*this, id, scope, element, holder);
    if (result == noErr) {
        holder->SetParameter(id, value);
    }
    return result;
}

OSStatus AUBase::ScheduleParameters(const AudioUnitParameterEvent* events, UInt32 nEvents)
{
    // An empty batch succeeds even with a null pointer.
    if (0 == nEvents) {
        return noErr;
    }
    if (!events || nEvents > kMaxEvents) {
        return paramErr;
    }
    for (UInt32 i = 0; i < nEvents; ++i) {
        // The whole batch is checked before any slot is taken, so a bad event adds none of the
        // batch.
        if (events[i].eventType != kParameterEvent_Immediate) {
            return paramErr;
        }
        AUElement* holder = GetElement(events[i].scope, events[i].element);
        if (!holder || !holder->HasParameter(events[i].parameter)) {
            return kAudioUnitErr_InvalidParameter;
        }
    }
    // Room is checked and taken in one step, so that callers on other
    // threads never get the same slots nor pass the bank's end. The bank
    // cannot change under the copy: a render call takes it only once every
    // slot taken in it is written.
    UInt32 state = m_eventState.load(std::memory_order_acquire);
    UInt32 taken;
    do {
        taken = state & kEventsTakenMask;
        // Written so it cannot overflow. For example, with kMaxEvents−2 slots taken, a batch of 3
        // is refused.
        if (nEvents > kMaxEvents - taken) {
            return paramErr;
        }
    } while (!m_eventState.compare_exchange_weak(state, state + nEvents, std::memory_order_acquire));
    // The bank is the one recorded in the state that the successful exchange replaced.
    AudioUnitParameterEvent* bank = m_events.get() + ((state & kEventBank) ? kMaxEvents : 0);
    memcpy(bank + taken, events, nEvents * sizeof *events);
    // The written count rises only after the copy, and the release pairs with the render side's
    // acquire.
    m_eventState.fetch_add(nEvents << kEventsWrittenShift, std::memory_order_release);
    return noErr;
}

AUBase::ScheduledEvents::ScheduledEvents(AUBase& unit)
    : m_unit(unit)
    , m_events(nullptr)
    , m_count(0)
{
    UInt32 state = unit.m_eventState.load(std::memory_order_acquire);
    for (;;) {
        const UInt32 taken = state & kEventsTakenMask;
        const UInt32 written = (state & kEventsWrittenMask) >> kEventsWrittenShift;
        // Nothing is taken when the bank is empty, when some taken slots are still being written,
        // or while an earlier hold is still in place.
        if (0 == taken || written != taken || (state & kEventsHeld)) {
            return;
        }
        // Hosts fill the other bank from now on, empty since the render call
        // that held it let go.
        if (unit.m_eventState.compare_exchange_weak(state, ((state & kEventBank) ^ kEventBank) | kEventsHeld,
                                                    std::memory_order_acq_rel)) {
            // The events are read from the bank that was just handed over, not the new one.
            m_events = unit.m_events.get() + ((state & kEventBank) ? kMaxEvents : 0);
            m_count = taken;
            return;
        }
    }
}

AUBase::ScheduledEvents::~ScheduledEvents()
{
    if (m_count > 0) {
        // Only a holder that took events clears the hold, and the hosts' counts in the new bank
        // are left as they are.
        m_unit.m_eventState.fetch_and(~kEventsHeld, std::memory_order_release);
    }
}

// Saved state --------------------------------------------------------------

OSStatus AUBase::SaveState(CFPropertyListRef* outData)
{
    if (!outData) {
        return paramErr;
    }
    *outData = nullptr;
    // Only global-scope parameters are saved, under the ids 0 to n−1.
    const AUElement* global = Globals();
    const UInt32 n = global->GetNumberOfParameters();
    // Eight header bytes plus eight per parameter; 3 parameters need 32 bytes.
    std::unique_ptr<UInt8[]> bytes(new UInt8[8 + 8 * static_cast<size_t>(n)]);
    put_word(bytes.get(), kAudioUnitScope_Global);
    put_word(bytes.get() + 4, n);
    for (UInt32 i = 0; i < n; ++i) {
        AudioUnitParameterValue value = global->GetParameter(i);
        UInt32 bits;
        // The float's bits are stored as they are; 1.0f is stored as 3F 80 00 00.
        memcpy(&bits, &value, sizeof bits);
        put_word(bytes.get() + 8 + 8 * i, i);
        put_word(bytes.get() + 12 + 8 * i, bits);
    }
    CFMutableDictionaryRef dictionary = CFDictionaryCreateMutable(
        kCFAllocatorDefault, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
    const ComponentDescription& description = GetComponentDescription();
    // The version and the component's type, subtype and manufacturer codes identify which unit the
    // state belongs to.
    CFTypeRef values[5] = {
        make_number(0),
        make_number(static_cast<SInt32>(description.componentType)),
        make_number(static_cast<SInt32>(description.componentSubType)),
        make_number(static_cast<SInt32>(description.componentManufacturer)),
        CFDataCreate(kCFAllocatorDefault, bytes.get(), 8 + 8 * static_cast<CFIndex>(n)),
    };
    CFStringRef keys[5] = {CFSTR("version"), CFSTR("type"), CFSTR("subtype"), CFSTR("manufacturer"), CFSTR("data")};
    for (int i = 0; i < 5; ++i) {
        CFDictionarySetValue(dictionary, keys[i], values[i]);
        // The dictionary holds its own reference, so the created value is released here.
        CFRelease(values[i]);
    }
    CFDictionarySetValue(dictionary, CFSTR("name"), CFSTR("Untitled"));
    *outData = dictionary;
    return noErr;
}

OSStatus AUBase::RestoreState(CFPropertyListRef data)
{
    // Anything other than a dictionary is refused.
    if (!data || CFGetTypeID(data) != CFDictionaryGetTypeID()) {
        return kAudioUnitErr_InvalidPropertyValue;
    }
    CFDictionaryRef dictionary = static_cast<CFDictionaryRef>(data);
    const ComponentDescription& description = GetComponentDescription();
    // The version must be 0 and the component codes must match this unit.
    if (!has_number(dictionary, CFSTR("version"), 0)
        || !has_number(dictionary, CFSTR("type"), static_cast<SInt32>(description.componentType))
        || !has_number(dictionary, CFSTR("subtype"), static_cast<SInt32>(description.componentSubType))
        || !has_number(dictionary, CFSTR("manufacturer"), static_cast<SInt32>(description.componentManufacturer))) {
        return kAudioUnitErr_InvalidPropertyValue;
    }
    CFTypeRef parameterData = CFDictionaryGetValue(dictionary, CFSTR("data"));
    // State without parameter data is accepted and changes nothing.
    if (!parameterData) {
        return noErr;
    }
    if (CFGetTypeID(parameterData) != CFDataGetTypeID()) {
        return kAudioUnitErr_InvalidPropertyValue;
    }
    const UInt8* bytes = CFDataGetBytePtr(static_cast<CFDataRef>(parameterData));
    const size_t length = static_cast<size_t>(CFDataGetLength(static_cast<CFDataRef>(parameterData)));
    // Checked whole before anything is applied, so a damaged block changes
    // nothing.
    for (int pass = 0; pass < 2; ++pass) {
        size_t at = 0;
        while (at < length) {
            if (length - at < 8) {
                return kAudioUnitErr_InvalidPropertyValue;
            }
            const UInt32 scope = get_word(bytes + at);
            const UInt32 count = get_word(bytes + at + 4);
            at += 8;
            // The count is limited by the bytes left; with 20 bytes left, at most 2 pairs fit.
            if (scope > kAudioUnitScope_Output || count > (length - at) / 8) {
                return kAudioUnitErr_InvalidPropertyValue;
            }
            // A scope with no element 0 still has its pairs read past, just not applied.
            AUElement* holder = GetElement(scope, 0);
            for (UInt32 i = 0; i < count; ++i, at += 8) {
                const UInt32 id = get_word(bytes + at);
                const UInt32 bits = get_word(bytes + at + 4);
                // Parameters this version does not have are skipped.
                if (1 == pass && holder && holder->HasParameter(id)) {
                    AudioUnitParameterValue value;
                    memcpy(&value, &bits, sizeof value);
                    // Goes through SetParameter, so any override in a subclass sees restored
                    // values too.
                    SetParameter(id, scope, 0, value, 0);
                }
            }
        }
    }
    return noErr;
}

// Views and capabilities -----------------------------------------------------

UInt32 AUBase::GetNumCustomUIComponents()
{
    // The base offers no custom views.
    return 0;
}

void AUBase::GetUIComponentDescs(ComponentDescription*) {}

bool AUBase::SupportsTail()
{
    return false;
}

Float64 AUBase::GetLatency()
{
    return 0.0;
}

Float64 AUBase::GetTailTime()
{
    return 0.0;
}

UInt32 AUBase::SupportedMaxChannels() const
{
    // The largest channel count that SetStreamFormat accepts.
    return kDefaultMaxChannels;
}

bool AUBase::ProcessesInPlace() const
{
    // When false, the input is always pulled into the instance's own memory.
    return false;
}

// Render ---------------------------------------------------------------------

OSStatus AUBase::DoRender(AudioUnitRenderActionFlags& ioActionFlags, const AudioTimeStamp& inTimeStamp,
                          UInt32 inOutputBusNumber, UInt32 inNumberFrames, AudioBufferList& ioData)
{
    if (!IsInitialized()) {
        return kAudioUnitErr_Uninitialized;
    }
    // Only output bus 0 renders.
    if (inOutputBusNumber != 0 || !Output(0)) {
        return kAudioUnitErr_InvalidElement;
    }
    // The render memory was sized for m_maxFramesPerSlice, so longer slices are refused.
    if (inNumberFrames > m_maxFramesPerSlice) {
        return kAudioUnitErr_TooManyFramesToProcess;
    }
    // The channel count was fixed when the instance initialised.
    const UInt32 n = m_renderChannels;
    // For example, 512 frames give 2048 bytes per buffer.
    const UInt32 bytes = inNumberFrames * kBytesPerSample;
    // The host's buffers: one mono buffer per channel, each long enough.
    if (!buffers_fit(ioData, n, bytes)) {
        return paramErr;
    }
    if (!m_renderCallback.inputProc) {
        // Without a render callback there is no input to pull.
        return kAudioUnitErr_NoConnection;
    }

    // Channel c's part of the instance's input memory.
    auto storage = [this](UInt32 c) {
        // Channel c starts c × m_maxFramesPerSlice floats into the shared block.
        return static_cast<void*>(m_inputStorage.get() + static_cast<size_t>(c) * m_maxFramesPerSlice);
    };
    AudioBufferList& input = *m_inputList;
    // Set again on every call because the callback may have replaced the buffers last time.
    input.mNumberBuffers = n;
    for (UInt32 c = 0; c < n; ++c) {
        AudioBuffer& buffer = input.mBuffers[c];
        buffer.mNumberChannels = 1;
        buffer.mDataByteSize = bytes;
        // Pulls straight into the host's buffer only when the unit processes in place and that
        // buffer has memory.
        buffer.mData = ProcessesInPlace() && ioData.mBuffers[c].mData ? ioData.mBuffers[c].mData : storage(c);
    }
    AudioUnitRenderActionFlags pullFlags = 0;
    // The input is pulled from bus 0 with flags of its own, for the same timestamp and frame
    // count.
    OSStatus result = m_renderCallback.inputProc(m_renderCallback.inputProcRefCon, &pullFlags, &inTimeStamp, 0,
                                                 inNumberFrames, &input);
    if (result != noErr) {
        return result;
    }
    // The callback may hand back buffers of its own: check them as well.
    if (!buffers_fit(input, n, bytes)) {
        return paramErr;
    }
    // An output buffer without memory gets the instance's: processing goes
    // in place there.
    for (UInt32 c = 0; c < n; ++c) {
        AudioBuffer& buffer = ioData.mBuffers[c];
        if (!buffer.mData) {
            buffer.mNumberChannels = 1;
            buffer.mDataByteSize = bytes;
            // An output buffer with no memory takes the input buffer, so Render reads and writes
            // the same memory.
            buffer.mData = input.mBuffers[c].mData ? input.mBuffers[c].mData : storage(c);
        }
    }
    // The host's silent flag is dropped and the pull's is carried over: silent input marks the
    // output silent until Render says otherwise.
    AudioUnitRenderActionFlags flags = (ioActionFlags & ~kSilent) | (pullFlags & kSilent);
    result = Render(flags, inTimeStamp, inNumberFrames, input, ioData);
    if (result == noErr) {
        // The host's flags change only when Render succeeds.
        ioActionFlags = flags;
    }
    return result;
}
