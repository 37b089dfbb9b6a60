/*
 * Tests that OglImageCache turns images into OpenGL textures within a GlSurface's context, reading
 * them back through read_texture. The texture checks cover power-of-two sides, the upside-down
 * upload with zero padding, RGB versus RGBA formats and empty images. The lifetime checks cover
 * one production per image, the reference and consumer the cache holds, and the release of both by
 * remove and clear. Drawing tests cover an image shared by two graphics, pixels delivered without
 * alpha, and re-reading after an update.
 */
#include "support/glsurface.h"

#include "ui/bufferedimage.h"
#include "ui/bufferedimageproducer.h"
#include "ui/linearrgbcolorspace.h"
#include "ui/oglimagecache.h"
#include "ui/packedrgbcolormodel.h"

#include "util/ref.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using qorvtest::GlSurface;
using ui::OglImageCache;


// The bound texture's level 0 as RGBA bytes, row 0 first.
std::vector<unsigned char> read_texture(unsigned int texture, int* width, int* height, GLint* format)
{
    // The texture stays bound after return, so callers see it as the current 2D binding.
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, height);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, format);
    // Casting before multiplying computes the size in std::size_t, not int.
    std::vector<unsigned char> texels(static_cast<std::size_t>(*width) * *height * 4);
    // Tight packing keeps texel (x, y) at byte (y * width + x) * 4; the value is then reset to 4,
    // the GL default.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    return texels;
}

TEST(OglImageCache, TextureSidesArePowersOfTwo)
{
    // Each pair is an image side and the texture side expected for it, e.g. 3 gives 4, 129 gives
    // 256 and 0 stays 0.
    const int sizes[][2] = {{0, 0}, {1, 1}, {2, 2}, {3, 4}, {100, 128}, {128, 128}, {129, 256}, {16385, 32768}};
    for (const auto& size : sizes) {
        EXPECT_EQ(size[1], OglImageCache::_OglImage::getTextureSize(size[0])) << size[0];
    }
}

// Texture row 0 holds the image's top row (image rows count upwards); the
// texels beyond the image are zero.
TEST(OglImageCache, AnRgbaImageIsUploadedUpsideDownIntoAZeroedTexture)
{
    const util::Ref<ui::BufferedImage> image =
        util::adopt(new ui::BufferedImage(100, 30, ui::BUFFERED_IMAGE_TYPE_INT_RGBA));
    for (int x = 0; x < 100; ++x) {
        for (int y = 0; y < 30; ++y) {
            // Only the image's top row, y = 29, is the opaque colour; 0xFF20A040 reads as alpha
            // FF, red 20, green A0, blue 40, matching the texel checked at (0, 0).
            image->setPixel(x, y, 29u == static_cast<unsigned>(y) ? 0xFF20A040u : 0x80102030u);
        }
    }
    GlSurface surface(8, 8);
    surface.withContext([&image] {
        OglImageCache cache;
        // Before getTextureName creates an entry, the size query reports 0.
        EXPECT_EQ(0.0, cache.getTextureSize(image.get()).width);
        const unsigned int texture = cache.getTextureName(image.get());
        ASSERT_NE(0u, texture);
        // The 100 by 30 image is padded to 128 by 32.
        EXPECT_EQ(128.0, cache.getTextureSize(image.get()).width);
        EXPECT_EQ(32.0, cache.getTextureSize(image.get()).height);
        int width = 0;
        int height = 0;
        GLint format = 0;
        const std::vector<unsigned char> texels = read_texture(texture, &width, &height, &format);
        EXPECT_EQ(128, width);
        EXPECT_EQ(32, height);
        // Drivers may report either the unsized or the sized internal format.
        EXPECT_TRUE(GL_RGBA == format || GL_RGBA8 == format) << format;
        auto at = [&texels](int x, int y) {
            // The row stride is 128 texels because the texture width was checked to be 128.
            const unsigned char* texel = &texels[(y * 128 + x) * 4];
            return qorvtest::Rgba{texel[0], texel[1], texel[2], texel[3]};
        };
        EXPECT_TRUE(qorvtest::near({0x20, 0xA0, 0x40, 0xFF}, at(0, 0)));
        EXPECT_TRUE(qorvtest::near({0x20, 0xA0, 0x40, 0xFF}, at(99, 0)));
        EXPECT_TRUE(qorvtest::near({0x10, 0x20, 0x30, 0x80}, at(50, 1)));
        // Texture row 29 holds image row 0, the bottom.
        EXPECT_TRUE(qorvtest::near({0x10, 0x20, 0x30, 0x80}, at(0, 29)));
        // A tolerance of 0 demands exact zero in the padding, both right of column 99 and above
        // row 29.
        EXPECT_TRUE(qorvtest::near({0, 0, 0, 0}, at(100, 0), 0));
        EXPECT_TRUE(qorvtest::near({0, 0, 0, 0}, at(0, 30), 0));
        EXPECT_TRUE(qorvtest::near({0, 0, 0, 0}, at(127, 31), 0));
    });
}

