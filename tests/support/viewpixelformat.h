#ifndef TESTS_SUPPORT_VIEWPIXELFORMAT_H
#define TESTS_SUPPORT_VIEWPIXELFORMAT_H

#include "ui/pixelformat.h"

namespace qorvtest {

// The list every native view asks for: window, double buffer, accelerated,
// offline renderers, colour size 24, alpha size 8.
inline const ui::PixelFormatAttribute VIEW_ATTRIBUTES[] = {
    ui::PIXEL_FORMAT_ATTRIBUTE_WINDOW,
    ui::PIXEL_FORMAT_ATTRIBUTE_DOUBLE_BUFFER,
    ui::PIXEL_FORMAT_ATTRIBUTE_ACCELERATED,
    ui::PIXEL_FORMAT_ATTRIBUTE_ALLOW_OFFLINE_RENDERERS,
    ui::PIXEL_FORMAT_ATTRIBUTE_COLOR_SIZE,
    static_cast<ui::PixelFormatAttribute>(24),
    ui::PIXEL_FORMAT_ATTRIBUTE_ALPHA_SIZE,
    static_cast<ui::PixelFormatAttribute>(8),
    static_cast<ui::PixelFormatAttribute>(0)};

}

#endif
