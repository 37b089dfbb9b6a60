/*
 * Stores an image as a grid of raster tiles that share the image's colour model, either one
 * supplied by the caller or a packed 32-bit RGB model built here. Single pixels are reached
 * through the grid; every write checks a tile out with getWritableTile, tells tile listeners,
 * encodes the colour into the tile and checks it back in. setData copies another raster pixel by
 * pixel through sRGBA, so differing colour models convert.
 */
#include "ui/bufferedimage.h"

#include "ui/bufferedimageproducer.h"
#include "ui/color.h"
#include "ui/linearrgbcolorspace.h"
#include "ui/packedrgbcolormodel.h"
#include "ui/raster.h"
#include "util/assert.h"
#include "util/ref.h"

#include <cmath>

namespace ui {

namespace {

ColorModel* create_packed_model(bool hasAlpha)
{
    const util::Ref<ColorSpace> colorSpace = util::adopt<ColorSpace>(new LinearRgbColorSpace());
    // Masks place red, green and blue in successive bytes below the alpha byte of each unsigned
    // int; the local Ref drops this function's reference to the colour space on return.
    return new PackedRgbColorModel(colorSpace.get(), COLOR_MODEL_STORAGE_UNSIGNED_INT, 0xff0000, 0xff00, 0xff,
                                   0xff000000, hasAlpha);
}

int tile_count(int size)
{
    // Rounds up: a size of 0 gives no tiles, and one pixel past a multiple of TILE_SIZE adds a
    // partial tile.
    return size / BufferedImage::TILE_SIZE + (0 != size % BufferedImage::TILE_SIZE ? 1 : 0);
}

}

const int BufferedImage::TILE_SIZE;

// The type is not consulted; the image always gets the packed model with alpha.
BufferedImage::BufferedImage(int width, int height, BufferedImageType)
    : BufferedImage(width, height, 0, true)
{
}

// A null model falls back to the packed model without alpha.
BufferedImage::BufferedImage(int width, int height, ColorModel* model)
    : BufferedImage(width, height, model, false)
{
}

BufferedImage::BufferedImage(int width, int height, ColorModel* model, bool alphaWithoutModel)
    : m_source(0)
    , m_colorModel(0)
    , m_tiles(0)
    , m_writeLocks(0)
    , m_nLockedTiles(0)
    , m_width(width)
    , m_height(height)
{
    m_nTiles[0] = 0;
    m_nTiles[1] = 0;
    UTIL_ASSERT(width >= 0);
    UTIL_ASSERT(height >= 0);
    // A supplied model gets its own reference, so both paths leave one to release in the
    // destructor.
    if (0 != model) {
        util::retain(model, __FILE__);
        m_colorModel = model;
    } else {
        m_colorModel = create_packed_model(alphaWithoutModel);
    }
    createTiles(width, height);
}

BufferedImage::~BufferedImage()
{
    // Tiles are freed row by row, each row's pointer and lock arrays after the tiles in it; the
    // grid counts bound the loops, so an empty image frees only the outer arrays.
    delete m_source;
    for (int tileY = 0; tileY < m_nTiles[1]; ++tileY) {
        for (int tileX = 0; tileX < m_nTiles[0]; ++tileX) {
            delete m_tiles[tileY][tileX];
        }
        delete[] m_tiles[tileY];
        delete[] m_writeLocks[tileY];
    }
    delete[] m_tiles;
    delete[] m_writeLocks;
    util::release(m_colorModel, __FILE__);
}

void BufferedImage::createTiles(int width, int height)
{
    m_source = new BufferedImageProducer(this);
    // Counted per axis, so nothing here can overflow whatever the size.
    m_nTiles[0] = tile_count(width);
    m_nTiles[1] = tile_count(height);
    m_tiles = new Raster**[m_nTiles[1]];
    m_writeLocks = new bool*[m_nTiles[1]];
    for (int tileY = 0; tileY < m_nTiles[1]; ++tileY) {
        m_tiles[tileY] = new Raster*[m_nTiles[0]];
        m_writeLocks[tileY] = new bool[m_nTiles[0]];
        const int y = TILE_SIZE * tileY;
        const int tileHeight = height - y < TILE_SIZE ? height - y : TILE_SIZE;
        for (int tileX = 0; tileX < m_nTiles[0]; ++tileX) {
            const int x = TILE_SIZE * tileX;
            // Edge tiles take the remainder: with a width of TILE_SIZE + 5 the second column is 5
            // wide.
            const int tileWidth = width - x < TILE_SIZE ? width - x : TILE_SIZE;
            m_tiles[tileY][tileX] = new Raster(Rectangle(x, y, tileWidth, tileHeight), m_colorModel);
            m_writeLocks[tileY][tileX] = false;
        }
    }
}

void BufferedImage::flush() {}

ImageProducer* BufferedImage::getSource() const
{
    return m_source;
}

void BufferedImage::checkTile(int tileX, int tileY) const
{
    UTIL_ASSERT(0 <= tileX && tileX < m_nTiles[0]);
    UTIL_ASSERT(0 <= tileY && tileY < m_nTiles[1]);
}

const Raster* BufferedImage::getTile(int tileX, int tileY) const
{
    checkTile(tileX, tileY);
    return m_tiles[tileY][tileX];
}

const void* BufferedImage::getPixel(int x, int y) const
{
    UTIL_ASSERT(0 <= x && x < m_width);
    UTIL_ASSERT(0 <= y && y < m_height);
    return m_tiles[y >> 4][x >> 4]->getPixel(x % TILE_SIZE, y % TILE_SIZE);
}

Raster* BufferedImage::getWritableTile(int tileX, int tileY)
{
    checkTile(tileX, tileY);
    // A tile already checked out is refused with null rather than handed out twice.
    if (m_writeLocks[tileY][tileX]) {
        return 0;
    }
    m_writeLocks[tileY][tileX] = true;
    ++m_nLockedTiles;
    // Keeps the image alive while listeners run, in case one of them drops the last reference.
    const util::Ref<BufferedImage> self = util::retained(this);
    m_tileListeners.notify(&TileListener::tileUpdate, this, tileX, tileY, true);
    return m_tiles[tileY][tileX];
}

void BufferedImage::releaseWritableTile(int tileX, int tileY)
{
    checkTile(tileX, tileY);
    // Only a tile checked out by getWritableTile may be checked back in.
    UTIL_ASSERT(m_writeLocks[tileY][tileX]);
    UTIL_ASSERT(m_nLockedTiles > 0);
    m_writeLocks[tileY][tileX] = false;
    --m_nLockedTiles;
    const util::Ref<BufferedImage> self = util::retained(this);
    m_tileListeners.notify(&TileListener::tileUpdate, this, tileX, tileY, false);
}

bool BufferedImage::isTileWritable(int tileX, int tileY) const
{
    checkTile(tileX, tileY);
    // True means the tile is currently checked out.
    return m_writeLocks[tileY][tileX];
}

void BufferedImage::addTileListener(TileListener* listener)
{
    m_tileListeners.addListener(listener);
}

void BufferedImage::removeTileListener(const TileListener* listener)
{
    m_tileListeners.removeListener(listener);
}

void BufferedImage::setPixel(int x, int y, const Color& color)
{
    UTIL_ASSERT(0 <= x && x < m_width);
    UTIL_ASSERT(0 <= y && y < m_height);
    const int tileX = x >> 4;
    const int tileY = y >> 4;
    // The tile must not already be checked out, or the assertion below fails; each call notifies
    // tile listeners twice, once on checkout and once on release.
    Raster* raster = getWritableTile(tileX, tileY);
    UTIL_ASSERT(0 != raster);
    const ColorModel* colorModel = raster->getColorModel();
    UTIL_ASSERT(0 != colorModel);
    colorModel->encodeSrgba(color.getComponents(), raster->getPixel(x % TILE_SIZE, y % TILE_SIZE));
    releaseWritableTile(tileX, tileY);
}

void BufferedImage::setPixel(int x, int y, unsigned int r, unsigned int g, unsigned int b, unsigned int a)
{
    setPixel(x, y, Color(r, g, b, a));
}

void BufferedImage::setPixel(int x, int y, unsigned int value)
{
    setPixel(x, y, Color(value, true));
}

void BufferedImage::setPixel(int x, int y, float r, float g, float b, float a)
{
    setPixel(x, y, Color(r, g, b, a));
}

void BufferedImage::setData(const Raster& raster, int x, int y)
{
    Rectangle target = raster.getBounds();
    target.translate(x, y);
    target = target.getIntersection(Rectangle(0, 0, m_width, m_height));
    const ColorModel* colorModel = raster.getColorModel();
    UTIL_ASSERT(0 != colorModel);
    if (!(target.width > 0) || !(target.height > 0)) {
        return;
    }
    // Inside the image now, so these are ints; whole pixels only.
    const int x0 = static_cast<int>(std::ceil(target.x));
    const int y0 = static_cast<int>(std::ceil(target.y));
    const int x1 = static_cast<int>(target.x + target.width);
    const int y1 = static_cast<int>(target.y + target.height);
    const double originX = raster.getBounds().x + x;
    const double originY = raster.getBounds().y + y;
    float rgba[4];
    for (int iy = y0; iy < y1; ++iy) {
        const double sourceY = iy - originY;
        if (!(sourceY >= 0 && sourceY < raster.getHeight())) {
            continue;
        }
        for (int ix = x0; ix < x1; ++ix) {
            // Example: raster bounds (0, 0, 4, 4) placed at x -2 give an origin of -2, so image
            // column 0 reads raster column 2.
            const double sourceX = ix - originX;
            if (!(sourceX >= 0 && sourceX < raster.getWidth())) {
                continue;
            }
            colorModel->decodeSrgba(raster.getPixel(static_cast<int>(sourceX), static_cast<int>(sourceY)), rgba);
            setPixel(ix, iy, rgba[0], rgba[1], rgba[2], rgba[3]);
        }
    }
}

}
