#ifndef HWK_AUPLUGIN_H
#define HWK_AUPLUGIN_H

#include "au/AUEffectBase.h"
#include "hwk/auconstants.h"
#include "hwk/auparameterlist.h"
#include "hwk/plugin.h"
#include "hwk/sampleconversion.h"
#include "util/assert.h"
#include "util/log.h"

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <thread>
#include <vector>

namespace hwk {

// Bytes of a parameter name copied into a host record of `size` bytes: at
// most size - 1, never ending inside a UTF-8 sequence.
size_t get_utf8_prefix_length(const char* name, size_t size);

// The Audio Unit effect around the host-neutral plug-in T. T derives from
// Plugin, is made from a sample rate and has the statics getMaxChannelCount,
// getParameterCount, getPropertyCount, getVersion, and getMinSampleRate and
// getMaxSampleRate, the rates its kernels can be made for.
//
// Plug-in property n is Audio Unit property AU_PROPERTY_BASE + n in the
// global scope. Parameter values live in the base's global element; the
// plug-in reads them through an AuParameterList on every render call.
//
// Render calls take no lock, and one is served at a time: another made
// while one is in progress is refused with
// kAudioUnitErr_CannotDoInCurrentContext. Uninitialising and closing wait
// for the render call in progress to end, which takes at most one host
// buffer, without holding the instance's lock (the dispatcher calls
// StopRendering first); a render call made meanwhile or before the next
// Initialize is refused with kAudioUnitErr_Uninitialized. A refused render
// call touches nothing. A render call whose input callback throws gives back
// all it took on the way out; the dispatcher answers it with a status.
template <class T>
class AuPlugin : public AUEffectBase {
public:
    explicit AuPlugin(ComponentInstance instance, unsigned maxFrames = 4096)
        : AUEffectBase(instance, true)
        , m_maxFrames(maxFrames)
        , m_state(STATE_STOPPED)
    {
        UTIL_ASSERT(maxFrames > 0);
        m_buffer.reset(new double[static_cast<size_t>(maxFrames) * T::getMaxChannelCount()]);
        CreateElements();
        const unsigned n = T::getParameterCount();
        Globals()->UseIndexedParameters(n);
        m_plugin.reset(new T(GetSampleRate()));
        m_ranges.reset(new _ParameterRange[n]);
        for (unsigned id = 0; id < n; ++id) {
            ParameterInfo info;
            m_plugin->getParameterInfo(id, &info);
            m_ranges[id].minValue = static_cast<float>(info.minValue);
            m_ranges[id].maxValue = static_cast<float>(info.maxValue);
            m_ranges[id].defaultValue = static_cast<float>(info.defaultValue);
            SetParameter(id, static_cast<float>(info.defaultValue));
        }
    }

    ~AuPlugin() override { stopRendering(); }

    SInt32 Version() override
    {
        const hwk::Version version = T::getVersion();
        return static_cast<SInt32>((static_cast<UInt32>(version.major & 0xffff) << 16)
                                   | (static_cast<UInt32>(version.minor & 0xff) << 8)
                                   | static_cast<UInt32>(version.build & 0xff));
    }

    OSStatus Initialize() override
    {
        OSStatus result = AUEffectBase::Initialize();
        if (result != noErr) {
            return result;
        }
        if (GetNumberOfChannels() > T::getMaxChannelCount()) {
            return kAudioUnitErr_FormatNotSupported;
        }
        // A rate the kernels cannot be made for (zero, negative, not a
        // number, or so high that their buffers would exhaust memory) is
        // refused here rather than stop or starve the host.
        const double rate = GetSampleRate();
        if (!(rate >= T::getMinSampleRate() && rate <= T::getMaxSampleRate())) {
            return kAudioUnitErr_FormatNotSupported;
        }
        m_plugin->setChannelCount(GetNumberOfChannels());
        m_plugin->setSampleRate(GetSampleRate());
        // The base makes the render memory next and only then counts the
        // instance as initialised: a render call before that is refused by
        // the base.
        m_state.fetch_and(~unsigned(STATE_STOPPED), std::memory_order_acq_rel);
        return noErr;
    }

