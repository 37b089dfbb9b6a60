/*
 * Finds the root of a component's parent chain and moves points between component coordinates and
 * the screen. A component's position is an offset from its parent, so a point goes up a chain by
 * adding each component's x and y, and down by subtracting them. The step to and from the screen
 * goes through the native panel at the root.
 */
#include "ui/utilities.h"

#include "ui/container.h"
#include "ui/nativepanel.h"
#include "util/assert.h"

namespace ui {

// Follows parents until one has none, so a component with no parent is its own root.
Component& Utilities::getRoot(Component& component)
{
    Component* root = &component;
    while (0 != root->getParent()) {
        root = root->getParent();
    }
    return *root;
}

const Component& Utilities::getRoot(const Component& component)
{
    const Component* root = &component;
    while (0 != root->getParent()) {
        root = root->getParent();
    }
    return *root;
}

Point Utilities::convertPointToScreen(const Point& point, const Component& component)
{
    const NativePanel* panel = dynamic_cast<const NativePanel*>(&getRoot(component));
    if (0 == panel) {
        return Point(0, 0);
    }
    Point result = point;
    // Adds the offsets of the component and of each ancestor below the panel; the panel's own
    // position is left to toGlobalCoordinates. Example: (5, 5) in a child at (10, 20) whose parent
    // sits at (100, 0) in the panel reaches the panel as (115, 25).
    for (const Component* current = &component; current != panel; current = current->getParent()) {
        UTIL_ASSERT(0 != current);
        result.translate(current->getX(), current->getY());
    }
    return panel->toGlobalCoordinates(result);
}

Point Utilities::convertPointFromScreen(const Point& point, const Component& component)
{
    const NativePanel* panel = dynamic_cast<const NativePanel*>(&getRoot(component));
    if (0 == panel) {
        return Point(0, 0);
    }
    Point result = panel->toLocalCoordinates(point);
    // This is the reverse walk: the point is made panel-local first, then each offset is
    // subtracted on the way down, so the two conversions undo each other.
    for (const Component* current = &component; current != panel; current = current->getParent()) {
        UTIL_ASSERT(0 != current);
        result.translate(-current->getX(), -current->getY());
    }
    return result;
}

Point Utilities::convertPoint(const Point& point, const Component& from, const Component& to)
{
    const Component& root = getRoot(from);
    if (&root != &getRoot(to)) {
        return convertPointFromScreen(convertPointToScreen(point, from), to);
    }
    Point result = point;
    // Both walks stop at the shared root. The root's own offset would cancel out, so it is never
    // added.
    for (const Component* current = &from; &root != current; current = current->getParent()) {
        result.translate(current->getX(), current->getY());
    }
    for (const Component* current = &to; &root != current; current = current->getParent()) {
        result.translate(-current->getX(), -current->getY());
    }
    return result;
}

}
