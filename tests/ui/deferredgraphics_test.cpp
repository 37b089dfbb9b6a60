#include "ui/deferredgraphics.h"
#include "ui/gradient.h"
#include "ui/image.h"
#include "util/ref.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace {

using ui::DeferredGraphics;

// Writes every call it receives as one line of text.
class LoggingGraphics : public ui::Graphics {
public:
    std::vector<std::string> log;

    void clipRect(int x, int y, int w, int h) override { add("clipRect", {x, y, w, h}); }
    void drawArc(int x, int y, int w, int h, int s, int a) override { add("drawArc", {x, y, w, h, s, a}); }
    void drawImage(ui::Image* image, int x, int y) override { add("drawImage3" + name(image), {x, y}); }
    void drawImage(ui::Image* image, int x, int y, int w, int h) override
    {
        add("drawImage5" + name(image), {x, y, w, h});
    }
    void drawImage(ui::Image* image, int dx1, int dy1, int dx2, int dy2, int sx1, int sy1, int sx2,
                   int sy2) override
    {
        add("drawImage" + name(image), {dx1, dy1, dx2, dy2, sx1, sy1, sx2, sy2});
    }
    void drawLine(int x1, int y1, int x2, int y2) override { add("drawLine", {x1, y1, x2, y2}); }
    void drawOval(int x, int y, int w, int h) override { add("drawOval", {x, y, w, h}); }
    void drawPolygon(const int* xs, const int* ys, unsigned int n) override { points("drawPolygon", xs, ys, n); }
    void drawPolyline(const int* xs, const int* ys, unsigned int n) override { points("drawPolyline", xs, ys, n); }
    void drawRect(int x, int y, int w, int h) override { add("drawRect", {x, y, w, h}); }
    void drawRoundRect(int x, int y, int w, int h, int aw, int ah) override
    {
        add("drawRoundRect", {x, y, w, h, aw, ah});
    }
    void drawString(const char* text, int x, int y) override
    {
        add(std::string("drawString \"") + text + "\"", {x, y});
    }
    void fillArc(int x, int y, int w, int h, int s, int a) override { add("fillArc", {x, y, w, h, s, a}); }
    void fillOval(int x, int y, int w, int h) override { add("fillOval", {x, y, w, h}); }
    void fillPolygon(const int* xs, const int* ys, unsigned int n) override { points("fillPolygon", xs, ys, n); }
    void fillRect(int x, int y, int w, int h) override { add("fillRect", {x, y, w, h}); }
    void fillRoundRect(int x, int y, int w, int h, int aw, int ah) override
    {
        add("fillRoundRect", {x, y, w, h, aw, ah});
    }
    void flush() override { add("flush", {}); }
    ui::Rectangle getClipBounds() const override { return ui::Rectangle(); }
    ui::Color getColor() const override { return ui::Color(0.0f, 0.0f, 0.0f, 1.0f); }
    const bool* getColorMask() const override { return m_mask; }
    ui::BlendFactor getDestinationBlendFactor() const override { return ui::BLEND_FACTOR_ZERO; }
    ui::Font getFont() const override { return ui::Font("Arial", ui::FONT_STYLE_PLAIN, 12); }
    float getLineWidth() const override { return 1; }
    ui::Point getOrigin() const override { return ui::Point(); }
    const ui::PaintPattern& getPaintPattern() const override { return m_color; }
    ui::BlendFactor getSourceBlendFactor() const override { return ui::BLEND_FACTOR_ONE; }
    ui::Rectangle getStringBounds(const char*) const override { return ui::Rectangle(); }
    bool hitClip(int, int, int, int) const override { return true; }
    bool isClipEnabled() const override { return false; }
    bool isColorModulateEnabled() const override { return false; }
    bool isLineSmoothingEnabled() const override { return false; }
    void reset() override { add("reset", {}); }
    void setBlendFactors(ui::BlendFactor s, ui::BlendFactor d) override { add("setBlendFactors", {s, d}); }
    void setClipBounds(int x, int y, int w, int h) override { add("setClipBounds", {x, y, w, h}); }
    void setClipBounds(const ui::Rectangle& r) override
    {
        std::ostringstream out;
        out << "setClipBoundsRect " << r.x << "," << r.y << "," << r.width << "," << r.height;
        log.push_back(out.str());
    }
    void setClipEnabled(bool e) override { add("setClipEnabled", {e}); }
    void setColor(const ui::Color& c) override { log.push_back("setColor " + color(c)); }
    void setColorMask(bool r, bool g, bool b, bool a) override { add("setColorMask", {r, g, b, a}); }
    void setColorModulateEnabled(bool e) override { add("setColorModulateEnabled", {e}); }
    void setFont(const ui::Font& f) override
    {
        add(std::string("setFont ") + f.getFamily(), {f.getStyle(), f.getSize()});
    }
    void setLineSmoothingEnabled(bool e) override { add("setLineSmoothingEnabled", {e}); }
    void setLineWidth(float w) override
    {
        std::ostringstream out;
        out << "setLineWidth " << w;
        log.push_back(out.str());
    }
    void setOrigin(int x, int y) override { add("setOrigin", {x, y}); }
    void setPaintPattern(const ui::PaintPattern& p) override
    {
        log.push_back("setPaintPattern " + color(p.getColor(0, 0)) + " " + color(p.getColor(10, 0)));
    }
    void setSize(int w, int h) override { add("setSize", {w, h}); }
    void translate(int dx, int dy) override { add("translate", {dx, dy}); }

