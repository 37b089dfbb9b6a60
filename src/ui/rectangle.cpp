/*
 * Keeps all geometry in doubles: every int overload casts its arguments and forwards to the double
 * overload. The intersection and the union come from the larger or smaller of each pair of edges,
 * and equality compares the four fields exactly.
 */
#include "ui/rectangle.h"

namespace ui {

void Rectangle::setBounds(int x, int y, int width, int height)
{
    setBounds(static_cast<double>(x), static_cast<double>(y), static_cast<double>(width),
              static_cast<double>(height));
}

void Rectangle::setBounds(double x, double y, double width, double height)
{
    this->x = x;
    this->y = y;
    this->width = width;
    this->height = height;
}

void Rectangle::setLocation(int x, int y) { setLocation(static_cast<double>(x), static_cast<double>(y)); }

void Rectangle::setLocation(double x, double y)
{
    this->x = x;
    this->y = y;
}

void Rectangle::setLocation(const Point& location) { setLocation(location.x, location.y); }

void Rectangle::setSize(int width, int height) { setSize(static_cast<double>(width), static_cast<double>(height)); }

void Rectangle::setSize(double width, double height)
{
    this->width = width;
    this->height = height;
}

void Rectangle::setSize(const Dimension& size) { setSize(size.width, size.height); }

void Rectangle::translate(int dx, int dy) { translate(static_cast<double>(dx), static_cast<double>(dy)); }

void Rectangle::translate(double dx, double dy)
{
    x += dx;
    y += dy;
}

void Rectangle::add(int dx, int dy) { translate(dx, dy); }

void Rectangle::add(double dx, double dy) { translate(dx, dy); }

// Computed in doubles, so an odd integer amount moves the position by half a
// pixel.
void Rectangle::grow(int dw, int dh) { grow(static_cast<double>(dw), static_cast<double>(dh)); }

void Rectangle::grow(double dw, double dh)
{
    // Growing (10, 10, 4, 4) by 3 and 3 gives (8.5, 8.5, 7, 7).
    x -= dw / 2;
    y -= dh / 2;
    width += dw;
    height += dh;
}

void Rectangle::scale(int sx, int sy) { scale(static_cast<double>(sx), static_cast<double>(sy)); }

void Rectangle::scale(double sx, double sy)
{
    x *= sx;
    y *= sy;
}

bool Rectangle::contains(int px, int py) const { return contains(static_cast<double>(px), static_cast<double>(py)); }

bool Rectangle::contains(double px, double py) const
{
    // For (0, 0, 10, 10), the point (10, 10) is inside.
    return x <= px && px <= x + width && y <= py && py <= y + height;
}

bool Rectangle::contains(const Point& point) const { return contains(point.x, point.y); }

// (0, 0, 4, 4) and (2, 1, 4, 4) give (2, 1, 2, 3). Disjoint rectangles such as (0, 0, 2, 2) and
// (5, 5, 1, 1) give a size of 0 at (5, 5).
Rectangle Rectangle::getIntersection(const Rectangle& r) const
{
    const double ix = x > r.x ? x : r.x;
    const double iy = y > r.y ? y : r.y;
    const double right = x + width < r.x + r.width ? x + width : r.x + r.width;
    const double bottom = y + height < r.y + r.height ? y + height : r.y + r.height;
    double iw = right - ix;
    double ih = bottom - iy;
    // Written so that a NaN also gives 0.
    if (!(iw > 0)) {
        iw = 0;
    }
    if (!(ih > 0)) {
        ih = 0;
    }
    return Rectangle(ix, iy, iw, ih);
}

bool Rectangle::intersects(const Rectangle& r) const
{
    const Rectangle intersection = getIntersection(r);
    // (0, 0, 2, 2) and (2, 0, 2, 2) give a width of 0, so the result is false.
    return intersection.width > 0 && intersection.height > 0;
}

Rectangle Rectangle::getUnion(const Rectangle& r) const
{
    const double ux = x < r.x ? x : r.x;
    const double uy = y < r.y ? y : r.y;
    const double right = x + width > r.x + r.width ? x + width : r.x + r.width;
    const double bottom = y + height > r.y + r.height ? y + height : r.y + r.height;
    // The union of (0, 0, 0, 0) and (5, 5, 2, 2) is (0, 0, 7, 7): an empty rectangle still pulls
    // the union toward its position.
    return Rectangle(ux, uy, right - ux, bottom - uy);
}

bool Rectangle::operator==(const Rectangle& other) const
{
    // The doubles are compared exactly, so a rectangle with a NaN field is never equal to itself.
    return x == other.x && y == other.y && width == other.width && height == other.height;
}

}
