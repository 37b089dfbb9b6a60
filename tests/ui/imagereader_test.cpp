/*
 * Tests the PNG reader against files that libpng itself writes into a temporary directory. PngSpec
 * describes one image, write_png encodes it, and read_image opens it through
 * ImageReader::createImageReader and adopts the result; expect_rgba decodes a pixel to sRGB floats
 * and compares it with stored(), which models the reader's signed-byte storage. The fixture hands
 * out per-process temporary paths and removes them after each test. Further tests cover file names
 * and signatures, truncated or corrupt data, size limits, non-regular files and a null name.
 */
#include "ui/bufferedimage.h"
#include "ui/colormodel.h"
#include "ui/imagereader.h"
#include "ui/imagereaderpng.h"
#include "util/ref.h"

#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// The fields feed the IHDR, PLTE and tRNS chunks; an empty palette or paletteAlpha writes no
// chunk, and grayTransparent adds a grey tRNS entry.
struct PngSpec {
    int width;
    int height;
    int colorType;
    int bitDepth;
    int interlace;
    // Rows as the file stores them (top row first), packed as libpng wants.
    std::vector<std::vector<png_byte>> rows;
    std::vector<png_color> palette;
    std::vector<png_byte> paletteAlpha;
    bool grayTransparent;
    png_uint_16 transparentGray;
};

std::string temp_path(const std::string& name)
{
    // The process id in the name keeps concurrent runs of the test binary from sharing files in
    // the temp directory.
    return testing::TempDir() + "imagereader_test_" + std::to_string(getpid()) + "_" + name;
}

// Writes the file with libpng itself, so the reader is tested against the
// library's own encoder rather than against bytes written by hand.
void write_png(const std::string& path, const PngSpec& spec)
{
    FILE* file = fopen(path.c_str(), "wb");
    ASSERT_NE(nullptr, file);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, 0, 0, 0);
    png_infop info = png_create_info_struct(png);
    // setjmp returns 0 on the first pass; if libpng fails later it jumps back here with a non-zero
    // value and the ASSERT ends the function.
    ASSERT_EQ(0, setjmp(png_jmpbuf(png)));
    png_init_io(png, file);
    png_set_IHDR(png, info, spec.width, spec.height, spec.bitDepth, spec.colorType, spec.interlace,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!spec.palette.empty()) {
        png_set_PLTE(png, info, spec.palette.data(), static_cast<int>(spec.palette.size()));
    }
    if (!spec.paletteAlpha.empty()) {
        png_set_tRNS(png, info, spec.paletteAlpha.data(), static_cast<int>(spec.paletteAlpha.size()), 0);
    }
    if (spec.grayTransparent) {
        png_color_16 color = {};
        color.gray = spec.transparentGray;
        png_set_tRNS(png, info, 0, 0, &color);
    }
    png_write_info(png, info);
    // PNG stores 16-bit samples high byte first; png_set_swap makes libpng take them low byte
    // first, so the bytes 0x34, 0x12 encode the sample 0x1234.
    if (16 == spec.bitDepth) {
        png_set_swap(png);  // rows below are given in host (little-endian) order
    }
    // png_write_image wants non-const row pointers, hence the cast.
    std::vector<png_bytep> rows;
    for (const std::vector<png_byte>& row : spec.rows) {
        rows.push_back(const_cast<png_bytep>(row.data()));
    }
    png_write_image(png, rows.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    fclose(file);
}

