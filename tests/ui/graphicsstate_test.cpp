/*
 * Tests that a GraphicsState snapshot copies every state item from a Graphics object, replays the
 * items onto any Graphics in a fixed setter order, and writes a text form to a file. StateGraphics
 * plays the device: it keeps each item in a plain field, answers the getters from those fields and
 * appends each setter's name to m_log. setEverything gives every item a non-default value,
 * changeEverything overwrites them all with other values, and expectEverything checks for the
 * first set, so a restore passes only if it undoes every change. The file-form tests read the text
 * back through a temporary file.
 */
#include "ui/color.h"
#include "ui/gradient.h"
#include "ui/graphics.h"
#include "ui/graphicsstate.h"

#include "support/nullgraphics.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace ui;

// Keeps the state items and logs the setters, in call order; draws nothing.
class StateGraphics : public qorvtest::NullGraphics {
public:
    // Starts with a Color pattern whose components are all 1 and a plain 12-point font, so
    // getColor and getFont have values before any setter runs.
    StateGraphics()
        : m_pattern(new Color(1, 1, 1, 1))
        , m_font("SansSerif", FONT_STYLE_PLAIN, 12)
    {
    }

    Rectangle getClipBounds() const override { return m_clip; }
    // Samples the current pattern at (0, 0), so after a gradient is set this reports the
    // gradient's colour there rather than a separately stored colour.
    Color getColor() const override { return m_pattern->getColor(0, 0); }
    // Points into m_mask, so the returned array follows later setColorMask calls for as long as
    // this object lives.
    const bool* getColorMask() const override { return m_mask; }
    BlendFactor getDestinationBlendFactor() const override { return m_destination; }
    Font getFont() const override { return m_font; }
    float getLineWidth() const override { return m_lineWidth; }
    Point getOrigin() const override { return m_origin; }
    const PaintPattern& getPaintPattern() const override { return *m_pattern; }
    BlendFactor getSourceBlendFactor() const override { return m_source; }
    Rectangle getStringBounds(const char* text) const override { return m_font.getStringBounds(text); }
    // Checks only overlap with the stored clip rectangle; whether clipping is enabled plays no
    // part.
    bool hitClip(int x, int y, int width, int height) const override
    {
        return m_clip.intersects(Rectangle(x, y, width, height));
    }
    bool isClipEnabled() const override { return m_clipEnabled; }
    bool isColorModulateEnabled() const override { return m_modulate; }
    bool isLineSmoothingEnabled() const override { return m_smoothing; }
    // Every setter logs its name before storing its value, so m_log lists the calls in the order a
    // restore makes them.
    void setBlendFactors(BlendFactor source, BlendFactor destination) override
    {
        m_log.push_back("setBlendFactors");
        m_source = source;
        m_destination = destination;
    }
    // The two clip overloads log different names, so the order check can tell which one a restore
    // used; it expects the Rectangle form.
    void setClipBounds(int x, int y, int width, int height) override
    {
        m_log.push_back("setClipBounds(int)");
        m_clip = Rectangle(x, y, width, height);
    }
    void setClipBounds(const Rectangle& bounds) override
    {
        m_log.push_back("setClipBounds");
        m_clip = bounds;
    }
    void setClipEnabled(bool enabled) override
    {
        m_log.push_back("setClipEnabled");
        m_clipEnabled = enabled;
    }
    // Replaces the whole pattern with a clone of the colour, so getPaintPattern afterwards returns
    // a Color and no longer the earlier gradient.
    void setColor(const Color& color) override
    {
        m_log.push_back("setColor");
        m_pattern.reset(color.clone());
    }
    void setColorMask(bool red, bool green, bool blue, bool alpha) override
    {
        m_log.push_back("setColorMask");
        m_mask[0] = red;
        m_mask[1] = green;
        m_mask[2] = blue;
        m_mask[3] = alpha;
    }
    void setColorModulateEnabled(bool enabled) override
    {
        m_log.push_back("setColorModulateEnabled");
        m_modulate = enabled;
    }
    void setFont(const Font& font) override
    {
        m_log.push_back("setFont");
        m_font = font;
    }
    void setLineSmoothingEnabled(bool enabled) override
    {
        m_log.push_back("setLineSmoothingEnabled");
        m_smoothing = enabled;
    }
    void setLineWidth(float width) override
    {
        m_log.push_back("setLineWidth");
        m_lineWidth = width;
    }
    void setOrigin(int x, int y) override
    {
        m_log.push_back("setOrigin");
        m_origin = Point(x, y);
    }
    // Clones because the caller's pattern may be a temporary, as the Gradient passed in
    // setEverything is.
    void setPaintPattern(const PaintPattern& pattern) override
    {
        m_log.push_back("setPaintPattern");
        m_pattern.reset(pattern.clone());
    }
    void translate(int dx, int dy) override
    {
        m_log.push_back("translate");
        // Moves the current origin by the offsets instead of replacing it, unlike setOrigin.
        m_origin.translate(dx, dy);
    }

