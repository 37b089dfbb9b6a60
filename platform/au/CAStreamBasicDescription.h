#ifndef AU_CASTREAMBASICDESCRIPTION_H
#define AU_CASTREAMBASICDESCRIPTION_H

#include "au/AudioUnit.h"

#include <cmath>
#include <cstring>

// A stream format with the helpers hosts and the base classes use. The one
// format the effect base accepts is non-interleaved 32-bit float: one buffer
// of 4-byte samples per channel.
class CAStreamBasicDescription : public AudioStreamBasicDescription {
public:
    CAStreamBasicDescription() { memset(static_cast<AudioStreamBasicDescription*>(this), 0, sizeof(AudioStreamBasicDescription)); }

    CAStreamBasicDescription(const AudioStreamBasicDescription& description)
        : AudioStreamBasicDescription(description)
    {
    }

    // Non-interleaved 32-bit float at this rate and channel count.
    CAStreamBasicDescription(double sampleRate, UInt32 nChannels)
    {
        mSampleRate = sampleRate;
        mFormatID = kAudioFormatLinearPCM;
        mFormatFlags = kAudioFormatFlagIsFloat | kAudioFormatFlagIsPacked | kAudioFormatFlagIsNonInterleaved;
        mBytesPerPacket = 4;
        mFramesPerPacket = 1;
        mBytesPerFrame = 4;
        mChannelsPerFrame = nChannels;
        mBitsPerChannel = 32;
        mReserved = 0;
    }

    UInt32 NumberChannels() const { return mChannelsPerFrame; }
    bool IsPCM() const { return mFormatID == kAudioFormatLinearPCM; }
    bool IsInterleaved() const { return 0 == (mFormatFlags & kAudioFormatFlagIsNonInterleaved); }

    // The format the effect base renders: linear PCM, native-endian float,
    // 32 bits, non-interleaved, at a finite positive rate with at least one
    // channel.
    bool IsNonInterleavedFloat32() const
    {
        const AudioFormatFlags refused = kAudioFormatFlagIsBigEndian | kAudioFormatFlagIsSignedInteger;
        return IsPCM() && (mFormatFlags & kAudioFormatFlagIsFloat) && !IsInterleaved() && 0 == (mFormatFlags & refused)
            && mBitsPerChannel == 32 && mBytesPerFrame == 4 && mBytesPerPacket == 4 && mFramesPerPacket == 1
            && mChannelsPerFrame > 0 && std::isfinite(mSampleRate) && mSampleRate > 0.0;
    }

    bool operator==(const AudioStreamBasicDescription& other) const
    {
        return mSampleRate == other.mSampleRate && mFormatID == other.mFormatID && mFormatFlags == other.mFormatFlags
            && mBytesPerPacket == other.mBytesPerPacket && mFramesPerPacket == other.mFramesPerPacket
            && mBytesPerFrame == other.mBytesPerFrame && mChannelsPerFrame == other.mChannelsPerFrame
            && mBitsPerChannel == other.mBitsPerChannel;
    }
    bool operator!=(const AudioStreamBasicDescription& other) const { return !(*this == other); }
};

#endif
