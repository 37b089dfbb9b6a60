/*
 * Wires the meter's kernels into the hwk::Plugin interface. The tables here describe the
 * parameters, value labels and property sizes, and the static_asserts tie each table's length to
 * its enum count. Parameter values reach the kernels through updateParameters before each block,
 * and process then meters the channels in groups of up to Kernel::MAX_TOGETHER. Property reads
 * turn one kernel reading into dB. Property writes reset the clip or hold level of one channel's
 * peak meters.
 */
#include "zntl/zintelplugin.h"

#include "util/assert.h"
#include "zntl/zintelkernel.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <iterator>

namespace zntl {

// Value arrays and label tables hold one entry per value: a forgotten one
// fails the build.
const KScale KSCALE[] = {KSCALE_FULL, KSCALE_12, KSCALE_14, KSCALE_20};
static_assert(std::size(KSCALE) == KSCALE__count);
const AverageType AVERAGE_TYPE[] = {AVERAGE_TYPE_ITU_FAST, AVERAGE_TYPE_ITU_SLOW, AVERAGE_TYPE_RMS};
static_assert(std::size(AVERAGE_TYPE) == AVERAGE_TYPE__count);
const UpsampleRate UPSAMPLE_RATE[] = {UPSAMPLE_RATE_1, UPSAMPLE_RATE_2, UPSAMPLE_RATE_3, UPSAMPLE_RATE_4};
static_assert(std::size(UPSAMPLE_RATE) == UPSAMPLE_RATE__count);

const char* const ZintelPlugin::m_scaleLabels[] = {"Full Scale", "K-12", "K-14", "K-20"};
static_assert(std::size(ZintelPlugin::m_scaleLabels) == KSCALE__count);
const char* const ZintelPlugin::m_averageLabels[] = {"ITU (Fast)", "ITU (Slow)", "RMS"};
static_assert(std::size(ZintelPlugin::m_averageLabels) == AVERAGE_TYPE__count);
const char* const ZintelPlugin::m_upsampleLabels[] = {"1", "2", "3", "4"};
static_assert(std::size(ZintelPlugin::m_upsampleLabels) == UPSAMPLE_RATE__count);

namespace {

// Passed to hwk::Plugin as the second argument of the constructor below.
const unsigned int SEGMENT_SAMPLES = 4096;

struct ParameterRow {
    const char* name;
    hwk::ParameterType type;
    double defaultValue;
    double minValue;
    double maxValue;
};

// One row per parameter number, in the order of the ZINTEL_PARAMETER values. The upsample rate's
// range 0 to 3 gives one index for each of the four entries of m_upsampleLabels.
const ParameterRow PARAMETERS[] = {
    {"Minimize", hwk::PARAMETER_TYPE_BOOLEAN, 0.0, 0.0, 1.0},
    {"Peak Hold", hwk::PARAMETER_TYPE_BOOLEAN, 0.0, 0.0, 1.0},
    {"Upsample Rate", hwk::PARAMETER_TYPE_INDEXED, 0.0, 0.0, 3.0},
};
static_assert(std::size(PARAMETERS) == ZINTEL_PARAMETER__count);

// Byte count per property number, which is what getPropertyInfo reports. getProperty writes
// sizeof(double) for a reading and sizeof(unsigned int) for the two reset properties, and
// setProperty asserts the unsigned size, so each entry must match its property's kind.
const unsigned int PROPERTY_BYTES[] = {
    0, // index 0 carries nothing
    sizeof(unsigned int), sizeof(double), sizeof(double), sizeof(double), sizeof(double), sizeof(double),
    sizeof(unsigned int), sizeof(double), sizeof(double), sizeof(double),
};
static_assert(std::size(PROPERTY_BYTES) == ZINTEL_PROPERTY__count);

// createKernel makes every kernel as this type, which is what lets the static_casts on getKernel
// below hold.
typedef ZintelKernel<double> Kernel;

}

ZintelPlugin::ZintelPlugin(double sampleRate)
    : hwk::Plugin(sampleRate, SEGMENT_SAMPLES)
{
}

hwk::Version ZintelPlugin::getVersion()
{
    hwk::Version version;
    version.major = ZINTEL_VERSION_MAJOR;
    version.minor = ZINTEL_VERSION_MINOR;
    version.build = ZINTEL_VERSION_BUILD;
    return version;
}

hwk::Category ZintelPlugin::getCategory() const
{
    return hwk::CATEGORY_ANALYSIS;
}

void ZintelPlugin::getParameterInfo(unsigned int parameterNo, hwk::ParameterInfo* parameterInfo) const
{
    UTIL_ASSERT(parameterNo < ZINTEL_PARAMETER__count);
    UTIL_ASSERT(0 != parameterInfo);
    const ParameterRow& row = PARAMETERS[parameterNo];
    parameterInfo->setName(row.name);
    parameterInfo->type = row.type;
    parameterInfo->defaultValue = row.defaultValue;
    parameterInfo->minValue = row.minValue;
    parameterInfo->maxValue = row.maxValue;
}

// Only the upsample rate is indexed and has labels; every other parameter gets null.
const char* ZintelPlugin::getParameterValueString(unsigned int parameterNo, unsigned int index) const
{
    if (ZINTEL_PARAMETER_UPSAMPLE_RATE == parameterNo) {
        UTIL_ASSERT(index < UPSAMPLE_RATE__count);
        return m_upsampleLabels[index];
    }
    return 0;
}

void ZintelPlugin::getPropertyInfo(unsigned int propertyNo, hwk::PropertyInfo* propertyInfo) const
{
    UTIL_ASSERT(propertyNo < ZINTEL_PROPERTY__count);
    UTIL_ASSERT(0 != propertyInfo);
    propertyInfo->nBytes = PROPERTY_BYTES[propertyNo];
}

// The reset properties read back as 0 and property 0 writes nothing. Every other property is a
// loudness or peak reading of channel 0 or 1, in dB.
void ZintelPlugin::getProperty(unsigned int propertyNo, void* data) const
{
    UTIL_ASSERT(propertyNo < ZINTEL_PROPERTY__count);
    UTIL_ASSERT(0 != data);

    unsigned int channel = 0;
    // Picked by the switch and applied once the kernel of the chosen channel is known, so each
    // reading is fetched by one shared path.
    double (Kernel::*reading)() const = 0;
    switch (propertyNo) {
    case ZINTEL_PROPERTY_RESET_CLIP:
    case ZINTEL_PROPERTY_RESET_PEAK_HOLD: {
        const unsigned int zero = 0;
        memcpy(data, &zero, sizeof zero);
        return;
    }
    case ZINTEL_PROPERTY_LOUDNESS_LEFT:
        reading = &Kernel::getLoudness;
        break;
    case ZINTEL_PROPERTY_LOUDNESS_RIGHT:
        channel = 1;
        reading = &Kernel::getLoudness;
        break;
    case ZINTEL_PROPERTY_PEAK_CLIP_LEFT:
        reading = &Kernel::getPeakClip;
        break;
    case ZINTEL_PROPERTY_PEAK_CLIP_RIGHT:
        channel = 1;
        reading = &Kernel::getPeakClip;
        break;
    case ZINTEL_PROPERTY_PEAK_HOLD_LEFT:
        reading = &Kernel::getPeakHold;
        break;
    case ZINTEL_PROPERTY_PEAK_HOLD_RIGHT:
        channel = 1;
        reading = &Kernel::getPeakHold;
        break;
    case ZINTEL_PROPERTY_PEAK_LEFT:
        reading = &Kernel::getPeak;
        break;
    case ZINTEL_PROPERTY_PEAK_RIGHT:
        channel = 1;
        reading = &Kernel::getPeak;
        break;
    default:
        return; // index 0 carries nothing
    }
    // A channel the stream does not have (the right one of a mono stream)
    // reads as no signal at all: left unwritten, the caller's buffer would
    // give whatever it held, zeros for one, a full-scale and clipped level.
    double value = 20.0 * log10(DBL_MIN);
    // DBL_MIN is about 2.2e-308, so this floor is about -6153 dB, the same value to_db gives for a
    // level of zero.
    if (channel < getChannelCount()) {
        const Kernel* kernel = static_cast<const Kernel*>(getKernel(channel));
        value = (kernel->*reading)();
    }
    memcpy(data, &value, sizeof value);
}

// Every other property is accepted and ignored. data carries the channel number, and a channel
// beyond the stream is ignored too.
bool ZintelPlugin::setProperty(unsigned int propertyNo, const void* data, unsigned int nBytes)
{
    if (ZINTEL_PROPERTY_RESET_CLIP != propertyNo && ZINTEL_PROPERTY_RESET_PEAK_HOLD != propertyNo) {
        return true;
    }
    UTIL_ASSERT(sizeof(unsigned int) == nBytes);
    unsigned int channel = 0;
    memcpy(&channel, data, sizeof channel);
    if (channel >= getChannelCount()) {
        return true;
    }
    Kernel* kernel = static_cast<Kernel*>(getKernel(channel));
    // All upsample factors' meters are reset, not just the selected one, so a later switch of
    // factor does not bring back an old clip or hold.
    for (unsigned int i = 0; i < UPSAMPLE_RATE__count; ++i) {
        PeakMeter<double>* meter = kernel->m_peakMeters[i];
        if (ZINTEL_PROPERTY_RESET_CLIP == propertyNo) {
            meter->m_clipLevel.store(0.0, std::memory_order_relaxed);
        } else {
            // The hold restarts from the present level with its counter at 0, rather than dropping
            // to nothing.
            meter->m_holdLevel.store(meter->m_level.load(std::memory_order_relaxed), std::memory_order_relaxed);
            meter->m_holdCounter.store(0, std::memory_order_relaxed);
        }
    }
    return true;
}

// Chunks of up to Kernel::MAX_TOGETHER channels: 10 channels run as 8 then 2. With no channels,
// silent comes back true.
void ZintelPlugin::process(const double* source, double* destination, unsigned int nFrames, unsigned int stride,
                           bool& silent)
{
    bool result = true;
    const unsigned int nChannels = getChannelCount();
    for (unsigned int c = 0; c < nChannels; c += Kernel::MAX_TOGETHER) {
        Kernel* kernels[Kernel::MAX_TOGETHER];
        const unsigned int n = nChannels - c < Kernel::MAX_TOGETHER ? nChannels - c : Kernel::MAX_TOGETHER;
        for (unsigned int i = 0; i < n; ++i) {
            kernels[i] = static_cast<Kernel*>(getKernel(c + i));
        }
        // processChannels overwrites its flag, so each chunk gets the caller's value. Any chunk
        // that comes back non-silent makes the whole block non-silent.
        bool kernelsSilent = silent;
        Kernel::processChannels(kernels, n, source + c, destination + c, nFrames, stride, kernelsSilent);
        if (!kernelsSilent) {
            result = false;
        }
    }
    silent = result;
}

void ZintelPlugin::updateParameters(const hwk::ParameterList& parameters)
{
    // Hosts can hand over any float: keep the factor inside the four meters
    // (NaN counts as the lowest) rather than stop the audio thread.
    double value = parameters.getParameterValueAsDouble(ZINTEL_PARAMETER_UPSAMPLE_RATE);
    // Written as a negated test so that NaN also takes this branch: NaN becomes 0, -2 becomes 0
    // and 7.3 becomes 3.
    if (!(value >= 0.0)) {
        value = 0.0;
    } else if (value > UPSAMPLE_RATE__count - 1) {
        value = UPSAMPLE_RATE__count - 1;
    }
    // Rounds to the nearest index: 1.4 gives 1 and 1.5 gives 2.
    const UpsampleRate rate = static_cast<UpsampleRate>(static_cast<int>(value + 0.5));
    const bool hold = parameters.getParameterValueAsBoolean(ZINTEL_PARAMETER_PEAK_HOLD);

    for (unsigned int channel = 0; channel < getChannelCount(); ++channel) {
        Kernel* kernel = static_cast<Kernel*>(getKernel(channel));
        // setUpsampleRate does nothing when the rate is unchanged, so calling it on every block
        // resets no meter.
        kernel->setUpsampleRate(rate);
        // Every render call brings the values: the meters change only when
        // they do. While the hold is infinite no meter counts, so their
        // counters stay at the 0 they were given when it began.
        if (kernel->m_peakMeters[0]->m_infiniteHold == hold) {
            continue;
        }
        for (unsigned int i = 0; i < UPSAMPLE_RATE__count; ++i) {
            PeakMeter<double>* meter = kernel->m_peakMeters[i];
            meter->m_infiniteHold = hold;
            if (hold) {
                meter->m_holdCounter.store(0, std::memory_order_relaxed);
            }
        }
    }
}

// Every kernel is a ZintelKernel<double>, the type the casts in this file assume.
hwk::Kernel<double>* ZintelPlugin::createKernel(double sampleRate) const
{
    return new Kernel(sampleRate);
}

}