    // Runs under the instance's lock, before the base frees the render
    // memory. Uninitialising has stopped rendering already; after an
    // Initialize that failed once it had let render calls in, this keeps
    // them out again, and those that came in between end at once, refused
    // by the base before they pull their input.
    void Cleanup() override
    {
        stopRendering();
        AUEffectBase::Cleanup();
    }

    void StopRendering() override { stopRendering(); }

    bool IsRenderingStopped() const override
    {
        const unsigned state = m_state.load(std::memory_order_acquire);
        return (state & STATE_STOPPED) && !rendersInProgress(state);
    }

    // The kernels are reset at once when nothing renders; while the audio
    // thread renders, it takes the request up when its render call ends,
    // before its next block.
    OSStatus Reset(AudioUnitScope scope, AudioUnitElement element) override
    {
        OSStatus result = AUEffectBase::Reset(scope, element);
        unsigned state = m_state.load(std::memory_order_acquire);
        for (;;) {
            if (state & (STATE_RENDERING | STATE_RESETTING)) {
                if (m_state.compare_exchange_weak(state, state | STATE_RESET_ASKED, std::memory_order_acq_rel)) {
                    return result;
                }
            } else if (m_state.compare_exchange_weak(state, state | STATE_RESETTING, std::memory_order_acq_rel)) {
                const _Holding holding(*this, STATE_RESETTING);
                m_plugin->reset();
                return result;
            }
        }
    }

    OSStatus GetPropertyInfo(AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element,
                             UInt32& outDataSize, Boolean& outWritable) override
    {
        if (scope == kAudioUnitScope_Global) {
            if (id == kAudioUnitProperty_CocoaUI && m_plugin->getCocoaViewInfo(0)) {
                outDataSize = sizeof(AudioUnitCocoaViewInfo);
                outWritable = false;
                return noErr;
            }
            if (isCustomProperty(id)) {
                PropertyInfo info;
                m_plugin->getPropertyInfo(id - AU_PROPERTY_BASE, &info);
                outDataSize = info.nBytes;
                outWritable = true;
                return noErr;
            }
        }
        return AUEffectBase::GetPropertyInfo(id, scope, element, outDataSize, outWritable);
    }

    OSStatus GetProperty(AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element,
                         void* outData) override
    {
        if (scope == kAudioUnitScope_Global) {
            if (id == kAudioUnitProperty_CocoaUI && m_plugin->getCocoaViewInfo(0)) {
                return getCocoaView(outData);
            }
            if (isCustomProperty(id)) {
                if (!IsInitialized()) {
                    return kAudioUnitErr_Uninitialized;
                }
                if (!outData) {
                    return kAudioUnitErr_InvalidPropertyValue;
                }
                m_plugin->getProperty(id - AU_PROPERTY_BASE, outData);
                return noErr;
            }
        }
        return AUEffectBase::GetProperty(id, scope, element, outData);
    }

    OSStatus SetProperty(AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element, const void* inData,
                         UInt32 inDataSize) override
    {
        if (scope == kAudioUnitScope_Global && isCustomProperty(id)) {
            if (!IsInitialized()) {
                return kAudioUnitErr_Uninitialized;
            }
            // The plug-in takes its size for granted: a value of another
            // size is the host's mistake, not a contract of ours.
            PropertyInfo info;
            m_plugin->getPropertyInfo(id - AU_PROPERTY_BASE, &info);
            if (!inData || inDataSize != info.nBytes) {
                return kAudioUnitErr_InvalidPropertyValue;
            }
            if (!m_plugin->setProperty(id - AU_PROPERTY_BASE, inData, inDataSize)) {
                return kAudioUnitErr_InvalidPropertyValue;
            }
            return noErr;
        }
        return AUEffectBase::SetProperty(id, scope, element, inData, inDataSize);
    }

