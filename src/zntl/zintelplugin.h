#ifndef ZNTL_ZINTELPLUGIN_H
#define ZNTL_ZINTELPLUGIN_H

#include "hwk/plugin.h"
#include "zntl/meterenums.h"

namespace zntl {

enum ZintelParameter {
    ZINTEL_PARAMETER_MINIMIZE = 0,
    ZINTEL_PARAMETER_PEAK_HOLD = 1,
    ZINTEL_PARAMETER_UPSAMPLE_RATE = 2,
    ZINTEL_PARAMETER__count = 3
};

// Numbered from 1: index 0 carries nothing.
enum ZintelProperty {
    ZINTEL_PROPERTY_RESET_CLIP = 1,
    ZINTEL_PROPERTY_LOUDNESS_LEFT = 2,
    ZINTEL_PROPERTY_LOUDNESS_RIGHT = 3,
    ZINTEL_PROPERTY_PEAK_CLIP_LEFT = 4,
    ZINTEL_PROPERTY_PEAK_CLIP_RIGHT = 5,
    ZINTEL_PROPERTY_PEAK_HOLD_LEFT = 6,
    ZINTEL_PROPERTY_RESET_PEAK_HOLD = 7,
    ZINTEL_PROPERTY_PEAK_HOLD_RIGHT = 8,
    ZINTEL_PROPERTY_PEAK_LEFT = 9,
    ZINTEL_PROPERTY_PEAK_RIGHT = 10,
    ZINTEL_PROPERTY__count = 11
};

// The meter plug-in: names the meter, declares its parameters and properties,
// turns parameter values into kernel settings before every block and answers
// property reads and writes from its kernels.
class ZintelPlugin : public hwk::Plugin {
public:
    explicit ZintelPlugin(double sampleRate);

    static const char* getName() { return "Zintel Demo"; }
    static const char* getVendor() { return "Quorvane"; }
    static hwk::Version getVersion();
    static unsigned int getUniqueId() { return ('Q' << 24) | ('Z' << 16) | ('L' << 8) | 'V'; }
    static unsigned int getMaxChannelCount() { return 6; }
    // Every kernel keeps 3 s of samples for its slow loudness window, and its
    // band filters need a usable band below half the rate.
    static double getMinSampleRate() { return 8000.0; }
    static double getMaxSampleRate() { return 768000.0; }
    static unsigned int getParameterCount() { return ZINTEL_PARAMETER__count; }
    static unsigned int getPropertyCount() { return ZINTEL_PROPERTY__count; }

    hwk::Category getCategory() const override;
    void getParameterInfo(unsigned int parameterNo, hwk::ParameterInfo* parameterInfo) const override;
    const char* getParameterValueString(unsigned int parameterNo, unsigned int index) const override;
    void getProperty(unsigned int propertyNo, void* data) const override;
    void getPropertyInfo(unsigned int propertyNo, hwk::PropertyInfo* propertyInfo) const override;
    bool setProperty(unsigned int propertyNo, const void* data, unsigned int nBytes) override;
    void updateParameters(const hwk::ParameterList& parameters) override;

    static const char* const m_scaleLabels[KSCALE__count];
    static const char* const m_averageLabels[AVERAGE_TYPE__count];
    static const char* const m_upsampleLabels[UPSAMPLE_RATE__count];

protected:
    hwk::Kernel<double>* createKernel(double sampleRate) const override;
};

}

#endif
