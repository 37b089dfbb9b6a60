/*
 * Tests BufferedImage, its Raster tiles, its listeners and the ImageProducer it hands out. An
 * image is split into 16-by-16 tiles that share the image's colour model; a pixel write takes its
 * tile for writing, notifies TileListeners, stores the value and releases the tile. Rasters keep
 * rows back to back and convert between colour models when copied. The producer replays the image
 * tile by tile to each consumer in turn. Helpers build a 32-bit packed model and a float-component
 * model, and pixel_value and blue_of read raw storage back.
 */
#include "ui/bufferedimage.h"
#include "ui/bufferedimageproducer.h"
#include "ui/color.h"
#include "ui/colormodel.h"
#include "ui/componentrgbcolormodel.h"
#include "ui/linearrgbcolorspace.h"
#include "ui/packedrgbcolormodel.h"
#include "ui/raster.h"

#include "support/listenerregistry.h"
#include "util/ref.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Red sits in bits 16 to 23, green in 8 to 15, blue in 0 to 7 and alpha in the top byte; hasAlpha
// decides whether that top byte counts as alpha.
util::Ref<ui::ColorModel> packed_model(bool hasAlpha)
{
    const auto space = util::adopt(new ui::LinearRgbColorSpace());
    return util::adopt<ui::ColorModel>(new ui::PackedRgbColorModel(space.get(), ui::COLOR_MODEL_STORAGE_UNSIGNED_INT,
                                                                   0xff0000, 0xff00, 0xff, 0xff000000, hasAlpha));
}

util::Ref<ui::ColorModel> float_model()
{
    const auto space = util::adopt(new ui::LinearRgbColorSpace());
    return util::adopt<ui::ColorModel>(
        new ui::ComponentRgbColorModel(space.get(), ui::COLOR_MODEL_STORAGE_FLOAT, true));
}

// Copies the first four bytes of a pixel with memcpy rather than reading through a cast pointer;
// meaningful only for 32-bit models.
uint32_t pixel_value(const ui::BufferedImage& image, int x, int y)
{
    uint32_t value;
    memcpy(&value, image.getPixel(x, y), sizeof(value));
    return value;
}

// Records each tile event as "x,y take" or "x,y release" so whole sequences can be compared.
class TileRecorder : public ui::TileListener {
public:
    void tileUpdate(ui::BufferedImage*, int tileX, int tileY, bool willBeWritable) override
    {
        events.push_back(std::to_string(tileX) + "," + std::to_string(tileY) + (willBeWritable ? " take" : " release"));
    }
    std::vector<std::string> events;
};

TEST(BufferedImage, Tiling)
{
    const auto image = util::adopt(new ui::BufferedImage(33, 16));
    EXPECT_EQ(33, image->getWidth());
    EXPECT_EQ(16, image->getHeight());
    // 33 pixels need 33 / 16 rounded up = 3 tile columns; the last one starts at 32 and is 1 pixel
    // wide.
    ASSERT_EQ(3, image->getTileCountX());
    ASSERT_EQ(1, image->getTileCountY());
    EXPECT_EQ(16, image->getTileWidth());
    EXPECT_EQ(ui::Rectangle(0, 0, 16, 16), image->getTile(0, 0)->getBounds());
    EXPECT_EQ(ui::Rectangle(16, 0, 16, 16), image->getTile(1, 0)->getBounds());
    EXPECT_EQ(ui::Rectangle(32, 0, 1, 16), image->getTile(2, 0)->getBounds());
    for (int tileX = 0; tileX < 3; ++tileX) {
        EXPECT_EQ(image->getColorModel(), image->getTile(tileX, 0)->getColorModel());
    }
    // The default model: packed 32-bit without alpha; fresh pixels are zero.
    EXPECT_FALSE(image->getColorModel()->hasAlpha());
    EXPECT_EQ(32u, image->getColorModel()->getPixelSize());
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 33; ++x) {
            EXPECT_EQ(0u, pixel_value(*image, x, y));
        }
    }
    // Pixel (x, y) is pixel (x mod 16, y mod 16) of tile (x / 16, y / 16).
    image->setPixel(32, 15, 0x00ffffffu);
    // Equal pointers show the image and the tile share storage: 32 / 16 = 2 and 32 mod 16 = 0.
    EXPECT_EQ(image->getTile(2, 0)->getPixel(0, 15), image->getPixel(32, 15));
    EXPECT_EQ(0x00fefefeu, pixel_value(*image, 32, 15));  // 1.0 truncates to 254

    // A zero-sized image has no tiles at all.
    const auto empty = util::adopt(new ui::BufferedImage(0, 0));
    EXPECT_EQ(0, empty->getTileCountX());
    EXPECT_EQ(0, empty->getTileCountY());
    // 17 rows need two tile rows; the second starts at y = 16 and is 1 pixel high.
    const auto tall = util::adopt(new ui::BufferedImage(1, 17, ui::BUFFERED_IMAGE_TYPE_INT_RGB));
    EXPECT_EQ(1, tall->getTileCountX());
    EXPECT_EQ(2, tall->getTileCountY());
    EXPECT_EQ(ui::Rectangle(0, 16, 1, 1), tall->getTile(0, 1)->getBounds());
    // The typed constructor always gives packed RGB with alpha.
    EXPECT_TRUE(tall->getColorModel()->hasAlpha());
}

