/*
 * Checks that write_view_png saves a GlSurface frame as a PNG that libpng's simplified reader
 * returns byte for byte as the frame's top-down RGBA rows. It also checks that it refuses an empty
 * image, a size that does not match its pixels, or an unwritable folder, and leaves no file.
 */
#include "support/glsurface.h"

#include "support/scratchdir.h"
#include "viewpng/viewpng.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <string>
#include <unistd.h>

namespace {

TEST(ViewPng, APresentedFrameIsWrittenAsRgbaRowsFromTheTop)
{
    qorvtest::GlSurface surface(5, 3);
    const ViewImage shown = surface.frame([](ui::OglGraphics& g) {
        g.setColor(ui::Color(1.0f, 0.0f, 0.0f, 1.0f));
        g.fillRect(0, 0, 5, 1);
        g.setColor(ui::Color(0.0f, 0.0f, 1.0f, 0.5f));
        g.fillRect(4, 2, 1, 1);
    });
    const qorvtest::ScratchDir folder;
    const std::string path = folder.path("view.png");
    std::string error;
    ASSERT_TRUE(write_view_png(shown, path.c_str(), &error)) << error;

    png_image png;
    std::memset(&png, 0, sizeof(png));
    png.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&png, path.c_str()));
    png.format = PNG_FORMAT_RGBA;
    // The format is set before PNG_IMAGE_SIZE, so the buffer holds 4 bytes per pixel: 5 x 3 x 4 =
    // 60.
    std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(png));
    ASSERT_TRUE(png_image_finish_read(&png, 0, pixels.data(), 0, 0));
    EXPECT_EQ(5u, png.width);
    EXPECT_EQ(3u, png.height);
    EXPECT_EQ(shown.rgba, pixels);
    EXPECT_EQ(255, pixels[0]);
    // Byte 4 * 5 = 20 starts row 1, which nothing filled.
    EXPECT_EQ(0, pixels[4 * 5]);
    // Byte (2 * 5 + 4) * 4 + 2 = 58 is the blue of pixel (4, 2), on the bottom row.
    EXPECT_EQ(128, pixels[(2 * 5 + 4) * 4 + 2]);
}

TEST(ViewPng, NothingToWriteOrNowhereToWriteItFails)
{
    struct Case {
        ViewImage image;
        std::string path;
        const char* error;
    };
    ViewImage inconsistent;
    inconsistent.width = 2;
    inconsistent.height = 2;
    // A 2 x 2 image needs 16 bytes.
    inconsistent.rgba.resize(15);
    ViewImage tiny;
    tiny.width = 1;
    tiny.height = 1;
    tiny.rgba.resize(4);
    const qorvtest::ScratchDir folder;
    const Case cases[] = {
        {ViewImage(), folder.path("empty.png"), "the view has presented no pixels"},
        {inconsistent, folder.path("inconsistent.png"), "the image's size does not match its pixels"},
        {tiny, folder.path("missing/view.png"), "cannot write "},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(write_view_png(c.image, c.path.c_str(), &error));
        // Position 0 means the message begins with the expected text.
        EXPECT_EQ(0u, error.find(c.error)) << error;
        EXPECT_NE(0, access(c.path.c_str(), F_OK)) << c.path << " was left behind";
    }
}

}
