#ifndef UI_LINEARRGBCOLORSPACE_H
#define UI_LINEARRGBCOLORSPACE_H

#include "ui/colorspace.h"

namespace ui {

// Three components R, G, B from 0 to 1. The conversions to and from sRGB
// copy the components: no transfer curve is applied anywhere in the toolkit.
class LinearRgbColorSpace : public ColorSpace {
public:
    LinearRgbColorSpace();

    void convertFromCiexyz(const float* xyz, float* components) const override;
    void convertFromSrgb(const float* rgb, float* components) const override;
    float getMaxValue(unsigned int componentNo) const override;
    float getMinValue(unsigned int componentNo) const override;
    const char* getName(unsigned int componentNo) const override;
    void convertToCiexyz(const float* components, float* xyz) const override;
    void convertToSrgb(const float* components, float* rgb) const override;
};

}

#endif
