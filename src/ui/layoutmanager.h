#ifndef UI_LAYOUTMANAGER_H
#define UI_LAYOUTMANAGER_H

#include "ui/dimension.h"
#include "util/refcount.h"

namespace ui {

class Component;
class Container;

// Computes a container's sizes from its children and places them. A layout
// serves one container, which holds a counted reference to it. Every layout
// defines its own minimum and preferred size: the container asks its layout
// for them, so a default that asked the container back would not terminate.
class LayoutManager : public util::RefCount {
public:
    LayoutManager();
    ~LayoutManager() override;

    virtual void addLayoutComponent(Component& component, const void* constraints);
    virtual Dimension getMaximumSize(const Container& container) const;
    virtual Dimension getMinimumSize(const Container& container) const = 0;
    virtual Dimension getPreferredSize(const Container& container) const = 0;
    virtual void layoutContainer(Container& container) const = 0;
    virtual void removeLayoutComponent(const Component& component);
};

}

#endif
