#ifndef UI_COLOR_H
#define UI_COLOR_H

#include "ui/paintpattern.h"

#include <type_traits>

namespace ui {

// The scripting module's generator reads this header; scripts have no use
// for the template forms, which it cannot parse.
#ifndef SWIG
template <typename T>
struct _IsUnsignedInteger
    : std::bool_constant<std::is_integral<T>::value && std::is_unsigned<T>::value && !std::is_same<T, bool>::value> {
};
#endif

// Four float components, red, green, blue, alpha; nominally 0 to 1 and never
// clamped.
class Color : public PaintPattern {
public:
    Color(float red, float green, float blue, float alpha);
    // Packed 0xAARRGGBB; without alpha the top byte is ignored and alpha is 1.
    Color(unsigned int rgb, bool hasAlpha);
    // Each value divided by 255; values above 255 give components above 1.
    Color(unsigned int red, unsigned int green, unsigned int blue, unsigned int alpha);

#ifndef SWIG
    // Calls such as Color(0, 0, 0, 1) or Color(0.7, 0.7, 0.7, 1) match neither
    // of the two overloads above exactly and would be ambiguous. They mean
    // components from 0 to 1, so any four numbers that are not all unsigned
    // integers go to the float form...
    template <typename R, typename G, typename B, typename A,
              std::enable_if_t<std::conjunction<std::is_arithmetic<R>, std::is_arithmetic<G>, std::is_arithmetic<B>,
                                                std::is_arithmetic<A>>::value &&
                                   !std::conjunction<_IsUnsignedInteger<R>, _IsUnsignedInteger<G>,
                                                     _IsUnsignedInteger<B>, _IsUnsignedInteger<A>>::value,
                               int> = 0>
    Color(R red, G green, B blue, A alpha)
        : Color(static_cast<float>(red), static_cast<float>(green), static_cast<float>(blue),
                static_cast<float>(alpha))
    {
    }
    // ...and four unsigned integers of any width to the 0 to 255 form.
    template <typename R, typename G, typename B, typename A,
              std::enable_if_t<std::conjunction<_IsUnsignedInteger<R>, _IsUnsignedInteger<G>, _IsUnsignedInteger<B>,
                                                _IsUnsignedInteger<A>>::value,
                               int> = 0>
    Color(R red, G green, B blue, A alpha)
        : Color(static_cast<unsigned int>(red), static_cast<unsigned int>(green), static_cast<unsigned int>(blue),
                static_cast<unsigned int>(alpha))
    {
    }
#endif

    float getRed() const { return m_rgba[0]; }
    float getGreen() const { return m_rgba[1]; }
    float getBlue() const { return m_rgba[2]; }
    float getAlpha() const { return m_rgba[3]; }
    // Red, green, blue, alpha.
    const float* getComponents() const { return m_rgba; }

    // 0.1 more (less) of red, green and blue; alpha unchanged; not clamped.
    Color brighter() const;
    Color darker() const;

    Color* clone() const override;
    Color getColor(double x, double y) const override;

    bool operator==(const Color& other) const;

private:
    float m_rgba[4];
};

}

#endif
