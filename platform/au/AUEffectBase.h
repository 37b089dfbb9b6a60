#ifndef AU_AUEFFECTBASE_H
#define AU_AUEFFECTBASE_H

#include "au/AUBase.h"

// An effect: one input bus and one output bus with equal channel counts,
// processed by ProcessBufferLists. Handles bypass (the input is passed
// through and nothing is processed), the host's silence flag and scheduled
// parameter changes, which cut a render call into slices.
class AUEffectBase : public AUBase {
public:
    explicit AUEffectBase(ComponentInstance instance, bool inProcessesInPlace = true);

    // noErr only when input and output have the same, non-zero channel count.
    OSStatus Initialize() override;
    OSStatus Reset(AudioUnitScope scope, AudioUnitElement element) override;
    OSStatus GetPropertyInfo(AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element,
                             UInt32& outDataSize, Boolean& outWritable) override;
    OSStatus GetProperty(AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element,
                         void* outData) override;
    OSStatus SetProperty(AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element,
                         const void* inData, UInt32 inDataSize) override;

    using AUBase::GetParameter;
    using AUBase::SetParameter;
    // The current value of a global parameter (0 for one that does not exist).
    AudioUnitParameterValue GetParameter(AudioUnitParameterID id);
    // Sets a global parameter through the virtual SetParameter.
    void SetParameter(AudioUnitParameterID id, AudioUnitParameterValue value);

    // The channel count of the output stream format.
    UInt32 GetNumberOfChannels() const;
    bool IsBypassEffect() const { return m_bypass.load(std::memory_order_relaxed); }

    // Processes nFrames from input to output; sets or clears
    // kAudioUnitRenderAction_OutputIsSilent in ioActionFlags.
    virtual OSStatus ProcessBufferLists(AudioUnitRenderActionFlags& ioActionFlags, const AudioBufferList& inBuffer,
                                        AudioBufferList& outBuffer, UInt32 inFramesToProcess) = 0;

protected:
    // True when the input is marked silent and latency and tail have run
    // out since it became silent.
    bool IsInputSilent(AudioUnitRenderActionFlags actionFlags, UInt32 inFramesToProcess);
    OSStatus Render(AudioUnitRenderActionFlags& ioActionFlags, const AudioTimeStamp& inTimeStamp,
                    UInt32 inNumberFrames, const AudioBufferList& input, AudioBufferList& output) override;
    bool ProcessesInPlace() const override { return m_processesInPlace; }
    // The input to the output unchanged; a channel without input gives
    // silence.
    void PassThrough(const AudioBufferList& input, AudioBufferList& output, UInt32 nFrames);

private:
    const bool m_processesInPlace;
    std::atomic<bool> m_bypass;
    // Counted on the audio thread; a reset from another thread clears it.
    std::atomic<UInt64> m_silentFrames;
};

#endif