TEST(OglImageCache, AnImageWithoutAlphaKeepsAnRgbTexture)
{
    // This constructor gives an image without alpha, so the texture is RGB; 3 by 5 pads to 4 by 8.
    const util::Ref<ui::BufferedImage> image = util::adopt(new ui::BufferedImage(3, 5));
    GlSurface surface(8, 8);
    surface.withContext([&image] {
        OglImageCache cache;
        int width = 0;
        int height = 0;
        GLint format = 0;
        read_texture(cache.getTextureName(image.get()), &width, &height, &format);
        EXPECT_EQ(4, width);
        EXPECT_EQ(8, height);
        EXPECT_TRUE(GL_RGB == format || GL_RGB8 == format) << format;
    });
}

TEST(OglImageCache, AnEmptyImageHasAnEmptyTexture)
{
    const util::Ref<ui::BufferedImage> image = util::adopt(new ui::BufferedImage(0, 0));
    GlSurface surface(8, 8);
    surface.withContext([&image] {
        OglImageCache cache;
        // Even a 0 by 0 image gets a nonzero texture name, with a size of 0.
        EXPECT_NE(0u, cache.getTextureName(image.get()));
        EXPECT_EQ(0.0, cache.getTextureSize(image.get()).width);
        EXPECT_EQ(0.0, cache.getTextureSize(image.get()).height);
    });
}

// Counts the productions of an image by listening to its producer.
class ProductionCounter : public ui::ImageConsumer {
public:
    // Only imageComplete is counted; the other callbacks are deliberately ignored.
    void imageComplete(ui::ImageStatus) override { ++completed; }
    void setColorModel(const ui::ColorModel&) override {}
    void setDimensions(int, int) override {}
    void setHints(int) override {}
    void setPixels(int, int, int, int, const ui::ColorModel&, const void*, int, int) override {}
    int completed = 0;
};

TEST(OglImageCache, AnImageIsProducedOnceAndKeptUntilTheCacheGoes)
{
    const util::Ref<ui::BufferedImage> image = util::adopt(new ui::BufferedImage(20, 20));
    ProductionCounter counter;
    // The counter joins as a consumer before the cache, so the later count of 2 consumers includes
    // it.
    image->getSource()->addConsumer(&counter);
    GlSurface surface(8, 8);
    surface.withContext([&image, &counter] {
        OglImageCache cache;
        const unsigned int texture = cache.getTextureName(image.get());
        EXPECT_EQ(texture, cache.getTextureName(image.get()));
        // The second getTextureName reuses the entry, so the image completes once.
        EXPECT_EQ(1, counter.completed);
        // The cache's entry holds one reference and is one consumer of the producer.
        EXPECT_EQ(2, image->getRefCount());
        EXPECT_EQ(2u, image->getSource()->getConsumerCount());
        // remove gives back the reference and forgets the size.
        cache.remove(image.get());
        EXPECT_EQ(1, image->getRefCount());
        EXPECT_EQ(0.0, cache.getTextureSize(image.get()).width);
        cache.getTextureName(image.get());
        // clear releases the entry re-created by the line above and deletes the texture, as
        // glIsTexture then confirms.
        cache.clear();
        EXPECT_EQ(1, image->getRefCount());
        EXPECT_FALSE(glIsTexture(texture));
    });
    // The counter is destroyed before the image, so it must leave the producer's consumer list
    // here.
    image->getSource()->removeConsumer(&counter);
}