    OSStatus GetParameterInfo(AudioUnitScope scope, AudioUnitParameterID id, AudioUnitParameterInfo& info) override
    {
        if (scope != kAudioUnitScope_Global || id >= T::getParameterCount()) {
            return kAudioUnitErr_InvalidParameter;
        }
        ParameterInfo parameterInfo;
        m_plugin->getParameterInfo(id, &parameterInfo);
        parameterInfo.name[ParameterInfo::MAX_NAME_LENGTH] = '\0';
        AudioUnitParameterUnit unit;
        if (PARAMETER_TYPE_BOOLEAN == parameterInfo.type) {
            unit = kAudioUnitParameterUnit_Boolean;
        } else if (PARAMETER_TYPE_GENERIC == parameterInfo.type) {
            unit = kAudioUnitParameterUnit_Generic;
        } else {
            UTIL_ASSERT(PARAMETER_TYPE_INDEXED == parameterInfo.type);
            unit = kAudioUnitParameterUnit_Indexed;
        }
        info.flags = kAudioUnitParameterFlag_IsReadable | kAudioUnitParameterFlag_IsWritable;
        // A name that is not ASCII has no CF name; the host then shows the
        // UTF-8 name field.
        info.cfNameString = CFStringCreateWithCString(kCFAllocatorDefault, parameterInfo.name, kCFStringEncodingASCII);
        if (info.cfNameString) {
            info.flags |= kAudioUnitParameterFlag_HasCFNameString | kAudioUnitParameterFlag_CFNameRelease;
        }
        const size_t n = get_utf8_prefix_length(parameterInfo.name, sizeof info.name);
        memcpy(info.name, parameterInfo.name, n);
        info.name[n] = '\0';
        info.minValue = static_cast<float>(parameterInfo.minValue);
        info.maxValue = static_cast<float>(parameterInfo.maxValue);
        info.defaultValue = static_cast<float>(parameterInfo.defaultValue);
        info.unit = unit;
        return noErr;
    }

    OSStatus GetParameterValueStrings(AudioUnitScope scope, AudioUnitParameterID id, CFArrayRef* strings) override
    {
        if (scope != kAudioUnitScope_Global || id >= T::getParameterCount()) {
            return kAudioUnitErr_InvalidParameter;
        }
        if (!strings) {
            return noErr;
        }
        ParameterInfo info;
        m_plugin->getParameterInfo(id, &info);
        if (PARAMETER_TYPE_INDEXED != info.type) {
            return noErr;
        }
        UTIL_ASSERT(0.0 == info.minValue);
        UTIL_ASSERT(info.maxValue >= 0.0);
        const unsigned count = static_cast<unsigned>(info.maxValue + 1.5);
        std::vector<CFStringRef> values(count);
        for (unsigned index = 0; index < count; ++index) {
            const char* value = m_plugin->getParameterValueString(id, index);
            UTIL_ASSERT(0 != value);
            values[index] = CFStringCreateWithCString(kCFAllocatorDefault, value, kCFStringEncodingASCII);
            if (!values[index]) {
                values[index] = CFStringCreateWithCString(kCFAllocatorDefault, value, kCFStringEncodingUTF8);
            }
            if (!values[index]) {
                values[index] = CFSTR("");
            }
        }
        *strings = CFArrayCreate(kCFAllocatorDefault, reinterpret_cast<const void**>(values.data()), count,
                                 &kCFTypeArrayCallBacks);
        for (unsigned index = 0; index < count; ++index) {
            CFRelease(values[index]);
        }
        return noErr;
    }

