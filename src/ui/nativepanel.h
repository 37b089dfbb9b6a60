#ifndef UI_NATIVEPANEL_H
#define UI_NATIVEPANEL_H

#include "ui/container.h"
#include "ui/enumerations.h"
#include "ui/nativepeer.h"

namespace ui {

// Root of a component tree shown in a native view. There is no native view
// on this platform yet: create makes nothing, a panel has no drawing object
// and no screen position, and redraw requests have nowhere to go. A panel
// made by a subclass may name a view it stands for.
class NativePanel : public Container {
public:
    static NativePanel* create(NativePeerType type);

    ~NativePanel() override;

    // The view that callers hand to the host; its pointer is null for a panel
    // without a native view.
    const NativePeer& getNativePeer() const;

    Graphics* getGraphics() const override;
    Graphics* getGraphics() override;
    void paint(Graphics& g) override;

    void setNeedsDisplay(bool needsDisplay);
    Point toGlobalCoordinates(const Point& point) const;
    Point toLocalCoordinates(const Point& point) const;

protected:
    NativePanel();
    explicit NativePanel(const NativePeer& peer);

private:
    void init();

    NativePeer m_peer;
};

}

#endif
