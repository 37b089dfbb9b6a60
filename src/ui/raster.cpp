/*
 * Allocates zeroed pixel memory for a rectangle in its colour model's layout, holds a reference to
 * that model for the raster's whole life, and finds each pixel by computing a byte offset from the
 * whole-pixel width and the model's pixel size. The copying constructor either copies the bytes as
 * they are or converts every pixel through sRGBA floats into the new model.
 */
#include "ui/raster.h"

#include "ui/colormodel.h"
#include "util/assert.h"

#include <cstdlib>
#include <cstring>

namespace ui {

namespace {

// Compared with the bounds' width and height in allocate; a size at or above it fails the
// assertion.
const double INT_LIMIT = 2147483648.0;

}

Raster::Raster(const Rectangle& bounds, ColorModel* colorModel)
    : m_colorModel(colorModel)
    , m_pixels(0)
    , m_bounds(bounds)
    , m_width(0)
    , m_height(0)
    , m_pixelBytes(0)
{
    UTIL_ASSERT(0 != colorModel);
    UTIL_ASSERT(bounds.width >= 0);
    UTIL_ASSERT(bounds.height >= 0);
    // Runs before the retain, but it already needs the model, because it reads the model's pixel
    // size.
    allocate();
    // The matching release is in the destructor.
    util::retain(m_colorModel, __FILE__);
}

Raster::Raster(const Raster& other, ColorModel* colorModel)
    : m_colorModel(0 != colorModel ? colorModel : other.m_colorModel)
    , m_pixels(0)
    , m_bounds(other.m_bounds)
    , m_width(0)
    , m_height(0)
    , m_pixelBytes(0)
{
    allocate();
    util::retain(m_colorModel, __FILE__);
    // With no model given, the layout is identical, so the bytes are copied; an empty raster skips
    // the copy, since its buffer is only the one placeholder byte.
    if (0 == colorModel) {
        if (0 != m_width && 0 != m_height) {
            memcpy(m_pixels, other.m_pixels, static_cast<std::size_t>(m_width) * m_height * m_pixelBytes);
        }
        return;
    }
    // Each pixel makes one decode and one encode call, so a 3 by 2 raster makes 6 of each.
    float rgba[4];
    for (int y = 0; y < m_height; ++y) {
        for (int x = 0; x < m_width; ++x) {
            other.m_colorModel->decodeSrgba(other.getPixel(x, y), rgba);
            m_colorModel->encodeSrgba(rgba, getPixel(x, y));
        }
    }
}

Raster::~Raster()
{
    util::release(m_colorModel, __FILE__);
    // Freed after the release; the memory was never shared, so the order between the two does not
    // matter.
    free(m_pixels);
}

void Raster::allocate()
{
    // Sizes can come from files and scripts: the whole-pixel size must be an
    // int and the byte count must not overflow. The memory is zeroed, so no
    // stale memory reaches the screen through pixels nobody set.
    UTIL_ASSERT(m_bounds.width < INT_LIMIT && m_bounds.height < INT_LIMIT);
    m_width = m_bounds.getWidth();
    m_height = m_bounds.getHeight();
    m_pixelBytes = m_colorModel->getPixelSizeInBytes();
    std::size_t bytes = 0;
    const bool overflow = __builtin_mul_overflow(static_cast<std::size_t>(m_width), static_cast<std::size_t>(m_height), &bytes)
                          || __builtin_mul_overflow(bytes, m_pixelBytes, &bytes);
    UTIL_ASSERT(!overflow);
    // At least one byte is requested, so an empty raster still gets memory that is not null.
    // Bounds 2.5 by 3 with 4-byte pixels give a width of 2, a height of 3 and 24 bytes.
    m_pixels = static_cast<unsigned char*>(calloc(bytes > 0 ? bytes : 1, 1));
    UTIL_ASSERT(0 != m_pixels);
}

void* Raster::getPixel(int x, int y)
{
    UTIL_ASSERT(0 <= x && x < m_bounds.width);
    UTIL_ASSERT(0 <= y && y < m_bounds.height);
    // A fractional size holds only its whole pixels.
    UTIL_ASSERT(x < m_width && y < m_height);
    // Pixel (1, 2) in a raster 5 pixels wide with 4-byte pixels lies at (2 * 5 + 1) * 4 = 44.
    return m_pixels + (static_cast<std::size_t>(y) * m_width + x) * m_pixelBytes;
}

const void* Raster::getPixel(int x, int y) const
{
    UTIL_ASSERT(0 <= x && x < m_bounds.width);
    UTIL_ASSERT(0 <= y && y < m_bounds.height);
    // A fractional size holds only its whole pixels.
    UTIL_ASSERT(x < m_width && y < m_height);
    return m_pixels + (static_cast<std::size_t>(y) * m_width + x) * m_pixelBytes;
}

void* Raster::getPixelRow(int y)
{
    UTIL_ASSERT(0 <= y && y < m_bounds.height);
    UTIL_ASSERT(y < m_height);
    return m_pixels + static_cast<std::size_t>(y) * m_width * m_pixelBytes;
}

const void* Raster::getPixelRow(int y) const
{
    UTIL_ASSERT(0 <= y && y < m_bounds.height);
    UTIL_ASSERT(y < m_height);
    return m_pixels + static_cast<std::size_t>(y) * m_width * m_pixelBytes;
}

void Raster::setPixel(int x, int y, const float* components)
{
    // Uses encode, not encodeSrgba, so the components go into the pixel unconverted.
    m_colorModel->encode(components, getPixel(x, y));
}

}
