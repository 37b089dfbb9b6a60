/*
 * Names the module for the shared view factory by the plug-in's bundle identifier.
 */
#include "zntl-au/auviewfactory.h"

#include "zntl/zintelbuild.h"

AuViewFactory::AuViewFactory()
{
}

AuViewFactory::~AuViewFactory()
{
}

const char* AuViewFactory::getModuleName() const
{
    return ZINTEL_BUNDLE_IDENTIFIER;
}