std::vector<char> file_bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_bytes(const std::string& path, const std::vector<char>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Gives null when no reader matches the path; otherwise the result of read() is taken to be a
// BufferedImage and adopted.
util::Ref<ui::BufferedImage> read_image(const std::string& path)
{
    const std::unique_ptr<ui::ImageReader> reader(ui::ImageReader::createImageReader(path.c_str()));
    if (0 == reader) {
        return nullptr;
    }
    return util::adopt(static_cast<ui::BufferedImage*>(reader->read()));
}

void expect_rgba(const ui::BufferedImage& image, int x, int y, float r, float g, float b, float a)
{
    float rgba[4];
    image.getColorModel()->decodeSrgba(image.getPixel(x, y), rgba);
    // A tolerance of 1e-6 allows only float rounding around the stored() value.
    EXPECT_NEAR(r, rgba[0], 1e-6) << x << "," << y;
    EXPECT_NEAR(g, rgba[1], 1e-6) << x << "," << y;
    EXPECT_NEAR(b, rgba[2], 1e-6) << x << "," << y;
    EXPECT_NEAR(a, rgba[3], 1e-6) << x << "," << y;
}

// What a byte value becomes: byte / 255 stored as a signed byte of that
// value times 127, truncated, read back over 127.
float stored(int byte)
{
    // For 10: 10 / 255 * 127 = 4.98, truncated to 4, read back as 4 / 127; 255 gives 127 / 127 =
    // 1.
    return static_cast<float>(static_cast<int>(byte / 255.0f * 127.0f)) / 127.0f;
}

PngSpec rgb_2x2()
{
    PngSpec spec = {};
    spec.width = 2;
    spec.height = 2;
    spec.colorType = PNG_COLOR_TYPE_RGB;
    spec.bitDepth = 8;
    // File top row: (255, 128, 0) then (0, 0, 255); bottom row: (10, 20, 30) then (255, 255, 255).
    spec.rows = {{255, 128, 0, 0, 0, 255}, {10, 20, 30, 255, 255, 255}};
    return spec;
}

// path() records every name it hands out, so TearDown removes the files even when an assertion
// ended the test early.
class ImageReaderPngTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        for (const std::string& path : m_paths) {
            remove(path.c_str());
        }
    }
    std::string path(const std::string& name)
    {
        m_paths.push_back(temp_path(name));
        return m_paths.back();
    }
    std::vector<std::string> m_paths;
};

TEST_F(ImageReaderPngTest, RgbBottomRowFirst)
{
    const std::string file = path("rgb.png");
    write_png(file, rgb_2x2());
    const util::Ref<ui::BufferedImage> image = read_image(file);
    ASSERT_NE(nullptr, image);
    // The caller's Ref is the only reference left once the reader is gone.
    EXPECT_EQ(1, image->getRefCount());
    EXPECT_EQ(2, image->getWidth());
    EXPECT_EQ(2, image->getHeight());
    EXPECT_FALSE(image->getColorModel()->hasAlpha());
    EXPECT_EQ(ui::COLOR_MODEL_STORAGE_BYTE, image->getColorModel()->getStorage());
    // Image row 0 is the file's bottom row.
    expect_rgba(*image, 0, 0, stored(10), stored(20), stored(30), 1.0f);
    expect_rgba(*image, 1, 0, 1.0f, 1.0f, 1.0f, 1.0f);
    // Image (1, 1) is the file's top-right pixel, (0, 0, 255).
    expect_rgba(*image, 1, 1, 0.0f, 0.0f, 1.0f, 1.0f);
    float rgba[4];
    // Image (0, 1) is the file's top-left pixel, (255, 128, 0), whose green needs a looser check.
    image->getColorModel()->decodeSrgba(image->getPixel(0, 1), rgba);
    EXPECT_FLOAT_EQ(1.0f, rgba[0]);
    EXPECT_NEAR(0.496, rgba[1], 1e-3);  // 128 -> 63 -> 63 / 127
    EXPECT_EQ(0.0f, rgba[2]);
    EXPECT_EQ(1.0f, rgba[3]);
}

