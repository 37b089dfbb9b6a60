#ifndef PLATFORM_VIEWPNG_VIEWPNG_H
#define PLATFORM_VIEWPNG_VIEWPNG_H

#include "view/NSView.h"

#include <string>

// Writes a view's presented frame as an 8-bit RGBA PNG file (for the host's
// view option and for tests). False, with the reason in `error` (may be
// null), when the image is empty or inconsistent or the file cannot be
// written (libpng removes a file it could not finish).
bool write_view_png(const ViewImage& image, const char* path, std::string* error);

#endif
