#ifndef UI_UTILITIES_H
#define UI_UTILITIES_H

#include "ui/point.h"

namespace ui {

class Component;

// Static helpers for the roots of component trees and screen coordinates.
class Utilities {
public:
    static Component& getRoot(Component& component);
    static const Component& getRoot(const Component& component);

    // Screen coordinates exist only for trees shown in a native panel; any
    // other tree answers (0, 0).
    static Point convertPointToScreen(const Point& point, const Component& component);
    static Point convertPointFromScreen(const Point& point, const Component& component);
    // A point in `from`'s coordinates in `to`'s. Within one tree the offsets
    // to the common root are exact and need no native view; across trees
    // the point goes through the screen.
    static Point convertPoint(const Point& point, const Component& from, const Component& to);
};

}

#endif
