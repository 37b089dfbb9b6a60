/*
 * Checks the font stack against FreeType rendering the same installed font files directly. It
 * covers the cache's embedded face data, its lookup of logical families, line metrics, glyph
 * vectors and their rasters, the renderer's drawing calls and the renderer cache. Most tests use
 * the fixture, which brings the toolkit's singletons up before each test and down after it. A few
 * tests call Initialize and Release themselves, and the first reads only static tables.
 * ReferenceFace supplies the expected values, GlyphCalls turns the renderer's calls into
 * comparable strings, and death tests pin the assertion messages of the glyph vector, font data
 * and key.
 */
#include "ui/bufferedimage.h"
#include "ui/colormodel.h"
#include "ui/font.h"
#include "ui/fontcache.h"
#include "ui/fontrenderer.h"
#include "ui/fontrenderercache.h"
#include "ui/freetypeglyphvector.h"
#include "ui/graphics.h"
#include "ui/initialize.h"
#include "ui/raster.h"
#include "util/ref.h"

#include "support/nullgraphics.h"

#include <gtest/gtest.h>
#include FT_BITMAP_H

#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace ui;

// The faces the toolkit embeds, installed by ttf-bitstream-vera (scripts/packages).
const char* const VERA = "/usr/share/fonts/truetype/ttf-bitstream-vera/";

// The toolkit's singletons for the length of one test.
class FontTest : public ::testing::Test {
protected:
    // Each test gets fresh singletons, so cache contents and hand-edited metrics never carry over
    // from one test to the next.
    void SetUp() override { Initialize(); }
    void TearDown() override { Release(); }
};

// FreeType used directly on the installed file: the reference the cache's
// results are checked against.
class ReferenceFace {
public:
    // Uses EXPECT rather than ASSERT because GoogleTest's fatal assertions only work in functions
    // returning void, and a constructor cannot return early that way.
    ReferenceFace(const std::string& file, int size)
    {
        EXPECT_EQ(0, FT_Init_FreeType(&m_library));
        EXPECT_EQ(0, FT_New_Face(m_library, (std::string(VERA) + file).c_str(), 0, &m_face));
        EXPECT_EQ(0, FT_Set_Pixel_Sizes(m_face, 0, size));
    }
    // Destroying the library also frees every face created from it, so the face needs no release
    // of its own.
    ~ReferenceFace() { FT_Done_FreeType(m_library); }
    // Renders at the pixel size set in the constructor; the returned slot belongs to the face and
    // is overwritten by the next render call.
    FT_GlyphSlot render(unsigned long code)
    {
        EXPECT_EQ(0, FT_Load_Char(m_face, code, FT_LOAD_RENDER));
        return m_face->glyph;
    }
    // Left public so tests can read the size metrics FreeType computed for the pixel size.
    FT_Face m_face = 0;

private:
    FT_Library m_library = 0;
};

// A missing file gives an empty vector, which then fails the size assertion in the caller instead
// of crashing.
std::vector<char> file_bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(FontCacheFaces, EmbeddedFacesAreTheVeraFiles)
{
    struct Row {
        const char* family;
        int style;
        const char* file;
        unsigned int length;
    };
    // Lengths are the exact byte sizes of the installed files; the order must match the cache's
    // table index for index.
    const Row rows[] = {
        {"Monospaced", FONT_STYLE_PLAIN, "VeraMono.ttf", 49224},
        {"Monospaced", FONT_STYLE_BOLD, "VeraMoBd.ttf", 49052},
        {"Monospaced", FONT_STYLE_BOLD | FONT_STYLE_ITALIC, "VeraMoBI.ttf", 55032},
        {"Monospaced", FONT_STYLE_ITALIC, "VeraMoIt.ttf", 54508},
        {"SansSerif", FONT_STYLE_PLAIN, "Vera.ttf", 65932},
        {"SansSerif", FONT_STYLE_BOLD, "VeraBd.ttf", 58716},
        {"SansSerif", FONT_STYLE_BOLD | FONT_STYLE_ITALIC, "VeraBI.ttf", 63208},
        {"SansSerif", FONT_STYLE_ITALIC, "VeraIt.ttf", 63684},
        {"Serif", FONT_STYLE_PLAIN, "VeraSe.ttf", 60280},
        {"Serif", FONT_STYLE_BOLD, "VeraSeBd.ttf", 58736},
    };
    // Fatal so that the fixed loop bound below cannot read past the end of the cache's table.
    ASSERT_EQ(10u, FontCache::LOGICAL_FONT_COUNT);
    for (unsigned int i = 0; i < 10; ++i) {
        SCOPED_TRACE(rows[i].file);
        const FontCache::_LogicalFont& font = FontCache::m_logicalFonts[i];
        EXPECT_STREQ(rows[i].family, font.family);
        EXPECT_EQ(rows[i].style, font.style);
        // Fatal because the memcmp below reads font.length bytes from both buffers and must not
        // run past the shorter one.
        ASSERT_EQ(rows[i].length, font.length);
        const std::vector<char> file = file_bytes(std::string(VERA) + rows[i].file);
        ASSERT_EQ(font.length, file.size());
        EXPECT_EQ(0, memcmp(file.data(), font.data, font.length));
    }
}

