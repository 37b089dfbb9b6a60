// The plug-in library's own part: its exported entry points, and what loading
// it registers with the platform.
#include "au/ComponentDispatcher.h"
#include "bundle/bundle.h"
#include "hwk/auplugin.h"
#include "objc/runtime.h"
#include "zntl-au/auplugin.h"
#include "zntl-au/zinteldemoaucocoaviewfactory.h"

#define ZNTL_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// Loading the library registers its bundle, so that the plug-in finds the
// folder that holds it (and the data folder beside it), and its Cocoa view
// class, which a host makes by name.
platform::BundleRegistrar s_bundle(ZINTEL_BUNDLE_IDENTIFIER);
platform::ClassRegistrar s_viewFactoryClass(&ZintelDemoAuCocoaViewFactory::CLASS);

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
