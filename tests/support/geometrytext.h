#ifndef TESTS_SUPPORT_GEOMETRYTEXT_H
#define TESTS_SUPPORT_GEOMETRYTEXT_H

#include "ui/dimension.h"
#include "ui/point.h"
#include "ui/rectangle.h"

#include <sstream>
#include <string>

namespace qorvtest {

// Geometry values as text, for comparisons whose failures should be
// readable: "(x, y, width x height)", "width x height", "(x, y)". (A PrintTo
// for these types would not do: one test executable has one printer per
// type, whichever file the linker keeps.)

inline std::string text(const ui::Rectangle& r)
{
    std::ostringstream out;
    out << "(" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << ")";
    return out.str();
}

inline std::string text(const ui::Dimension& d)
{
    std::ostringstream out;
    out << d.width << " x " << d.height;
    return out.str();
}

inline std::string text(const ui::Point& p)
{
    std::ostringstream out;
    out << "(" << p.x << ", " << p.y << ")";
    return out.str();
}

}

#endif
