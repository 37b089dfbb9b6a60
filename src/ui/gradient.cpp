#include "ui/gradient.h"

namespace ui {

Gradient::Gradient(double x1, double y1, const Color& color1, double x2, double y2, const Color& color2)
    : m_color1(color1)
    , m_color2(color2)
    , m_point1(x1, y1)
    , m_point2(x2, y2)
{
}

Gradient* Gradient::clone() const { return new Gradient(*this); }

Color Gradient::getColor(double x, double y) const
{
    // Position of the point's projection on the line, 0 at point 1 and 1 at
    // point 2. Two equal points have no line: the first colour everywhere,
    // not the NaN that 0 / 0 would give (a push button 2 pixels tall builds
    // such a gradient).
    const double dx = m_point2.x - m_point1.x;
    const double dy = m_point2.y - m_point1.y;
    const double length2 = dx * dx + dy * dy;
    if (0.0 == length2) {
        return m_color1;
    }
    const float t = static_cast<float>(((x - m_point1.x) * dx + (y - m_point1.y) * dy) / length2);
    const float* c1 = m_color1.getComponents();
    const float* c2 = m_color2.getComponents();
    return Color(c1[0] + (c2[0] - c1[0]) * t, c1[1] + (c2[1] - c1[1]) * t, c1[2] + (c2[2] - c1[2]) * t,
                 c1[3] + (c2[3] - c1[3]) * t);
}

}