TEST_F(ImageReaderPngTest, EveryColourTypeAndDepth)
{
    struct Case {
        const char* name;
        PngSpec spec;
        bool hasAlpha;
        // Expected (r, g, b, a) bytes of file pixel (0, 0) and (1, 0).
        int first[4];
        int second[4];
    };
    std::vector<Case> cases;
    {
        PngSpec s = {};
        s.width = 2; s.height = 1; s.colorType = PNG_COLOR_TYPE_GRAY; s.bitDepth = 1;
        // Bits from the top are 1 then 0, so pixel 0 is full white and pixel 1 black.
        s.rows = {{0x80}};
        cases.push_back({"gray1", s, false, {255, 255, 255, 255}, {0, 0, 0, 255}});
    }
    {
        PngSpec s = {};
        s.width = 2; s.height = 1; s.colorType = PNG_COLOR_TYPE_GRAY; s.bitDepth = 2;
        s.rows = {{0x60}};  // 01 10
        // 2-bit levels scale by 255 / 3: level 1 gives 85 and level 2 gives 170.
        cases.push_back({"gray2", s, false, {85, 85, 85, 255}, {170, 170, 170, 255}});
    }
    {
        PngSpec s = {};
        s.width = 2; s.height = 1; s.colorType = PNG_COLOR_TYPE_GRAY; s.bitDepth = 4;
        // 4-bit levels scale by 17: 0xf gives 255 and 3 gives 51.
        s.rows = {{0xf3}};
        cases.push_back({"gray4", s, false, {255, 255, 255, 255}, {51, 51, 51, 255}});
    }
    {
        PngSpec s = {};
        s.width = 2; s.height = 1; s.colorType = PNG_COLOR_TYPE_GRAY; s.bitDepth = 8;
        s.rows = {{200, 7}};
        s.grayTransparent = true;
        // Only the pixel equal to the transparent grey gets alpha 0, and the image gets an alpha
        // channel.
        s.transparentGray = 7;
        cases.push_back({"gray8trns", s, true, {200, 200, 200, 255}, {7, 7, 7, 0}});
    }
    {
        PngSpec s = {};
        s.width = 2; s.height = 1; s.colorType = PNG_COLOR_TYPE_GRAY; s.bitDepth = 16;
        s.rows = {{0x34, 0x12, 0xff, 0xff}};  // 0x1234 and 0xffff, host order
        // The reader keeps the high byte of each 16-bit sample: 0x1234 becomes 0x12.
        cases.push_back({"gray16", s, false, {0x12, 0x12, 0x12, 255}, {255, 255, 255, 255}});
    }
    {
        PngSpec s = {};
        s.width = 2; s.height = 1; s.colorType = PNG_COLOR_TYPE_GRAY_ALPHA; s.bitDepth = 8;
        s.rows = {{100, 50, 0, 255}};
        cases.push_back({"grayalpha", s, true, {100, 100, 100, 50}, {0, 0, 0, 255}});
    }
    {
        PngSpec s = {};
        s.width = 2; s.height = 1; s.colorType = PNG_COLOR_TYPE_PALETTE; s.bitDepth = 4;
        // Two 4-bit indexes in one byte: 1 for pixel 0 and 0 for pixel 1.
        s.rows = {{0x10}};
        s.palette = {{1, 2, 3}, {250, 128, 64}};
        cases.push_back({"palette4", s, false, {250, 128, 64, 255}, {1, 2, 3, 255}});
    }
    {
        PngSpec s = {};
        s.width = 2; s.height = 1; s.colorType = PNG_COLOR_TYPE_PALETTE; s.bitDepth = 8;
        s.rows = {{0, 1}};
        s.palette = {{1, 2, 3}, {250, 128, 64}};
        // Only index 0 has a tRNS entry; index 1, beyond the list, stays opaque.
        s.paletteAlpha = {128};
        cases.push_back({"palettetrns", s, true, {1, 2, 3, 128}, {250, 128, 64, 255}});
    }
    {
        PngSpec s = {};
        s.width = 2; s.height = 1; s.colorType = PNG_COLOR_TYPE_RGB; s.bitDepth = 16;
        // In host order each pair is low byte then high byte, so 0xff, 0xab is the sample 0xabff
        // and keeps 0xab.
        s.rows = {{0xff, 0xab, 0x00, 0x01, 0x00, 0xff, 0, 0, 0, 0, 0xff, 0xff}};
        cases.push_back({"rgb16", s, false, {0xab, 0x01, 0xff, 255}, {0, 0, 255, 255}});
    }
    {
        PngSpec s = {};
        s.width = 2; s.height = 1; s.colorType = PNG_COLOR_TYPE_RGBA; s.bitDepth = 8;
        s.rows = {{1, 2, 3, 4, 255, 254, 253, 0}};
        cases.push_back({"rgba8", s, true, {1, 2, 3, 4}, {255, 254, 253, 0}});
    }
    {
        PngSpec s = {};
        s.width = 2; s.height = 1; s.colorType = PNG_COLOR_TYPE_RGBA; s.bitDepth = 16;
        s.rows = {{0, 0x10, 0, 0x20, 0, 0x30, 0, 0x40, 0xff, 0xff, 0, 0, 0, 0, 0xff, 0x80}};
        cases.push_back({"rgba16", s, true, {0x10, 0x20, 0x30, 0x40}, {255, 0, 0, 0x80}});
    }
    // Each case gets its own file; without alpha, the expected alpha is 1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = path(std::string(c.name) + ".png");
        write_png(file, c.spec);
        const util::Ref<ui::BufferedImage> image = read_image(file);
        ASSERT_NE(nullptr, image);
        EXPECT_EQ(c.hasAlpha, image->getColorModel()->hasAlpha());
        const int* expected[2] = {c.first, c.second};
        for (int x = 0; x < 2; ++x) {
            const int* e = expected[x];
            expect_rgba(*image, x, 0, stored(e[0]), stored(e[1]), stored(e[2]),
                        c.hasAlpha ? stored(e[3]) : 1.0f);
        }
    }
}

