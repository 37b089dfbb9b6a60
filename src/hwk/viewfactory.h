#ifndef HWK_VIEWFACTORY_H
#define HWK_VIEWFACTORY_H

#include "ui/dimension.h"
#include "ui/enumerations.h"
#include "util/refcount.h"

namespace ui {
class NativePanel;
}

namespace hwk {

class Controller;

// Makes a plug-in's native view over a controller. A new factory has count 1,
// its creator's.
class ViewFactory : public util::RefCount {
public:
    ViewFactory();
    ~ViewFactory() override;

    // A panel with one counted reference for the caller, or null when no view
    // can be made. The factory takes a reference of its own on the controller
    // if anything it builds keeps it.
    virtual ui::NativePanel* createView(ui::NativePeerType type, Controller* controller) const = 0;
    // The size the view is designed for.
    virtual ui::Dimension getDefaultSize() const = 0;
};

}

#endif
