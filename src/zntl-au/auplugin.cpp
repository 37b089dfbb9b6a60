/*
 * Tells the Audio Unit wrapper where the meter's views come from: the Carbon view's subtype and
 * manufacturer, and the bundle and registered class name of the Cocoa view factory.
 */
#include "zntl-au/auplugin.h"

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
    // True is returned even when info is null.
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