    OSStatus SetParameter(AudioUnitParameterID id, AudioUnitScope scope, AudioUnitElement element,
                          AudioUnitParameterValue value, UInt32 bufferOffset) override
    {
        // Hosts send any float: the plug-in sees only values in range.
        if (scope == kAudioUnitScope_Global && 0 == element && id < T::getParameterCount()) {
            const _ParameterRange& range = m_ranges[id];
            if (std::isnan(value)) {
                value = range.defaultValue;
            } else if (value < range.minValue) {
                value = range.minValue;
            } else if (value > range.maxValue) {
                value = range.maxValue;
            }
        }
        return AUEffectBase::SetParameter(id, scope, element, value, bufferOffset);
    }
    using AUEffectBase::SetParameter;

    OSStatus SaveState(CFPropertyListRef* data) override
    {
        UTIL_ASSERT(0 != data);
        OSStatus result = AUBase::SaveState(data);
        if (result != noErr) {
            return result;
        }
        UTIL_ASSERT(0 == *data || CFGetTypeID(*data) == CFDictionaryGetTypeID());
        void* pluginData = 0;
        const unsigned nBytes = m_plugin->saveState(&pluginData);
        if (0 == nBytes) {
            free(pluginData);
            return noErr;
        }
        UTIL_ASSERT(0 != pluginData);
        CFMutableDictionaryRef dictionary;
        if (*data) {
            dictionary = CFDictionaryCreateMutableCopy(kCFAllocatorDefault, 0, static_cast<CFDictionaryRef>(*data));
            CFRelease(*data);
        } else {
            dictionary = CFDictionaryCreateMutable(kCFAllocatorDefault, 0, &kCFTypeDictionaryKeyCallBacks,
                                                   &kCFTypeDictionaryValueCallBacks);
        }
        UTIL_ASSERT(0 != dictionary);
        *data = dictionary;
        CFDataRef cfPluginData = CFDataCreate(kCFAllocatorDefault, static_cast<const UInt8*>(pluginData), nBytes);
        UTIL_ASSERT(0 != cfPluginData);
        CFDictionarySetValue(dictionary, CFSTR(HWK_AU_STATE_KEY), cfPluginData);
        CFRelease(cfPluginData);
        free(pluginData);
        return noErr;
    }

    OSStatus RestoreState(CFPropertyListRef data) override
    {
        // Everything is checked before anything is restored, and a failure
        // is reported as one.
        if (!data || CFGetTypeID(data) != CFDictionaryGetTypeID()) {
            return kAudioUnitErr_InvalidPropertyValue;
        }
        CFTypeRef block = CFDictionaryGetValue(static_cast<CFDictionaryRef>(data), CFSTR(HWK_AU_STATE_KEY));
        CFIndex length = 0;
        if (block) {
            if (CFGetTypeID(block) != CFDataGetTypeID()) {
                return kAudioUnitErr_InvalidPropertyValue;
            }
            length = CFDataGetLength(static_cast<CFDataRef>(block));
            if (length < 0 || static_cast<unsigned long long>(length) > std::numeric_limits<unsigned>::max()) {
                return kAudioUnitErr_InvalidPropertyValue;
            }
        }
        OSStatus result = AUBase::RestoreState(data);
        if (result != noErr) {
            return result;
        }
        if (block) {
            m_plugin->restoreState(CFDataGetBytePtr(static_cast<CFDataRef>(block)), static_cast<unsigned>(length));
        }
        return noErr;
    }

    UInt32 GetNumCustomUIComponents() override { return m_plugin->getCarbonViewInfo(0) ? 1 : 0; }

    void GetUIComponentDescs(ComponentDescription* descriptions) override
    {
        UTIL_ASSERT(0 != descriptions);
        CarbonViewInfo info;
        if (m_plugin->getCarbonViewInfo(&info)) {
            descriptions[0].componentType = kAudioUnitCarbonViewComponentType;
            descriptions[0].componentSubType = info.subtype;
            descriptions[0].componentManufacturer = info.manufacturer;
            descriptions[0].componentFlags = 0;
            descriptions[0].componentFlagsMask = 0;
        }
    }

    bool SupportsTail() override { return false; }

    UInt32 SupportedMaxChannels() const override { return T::getMaxChannelCount(); }

