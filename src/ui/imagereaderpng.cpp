/*
 * Reads PNG files into buffered images. read opens the file and checks its signature, then sets up
 * libpng's structures. decode_png turns the file into heap rows of 8-bit RGB or RGBA, and read
 * destroys the libpng structures. Finally read copies the rows bottom-up into a new image and
 * frees them. PngRead carries the file, the libpng handles and the rows across libpng's error
 * longjmp, so read can free whatever was allocated however decoding ends.
 */
#include "ui/imagereaderpng.h"

#include "ui/bufferedimage.h"
#include "ui/componentrgbcolormodel.h"
#include "ui/linearrgbcolorspace.h"
#include "util/file.h"
#include "util/ref.h"

#include <png.h>

#include <csetjmp>
#include <cstdlib>

namespace ui {

namespace {

// Length of the PNG signature: openFileIfReadable reads these bytes, and png_set_sig_bytes tells
// libpng to skip them.
const std::size_t SIGNATURE_SIZE = 8;

// Everything the decoding step hands back, kept in the caller's frame so
// that it survives libpng's longjmp on an error.
struct PngRead {
    FILE* file;
    png_structp png;
    png_infop info;
    png_infop endInfo;
    // One malloc'd buffer per row, top row first. nRows counts the slots of the array, so
    // free_rows can free a partly filled set.
    png_bytep* rows;
    png_uint_32 nRows;
    png_uint_32 width;
    png_uint_32 height;
    bool hasAlpha;
};

// A second call does nothing, because rows is reset to null.
void free_rows(PngRead* state)
{
    if (0 == state->rows) {
        return;
    }
    for (png_uint_32 iRow = 0; iRow < state->nRows; ++iRow) {
        free(state->rows[iRow]);
    }
    free(state->rows);
    state->rows = 0;
    state->nRows = 0;
}

// Decodes into rows of 8-bit RGB or RGBA. libpng leaves through longjmp on
// any error, so nothing here may own an object with a destructor; false
// means libpng gave up (it has reported why).
bool decode_png(PngRead* state)
{
    png_structp png = state->png;
    png_infop info = state->info;
    // Each libpng error jumps back here, and the function returns false. Results go through state
    // rather than locals, so they survive the jump.
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    // A width or height above MAX_SIDE makes png_read_info fail through the error path, before any
    // rows are allocated.
    png_set_user_limits(png, ImageReaderPng::MAX_SIDE, ImageReaderPng::MAX_SIDE);
    png_init_io(png, state->file);
    // openFileIfReadable has already consumed the signature, so libpng must not expect it in the
    // stream.
    png_set_sig_bytes(png, static_cast<int>(SIGNATURE_SIZE));
    png_read_info(png, info);

    const int fileColorType = png_get_color_type(png, info);
    // Grey becomes RGB, a palette becomes RGB, tRNS becomes a full alpha channel, and 16-bit
    // samples become 8-bit. For example, 16-bit grey with alpha ends as 8-bit RGBA.
    if (PNG_COLOR_TYPE_GRAY == fileColorType || PNG_COLOR_TYPE_GRAY_ALPHA == fileColorType) {
        png_set_gray_to_rgb(png);
    }
    if (PNG_COLOR_TYPE_PALETTE == fileColorType) {
        png_set_palette_to_rgb(png);
    }
    if (png_get_valid(png, info, PNG_INFO_tRNS)) {
        png_set_tRNS_to_alpha(png);
    }
    if (16 == png_get_bit_depth(png, info)) {
        png_set_strip_16(png);
    }
    // Makes png_read_image deinterlace interlaced files into whole rows.
    png_set_interlace_handling(png);
    // After this call the info reports the transformed format, which the checks below test.
    png_read_update_info(png, info);

    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    const png_size_t nRowBytes = png_get_rowbytes(png, info);
    const int colorType = png_get_color_type(png, info);
    const int bitDepth = png_get_bit_depth(png, info);
    // The file decides all of these, so a surprise is a bad file, not a
    // broken contract.
    if (!(PNG_COLOR_TYPE_RGB == colorType || PNG_COLOR_TYPE_RGBA == colorType) || 8 != bitDepth) {
        png_error(png, "unexpected pixel format after transformation");
    }
    const bool hasAlpha = PNG_COLOR_TYPE_RGBA == colorType;
    // Widened to 64 bits, so the product cannot wrap before the comparison.
    if (static_cast<unsigned long long>(width) * height > ImageReaderPng::MAX_PIXELS) {
        png_error(png, "image has too many pixels");
    }
    // Each row should hold 3 bytes per pixel, or 4 with alpha: a 10-pixel RGBA row is 40 bytes.
    if (nRowBytes != static_cast<png_size_t>(width) * (hasAlpha ? 4 : 3)) {
        png_error(png, "unexpected row size");
    }
    state->width = width;
    state->height = height;
    state->hasAlpha = hasAlpha;

    // At least one slot, because calloc of zero bytes may return null, which would be taken for
    // running out of memory.
    state->rows = static_cast<png_bytep*>(calloc(height > 0 ? height : 1, sizeof(png_bytep)));
    if (0 == state->rows) {
        png_error(png, "out of memory");
    }
    // Set before the rows are filled, so a failure midway still lets free_rows free the rows made
    // so far; the remaining slots are null from calloc.
    state->nRows = height;
    for (png_uint_32 iRow = 0; iRow < height; ++iRow) {
        state->rows[iRow] = static_cast<png_bytep>(malloc(nRowBytes > 0 ? nRowBytes : 1));
        if (0 == state->rows[iRow]) {
            png_error(png, "out of memory");
        }
    }
    png_read_image(png, state->rows);
    // Reads the chunks after the image data into endInfo.
    png_read_end(png, state->endInfo);
    return true;
}

}

const unsigned int ImageReaderPng::MAX_SIDE;
const unsigned long ImageReaderPng::MAX_PIXELS;

ImageReaderPng::ImageReaderPng(const char* fileName)
    : ImageReader(fileName)
{
}

bool ImageReaderPng::isReadable(const char* path)
{
    // Opens the file only to check its signature; read opens the file again to decode it.
    FILE* file = openFileIfReadable(path);
    if (0 == file) {
        return false;
    }
    fclose(file);
    return true;
}

FILE* ImageReaderPng::openFileIfReadable(const char* path)
{
    if (0 == path) {
        return 0;
    }
    // The path may come from a description: a FIFO or a device there must
    // not stop the view's creation.
    FILE* file = util::open_regular_file(path);
    if (0 == file) {
        return 0;
    }
    png_byte signature[SIGNATURE_SIZE];
    // A short read, as with a file under 8 bytes, or a mismatch rejects the file and closes it. On
    // success the stream stands just after the signature.
    if (SIGNATURE_SIZE != fread(signature, 1, SIGNATURE_SIZE, file) || 0 != png_sig_cmp(signature, 0, SIGNATURE_SIZE)) {
        fclose(file);
        return 0;
    }
    return file;
}

Image* ImageReaderPng::read()
{
    FILE* file = openFileIfReadable(getFileName());
    if (0 == file) {
        return 0;
    }
    // Zero-initialised, so rows is null and nRows is 0 until decode_png allocates; free_rows
    // relies on this.
    PngRead state = {};
    state.file = file;
    state.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, 0, 0, 0);
    if (0 == state.png) {
        fclose(file);
        return 0;
    }
    state.info = png_create_info_struct(state.png);
    state.endInfo = png_create_info_struct(state.png);
    if (0 == state.info || 0 == state.endInfo) {
        // Only the structs that were created are passed; a null argument tells libpng there is
        // nothing to free.
        png_destroy_read_struct(&state.png, 0 != state.info ? &state.info : 0,
                                0 != state.endInfo ? &state.endInfo : 0);
        fclose(file);
        return 0;
    }
    const bool decoded = decode_png(&state);
    // The libpng structures go whether or not decoding succeeded; the rows are separate heap
    // memory and outlive them.
    png_destroy_read_struct(&state.png, &state.info, &state.endInfo);
    if (!decoded) {
        free_rows(&state);
        fclose(file);
        return 0;
    }

