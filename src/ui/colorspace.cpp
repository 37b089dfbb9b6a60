/*
 * Keeps a colour space's group and component count and builds spaces by type.
 */
#include "ui/colorspace.h"

#include "ui/linearrgbcolorspace.h"
#include "util/assert.h"

namespace ui {

ColorSpace::ColorSpace(ColorSpaceGroup group, unsigned int nComponents)
    : m_group(group)
    , m_nComponents(nComponents)
{
}

ColorSpace* ColorSpace::getInstance(ColorSpaceType type)
{
    // Only linear RGB is built; the other named types fail the assertion, and anything that
    // reaches the end returns null.
    switch (type) {
    case COLOR_SPACE_TYPE_LINEAR_RGB:
        return new LinearRgbColorSpace();
    case COLOR_SPACE_TYPE_CIEXYZ:
    case COLOR_SPACE_TYPE_GRAY:
    case COLOR_SPACE_TYPE_PYCC:
    case COLOR_SPACE_TYPE_SRGB:
        UTIL_ASSERT(0);
        break;
    default:
        break;
    }
    return 0;
}

}