TEST(BufferedImage, SharedModelIsCounted)
{
    const util::Ref<ui::ColorModel> model = packed_model(true);
    {
        // 20 by 20 gives 2 by 2 tiles, hence four tile references on top of the image's own.
        const auto image = util::adopt(new ui::BufferedImage(20, 20, model.get()));
        // The creator, the image and its four tiles.
        EXPECT_EQ(6, model->getRefCount());
    }
    // Leaving the scope destroys the image and its tiles, releasing all five of their references.
    EXPECT_EQ(1, model->getRefCount());
}

TEST(BufferedImage, WritableTiles)
{
    const auto image = util::adopt(new ui::BufferedImage(32, 32));
    TileRecorder recorder;
    image->addTileListener(&recorder);
    EXPECT_FALSE(image->hasTileWriters());
    ui::Raster* tile = image->getWritableTile(1, 0);
    ASSERT_NE(nullptr, tile);
    EXPECT_EQ(image->getTile(1, 0), tile);
    EXPECT_TRUE(image->isTileWritable(1, 0));
    EXPECT_FALSE(image->isTileWritable(0, 0));
    EXPECT_TRUE(image->hasTileWriters());
    // A tile already taken cannot be taken a second time: the request gives null instead of
    // sharing it.
    EXPECT_EQ(nullptr, image->getWritableTile(1, 0));
    image->releaseWritableTile(1, 0);
    EXPECT_FALSE(image->hasTileWriters());
    EXPECT_EQ((std::vector<std::string>{"1,0 take", "1,0 release"}), recorder.events);

    recorder.events.clear();
    // (17, 31) lies in tile (1, 1); each setPixel takes and then releases its tile, so two calls
    // produce four events.
    image->setPixel(17, 31, ui::Color(1.0f, 0.0f, 0.0f, 1.0f));
    // Integer components go the same way: 255 ends up stored as 0xfe, just as 1.0 does.
    image->setPixel(0, 0, 0u, 0u, 255u, 255u);
    EXPECT_EQ((std::vector<std::string>{"1,1 take", "1,1 release", "0,0 take", "0,0 release"}), recorder.events);
    EXPECT_EQ(0x00fe0000u, pixel_value(*image, 17, 31));  // 1.0 truncates to 254
    EXPECT_EQ(0x000000feu, pixel_value(*image, 0, 0));

    image->removeTileListener(&recorder);
    recorder.events.clear();
    // With the listener removed, a write produces no events.
    image->setPixel(1, 1, 0.0f, 0.0f, 0.0f, 1.0f);
    EXPECT_TRUE(recorder.events.empty());
}

// Each call breaks one precondition; EXPECT_DEATH runs it in a child process and matches the
// assertion text.
TEST(BufferedImageDeathTest, Contracts)
{
    const auto image = util::adopt(new ui::BufferedImage(20, 10));
    EXPECT_DEATH(image->releaseWritableTile(0, 0), "m_writeLocks\\[tileY\\]\\[tileX\\]");
    EXPECT_DEATH(image->getTile(2, 0), "0 <= tileX && tileX < m_nTiles\\[0\\]");
    EXPECT_DEATH(image->getTile(0, -1), "0 <= tileY && tileY < m_nTiles\\[1\\]");
    EXPECT_DEATH(image->getPixel(20, 0), "0 <= x && x < m_width");
    EXPECT_DEATH(image->getPixel(0, 10), "0 <= y && y < m_height");
    EXPECT_DEATH(image->setPixel(-1, 0, 0u), "0 <= x && x < m_width");
    EXPECT_DEATH(new ui::BufferedImage(-1, 4), "width >= 0");
    EXPECT_DEATH(new ui::BufferedImage(4, -1), "height >= 0");
    // With tile (0, 0) held for writing, setPixel gets no tile and asserts; the release afterwards
    // returns the image to its earlier state.
    image->getWritableTile(0, 0);
    EXPECT_DEATH(image->setPixel(3, 3, 0u), "0 != raster");
    image->releaseWritableTile(0, 0);
}

