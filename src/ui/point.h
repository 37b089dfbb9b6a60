/*
 * Point keeps both coordinates as doubles. The int, double and _EnableIfMixed template overloads
 * of the constructor, setLocation and translate all store or add doubles. Only getX and getY
 * convert back, through clamp_to_int.
 */
#ifndef UI_POINT_H
#define UI_POINT_H

#include "ui/arithmetic.h"
#include "ui/clampint.h"

namespace ui {

// A position; y grows downwards from the top left. Points have no
// comparison operators.
class Point {
public:
    Point()
        : x(0)
        , y(0)
    {
    }
    Point(int x, int y)
        : x(x)
        , y(y)
    {
    }
    Point(double x, double y)
        : x(x)
        , y(y)
    {
    }
    template <typename X, typename Y, _EnableIfMixed<X, Y> = 0>
    Point(X x, Y y)
        : x(static_cast<double>(x))
        , y(static_cast<double>(y))
    {
    }

    // Truncated toward zero; beyond int's range the nearest int, NaN 0.
    int getX() const { return clamp_to_int(x); }
    int getY() const { return clamp_to_int(y); }

    // Forwards to the double overload, so every setter ends in the same assignment.
    void setLocation(int x, int y) { setLocation(static_cast<double>(x), static_cast<double>(y)); }
    void setLocation(double x, double y)
    {
        this->x = x;
        this->y = y;
    }
    template <typename X, typename Y, _EnableIfMixed<X, Y> = 0>
    void setLocation(X x, Y y)
    {
        setLocation(static_cast<double>(x), static_cast<double>(y));
    }

    void translate(int dx, int dy) { translate(static_cast<double>(dx), static_cast<double>(dy)); }
    void translate(double dx, double dy)
    {
        // Adds in double, so nothing overflows: 2147483647 translated by 1 holds 2147483648, which
        // getX clamps back to 2147483647.
        x += dx;
        y += dy;
    }
    template <typename X, typename Y, _EnableIfMixed<X, Y> = 0>
    void translate(X dx, Y dy)
    {
        translate(static_cast<double>(dx), static_cast<double>(dy));
    }

    double x;
    double y;
};

}

#endif
