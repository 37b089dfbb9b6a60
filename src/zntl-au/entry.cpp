// The plug-in library's exported entry points, and its bundle, which loading
// the library registers.
#include "au/ComponentDispatcher.h"
#include "bundle/bundle.h"
#include "hwk/auplugin.h"
#include "zntl-au/auplugin.h"

#define ZNTL_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// Loading the library registers its bundle, so that the plug-in finds the
// folder that holds it (and the data folder beside it).
platform::BundleRegistrar s_bundle(ZINTEL_BUNDLE_IDENTIFIER);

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
