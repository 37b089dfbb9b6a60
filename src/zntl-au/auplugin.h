#ifndef ZNTLAU_AUPLUGIN_H
#define ZNTLAU_AUPLUGIN_H

#include "zntl/zintelplugin.h"

// The meter as an Audio Unit: adds the view information and the module name
// to the meter plug-in; hwk::AuPlugin<AuPlugin> serves it to the host.
class AuPlugin : public zntl::ZintelPlugin {
public:
    explicit AuPlugin(double sampleRate);

    bool getCarbonViewInfo(hwk::CarbonViewInfo* info) const override;
    bool getCocoaViewInfo(hwk::CocoaViewInfo* info) const override;

protected:
    const char* getModuleName() const override;
};

#endif
