/*
 * Keeps a private, zero-terminated copy of a pixel format attribute list. Both constructors and
 * the assignment go through copy. copy measures the list up to its first 0 word, asserts that each
 * integer attribute has its value word, and allocates count + 1 words. getValues walks the copy
 * attribute by attribute, stepping over value words.
 */
#include "ui/pixelformat.h"

#include "util/assert.h"

namespace ui {

PixelFormat::PixelFormat(const PixelFormatAttribute* attributes)
    : m_attributes(0)
    , m_count(copy(attributes, &m_attributes))
{
}

PixelFormat::PixelFormat(const PixelFormat& other)
    : m_attributes(0)
    , m_count(copy(other.m_attributes, &m_attributes))
{
}

PixelFormat& PixelFormat::operator=(const PixelFormat& other)
{
    if (this != &other) {
        PixelFormatAttribute* attributes = 0;
        // Copies before deleting the old array, so a failing allocation leaves this format
        // unchanged.
        const unsigned int count = copy(other.m_attributes, &attributes);
        delete[] m_attributes;
        m_attributes = attributes;
        m_count = count;
    }
    return *this;
}

PixelFormat::~PixelFormat()
{
    delete[] m_attributes;
}

void PixelFormat::getValues(PixelFormatAttribute attribute, int* value) const
{
    UTIL_ASSERT(0 != value);
    if (isBoolean(attribute)) {
        *value = 0;
    }
    // Steps over an integer attribute's value word, so in {COLOR_SIZE, 6, 0} the value 6 is never
    // taken for DOUBLE_BUFFER, whose number it shares.
    for (unsigned int i = 0; i < m_count; i += isInteger(m_attributes[i]) ? 2 : 1) {
        if (attribute != m_attributes[i]) {
            continue;
        }
        if (isBoolean(attribute)) {
            *value = 1;
        } else if (isInteger(attribute)) {
            *value = static_cast<int>(m_attributes[i + 1]);
        }
        return;
    }
}

bool PixelFormat::isInteger(PixelFormatAttribute attribute)
{
    switch (attribute) {
    case PIXEL_FORMAT_ATTRIBUTE_ALPHA_SIZE:
    case PIXEL_FORMAT_ATTRIBUTE_COLOR_SIZE:
    case PIXEL_FORMAT_ATTRIBUTE_DEPTH_SIZE:
    case PIXEL_FORMAT_ATTRIBUTE_SAMPLE_BUFFERS:
    case PIXEL_FORMAT_ATTRIBUTE_SAMPLES:
    case PIXEL_FORMAT_ATTRIBUTE_STENCIL_SIZE:
        return true;
    default:
        return false;
    }
}

bool PixelFormat::isBoolean(PixelFormatAttribute attribute)
{
    return PIXEL_FORMAT_ATTRIBUTE_DOUBLE_BUFFER == attribute;
}

unsigned int PixelFormat::copy(const PixelFormatAttribute* attributes, PixelFormatAttribute** out)
{
    UTIL_ASSERT(0 != out);
    // The first 0 word ends the list, also where a value should stand, so
    // that a list missing its last value is never read past its end.
    unsigned int nAttributes = 0;
    // Null, or a list that starts with 0, gives count 0 and an array holding only the terminator.
    if (0 != attributes) {
        while (0 != attributes[nAttributes]) {
            ++nAttributes;
        }
    }
    for (unsigned int iAttribute = 0; iAttribute < nAttributes; ++iAttribute) {
        if (isInteger(attributes[iAttribute])) {
            // {DEPTH_SIZE, 0} counts one word, so its integer attribute has no value before the
            // end and fails here.
            UTIL_ASSERT(iAttribute < nAttributes - 1);
            ++iAttribute;
        }
    }
    *out = new PixelFormatAttribute[nAttributes + 1];
    for (unsigned int i = 0; i < nAttributes; ++i) {
        (*out)[i] = attributes[i];
    }
    (*out)[nAttributes] = static_cast<PixelFormatAttribute>(0);
    return nAttributes;
}

}
