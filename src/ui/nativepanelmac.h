#ifndef UI_NATIVEPANELMAC_H
#define UI_NATIVEPANELMAC_H

#include "ui/nativepeer.h"

namespace ui {

// What a native panel knows of its view.
struct _NativePanelData {
    // The QXCocoaPanel, or the ui::CarbonPanel of an HIView peer.
    NativeHandle panel;
    NativePeer peer;
    // The panel holds one retain of peer.view.
    bool hasReference;
    // The newest frame presented into the view; used under the view's focus.
    unsigned long long presentedFrameNo;
};

}

#endif
