#ifndef PLATFORM_VIEW_NSGEOMETRY_H
#define PLATFORM_VIEW_NSGEOMETRY_H

// Foundation's geometry values, in doubles.

struct NSPoint {
    double x;
    double y;
};

struct NSSize {
    double width;
    double height;
};

struct NSRect {
    NSPoint origin;
    NSSize size;
};

inline NSPoint NSMakePoint(double x, double y)
{
    return NSPoint{x, y};
}

inline NSRect NSMakeRect(double x, double y, double width, double height)
{
    return NSRect{NSPoint{x, y}, NSSize{width, height}};
}

inline bool NSEqualPoints(const NSPoint& a, const NSPoint& b)
{
    return a.x == b.x && a.y == b.y;
}

inline bool NSEqualRects(const NSRect& a, const NSRect& b)
{
    return a.origin.x == b.origin.x && a.origin.y == b.origin.y && a.size.width == b.size.width
           && a.size.height == b.size.height;
}

// NSMouseInRect: in a flipped coordinate system the rectangle's top edge
// (its origin) belongs to it, otherwise its bottom edge does; the left edge
// always does.
inline bool NSMouseInRect(const NSPoint& point, const NSRect& rect, bool flipped)
{
    const double minY = rect.origin.y;
    const double maxY = rect.origin.y + rect.size.height;
    const bool inY = flipped ? point.y >= minY && point.y < maxY : point.y > minY && point.y <= maxY;
    return inY && point.x >= rect.origin.x && point.x < rect.origin.x + rect.size.width;
}

#endif
