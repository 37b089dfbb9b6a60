#ifndef UI_DIMENSION_H
#define UI_DIMENSION_H

#include "ui/arithmetic.h"
#include "ui/clampint.h"

namespace ui {

// A size. Fields are public: scripts read and write them as attributes.
class Dimension {
public:
    // The size of anything that has no upper bound.
    static constexpr double MAX_WIDTH = 1000000.0;
    static constexpr double MAX_HEIGHT = 1000000.0;

    Dimension()
        : width(0)
        , height(0)
    {
    }
    Dimension(int width, int height)
        : width(width)
        , height(height)
    {
    }
    Dimension(double width, double height)
        : width(width)
        , height(height)
    {
    }
    template <typename W, typename H, _EnableIfMixed<W, H> = 0>
    Dimension(W width, H height)
        : width(static_cast<double>(width))
        , height(static_cast<double>(height))
    {
    }

    // Truncated toward zero; beyond int's range the nearest int, NaN 0.
    int getWidth() const { return clamp_to_int(width); }
    int getHeight() const { return clamp_to_int(height); }

    void setSize(int width, int height) { setSize(static_cast<double>(width), static_cast<double>(height)); }
    void setSize(double width, double height)
    {
        this->width = width;
        this->height = height;
    }
    template <typename W, typename H, _EnableIfMixed<W, H> = 0>
    void setSize(W width, H height)
    {
        setSize(static_cast<double>(width), static_cast<double>(height));
    }

    bool operator==(const Dimension& other) const { return width == other.width && height == other.height; }
    bool operator!=(const Dimension& other) const { return !(*this == other); }

    double width;
    double height;
};

}

#endif