    // The audio thread's path from here: allocates nothing, locks nothing,
    // logs nothing. The render call is counted, so that uninitialising and
    // closing can wait for it.
    OSStatus DoRender(AudioUnitRenderActionFlags& flags, const AudioTimeStamp& timeStamp, UInt32 bus,
                      UInt32 nFrames, AudioBufferList& data) override
    {
        const _RenderCall call(m_state);
        if (!call.isCounted()) {
            return kAudioUnitErr_Uninitialized;
        }
        // One render call at a time: the base's render memory, the
        // interleaving buffer and the kernels serve one. Another that comes
        // meanwhile, from another thread or from the input callback, is
        // refused, counted until then like any other.
        if (!call.isAlone()) {
            return kAudioUnitErr_CannotDoInCurrentContext;
        }
        return AUEffectBase::DoRender(flags, timeStamp, bus, nFrames, data);
    }

    OSStatus ProcessBufferLists(AudioUnitRenderActionFlags& flags, const AudioBufferList& input,
                                AudioBufferList& output, UInt32 nFrames) override
    {
        // A reset running on another thread has the kernels: this block
        // passes unprocessed, as if the reset had come just after it.
        unsigned state = m_state.load(std::memory_order_acquire);
        for (;;) {
            if (state & STATE_RESETTING) {
                PassThrough(input, output, nFrames);
                if (!IsInputSilent(flags, nFrames)) {
                    flags &= ~kAudioUnitRenderAction_OutputIsSilent;
                } else {
                    flags |= kAudioUnitRenderAction_OutputIsSilent;
                }
                return noErr;
            }
            if (m_state.compare_exchange_weak(state, (state & ~unsigned(STATE_RESET_ASKED)) | STATE_RENDERING,
                                              std::memory_order_acq_rel)) {
                break;
            }
        }
        const _Holding holding(*this, STATE_RENDERING);
        if (state & STATE_RESET_ASKED) {
            m_plugin->reset();
        }
        return processBufferLists(flags, input, output, nFrames);
    }

private:
    OSStatus processBufferLists(AudioUnitRenderActionFlags& flags, const AudioBufferList& input,
                                AudioBufferList& output, UInt32 nFrames)
    {
        AuParameterList parameters(this, T::getParameterCount());
        m_plugin->updateParameters(parameters);
        const bool inputSilent = IsInputSilent(flags, nFrames);
        flags |= kAudioUnitRenderAction_OutputIsSilent;
        const unsigned channels = m_plugin->getChannelCount();
        // The lists must hold one mono buffer per channel, each long enough;
        // m_buffer holds at most the plug-in's maximum of channels.
        if (0 == channels || channels > T::getMaxChannelCount() || input.mNumberBuffers != channels
            || output.mNumberBuffers != channels) {
            return paramErr;
        }
        const unsigned long long bytes = static_cast<unsigned long long>(nFrames) * sizeof(Float32);
        for (unsigned c = 0; c < channels; ++c) {
            if (!isUsable(input.mBuffers[c], bytes) || !isUsable(output.mBuffers[c], bytes)) {
                return paramErr;
            }
        }
        if (1 == input.mNumberBuffers && input.mBuffers[0].mData && output.mBuffers[0].mData) {
            bool silent = inputSilent;
            m_plugin->process(static_cast<const float*>(input.mBuffers[0].mData),
                              static_cast<float*>(output.mBuffers[0].mData), nFrames,
                              input.mBuffers[0].mNumberChannels, silent);
            if (!silent) {
                flags &= ~kAudioUnitRenderAction_OutputIsSilent;
            }
            return noErr;
        }
        double* const buffer = m_buffer.get();
        const float* const in0 = static_cast<const float*>(input.mBuffers[0].mData);
        const float* const in1 = 2 == channels ? static_cast<const float*>(input.mBuffers[1].mData) : nullptr;
        float* const out0 = static_cast<float*>(output.mBuffers[0].mData);
        float* const out1 = 2 == channels ? static_cast<float*>(output.mBuffers[1].mData) : nullptr;
        for (UInt32 b = 0; b < nFrames; b += m_maxFrames) {
            const unsigned n = nFrames - b < m_maxFrames ? nFrames - b : m_maxFrames;
            if (in0 && in1) {
                interleave_pair(in0 + b, in1 + b, buffer, n);
            } else {
                for (unsigned c = 0; c < channels; ++c) {
                    const float* from = static_cast<const float*>(input.mBuffers[c].mData);
                    withStride(channels,
                               [&](auto stride) { interleave(from ? from + b : nullptr, buffer + c, n, stride); });
                }
            }
            bool silent = inputSilent;
            m_plugin->process(buffer, buffer, n, channels, silent);
            if (!silent) {
                flags &= ~kAudioUnitRenderAction_OutputIsSilent;
            }
            if (out0 && out1) {
                deinterleave_pair(buffer, out0 + b, out1 + b, n);
                continue;
            }
            for (unsigned c = 0; c < channels; ++c) {
                float* to = static_cast<float*>(output.mBuffers[c].mData);
                if (to) {
                    withStride(channels, [&](auto stride) { deinterleave(buffer + c, to + b, n, stride); });
                }
            }
        }
        return noErr;
    }

