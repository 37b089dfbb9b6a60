#ifndef PLATFORM_VIEWPNG_VIEWPNG_H
#define PLATFORM_VIEWPNG_VIEWPNG_H

#include "view/NSView.h"

#include <string>

// Writes a view's presented frame as an 8-bit RGBA PNG file (for the host's
// view option and for tests). The image is written to a new file in the
// path's folder, which is renamed to the path once complete and flushed.
// False, with the reason in `error` (may be null), when the image is empty
// or inconsistent, when the path names something other than a regular file,
// or when the file cannot be written: what the path named is then left as it
// was, and no new file is left behind.
bool write_view_png(const ViewImage& image, const char* path, std::string* error);

// Whether write_view_png could write to the path now: it names a regular file
// or nothing, and a new file can be made beside it (one is made and removed).
// False, with the reason in `error` (may be null), as there. For a caller
// that would rather fail before long work than after it.
bool can_write_view_png(const char* path, std::string* error);

#endif
