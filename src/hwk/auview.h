#ifndef HWK_AUVIEW_H
#define HWK_AUVIEW_H

#include "au/AudioUnit.h"
#include "hwk/aucontroller.h"
#include "hwk/viewfactory.h"
#include "ui/nativepanel.h"
#include "util/ref.h"

namespace hwk {

// View creation for an Audio Unit instance of the concrete plug-in class T,
// which supplies the static getParameterCount() and getPropertyCount().
template <class T>
class AuView {
public:
    // A panel with its layout and painting requested and one counted
    // reference for the caller, or null. The controller made here lives
    // exactly as long as what the factory built keeps it; nothing made here
    // outlives a null result.
    static ui::NativePanel* createView(AudioUnit audioUnit, const ViewFactory& factory, ui::NativePeerType type)
    {
        const unsigned nParameters = T::getParameterCount();
        const unsigned nProperties = T::getPropertyCount();
        util::Ref<AuController> controller = util::adopt(new AuController(audioUnit, nParameters, nProperties));
        util::Ref<ui::NativePanel> panel = util::adopt(factory.createView(type, controller.get()));
        // Dropped before the panel, as the factory may keep it through the panel.
        controller.reset();
        if (!panel || 0 == panel->getNativePeer().view.ptr) {
            return 0;
        }
        panel->revalidate();
        panel->repaint();
        return panel.detach();
    }
};

}

#endif