    static std::string color(const ui::Color& c)
    {
        std::ostringstream out;
        out << c.getRed() << "/" << c.getGreen() << "/" << c.getBlue() << "/" << c.getAlpha();
        return out.str();
    }

private:
    void add(const std::string& what, std::initializer_list<int> values)
    {
        std::ostringstream out;
        out << what;
        const char* separator = " ";
        for (int v : values) {
            out << separator << v;
            separator = ",";
        }
        log.push_back(out.str());
    }
    void points(const std::string& what, const int* xs, const int* ys, unsigned int n)
    {
        // Reading through the pointers is what a real target does.
        EXPECT_EQ(0u, reinterpret_cast<std::uintptr_t>(xs) % alignof(int));
        EXPECT_EQ(0u, reinterpret_cast<std::uintptr_t>(ys) % alignof(int));
        std::ostringstream out;
        out << what << " " << n;
        for (unsigned int i = 0; i < n; ++i) {
            out << " (" << xs[i] << "," << ys[i] << ")";
        }
        log.push_back(out.str());
    }
    static std::string name(ui::Image* image)
    {
        std::ostringstream out;
        out << "[" << image->getWidth() << "x" << image->getHeight() << "]";
        return out.str();
    }

    bool m_mask[4] = {true, true, true, true};
    ui::Color m_color{0.0f, 0.0f, 0.0f, 1.0f};
};

class TestImage : public ui::Image {
public:
    TestImage(int width, int height, bool* deleted = 0)
        : m_width(width)
        , m_height(height)
        , m_deleted(deleted)
    {
    }
    ~TestImage() override
    {
        if (m_deleted) {
            *m_deleted = true;
        }
    }
    void flush() override {}
    int getHeight() const override { return m_height; }
    ui::ImageProducer* getSource() const override { return 0; }
    int getWidth() const override { return m_width; }

private:
    int m_width;
    int m_height;
    bool* m_deleted;
};

std::vector<std::string> replay(const DeferredGraphics& recorder)
{
    LoggingGraphics target;
    recorder.run(target);
    return target.log;
}

// The bytes of the list from an offset, as values of the given types.
template <typename T>
T at(const DeferredGraphics& g, unsigned int offset)
{
    T value;
    EXPECT_LE(offset + sizeof(T), g.getCommandsSize());
    memcpy(&value, g.getCommands() + offset, sizeof(T));
    return value;
}

