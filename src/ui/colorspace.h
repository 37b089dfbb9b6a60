#ifndef UI_COLORSPACE_H
#define UI_COLORSPACE_H

#include "ui/enumerations.h"
#include "util/refcount.h"

namespace ui {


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
