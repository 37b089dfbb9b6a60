/*
 * Checks the value types Dimension, Point, Rectangle and Insets: how their double fields convert
 * to int, how overloads taking int and double arguments resolve, and the rules of containment,
 * intersection, union and equality. Table-driven tests run each case through both argument orders
 * or both overload families; MovingGrowingAndScaling does the latter through apply, which selects
 * a Rectangle operation by name. expectSameFields compares field by field so a failure names the
 * field, and PrintTo gives the tables readable failure output.
 */
#include "ui/dimension.h"
#include "ui/enumerations.h"
#include "ui/insets.h"
#include "ui/point.h"
#include "ui/rectangle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

namespace ui {

// Readable failures for the tables below; internal, so that other test files
// may print rectangles their own way.
static void PrintTo(const Rectangle& r, std::ostream* os) { *os << "(" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << ")"; }

}

namespace {

using ui::Dimension;
using ui::Point;
using ui::Rectangle;

// Compares each field within a few units in the last place, so a failure names the field that
// differs instead of printing two unequal rectangles.
void expectSameFields(const Rectangle& expected, const Rectangle& actual)
{
    EXPECT_DOUBLE_EQ(expected.x, actual.x);
    EXPECT_DOUBLE_EQ(expected.y, actual.y);
    EXPECT_DOUBLE_EQ(expected.width, actual.width);
    EXPECT_DOUBLE_EQ(expected.height, actual.height);
}

TEST(Geometry, IntegerAccessorsTruncateTowardZero)
{
    // Truncation toward zero turns -2.9 into -2 and, below, -0.5 into 0 and -0.999 into 0.
    const Dimension d(2.9, -2.9);
    EXPECT_EQ(2, d.getWidth());
    EXPECT_EQ(-2, d.getHeight());
    const Point p(-0.5, 7.99);
    EXPECT_EQ(0, p.getX());
    EXPECT_EQ(7, p.getY());
    const Rectangle r(1.5, -1.5, 3.999, -0.999);
    EXPECT_EQ(1, r.getX());
    EXPECT_EQ(-1, r.getY());
    EXPECT_EQ(3, r.getWidth());
    EXPECT_EQ(0, r.getHeight());
    // getSize keeps the fractional doubles that the integer accessors drop.
    EXPECT_EQ(Dimension(3.999, -0.999), r.getSize());
}

// Scripts store any double in the fields; the integer accessors must still
// give an int (a plain conversion would be undefined beyond int's range).
TEST(Geometry, IntegerAccessorsSaturateBeyondIntAndGiveZeroForNaN)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const int max = std::numeric_limits<int>::max();
    const int min = std::numeric_limits<int>::min();
    const struct {
        double value;
        int expected;
    } cases[] = {
        {2147483647.0, max}, {2147483647.9, max}, {2147483648.0, max}, {1e300, max},   {inf, max},
        {-2147483648.0, min}, {-2147483648.9, min}, {-2147483649.0, min}, {-1e300, min}, {-inf, min},
        {nan, 0},             {-nan, 0},            {2147483646.5, 2147483646},      {-2147483647.5, -2147483647},
    };
    for (const auto& c : cases) {
        const Dimension d(c.value, c.value);
        EXPECT_EQ(c.expected, d.getWidth()) << c.value;
        EXPECT_EQ(c.expected, d.getHeight()) << c.value;
        const Point p(c.value, c.value);
        EXPECT_EQ(c.expected, p.getX()) << c.value;
        EXPECT_EQ(c.expected, p.getY()) << c.value;
        Rectangle r;
        // Goes through setBounds rather than a constructor, so the setter stores values out of int
        // range unchanged as well.
        r.setBounds(c.value, c.value, c.value, c.value);
        EXPECT_EQ(c.expected, r.getX()) << c.value;
        EXPECT_EQ(c.expected, r.getY()) << c.value;
        EXPECT_EQ(c.expected, r.getWidth()) << c.value;
        EXPECT_EQ(c.expected, r.getHeight()) << c.value;
    }
}

TEST(Geometry, DefaultsAndMaximumSize)
{
    EXPECT_EQ(Dimension(0, 0), Dimension());
    EXPECT_EQ(Rectangle(0, 0, 0, 0), Rectangle());
    EXPECT_EQ(0.0, Point().x);
    EXPECT_EQ(0.0, Point().y);
    EXPECT_EQ(1000000.0, Dimension::MAX_WIDTH);
    EXPECT_EQ(1000000.0, Dimension::MAX_HEIGHT);
}

