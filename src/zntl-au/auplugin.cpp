#include "zntl-au/auplugin.h"

#include "au/ComponentDispatcher.h"
#include "bundle/bundle.h"
#include "hwk/auplugin.h"

#define ZNTL_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

const char BUNDLE_IDENTIFIER[] = "com.quorvane.audiounit.zinteldemo";

// Loading the library registers its bundle, so that the plug-in finds the
// folder that holds it (and the data folder beside it).
platform::BundleRegistrar s_bundle(BUNDLE_IDENTIFIER);

// A four-character code with its first character in the high byte.
constexpr OSType four_char_code(const char (&code)[5])
{
    return (OSType(static_cast<unsigned char>(code[0])) << 24) | (OSType(static_cast<unsigned char>(code[1])) << 16)
           | (OSType(static_cast<unsigned char>(code[2])) << 8) | OSType(static_cast<unsigned char>(code[3]));
}

}

AuPlugin::AuPlugin(double sampleRate)
    : zntl::ZintelPlugin(sampleRate)
{
}

bool AuPlugin::getCarbonViewInfo(hwk::CarbonViewInfo* info) const
{
    if (info) {
        info->subtype = four_char_code("qzlv");
        info->manufacturer = four_char_code("QOrv");
    }
    return true;
}

bool AuPlugin::getCocoaViewInfo(hwk::CocoaViewInfo* info) const
{
    if (info) {
        info->bundleIdentifier = CFSTR("com.quorvane.audiounit.zinteldemo");
        info->factoryClassName = CFSTR("ZintelDemoAuCocoaViewFactory");
    }
    return true;
}

const char* AuPlugin::getModuleName() const
{
    return BUNDLE_IDENTIFIER;
}

ZNTL_EXPORT OSStatus ZintelDemoAuEntry(ComponentParameters* parameters, hwk::AuPlugin<AuPlugin>* instance)
{
    return ComponentDispatcher<hwk::AuPlugin<AuPlugin> >::Dispatch(parameters, instance);
}

// The effect advertises a Carbon view component, but there is no Carbon view.
ZNTL_EXPORT OSStatus ZintelDemoAuCarbonViewEntryShim(ComponentParameters*, void*)
{
    return componentNotImplementedErr;
}
