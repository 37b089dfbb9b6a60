/*
 * Implements the effect's render path on top of AUBase. Render takes the scheduled parameter
 * changes for the call and sorts them by frame offset. When bypassed, it applies them all and
 * passes the input through; otherwise it cuts the call into slices at each change and hands each
 * slice to the subclass's ProcessBufferLists. The bypass property is handled here and all other
 * properties fall to AUBase. IsInputSilent keeps a count of consecutive silent frames that Reset
 * clears.
 */
#include "au/AUEffectBase.h"

#include <cstring>

namespace {

const AudioUnitRenderActionFlags kSilent = kAudioUnitRenderAction_OutputIsSilent;
// Samples are 32-bit float, one channel per buffer, so frame offsets are steps of a float pointer.
const UInt32 kBytesPerSample = sizeof(Float32);

// Points the first n buffers of slice at nFrames frames from `start` of the
// buffers of whole.
void slice_buffers(AudioBufferList& slice, const AudioBufferList& whole, UInt32 n, UInt32 start, UInt32 nFrames)
{
    slice.mNumberBuffers = n;
    for (UInt32 c = 0; c < n; ++c) {
        const AudioBuffer& from = whole.mBuffers[c];
        slice.mBuffers[c].mNumberChannels = from.mNumberChannels;
        slice.mBuffers[c].mDataByteSize = nFrames * kBytesPerSample;
        // A null buffer stays null so that processing and PassThrough can tell a missing channel;
        // start is counted in floats, not bytes.
        slice.mBuffers[c].mData = from.mData ? static_cast<float*>(from.mData) + start : nullptr;
    }
}

}

AUEffectBase::AUEffectBase(ComponentInstance instance, bool inProcessesInPlace)
    : AUBase(instance, 1, 1)
    , m_processesInPlace(inProcessesInPlace)
    , m_bypass(false)
    , m_silentFrames(0)
{
}

OSStatus AUEffectBase::Initialize()
{
    const AUIOElement* input = Input(0);
    const AUIOElement* output = Output(0);
    if (!input || !output) {
        return kAudioUnitErr_FormatNotSupported;
    }
    const UInt32 in = input->GetStreamFormat().NumberChannels();
    const UInt32 out = output->GetStreamFormat().NumberChannels();
    // Zero channels or a mismatch refuses initialisation; equal counts let PassThrough and
    // in-place processing pair buffers one to one.
    if (0 == in || in != out) {
        return kAudioUnitErr_FormatNotSupported;
    }
    return noErr;
}

OSStatus AUEffectBase::Reset(AudioUnitScope scope, AudioUnitElement element)
{
    // Restarts the silence count so that after a reset the latency and tail are waited out again
    // before the input counts as silent.
    m_silentFrames.store(0, std::memory_order_relaxed);
    return AUBase::Reset(scope, element);
}

OSStatus AUEffectBase::GetPropertyInfo(AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element,
                                       UInt32& outDataSize, Boolean& outWritable)
{
    if (id == kAudioUnitProperty_BypassEffect) {
        if (scope != kAudioUnitScope_Global) {
            return kAudioUnitErr_InvalidScope;
        }
        outDataSize = sizeof(UInt32);
        outWritable = true;
        return noErr;
    }
    return AUBase::GetPropertyInfo(id, scope, element, outDataSize, outWritable);
}

OSStatus AUEffectBase::GetProperty(AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element,
                                   void* outData)
{
    if (id == kAudioUnitProperty_BypassEffect) {
        if (!outData) {
            return paramErr;
        }
        UInt32 value = IsBypassEffect() ? 1 : 0;
        memcpy(outData, &value, sizeof value);
        return noErr;
    }
    return AUBase::GetProperty(id, scope, element, outData);
}

OSStatus AUEffectBase::SetProperty(AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element,
                                   const void* inData, UInt32 inDataSize)
{
    if (id == kAudioUnitProperty_BypassEffect) {
        if (!inData || inDataSize != sizeof(UInt32)) {
            return kAudioUnitErr_InvalidPropertyValue;
        }
        UInt32 value;
        memcpy(&value, inData, sizeof value);
        // Any non-zero value turns bypass on; the next render call reads it without a lock.
        m_bypass.store(value != 0, std::memory_order_relaxed);
        return noErr;
    }
    return AUBase::SetProperty(id, scope, element, inData, inDataSize);
}

AudioUnitParameterValue AUEffectBase::GetParameter(AudioUnitParameterID id)
{
    const AUElement* global = Globals();
    return global ? global->GetParameter(id) : 0.0f;
}

void AUEffectBase::SetParameter(AudioUnitParameterID id, AudioUnitParameterValue value)
{
    // Going through the five-argument virtual lets a subclass that overrides it see these changes
    // too.
    SetParameter(id, kAudioUnitScope_Global, 0, value, 0);
}

UInt32 AUEffectBase::GetNumberOfChannels() const
{
    const AUIOElement* output = Output(0);
    return output ? output->GetStreamFormat().NumberChannels() : 0;
}

