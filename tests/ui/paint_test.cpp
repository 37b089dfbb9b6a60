/*
 * Checks the toolkit's painting value types. Color is built from packed integers and from four
 * components, stepped brighter or darker, and compared as floats. Gradient colours come from a
 * point's projection onto the line between its two points, without clamping. Font is tested for
 * style bits, value comparison, its owned family copy and its contract assertions, along with
 * LineMetrics height and the joined pixel bounds of a GlyphVector. The counted Initialize and
 * Release create and destroy the font cache, and the metrics test needs no cache at its start, so
 * each test that calls Initialize balances it with Release.
 */
#include "ui/color.h"
#include "ui/font.h"
#include "ui/fontcache.h"
#include "ui/glyphvector.h"
#include "ui/gradient.h"
#include "ui/initialize.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using ui::Color;
using ui::Font;
using ui::Gradient;

// Compares each component within a few float ULPs rather than exactly, since many expectations are
// quotients such as 128 / 255.0f.
void expectColor(float red, float green, float blue, float alpha, const Color& color)
{
    EXPECT_FLOAT_EQ(red, color.getRed());
    EXPECT_FLOAT_EQ(green, color.getGreen());
    EXPECT_FLOAT_EQ(blue, color.getBlue());
    EXPECT_FLOAT_EQ(alpha, color.getAlpha());
}

// One packed value, whether its top byte is alpha, and the four components expected back.
struct PackedCase {
    unsigned int rgb;
    bool hasAlpha;
    float red, green, blue, alpha;
};

TEST(Color, FromPackedValue)
{
    // With hasAlpha the top byte becomes alpha, and without it alpha is 1 whatever that byte
    // holds. For example, 0x7F00FF01 with alpha gives red 0, green 1, blue 1/255 and alpha
    // 127/255.
    const PackedCase cases[] = {
        {0x80FF0000u, true, 1, 0, 0, 128 / 255.0f},
        {0x80FF0000u, false, 1, 0, 0, 1},
        {0x00123456u, true, 0x12 / 255.0f, 0x34 / 255.0f, 0x56 / 255.0f, 0},
        {0x00123456u, false, 0x12 / 255.0f, 0x34 / 255.0f, 0x56 / 255.0f, 1},
        {0xFFFFFFFFu, true, 1, 1, 1, 1},
        {0x00000000u, false, 0, 0, 0, 1},
        {0x7F00FF01u, true, 0, 1, 1 / 255.0f, 127 / 255.0f},
    };
    for (const PackedCase& c : cases) {
        // Names the failing row in hex, because the cases share one loop.
        SCOPED_TRACE(::testing::Message() << std::hex << c.rgb << " " << c.hasAlpha);
        expectColor(c.red, c.green, c.blue, c.alpha, Color(c.rgb, c.hasAlpha));
    }
    // A signed literal reaches the packed form too.
    expectColor(1, 0, 0, 1, Color(0xFF0000, false));
}

TEST(Color, FourArgumentFormsMeanWhatTheirTypesSay)
{
    // Floats are stored unchanged.
    expectColor(0.25f, 0.5f, 0.75f, 1, Color(0.25f, 0.5f, 0.75f, 1.0f));
    // Plain numbers, as the look delegates write them, are components from 0
    // to 1: Color(0, 0, 0, 1) is opaque black, not nearly transparent.
    expectColor(0, 0, 0, 1, Color(0, 0, 0, 1));
    expectColor(1, 0, 0, 1, Color(1, 0, 0, 1));
    // Double literals also count as components from 0 to 1.
    expectColor(0.95f, 0.5f, 0.05f, 0.3f, Color(0.95, 0.5, 0.05, 0.3));
    expectColor(0.7f, 0.7f, 0.7f, 1, Color(0.7, 0.7, 0.7, 1));
    expectColor(0.5f, 0, 1, 0.25f, Color(0.5f, 0, 1.0, 0.25));
    // Unsigned integers are 0 to 255, whatever their width; above 255 gives
    // components above 1.
    expectColor(1, 128 / 255.0f, 0, 1, Color(255u, 128u, 0u, 255u));
    const std::uint8_t byte = 51;
    expectColor(0.2f, 0.2f, 0.2f, 1, Color(byte, byte, byte, std::uint8_t(255)));
    // Unsigned values are divided by 255 without a cap, so 510 gives red 2.
    expectColor(2, 0, 1, 1, Color(510ul, 0ul, 255ul, 255ul));
}

