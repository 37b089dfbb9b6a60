#ifndef UI_RASTER_H
#define UI_RASTER_H

#include "ui/rectangle.h"

#include <cstddef>

namespace ui {

class ColorModel;

// Pixel memory of a rectangle in a colour model's layout: rows one after the
// other from row 0, no padding. The bounds' x and y only say where the raster
// lies in a larger picture; pixels are addressed from (0, 0). Owned by one
// holder; copied only through the copying constructor.
class Raster {
public:
    Raster(const Rectangle& bounds, ColorModel* colorModel);
    // With a model, every pixel is converted through sRGBA into it; without,
    // the other raster's model and bytes are copied.
    explicit Raster(const Raster& other, ColorModel* colorModel = 0);
    Raster& operator=(const Raster&) = delete;
    ~Raster();

    const Rectangle& getBounds() const { return m_bounds; }
    ColorModel* getColorModel() const { return m_colorModel; }
    int getMinX() const { return m_bounds.getX(); }
    int getMinY() const { return m_bounds.getY(); }
    int getWidth() const { return m_width; }
    int getHeight() const { return m_height; }

    void* getPixel(int x, int y);
    const void* getPixel(int x, int y) const;
    void* getPixelRow(int y);
    const void* getPixelRow(int y) const;
    // Raw colour-model components, without sRGB conversion.
    void setPixel(int x, int y, const float* components);

private:
    void allocate();

    ColorModel* m_colorModel;
    unsigned char* m_pixels;
    Rectangle m_bounds;
    // The bounds' size as whole pixels, checked once.
    int m_width;
    int m_height;
    std::size_t m_pixelBytes;
};

}

#endif