TEST(DeferredGraphicsTest, ReplayReproducesTheCallsTwice)
{
    auto image = util::adopt(new TestImage(32, 16));
    DeferredGraphics g;
    const int xs[] = {1, 2, 3};
    const int ys[] = {4, 5, 6};
    g.setClipEnabled(true);  // an odd length: what follows is unaligned
    g.drawArc(1, 2, 3, 4, 5, 6);
    g.drawImage(image.get(), 1, 2, 3, 4, 5, 6, 7, 8);
    g.drawLine(1, 2, 3, 4);
    g.drawOval(5, 6, 7, 8);
    g.drawPolygon(xs, ys, 3);
    g.drawPolyline(xs, ys, 2);
    g.drawRect(1, 1, 2, 2);
    g.drawRoundRect(1, 2, 30, 40, 5, 6);
    g.drawString("text", 7, 8);
    g.fillArc(6, 5, 4, 3, 2, 1);
    g.fillOval(8, 7, 6, 5);
    g.fillPolygon(xs, ys, 3);
    g.fillRect(9, 8, 7, 6);
    g.fillRoundRect(10, 20, 30, 40, 2, 3);
    g.flush();
    g.setBlendFactors(ui::BLEND_FACTOR_ONE, ui::BLEND_FACTOR_ZERO);
    g.setClipBounds(ui::Rectangle(1, 2, 3, 4));
    g.setColorMask(true, false, true, false);
    g.setColorModulateEnabled(true);
    g.setFont(ui::Font("Serif", ui::FONT_STYLE_BOLD, 20));
    g.setLineSmoothingEnabled(false);
    g.setLineWidth(2.5f);
    g.setOrigin(10, 20);
    g.setColor(ui::Color(0.25f, 0.5f, 0.75f, 1.0f));
    g.setPaintPattern(ui::Gradient(0, 0, ui::Color(1.0f, 0.0f, 0.0f, 1.0f), 10, 0,
                                   ui::Color(0.0f, 0.0f, 1.0f, 1.0f)));
    g.translate(-3, 4);
    g.setSize(100, 100);  // not recorded
    g.drawString("", 0, 0);

    const std::vector<std::string> expected = {
        "setClipEnabled 1",
        "drawArc 1,2,3,4,5,6",
        "drawImage[32x16] 1,2,3,4,5,6,7,8",
        "drawLine 1,2,3,4",
        "drawOval 5,6,7,8",
        "drawPolygon 3 (1,4) (2,5) (3,6)",
        "drawPolyline 2 (1,4) (2,5)",
        "drawRect 1,1,2,2",
        "drawRoundRect 1,2,30,40,5,6",
        "drawString \"text\" 7,8",
        "fillArc 6,5,4,3,2,1",
        "fillOval 8,7,6,5",
        "fillPolygon 3 (1,4) (2,5) (3,6)",
        "fillRect 9,8,7,6",
        "fillRoundRect 10,20,30,40,2,3",
        "flush",
        "setBlendFactors 0,3",
        "setClipBounds 1,2,3,4",
        "setColorMask 1,0,1,0",
        "setColorModulateEnabled 1",
        "setFont Serif 1,20",
        "setLineSmoothingEnabled 0",
        "setLineWidth 2.5",
        "setOrigin 10,20",
        "setPaintPattern 0.25/0.5/0.75/1 0.25/0.5/0.75/1",
        "setPaintPattern 1/0/0/1 0/0/1/1",
        "translate -3,4",
        "drawString \"\" 0,0",
    };
    EXPECT_EQ(expected, replay(g));
    EXPECT_EQ(expected, replay(g));
}

