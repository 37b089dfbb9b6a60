#ifndef UI_RECTANGLE_H
#define UI_RECTANGLE_H

#include "ui/arithmetic.h"
#include "ui/clampint.h"
#include "ui/dimension.h"
#include "ui/point.h"

namespace ui {

// A position and a size. The right edge is x + width, the bottom edge
// y + height; nothing keeps the size non-negative.
class Rectangle {
public:
    Rectangle()
        : x(0)
        , y(0)
        , width(0)
        , height(0)
    {
    }
    Rectangle(int x, int y, int width, int height)
        : x(x)
        , y(y)
        , width(width)
        , height(height)
    {
    }
    Rectangle(double x, double y, double width, double height)
        : x(x)
        , y(y)
        , width(width)
        , height(height)
    {
    }
    template <typename X, typename Y, typename W, typename H, _EnableIfMixed<X, Y, W, H> = 0>
    Rectangle(X x, Y y, W width, H height)
        : x(static_cast<double>(x))
        , y(static_cast<double>(y))
        , width(static_cast<double>(width))
        , height(static_cast<double>(height))
    {
    }

    // Truncated toward zero; beyond int's range the nearest int, NaN 0.
    int getX() const { return clamp_to_int(x); }
    int getY() const { return clamp_to_int(y); }
    int getWidth() const { return clamp_to_int(width); }
    int getHeight() const { return clamp_to_int(height); }
    Dimension getSize() const { return Dimension(width, height); }

    void setBounds(int x, int y, int width, int height);
    void setBounds(double x, double y, double width, double height);
    template <typename X, typename Y, typename W, typename H, _EnableIfMixed<X, Y, W, H> = 0>
    void setBounds(X x, Y y, W width, H height)
    {
        setBounds(static_cast<double>(x), static_cast<double>(y), static_cast<double>(width),
                  static_cast<double>(height));
    }

    void setLocation(int x, int y);
    void setLocation(double x, double y);
    void setLocation(const Point& location);
    template <typename X, typename Y, _EnableIfMixed<X, Y> = 0>
    void setLocation(X x, Y y)
    {
        setLocation(static_cast<double>(x), static_cast<double>(y));
    }

    void setSize(int width, int height);
    void setSize(double width, double height);
    void setSize(const Dimension& size);
    template <typename W, typename H, _EnableIfMixed<W, H> = 0>
    void setSize(W width, H height)
    {
        setSize(static_cast<double>(width), static_cast<double>(height));
    }

    void translate(int dx, int dy);
    void translate(double dx, double dy);
    template <typename X, typename Y, _EnableIfMixed<X, Y> = 0>
    void translate(X dx, Y dy)
    {
        translate(static_cast<double>(dx), static_cast<double>(dy));
    }

    // The same as translate: the size is left alone.
    void add(int dx, int dy);
    void add(double dx, double dy);
    template <typename X, typename Y, _EnableIfMixed<X, Y> = 0>
    void add(X dx, Y dy)
    {
        add(static_cast<double>(dx), static_cast<double>(dy));
    }

    // Keeps the centre; the size changes by dw and dh in total.
    void grow(int dw, int dh);
    void grow(double dw, double dh);
    template <typename W, typename H, _EnableIfMixed<W, H> = 0>
    void grow(W dw, H dh)
    {
        grow(static_cast<double>(dw), static_cast<double>(dh));
    }

    // Scales the position only; the size is left alone.
    void scale(int sx, int sy);
    void scale(double sx, double sy);
    template <typename X, typename Y, _EnableIfMixed<X, Y> = 0>
    void scale(X sx, Y sy)
    {
        scale(static_cast<double>(sx), static_cast<double>(sy));
    }

    // Every edge counts as inside, the right and bottom ones included.
    bool contains(int px, int py) const;
    bool contains(double px, double py) const;
    bool contains(const Point& point) const;
    template <typename X, typename Y, _EnableIfMixed<X, Y> = 0>
    bool contains(X px, Y py) const
    {
        return contains(static_cast<double>(px), static_cast<double>(py));
    }

    Rectangle getIntersection(const Rectangle& r) const;
    // Rectangles that only touch do not intersect.
    bool intersects(const Rectangle& r) const;
    // An empty rectangle takes part like any other.
    Rectangle getUnion(const Rectangle& r) const;

    bool operator==(const Rectangle& other) const;
    bool operator!=(const Rectangle& other) const { return !(*this == other); }

    double x;
    double y;
    double width;
    double height;
};

}

#endif