// A producer serves every consumer of its image: the texture of a second
// panel's graphics makes the first one's entry hear a production it did not
// ask for. That must neither stop the process nor disturb either texture.
TEST(OglImageCache, TwoGraphicsDrawOneImage)
{
    const util::Ref<ui::BufferedImage> image =
        util::adopt(new ui::BufferedImage(2, 1, ui::BUFFERED_IMAGE_TYPE_INT_RGBA));
    image->setPixel(0, 0, 0xFF0000FFu);
    image->setPixel(1, 0, 0xFFFF0000u);
    GlSurface first(2, 1);
    GlSurface second(2, 1);
    auto draw = [&image](ui::OglGraphics& g) {
        // ONE/ZERO replaces the destination, so each shown pixel equals its texel.
        g.setBlendFactors(ui::BLEND_FACTOR_ONE, ui::BLEND_FACTOR_ZERO);
        g.drawImage(image.get(), 0, 0);
    };
    ViewImage a = first.frame(draw);
    ViewImage b = second.frame(draw);
    // Redrawing the first surface after the second's production checks that the unrequested
    // production left the first entry usable.
    a = first.frame(draw);
    for (const ViewImage* image : {&a, &b}) {
        EXPECT_TRUE(qorvtest::near({0, 0, 255, 255}, qorvtest::pixel(*image, 0, 0)));
        EXPECT_TRUE(qorvtest::near({255, 0, 0, 255}, qorvtest::pixel(*image, 1, 0)));
    }
}

// An image that announces a colour model with alpha but delivers its two
// pixels, red and blue, in a packed model without alpha, whose alpha bits
// hold 0.
class AnnouncedAlphaImage : public ui::Image, private ui::ImageProducer {
public:
    AnnouncedAlphaImage()
        : m_withAlpha(packed_model(true))
        , m_withoutAlpha(packed_model(false))
    {
    }

    void flush() override {}
    int getHeight() const override { return 1; }
    ui::ImageProducer* getSource() const override
    {
        // getSource is const, yet the producer it returns must be mutable; the image is its own
        // producer.
        return const_cast<ui::ImageProducer*>(static_cast<const ui::ImageProducer*>(this));
    }
    int getWidth() const override { return 2; }

private:
    static util::Ref<ui::ColorModel> packed_model(bool hasAlpha)
    {
        const util::Ref<ui::ColorSpace> space = util::adopt<ui::ColorSpace>(new ui::LinearRgbColorSpace());
        // Masks give red 0xff0000, green 0xff00, blue 0xff and alpha 0xff000000; hasAlpha decides
        // whether the alpha mask counts.
        return util::adopt<ui::ColorModel>(new ui::PackedRgbColorModel(
            space.get(), ui::COLOR_MODEL_STORAGE_UNSIGNED_INT, 0xff0000, 0xff00, 0xff, 0xff000000, hasAlpha));
    }