TEST_F(FontTest, LogicalFamiliesMatchExactly)
{
    FontCache* cache = GetFontCache();
    ASSERT_NE(nullptr, cache);
    // Index 4 is the plain SansSerif row of the table above, and style 3 selects index 2, the bold
    // italic Monospaced row. Matching is exact, so a style without an embedded face, a family
    // spelled in another case, or an extra underline bit all give null.
    EXPECT_EQ(&FontCache::m_logicalFonts[4], cache->getLogicalFontData("SansSerif", FONT_STYLE_PLAIN));
    EXPECT_EQ(&FontCache::m_logicalFonts[2], cache->getLogicalFontData("Monospaced", 3));
    EXPECT_EQ(nullptr, cache->getLogicalFontData("Serif", FONT_STYLE_ITALIC));
    EXPECT_EQ(nullptr, cache->getLogicalFontData("sansserif", FONT_STYLE_PLAIN));
    EXPECT_EQ(nullptr, cache->getLogicalFontData("SansSerif", FONT_STYLE_UNDERLINE));
}

TEST_F(FontTest, LineMetricsFollowTheFace)
{
    struct Case {
        const char* family;
        int style;
        const char* file;
        int size;
    };
    const Case cases[] = {
        {"SansSerif", FONT_STYLE_PLAIN, "Vera.ttf", 12},
        {"SansSerif", FONT_STYLE_BOLD, "VeraBd.ttf", 20},
        {"Serif", FONT_STYLE_PLAIN, "VeraSe.ttf", 9},
        {"Monospaced", FONT_STYLE_ITALIC, "VeraMoIt.ttf", 31},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ReferenceFace reference(c.file, c.size);
        const FT_Size_Metrics& m = reference.m_face->size->metrics;
        // The Font is built with the same family, style and pixel size as the reference face, so
        // both should read the same FreeType size metrics.
        const LineMetrics metrics = Font(c.family, c.style, c.size).getLineMetrics();
        EXPECT_EQ(m.ascender / 64.0f, metrics.getAscent());
        EXPECT_EQ(m.descender / 64.0f, metrics.getDescent());
        // Leading is what the line height leaves after ascent and descent, with descent negative.
        // For plain SansSerif at 12 that is -3 + 14 - 12 = -1, the value pinned below.
        EXPECT_EQ((m.descender + m.height - m.ascender) / 64.0f, metrics.getLeading());
        EXPECT_EQ(m.height / 64.0f, metrics.getHeight());
    }
    // Pinned to this FreeType, so a change in the library's hinting shows.
    const LineMetrics sans12 = Font("SansSerif", FONT_STYLE_PLAIN, 12).getLineMetrics();
    EXPECT_EQ(12.0f, sans12.getAscent());
    EXPECT_EQ(-3.0f, sans12.getDescent());
    EXPECT_EQ(-1.0f, sans12.getLeading());
    EXPECT_EQ(14.0f, sans12.getHeight());
}

TEST_F(FontTest, LineMetricsFromTheSizeMetrics)
{
    // The face's size metrics set by hand (26.6 fixed point) on a size no
    // other test uses.
    FontCache::_FontData* data = GetFontCache()->getFontData("SansSerif", FONT_STYLE_ITALIC, 57);
    ASSERT_NE(nullptr, data);
    // The Font below reaches this same cached data, so editing the face's metrics shows that
    // getLineMetrics reads them from the cache rather than computing its own.
    FT_Size_Metrics& metrics = data->getFontFace()->size->metrics;
    metrics.ascender = 736;
    metrics.descender = -192;
    metrics.height = 960;
    const LineMetrics line = Font("SansSerif", FONT_STYLE_ITALIC, 57).getLineMetrics();
    // 736 / 64 = 11.5, -192 / 64 = -3 and 960 / 64 = 15, so the leading is -3 + 15 - 11.5 = 0.5.
    EXPECT_EQ(11.5f, line.getAscent());
    EXPECT_EQ(-3.0f, line.getDescent());
    EXPECT_EQ(0.5f, line.getLeading());
    EXPECT_EQ(15.0f, line.getHeight());
}