// An image in float components, so that a copied pixel can be compared
// with the packed source value without truncation in between.
util::Ref<ui::BufferedImage> float_image(int width, int height)
{
    return util::adopt(new ui::BufferedImage(width, height, float_model().get()));
}

// Reads component 2 of a float-model pixel, the blue channel the packed values land in.
float blue_of(const ui::BufferedImage& image, int x, int y)
{
    return static_cast<const float*>(image.getPixel(x, y))[2];
}

TEST(BufferedImage, SetDataIsClippedToTheImage)
{
    const util::Ref<ui::BufferedImage> image = float_image(16, 16);
    // A 4 by 4 packed raster at the origin; its pixels are filled below.
    ui::Raster raster(ui::Rectangle(0, 0, 4, 4), packed_model(true).get());
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            // Blue carries the raster position, full alpha.
            const uint32_t value = 0xff000000u | static_cast<uint32_t>(10 * y + x + 1);
            memcpy(raster.getPixel(x, y), &value, sizeof(value));
        }
    }
    // Placed at (14, 14), only the raster's top-left 2 by 2 corner fits in the 16 by 16 image; the
    // rest is dropped.
    image->setData(raster, 14, 14);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            // For image (15, 14), raster (1, 0) holds 10 * 0 + 1 + 1 = 2, so blue is 2 / 255;
            // pixels outside the corner stay zero.
            const float expected = x >= 14 && y >= 14 ? (10 * (y - 14) + (x - 14) + 1) / 255.0f : 0.0f;
            EXPECT_FLOAT_EQ(expected, blue_of(*image, x, y)) << x << "," << y;
            // Alpha is 1 only where raster data landed; the rest keep the fresh zero.
            EXPECT_EQ(x >= 14 && y >= 14 ? 1.0f : 0.0f, static_cast<const float*>(image->getPixel(x, y))[3]);
        }
    }
    // The raster's own origin counts too: bounds at (-2, -2) moved by (2, 2)
    // land at the image origin; a raster entirely outside changes nothing.
    const util::Ref<ui::BufferedImage> other = float_image(3, 3);
    ui::Raster placed(ui::Rectangle(-2, -2, 4, 4), raster.getColorModel());
    // 16 pixels of 4 bytes copy the whole raster at once, since rows have no padding.
    memcpy(placed.getPixel(0, 0), raster.getPixel(0, 0), 16 * 4);
    other->setData(placed, 2, 2);
    // Image (0, 0) receives raster pixel (0, 0), value 1; image (2, 2) receives raster (2, 2),
    // value 10 * 2 + 2 + 1 = 23.
    EXPECT_FLOAT_EQ(1 / 255.0f, blue_of(*other, 0, 0));
    EXPECT_FLOAT_EQ(23 / 255.0f, blue_of(*other, 2, 2));
    // These offsets put the raster entirely outside the 3 by 3 image, so nothing is written.
    other->setData(placed, 100, -100);
    other->setData(placed, -5, 0);
    EXPECT_FLOAT_EQ(1 / 255.0f, blue_of(*other, 0, 0));
}