TEST(Geometry, MixedIntAndDoubleArgumentsKeepTheirValues)
{
    // Each of these would be ambiguous between the int and double overloads.
    EXPECT_EQ(Rectangle(0.0, 0.0, 10.5, 3.0), Rectangle(0, 0, 10.5, 3));
    EXPECT_EQ(Dimension(2.5, 4.0), Dimension(2.5, 4));
    const Point p(1, 2.25);
    EXPECT_EQ(2.25, p.y);
    Rectangle r;
    r.setBounds(1, 2.5, 3, 4.5f);
    EXPECT_EQ(Rectangle(1.0, 2.5, 3.0, 4.5), r);
    // grow(h, v) moves x and y back by half of h and v and adds h and v to the size: x 1 - 0.5 =
    // 0.5, y 2.5 - 0.25 = 2.25, width 3 + 1 = 4, height 4.5 + 0.5 = 5.
    r.grow(1, 0.5);
    EXPECT_EQ(Rectangle(0.5, 2.25, 4.0, 5.0), r);
    // Unsigned and long arguments are also accepted without ambiguity.
    r.setLocation(7u, 8.0);
    r.setSize(9L, 10.0);
    EXPECT_EQ(Rectangle(7.0, 8.0, 9.0, 10.0), r);
    // The bottom edge at y 8 + 10 = 18 counts as inside.
    EXPECT_TRUE(r.contains(7, 18.0));
    // Large integers of wider types are not narrowed to int on the way.
    Dimension big(3000000000LL, 1);
    EXPECT_EQ(3000000000.0, big.width);
}

struct ContainsCase {
    double px;
    double py;
    bool inside;
};

TEST(Geometry, ContainsIncludesEveryEdge)
{
    const Rectangle r(0, 0, 10, 10);
    // Points on all four edges and corners count as inside, and a NaN coordinate is never inside.
    const ContainsCase cases[] = {
        {0, 0, true},     {10, 10, true},   {10, 0, true},   {0, 10, true},  {5, 5, true},
        {10.5, 5, false}, {5, 10.5, false}, {-0.1, 5, false}, {5, -0.1, false},
        {std::nan(""), 5, false},
    };
    for (const ContainsCase& c : cases) {
        EXPECT_EQ(c.inside, r.contains(c.px, c.py)) << c.px << ", " << c.py;
        EXPECT_EQ(c.inside, r.contains(Point(c.px, c.py))) << c.px << ", " << c.py;
    }
    EXPECT_TRUE(r.contains(10, 10));
    EXPECT_FALSE(r.contains(11, 10));
    // A negative size contains nothing, not even its own corner.
    EXPECT_FALSE(Rectangle(0, 0, -1, 5).contains(0, 0));
}

struct PairCase {
    Rectangle a;
    Rectangle b;
    Rectangle intersection;
    bool intersects;
    Rectangle unionOf;
};

TEST(Geometry, IntersectionAndUnion)
{
    const PairCase cases[] = {
        // Overlapping.
        {Rectangle(0, 0, 10, 10), Rectangle(5, 5, 10, 10), Rectangle(5, 5, 5, 5), true, Rectangle(0, 0, 15, 15)},
        // Touching at the right edge: a zero-width intersection, no overlap.
        {Rectangle(0, 0, 10, 10), Rectangle(10, 0, 5, 5), Rectangle(10, 0, 0, 5), false, Rectangle(0, 0, 15, 10)},
        // Apart: zero size at the larger x and y.
        {Rectangle(0, 0, 10, 10), Rectangle(20, 30, 5, 5), Rectangle(20, 30, 0, 0), false, Rectangle(0, 0, 25, 35)},
        // One inside the other.
        {Rectangle(0, 0, 10, 10), Rectangle(2, 3, 4, 5), Rectangle(2, 3, 4, 5), true, Rectangle(0, 0, 10, 10)},
        // An empty rectangle takes part in the union like any other.
        {Rectangle(0, 0, 0, 0), Rectangle(10, 10, 5, 5), Rectangle(10, 10, 0, 0), false, Rectangle(0, 0, 15, 15)},
        // Fractional overlap.
        {Rectangle(0.5, 0.5, 1, 1), Rectangle(1, 1, 1, 1), Rectangle(1, 1, 0.5, 0.5), true,
         Rectangle(0.5, 0.5, 1.5, 1.5)},
        // Negative sizes: the right edge lies left of x.
        {Rectangle(10, 10, -5, -5), Rectangle(0, 0, 20, 20), Rectangle(10, 10, 0, 0), false,
         Rectangle(0, 0, 20, 20)},
    };
    // Each case is checked in both argument orders, since intersection, overlap and union must not
    // depend on which rectangle is asked.
    for (const PairCase& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.a) + " and " + ::testing::PrintToString(c.b));
        expectSameFields(c.intersection, c.a.getIntersection(c.b));
        expectSameFields(c.intersection, c.b.getIntersection(c.a));
        EXPECT_EQ(c.intersects, c.a.intersects(c.b));
        EXPECT_EQ(c.intersects, c.b.intersects(c.a));
        expectSameFields(c.unionOf, c.a.getUnion(c.b));
        expectSameFields(c.unionOf, c.b.getUnion(c.a));
    }
}

