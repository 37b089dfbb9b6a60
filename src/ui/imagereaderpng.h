#ifndef UI_IMAGEREADERPNG_H
#define UI_IMAGEREADERPNG_H

#include "ui/imagereader.h"

#include <cstdio>

namespace ui {

// PNG files through libpng. Every colour type and bit depth is turned into
// 8-bit RGB or RGBA and stored bottom row first in signed-byte components.
class ImageReaderPng : public ImageReader {
public:
    // Files claiming more than this many pixels, or a side above
    // MAX_SIDE, are refused before anything is allocated for their rows.
    static const unsigned int MAX_SIDE = 16384;
    static const unsigned long MAX_PIXELS = 4096ul * 4096ul;

    explicit ImageReaderPng(const char* fileName);

    // Null on any failure: a missing, non-PNG, corrupt, truncated or
    // oversized file. libpng reports its own errors on the standard error
    // stream.
    Image* read() override;

    static bool isReadable(const char* path);
    // The file opened for binary reading and positioned after the 8-byte PNG
    // signature, or null.
    static FILE* openFileIfReadable(const char* path);
};

}

#endif
