/*
 * Holds copies of FreeType bitmap glyphs, each with a pen position, and turns each glyph into
 * metrics, pixel bounds or a raster. addGlyph places each copy at the previous glyph's position
 * plus that glyph's whole-pixel advance, so positions follow glyph order. The destructor frees the
 * copies. getGlyphRaster converts a bitmap in any of four pixel modes into a white raster whose
 * alpha is the coverage.
 */
#include "ui/freetypeglyphvector.h"

#include "ui/linearrgbcolorspace.h"
#include "ui/packedrgbcolormodel.h"
#include "ui/raster.h"
#include "util/assert.h"
#include "util/ref.h"

#include <cstdlib>

namespace ui {

FreeTypeGlyphVector::~FreeTypeGlyphVector()
{
    // Frees only the copies made in addGlyph; the glyphs passed in stay the caller's.
    for (FT_Glyph glyph : m_glyphs) {
        FT_Done_Glyph(glyph);
    }
}

unsigned int FreeTypeGlyphVector::getGlyphCount() const
{
    return static_cast<unsigned int>(m_glyphs.size());
}

void FreeTypeGlyphVector::addGlyph(FT_Glyph glyph)
{
    UTIL_ASSERT(FT_GLYPH_FORMAT_BITMAP == glyph->format);
    // The vector owns the copy, so the caller may free its own glyph right after the call.
    FT_Glyph copy = 0;
    const FT_Error error = FT_Glyph_Copy(glyph, &copy);
    UTIL_ASSERT(0 == error);
    Point position(0, 0);
    // The first glyph sits at (0, 0). With advances of 10.5 and 7.9 pixels, the next glyphs sit at
    // x 10 and 17.
    if (!m_glyphs.empty()) {
        const FT_Glyph previous = m_glyphs.back();
        position = m_positions.back();
        // 16.16 fixed point, truncated toward zero to whole pixels.
        position.translate(static_cast<double>(previous->advance.x / 65536),
                           static_cast<double>(previous->advance.y / 65536));
    }
    m_glyphs.push_back(copy);
    m_positions.push_back(position);
}

GlyphMetrics FreeTypeGlyphVector::getGlyphMetrics(unsigned int glyphNo) const
{
    UTIL_ASSERT(glyphNo < m_glyphs.size());
    const FT_Glyph glyph = m_glyphs[glyphNo];
    FT_BBox box;
    // FT_GLYPH_BBOX_PIXELS gives the box in integer pixels relative to the pen, y upwards, so xMin
    // is negative for glyphs that reach left of the pen.
    FT_Glyph_Get_CBox(glyph, FT_GLYPH_BBOX_PIXELS, &box);
    const Rectangle bounds(static_cast<double>(box.xMin), static_cast<double>(box.yMin),
                           static_cast<double>(box.xMax - box.xMin), static_cast<double>(box.yMax - box.yMin));
    // Unlike the positions, the advance keeps its fraction: 10.5 pixels stays 10.5 here.
    return GlyphMetrics(bounds, static_cast<float>(glyph->advance.x) / 65536.0f,
                        static_cast<float>(glyph->advance.y) / 65536.0f);
}

Rectangle FreeTypeGlyphVector::getGlyphPixelBounds(unsigned int glyphNo, const Point& position) const
{
    UTIL_ASSERT(glyphNo < m_glyphs.size());
    Rectangle bounds = getGlyphMetrics(glyphNo).getBounds();
    const Point& own = m_positions[glyphNo];
    // The glyph box is moved by the caller's position plus the glyph's own pen position.
    bounds.translate(position.x + own.x, position.y + own.y);
    return bounds;
}

Point FreeTypeGlyphVector::getGlyphPosition(unsigned int glyphNo) const
{
    UTIL_ASSERT(glyphNo < m_positions.size());
    return m_positions[glyphNo];
}

Raster* FreeTypeGlyphVector::getGlyphRaster(unsigned int glyphNo) const
{
    UTIL_ASSERT(glyphNo < m_glyphs.size());
    const FT_Glyph glyph = m_glyphs[glyphNo];
    UTIL_ASSERT(FT_GLYPH_FORMAT_BITMAP == glyph->format);
    const FT_BitmapGlyph bitmapGlyph = reinterpret_cast<FT_BitmapGlyph>(glyph);
    const FT_Bitmap& bitmap = bitmapGlyph->bitmap;
    const int rows = static_cast<int>(bitmap.rows);
    const int width = static_cast<int>(bitmap.width);

    unsigned int bitsPerPixel = 0;
    unsigned int fullValue = 0;
    switch (bitmap.pixel_mode) {
    case FT_PIXEL_MODE_MONO:
        bitsPerPixel = 1;
        fullValue = 1;
        break;
    case FT_PIXEL_MODE_GRAY:
        bitsPerPixel = 8;
        fullValue = 255;
        break;
    case FT_PIXEL_MODE_GRAY2:
        bitsPerPixel = 2;
        fullValue = 3;
        break;
    case FT_PIXEL_MODE_GRAY4:
        bitsPerPixel = 4;
        fullValue = 15;
        break;
    default:
        UTIL_ASSERT(0);
    }

    const util::Ref<ColorSpace> colorSpace = util::adopt<ColorSpace>(new LinearRgbColorSpace());
    const util::Ref<ColorModel> colorModel = util::adopt<ColorModel>(new PackedRgbColorModel(
        colorSpace.get(), COLOR_MODEL_STORAGE_UNSIGNED_INT, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000, true));
    // top is the height of the bitmap's top row above the baseline, so the box starts rows below
    // it. With top 10 and 12 rows, y runs from -2 up to 10.
    Raster* raster = new Raster(Rectangle(bitmapGlyph->left, bitmapGlyph->top - rows, width, rows), colorModel.get());

    const unsigned int pitch = static_cast<unsigned int>(std::abs(bitmap.pitch));
    const unsigned int mask = (1u << bitsPerPixel) - 1u;
    // Colour stays white and only alpha changes, so colour modulation can tint the glyph.
    float components[4] = {1.0f, 1.0f, 1.0f, 0.0f};
    for (int r = 0; r < rows; ++r) {
        const unsigned char* row = bitmap.buffer + static_cast<std::size_t>(r) * pitch;
        for (int c = 0; c < width; ++c) {
            // Most significant bits first.
            const unsigned int bit = static_cast<unsigned int>(c) * bitsPerPixel;
            // With 2 bits per pixel, column 5 starts at bit 10: byte 1, shifted right by 4, masked
            // with 3.
            const unsigned int shift = 8u - bitsPerPixel - bit % 8u;
            const unsigned int value = (row[bit / 8u] >> shift) & mask;
            // Scaled by the mode's full value, so a 4-bit value of 15 gives 1.0 and 5 gives about
            // 0.33.
            components[3] = static_cast<float>(value) / static_cast<float>(fullValue);
            // Bitmap rows run top down and raster rows bottom up, so bitmap row 0 goes to raster
            // row rows - 1.
            raster->setPixel(c, rows - 1 - r, components);
        }
    }
    return raster;
}

}