TEST(Geometry, IntersectionWithNaNIsEmpty)
{
    // A NaN width gives an empty intersection rather than propagating NaN into the result.
    const Rectangle r = Rectangle(0, 0, 10, 10).getIntersection(Rectangle(0, 0, std::nan(""), 5));
    EXPECT_EQ(0.0, r.width);
    EXPECT_FALSE(Rectangle(0, 0, 10, 10).intersects(Rectangle(0, 0, std::nan(""), 5)));
}

struct MoveCase {
    const char* operation;
    Rectangle before;
    double a;
    double b;
    Rectangle after;
};

// Runs one Rectangle operation by name through either its int or its double overload; the int path
// truncates a and b first.
void apply(Rectangle& r, const char* operation, double a, double b, bool asInt)
{
    const std::string op(operation);
    if (op == "translate") {
        asInt ? r.translate(static_cast<int>(a), static_cast<int>(b)) : r.translate(a, b);
    } else if (op == "add") {
        asInt ? r.add(static_cast<int>(a), static_cast<int>(b)) : r.add(a, b);
    } else if (op == "grow") {
        asInt ? r.grow(static_cast<int>(a), static_cast<int>(b)) : r.grow(a, b);
    } else if (op == "scale") {
        asInt ? r.scale(static_cast<int>(a), static_cast<int>(b)) : r.scale(a, b);
    } else if (op == "setLocation") {
        asInt ? r.setLocation(static_cast<int>(a), static_cast<int>(b)) : r.setLocation(a, b);
    } else if (op == "setSize") {
        asInt ? r.setSize(static_cast<int>(a), static_cast<int>(b)) : r.setSize(a, b);
    } else {
        // An unknown operation name fails the test instead of being ignored.
        FAIL() << operation;
    }
}

TEST(Geometry, MovingGrowingAndScaling)
{
    // grow with 3, 3 gives 8.5 even through the int overload, because the half-step is computed in
    // doubles. scale multiplies only the location, (1, 2) by (2, 3) giving (2, 6), and keeps the
    // size. grow(-20, -4) moves x to 10 + 10 = 20 and shrinks the width to 0.
    const MoveCase cases[] = {
        {"translate", Rectangle(1, 2, 3, 4), 10, 20, Rectangle(11, 22, 3, 4)},
        {"add", Rectangle(1, 2, 3, 4), 10, 20, Rectangle(11, 22, 3, 4)},
        {"add", Rectangle(1, 2, 3, 4), -1, -2, Rectangle(0, 0, 3, 4)},
        {"grow", Rectangle(10, 10, 20, 20), 4, 2, Rectangle(8, 9, 24, 22)},
        {"grow", Rectangle(10, 10, 20, 20), 3, 3, Rectangle(8.5, 8.5, 23, 23)},
        {"grow", Rectangle(10, 10, 20, 20), -20, -4, Rectangle(20, 12, 0, 16)},
        {"scale", Rectangle(1, 2, 3, 4), 2, 3, Rectangle(2, 6, 3, 4)},
        {"scale", Rectangle(1, 2, 3, 4), 0, -1, Rectangle(0, -2, 3, 4)},
        {"setLocation", Rectangle(1, 2, 3, 4), 5, 6, Rectangle(5, 6, 3, 4)},
        {"setSize", Rectangle(1, 2, 3, 4), 5, 6, Rectangle(1, 2, 5, 6)},
    };
    for (const MoveCase& c : cases) {
        // Every case must give the same result through both overload families, so the table uses
        // only integral arguments.
        for (bool asInt : {true, false}) {
            SCOPED_TRACE(std::string(c.operation) + (asInt ? " int " : " double ") + std::to_string(c.a) + ", " +
                         std::to_string(c.b));
            Rectangle r = c.before;
            apply(r, c.operation, c.a, c.b, asInt);
            expectSameFields(c.after, r);
        }
    }
    Rectangle r(10, 10, 20, 20);
    r.grow(1.5, 0.5);
    // 10 - 0.75 = 9.25 and 10 - 0.25 = 9.75 for the location, with 20 + 1.5 and 20 + 0.5 for the
    // size.
    expectSameFields(Rectangle(9.25, 9.75, 21.5, 20.5), r);
    r.scale(0.5, 2.0);
    // Scaling then halves x to 4.625 and doubles y to 19.5, leaving the size as it was.
    expectSameFields(Rectangle(4.625, 19.5, 21.5, 20.5), r);
}

