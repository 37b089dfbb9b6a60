#ifndef ZNTLAU_AUVIEWFACTORY_H
#define ZNTLAU_AUVIEWFACTORY_H

#include "zntl/zintelviewfactory.h"

// The meter's view factory in the Audio Unit build: the data folder lies
// beside the plug-in's own bundle.
class AuViewFactory : public zntl::ZintelViewFactory {
public:
    AuViewFactory();
    ~AuViewFactory() override;

    // The plug-in's bundle identifier.
    const char* getModuleName() const override;
};

#endif