    // Each Ref adopts a new object, so this function's references end when read returns.
    const util::Ref<ColorSpace> colorSpace = util::adopt<ColorSpace>(new LinearRgbColorSpace());
    const util::Ref<ColorModel> colorModel =
        util::adopt<ColorModel>(new ComponentRgbColorModel(colorSpace.get(), COLOR_MODEL_STORAGE_BYTE, state.hasAlpha));
    const int width = static_cast<int>(state.width);
    const int height = static_cast<int>(state.height);
    BufferedImage* image = new BufferedImage(width, height, colorModel.get());

    const int nChannels = state.hasAlpha ? 4 : 3;
    for (int iRow = 0; iRow < height; ++iRow) {
        const png_bytep row = state.rows[iRow];
        // File rows run top down and the image is filled bottom up, so file row 0 of a 4-row image
        // goes to y 3.
        const int y = height - 1 - iRow;
        for (int x = 0; x < width; ++x) {
            const png_bytep p = row + x * nChannels;
            // Files without alpha get 255, fully opaque for 8-bit channels.
            const unsigned int alpha = state.hasAlpha ? p[3] : 255u;
            image->setPixel(x, y, static_cast<unsigned int>(p[0]), static_cast<unsigned int>(p[1]),
                            static_cast<unsigned int>(p[2]), alpha);
        }
    }
    free_rows(&state);
    fclose(file);
    return image;
}

}
