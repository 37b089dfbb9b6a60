#include "ui/nativepanel.h"

#include "ui/borderlayout.h"
#include "ui/graphics.h"
#include "ui/rootpane.h"
#include "util/assert.h"

namespace ui {

NativePanel* NativePanel::create(NativePeerType type)
{
    UTIL_ASSERT(NATIVE_PEER_TYPE_HIVIEW == type || NATIVE_PEER_TYPE_NSVIEW == type);
    return 0;
}

NativePanel::NativePanel()
    : Container(0)
{
    BorderLayout* layout = new BorderLayout();
    setLayout(layout);
    util::release(layout, __FILE__);
    RootPane* rootPane = new RootPane();
    add(rootPane, static_cast<const void*>(0));
    util::release(rootPane, __FILE__);
}

NativePanel::~NativePanel()
{
}

Graphics* NativePanel::getGraphics() const
{
    return 0;
}

Graphics* NativePanel::getGraphics()
{
    return 0;
}

void NativePanel::paint(Graphics& g)
{
    const Rectangle bounds = getBounds();
    g.reset();
    g.setOrigin(0, 0);
    g.setClipBounds(Rectangle(0.0, 0.0, bounds.width, bounds.height));
    g.setClipEnabled(true);
    Container::paint(g);
}

void NativePanel::setNeedsDisplay(bool)
{
}

Point NativePanel::toGlobalCoordinates(const Point&) const
{
    return Point(0, 0);
}

Point NativePanel::toLocalCoordinates(const Point&) const
{
    return Point(0, 0);
}

}
