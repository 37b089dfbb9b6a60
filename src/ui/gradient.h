#ifndef UI_GRADIENT_H
#define UI_GRADIENT_H

#include "ui/color.h"
#include "ui/point.h"

namespace ui {

// A linear gradient: color1 at point 1, color2 at point 2, extrapolated
// (not clamped) beyond them along the line.
class Gradient : public PaintPattern {
public:
    Gradient(double x1, double y1, const Color& color1, double x2, double y2, const Color& color2);

    Color getColor1() const { return m_color1; }
    Color getColor2() const { return m_color2; }
    Point getPoint1() const { return m_point1; }
    Point getPoint2() const { return m_point2; }

    Gradient* clone() const override;
    Color getColor(double x, double y) const override;

private:
    Color m_color1;
    Color m_color2;
    Point m_point1;
    Point m_point2;
};

}

#endif