    // Who has the kernels: the audio thread while it renders, or a thread
    // that resets them; and whether a reset was asked for meanwhile. Apart
    // from that: whether render calls are kept out (before Initialize, and
    // from the start of uninitialising or closing), and, in the bits from
    // STATE_RENDER_CALL up, how many render calls are in progress.
    enum {
        STATE_RENDERING = 1,
        STATE_RESETTING = 2,
        STATE_RESET_ASKED = 4,
        STATE_STOPPED = 8,
        STATE_RENDER_CALL = 16
    };

    // Whether a render call is in progress, from its start to its end: while
    // it pulls its input as well as inside the kernels.
    static bool rendersInProgress(unsigned state) { return state >= STATE_RENDER_CALL; }

    // Keeps render calls out from now on and waits for those in progress.
    void stopRendering()
    {
        unsigned state = m_state.fetch_or(STATE_STOPPED, std::memory_order_acq_rel);
        while (rendersInProgress(state)) {
            std::this_thread::yield();
            state = m_state.load(std::memory_order_acquire);
        }
    }

    // A render call counted in the state from its start to its end, however
    // it ends: the host's input callback, which the call runs, may throw, and
    // uninitialising and closing wait until no call is counted. None is
    // counted while render calls are kept out.
    class _RenderCall {
    public:
        explicit _RenderCall(std::atomic<unsigned>& state)
            : m_state(state)
            , m_counted(false)
            , m_alone(false)
        {
            unsigned value = m_state.load(std::memory_order_acquire);
            do {
                if (value & STATE_STOPPED) {
                    return;
                }
            } while (!m_state.compare_exchange_weak(value, value + STATE_RENDER_CALL, std::memory_order_acq_rel));
            m_counted = true;
            m_alone = !rendersInProgress(value);
        }
        _RenderCall(const _RenderCall&) = delete;
        _RenderCall& operator=(const _RenderCall&) = delete;
        ~_RenderCall()
        {
            if (m_counted) {
                m_state.fetch_sub(STATE_RENDER_CALL, std::memory_order_acq_rel);
            }
        }

        bool isCounted() const { return m_counted; }
        // No other render call was in progress when this one was counted.
        bool isAlone() const { return m_alone; }

    private:
        std::atomic<unsigned>& m_state;
        bool m_counted;
        bool m_alone;
    };

    // The kernels, taken by a render or a reset, given up however the taker
    // ends.
    class _Holding {
    public:
        _Holding(AuPlugin& adapter, unsigned holding)
            : m_adapter(adapter)
            , m_holding(holding)
        {
        }
        _Holding(const _Holding&) = delete;
        _Holding& operator=(const _Holding&) = delete;
        ~_Holding() { m_adapter.leave(m_holding); }

