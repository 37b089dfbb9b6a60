#include "zntl-au/auplugin.h"

#include "au/ComponentDispatcher.h"
#include "bundle/bundle.h"
#include "hwk/auplugin.h"

#define ZNTL_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// Loading the library registers its bundle, so that the plug-in finds the
// folder that holds it (and the data folder beside it).
platform::BundleRegistrar s_bundle(ZINTEL_BUNDLE_IDENTIFIER);

}

AuPlugin::AuPlugin(double sampleRate)
    : zntl::ZintelPlugin(sampleRate)
{
}

bool AuPlugin::getCarbonViewInfo(hwk::CarbonViewInfo* info) const
{
    if (info) {
        info->subtype = zntl::ZINTEL_VIEW_SUBTYPE;
        info->manufacturer = zntl::ZINTEL_MANUFACTURER;
    }
    return true;
}

bool AuPlugin::getCocoaViewInfo(hwk::CocoaViewInfo* info) const
{
    if (info) {
        info->bundleIdentifier = CFSTR(ZINTEL_BUNDLE_IDENTIFIER);
        info->factoryClassName = CFSTR("ZintelDemoAuCocoaViewFactory");
    }
    return true;
}

const char* AuPlugin::getModuleName() const
{
    return ZINTEL_BUNDLE_IDENTIFIER;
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
