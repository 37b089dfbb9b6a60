#include "ui/nativepanel.h"

#include "ui/borderlayout.h"
#include "ui/graphics.h"
#include "ui/rootpane.h"
#include "util/assert.h"
#include "util/ref.h"

namespace ui {

NativePanel* NativePanel::create(NativePeerType type)
{
    UTIL_ASSERT(NATIVE_PEER_TYPE_HIVIEW == type || NATIVE_PEER_TYPE_NSVIEW == type);
    return 0;
}

NativePanel::NativePanel()
    : Container(0)
    , m_peer{NativeHandle{0}, NATIVE_PEER_TYPE_NSVIEW}
{
    init();
}

NativePanel::NativePanel(const NativePeer& peer)
    : Container(0)
    , m_peer(peer)
{
    init();
}

void NativePanel::init()
{
    const util::Ref<BorderLayout> layout = util::adopt(new BorderLayout());
    setLayout(layout.get());
    const util::Ref<RootPane> rootPane = util::adopt(new RootPane());
    add(rootPane.get(), static_cast<const void*>(0));
}

NativePanel::~NativePanel()
{
}

const NativePeer& NativePanel::getNativePeer() const
{
    return m_peer;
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
