#include "viewpng/viewpng.h"

#include <png.h>

#include <cstring>

namespace {

bool fail(std::string* error, const std::string& message)
{
    if (error) {
        *error = message;
    }
    return false;
}

}

bool write_view_png(const ViewImage& image, const char* path, std::string* error)
{
    if (!path) {
        return fail(error, "no file name");
    }
    if (image.width <= 0 || image.height <= 0) {
        return fail(error, "the view has presented no pixels");
    }
    const unsigned long long rowBytes = static_cast<unsigned long long>(image.width) * 4;
    if (rowBytes > 0x7fffffffULL
        || rowBytes * static_cast<unsigned long long>(image.height) != image.rgba.size()) {
        return fail(error, "the image's size does not match its pixels");
    }
    png_image png;
    std::memset(&png, 0, sizeof(png));
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&png, path, 0, image.rgba.data(), static_cast<png_int_32>(rowBytes), 0)) {
        return fail(error, std::string("cannot write ") + path + ": " + png.message);
    }
    return true;
}