TEST(Geometry, SettersOverwriteFields)
{
    Rectangle r(1, 2, 3, 4);
    r.setBounds(5, 6, 7, 8);
    EXPECT_EQ(Rectangle(5, 6, 7, 8), r);
    r.setBounds(0.5, 0.25, 0.125, 2.5);
    EXPECT_EQ(Rectangle(0.5, 0.25, 0.125, 2.5), r);
    r.setLocation(Point(9.5, 10));
    r.setSize(Dimension(11, 12.5));
    EXPECT_EQ(Rectangle(9.5, 10.0, 11.0, 12.5), r);

    Dimension d;
    d.setSize(3, 4);
    EXPECT_EQ(Dimension(3, 4), d);
    d.setSize(3.5, 4.5);
    EXPECT_EQ(Dimension(3.5, 4.5), d);

    Point p(1, 2);
    p.translate(2, 3);
    p.translate(0.5, -0.5);
    EXPECT_EQ(3.5, p.x);
    EXPECT_EQ(4.5, p.y);
    p.setLocation(-1, -2);
    EXPECT_EQ(-1.0, p.x);
    EXPECT_EQ(-2.0, p.y);
}

TEST(Geometry, EqualityIsThatOfDoubles)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Fields compare as doubles, so negative and positive zero are equal, and a rectangle holding
    // NaN is unequal even to itself.
    EXPECT_TRUE(Rectangle(0.0, -0.0, 1, 1) == Rectangle(-0.0, 0.0, 1, 1));
    EXPECT_FALSE(Rectangle(0.0, -0.0, 1, 1) != Rectangle(-0.0, 0.0, 1, 1));
    const Rectangle withNaN(0, 0, nan, 1);
    EXPECT_FALSE(withNaN == withNaN);
    EXPECT_TRUE(withNaN != withNaN);
    EXPECT_TRUE(Dimension(-0.0, 0.0) == Dimension(0.0, -0.0));
    const Dimension dimensionNaN(nan, 0.0);
    EXPECT_FALSE(dimensionNaN == dimensionNaN);
    EXPECT_TRUE(dimensionNaN != dimensionNaN);
    EXPECT_NE(Rectangle(0, 0, 1, 1), Rectangle(0, 0, 1, 2));
    EXPECT_NE(Dimension(1, 2), Dimension(2, 1));
}

TEST(Geometry, InsetsKeepTheirOrder)
{
    // Arguments go to top, left, bottom and right in that order.
    const ui::Insets insets(1, 2, 3, 4);
    EXPECT_EQ(1, insets.top);
    EXPECT_EQ(2, insets.left);
    EXPECT_EQ(3, insets.bottom);
    EXPECT_EQ(4, insets.right);
    EXPECT_TRUE(insets == ui::Insets(1, 2, 3, 4));
    // Each entry differs from the original in one field only, so every field is shown to take part
    // in equality.
    const ui::Insets others[] = {ui::Insets(0, 2, 3, 4), ui::Insets(1, 0, 3, 4), ui::Insets(1, 2, 0, 4),
                                 ui::Insets(1, 2, 3, 0)};
    for (const ui::Insets& other : others) {
        EXPECT_TRUE(insets != other);
        EXPECT_FALSE(insets == other);
    }
}

}