TEST_F(FontTest, GlyphVectorOfText)
{
    const Font font("SansSerif", FONT_STYLE_PLAIN, 12);
    std::unique_ptr<GlyphVector> glyphs(font.createGlyphVector("Ab"));
    ASSERT_NE(nullptr, glyphs);
    ASSERT_EQ(2u, glyphs->getGlyphCount());
    ReferenceFace reference("Vera.ttf", 12);
    const char text[] = "Ab";
    for (unsigned int i = 0; i < 2; ++i) {
        const FT_GlyphSlot slot = reference.render(static_cast<unsigned char>(text[i]));
        const GlyphMetrics metrics = glyphs->getGlyphMetrics(i);
        // Bounds are in y-up coordinates: y is the bitmap's bottom edge, found by subtracting the
        // row count from bitmap_top, its top edge above the baseline.
        EXPECT_EQ(Rectangle(slot->bitmap_left, slot->bitmap_top - static_cast<int>(slot->bitmap.rows),
                            static_cast<int>(slot->bitmap.width), static_cast<int>(slot->bitmap.rows)),
                  metrics.getBounds());
        // FreeType's slot advance is in 26.6 fixed point, hence the division by 64; horizontal
        // text never advances vertically.
        EXPECT_EQ(slot->advance.x / 64.0f, metrics.getAdvanceX());
        EXPECT_EQ(0.0f, metrics.getAdvanceY());
    }
    const GlyphMetrics first = glyphs->getGlyphMetrics(0);
    const int advance = static_cast<int>(first.getAdvanceX());
    EXPECT_EQ(0.0, glyphs->getGlyphPosition(0).x);
    // Positions accumulate the integer part of each advance, so the second glyph starts where the
    // first one's truncated advance ends.
    EXPECT_EQ(advance, glyphs->getGlyphPosition(1).x);
    EXPECT_EQ(0.0, glyphs->getGlyphPosition(1).y);
    Rectangle expected = glyphs->getGlyphMetrics(1).getBounds();
    // A glyph's pixel bounds are its box moved by its pen position plus the given origin.
    expected.translate(10 + advance, 0);
    EXPECT_EQ(expected, glyphs->getGlyphPixelBounds(1, Point(10, 0)));
    // The union of both boxes.
    const Rectangle all = glyphs->getPixelBounds(Point(0, 0));
    EXPECT_EQ(first.getBounds().getUnion(glyphs->getGlyphPixelBounds(1, Point(0, 0))), all);

    std::unique_ptr<GlyphVector> empty(font.createGlyphVector(""));
    ASSERT_NE(nullptr, empty);
    EXPECT_EQ(0u, empty->getGlyphCount());
    // A null string gives no glyph vector at all, while an empty string gives one with no glyphs.
    EXPECT_EQ(nullptr, font.createGlyphVector(0));
    // An empty string still measures one line high, with zero width.
    EXPECT_EQ(Rectangle(0.0, 0.0, 0.0, font.getLineMetrics().getHeight()), font.getStringBounds(""));
    const Rectangle bounds = font.getStringBounds("Ab");
    // The width ends at the second glyph's pen position plus its left bearing and its advance.
    EXPECT_EQ(advance + glyphs->getGlyphMetrics(1).getBounds().x + glyphs->getGlyphMetrics(1).getAdvanceX(),
              bounds.width);
}

