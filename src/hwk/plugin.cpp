/*
 * Runs a plug-in's per-channel kernels and keeps them in step with the channel count and sample
 * rate. Kernels come from createKernel and live in an array of m_channelCount pointers that the
 * plug-in owns. setChannelCount rebuilds the whole array, while setSampleRate remakes each kernel
 * in its slot. The double process hands each kernel its channel's offset into the interleaved
 * block. The float process copies segments into a double scratch buffer sized at construction,
 * runs the double process on it in place, and converts back.
 */
#include "hwk/plugin.h"

#include "util/assert.h"
#include "util/file.h"

#include <cstdlib>
#include <iterator>

namespace hwk {

const Category CATEGORY[] = {
    CATEGORY_ANALYSIS, CATEGORY_EFFECT, CATEGORY_GENERATOR, CATEGORY_MASTERING,
    CATEGORY_OFFLINE, CATEGORY_RESTORATION, CATEGORY_ROOM_FX, CATEGORY_SHELL,
    CATEGORY_SPACIALIZER, CATEGORY_SURROUND_FX, CATEGORY_SYNTH, CATEGORY_UNKNOWN,
};
static_assert(std::size(CATEGORY) == CATEGORY__count);

Plugin::Plugin(double sampleRate, unsigned nMaxSegmentSamples)
    : m_kernels(0)
    , m_buffer(0)
    , m_sampleRate(sampleRate)
    , m_channelCount(0)
    , m_maxSegmentSamples(nMaxSegmentSamples)
{
    UTIL_ASSERT(nMaxSegmentSamples > 0);
    m_buffer = new double[nMaxSegmentSamples];
}

Plugin::~Plugin()
{
    deleteKernels();
    delete[] m_buffer;
}

void Plugin::deleteKernels()
{
    for (unsigned i = 0; i < m_channelCount; ++i) {
        delete m_kernels[i];
    }
    delete[] m_kernels;
    m_kernels = 0;
}

bool Plugin::getCarbonViewInfo(CarbonViewInfo*) const
{
    return false;
}

bool Plugin::getCocoaViewInfo(CocoaViewInfo*) const
{
    return false;
}

char* Plugin::getPluginDirectory() const
{
    const char* moduleName = getModuleName();
    if (!moduleName) {
        return 0;
    }
    return util::get_module_path(moduleName);
}

void Plugin::process(const double* source, double* destination, unsigned nFrames, unsigned stride, bool& silent)
{
    // Any kernel reporting sound makes the block non-silent; with no channels the flag comes back
    // true.
    bool result = true;
    for (unsigned i = 0; i < m_channelCount; ++i) {
        // Each kernel hears what the caller said of the input, not what the
        // previous kernel said of its output.
        bool kernelSilent = silent;
        m_kernels[i]->process(source + i, destination + i, nFrames, stride, kernelSilent);
        if (!kernelSilent) {
            result = false;
        }
    }
    silent = result;
}

void Plugin::process(const float* source, float* destination, unsigned nFrames, unsigned stride, bool& silent)
{
    // Returns before the assertion, leaving silent as it came.
    if (0 == nFrames) {
        return;
    }
    // A segment must fit the scratch buffer: the channels of one frame lie
    // inside one stride, and a segment holds as many frames as whole strides
    // fit. With one channel at stride 1 that is the whole buffer.
    UTIL_ASSERT(0 < stride && m_channelCount <= stride && stride <= m_maxSegmentSamples);
    // With a 512-sample buffer and stride 2 a segment holds 256 frames, so 600 frames go as 256,
    // 256 and 88.
    const unsigned segmentFrames = m_maxSegmentSamples / stride;
    bool result = true;
    for (unsigned b = 0; b < nFrames; b += segmentFrames) {
        const unsigned n = nFrames - b < segmentFrames ? nFrames - b : segmentFrames;
        const float* in = source + static_cast<size_t>(b) * stride;
        float* out = destination + static_cast<size_t>(b) * stride;
        for (unsigned c = 0; c < m_channelCount; ++c) {
            for (unsigned j = 0; j < n; ++j) {
                // Only the first m_channelCount samples of each stride are copied in and out; the
                // rest of the destination is left untouched.
                m_buffer[c + j * stride] = in[c + static_cast<size_t>(j) * stride];
            }
        }
        bool segmentSilent = silent;
        // Runs in place: the scratch buffer is both source and destination.
        process(m_buffer, m_buffer, n, stride, segmentSilent);
        for (unsigned c = 0; c < m_channelCount; ++c) {
            for (unsigned j = 0; j < n; ++j) {
                out[c + static_cast<size_t>(j) * stride] = static_cast<float>(m_buffer[c + j * stride]);
            }
        }
        if (!segmentSilent) {
            result = false;
        }
    }
    silent = result;
}

void Plugin::reset()
{
    for (unsigned i = 0; i < m_channelCount; ++i) {
        m_kernels[i]->reset();
    }
}

void Plugin::restoreState(const void*, unsigned)
{
}

unsigned Plugin::saveState(void** data)
{
    *data = 0;
    return 0;
}

void Plugin::setChannelCount(unsigned n)
{
    if (n == m_channelCount) {
        return;
    }
    deleteKernels();
    // Zeroed before the allocation, so a throwing new leaves a count of 0 over a null array.
    m_channelCount = 0;
    m_kernels = new Kernel<double>*[n];
    for (unsigned i = 0; i < n; ++i) {
        // Nulled before any kernel is made, so if createKernel throws partway the unmade slots
        // hold null, which delete ignores.
        m_kernels[i] = 0;
    }
    m_channelCount = n;
    for (unsigned i = 0; i < n; ++i) {
        m_kernels[i] = createKernel(m_sampleRate);
    }
}

void Plugin::setSampleRate(double sampleRate)
{
    // A NaN never compares equal, so it always counts as a change.
    if (sampleRate == m_sampleRate) {
        return;
    }
    for (unsigned i = 0; i < m_channelCount; ++i) {
        delete m_kernels[i];
        m_kernels[i] = 0;
        // The slot is nulled first, so a throwing createKernel leaves null, not the deleted
        // kernel.
        m_kernels[i] = createKernel(sampleRate);
    }
    // Stored only after the kernels are remade; createKernel gets the new rate as its argument.
    m_sampleRate = sampleRate;
}

}
