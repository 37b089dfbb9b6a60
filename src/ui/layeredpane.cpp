/*
 * Keeps every child's layer in m_layers and orders the children so that higher layers come at
 * lower indices. Within a layer, position counts from index order. insertIndexForLayer turns a
 * layer and a position into an index, using the layers of the other children. add places new
 * children with it, and setLayer, setPosition, moveToFront and moveToBack move existing children
 * with setComponentZOrder. remove erases the map entry before the container drops the child.
 */
#include "ui/layeredpane.h"

#include "util/assert.h"

#include <algorithm>
#include <vector>

namespace ui {

LayeredPane::LayeredPane()
    : Container(0)
{
    setLayout(0);
}

LayeredPane::~LayeredPane()
{
}

void LayeredPane::add(Component* component, unsigned int position, const void* constraints)
{
    // When given, the constraints point to an int layer, and they are passed on unchanged to
    // Container::add; null means DEFAULT_LAYER.
    const int layer = 0 != constraints ? *static_cast<const int*>(constraints) : DEFAULT_LAYER;
    // Any position from the child count on is behind the whole layer.
    const int inLayer = static_cast<int>(std::min(position, getComponentCount()));
    // The index is computed before the map entry exists; insertIndexForLayer skips the component
    // itself anyway.
    Container::add(component, insertIndexForLayer(component, layer, inLayer), constraints);
    // Adding the same component again overwrites its layer.
    m_layers[component] = layer;
}

void LayeredPane::remove(unsigned int index)
{
    // An index out of range gives null, which the assertion rejects.
    const Component* component = index < getComponentCount() ? getComponent(index) : 0;
    UTIL_ASSERT(0 != component);
    const std::map<const Component*, int>::iterator itor = m_layers.find(component);
    UTIL_ASSERT(itor != m_layers.end());
    m_layers.erase(itor);
    Container::remove(index);
}

int LayeredPane::getLayer(const Component& component) const
{
    const std::map<const Component*, int>::const_iterator itor = m_layers.find(&component);
    // A component the pane does not know reports layer 0.
    return itor != m_layers.end() ? itor->second : 0;
}

void LayeredPane::setLayer(const Component& component, int layer, int position)
{
    // The component must already be a child of this pane.
    UTIL_ASSERT(m_layers.find(&component) != m_layers.end());
    m_layers[&component] = layer;
    setComponentZOrder(component, insertIndexForLayer(&component, layer, position));
}

void LayeredPane::setPosition(const Component& component, int position)
{
    setLayer(component, getLayer(component), position);
}

void LayeredPane::moveToFront(const Component& component)
{
    setPosition(component, 0);
}

void LayeredPane::moveToBack(const Component& component)
{
    // A position of -1 is decremented without ever reaching 0, so insertIndexForLayer walks to the
    // end of the layer, which is its back.
    setPosition(component, -1);
}

int LayeredPane::getPosition(const Component& component) const
{
    // A component that is not a child of this pane is at position 0.
    if (this != component.getParent()) {
        return 0;
    }
    const int layer = getLayer(component);
    const unsigned int index = getComponentZOrder(component);
    int position = 0;
    // Counts the earlier children in the same layer. Example: layers [5, 0, 0] and the child at
    // index 2 give position 1.
    for (unsigned int iComponent = 0; iComponent < index; ++iComponent) {
        if (layer == getLayer(*getComponent(iComponent))) {
            ++position;
        }
    }
    return position;
}

int LayeredPane::getIndexOf(const Component& component) const
{
    // This is the raw index across all layers, not the position within the layer.
    return static_cast<int>(getComponentZOrder(component));
}

int LayeredPane::getComponentCountInLayer(int layer) const
{
    int count = 0;
    for (unsigned int iComponent = 0; iComponent < getComponentCount(); ++iComponent) {
        if (layer == getLayer(*getComponent(iComponent))) {
            ++count;
        }
    }
    return count;
}

util::Vector<Component*> LayeredPane::getComponentsInLayer(int layer) const
{
    util::Vector<Component*> components;
    for (unsigned int iComponent = 0; iComponent < getComponentCount(); ++iComponent) {
        Component* component = getComponent(iComponent);
        if (layer == getLayer(*component)) {
            components.append(component);
        }
    }
    return components;
}

int LayeredPane::lowestLayer() const
{
    const unsigned int count = getComponentCount();
    // The layer of the child at index 0, or 0 for an empty pane.
    return 0 != count ? getLayer(*getComponent(0)) : 0;
}

int LayeredPane::highestLayer() const
{
    const unsigned int count = getComponentCount();
    return 0 != count ? getLayer(*getComponent(count - 1)) : 0;
}

LayeredPane* LayeredPane::getLayeredPaneAbove(const Component& component)
{
    // The search starts at the parent, so a LayeredPane passed in as the component is not returned
    // for itself.
    for (Container* parent = component.getParent(); 0 != parent; parent = parent->getParent()) {
        LayeredPane* layeredPane = dynamic_cast<LayeredPane*>(parent);
        if (0 != layeredPane) {
            return layeredPane;
        }
    }
    return 0;
}

unsigned int LayeredPane::insertIndexForLayer(const Component* component, int layer, int position) const
{
    // The layers of the other children, in index order.
    std::vector<int> layers;
    for (unsigned int iComponent = 0; iComponent < getComponentCount(); ++iComponent) {
        const Component* other = getComponent(iComponent);
        // Leaving the component out lets a child that is being moved count its target position
        // among the others only.
        if (other != component) {
            layers.push_back(getLayer(*other));
        }
    }
    unsigned int index = 0;
    // Children in higher layers are passed over. Example: layers [5, 5, 0, 0, 0] with layer 0 and
    // position 1 stop here at index 2.
    while (index < layers.size() && layers[index] > layer) {
        ++index;
    }
    // Steps over position children of the same layer. In the example it moves one more, to index
    // 3; a layer absent from the pane (say 3) stays at 2.
    for (; 0 != position && index < layers.size() && layers[index] == layer; ++index) {
        --position;
    }
    return index;
}

}