TEST_F(FontTest, GlyphCoverageLiesInsideItsBox)
{
    const Font font("Serif", FONT_STYLE_BOLD, 17);
    ReferenceFace reference("VeraSeBd.ttf", 17);
    for (const char* text : {"A", "g", "j", "Q", "@"}) {
        SCOPED_TRACE(text);
        std::unique_ptr<GlyphVector> glyphs(font.createGlyphVector(text));
        std::unique_ptr<Raster> raster(glyphs->getGlyphRaster(0));
        ASSERT_NE(nullptr, raster);
        // The raster covers exactly the glyph's metric box.
        EXPECT_EQ(glyphs->getGlyphMetrics(0).getBounds(), raster->getBounds());
        const FT_Bitmap& bitmap = reference.render(static_cast<unsigned char>(text[0]))->bitmap;
        ASSERT_EQ(FT_PIXEL_MODE_GRAY, bitmap.pixel_mode);
        ASSERT_EQ(static_cast<int>(bitmap.rows), raster->getHeight());
        ASSERT_EQ(static_cast<int>(bitmap.width), raster->getWidth());
        // Every coverage value of the reference bitmap, rows turned over,
        // white everywhere; some pixels are covered.
        float coverage = 0;
        for (int r = 0; r < raster->getHeight(); ++r) {
            for (int c = 0; c < raster->getWidth(); ++c) {
                // Raster rows run bottom-up while FreeType bitmap rows run top-down, so bitmap row
                // r is raster row height - 1 - r.
                const void* pixel = raster->getPixel(c, raster->getHeight() - 1 - r);
                const int value = bitmap.buffer[r * bitmap.pitch + c];
                EXPECT_NEAR(value / 255.0f, raster->getColorModel()->getAlpha(pixel), 1.0f / 255.0f);
                // White; 1.0 truncates to 254 in the packed model.
                EXPECT_NEAR(1.0f, raster->getColorModel()->getRed(pixel), 1.0f / 255.0f);
                coverage += raster->getColorModel()->getAlpha(pixel);
            }
        }
        // Guards against a glyph that passes every per-pixel check only because both bitmaps are
        // blank.
        EXPECT_GT(coverage, 1.0f);
    }
}

// Builds bitmap glyphs by hand so that every FreeType pixel mode can be fed to
// FreeTypeGlyphVector, including modes real faces at these sizes do not produce.
class BitmapGlyphs : public FontTest {
protected:
    // A bitmap glyph of one row made by hand in the given pixel mode.
    FT_Glyph make(unsigned char pixelMode, unsigned int width, std::vector<unsigned char> row)
    {
        FT_Glyph glyph = 0;
        EXPECT_EQ(0, FT_New_Glyph(GetFreeTypeLibrary(), FT_GLYPH_FORMAT_BITMAP, &glyph));
        FT_BitmapGlyph bitmapGlyph = reinterpret_cast<FT_BitmapGlyph>(glyph);
        FT_Bitmap source;
        FT_Bitmap_Init(&source);
        source.rows = 2;
        source.width = width;
        // The pitch is the byte length of one row as given, so the bytes padded in below form
        // exactly one more row.
        source.pitch = static_cast<int>(row.size());
        source.pixel_mode = pixelMode;
        source.num_grays = 256;
        row.resize(row.size() * 2, 0);  // the second, lower row is empty
        source.buffer = row.data();
        // The source buffer points into the local vector, so it has to be copied into the glyph
        // before the vector is destroyed at return.
        EXPECT_EQ(0, FT_Bitmap_Copy(GetFreeTypeLibrary(), &source, &bitmapGlyph->bitmap));
        bitmapGlyph->left = -1;
        bitmapGlyph->top = 5;
        // Glyph advances are 16.16 fixed point, so this is seven pixels plus a fraction.
        glyph->advance.x = 7 * 65536 + 40000;
        return glyph;
    }
};

