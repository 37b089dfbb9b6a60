#ifndef UI_COMPONENTUI_H
#define UI_COMPONENTUI_H

#include "ui/dimension.h"
#include "util/refcount.h"

namespace ui {

class Component;
class Graphics;

// Look delegate: computes sizes, hit-tests and paints on behalf of a
// component. One delegate is shared by many components, so it keeps nothing
// about a component between calls.
class ComponentUi : public util::RefCount {
public:
    ComponentUi();
    ~ComponentUi() override;

    virtual bool contains(const Component& component, int x, int y) const;
    virtual Dimension getMaximumSize(const Component& component) const;
    virtual Dimension getMinimumSize(const Component& component) const;
    virtual Dimension getPreferredSize(const Component& component) const;
    virtual void installUi(Component& component) const;
    virtual void paint(Graphics& g, const Component& component) const;
    virtual void uninstallUi(Component& component) const;
};

}

#endif
