#ifndef UI_LAYEREDPANE_H
#define UI_LAYEREDPANE_H

#include "ui/container.h"
#include "util/vector.h"

#include <map>

namespace ui {

// A container that stacks its children by layer, a higher layer in front,
// and within a layer by position, position 0 in front. The child list
// follows that order (index 0 is the front-most child). It has no layout
// manager: children keep the bounds they are given.
//
// add takes the layer from its constraints, a pointer to an int (none:
// DEFAULT_LAYER), and the position from its index; the two-argument add
// therefore puts a child behind the others of its layer.
class LayeredPane : public Container {
public:
    static constexpr int FRAME_CONTENT_LAYER = -30000;
    static constexpr int DEFAULT_LAYER = 0;
    static constexpr int PALETTE_LAYER = 100;
    static constexpr int MODAL_LAYER = 200;
    static constexpr int POPUP_LAYER = 300;
    static constexpr int DRAG_LAYER = 400;

    LayeredPane();
    ~LayeredPane() override;

    void add(Component* component, unsigned int position, const void* constraints) override;
    void remove(unsigned int index) override;
    using Container::add;
    using Container::remove;

    // 0 for a component that was never added.
    int getLayer(const Component& component) const;
    // The component must have been added. A negative position, or one past
    // the layer's children, puts it behind them all.
    void setLayer(const Component& component, int layer, int position = -1);
    void setPosition(const Component& component, int position);
    void moveToFront(const Component& component);
    void moveToBack(const Component& component);
    // The number of children of its layer in front of it; 0 for a component
    // that is not a child.
    int getPosition(const Component& component) const;
    // The component must be a child.
    int getIndexOf(const Component& component) const;
    int getComponentCountInLayer(int layer) const;
    util::Vector<Component*> getComponentsInLayer(int layer) const;
    // The layer of the front-most child, which is the highest layer present
    // (the names are the other way round); 0 without children.
    int lowestLayer() const;
    // The layer of the back-most child, the lowest layer present; 0 without
    // children.
    int highestLayer() const;

    // The nearest layered pane above the component, from its parent up.
    static LayeredPane* getLayeredPaneAbove(const Component& component);

private:
    // Where a component of the layer goes at the position, counted among the
    // children other than the component itself (which may be a child or not).
    unsigned int insertIndexForLayer(const Component* component, int layer, int position) const;

    std::map<const Component*, int> m_layers;
};

}

#endif
