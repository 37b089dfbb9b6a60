/*
 * Builds colours from floats, from a packed integer or from 0 to 255 values, always storing four
 * floats, and derives brighter, darker and copied colours from them.
 */
#include "ui/color.h"

namespace ui {

Color::Color(float red, float green, float blue, float alpha)
    : m_rgba{red, green, blue, alpha}
{
}

Color::Color(unsigned int rgb, bool hasAlpha)
    : m_rgba{static_cast<float>((rgb >> 16) & 0xff) / 255.0f, static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
             static_cast<float>(rgb & 0xff) / 255.0f,
             hasAlpha ? static_cast<float>((rgb >> 24) & 0xff) / 255.0f : 1.0f}
{
}

Color::Color(unsigned int red, unsigned int green, unsigned int blue, unsigned int alpha)
    : m_rgba{static_cast<float>(red) / 255.0f, static_cast<float>(green) / 255.0f, static_cast<float>(blue) / 255.0f,
             static_cast<float>(alpha) / 255.0f}
{
}

Color Color::brighter() const
{
    // The result can pass 1: a component at 0.95 becomes 1.05.
    return Color(m_rgba[0] + 0.1f, m_rgba[1] + 0.1f, m_rgba[2] + 0.1f, m_rgba[3]);
}

Color Color::darker() const
{
    return Color(m_rgba[0] - 0.1f, m_rgba[1] - 0.1f, m_rgba[2] - 0.1f, m_rgba[3]);
}

Color* Color::clone() const { return new Color(*this); }

// A plain colour is the same at every point, so the coordinates are ignored.
Color Color::getColor(double, double) const { return *this; }

bool Color::operator==(const Color& other) const
{
    // All four components are compared exactly as floats, with no tolerance.
    return m_rgba[0] == other.m_rgba[0] && m_rgba[1] == other.m_rgba[1] && m_rgba[2] == other.m_rgba[2] &&
           m_rgba[3] == other.m_rgba[3];
}

}