TEST_F(ImageReaderPngTest, InterlacedMatchesPlain)
{
    PngSpec spec = {};
    spec.width = 9;
    spec.height = 9;
    spec.colorType = PNG_COLOR_TYPE_RGB;
    spec.bitDepth = 8;
    for (int y = 0; y < 9; ++y) {
        std::vector<png_byte> row;
        for (int x = 0; x < 9; ++x) {
            // Values depend on x and y so that misplaced interlace passes show; 8 * 28 = 224 still
            // fits a byte.
            row.push_back(static_cast<png_byte>(x * 28));
            row.push_back(static_cast<png_byte>(y * 28));
            row.push_back(static_cast<png_byte>((x * y) & 0xff));
        }
        spec.rows.push_back(row);
    }
    spec.interlace = PNG_INTERLACE_ADAM7;
    const std::string file = path("adam7.png");
    write_png(file, spec);
    const util::Ref<ui::BufferedImage> image = read_image(file);
    ASSERT_NE(nullptr, image);
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 9; ++x) {
            // File row y lands in image row 8 - y.
            expect_rgba(*image, x, 8 - y, stored(x * 28), stored(y * 28), stored((x * y) & 0xff), 1.0f);
        }
    }
}

TEST_F(ImageReaderPngTest, FileNamesAndSignatures)
{
    // Encodes one valid file once and keeps its bytes for copying under every name.
    const std::vector<char> png = [&] {
        const std::string file = path("source.png");
        write_png(file, rgb_2x2());
        return file_bytes(file);
    }();
    struct Case {
        const char* name;
        bool isPng;
        bool expectReader;
    };
    // The expectations: any name with valid PNG bytes gets a reader whatever the case or
    // extension, except the one without a dot; plain text or a 5-byte prefix of a PNG gets none.
    const Case cases[] = {
        {"nodot", true, false},       {"capitals.PNG", true, true}, {"other.dat", true, true},
        {"mixed.pNg", true, true},    {"text.png", false, false},   {"text.txt", false, false},
        {"short.png", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = path(c.name);
        if (c.isPng) {
            write_bytes(file, png);
        } else if (std::string(c.name) == "short.png") {
            write_bytes(file, std::vector<char>(png.begin(), png.begin() + 5));
        } else {
            write_bytes(file, std::vector<char>(64, 'x'));
        }
        const std::unique_ptr<ui::ImageReader> reader(ui::ImageReader::createImageReader(file.c_str()));
        EXPECT_EQ(c.expectReader, nullptr != reader);
        if (reader) {
            // The reader keeps its own copy of the name: same text, different pointer.
            EXPECT_STREQ(file.c_str(), reader->getFileName());
            EXPECT_NE(file.c_str(), reader->getFileName());
            // Every accepted file also has to decode.
            const util::Ref<ui::Image> image = util::adopt(reader->read());
            ASSERT_NE(nullptr, image);
        }
    }
    EXPECT_EQ(nullptr, ui::ImageReader::createImageReader(path("missing.png").c_str()));
    EXPECT_FALSE(ui::ImageReaderPng::isReadable(path("missing.png").c_str()));
    // A reader made for a file that then disappears gives null.
    ui::ImageReaderPng reader(path("vanished.png").c_str());
    EXPECT_EQ(nullptr, reader.read());

    // The position after the check is 8, right past the PNG signature.
    FILE* file = ui::ImageReaderPng::openFileIfReadable(path("capitals.PNG").c_str());
    ASSERT_NE(nullptr, file);
    EXPECT_EQ(8, ftell(file));
    fclose(file);
}

TEST_F(ImageReaderPngTest, BrokenFilesGiveNull)
{
    PngSpec spec = rgb_2x2();
    spec.width = 40;
    spec.height = 40;
    // 40 by 40 RGB rows of 120 bytes give enough compressed data for the halfway cut and flipped
    // byte below to land inside it.
    spec.rows.assign(40, std::vector<png_byte>(120, 0x5a));
    const std::string source = path("good.png");
    write_png(source, spec);
    const std::vector<char> good = file_bytes(source);

    std::vector<std::vector<char>> broken;
    // 33 bytes are the 8-byte signature plus the 25-byte IHDR chunk.
    broken.push_back(std::vector<char>(good.begin(), good.begin() + 33));  // header only
    broken.push_back(std::vector<char>(good.begin(), good.begin() + good.size() / 2));
    broken.push_back(std::vector<char>(good.begin(), good.end() - 12));  // no end chunk
    std::vector<char> corrupt = good;
    corrupt[corrupt.size() / 2] ^= 0x55;  // inside the compressed data: checksum error
    broken.push_back(corrupt);
    // Offset 24 is the signature (8), chunk length and type (8), then width and height (8), which
    // puts it on the bit-depth byte.
    std::vector<char> badHeader = good;
    badHeader[16 + 8] = 3;  // bit depth 3 does not exist
    broken.push_back(badHeader);
    for (std::size_t i = 0; i < broken.size(); ++i) {
        SCOPED_TRACE(i);
        const std::string file = path("broken" + std::to_string(i) + ".png");
        write_bytes(file, broken[i]);
        ui::ImageReaderPng reader(file.c_str());
        // libpng reports errors on stderr; the test expects them there and a null image.
        testing::internal::CaptureStderr();
        ui::Image* image = reader.read();
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_EQ(nullptr, image);
        EXPECT_NE(std::string::npos, errors.find("libpng error")) << errors;
    }
}

// A header claiming a huge image, then the start of the first data chunk and
// nothing more: refused before any row memory exists.
std::vector<char> header_only(png_uint_32 width, png_uint_32 height)
{
    std::vector<char> bytes;
    FILE* memory = tmpfile();
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, 0, 0, 0);
    png_infop info = png_create_info_struct(png);
    // On a libpng error the function gives an empty vector.
    if (setjmp(png_jmpbuf(png))) {
        return bytes;
    }
    // Raises libpng's own limits so it agrees to write the oversized header.
    png_set_user_limits(png, 0x7fffffff, 0x7fffffff);
    png_init_io(png, memory);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Only the signature and header are written; the write struct is destroyed before any image
    // data.
    png_destroy_write_struct(&png, &info);
    // Flushes so that ftell and fread see every byte written.
    fflush(memory);
    const long size = ftell(memory);
    rewind(memory);
    bytes.resize(static_cast<std::size_t>(size));
    EXPECT_EQ(static_cast<std::size_t>(size), fread(bytes.data(), 1, bytes.size(), memory));
    fclose(memory);
    // A chunk length and the IDAT type with no data after them, so the reader fails at once if it
    // passes the header check.
    const char idat[] = {0, 0, 0x10, 0, 'I', 'D', 'A', 'T'};
    bytes.insert(bytes.end(), idat, idat + sizeof(idat));
    return bytes;
}

