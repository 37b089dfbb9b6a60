#ifndef HWK_PLUGIN_H
#define HWK_PLUGIN_H

#include "cf/CoreFoundation.h"
#include "hwk/kernel.h"
#include "hwk/parameterinfo.h"
#include "hwk/parameterlist.h"

namespace hwk {

enum Category {
    CATEGORY_ANALYSIS = 0,
    CATEGORY_EFFECT = 1,
    CATEGORY_GENERATOR = 2,
    CATEGORY_MASTERING = 3,
    CATEGORY_OFFLINE = 4,
    CATEGORY_RESTORATION = 5,
    CATEGORY_ROOM_FX = 6,
    CATEGORY_SHELL = 7,
    CATEGORY_SPACIALIZER = 8,
    CATEGORY_SURROUND_FX = 9,
    CATEGORY_SYNTH = 10,
    CATEGORY_UNKNOWN = 11,
    CATEGORY__count = 12
};

// Each value in order; CATEGORY__count entries (the definition checks it).
extern const Category CATEGORY[];

struct PropertyInfo {
    unsigned nBytes;
};

struct Version {
    int major;
    int minor;
    int build;
};

struct CarbonViewInfo {
    OSType subtype;
    OSType manufacturer;
};

struct CocoaViewInfo {
    CFStringRef bundleIdentifier;
    CFStringRef factoryClassName;
};

// The host-neutral half of a plug-in. A concrete plug-in describes its
// parameters, properties and views and makes one kernel per channel; the
// frame owns the kernels, remakes them when the channel count or the sample
// rate changes and runs them over blocks in double precision.
//
// Nothing here is locked: changing the channel count or the rate, and
// destruction, must not overlap a process call.
class Plugin {
public:
    Plugin(double sampleRate, unsigned nMaxSegmentSamples);
    Plugin(const Plugin&) = delete;
    Plugin& operator=(const Plugin&) = delete;
    virtual ~Plugin();

    virtual bool getCarbonViewInfo(CarbonViewInfo* info) const;
    virtual Category getCategory() const = 0;
    virtual bool getCocoaViewInfo(CocoaViewInfo* info) const;
    virtual void getParameterInfo(unsigned parameter, ParameterInfo* info) const = 0;
    virtual const char* getParameterValueString(unsigned parameter, unsigned index) const = 0;
    // The folder that holds the plug-in's bundle, with a trailing "/", as a
    // string the caller releases with free; null when it cannot be found.
    virtual char* getPluginDirectory() const;
    virtual void getProperty(unsigned property, void* data) const = 0;
    virtual void getPropertyInfo(unsigned property, PropertyInfo* info) const = 0;
    virtual void process(const double* source, double* destination, unsigned nFrames, unsigned stride,
                         bool& silent);
    // Converts through the scratch buffer, one segment at a time; serves one
    // channel at stride 1, or any layout whose segment fits the buffer.
    virtual void process(const float* source, float* destination, unsigned nFrames, unsigned stride,
                         bool& silent);
    virtual void reset();
    virtual void restoreState(const void* data, unsigned nBytes);
    // A block allocated with malloc, released by the caller with free.
    virtual unsigned saveState(void** data);
    virtual bool setProperty(unsigned property, const void* data, unsigned nBytes) = 0;
    virtual void setSampleRate(double sampleRate);
    virtual void updateParameters(const ParameterList& parameters) = 0;

    unsigned getChannelCount() const { return m_channelCount; }
    // No range check: test the channel against getChannelCount() first.
    Kernel<double>* getKernel(unsigned channel) const { return m_kernels[channel]; }
    double getSampleRate() const { return m_sampleRate; }
    void setChannelCount(unsigned n);

protected:
    virtual Kernel<double>* createKernel(double sampleRate) const = 0;
    virtual const char* getModuleName() const = 0;

private:
    void deleteKernels();

    Kernel<double>** m_kernels;
    double* m_buffer;
    double m_sampleRate;
    unsigned m_channelCount;
    unsigned m_maxSegmentSamples;
};

}

#endif