TEST(Raster, MemoryAndCopies)
{
    const util::Ref<ui::ColorModel> packed = packed_model(true);
    ui::Raster raster(ui::Rectangle(5, 7, 3, 2), packed.get());
    EXPECT_EQ(5, raster.getMinX());
    EXPECT_EQ(7, raster.getMinY());
    EXPECT_EQ(3, raster.getWidth());
    EXPECT_EQ(2, raster.getHeight());
    // Rows one after the other from row 0, no padding.
    EXPECT_EQ(static_cast<char*>(raster.getPixelRow(0)) + 3 * 4, raster.getPixelRow(1));
    EXPECT_EQ(static_cast<char*>(raster.getPixel(0, 1)) + 2 * 4, raster.getPixel(2, 1));
    const float components[4] = {1.0f, 0.0f, 0.5f, 1.0f};
    // Components 1, 0, 0.5, 1 are stored as red 0xfe, green 0, blue 0x7f and alpha 0xfe, giving
    // 0xfefe007f.
    raster.setPixel(2, 1, components);
    uint32_t value;
    memcpy(&value, raster.getPixel(2, 1), 4);
    EXPECT_EQ(0xfefe007fu, value);

    // The copy keeps the same model pointer and identical bytes.
    ui::Raster same(raster);
    EXPECT_EQ(packed.get(), same.getColorModel());
    // 6 * 4 bytes cover all 3 by 2 pixels, read from row 0 because the rows are contiguous.
    EXPECT_EQ(0, memcmp(raster.getPixelRow(0), same.getPixelRow(0), 6 * 4));

    // Converting to the float model keeps the bounds and turns each stored byte into byte / 255,
    // as the checks below show.
    ui::Raster converted(raster, float_model().get());
    EXPECT_EQ(raster.getBounds(), converted.getBounds());
    const float* rgba = static_cast<const float*>(converted.getPixel(2, 1));
    EXPECT_FLOAT_EQ(254.0f / 255.0f, rgba[0]);
    EXPECT_EQ(0.0f, rgba[1]);
    EXPECT_FLOAT_EQ(127.0f / 255.0f, rgba[2]);
    EXPECT_FLOAT_EQ(254.0f / 255.0f, rgba[3]);
    const float* untouched = static_cast<const float*>(converted.getPixel(0, 0));
    // Pixel (0, 0) was never set, so its alpha converts from 0 to 0.
    EXPECT_EQ(0.0f, untouched[3]);
}

TEST(RasterDeathTest, Contracts)
{
    const util::Ref<ui::ColorModel> packed = packed_model(false);
    ui::ColorModel* const model = packed.get();
    EXPECT_DEATH(ui::Raster(ui::Rectangle(0, 0, 2, 2), 0), "0 != colorModel");
    EXPECT_DEATH(ui::Raster(ui::Rectangle(0, 0, -1, 2), model), "bounds.width >= 0");
    EXPECT_DEATH(ui::Raster(ui::Rectangle(0, 0, 2, -1), model), "bounds.height >= 0");
    // Sizes that cannot be held stop the process instead of overflowing.
    EXPECT_DEATH(ui::Raster(ui::Rectangle(0.0, 0.0, 1e12, 1.0), model),
                 "m_bounds.width < INT_LIMIT && m_bounds.height < INT_LIMIT");
    // Each side is below the int limit, but the byte size of that many float pixels cannot be
    // held, and the constructor asserts on it.
    EXPECT_DEATH(ui::Raster(ui::Rectangle(0, 0, 2147483647, 2147483647), float_model().get()), "\\(!overflow\\)");
    // With width 2.5, x = 2 passes the bounds check (2 < 2.5) but fails the whole-pixel width of
    // 2; x = 3 fails the first check.
    ui::Raster raster(ui::Rectangle(0.0, 0.0, 2.5, 2.0), model);
    EXPECT_DEATH(raster.getPixel(3, 0), "0 <= x && x < m_bounds.width");
    EXPECT_DEATH(raster.getPixel(0, 2), "0 <= y && y < m_bounds.height");
    EXPECT_DEATH(raster.getPixel(2, 0), "x < m_width");
    EXPECT_DEATH(raster.getPixelRow(-1), "0 <= y && y < m_bounds.height");
}

// Writes every consumer call into a shared log, prefixed with the consumer's name, so the order
// between two consumers shows.
class RecordingConsumer : public ui::ImageConsumer {
public:
    explicit RecordingConsumer(std::vector<std::string>* log, const char* name)
        : m_log(log)
        , m_name(name)
    {
    }
    void imageComplete(ui::ImageStatus status) override { add("complete " + std::to_string(status)); }
    void setColorModel(const ui::ColorModel& model) override { add("model " + std::to_string(model.getPixelSize())); }
    void setDimensions(int width, int height) override
    {
        add("dimensions " + std::to_string(width) + "x" + std::to_string(height));
    }
    void setHints(int hints) override { add("hints " + std::to_string(hints)); }
    // Logs the tile position, size, scan length and the first 32-bit value found at offset.
    void setPixels(int x, int y, int width, int height, const ui::ColorModel&, const void* pixels, int offset,
                   int scansize) override
    {
        uint32_t first;
        memcpy(&first, static_cast<const char*>(pixels) + offset, 4);
        add("pixels " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(width) + "x" +
            std::to_string(height) + " scan " + std::to_string(scansize) + " first " + std::to_string(first));
    }

private:
    void add(const std::string& text) { m_log->push_back(m_name + " " + text); }
    std::vector<std::string>* m_log;
    std::string m_name;
};

