// The plug-in library's Cocoa view class, which loading the library
// registers, so that a host makes it by the name the plug-in gives.
#include "objc/runtime.h"
#include "zntl-au/zinteldemoaucocoaviewfactory.h"

namespace {

platform::ClassRegistrar s_viewFactoryClass(&ZintelDemoAuCocoaViewFactory::CLASS);

}