    // Test access: an origin that whole-pixel setters cannot produce.
    void setFractionalOrigin(double x, double y) { m_origin = Point(x, y); }

    // Public so a test can clear it just before a restore and compare it afterwards.
    std::vector<std::string> m_log;

private:
    // Owns the current pattern; setColor and setPaintPattern replace it with a clone, and getColor
    // and getPaintPattern read through it.
    std::unique_ptr<PaintPattern> m_pattern;
    Font m_font;
    BlendFactor m_source = BLEND_FACTOR_SRC_ALPHA;
    BlendFactor m_destination = BLEND_FACTOR_ONE_MINUS_SRC_ALPHA;
    // Flags in red, green, blue, alpha order, matching setColorMask's parameters.
    bool m_mask[4] = {true, true, true, true};
    Rectangle m_clip;
    Point m_origin;
    float m_lineWidth = 1;
    bool m_clipEnabled = false;
    bool m_modulate = false;
    bool m_smoothing = true;
};

// Sets each item to a value different from both the constructor defaults and changeEverything,
// using the Rectangle clip overload and a fractional clip and origin so that truncation in the
// snapshot shows.
void setEverything(StateGraphics& g)
{
    g.setBlendFactors(BLEND_FACTOR_ONE, BLEND_FACTOR_ZERO);
    g.setColorMask(false, true, false, true);
    g.setPaintPattern(Gradient(0, 0, Color(0.25, 0.5, 0.75, 1), 10, 0, Color(1, 1, 1, 1)));
    g.setClipBounds(Rectangle(1.5, 2, 30, 40.75));
    g.setFont(Font("Serif", FONT_STYLE_BOLD, 20));
    // Goes around setOrigin so the origin holds fractions; expectEverything then checks that only
    // 3 and -2 come back.
    g.setFractionalOrigin(3.7, -2.2);
    g.setLineWidth(2.5f);
    g.setClipEnabled(true);
    g.setColorModulateEnabled(true);
    g.setLineSmoothingEnabled(false);
}

// Uses setColor and the int clip overload, so a restore has to put a Gradient back in place of a
// plain Color, and the log shows which clip overload the restore chose.
void changeEverything(StateGraphics& g)
{
    g.setBlendFactors(BLEND_FACTOR_SRC_ALPHA, BLEND_FACTOR_ONE);
    g.setColorMask(true, false, true, false);
    g.setColor(Color(0, 0, 0, 0));
    g.setClipBounds(0, 0, 1, 1);
    g.setFont(Font("Monospaced", FONT_STYLE_ITALIC, 7));
    g.setOrigin(100, 200);
    g.setLineWidth(9);
    g.setClipEnabled(false);
    g.setColorModulateEnabled(false);
    g.setLineSmoothingEnabled(true);
}

void expectEverything(const StateGraphics& g)
{
    EXPECT_EQ(BLEND_FACTOR_ONE, g.getSourceBlendFactor());
    EXPECT_EQ(BLEND_FACTOR_ZERO, g.getDestinationBlendFactor());
    EXPECT_FALSE(g.getColorMask()[0]);
    EXPECT_TRUE(g.getColorMask()[1]);
    EXPECT_FALSE(g.getColorMask()[2]);
    EXPECT_TRUE(g.getColorMask()[3]);
    // The restored pattern has to still be a Gradient; ASSERT_NE leaves the function before the
    // null pointer could be used.
    const Gradient* gradient = dynamic_cast<const Gradient*>(&g.getPaintPattern());
    ASSERT_NE(nullptr, gradient);
    EXPECT_TRUE(Color(0.25, 0.5, 0.75, 1) == gradient->getColor1());
    EXPECT_EQ(10.0, gradient->getPoint2().x);
    EXPECT_EQ(Rectangle(1.5, 2, 30, 40.75), g.getClipBounds());
    EXPECT_TRUE(Font("Serif", FONT_STYLE_BOLD, 20) == g.getFont());
    // The origin comes back in whole pixels, truncated toward zero.
    EXPECT_EQ(3.0, g.getOrigin().x);
    EXPECT_EQ(-2.0, g.getOrigin().y);
    EXPECT_EQ(2.5f, g.getLineWidth());
    EXPECT_TRUE(g.isClipEnabled());
    EXPECT_TRUE(g.isColorModulateEnabled());
    EXPECT_FALSE(g.isLineSmoothingEnabled());
}

// Snapshot, change everything, restore, then check both the values and the exact setter sequence.
TEST(GraphicsState, RestoresEveryItemInOrder)
{
    StateGraphics g;
    setEverything(g);
    const GraphicsState state(g);
    changeEverything(g);
    // Clears changeEverything's calls so the log holds only what restore does.
    g.m_log.clear();
    state.restore(g);
    expectEverything(g);
    // Ten setters, one per item: the origin comes back through setOrigin rather than translate,
    // the clip through the Rectangle overload, and the pattern through setPaintPattern rather than
    // setColor.
    const std::vector<std::string> order = {
        "setBlendFactors", "setColorMask", "setPaintPattern",        "setClipBounds",          "setFont",
        "setOrigin",       "setLineWidth", "setClipEnabled", "setColorModulateEnabled", "setLineSmoothingEnabled"};
    EXPECT_EQ(order, g.m_log);
}