// 20 by 17 gives four tiles: 16x16, 4x16, 16x1 and 4x1; the scan length is the tile width times 4
// bytes.
TEST(BufferedImageProducer, SendsEveryTileToEveryConsumer)
{
    const auto image = util::adopt(new ui::BufferedImage(20, 17));
    ui::Raster* tile = image->getWritableTile(1, 1);
    const uint32_t seven = 7;
    // Tile (1, 1) pixel (0, 0) is image pixel (16, 16), so only the last tile reports a first
    // value of 7.
    memcpy(tile->getPixel(0, 0), &seven, sizeof(seven));
    image->releaseWritableTile(1, 1);
    ui::ImageProducer* producer = image->getSource();
    ASSERT_NE(nullptr, producer);
    std::vector<std::string> log;
    RecordingConsumer a(&log, "a");
    RecordingConsumer b(&log, "b");
    producer->addConsumer(&a);
    producer->addConsumer(&b);
    EXPECT_EQ(2u, producer->getConsumerCount());
    EXPECT_EQ(&b, producer->getConsumer(1));
    EXPECT_TRUE(producer->isConsumer(&a));
    producer->produce();
    std::vector<std::string> expected;
    // All of a's calls come before b's, so the producer finishes one consumer before starting the
    // next.
    for (const char* name : {"a", "b"}) {
        const std::string n(name);
        expected.push_back(n + " model 32");
        expected.push_back(n + " dimensions 20x17");
        expected.push_back(n + " hints 2");
        expected.push_back(n + " pixels 0,0 16x16 scan 64 first 0");
        expected.push_back(n + " pixels 16,0 4x16 scan 16 first 0");
        expected.push_back(n + " pixels 0,16 16x1 scan 64 first 0");
        expected.push_back(n + " pixels 16,16 4x1 scan 16 first 7");
        expected.push_back(n + " complete 1");
    }
    EXPECT_EQ(expected, log);

    producer->removeConsumer(&a);
    EXPECT_FALSE(producer->isConsumer(&a));
    EXPECT_EQ(1u, producer->getConsumerCount());
    // Removing an absent consumer or adding a present one asserts, as does adding null.
    EXPECT_DEATH(producer->removeConsumer(&a), "Assertion failed: \\(0\\), function removeConsumer");
    EXPECT_DEATH(producer->addConsumer(&b), "!isConsumer\\(consumer\\)");
    EXPECT_DEATH(producer->addConsumer(0), "0 != consumer");
    // Removes the remaining consumer so the producer is left with none.
    producer->removeConsumer(&b);
}

// Accepts every update; the test only looks at registrations.
class ImageRecorder : public ui::ImageListener {
public:
    bool imageUpdate(ui::Image*, ui::ImageUpdateType, int, int, int, int) override { return true; }
};

// Adding the same listener twice keeps one entry, but the adds are counted: the first remove
// leaves it registered and only the second takes it out.
TEST(Image, ListenersAreCounted)
{
    const auto image = util::adopt(new ui::BufferedImage(1, 1));
    ImageRecorder listener;
    image->addImageListener(&listener);
    image->addImageListener(&listener);
    EXPECT_EQ(1u, image->getImageListenerCount());
    EXPECT_EQ(&listener, image->getImageListener(0));
    image->removeImageListener(&listener);
    EXPECT_TRUE(image->isImageListener(&listener));
    image->removeImageListener(&listener);
    EXPECT_FALSE(image->isImageListener(&listener));
    EXPECT_EQ(0u, image->getImageListenerCount());
}

struct MakeImage {
    // Builds a 1 by 1 image for each registry test case.
    static util::Ref<ui::BufferedImage> make() { return util::adopt(new ui::BufferedImage(1, 1)); }
};

// Storing a pixel takes its tile for writing and gives it back: two events.
struct StorePixel {
    static void fire(ui::BufferedImage& image) { image.setPixel(0, 0, 0u); }
};

using ImageRegistries = ::testing::Types<
    qorvtest::IndexedRegistry<MakeImage, &ui::Image::addImageListener, &ui::Image::removeImageListener,
                              &ui::Image::getImageListenerCount, &ui::Image::getImageListener>,
    qorvtest::NotifyingRegistry<MakeImage, &ui::BufferedImage::addTileListener,
                                &ui::BufferedImage::removeTileListener, StorePixel>>;

}

namespace qorvtest {
// Runs the shared ListenerRegistry suite on both the image-listener and the tile-listener
// registrations of BufferedImage.
INSTANTIATE_TYPED_TEST_SUITE_P(BufferedImage, ListenerRegistry, ImageRegistries);
}
