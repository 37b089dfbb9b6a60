#ifndef TESTS_SUPPORT_LAYOUTTREE_H
#define TESTS_SUPPORT_LAYOUTTREE_H

#include "ui/container.h"
#include "ui/layoutmanager.h"

namespace qorvtest {

// Lays a tree out without a window (validation needs a view that can draw):
// first as validation does, each container's children before the
// container, then from the top down, so that every layout sees both the
// sizes the tree was given and those its parent's layout gives.
inline void lay_out_tree(ui::Container& container, bool childrenFirst)
{
    const auto children = [&container](bool first) {
        for (unsigned int i = 0; i < container.getComponentCount(); ++i) {
            if (ui::Container* child = dynamic_cast<ui::Container*>(container.getComponent(i))) {
                lay_out_tree(*child, first);
            }
        }
    };
    if (childrenFirst) {
        children(true);
    }
    if (ui::LayoutManager* layout = container.getLayout()) {
        layout->layoutContainer(container);
    }
    if (!childrenFirst) {
        children(false);
    }
}

inline void lay_out_tree(ui::Container& container)
{
    lay_out_tree(container, true);
    lay_out_tree(container, false);
}

}

#endif
