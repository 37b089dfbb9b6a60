/*
 * Implements the shared part of pixel colour models. Subclasses supply decode and encode between
 * raw pixel memory and up to MAX_COMPONENTS floats, and this base turns those floats into single
 * components, sRGB values and alpha through the model's ColorSpace. Alpha, when present, is always
 * the last component and never goes through the colour-space conversion. The model holds one
 * reference to its colour space from construction to destruction, and truncate gives subclasses a
 * saturating conversion for encoding.
 */
#include "ui/colormodel.h"

#include "ui/linearrgbcolorspace.h"
#include "util/assert.h"

#include <cmath>

namespace ui {

// The out-of-class definition lets the static constant be odr-used, for example bound to a
// reference.
const unsigned int ColorModel::MAX_COMPONENTS;

ColorModel::ColorModel(ColorSpace* colorSpace, ColorModelStorage storage, unsigned int pixelSize,
                       unsigned int nComponents, bool hasAlpha)
    : m_colorSpace(colorSpace)
    , m_storage(storage)
    , m_nComponents(nComponents)
    , m_pixelSize(pixelSize)
    , m_hasAlpha(hasAlpha)
{
    UTIL_ASSERT(0 != colorSpace);
    UTIL_ASSERT(0 < nComponents && nComponents <= MAX_COMPONENTS);
    // This reference is given up in the destructor.
    util::retain(m_colorSpace, __FILE__);
}

// The new space already has a count of 1 owned by its creator, so it is not retained here; the
// destructor's release balances it. Storage follows the pixel size: 8 gives bytes, 16 gives
// shorts, 24 or 32 gives ints. There are always four components, with alpha last.
ColorModel::ColorModel(unsigned int pixelSize)
    : m_colorSpace(new LinearRgbColorSpace())
    , m_storage(pixelSize <= 8 ? COLOR_MODEL_STORAGE_UNSIGNED_BYTE
                               : pixelSize <= 16 ? COLOR_MODEL_STORAGE_UNSIGNED_SHORT
                                                 : COLOR_MODEL_STORAGE_UNSIGNED_INT)
    , m_nComponents(4)
    , m_pixelSize(pixelSize)
    , m_hasAlpha(true)
{
}

ColorModel::~ColorModel()
{
    util::release(m_colorSpace, __FILE__);
}

float ColorModel::getComponent(const void* pixel, unsigned int componentNo) const
{
    UTIL_ASSERT(0 != pixel);
    UTIL_ASSERT(componentNo < m_nComponents);
    // The scratch array is sized for the largest model, and decode fills the first m_nComponents
    // entries.
    float components[MAX_COMPONENTS];
    decode(pixel, components);
    return components[componentNo];
}

float ColorModel::getRgb(const void* pixel, unsigned int componentNo) const
{
    UTIL_ASSERT(0 != pixel);
    UTIL_ASSERT(componentNo < 3);
    float components[MAX_COMPONENTS];
    float rgb[3];
    decode(pixel, components);
    m_colorSpace->convertToSrgb(components, rgb);
    return rgb[componentNo];
}

float ColorModel::getAlpha(const void* pixel) const
{
    if (!m_hasAlpha) {
        return 1.0f;
    }
    UTIL_ASSERT(0 != pixel);
    float components[MAX_COMPONENTS];
    decode(pixel, components);
    // Alpha is the last component, so a four-component model reads index 3.
    return components[m_nComponents - 1];
}

void ColorModel::decodeSrgba(const void* pixel, float* rgba) const
{
    float components[MAX_COMPONENTS];
    decode(pixel, components);
    // The colour space writes rgba[0..2]; the caller's buffer must hold four floats because slot 3
    // is set next.
    m_colorSpace->convertToSrgb(components, rgba);
    rgba[3] = m_hasAlpha ? components[m_nComponents - 1] : 1.0f;
}

void ColorModel::encodeSrgba(const float* rgba, void* pixel) const
{
    // Zero-filled so that any slot the colour space leaves unwritten reaches encode as 0 and not
    // as garbage.
    float components[MAX_COMPONENTS] = {};
    m_colorSpace->convertFromSrgb(rgba, components);
    if (m_hasAlpha) {
        // The alpha value overwrites the last slot after the colour conversion.
        components[m_nComponents - 1] = rgba[3];
    }
    encode(components, pixel);
}

long long ColorModel::truncate(double value)
{
    // 2^63 is exactly representable; the largest double below it is not.
    static const double LIMIT = 9223372036854775808.0;
    if (std::isnan(value)) {
        return 0;
    }
    // For example, 1e30 gives the largest long long, -1e30 the smallest, 3.9 gives 3 and -3.9
    // gives -3.
    if (value >= LIMIT) {
        return 0x7fffffffffffffffLL;
    }
    if (value <= -LIMIT) {
        return -0x7fffffffffffffffLL - 1;
    }
    return static_cast<long long>(value);
}

}
