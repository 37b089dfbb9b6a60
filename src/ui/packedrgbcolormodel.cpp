/*
 * Converts between pixels packed as bit fields of one 8, 16 or 32-bit integer and float RGB(A)
 * components. The constructor derives each mask's bit count and shift. It also derives a scale and
 * offset that map the field's range 0..(mask >> shift) linearly onto the colour space's range, or
 * onto 0..1 for alpha. decode reads the integer in host byte order through memcpy, so the pixel
 * needs no alignment, and computes field * scale + offset per component. encode inverts that,
 * truncates, and ORs each shifted field into the word.
 */
#include "ui/packedrgbcolormodel.h"

#include "util/assert.h"

#include <cstdint>
#include <cstring>

namespace ui {

namespace {

// Checked before the storage indexes the size table.
unsigned int storage_bits(ColorModelStorage storage)
{
    UTIL_ASSERT(COLOR_MODEL_STORAGE_UNSIGNED_BYTE == storage || COLOR_MODEL_STORAGE_UNSIGNED_SHORT == storage || COLOR_MODEL_STORAGE_UNSIGNED_INT == storage);
    return static_cast<unsigned int>(8 * COLOR_MODEL_STORAGE_SIZE[storage]);
}

// Each pass clears the lowest set bit, so the loop runs once per set bit; 0xff00 gives 8, and the
// bits need not be contiguous.
unsigned int count_bits(unsigned int mask)
{
    unsigned int count = 0;
    for (; 0 != mask; mask &= mask - 1) {
        ++count;
    }
    return count;
}

// Index of the lowest set bit, so 0xff00 gives 8. An empty mask returns 0 up front, since the loop
// would never end on it.
unsigned int lowest_bit(unsigned int mask)
{
    if (0 == mask) {
        return 0;
    }
    unsigned int shift = 0;
    while (0 == (mask & 1u)) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

}

PackedRgbColorModel::PackedRgbColorModel(ColorSpace* colorSpace, ColorModelStorage storage,
                                         unsigned int redMask, unsigned int greenMask,
                                         unsigned int blueMask, unsigned int alphaMask,
                                         bool hasAlpha)
    : ColorModel(colorSpace, storage, storage_bits(storage), hasAlpha ? 4 : 3, hasAlpha)
{
    UTIL_ASSERT(0 != colorSpace);
    UTIL_ASSERT(COLOR_SPACE_GROUP_RGB == colorSpace->getGroup());
    UTIL_ASSERT(COLOR_MODEL_STORAGE_UNSIGNED_BYTE == storage || COLOR_MODEL_STORAGE_UNSIGNED_SHORT == storage || COLOR_MODEL_STORAGE_UNSIGNED_INT == storage);

    m_masks[0] = redMask;
    m_masks[1] = greenMask;
    m_masks[2] = blueMask;
    m_masks[3] = alphaMask;
    // Scales and offsets start at 0 in all four slots, so the alpha slot of a model without alpha
    // stays defined.
    for (unsigned int i = 0; i < 4; ++i) {
        m_componentSizes[i] = count_bits(m_masks[i]);
        m_shifts[i] = lowest_bit(m_masks[i]);
        m_scales[i] = 0.0f;
        m_offsets[i] = 0.0f;
    }
    // Without alpha, the stored alpha mask (0xff000000 by default) must not count towards the
    // width check below.
    if (!hasAlpha) {
        m_componentSizes[3] = 0;
    }
    // The field widths must fit the word: the defaults give 8 + 8 + 8 + 0 = 24 of 32 bits.
    UTIL_ASSERT(m_componentSizes[0] + m_componentSizes[1] + m_componentSizes[2] + m_componentSizes[3] <= static_cast<unsigned int>(8 * COLOR_MODEL_STORAGE_SIZE[storage]));

    for (unsigned int i = 0; i < getComponentCount(); ++i) {
        const float top = static_cast<float>(m_masks[i] >> m_shifts[i]);
        // An empty field holds only 0: it decodes to the offset and encodes
        // nothing, instead of dividing by zero.
        if (0.0f == top) {
            m_offsets[i] = i < 3 ? colorSpace->getMinValue(i) : 0.0f;
            continue;
        }
        if (i < 3) {
            const float minimum = colorSpace->getMinValue(i);
            const float maximum = colorSpace->getMaxValue(i);
            // For an 8-bit field in a space from 0 to 1, top is 255 and the scale 1/255, so field
            // 255 decodes to 1.0 and field 0 to the minimum.
            m_scales[i] = (1.0f / top) * (maximum - minimum);
            m_offsets[i] = minimum;
        } else {
            m_scales[i] = 1.0f / top;
            m_offsets[i] = 0.0f;
        }
    }
}

void PackedRgbColorModel::decode(const void* pixel, float* components) const
{
    uint32_t value = 0;
    switch (m_storage) {
    case COLOR_MODEL_STORAGE_UNSIGNED_BYTE: {
        uint8_t v;
        memcpy(&v, pixel, sizeof(v));
        value = v;
        break;
    }
    case COLOR_MODEL_STORAGE_UNSIGNED_SHORT: {
        uint16_t v;
        memcpy(&v, pixel, sizeof(v));
        value = v;
        break;
    }
    case COLOR_MODEL_STORAGE_UNSIGNED_INT:
        memcpy(&value, pixel, sizeof(value));
        break;
    default:
        UTIL_ASSERT(0);
    }
    for (unsigned int i = 0; i < m_nComponents; ++i) {
        // With the default masks, pixel 0x336699 gives green field 0x66 = 102, which decodes to
        // 0.4 in a 0..1 space.
        const float field = static_cast<float>((value & m_masks[i]) >> m_shifts[i]);
        components[i] = field * m_scales[i] + m_offsets[i];
    }
}

void PackedRgbColorModel::encode(const float* components, void* pixel) const
{
    uint32_t value = 0;
    for (unsigned int i = 0; i < m_nComponents; ++i) {
        // Float division: the truncation of the single-precision quotient is
        // what the model promises (1.0 over a scale of 1/255 gives 254).
        const float quotient = (components[i] - m_offsets[i]) / m_scales[i];
        const uint32_t field = static_cast<uint32_t>(static_cast<unsigned long long>(truncate(quotient)));
        // The mask cuts a quotient too wide for its field instead of clamping it, so 300 in an
        // 8-bit field keeps 44. It also keeps an empty field's bits out of the word.
        value |= (field << m_shifts[i]) & m_masks[i];
    }
    switch (m_storage) {
    case COLOR_MODEL_STORAGE_UNSIGNED_BYTE: {
        const uint8_t v = static_cast<uint8_t>(value);
        memcpy(pixel, &v, sizeof(v));
        break;
    }
    case COLOR_MODEL_STORAGE_UNSIGNED_SHORT: {
        const uint16_t v = static_cast<uint16_t>(value);
        memcpy(pixel, &v, sizeof(v));
        break;
    }
    case COLOR_MODEL_STORAGE_UNSIGNED_INT:
        memcpy(pixel, &value, sizeof(value));
        break;
    default:
        UTIL_ASSERT(0);
    }
}

unsigned int PackedRgbColorModel::getComponentSize(unsigned int componentNo) const
{
    UTIL_ASSERT(componentNo < getComponentCount());
    return m_componentSizes[componentNo];
}

}