TEST_F(BitmapGlyphs, RasterOfEachPixelMode)
{
    struct Case {
        unsigned char mode;
        unsigned int width;
        std::vector<unsigned char> row;
        std::vector<float> alphas;
    };
    // The expected alphas show how each mode is read: mono one bit per pixel from the most
    // significant bit, GRAY2 and GRAY4 two and four bits per pixel scaled by 3 and 15, and GRAY
    // one byte per pixel scaled by 255. The MONO case of width 10 crosses into a second byte of
    // the row.
    const Case cases[] = {
        {FT_PIXEL_MODE_MONO, 3, {0xa0}, {1.0f, 0.0f, 1.0f}},
        {FT_PIXEL_MODE_MONO, 10, {0x01, 0x40}, {0, 0, 0, 0, 0, 0, 0, 1, 0, 1}},
        {FT_PIXEL_MODE_GRAY2, 4, {0x1b}, {0.0f, 1 / 3.0f, 2 / 3.0f, 1.0f}},
        {FT_PIXEL_MODE_GRAY4, 3, {0xf7, 0x30}, {1.0f, 7 / 15.0f, 3 / 15.0f}},
        {FT_PIXEL_MODE_GRAY, 2, {255, 51}, {1.0f, 0.2f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        FT_Glyph glyph = make(c.mode, c.width, c.row);
        FreeTypeGlyphVector glyphs;
        // The same glyph is added twice so that glyph 1 sits at the truncated advance of glyph 0.
        // The glyph is freed right after, and the later reads rely on the vector no longer needing
        // that pointer.
        glyphs.addGlyph(glyph);
        glyphs.addGlyph(glyph);
        FT_Done_Glyph(glyph);
        EXPECT_EQ(7.0, glyphs.getGlyphPosition(1).x);  // 7.61 truncated
        std::unique_ptr<Raster> raster(glyphs.getGlyphRaster(1));
        ASSERT_NE(nullptr, raster);
        // With left -1 and top 5, the two-row bitmap spans y from 5 - 2 = 3 upward in y-up
        // coordinates.
        EXPECT_EQ(Rectangle(-1, 3, static_cast<int>(c.width), 2), raster->getBounds());
        for (unsigned int x = 0; x < c.width; ++x) {
            // The bitmap's top row is the raster's last row.
            EXPECT_NEAR(c.alphas[x], raster->getColorModel()->getAlpha(raster->getPixel(x, 1)), 1.0f / 255.0f) << x;
            // Raster row 0 is the bitmap's lower, all-zero row.
            EXPECT_EQ(0.0f, raster->getColorModel()->getAlpha(raster->getPixel(x, 0)));
        }
    }
}

TEST_F(BitmapGlyphs, Contracts)
{
    FT_Glyph outline = 0;
    ASSERT_EQ(0, FT_New_Glyph(GetFreeTypeLibrary(), FT_GLYPH_FORMAT_OUTLINE, &outline));
    FreeTypeGlyphVector glyphs;
    // Only bitmap glyphs are accepted; an outline glyph trips the format assertion.
    EXPECT_DEATH(glyphs.addGlyph(outline), "FT_GLYPH_FORMAT_BITMAP == glyph->format");
    FT_Done_Glyph(outline);
    FT_Glyph lcd = make(FT_PIXEL_MODE_LCD, 1, {0});
    glyphs.addGlyph(lcd);
    FT_Done_Glyph(lcd);
    // LCD bitmaps are added without complaint, but turning one into a raster hits an unconditional
    // assertion.
    EXPECT_DEATH(glyphs.getGlyphRaster(0), "Assertion failed: \\(0\\), function getGlyphRaster");
    // With one glyph added, index 1 is out of range for every per-glyph accessor, each checked
    // against its own container.
    EXPECT_DEATH(glyphs.getGlyphMetrics(1), "glyphNo < m_glyphs.size\\(\\)");
    EXPECT_DEATH(glyphs.getGlyphPixelBounds(1, Point(0, 0)), "glyphNo < m_glyphs.size\\(\\)");
    EXPECT_DEATH(glyphs.getGlyphRaster(1), "glyphNo < m_glyphs.size\\(\\)");
    EXPECT_DEATH(glyphs.getGlyphPosition(1), "glyphNo < m_positions.size\\(\\)");
    FontCache::_FontData* data = GetFontCache()->getFontData("SansSerif", FONT_STYLE_PLAIN, 10);
    ASSERT_NE(nullptr, data);
    // Font data keeps glyphs only for the 128 ASCII codes.
    EXPECT_DEATH(data->getGlyph(128), "glyphNo < 128");
    // A font key needs a non-null family and a non-negative size, and getFontData checks the
    // family the same way before any lookup.
    EXPECT_DEATH(FontCache::_FontKey(0, 0, 1), "0 != family");
    EXPECT_DEATH(FontCache::_FontKey("x", 0, -1), "size >= 0");
    EXPECT_DEATH(GetFontCache()->getFontData(0, 0, 1), "0 != family");
}

// A family that is not installed is looked up and warned of once, however
// often and at whatever size and style it is asked for: a description may
// name it on every label, and every label is measured and drawn many times.
TEST_F(FontTest, UnknownFamiliesWarnOnce)
{
    const std::string message = "Font: Failed to locate font file for 'No Such Family Anywhere'.";
    // Counts every occurrence of the warning in the captured stream; restarting one character past
    // each match means no match is skipped.
    const auto count = [&message](const std::string& errors) {
        std::size_t n = 0;
        for (std::size_t at = errors.find(message); std::string::npos != at; at = errors.find(message, at + 1)) {
            ++n;
        }
        return n;
    };
    const Font unknown("No Such Family Anywhere", FONT_STYLE_PLAIN, 12);
    testing::internal::CaptureStderr();
    // An unknown family yields zero metrics, no glyph vector and no renderer, and these three
    // calls together print the warning just once.
    EXPECT_EQ(0.0f, unknown.getLineMetrics().getHeight());
    EXPECT_EQ(nullptr, unknown.createGlyphVector("abc"));
    EXPECT_EQ(nullptr, FontRenderer::create(unknown));
    std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(1u, count(errors)) << errors;
    EXPECT_NE(std::string::npos, errors.find("WARNING"));
    testing::internal::CaptureStderr();
    for (int size = 1; size < 100; ++size) {
        // size % 4 runs through all four combinations of the bold and italic bits across sizes 1
        // to 99, and none of them warns again.
        EXPECT_EQ(nullptr, Font("No Such Family Anywhere", size % 4, size).createGlyphVector("a"));
    }
    errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(0u, count(errors)) << errors;

    // A logical family in a style without an embedded face is looked up by
    // name among the installed fonts.
    testing::internal::CaptureStderr();
    // The embedded table has no italic Serif row, so this request leaves the embedded faces and
    // fails the installed-font lookup under the plain family name.
    EXPECT_EQ(nullptr, Font("Serif", FONT_STYLE_ITALIC, 12).createGlyphVector("a"));
    errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, errors.find("Font: Failed to locate font file for 'Serif'.")) << errors;

    // An installed family is found through the font configuration.
    std::unique_ptr<GlyphVector> installed(Font("Bitstream Vera Sans", FONT_STYLE_PLAIN, 12).createGlyphVector("a"));
    EXPECT_NE(nullptr, installed);
}

TEST_F(FontTest, SizesWithoutUsefulGlyphsGiveNothing)
{
    // Zero, one past the maximum and a far larger size all give empty results without printing
    // anything, unlike an unknown family.
    for (int size : {0, FontCache::MAX_FONT_SIZE + 1, 1000000}) {
        SCOPED_TRACE(size);
        const Font font("SansSerif", FONT_STYLE_PLAIN, size);
        testing::internal::CaptureStderr();
        EXPECT_EQ(nullptr, font.createGlyphVector("abc"));
        // Unlike the empty string at a usable size, which still measures one line high, a size
        // without glyphs gives an entirely zero rectangle.
        EXPECT_EQ(Rectangle(0, 0, 0, 0), font.getStringBounds("abc"));
        EXPECT_EQ(0.0f, font.getLineMetrics().getHeight());
        EXPECT_EQ(nullptr, FontRenderer::create(font));
        EXPECT_EQ("", testing::internal::GetCapturedStderr());
    }
    std::unique_ptr<GlyphVector> largest(
        Font("Monospaced", FONT_STYLE_PLAIN, FontCache::MAX_FONT_SIZE).createGlyphVector("W"));
    EXPECT_NE(nullptr, largest);
}

TEST_F(FontTest, CharactersAboveAsciiShowAsQuestionMarks)
{
    const Font font("SansSerif", FONT_STYLE_PLAIN, 14);
    // Every byte above 0x7F takes the question mark's glyph, whatever its value, and the glyph
    // count stays one per byte.
    std::unique_ptr<GlyphVector> glyphs(font.createGlyphVector("a\xe9\xff\x80"));
    ASSERT_NE(nullptr, glyphs);
    ASSERT_EQ(4u, glyphs->getGlyphCount());
    std::unique_ptr<GlyphVector> question(font.createGlyphVector("?"));
    for (unsigned int i = 1; i < 4; ++i) {
        EXPECT_EQ(question->getGlyphMetrics(0).getBounds(), glyphs->getGlyphMetrics(i).getBounds());
        EXPECT_EQ(question->getGlyphMetrics(0).getAdvanceX(), glyphs->getGlyphMetrics(i).getAdvanceX());
    }
    EXPECT_EQ(font.getStringBounds("a???"), font.getStringBounds("a\xe9\xff\x80"));
}

TEST_F(FontTest, DataIsMadeOnceAndKept)
{
    FontCache* cache = GetFontCache();
    // Each distinct family, style and size gets its own data, and repeating a request returns the
    // same pointer.
    FontCache::_FontData* data = cache->getFontData("Monospaced", FONT_STYLE_BOLD, 11);
    ASSERT_NE(nullptr, data);
    EXPECT_EQ(data, cache->getFontData("Monospaced", FONT_STYLE_BOLD, 11));
    EXPECT_NE(data, cache->getFontData("Monospaced", FONT_STYLE_BOLD, 12));
    EXPECT_NE(data, cache->getFontData("Monospaced", FONT_STYLE_PLAIN, 11));
    EXPECT_NE(nullptr, data->getFontFace()->charmap);
    for (unsigned int code = 0; code < 128; ++code) {
        // All 128 cached glyphs are already bitmaps, the only format FreeTypeGlyphVector accepts.
        EXPECT_EQ(FT_GLYPH_FORMAT_BITMAP, data->getGlyph(code)->format);
    }
}

// Notes what the font renderer asks of a graphics object.
class GlyphCalls : public qorvtest::NullGraphics {
public:
    void drawImage(Image* image, int x, int y) override
    {
        log.push_back("drawImage " + std::to_string(image->getWidth()) + "x" + std::to_string(image->getHeight()) +
                      " at " + std::to_string(x) + "," + std::to_string(y));
    }
    using qorvtest::NullGraphics::drawImage;
    void setBlendFactors(BlendFactor source, BlendFactor destination) override
    {
        log.push_back("setBlendFactors " + std::to_string(source) + "," + std::to_string(destination));
    }
    void setColorModulateEnabled(bool enabled) override
    {
        log.push_back(std::string("setColorModulateEnabled ") + (enabled ? "true" : "false"));
    }
    void translate(int dx, int dy) override
    {
        log.push_back("translate " + std::to_string(dx) + "," + std::to_string(dy));
    }

    std::vector<std::string> log;
};

TEST_F(FontTest, RendererDrawsGlyphImagesAlongTheBaseline)
{
    const Font font("SansSerif", FONT_STYLE_PLAIN, 12);
    const util::Ref<FontRenderer> renderer = util::adopt(FontRenderer::create(font));
    ASSERT_NE(nullptr, renderer);
    // create hands over a reference that adopt takes without retaining again, so the count stays
    // at one.
    EXPECT_EQ(1, renderer->getRefCount());
    EXPECT_EQ(font, renderer->getFont());
    EXPECT_EQ(font.getStringBounds("a b"), renderer->getBounds("a b"));
    EXPECT_EQ(font.getStringBounds("a b"), FontRenderer::getBounds(font, "a b"));

    std::unique_ptr<GlyphVector> glyphs(font.createGlyphVector("a b"));
    const LineMetrics line = font.getLineMetrics();
    GlyphCalls graphics;
    renderer->drawString(graphics, "a b", Point(3.9, 20.2));
    // The pen starts at the truncated origin (3.9, 20.2 becomes 3, 20) and moves down by ascent
    // plus leading to the baseline; the blend factors and color modulation are set once before any
    // glyph.
    std::vector<std::string> expected = {
        "setBlendFactors 2,1",
        "setColorModulateEnabled true",
        "translate 3,20",
        "translate 0," + std::to_string(static_cast<int>(line.getAscent() + line.getLeading())),
    };
    for (unsigned int i = 0; i < 3; ++i) {
        const GlyphMetrics metrics = glyphs->getGlyphMetrics(i);
        const Rectangle& box = metrics.getBounds();
        if (1 != i) {  // the space has no image
            expected.push_back("drawImage " + std::to_string(box.getWidth()) + "x" + std::to_string(box.getHeight()) +
                               " at " + std::to_string(box.getX()) + "," +
                               std::to_string(-(box.getY() + box.getHeight())));
        }
        // After each glyph, including the space, the pen moves by the integer part of its advance.
        expected.push_back("translate " + std::to_string(static_cast<int>(metrics.getAdvanceX())) + ",0");
    }
    EXPECT_EQ(expected, graphics.log);

    graphics.log.clear();
    // A null string draws nothing and does not even set up blending.
    renderer->drawString(graphics, 0, 0, 0);
    EXPECT_TRUE(graphics.log.empty());
    // Text beyond ASCII draws question marks instead of stopping.
    renderer->drawString(graphics, "\xe9", 0, 0);
    // Four setup calls, then one image and one advance for the single substituted glyph.
    ASSERT_EQ(6u, graphics.log.size());
    EXPECT_EQ(0u, graphics.log[4].find("drawImage"));
}

TEST_F(FontTest, GlyphImagesAreWhiteWithCoverageInAlpha)
{
    const Font font("Monospaced", FONT_STYLE_PLAIN, 15);
    std::unique_ptr<GlyphVector> space(font.createGlyphVector(" "));
    // A glyph with no coverage, like the space, gives no image, and neither does a vector with no
    // glyphs.
    EXPECT_EQ(nullptr, FontRenderer::createGlyphImage(font, *space));
    std::unique_ptr<GlyphVector> empty(font.createGlyphVector(""));
    EXPECT_EQ(nullptr, FontRenderer::createGlyphImage(font, *empty));

    std::unique_ptr<GlyphVector> glyphs(font.createGlyphVector("g"));
    std::unique_ptr<Raster> raster(glyphs->getGlyphRaster(0));
    // The image comes back as an Image and is cast to BufferedImage to reach its pixels and color
    // model; adopt takes the only reference.
    const auto image = util::adopt(static_cast<BufferedImage*>(FontRenderer::createGlyphImage(font, *glyphs)));
    ASSERT_NE(nullptr, image);
    EXPECT_EQ(raster->getWidth(), image->getWidth());
    EXPECT_EQ(raster->getHeight(), image->getHeight());
    EXPECT_TRUE(image->getColorModel()->hasAlpha());
    for (int y = 0; y < image->getHeight(); ++y) {
        for (int x = 0; x < image->getWidth(); ++x) {
            float expected[4];
            float actual[4];
            // decodeSrgba fills red, green, blue and alpha in that order, so index 3 is the
            // coverage.
            raster->getColorModel()->decodeSrgba(raster->getPixel(x, y), expected);
            image->getColorModel()->decodeSrgba(image->getPixel(x, y), actual);
            // One truncation step through the image's packed model.
            EXPECT_NEAR(expected[3], actual[3], 1.0f / 255.0f);
        }
    }
}

TEST_F(FontTest, RendererCacheKeepsOneRendererPerFont)
{
    FontRendererCache cache;
    const Font small("SansSerif", FONT_STYLE_PLAIN, 10);
    const Font large("SansSerif", FONT_STYLE_PLAIN, 30);
    FontRenderer* first = cache.getFontRenderer(small);
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(first, cache.getFontRenderer(small));
    // The cache holds the only reference to the renderer it made.
    EXPECT_EQ(1, first->getRefCount());
    FontRenderer* second = cache.getFontRenderer(large);
    EXPECT_NE(first, second);
    // The extra reference keeps the renderer alive once remove drops the cache's own, which is why
    // the count returns to one afterwards.
    util::Ref<FontRenderer> kept = util::retained(first);
    cache.remove(small);
    EXPECT_EQ(1, first->getRefCount());
    // Once removed, the font gets a freshly made renderer on the next request.
    EXPECT_NE(first, cache.getFontRenderer(small));
    kept.reset();
    testing::internal::CaptureStderr();
    // A font with no face is not cached as a renderer and gives null.
    EXPECT_EQ(nullptr, cache.getFontRenderer(Font("No Such Family Anywhere", 0, 10)));
    // Only discards the warning the unknown family prints.
    testing::internal::GetCapturedStderr();
    // remove after clear must cope with a font the cache no longer holds.
    cache.clear();
    cache.remove(large);
}

TEST(Font, NothingWithoutTheToolkit)
{
    // Without Initialize there is no FreeType library, and creating a renderer gives null instead
    // of failing.
    ASSERT_EQ(nullptr, GetFreeTypeLibrary());
    EXPECT_EQ(nullptr, FontRenderer::create(Font("SansSerif", FONT_STYLE_PLAIN, 12)));
    Initialize();
    EXPECT_NE(nullptr, GetFreeTypeLibrary());
    Release();
    EXPECT_EQ(nullptr, GetFreeTypeLibrary());
}

// Several threads asking for the same new font get one face made once.
TEST(FontCacheThreads, ConcurrentRequestsShareOneFace)
{
    Initialize();
    FontCache* cache = GetFontCache();
    const int nThreads = 4;
    FontCache::_FontData* results[nThreads] = {};
    std::vector<std::thread> threads;
    for (int i = 0; i < nThreads; ++i) {
        threads.emplace_back([cache, &results, i] {
            // Threads 0 and 2 ask for size 13 and threads 1 and 3 for size 14, so each pair should
            // share one data object while the two sizes stay distinct.
            results[i] = cache->getFontData("SansSerif", FONT_STYLE_BOLD, 13 + i % 2);
            // Glyphs are read outside the lock once the data exists.
            FT_BBox box;
            FT_Glyph_Get_CBox(results[i]->getGlyph('M'), FT_GLYPH_BBOX_PIXELS, &box);
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(results[0], results[2]);
    EXPECT_EQ(results[1], results[3]);
    EXPECT_NE(results[0], results[1]);
    Release();
}

}