bool AUEffectBase::IsInputSilent(AudioUnitRenderActionFlags actionFlags, UInt32 inFramesToProcess)
{
    if (0 == (actionFlags & kSilent)) {
        m_silentFrames.store(0, std::memory_order_relaxed);
        return false;
    }
    // Frames still to come out after the input fell silent; for example latency 0 and tail 0.01 s
    // at 44100 Hz give 441.
    const double pending = (GetLatency() + GetTailTime()) * GetSampleRate();
    // Counted in one step, so that a reset on another thread in between is
    // not undone.
    UInt64 silentFrames = m_silentFrames.load(std::memory_order_relaxed);
    // Adds this call's frames by compare-and-swap, which reloads silentFrames on each failure, and
    // stops counting at 2^62 so the sum cannot wrap. The test below uses the count from before
    // this call: with 512-frame calls and 441 pending, the first silent call sees 0 and answers
    // false, the second sees 512 and answers true.
    while (silentFrames < (UInt64(1) << 62)
           && !m_silentFrames.compare_exchange_weak(silentFrames, silentFrames + inFramesToProcess,
                                                    std::memory_order_relaxed)) {
    }
    return static_cast<double>(silentFrames) >= pending;
}

void AUEffectBase::PassThrough(const AudioBufferList& input, AudioBufferList& output, UInt32 nFrames)
{
    const UInt32 n = input.mNumberBuffers < output.mNumberBuffers ? input.mNumberBuffers : output.mNumberBuffers;
    for (UInt32 c = 0; c < n; ++c) {
        void* to = output.mBuffers[c].mData;
        const void* from = input.mBuffers[c].mData;
        if (!to) {
            continue;
        }
        // A missing input channel yields silence; identical pointers mean in-place processing and
        // need no copy, and memmove tolerates overlap.
        if (!from) {
            memset(to, 0, nFrames * kBytesPerSample);
        } else if (from != to) {
            memmove(to, from, nFrames * kBytesPerSample);
        }
    }
}

OSStatus AUEffectBase::Render(AudioUnitRenderActionFlags& ioActionFlags, const AudioTimeStamp&,
                              UInt32 inNumberFrames, const AudioBufferList& input, AudioBufferList& output)
{
    const ScheduledEvents scheduled(*this);
    const UInt32 nEvents = scheduled.Count();
    auto apply = [this](const AudioUnitParameterEvent& event) {
        SetParameter(event.parameter, event.scope, event.element, event.value, 0);
    };
    // Stable insertion sort by offset: few events, no allocation.
    AudioUnitParameterEvent* events = scheduled.Events();
    for (UInt32 i = 1; i < nEvents; ++i) {
        AudioUnitParameterEvent event = events[i];
        UInt32 j = i;
        // Strict greater-than keeps changes at equal offsets in the order they were scheduled, so
        // the later one is applied last and wins.
        while (j > 0 && events[j - 1].bufferOffset > event.bufferOffset) {
            events[j] = events[j - 1];
            --j;
        }
        events[j] = event;
    }

    if (IsBypassEffect()) {
        // While bypassed the changes are still applied, so parameter values move on, but nothing
        // is processed.
        for (UInt32 i = 0; i < nEvents; ++i) {
            apply(events[i]);
        }
        PassThrough(input, output, inNumberFrames);
        return noErr;
    }
    if (0 == nEvents) {
        // Without changes the whole call is one ProcessBufferLists call, which sets the caller's
        // flags directly.
        return ProcessBufferLists(ioActionFlags, input, output, inNumberFrames);
    }

    // One slice from each change to the next; changes at or past the end
    // take effect after this call.
    AudioBufferList& sliceInput = SliceInput();
    AudioBufferList& sliceOutput = SliceOutput();
    // A slice list can only point at as many buffers as it was made with.
    const UInt32 nIn = input.mNumberBuffers < sliceInput.mNumberBuffers ? input.mNumberBuffers : sliceInput.mNumberBuffers;
    const UInt32 nOut =
        output.mNumberBuffers < sliceOutput.mNumberBuffers ? output.mNumberBuffers : sliceOutput.mNumberBuffers;
    OSStatus result = noErr;
    bool silent = true;
    bool sliced = false;
    UInt32 i = 0;
    UInt32 start = 0;
    while (start < inNumberFrames) {
        // Applies every change due at or before this slice's start. For example, 512 frames with
        // offsets 0, 100 and 600: apply the first, render 0 to 100, apply the second, render 100
        // to 512, and leave 600 for the loop after.
        while (i < nEvents && events[i].bufferOffset <= start) {
            apply(events[i++]);
        }
        const UInt32 end = i < nEvents && events[i].bufferOffset < inNumberFrames ? events[i].bufferOffset
                                                                                   : inNumberFrames;
        const UInt32 nFrames = end - start;
        slice_buffers(sliceInput, input, nIn, start, nFrames);
        slice_buffers(sliceOutput, output, nOut, start, nFrames);
        // Each slice starts from the caller's flags, so it sees the input's silent flag, and
        // reports its own silence separately.
        AudioUnitRenderActionFlags sliceFlags = ioActionFlags;
        result = ProcessBufferLists(sliceFlags, sliceInput, sliceOutput, nFrames);
        if (result != noErr) {
            // On failure the remaining changes are still applied below and the caller's flags are
            // left as they were.
            break;
        }
        sliced = true;
        if (0 == (sliceFlags & kSilent)) {
            silent = false;
        }
        start = end;
    }
    for (; i < nEvents; ++i) {
        apply(events[i]);
    }
    if (result == noErr && sliced) {
        // Output is marked silent only when every slice said so; one audible slice clears the
        // flag.
        ioActionFlags = silent ? (ioActionFlags | kSilent) : (ioActionFlags & ~kSilent);
    }
    return result;
}
