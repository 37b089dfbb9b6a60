/*
 * A three-component RGB space with each component ranging from 0 to 1. Conversion to and from sRGB
 * copies the three values unchanged in both directions.
 */
#include "ui/linearrgbcolorspace.h"

#include "util/assert.h"

namespace ui {

LinearRgbColorSpace::LinearRgbColorSpace()
    : ColorSpace(COLOR_SPACE_GROUP_RGB, 3)
{
}

void LinearRgbColorSpace::convertFromCiexyz(const float*, float*) const
{
    UTIL_ASSERT(0);
}

void LinearRgbColorSpace::convertFromSrgb(const float* rgb, float* components) const
{
    // Three floats go straight across, so an sRGB value of 0.5 stays 0.5 here.
    components[0] = rgb[0];
    components[1] = rgb[1];
    components[2] = rgb[2];
}

float LinearRgbColorSpace::getMaxValue(unsigned int componentNo) const
{
    UTIL_ASSERT(componentNo < getComponentCount());
    return 1.0f;
}

float LinearRgbColorSpace::getMinValue(unsigned int componentNo) const
{
    UTIL_ASSERT(componentNo < getComponentCount());
    return 0.0f;
}

const char* LinearRgbColorSpace::getName(unsigned int componentNo) const
{
    // Indexed by component number. The assertion below keeps the index inside the three names.
    static const char* const NAMES[] = {"R", "G", "B"};
    UTIL_ASSERT(componentNo < getComponentCount());
    return NAMES[componentNo];
}

void LinearRgbColorSpace::convertToCiexyz(const float*, float*) const
{
    UTIL_ASSERT(0);
}

void LinearRgbColorSpace::convertToSrgb(const float* components, float* rgb) const
{
    // The reverse copy, so a round trip through sRGB returns the same components.
    rgb[0] = components[0];
    rgb[1] = components[1];
    rgb[2] = components[2];
}

}