TEST(GraphicsState, RestoresAgainAndOntoAnotherObject)
{
    std::unique_ptr<StateGraphics> source(new StateGraphics);
    setEverything(*source);
    const GraphicsState state(*source);
    // The snapshot owns its pattern: the source may go away.
    source.reset();

    StateGraphics first;
    state.restore(first);
    expectEverything(first);
    changeEverything(first);
    // A second restore onto the same, changed object shows that restoring leaves the snapshot
    // usable.
    state.restore(first);
    expectEverything(first);

    // A fresh object that never held the values still ends up equal to the snapshot.
    StateGraphics second;
    state.restore(second);
    expectEverything(second);
}

// Writes the snapshot to an anonymous temporary file, takes the length from the write position,
// rewinds and reads it all back; the file goes away on fclose.
std::string writeToString(const GraphicsState& state)
{
    FILE* file = tmpfile();
    EXPECT_NE(nullptr, file);
    state.writeToFile(file);
    // After writing, ftell is the number of bytes written, so the string is sized exactly.
    std::string text(static_cast<std::size_t>(ftell(file)), '\0');
    rewind(file);
    EXPECT_EQ(text.size(), fread(&text[0], 1, text.size(), file));
    fclose(file);
    return text;
}

TEST(GraphicsState, FileForm)
{
    StateGraphics g;
    setEverything(g);
    // Replacing the gradient with a solid colour gives the Color line known values; the text holds
    // no pattern or font line, blend factors print as integers, and the clip 1.5, 2, 30, 40.75 and
    // origin 3.7, -2.2 print truncated as 1 2 30 40 and 3 -2.
    g.setColor(Color(0.5, 0.25, 1, 0.125));
    const GraphicsState state(g);
    EXPECT_EQ("Source Blend Factor: 0\n"
              "Destination Blend Factor: 3\n"
              "Color Mask: 0 1 0 1\n"
              "Clip Enabled: 1\n"
              "Clip Bounds: 1 2 30 40\n"
              "Origin: 3 -2\n"
              "Color Modulate Enabled: 1\n"
              "Color: 0.500000 0.250000 1.000000 0.125000\n"
              "Line Width: 2.500000\n"
              "Line Smoothing Enabled: 0\n",
              writeToString(state));
}

// Parses the text of a default state with sscanf in the same layout and checks each field against
// the getters.
TEST(GraphicsState, FileFormOfTheInitialStateReadsBack)
{
    StateGraphics g;
    const GraphicsState state(g);
    const std::string text = writeToString(state);
    // Each target starts at -1 so a field sscanf left unfilled cannot pass as 0.
    int source = -1, destination = -1, red = -1, green = -1, blue = -1, alpha = -1, clipEnabled = -1;
    int cx = -1, cy = -1, cw = -1, ch = -1, ox = -1, oy = -1, modulate = -1, smoothing = -1;
    float r = -1, gr = -1, b = -1, a = -1, width = -1;
    const int fields = sscanf(text.c_str(),
                              "Source Blend Factor: %d\nDestination Blend Factor: %d\nColor Mask: %d %d %d %d\n"
                              "Clip Enabled: %d\nClip Bounds: %d %d %d %d\nOrigin: %d %d\n"
                              "Color Modulate Enabled: %d\nColor: %f %f %f %f\nLine Width: %f\n"
                              "Line Smoothing Enabled: %d\n",
                              &source, &destination, &red, &green, &blue, &alpha, &clipEnabled, &cx, &cy, &cw, &ch,
                              &ox, &oy, &modulate, &r, &gr, &b, &a, &width, &smoothing);
    // 20 fields: 2 blend factors, 4 mask flags, 1 clip flag, 4 clip values, 2 origin values,
    // modulate, 4 colour components, line width and smoothing; fewer means the layout no longer
    // matches.
    ASSERT_EQ(20, fields) << text;
    EXPECT_EQ(g.getSourceBlendFactor(), source);
    EXPECT_EQ(g.getDestinationBlendFactor(), destination);
    // All four mask flags start true: 1 + 1 + 1 + 1 - 3 gives 1, and any false flag gives less.
    EXPECT_EQ(1, red + green + blue + alpha - 3);
    EXPECT_EQ(0, clipEnabled);
    // The clip is still the default Rectangle, whose four printed values are expected to add up to
    // 0.
    EXPECT_EQ(0, cx + cy + cw + ch);
    EXPECT_EQ(0, ox);
    EXPECT_EQ(0, oy);
    EXPECT_EQ(0, modulate);
    EXPECT_EQ(1, smoothing);
    // %f prints six decimals, which keeps the default components exactly, so an exact colour
    // comparison holds.
    EXPECT_TRUE(Color(r, gr, b, a) == g.getColor());
    EXPECT_EQ(g.getLineWidth(), width);
}

}
