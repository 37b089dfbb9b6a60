#ifndef ZNTL_ZINTELVIEWFACTORY_H
#define ZNTL_ZINTELVIEWFACTORY_H

#include "hwk/viewfactory.h"

namespace zntl {

// Makes the meter's view: a native panel built from the description in the
// data folder "Quorvane Zintel Demo Data" beside the bundle that getModuleName
// identifies, whose scripts find a new meter controller as `controller`. The
// interpreter starts with the first view of the process, from the data
// folder's archive, and is never finalised; the scripting modules are made
// again for every view. Main thread only.
class ZintelViewFactory : public hwk::ViewFactory {
public:
    ZintelViewFactory();
    ~ZintelViewFactory() override;

    // Null, after a warning, without a module name or a bundle of that
    // identifier. A description that is missing or cannot be read gives an
    // empty panel. The meter controller made for the view is never released:
    // it and the generic controller serve the view's scripts for as long as
    // they run; the listeners registered through it are unregistered when
    // the view's panel dies.
    ui::NativePanel* createView(ui::NativePeerType type, hwk::Controller* controller) const override;
    // 725 x 300.
    ui::Dimension getDefaultSize() const override;
    // The identifier of the bundle beside which the data folder lies.
    virtual const char* getModuleName() const = 0;
};

}

#endif