// Each step adds or subtracts 0.1 on red, green and blue and leaves alpha alone. So 0.95 becomes
// 1.05 and 0.05 becomes -0.05, with no clamping to 0 or 1.
TEST(Color, BrighterAndDarkerDoNotClamp)
{
    const Color orange(0.95, 0.5, 0.05, 0.3);
    expectColor(1.05f, 0.6f, 0.15f, 0.3f, orange.brighter());
    expectColor(0.85f, 0.4f, -0.05f, 0.3f, orange.darker());
    expectColor(-0.1f, -0.1f, -0.1f, 1, Color(0, 0, 0, 1).darker());
    expectColor(1.2f, 1.2f, 1.2f, 0, Color(1, 1, 1, 0).brighter().brighter());
    // A brighter step followed by a darker one comes back to the start.
    expectColor(0.5f, 0.5f, 0.5f, 0.5f, Color(0.5, 0.5, 0.5, 0.5).brighter().darker());
}

TEST(Color, EqualityComparesFloats)
{
    const Color c(0.1f, 0.2f, 0.3f, 0.4f);
    EXPECT_TRUE(c == Color(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_FALSE(c == Color(0.0f, 0.2f, 0.3f, 0.4f));
    EXPECT_FALSE(c == Color(0.1f, 0.0f, 0.3f, 0.4f));
    EXPECT_FALSE(c == Color(0.1f, 0.2f, 0.0f, 0.4f));
    EXPECT_FALSE(c == Color(0.1f, 0.2f, 0.3f, 0.0f));
    // Equality uses float ==, so -0.0 equals 0.0 and a NaN component makes a colour unequal even
    // to itself.
    EXPECT_TRUE(Color(0.0f, 0, 0, 1) == Color(-0.0f, 0, 0, 1));
    const Color withNaN(std::nanf(""), 0, 0, 1);
    EXPECT_FALSE(withNaN == withNaN);
}

TEST(Color, PatternOperations)
{
    const Color c(0.1f, 0.2f, 0.3f, 0.4f);
    const float* components = c.getComponents();
    EXPECT_EQ(0.1f, components[0]);
    EXPECT_EQ(0.2f, components[1]);
    EXPECT_EQ(0.3f, components[2]);
    EXPECT_EQ(0.4f, components[3]);
    // As a pattern, a colour answers itself at every point, however far out.
    EXPECT_TRUE(c == c.getColor(0, 0));
    EXPECT_TRUE(c == c.getColor(-1e9, 12345.5));
    const ui::PaintPattern& pattern = c;
    std::unique_ptr<ui::PaintPattern> copy(pattern.clone());
    ASSERT_NE(nullptr, dynamic_cast<Color*>(copy.get()));
    // clone makes a new Color object, not the original under a new pointer.
    EXPECT_NE(static_cast<const ui::PaintPattern*>(&c), copy.get());
    EXPECT_TRUE(c == copy->getColor(3, 4));
}

struct GradientCase {
    double x;
    double y;
    float grey;
};

TEST(Gradient, ColourFollowsTheProjectionOnItsLine)
{
    // The line runs from (0, 0) to (10, 0), so t is x / 10 and y has no effect. The grey is 0 + t,
    // unclamped, so (20, 0) gives 2 and (-5, 3) gives -0.5.
    const Gradient gradient(0, 0, Color(0, 0, 0, 1), 10, 0, Color(1, 1, 1, 1));
    const GradientCase cases[] = {
        {0, 0, 0},   {10, 0, 1},    {5, 123, 0.5f}, {5, -7, 0.5f},  {2.5, 0, 0.25f},
        {20, 0, 2},  {-10, 0, -1},  {-5, 3, -0.5f}, {0, 1000, 0},
    };
    for (const GradientCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << ", " << c.y);
        expectColor(c.grey, c.grey, c.grey, 1, gradient.getColor(c.x, c.y));
    }
}

TEST(Gradient, DiagonalLineAndEveryComponent)
{
    const Gradient gradient(10, 10, Color(1, 0, 0.5, 0), 20, 20, Color(0, 1, 0.5, 1));
    // (20, 10) projects onto the middle of the line from (10, 10) to (20, 20).
    expectColor(0.5f, 0.5f, 0.5f, 0.5f, gradient.getColor(20, 10));
    expectColor(1, 0, 0.5f, 0, gradient.getColor(10, 10));
    expectColor(0, 1, 0.5f, 1, gradient.getColor(20, 20));
    // (30, 30) lies at t = 2, so red is 1 + 2 × (0 - 1) = -1, green is 2 and alpha is 2, while
    // blue is 0.5 at both ends.
    expectColor(-1, 2, 0.5f, 2, gradient.getColor(30, 30));
    // (0, 10) gives the dot product (-10, 0) · (10, 10) = -100 over a squared length of 200, so t
    // = -0.5 and red is 1 + (-0.5) × (-1) = 1.5.
    expectColor(1.5f, -0.5f, 0.5f, -0.5f, gradient.getColor(0, 10));
}

TEST(Gradient, WithItsTwoPointsTogetherIsItsFirstColourEverywhere)
{
    // What a push button 2 pixels tall paints its background with.
    const Gradient gradient(0, 1, Color(0.7f, 0.6f, 0.5f, 1), 0, 1, Color(0.5f, 0.4f, 0.3f, 1));
    // Above, on and below the single point the answer is color1, never a blend or a NaN.
    for (double y : {0.0, 1.0, 2.0}) {
        expectColor(0.7f, 0.6f, 0.5f, 1, gradient.getColor(0, y));
    }
}

TEST(Gradient, AccessorsAndClone)
{
    const Gradient gradient(1, 2, Color(1, 0, 0, 1), 3, 4.5, Color(0, 0, 1, 1));
    EXPECT_TRUE(Color(1, 0, 0, 1) == gradient.getColor1());
    EXPECT_TRUE(Color(0, 0, 1, 1) == gradient.getColor2());
    EXPECT_EQ(1.0, gradient.getPoint1().x);
    EXPECT_EQ(2.0, gradient.getPoint1().y);
    EXPECT_EQ(3.0, gradient.getPoint2().x);
    EXPECT_EQ(4.5, gradient.getPoint2().y);
    const ui::PaintPattern& pattern = gradient;
    std::unique_ptr<ui::PaintPattern> copy(pattern.clone());
    const Gradient* clone = dynamic_cast<Gradient*>(copy.get());
    ASSERT_NE(nullptr, clone);
    EXPECT_EQ(4.5, clone->getPoint2().y);
    // The clone gives the same colour as the original on both sides of and between the endpoints.
    for (double x : {-3.0, 1.0, 2.0, 7.25}) {
        EXPECT_TRUE(gradient.getColor(x, 1) == clone->getColor(x, 1)) << x;
    }
}

struct StyleCase {
    int style;
    bool bold;
    bool italic;
    bool underline;
};

TEST(Font, StyleBits)
{
    const StyleCase cases[] = {
        {ui::FONT_STYLE_PLAIN, false, false, false},
        {ui::FONT_STYLE_BOLD, true, false, false},
        {ui::FONT_STYLE_ITALIC, false, true, false},
        {ui::FONT_STYLE_UNDERLINE, false, false, true},
        {ui::FONT_STYLE_BOLD | ui::FONT_STYLE_ITALIC, true, true, false},
        {ui::FONT_STYLE_BOLD | ui::FONT_STYLE_ITALIC | ui::FONT_STYLE_UNDERLINE, true, true, true},
        {8, false, false, false},
    };
    for (const StyleCase& c : cases) {
        const Font font("SansSerif", c.style, 12);
        EXPECT_EQ(c.bold, font.isBold()) << c.style;
        EXPECT_EQ(c.italic, font.isItalic()) << c.style;
        EXPECT_EQ(c.underline, font.isUnderline()) << c.style;
        EXPECT_EQ(c.style, font.getStyle());
    }
}

TEST(Font, ComparedByValue)
{
    const Font font("SansSerif", ui::FONT_STYLE_BOLD, 12);
    std::string family = "SansSerif";
    // The family is compared by contents, since c_str() is a different pointer from the literal.
    EXPECT_TRUE(font == Font(family.c_str(), ui::FONT_STYLE_BOLD, 12));
    EXPECT_FALSE(font != Font(family.c_str(), ui::FONT_STYLE_BOLD, 12));
    EXPECT_TRUE(font != Font("SansSerif", ui::FONT_STYLE_BOLD, 13));
    EXPECT_TRUE(font != Font("SansSerif", ui::FONT_STYLE_PLAIN, 12));
    EXPECT_TRUE(font != Font("Serif", ui::FONT_STYLE_BOLD, 12));
    // Family comparison is case-sensitive.
    EXPECT_TRUE(font != Font("sansserif", ui::FONT_STYLE_BOLD, 12));
    EXPECT_TRUE(Font("", 0, 0) == Font("", 0, 0));
}

TEST(Font, OwnsItsFamilyCopy)
{
    char family[] = "Monospaced";
    // The font copies the family string, so changing the caller's buffer afterwards leaves it
    // unchanged.
    std::unique_ptr<Font> font(new Font(family, ui::FONT_STYLE_ITALIC, 9));
    family[0] = 'X';
    EXPECT_STREQ("Monospaced", font->getFamily());
    EXPECT_NE(family, font->getFamily());
    EXPECT_EQ(9, font->getSize());

    Font copy(*font);
    // Copies and assignments hold their own family buffer and outlive the source, which is reset
    // below.
    EXPECT_NE(font->getFamily(), copy.getFamily());
    Font assigned("Serif", 0, 1);
    assigned = *font;
    font.reset();
    EXPECT_STREQ("Monospaced", copy.getFamily());
    EXPECT_STREQ("Monospaced", assigned.getFamily());
    EXPECT_EQ(ui::FONT_STYLE_ITALIC, assigned.getStyle());
    EXPECT_EQ(9, assigned.getSize());

    const char* before = assigned.getFamily();
    Font& self = assigned;
    assigned = self;
    // Self-assignment keeps the same buffer rather than freeing it and copying from it.
    EXPECT_EQ(before, assigned.getFamily());
    EXPECT_STREQ("Monospaced", assigned.getFamily());
}

TEST(FontDeathTest, Contract)
{
    // A null family or a negative size fails an assertion, while size 0 is allowed, as the empty
    // Font above shows.
    EXPECT_DEATH(Font(0, 0, 12), "0 != family");
    EXPECT_DEATH(Font("SansSerif", 0, -1), "size >= 0");
}

TEST(Font, NoMetricsOrGlyphsWithoutAFontCache)
{
    // These answers hold only while no font cache exists, so this relies on every earlier test
    // having balanced Initialize with Release.
    ASSERT_EQ(nullptr, ui::GetFontCache());
    const Font font("SansSerif", ui::FONT_STYLE_PLAIN, 12);
    const ui::LineMetrics metrics = font.getLineMetrics();
    EXPECT_EQ(0.0f, metrics.getAscent());
    EXPECT_EQ(0.0f, metrics.getDescent());
    EXPECT_EQ(0.0f, metrics.getLeading());
    EXPECT_EQ(nullptr, font.createGlyphVector("abc"));
    EXPECT_EQ(ui::Rectangle(0, 0, 0, 0), font.getStringBounds("abc"));
    EXPECT_EQ(ui::Rectangle(0, 0, 0, 0), font.getStringBounds(""));
    // Even a null string gives empty bounds rather than failing.
    EXPECT_EQ(ui::Rectangle(0, 0, 0, 0), font.getStringBounds(0));
}

TEST(Font, NoBoundsForAFamilyTheCacheCannotFind)
{
    // Creates the cache so the lookup for an unknown family is actually tried. The Release at the
    // end restores the state the no-cache test needs.
    ui::Initialize();
    ASSERT_NE(nullptr, ui::GetFontCache());
    const Font font("No Such Family Anywhere", ui::FONT_STYLE_PLAIN, 12);
    EXPECT_EQ(0.0f, font.getLineMetrics().getHeight());
    EXPECT_EQ(nullptr, font.createGlyphVector("abc"));
    EXPECT_EQ(ui::Rectangle(0, 0, 0, 0), font.getStringBounds("abc"));
    ui::Release();
    EXPECT_EQ(nullptr, ui::GetFontCache());
}

TEST(LineMetrics, HeightIsAscentMinusDescentPlusLeading)
{
    const ui::LineMetrics metrics(11.5f, -3.0f, 0.5f);
    // Height is ascent - descent + leading, so 11.5 - (-3) + 0.5 = 15.
    EXPECT_EQ(15.0f, metrics.getHeight());
    EXPECT_EQ(11.5f, metrics.getAscent());
    EXPECT_EQ(-3.0f, metrics.getDescent());
    EXPECT_EQ(0.5f, metrics.getLeading());
}

// Glyphs with fixed boxes; pixel bounds are the box moved by the position
// and the glyph's own pen position.
class FixedGlyphVector : public ui::GlyphVector {
public:
    // Records the glyph at the current pen, then moves the pen on by the advance cut to an int, so
    // a 7.9 advance would move it by 7.
    void add(const ui::Rectangle& box, float advance)
    {
        m_positions.push_back(m_pen);
        m_boxes.push_back(box);
        m_advances.push_back(advance);
        m_pen += static_cast<int>(advance);
    }
    unsigned int getGlyphCount() const override { return static_cast<unsigned int>(m_boxes.size()); }
    ui::GlyphMetrics getGlyphMetrics(unsigned int glyphNo) const override
    {
        return ui::GlyphMetrics(m_boxes.at(glyphNo), m_advances.at(glyphNo), 0);
    }
    ui::Rectangle getGlyphPixelBounds(unsigned int glyphNo, const ui::Point& position) const override
    {
        ui::Rectangle r = m_boxes.at(glyphNo);
        // The box moves by the given position plus the glyph's pen x, and only the position moves
        // it in y.
        r.translate(position.x + m_positions.at(glyphNo), position.y);
        return r;
    }
    ui::Point getGlyphPosition(unsigned int glyphNo) const override { return ui::Point(m_positions.at(glyphNo), 0); }
    // No raster, since the bounds tests never draw.
    ui::Raster* getGlyphRaster(unsigned int) const override { return 0; }

private:
    std::vector<ui::Rectangle> m_boxes;
    std::vector<float> m_advances;
    std::vector<int> m_positions;
    int m_pen = 0;
};

TEST(GlyphVector, PixelBoundsJoinTheNonEmptyGlyphs)
{
    FixedGlyphVector empty;
    // No glyphs gives an empty rectangle at the origin, whatever the position.
    EXPECT_EQ(ui::Rectangle(0, 0, 0, 0), empty.getPixelBounds(ui::Point(5, 5)));

    FixedGlyphVector glyphs;
    glyphs.add(ui::Rectangle(1, 0, 5, 8), 7);   // at pen 0
    glyphs.add(ui::Rectangle(0, 0, 0, 0), 4);   // a space: skipped
    // The pen stands at 11 after advances of 7 and 4, and the space sits at pen 7 with an empty
    // box at (17, 8).
    glyphs.add(ui::Rectangle(0, -2, 6, 10), 7); // at pen 11
    // (11, 8, 5, 8) and (21, 6, 6, 10).
    EXPECT_EQ(ui::Rectangle(11, 6, 16, 10), glyphs.getPixelBounds(ui::Point(10, 8)));

    // A leading empty glyph does not pull the bounds to the origin.
    FixedGlyphVector spaceFirst;
    // The empty glyph at pen 0 would put (0, 0) into the union. The second glyph sits at pen 4, so
    // its box lands at (5, 1, 2, 2).
    spaceFirst.add(ui::Rectangle(0, 0, 0, 0), 4);
    spaceFirst.add(ui::Rectangle(1, 1, 2, 2), 3);
    EXPECT_EQ(ui::Rectangle(5, 1, 2, 2), spaceFirst.getPixelBounds(ui::Point(0, 0)));
}

// Initialize and Release are counted, so the cache survives until the Release that matches the
// first Initialize, and a later Initialize makes a cache again.
TEST(Initialize, CountedStartAndStop)
{
    ASSERT_EQ(nullptr, ui::GetFontCache());
    ui::Initialize();
    ui::FontCache* cache = ui::GetFontCache();
    ASSERT_NE(nullptr, cache);
    ui::Initialize();
    EXPECT_EQ(cache, ui::GetFontCache());
    ui::Release();
    EXPECT_EQ(cache, ui::GetFontCache());
    ui::Release();
    EXPECT_EQ(nullptr, ui::GetFontCache());
    ui::Initialize();
    EXPECT_NE(nullptr, ui::GetFontCache());
    ui::Release();
    EXPECT_EQ(nullptr, ui::GetFontCache());
}

TEST(InitializeDeathTest, ReleaseWithoutInitialize)
{
    // Release with nothing started fails its count assertion.
    EXPECT_DEATH(ui::Release(), "refCount > 0");
}

}