    void produce() override
    {
        // Iterating a copy keeps the loop valid if a consumer removes itself during a callback.
        const std::vector<ui::ImageConsumer*> consumers = m_consumers;
        for (ui::ImageConsumer* consumer : consumers) {
            // The announced model has alpha, but setPixels below delivers in the model without it.
            consumer->setColorModel(*m_withAlpha);
            consumer->setDimensions(2, 1);
            consumer->setHints(ui::IMAGE_HINT_SINGLE_PASS);
            consumer->setPixels(0, 0, 2, 1, *m_withoutAlpha, m_pixels, 0, sizeof(m_pixels));
            consumer->imageComplete(ui::IMAGE_STATUS_DONE);
        }
    }

    util::Ref<ui::ColorModel> m_withAlpha;
    util::Ref<ui::ColorModel> m_withoutAlpha;
    // The alpha bytes are 0: read as alpha, both pixels would be transparent and the green fill
    // would show.
    const std::uint32_t m_pixels[2] = {0x00FF0000u, 0x000000FFu};
};

// Pixels that come without alpha cover what lies below them, whether the
// image has no alpha at all or only its delivered pixels lack it. Drawn
// blended over green.
TEST(OglImageCache, PixelsDeliveredWithoutAlphaAreDrawnOpaque)
{
    const util::Ref<ui::BufferedImage> rgb = util::adopt(new ui::BufferedImage(2, 1));
    // The top byte is 0, which an image without alpha must not treat as transparency.
    rgb->setPixel(0, 0, 0x00FF0000u);
    rgb->setPixel(1, 0, 0x000000FFu);
    const util::Ref<ui::Image> announced = util::adopt<ui::Image>(new AnnouncedAlphaImage());
    for (ui::Image* image : {static_cast<ui::Image*>(rgb.get()), announced.get()}) {
        GlSurface surface(2, 1);
        const ViewImage shown = surface.frame([image](ui::OglGraphics& g) {
            g.setBlendFactors(ui::BLEND_FACTOR_ONE, ui::BLEND_FACTOR_ZERO);
            g.setColor(ui::Color(0.0f, 1.0f, 0.0f, 1.0f));
            g.fillRect(0, 0, 2, 1);
            // With source-alpha blending, a texel alpha of 0 would leave the green, so red and
            // blue show only if the pixels are treated as opaque.
            g.setBlendFactors(ui::BLEND_FACTOR_SRC_ALPHA, ui::BLEND_FACTOR_ONE_MINUS_SRC_ALPHA);
            g.drawImage(image, 0, 0);
        });
        const char* which = image == rgb.get() ? "an image without alpha" : "alpha announced, not delivered";
        EXPECT_TRUE(qorvtest::near({255, 0, 0, 255}, qorvtest::pixel(shown, 0, 0))) << which;
        EXPECT_TRUE(qorvtest::near({0, 0, 255, 255}, qorvtest::pixel(shown, 1, 0))) << which;
    }
}

// An entry told of a change of its image produces it again.
TEST(OglImageCache, AnUpdateReadsTheImageAgain)
{
    const util::Ref<ui::BufferedImage> image =
        util::adopt(new ui::BufferedImage(1, 1, ui::BUFFERED_IMAGE_TYPE_INT_RGBA));
    image->setPixel(0, 0, 0xFF00FF00u);
    GlSurface surface(4, 4);
    surface.withContext([&image] {
        // The test owns this entry directly and deletes it at the end.
        OglImageCache::_OglImage* entry = OglImageCache::_OglImage::create(image.get());
        image->setPixel(0, 0, 0xFFFF0000u);
        // The pixel is changed after creation; the update must produce the image again and return
        // true.
        EXPECT_TRUE(entry->imageUpdate(image.get(), ui::IMAGE_UPDATE_TYPE_PIXELS, 0, 0, 1, 1));
        int width = 0;
        int height = 0;
        GLint format = 0;
        const std::vector<unsigned char> texels = read_texture(entry->getTextureName(), &width, &height, &format);
        // Texel (0, 0) must now be the new red, not the original green.
        EXPECT_TRUE(qorvtest::near({255, 0, 0, 255}, {texels[0], texels[1], texels[2], texels[3]}));
        delete entry;
    });
}

}
