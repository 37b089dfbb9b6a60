#ifndef ZNTL_ZINTELPLUGIN_H
#define ZNTL_ZINTELPLUGIN_H

#include "hwk/plugin.h"
#include "zntl/meterenums.h"
#include "zntl/zintelconstants.h"

namespace zntl {

// The meter plug-in: names the meter, declares its parameters and properties,
// turns parameter values into kernel settings before every block and answers
// property reads and writes from its kernels.
class ZintelPlugin : public hwk::Plugin {
public:
    explicit ZintelPlugin(double sampleRate);

    static const char* getName() { return ZINTEL_NAME; }
    static const char* getVendor() { return "Quorvane"; }
    static hwk::Version getVersion();
    static unsigned int getUniqueId() { return ZINTEL_UNIQUE_ID; }
    static unsigned int getMaxChannelCount() { return ZINTEL_MAX_CHANNEL_COUNT; }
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
    // The kernels of neighbouring channels meter together (their band-pass
    // filters run side by side); the result is the same as each kernel
    // processing its own channel.
    void process(const double* source, double* destination, unsigned int nFrames, unsigned int stride,
                 bool& silent) override;
    using hwk::Plugin::process;

    // One label per value of KScale, AverageType and UpsampleRate.
    static const char* const m_scaleLabels[];
    static const char* const m_averageLabels[];
    static const char* const m_upsampleLabels[];

protected:
    hwk::Kernel<double>* createKernel(double sampleRate) const override;
};

}

#endif
