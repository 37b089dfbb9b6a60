/*
 * Implements a colour model whose pixels hold red, green, blue and an optional alpha, each in one
 * storage unit of a single shared type, laid end to end. The constructor checks its arguments and
 * works out the pixel size before the base ColorModel is built. decode and encode then walk the
 * components one unit at a time, converting between each storage type and floats through
 * memcpy-based load and store helpers.
 */
#include "ui/componentrgbcolormodel.h"

#include "util/assert.h"

#include <cstdint>
#include <cstring>

namespace ui {

namespace {

// Checked before the base model is built, which needs the size.
unsigned int pixel_size(ColorSpace* colorSpace, ColorModelStorage storage, bool hasAlpha)
{
    // pixel_size runs inside the member initializer, so these checks fire before ColorModel ever
    // receives the arguments.
    UTIL_ASSERT(0 != colorSpace);
    UTIL_ASSERT(COLOR_SPACE_GROUP_RGB == colorSpace->getGroup());
    UTIL_ASSERT(storage < COLOR_MODEL_STORAGE__count);
    // The result counts bits: 3 or 4 components times 8 bits per byte of the unit. For example, a
    // 2-byte unit with alpha gives 32 × 2 = 64 bits, four components of 16 bits each.
    return (hasAlpha ? 32u : 24u) * static_cast<unsigned int>(COLOR_MODEL_STORAGE_SIZE[storage]);
}

// Copying through memcpy lets a component be read from any byte offset without alignment or
// aliasing problems.
template <typename T>
T load(const unsigned char* bytes)
{
    T value;
    memcpy(&value, bytes, sizeof(T));
    return value;
}

template <typename T>
void store(unsigned char* bytes, T value)
{
    memcpy(bytes, &value, sizeof(T));
}

}

ComponentRgbColorModel::ComponentRgbColorModel(ColorSpace* colorSpace, ColorModelStorage storage,
                                               bool hasAlpha)
    : ColorModel(colorSpace, storage, pixel_size(colorSpace, storage, hasAlpha), hasAlpha ? 4 : 3,
                 hasAlpha)
{
}

void ComponentRgbColorModel::decode(const void* pixel, float* components) const
{
    const unsigned char* bytes = static_cast<const unsigned char*>(pixel);
    if (!(m_storage < COLOR_MODEL_STORAGE__count)) {
        UTIL_ASSERT(0);
    }
    const unsigned int size = static_cast<unsigned int>(COLOR_MODEL_STORAGE_SIZE[m_storage]);
    // bytes advances by one storage unit per component, so component i starts at i × size.
    for (unsigned int i = 0; i < m_nComponents; ++i, bytes += size) {
        switch (m_storage) {
        case COLOR_MODEL_STORAGE_BYTE:
            // Signed values divide by their positive maximum, so -128 decodes to about -1.008
            // rather than exactly -1.
            components[i] = static_cast<float>(load<int8_t>(bytes)) / 127.0f;
            break;
        case COLOR_MODEL_STORAGE_FLOAT:
            components[i] = load<float>(bytes);
            break;
        case COLOR_MODEL_STORAGE_INT:
            // The division is done in double so that the full 32 bits of the integer count before
            // rounding to float.
            components[i] = static_cast<float>(static_cast<double>(load<int32_t>(bytes)) / 2147483647.0);
            break;
        case COLOR_MODEL_STORAGE_SHORT:
            components[i] = static_cast<float>(load<int16_t>(bytes)) / 32767.0f;
            break;
        case COLOR_MODEL_STORAGE_UNSIGNED_BYTE:
            // 255 decodes to 1.0, and 128 decodes to about 0.502.
            components[i] = static_cast<float>(load<uint8_t>(bytes)) / 255.0f;
            break;
        case COLOR_MODEL_STORAGE_UNSIGNED_INT:
            components[i] = static_cast<float>(static_cast<double>(load<uint32_t>(bytes)) / 4294967295.0);
            break;
        case COLOR_MODEL_STORAGE_UNSIGNED_SHORT:
            components[i] = static_cast<float>(load<uint16_t>(bytes)) / 65535.0f;
            break;
        default:
            UTIL_ASSERT(0);
        }
    }
}

void ComponentRgbColorModel::encode(const float* components, void* pixel) const
{
    unsigned char* bytes = static_cast<unsigned char*>(pixel);
    if (!(m_storage < COLOR_MODEL_STORAGE__count)) {
        UTIL_ASSERT(0);
    }
    const unsigned int size = static_cast<unsigned int>(COLOR_MODEL_STORAGE_SIZE[m_storage]);
    // Truncated toward zero, not clamped: a value out of range wraps within
    // the storage unit, computed without undefined conversions.
    for (unsigned int i = 0; i < m_nComponents; ++i, bytes += size) {
        // A round trip can lose a step: 0.5 in an unsigned byte gives 127.5, stored as 127, which
        // decodes back to about 0.498.
        const float value = components[i];
        switch (m_storage) {
        case COLOR_MODEL_STORAGE_BYTE:
            store(bytes, static_cast<int8_t>(truncate(value * 127.0f)));
            break;
        case COLOR_MODEL_STORAGE_FLOAT:
            store(bytes, value);
            break;
        case COLOR_MODEL_STORAGE_INT:
            // The product is formed in double, because a float cannot hold 2147483647 exactly.
            store(bytes, static_cast<int32_t>(truncate(static_cast<double>(value) * 2147483647.0)));
            break;
        case COLOR_MODEL_STORAGE_SHORT:
            store(bytes, static_cast<int16_t>(truncate(value * 32767.0f)));
            break;
        case COLOR_MODEL_STORAGE_UNSIGNED_BYTE:
            store(bytes, static_cast<uint8_t>(truncate(value * 255.0f)));
            break;
        case COLOR_MODEL_STORAGE_UNSIGNED_INT:
            store(bytes, static_cast<uint32_t>(truncate(static_cast<double>(value) * 4294967295.0)));
            break;
        case COLOR_MODEL_STORAGE_UNSIGNED_SHORT:
            store(bytes, static_cast<uint16_t>(truncate(value * 65535.0f)));
            break;
        default:
            UTIL_ASSERT(0);
        }
    }
}

// Every component shares one storage type, so the answer is the same for every componentNo; the
// index is only range-checked.
unsigned int ComponentRgbColorModel::getComponentSize(unsigned int componentNo) const
{
    UTIL_ASSERT(componentNo < getComponentCount());
    return static_cast<unsigned int>(COLOR_MODEL_STORAGE_SIZE[m_storage]);
}

}
