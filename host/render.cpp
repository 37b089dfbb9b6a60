/*
 * Runs the source through the plug-in one block at a time. Each block is read into the Staged
 * buffers; AudioUnitRender then pulls its input through pullInput, which lends the plug-in those
 * same buffers, and writes its output into separate buffers owned by renderAll. The plug-in's
 * input must be connected through the callback() of the same Staged that is passed to renderAll,
 * because pullInput finds the block only through refCon. After each block, the view may refresh at
 * the screen's pace, and a reading goes to the report at each whole interval of audio time.
 */
#include "render.h"

#include "failure.h"
#include "plugin.h"
#include "refreshpace.h"

#include <chrono>
#include <cmath>
#include <cstring>

namespace host {

namespace {

// Readings are printed every this many seconds of audio.
const double INTERVAL = 1.0;

// Hands the plug-in the staged buffers themselves, as a callback may: the
// frames are not copied again.
OSStatus pullInput(void* refCon, AudioUnitRenderActionFlags* flags, const AudioTimeStamp*, UInt32 bus,
                   UInt32 nFrames, AudioBufferList* data)
{
    // refCon is the Staged set by callback(), so that struct must outlive every render that pulls
    // from it.
    Staged& staged = *static_cast<Staged*>(refCon);
    // Only a request for exactly the staged block on bus 0, with one buffer per channel, is
    // served; any other request returns paramErr, which makes AudioUnitRender fail and the loop
    // stop with fail.
    if (!flags || !data || bus != 0 || nFrames != staged.nFrames || data->mNumberBuffers != staged.channels.size()) {
        return paramErr;
    }
    // For example, 512 frames take 2048 bytes per channel.
    const UInt32 bytes = nFrames * sizeof(float);
    for (UInt32 c = 0; c < data->mNumberBuffers; ++c) {
        AudioBuffer& buffer = data->mBuffers[c];
        buffer.mNumberChannels = 1;
        buffer.mData = staged.channels[c].data();
        buffer.mDataByteSize = bytes;
    }
    if (staged.silent) {
        *flags |= kAudioUnitRenderAction_OutputIsSilent;
    }
    return noErr;
}

// True when every staged frame is 0: a real host marks such a block silent.
bool isDigitalSilence(const Staged& staged, unsigned nFrames)
{
    // Only the first nFrames samples count: after a short last block, the samples beyond it are
    // left over from earlier blocks.
    for (const std::vector<float>& channel : staged.channels) {
        for (unsigned j = 0; j < nFrames; ++j) {
            if (channel[j] != 0.0f) {
                return false;
            }
        }
    }
    return true;
}

}

Staged::Staged(unsigned nChannels, unsigned block)
    : channels(nChannels, std::vector<float>(block))
{
}

AURenderCallbackStruct Staged::callback()
{
    return {pullInput, this};
}

uint64_t renderAll(AudioUnit unit, Source& source, unsigned block, Staged& staged, Report& report, View* view)
{
    const unsigned nChannels = source.channelCount();
    const double rate = source.sampleRate();
    std::vector<std::vector<float>> outputStorage(nChannels, std::vector<float>(block));
    // AudioBufferList ends in a variable-length buffer array, so it lives in raw bytes sized by
    // AudioBufferListSize for nChannels buffers.
    std::vector<unsigned char> listStorage(AudioBufferListSize(nChannels));
    AudioBufferList* list = reinterpret_cast<AudioBufferList*>(listStorage.data());
    std::vector<float*> stagedPointers(nChannels);
    for (unsigned c = 0; c < nChannels; ++c) {
        stagedPointers[c] = staged.channels[c].data();
    }

    uint64_t position = 0;
    // The interval in frames: 48000 at 48 kHz. Clamping it to at least 1 matters for rates below
    // 0.5 Hz, where llround gives 0 and the while loop below would then never pass position.
    uint64_t nextReading = static_cast<uint64_t>(std::llround(INTERVAL * rate));
    if (nextReading < 1) {
        nextReading = 1;
    }
    const uint64_t interval = nextReading;
    using Clock = RefreshPace::Clock;
    RefreshPace pace(std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(View::REFRESH_PERIOD)),
                     Clock::now());
    for (;;) {
        const unsigned n = source.read(stagedPointers.data(), block);
        if (0 == n) {
            break;
        }
        // Set before the render, because pullInput checks the plug-in's request against it.
        staged.nFrames = n;
        staged.silent = isDigitalSilence(staged, n);
        // Every field is set anew for each call, and the sizes follow n, which is shorter on the
        // last block.
        list->mNumberBuffers = nChannels;
        for (unsigned c = 0; c < nChannels; ++c) {
            list->mBuffers[c].mNumberChannels = 1;
            list->mBuffers[c].mDataByteSize = n * sizeof(float);
            list->mBuffers[c].mData = outputStorage[c].data();
        }
        AudioUnitRenderActionFlags flags = 0;
        AudioTimeStamp timeStamp;
        memset(&timeStamp, 0, sizeof timeStamp);
        timeStamp.mSampleTime = static_cast<Float64>(position);
        const OSStatus status = AudioUnitRender(unit, &flags, &timeStamp, 0, n, list);
        if (status != noErr) {
            fail(1, "%s: the plug-in failed to render at frame %llu (status %d)", PROGRAM,
                 static_cast<unsigned long long>(position), static_cast<int>(status));
        }
        position += n;
        if (view && pace.due(Clock::now())) {
            view->refresh();
        }
        // For example, at 44100 Hz with 512-frame blocks, the 87th block ends at 44544, so the
        // reading is taken at 1.010 s and nextReading moves to 88200; the while loop skips any
        // intervals a long block covered, so at most one reading is taken per block.
        if (position >= nextReading) {
            report.interval(readReadings(unit, nChannels, static_cast<double>(position) / rate), position);
            while (nextReading <= position) {
                nextReading += interval;
            }
        }
    }
    if (view) {
        view->runAfterEnd();
    }
    return position;
}

}
