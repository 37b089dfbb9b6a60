#ifndef UI_COLORSPACE_H
#define UI_COLORSPACE_H

#include "util/refcount.h"

namespace ui {

enum ColorSpaceType {
    COLOR_SPACE_TYPE_CIEXYZ = 0,
    COLOR_SPACE_TYPE_GRAY = 1,
    COLOR_SPACE_TYPE_LINEAR_RGB = 2,
    COLOR_SPACE_TYPE_PYCC = 3,
    COLOR_SPACE_TYPE_SRGB = 4,
    COLOR_SPACE_TYPE__count = 5
};

extern const ColorSpaceType COLOR_SPACE_TYPE[COLOR_SPACE_TYPE__count];

enum ColorSpaceGroup {
    COLOR_SPACE_GROUP_CMY = 0,
    COLOR_SPACE_GROUP_CMYK = 1,
    COLOR_SPACE_GROUP_GENERIC2 = 2,
    COLOR_SPACE_GROUP_GENERIC3 = 3,
    COLOR_SPACE_GROUP_GENERIC4 = 4,
    COLOR_SPACE_GROUP_GENERIC5 = 5,
    COLOR_SPACE_GROUP_GENERIC6 = 6,
    COLOR_SPACE_GROUP_GENERIC7 = 7,
    COLOR_SPACE_GROUP_GENERIC8 = 8,
    COLOR_SPACE_GROUP_GENERIC9 = 9,
    COLOR_SPACE_GROUP_GENERIC10 = 10,
    COLOR_SPACE_GROUP_GENERIC11 = 11,
    COLOR_SPACE_GROUP_GENERIC12 = 12,
    COLOR_SPACE_GROUP_GENERIC13 = 13,
    COLOR_SPACE_GROUP_GENERIC14 = 14,
    COLOR_SPACE_GROUP_GENERIC15 = 15,
    COLOR_SPACE_GROUP_GRAY = 16,
    COLOR_SPACE_GROUP_HLS = 17,
    COLOR_SPACE_GROUP_HSV = 18,
    COLOR_SPACE_GROUP_LAB = 19,
    COLOR_SPACE_GROUP_LUV = 20,
    COLOR_SPACE_GROUP_RGB = 21,
    COLOR_SPACE_GROUP_XYZ = 22,
    COLOR_SPACE_GROUP_YCBCR = 23,
    COLOR_SPACE_GROUP_YXY = 24,
    COLOR_SPACE_GROUP__count = 25
};

extern const ColorSpaceGroup COLOR_SPACE_GROUP[COLOR_SPACE_GROUP__count];

// What the components of a colour mean, and how they map to and from sRGB.
// Spaces never change after construction, so they may be read on any thread.
class ColorSpace : public util::RefCount {
public:
    virtual void convertFromCiexyz(const float* xyz, float* components) const = 0;
    virtual void convertFromSrgb(const float* rgb, float* components) const = 0;
    virtual float getMaxValue(unsigned int componentNo) const = 0;
    virtual float getMinValue(unsigned int componentNo) const = 0;
    virtual const char* getName(unsigned int componentNo) const = 0;
    virtual void convertToCiexyz(const float* components, float* xyz) const = 0;
    virtual void convertToSrgb(const float* components, float* rgb) const = 0;

    ColorSpaceGroup getGroup() const { return m_group; }
    unsigned int getComponentCount() const { return m_nComponents; }

    // A new space with count 1 owned by the caller; only linear RGB exists.
    static ColorSpace* getInstance(ColorSpaceType type);

protected:
    ColorSpace(ColorSpaceGroup group, unsigned int nComponents);

private:
    ColorSpaceGroup m_group;
    unsigned int m_nComponents;
};

}

#endif