TEST(DeferredGraphicsTest, StateIsTrackedAndAnsweredByTheGetters)
{
    DeferredGraphics g;
    EXPECT_EQ(ui::BLEND_FACTOR_SRC_ALPHA, g.getSourceBlendFactor());
    EXPECT_EQ(ui::BLEND_FACTOR_ONE_MINUS_SRC_ALPHA, g.getDestinationBlendFactor());
    EXPECT_TRUE(g.getColorMask()[0] && g.getColorMask()[1] && g.getColorMask()[2] && g.getColorMask()[3]);
    EXPECT_EQ(ui::Rectangle(0, 0, 0, 0), g.getClipBounds());
    EXPECT_EQ(ui::Font("SansSerif", ui::FONT_STYLE_PLAIN, 12), g.getFont());
    EXPECT_EQ(0.0, g.getOrigin().x);
    EXPECT_EQ(0.0, g.getOrigin().y);
    EXPECT_EQ(1.0f, g.getLineWidth());
    EXPECT_FALSE(g.isClipEnabled());
    EXPECT_FALSE(g.isColorModulateEnabled());
    EXPECT_TRUE(g.isLineSmoothingEnabled());
    EXPECT_EQ(ui::Color(1.0f, 1.0f, 1.0f, 1.0f), g.getColor());

    g.setOrigin(5, 6);
    g.translate(2, -1);
    EXPECT_EQ(7.0, g.getOrigin().x);
    EXPECT_EQ(5.0, g.getOrigin().y);
    g.setColorMask(false, true, false, true);
    EXPECT_FALSE(g.getColorMask()[0]);
    EXPECT_TRUE(g.getColorMask()[3]);
    g.setColor(ui::Color(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_EQ(ui::Color(0.5f, 0.5f, 0.5f, 1.0f), g.getColor());
}

TEST(DeferredGraphicsTest, UnchangedStateRecordsNothing)
{
    DeferredGraphics g;
    g.setBlendFactors(ui::BLEND_FACTOR_SRC_ALPHA, ui::BLEND_FACTOR_ONE_MINUS_SRC_ALPHA);
    g.setClipBounds(0, 0, 0, 0);
    g.setClipEnabled(false);
    g.setColorMask(true, true, true, true);
    g.setColorModulateEnabled(false);
    g.setFont(ui::Font("SansSerif", ui::FONT_STYLE_PLAIN, 12));
    g.setLineSmoothingEnabled(true);
    g.setLineWidth(1.0f);
    g.setOrigin(0, 0);
    g.translate(0, 0);
    g.setSize(640, 480);
    g.drawPolygon(0, 0, 0);
    g.drawPolyline(0, 0, 0);
    g.fillPolygon(0, 0, 0);
    g.drawString(0, 1, 2);
    g.getClipBounds();
    g.getFont();
    g.hitClip(0, 0, 1, 1);
    EXPECT_EQ(0u, g.getCommandsSize());
    EXPECT_TRUE(replay(g).empty());

    g.setOrigin(3, 4);
    g.setOrigin(3, 4);
    EXPECT_EQ(1u, replay(g).size());
}

TEST(DeferredGraphicsTest, PaintPatternIsRecordedEvenWhenUnchanged)
{
    DeferredGraphics g;
    g.setColor(ui::Color(1.0f, 1.0f, 1.0f, 1.0f));
    ASSERT_EQ(4u + sizeof(void*), g.getCommandsSize());
    EXPECT_EQ(24u, at<unsigned int>(g, 0));
    // The list points at the recorder's own clone, which getPaintPattern gives.
    EXPECT_EQ(&g.getPaintPattern(), at<const ui::PaintPattern*>(g, 4));
}

TEST(DeferredGraphicsTest, NaNLineWidthIsAlwaysRecorded)
{
    DeferredGraphics g;
    g.setLineWidth(std::numeric_limits<float>::quiet_NaN());
    g.setLineWidth(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(2u, replay(g).size());
}

TEST(DeferredGraphicsTest, CommandBytesArePackedWithoutPadding)
{
    DeferredGraphics g;
    g.drawString("abc", 1, 2);
    ASSERT_EQ(4u + 8u + 4u, g.getCommandsSize());
    EXPECT_EQ(8u, at<unsigned int>(g, 0));
    EXPECT_EQ(1, at<int>(g, 4));
    EXPECT_EQ(2, at<int>(g, 8));
    EXPECT_EQ(0, memcmp("abc", g.getCommands() + 12, 4));

    g.setColorModulateEnabled(true);
    ASSERT_EQ(16u + 5u, g.getCommandsSize());
    EXPECT_EQ(19u, at<unsigned int>(g, 16));
    EXPECT_EQ(1, g.getCommands()[20]);

    // Starts at the odd offset 21.
    g.setFont(ui::Font("Mono", ui::FONT_STYLE_ITALIC | ui::FONT_STYLE_UNDERLINE, 9));
    ASSERT_EQ(21u + 4u + 8u + 5u, g.getCommandsSize());
    EXPECT_EQ(20u, at<unsigned int>(g, 21));
    EXPECT_EQ(9, at<int>(g, 25));
    EXPECT_EQ(6, at<int>(g, 29));
    EXPECT_EQ(0, memcmp("Mono", g.getCommands() + 33, 5));

    g.setLineWidth(0.75f);
    EXPECT_EQ(22u, at<unsigned int>(g, 38));
    EXPECT_EQ(0.75f, at<float>(g, 42));

    const int xs[] = {-1, 7};
    const int ys[] = {3, 9};
    g.fillPolygon(xs, ys, 2);
    EXPECT_EQ(11u, at<unsigned int>(g, 46));
    EXPECT_EQ(2u, at<unsigned int>(g, 50));
    EXPECT_EQ(-1, at<int>(g, 54));
    EXPECT_EQ(7, at<int>(g, 58));
    EXPECT_EQ(3, at<int>(g, 62));
    EXPECT_EQ(9, at<int>(g, 66));
    EXPECT_EQ(70u, g.getCommandsSize());

    const std::vector<std::string> expected = {"drawString \"abc\" 1,2", "setColorModulateEnabled 1",
                                               "setFont Mono 6,9", "setLineWidth 0.75",
                                               "fillPolygon 2 (-1,3) (7,9)"};
    EXPECT_EQ(expected, replay(g));
}

TEST(DeferredGraphicsTest, ClipBoundsAreTrackedExactlyAndRecordedTruncated)
{
    DeferredGraphics g;
    g.setClipBounds(ui::Rectangle(1.7, 2.2, 3.9, 4.5));
    EXPECT_EQ(ui::Rectangle(1.7, 2.2, 3.9, 4.5), g.getClipBounds());
    ASSERT_EQ(20u, g.getCommandsSize());
    EXPECT_EQ(16u, at<unsigned int>(g, 0));
    EXPECT_EQ(1, at<int>(g, 4));
    EXPECT_EQ(2, at<int>(g, 8));
    EXPECT_EQ(3, at<int>(g, 12));
    EXPECT_EQ(4, at<int>(g, 16));
    // Equal in doubles only when exactly equal.
    g.setClipBounds(1, 2, 3, 4);
    EXPECT_EQ(2u, replay(g).size());
}

TEST(DeferredGraphicsTest, ClipRectWorksInDrawingCoordinates)
{
    DeferredGraphics g;
    g.setOrigin(10, 20);
    g.clipRect(1, 2, 30, 40);
    EXPECT_EQ(ui::Rectangle(11, 22, 30, 40), g.getClipBounds());
    // Clipping off: the rectangle replaces the bounds.
    g.clipRect(0, 0, 5, 5);
    EXPECT_EQ(ui::Rectangle(10, 20, 5, 5), g.getClipBounds());
    g.setClipBounds(0, 0, 100, 100);
    g.setClipEnabled(true);
    g.clipRect(85, 75, 20, 10);
    EXPECT_EQ(ui::Rectangle(95, 95, 5, 5), g.getClipBounds());
    EXPECT_TRUE(g.hitClip(99, 99, 5, 5));
    EXPECT_FALSE(g.hitClip(0, 0, 95, 95));

    const std::vector<std::string> expected = {"setOrigin 10,20", "setClipBounds 11,22,30,40",
                                               "setClipBounds 10,20,5,5", "setClipBounds 0,0,100,100",
                                               "setClipEnabled 1", "setClipBounds 95,95,5,5"};
    EXPECT_EQ(expected, replay(g));
}

TEST(DeferredGraphicsTest, ShortDrawImageFormsBecomeTheFullForm)
{
    auto image = util::adopt(new TestImage(40, 30));
    DeferredGraphics g;
    g.drawImage(image.get(), 5, 5, 0, 10);
    g.drawImage(image.get(), 5, 5, 20, 0);
    EXPECT_EQ(0u, g.getCommandsSize());
    g.drawImage(image.get(), 5, 5, 20, 10);
    g.drawImage(image.get(), -1, 2);
    const std::vector<std::string> expected = {"drawImage[40x30] 5,5,25,15,0,0,20,10",
                                               "drawImage[40x30] -1,2,39,32,0,0,40,30"};
    EXPECT_EQ(expected, replay(g));
}

TEST(DeferredGraphicsTest, ImageReferencesStayBalanced)
{
    bool deleted = false;
    auto image = util::adopt(new TestImage(8, 8, &deleted));
    auto other = util::adopt(new TestImage(4, 4));
    {
        DeferredGraphics g;
        g.drawImage(image.get(), 0, 0);
        g.drawImage(image.get(), 1, 1);
        g.drawImage(other.get(), 0, 0);
        EXPECT_EQ(2, image->getRefCount());
        EXPECT_EQ(2, other->getRefCount());
        g.reset();
        EXPECT_EQ(1, image->getRefCount());
        EXPECT_EQ(1, other->getRefCount());
        EXPECT_EQ(0u, g.getCommandsSize());

        // The recording keeps an image alive that its owner has let go of.
        g.drawImage(image.get(), 0, 0);
        image.reset();
        EXPECT_FALSE(deleted);
        EXPECT_EQ(std::vector<std::string>{"drawImage[8x8] 0,0,8,8,0,0,8,8"}, replay(g));
    }
    EXPECT_TRUE(deleted);
    EXPECT_EQ(1, other->getRefCount());
}

TEST(DeferredGraphicsTest, ResetKeepsTheStateAndTheMemory)
{
    DeferredGraphics g;
    const ui::Font font("Monospaced", ui::FONT_STYLE_BOLD, 14);
    g.setFont(font);
    g.setColor(ui::Color(0.0f, 1.0f, 0.0f, 1.0f));
    g.setOrigin(4, 4);
    for (int i = 0; i < 100; ++i) {
        g.fillRect(i, i, 1, 1);
    }
    const unsigned char* memory = g.getCommands();
    g.reset();
    EXPECT_EQ(font, g.getFont());
    EXPECT_EQ(4.0, g.getOrigin().x);
    EXPECT_EQ(4.0, g.getOrigin().y);
    EXPECT_EQ(ui::Color(1.0f, 1.0f, 1.0f, 1.0f), g.getColor());
    g.setFont(font);
    g.setOrigin(4, 4);
    EXPECT_EQ(0u, g.getCommandsSize());
    for (int i = 0; i < 100; ++i) {
        g.fillRect(i, i, 1, 1);
    }
    EXPECT_EQ(memory, g.getCommands());
}

TEST(DeferredGraphicsDeathTest, ContractViolations)
{
    auto image = util::adopt(new TestImage(8, 8));
    DeferredGraphics g;
    EXPECT_DEATH(g.drawImage(0, 0, 0), "\\(0 != image\\)");
    EXPECT_DEATH(g.drawImage(image.get(), 0, 0, -1, 5), "\\(width >= 0\\)");
    EXPECT_DEATH(g.drawImage(image.get(), 0, 0, 5, -1), "\\(height >= 0\\)");
    EXPECT_DEATH(g.drawImage(0, 0, 0, 1, 1, 0, 0, 1, 1), "\\(0 != image\\)");
    EXPECT_DEATH(g.drawImage(image.get(), 5, 0, 4, 1, 0, 0, 1, 1), "\\(dx2 >= dx1\\)");
    EXPECT_DEATH(g.drawImage(image.get(), 0, 5, 1, 4, 0, 0, 1, 1), "\\(dy2 >= dy1\\)");
    EXPECT_DEATH(g.drawImage(image.get(), 0, 0, 1, 1, 2, 0, 1, 1), "\\(sx2 >= sx1\\)");
    EXPECT_DEATH(g.drawImage(image.get(), 0, 0, 1, 1, 0, 2, 1, 1), "\\(sy2 >= sy1\\)");
}

}