    private:
        AuPlugin& m_adapter;
        const unsigned m_holding;
    };

    // Gives the kernels up, first serving a reset asked for meanwhile.
    void leave(unsigned holding)
    {
        unsigned state = m_state.load(std::memory_order_acquire);
        for (;;) {
            if (state & STATE_RESET_ASKED) {
                if (m_state.compare_exchange_weak(state, state & ~STATE_RESET_ASKED, std::memory_order_acq_rel)) {
                    m_plugin->reset();
                    state = m_state.load(std::memory_order_acquire);
                }
            } else if (m_state.compare_exchange_weak(state, state & ~holding, std::memory_order_acq_rel)) {
                return;
            }
        }
    }

    struct _ParameterRange {
        float minValue;
        float maxValue;
        float defaultValue;
    };

    bool isCustomProperty(AudioUnitPropertyID id) const
    {
        return id >= AU_PROPERTY_BASE && id - AU_PROPERTY_BASE < T::getPropertyCount();
    }

    // The channel count as a constant for the usual counts, so that the
    // conversion loops below step through the interleaved segment with a
    // fixed stride; other counts get it at run time.
    template <unsigned N>
    struct _Stride {
        constexpr operator unsigned() const { return N; }
    };

    template <typename F>
    static void withStride(unsigned channels, F f)
    {
        switch (channels) {
        case 1: f(_Stride<1>()); break;
        case 2: f(_Stride<2>()); break;
        case 4: f(_Stride<4>()); break;
        case 6: f(_Stride<6>()); break;
        default: f(channels); break;
        }
    }

    // One channel of the host's floats into the interleaved segment (a
    // missing buffer is silence), and back out.
    template <typename Stride>
    static void interleave(const float* from, double* to, unsigned n, Stride stride)
    {
        if (!from) {
            for (unsigned j = 0; j < n; ++j) {
                to[j * stride] = 0.0;
            }
            return;
        }
        for (unsigned j = 0; j < n; ++j) {
            to[j * stride] = static_cast<double>(from[j]);
        }
    }

    template <typename Stride>
    static void deinterleave(const double* from, float* to, unsigned n, Stride stride)
    {
        for (unsigned j = 0; j < n; ++j) {
            to[j] = static_cast<float>(from[j * stride]);
        }
    }

    static bool isUsable(const AudioBuffer& buffer, unsigned long long bytes)
    {
        return !buffer.mData || (1 == buffer.mNumberChannels && buffer.mDataByteSize >= bytes);
    }

    OSStatus getCocoaView(void* outData)
    {
        if (!outData) {
            return paramErr;
        }
        CocoaViewInfo info;
        m_plugin->getCocoaViewInfo(&info);
        CFBundleRef bundle = CFBundleGetBundleWithIdentifier(info.bundleIdentifier);
        if (!bundle) {
            UTIL_LOG(util::LOG_LEVEL_WARNING) << "AuPlugin: Failed to find bundle.";
            return fnfErr;
        }
        CFURLRef url = CFBundleCopyBundleURL(bundle);
        if (!url) {
            UTIL_LOG(util::LOG_LEVEL_WARNING) << "AuPlugin: Failed to find Cocoa view bundle.";
            return fnfErr;
        }
        AudioUnitCocoaViewInfo view;
        view.mCocoaAUViewBundleLocation = url;
        // The host releases both the location and the class name.
        view.mCocoaAUViewClass[0] = static_cast<CFStringRef>(CFRetain(info.factoryClassName));
        memcpy(outData, &view, sizeof view);
        return noErr;
    }

    std::unique_ptr<T> m_plugin;
    std::unique_ptr<double[]> m_buffer;
    unsigned m_maxFrames;
    std::unique_ptr<_ParameterRange[]> m_ranges;
    std::atomic<unsigned> m_state;
};

}

#endif
