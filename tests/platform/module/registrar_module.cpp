// A loadable module that registers itself as a bundle when it is loaded, the
// way the plug-in library does.
#include "bundle/bundle.h"

static platform::BundleRegistrar s_bundle("com.example.test.module");

// The registry as the module sees it.
extern "C" __attribute__((visibility("default"))) char* registrar_module_bundle_path(const char* identifier)
{
    return platform::copy_bundle_path(identifier);
}