TEST_F(ImageReaderPngTest, OversizedImagesAreRefused)
{
    struct Case {
        png_uint_32 width;
        png_uint_32 height;
        const char* message;
    };
    // Each side of 4097 by 4096 passes the per-side limit, but their product is over the pixel
    // limit.
    const Case cases[] = {
        {ui::ImageReaderPng::MAX_SIDE + 1, 1, "width exceeds user limit"},
        {1, 0x7fffffff, "height exceeds user limit"},
        {4097, 4096, "too many pixels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Every case reuses one path; each write replaces the previous file.
        const std::string file = path("huge.png");
        write_bytes(file, header_only(c.width, c.height));
        ui::ImageReaderPng reader(file.c_str());
        testing::internal::CaptureStderr();
        ui::Image* image = reader.read();
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_EQ(nullptr, image);
        EXPECT_NE(std::string::npos, errors.find(c.message)) << errors;
    }
}

// Paths come from descriptions: a FIFO or a device named like an image gives
// no reader at once (a FIFO without a writer would block the open for ever;
// the child's alarm turns such a hang into a failure).
TEST(ImageReaderDeathTest, OnlyRegularFilesAreOpened)
{
    // The threadsafe style starts the child from a fresh process instead of forking this one.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string fifo = temp_path("fifo.png");
    // 0600 limits the FIFO to this user.
    ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600));
    EXPECT_EXIT(
        {
            alarm(5);
            bool opened = false;
            for (const char* name : {fifo.c_str(), "/dev/zero", "/dev/null"}) {
                // || skips the remaining calls once one succeeds, so opened ends true if any
                // function accepts any of the three paths.
                opened = opened || ui::ImageReaderPng::isReadable(name) ||
                         ui::ImageReaderPng::openFileIfReadable(name) || ui::ImageReader::createImageReader(name) ||
                         ui::ImageReaderPng(name).read();
            }
            // The child made a FIFO of its own.
            remove(fifo.c_str());
            std::_Exit(opened ? 1 : 0);
        },
        testing::ExitedWithCode(0), "^$");
    // Removes the FIFO in the parent too, whatever the child did.
    remove(fifo.c_str());
}

TEST(ImageReaderDeathTest, NeedsAName)
{
    // The constructor asserts on a null name, while createImageReader returns null instead.
    EXPECT_DEATH(ui::ImageReaderPng(0), "0 != fileName");
    EXPECT_EQ(nullptr, ui::ImageReader::createImageReader(0));
}

}
