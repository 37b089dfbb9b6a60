// The native panel's own part: its tree (a root pane under a border layout),
// the root-pane container operations and the whole-panel paint. What it
// hands to its view is in nativepanelmac.cpp.
#include "ui/nativepanel.h"

#include "ui/borderlayout.h"
#include "ui/graphics.h"
#include "ui/initialize.h"
#include "ui/rootpane.h"
#include "ui/uimanager.h"
#include "util/ref.h"

namespace ui {

void NativePanel::init()
{
    // The delegate is set only when a UI manager exists; without one the panel has none.
    UiManager* uiManager = GetUiManager();
    if (0 != uiManager) {
        setUi(uiManager->getUi(*this));
    }
    // Each Ref adopts the new object's first reference and lets go of it when init returns, after
    // setLayout and add have been handed the object.
    const util::Ref<BorderLayout> layout = util::adopt(new BorderLayout());
    setLayout(layout.get());
    const util::Ref<RootPane> rootPane = util::adopt(new RootPane());
    // The null constraint is cast to pick the add overload taking a const void*; the root pane
    // becomes component 0, which getRootPane reads.
    add(rootPane.get(), static_cast<const void*>(0));
}

const RootPane* NativePanel::getRootPane() const
{
    // Null when the panel has no children or when component 0 is not a RootPane.
    return 0 != getComponentCount() ? dynamic_cast<const RootPane*>(getComponent(0)) : 0;
}

RootPane* NativePanel::getRootPane()
{
    return 0 != getComponentCount() ? dynamic_cast<RootPane*>(getComponent(0)) : 0;
}

void NativePanel::paint(Graphics& g)
{
    const Rectangle bounds = getBounds();
    g.reset();
    g.setOrigin(0, 0);
    // Only the size is used: the clip covers the panel from its own (0, 0), since getBounds may
    // give the view's frame in superview coordinates.
    g.setClipBounds(Rectangle(0.0, 0.0, bounds.width, bounds.height));
    g.setClipEnabled(true);
    Container::paint(g);
}

Container* NativePanel::getContentPane() const
{
    const RootPane* rootPane = getRootPane();
    return 0 != rootPane ? rootPane->getContentPane() : 0;
}

Component* NativePanel::getGlassPane() const
{
    const RootPane* rootPane = getRootPane();
    return 0 != rootPane ? rootPane->getGlassPane() : 0;
}

LayeredPane* NativePanel::getLayeredPane() const
{
    const RootPane* rootPane = getRootPane();
    return 0 != rootPane ? rootPane->getLayeredPane() : 0;
}

void NativePanel::setContentPane(Container* pane)
{
    RootPane* rootPane = getRootPane();
    if (0 != rootPane) {
        rootPane->setContentPane(pane);
    }
}

void NativePanel::setGlassPane(Component* pane)
{
    RootPane* rootPane = getRootPane();
    if (0 != rootPane) {
        rootPane->setGlassPane(pane);
    }
}

void NativePanel::setLayeredPane(LayeredPane* pane)
{
    RootPane* rootPane = getRootPane();
    if (0 != rootPane) {
        rootPane->setLayeredPane(pane);
    }
}

}
