/*
 * Provides a ui::Graphics test double that records what it is asked to do. Drawing overrides go
 * through draw, which stamps the current origin and, when clipping is on, the clip, by way of the
 * static line formatter. State setters go through state, which writes a line only when recordState
 * is set. Getters return the stored state, so painting code that reads back what it set behaves as
 * it would on a real object. Tests can build the exact lines they expect with line.
 */
#ifndef TESTS_UI_RECORDINGGRAPHICS_H
#define TESTS_UI_RECORDINGGRAPHICS_H

#include "ui/color.h"
#include "ui/font.h"
#include "ui/graphics.h"

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace test {

// A graphics object that keeps the state it is given, as the real ones do,
// and writes every drawing call, with the origin and clip in force, as one
// line of text. State changes are recorded only when asked for, so that
// tests of paint order read the drawing calls alone.
class RecordingGraphics : public ui::Graphics {
public:
    // Starts with an opaque white pattern and a plain 12-point SansSerif font. The rest of the
    // state comes from the member initializers.
    RecordingGraphics()
        : m_pattern(new ui::Color(1.0f, 1.0f, 1.0f, 1.0f))
        , m_font("SansSerif", ui::FONT_STYLE_PLAIN, 12)
    {
    }

    // The lines in call order. flush and reset are always recorded, whatever recordState says.
    std::vector<std::string> calls;
    // Off by default, so that only drawing calls and flush or reset are kept.
    bool recordState = false;

    void clipRect(int x, int y, int width, int height) override
    {
        // The rectangle is shifted by the current origin, so the clip is kept in absolute terms:
        // with the origin at 5,5, clipRect(0, 0, 10, 10) stores 5,5,10,10. It is intersected with
        // the old clip only while clipping is enabled; otherwise it replaces the old clip. This
        // call does not itself turn clipping on.
        ui::Rectangle r(static_cast<int>(m_origin.x) + x, static_cast<int>(m_origin.y) + y, width, height);
        m_clip = m_clipEnabled ? m_clip.getIntersection(r) : r;
        state("clipRect", x, y, width, height);
    }
    void drawArc(int x, int y, int width, int height, int, int) override { draw("drawArc", x, y, width, height); }
    // This form has no size, so the line records 0 0 in its place.
    void drawImage(ui::Image*, int x, int y) override { draw("drawImage", x, y, 0, 0); }
    void drawImage(ui::Image*, int x, int y, int width, int height) override { draw("drawImage", x, y, width, height); }
    // Only the destination corners are recorded. The source rectangle is dropped.
    void drawImage(ui::Image*, int dx1, int dy1, int dx2, int dy2, int, int, int, int) override
    {
        draw("drawImage", dx1, dy1, dx2, dy2);
    }
    void drawLine(int x1, int y1, int x2, int y2) override { draw("drawLine", x1, y1, x2, y2); }
    void drawOval(int x, int y, int width, int height) override { draw("drawOval", x, y, width, height); }
    // The polygon and polyline lines carry only the point count, in the first number.
    void drawPolygon(const int*, const int*, unsigned int n) override { draw("drawPolygon", n, 0, 0, 0); }
    void drawPolyline(const int*, const int*, unsigned int n) override { draw("drawPolyline", n, 0, 0, 0); }
    void drawRect(int x, int y, int width, int height) override { draw("drawRect", x, y, width, height); }
    void drawRoundRect(int x, int y, int width, int height, int, int) override
    {
        draw("drawRoundRect", x, y, width, height);
    }
    // The text becomes part of the name. A null text leaves "drawString " followed by the
    // separating space, so the line has two spaces before x.
    void drawString(const char* text, int x, int y) override { draw(std::string("drawString ") + (text ? text : ""), x, y, 0, 0); }
    void fillArc(int x, int y, int width, int height, int, int) override { draw("fillArc", x, y, width, height); }
    void fillOval(int x, int y, int width, int height) override { draw("fillOval", x, y, width, height); }
    void fillPolygon(const int*, const int*, unsigned int n) override { draw("fillPolygon", n, 0, 0, 0); }
    void fillRect(int x, int y, int width, int height) override { draw("fillRect", x, y, width, height); }
    void fillRoundRect(int x, int y, int width, int height, int, int) override
    {
        draw("fillRoundRect", x, y, width, height);
    }
    void flush() override { calls.push_back("flush"); }
    ui::Rectangle getClipBounds() const override { return m_clip; }
    // The colour is the pattern sampled at 0,0.
    ui::Color getColor() const override { return m_pattern->getColor(0, 0); }
    const bool* getColorMask() const override { return m_colorMask; }
    ui::BlendFactor getDestinationBlendFactor() const override { return m_destination; }
    ui::Font getFont() const override { return m_font; }
    float getLineWidth() const override { return m_lineWidth; }
    ui::Point getOrigin() const override { return m_origin; }
    const ui::PaintPattern& getPaintPattern() const override { return *m_pattern; }
    ui::BlendFactor getSourceBlendFactor() const override { return m_source; }
    // Every string measures as an empty rectangle.
    ui::Rectangle getStringBounds(const char*) const override { return ui::Rectangle(); }
    // Tests the stored clip whether or not clipping is enabled. Unlike clipRect, the arguments are
    // not shifted by the origin.
    bool hitClip(int x, int y, int width, int height) const override
    {
        return m_clip.intersects(ui::Rectangle(x, y, width, height));
    }
    bool isClipEnabled() const override { return m_clipEnabled; }
    bool isColorModulateEnabled() const override { return m_colorModulate; }
    bool isLineSmoothingEnabled() const override { return m_lineSmoothing; }
    void reset() override { calls.push_back("reset"); }
    void setBlendFactors(ui::BlendFactor source, ui::BlendFactor destination) override
    {
        m_source = source;
        m_destination = destination;
        state("setBlendFactors", source, destination, 0, 0);
    }
    void setClipBounds(int x, int y, int width, int height) override
    {
        // Stored exactly as given: no origin offset and no intersection with the old clip.
        m_clip = ui::Rectangle(x, y, width, height);
        state("setClipBounds", x, y, width, height);
    }
    void setClipBounds(const ui::Rectangle& bounds) override
    {
        setClipBounds(bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight());
    }
    void setClipEnabled(bool enabled) override
    {
        m_clipEnabled = enabled;
        state("setClipEnabled", enabled, 0, 0, 0);
    }
    // A colour is stored as a paint pattern, so it is recorded as a "setColor" line by
    // setPaintPattern.
    void setColor(const ui::Color& color) override { setPaintPattern(color); }
    void setColorMask(bool red, bool green, bool blue, bool alpha) override
    {
        m_colorMask[0] = red;
        m_colorMask[1] = green;
        m_colorMask[2] = blue;
        m_colorMask[3] = alpha;
        state("setColorMask", red, green, blue, alpha);
    }
    void setColorModulateEnabled(bool enabled) override
    {
        m_colorModulate = enabled;
        state("setColorModulateEnabled", enabled, 0, 0, 0);
    }
    void setFont(const ui::Font& font) override
    {
        m_font = font;
        if (recordState) {
            // Only the family and the size are recorded, not the style.
            calls.push_back(std::string("setFont ") + font.getFamily() + " " + std::to_string(font.getSize()));
        }
    }
    // Line smoothing and line width are stored but never recorded.
    void setLineSmoothingEnabled(bool enabled) override { m_lineSmoothing = enabled; }
    void setLineWidth(float width) override { m_lineWidth = width; }
    void setOrigin(int x, int y) override
    {
        // setOrigin replaces the origin, whereas translate adds to it. Both take effect in the
        // next drawing line's "at" part.
        m_origin = ui::Point(x, y);
        state("setOrigin", x, y, 0, 0);
    }
    void setPaintPattern(const ui::PaintPattern& pattern) override
    {
        // The pattern is cloned and owned here, so the caller's pattern may go away after the
        // call.
        m_pattern.reset(pattern.clone());
        if (recordState) {
            const ui::Color c = pattern.getColor(0, 0);
            std::ostringstream line;
            // The four channels are written with spaces between them, in the stream's default
            // float format.
            line << "setColor " << c.getRed() << " " << c.getGreen() << " " << c.getBlue() << " " << c.getAlpha();
            calls.push_back(line.str());
        }
    }
    // Size changes are ignored and not recorded.
    void setSize(int, int) override {}
    void translate(int dx, int dy) override
    {
        m_origin.translate(dx, dy);
        state("translate", dx, dy, 0, 0);
    }

    // "fillRect 0 0 10 10 at 5 5 clip 5 5 10 10": the call's arguments, the
    // origin, and the clip bounds when clipping is on.
    static std::string line(const std::string& name, int a, int b, int c, int d, int ox, int oy,
                            const ui::Rectangle* clip)
    {
        std::ostringstream out;
        out << name << " " << a << " " << b << " " << c << " " << d << " at " << ox << " " << oy;
        // A null clip means clipping was off, and the line then ends after the origin.
        if (0 != clip) {
            out << " clip " << clip->getX() << " " << clip->getY() << " " << clip->getWidth() << " "
                << clip->getHeight();
        }
        return out.str();
    }

private:
    void draw(const std::string& name, int a, int b, int c, int d)
    {
        // The origin and the clip are taken as they stand at the moment of the call.
        calls.push_back(line(name, a, b, c, d, m_origin.getX(), m_origin.getY(), m_clipEnabled ? &m_clip : 0));
    }
    void state(const std::string& name, int a, int b, int c, int d)
    {
        // State lines carry no origin or clip. Booleans arrive as int and print as 0 or 1.
        if (recordState) {
            std::ostringstream out;
            out << name << " " << a << " " << b << " " << c << " " << d;
            calls.push_back(out.str());
        }
    }

    // Never null: it is set in the constructor and only replaced by a clone.
    std::unique_ptr<ui::PaintPattern> m_pattern;
    ui::Font m_font;
    // In absolute coordinates once set through clipRect. setClipBounds stores it as given.
    ui::Rectangle m_clip;
    ui::Point m_origin;
    // The initial blend factors are source alpha and one minus source alpha.
    ui::BlendFactor m_source = ui::BLEND_FACTOR_SRC_ALPHA;
    ui::BlendFactor m_destination = ui::BLEND_FACTOR_ONE_MINUS_SRC_ALPHA;
    bool m_colorMask[4] = {true, true, true, true};
    float m_lineWidth = 1.0f;
    // Off at first, so drawing lines carry no clip part until setClipEnabled(true).
    bool m_clipEnabled = false;
    bool m_colorModulate = false;
    bool m_lineSmoothing = true;
};

}

#endif
