#ifndef UI_BUFFEREDIMAGE_H
#define UI_BUFFEREDIMAGE_H

#include "ui/enumerations.h"
#include "ui/image.h"
#include "ui/tilelistener.h"
#include "util/listenerlist.h"

namespace ui {

class BufferedImageProducer;
class Color;
class ColorModel;
class Raster;

// An image whose pixels live in tiles of 16 x 16 pixels (the last column and
// row of tiles narrower or lower), all in one colour model. Rows count
// upwards from the bottom row. A tile is taken for writing while a pixel is
// stored in it; tile listeners hear both steps.
class BufferedImage : public Image {
public:
    static const int TILE_SIZE = 16;

    // The type is accepted but not used: the image is always 32-bit packed
    // RGB with alpha.
    BufferedImage(int width, int height, BufferedImageType type);
    // Without a model: 32-bit packed RGB without alpha.
    BufferedImage(int width, int height, ColorModel* model = 0);
    ~BufferedImage() override;

    void flush() override;
    int getHeight() const override { return m_height; }
    ImageProducer* getSource() const override;
    int getWidth() const override { return m_width; }

    ColorModel* getColorModel() const { return m_colorModel; }
    int getTileCountX() const { return m_nTiles[0]; }
    int getTileCountY() const { return m_nTiles[1]; }
    int getTileWidth() const { return TILE_SIZE; }
    int getTileHeight() const { return TILE_SIZE; }

    const Raster* getTile(int tileX, int tileY) const;
    const void* getPixel(int x, int y) const;

    // Null when the tile is already held for writing.
    Raster* getWritableTile(int tileX, int tileY);
    void releaseWritableTile(int tileX, int tileY);
    bool isTileWritable(int tileX, int tileY) const;
    bool hasTileWriters() const { return m_nLockedTiles > 0; }

    void addTileListener(TileListener* listener);
    void removeTileListener(const TileListener* listener);

    void setPixel(int x, int y, const Color& color);
    // Each value divided by 255.
    void setPixel(int x, int y, unsigned int r, unsigned int g, unsigned int b, unsigned int a);
    // Packed 0xAARRGGBB.
    void setPixel(int x, int y, unsigned int value);
    void setPixel(int x, int y, float r, float g, float b, float a);

    // Copies the raster, moved by (x, y), into the part of the image that it
    // covers.
    void setData(const Raster& raster, int x, int y);

private:
    BufferedImage(const BufferedImage&) = delete;
    BufferedImage& operator=(const BufferedImage&) = delete;
    // Both public constructors: without a model, a new packed one with or
    // without alpha.
    BufferedImage(int width, int height, ColorModel* model, bool alphaWithoutModel);

    void createTiles(int width, int height);
    void checkTile(int tileX, int tileY) const;

    util::ListenerList<TileListener> m_tileListeners;
    BufferedImageProducer* m_source;
    ColorModel* m_colorModel;
    Raster*** m_tiles;
    bool** m_writeLocks;
    int m_nTiles[2];
    int m_nLockedTiles;
    int m_width;
    int m_height;
};

}

#endif
