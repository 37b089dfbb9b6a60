/*
 * A test double for ui::Graphics that keeps each setter's argument in a member for the matching
 * getter and appends one text line per call to the public `calls` vector. The overrides go through
 * private writers: draw for drawing calls, state for state changes, call for the comma-joined
 * EVERY_CALL form, and points for coordinate arrays. Tests can use the public static helpers line,
 * exact and channels to build expected lines in the same format. Set recordState and recordPattern
 * before the calls to be captured, because lines already pushed are never rewritten.
 */
#ifndef TESTS_SUPPORT_RECORDINGGRAPHICS_H
#define TESTS_SUPPORT_RECORDINGGRAPHICS_H

#include "ui/color.h"
#include "ui/font.h"
#include "ui/gradient.h"
#include "ui/graphics.h"
#include "ui/image.h"

#include <charconv>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace qorvtest {

// A graphics object that keeps the state it is given, as the real ones do,
// and writes the calls it receives into `calls`, one line each, at one of
// two levels of detail:
//
// PAINTING (tests of paint order): every drawing call with the origin and
// clip in force, "fillRect 0 0 10 10 at 5 5 clip 5 5 10 10"; state changes
// only while recordState is set, "setColor 1 0 0 1". With recordPattern set,
// each drawing line also names the pattern it fills with, "... in 1 0 0 1",
// "... in gradient 0 1 0.8 0.8 0.8 1 to 0 23 0.6 0.6 0.6 1" (point, colour,
// point, colour), so that a test sees colours without the state noise.
//
// EVERY_CALL (tests of recorded drawing and their replay): every call but
// the getters, with every argument exactly as given and nothing added,
// "fillRect 0,0,10,10", "setColor 1/0/0/1", "drawImage5[16x8] 1,2,3,4".
// Floating-point values are written in their shortest exact form, so two
// lines are equal only when the values are. Point arrays that a real target
// could not read (not aligned for int) are written as "drawPolygon unaligned".
class RecordingGraphics : public ui::Graphics {
public:
    // Only the constructor sets m_detail, so one object writes one format for its whole life.
    enum Detail { PAINTING, EVERY_CALL };

    // Starts as a fresh target would: opaque white pattern, plain 12-point SansSerif, clipping
    // off, source-alpha over one-minus-source-alpha blending, all four channels writable, line
    // width 1 and smoothing on.
    explicit RecordingGraphics(Detail detail = PAINTING)
        : m_detail(detail)
        , m_pattern(new ui::Color(1.0f, 1.0f, 1.0f, 1.0f))
        , m_font("SansSerif", ui::FONT_STYLE_PLAIN, 12)
    {
    }

    // Public so a test can compare it whole or clear it between phases; nothing in this class
    // removes a line.
    std::vector<std::string> calls;
    // Read only at PAINTING; EVERY_CALL writes state changes whatever this holds.
    bool recordState = false;
    // Read only by draw at PAINTING.
    bool recordPattern = false;

    void clipRect(int x, int y, int width, int height) override
    {
        // The rectangle is moved by the origin so m_clip is in the same space as setClipBounds
        // gives: with the origin at 5,5, clipRect(0,0,10,10) gives a clip of 5 5 10 10.
        ui::Rectangle r(static_cast<int>(m_origin.x) + x, static_cast<int>(m_origin.y) + y, width, height);
        // The clip narrows only while clipping is enabled; otherwise the moved rectangle replaces
        // whatever clip was stored.
        m_clip = m_clipEnabled ? m_clip.getIntersection(r) : r;
        // The line carries the arguments as given, not the moved rectangle.
        state("clipRect", {x, y, width, height});
    }
    void drawArc(int x, int y, int width, int height, int startAngle, int arcAngle) override
    {
        draw("drawArc", {x, y, width, height, startAngle, arcAngle});
    }
    void drawImage(ui::Image* image, int x, int y) override
    {
        // At PAINTING no size is passed, so the last two slots are 0. At EVERY_CALL the name
        // carries the argument count and the image size, for example "drawImage3[16x8] 1,2".
        m_detail == PAINTING ? draw("drawImage", {x, y, 0, 0}) : call("drawImage3" + size(image), {x, y});
    }
    void drawImage(ui::Image* image, int x, int y, int width, int height) override
    {
        m_detail == PAINTING ? draw("drawImage", {x, y, width, height})
                             : call("drawImage5" + size(image), {x, y, width, height});
    }
    void drawImage(ui::Image* image, int dx1, int dy1, int dx2, int dy2, int sx1, int sy1, int sx2,
                   int sy2) override
    {
        // At PAINTING only the destination corners are written. At EVERY_CALL the name has no
        // count, only the size, followed by all eight coordinates.
        m_detail == PAINTING ? draw("drawImage", {dx1, dy1, dx2, dy2})
                             : call("drawImage" + size(image), {dx1, dy1, dx2, dy2, sx1, sy1, sx2, sy2});
    }
    void drawLine(int x1, int y1, int x2, int y2) override { draw("drawLine", {x1, y1, x2, y2}); }
    void drawOval(int x, int y, int width, int height) override { draw("drawOval", {x, y, width, height}); }
    void drawPolygon(const int* xs, const int* ys, unsigned int n) override { points("drawPolygon", xs, ys, n); }
    void drawPolyline(const int* xs, const int* ys, unsigned int n) override { points("drawPolyline", xs, ys, n); }
    void drawRect(int x, int y, int width, int height) override { draw("drawRect", {x, y, width, height}); }
    void drawRoundRect(int x, int y, int width, int height, int arcWidth, int arcHeight) override
    {
        draw("drawRoundRect", {x, y, width, height, arcWidth, arcHeight});
    }
    void drawString(const char* text, int x, int y) override
    {
        // At PAINTING the text becomes part of the name, and a null text reads as empty. At
        // EVERY_CALL it is quoted, so spaces inside it stay distinct from the separator.
        m_detail == PAINTING ? draw(std::string("drawString ") + (text ? text : ""), {x, y, 0, 0})
                             : call(std::string("drawString \"") + text + "\"", {x, y});
    }
    void fillArc(int x, int y, int width, int height, int startAngle, int arcAngle) override
    {
        draw("fillArc", {x, y, width, height, startAngle, arcAngle});
    }
    void fillOval(int x, int y, int width, int height) override { draw("fillOval", {x, y, width, height}); }
    void fillPolygon(const int* xs, const int* ys, unsigned int n) override { points("fillPolygon", xs, ys, n); }
    void fillRect(int x, int y, int width, int height) override { draw("fillRect", {x, y, width, height}); }
    void fillRoundRect(int x, int y, int width, int height, int arcWidth, int arcHeight) override
    {
        draw("fillRoundRect", {x, y, width, height, arcWidth, arcHeight});
    }
    // Written at both levels, whatever recordState holds.
    void flush() override { calls.push_back("flush"); }
    ui::Rectangle getClipBounds() const override { return m_clip; }
    // Samples the pattern at 0,0, so after a gradient this returns the gradient's colour at that
    // point, not a stored colour.
    ui::Color getColor() const override { return m_pattern->getColor(0, 0); }
    const bool* getColorMask() const override { return m_colorMask; }
    ui::BlendFactor getDestinationBlendFactor() const override { return m_destination; }
    ui::Font getFont() const override { return m_font; }
    float getLineWidth() const override { return m_lineWidth; }
    ui::Point getOrigin() const override { return m_origin; }
    const ui::PaintPattern& getPaintPattern() const override { return *m_pattern; }
    ui::BlendFactor getSourceBlendFactor() const override { return m_source; }
    // Always an empty rectangle, so any layout that measures text sees it take no room.
    ui::Rectangle getStringBounds(const char*) const override { return ui::Rectangle(); }
    bool hitClip(int x, int y, int width, int height) const override
    {
        // Compares against m_clip as stored, whether or not clipping is enabled, and does not add
        // the origin to the arguments.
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
        // The enum values go into the line as their int values; PAINTING pads them to four slots
        // with zeros.
        m_detail == PAINTING ? state("setBlendFactors", {source, destination, 0, 0})
                             : call("setBlendFactors", {source, destination});
    }
    void setClipBounds(int x, int y, int width, int height) override
    {
        m_clip = ui::Rectangle(x, y, width, height);
        state("setClipBounds", {x, y, width, height});
    }
    void setClipBounds(const ui::Rectangle& bounds) override
    {
        // At PAINTING this delegates, so both overloads give the same "setClipBounds" line. At
        // EVERY_CALL the distinct name lets a replay test tell which overload was called.
        if (m_detail == PAINTING) {
            setClipBounds(bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight());
            return;
        }
        m_clip = bounds;
        // exact writes each field in its shortest exact form, whatever its numeric type.
        calls.push_back("setClipBoundsRect " + exact(bounds.x) + "," + exact(bounds.y) + "," + exact(bounds.width) +
                        "," + exact(bounds.height));
    }
    void setClipEnabled(bool enabled) override
    {
        m_clipEnabled = enabled;
        // The bool passes through initializer_list<int>, so it is written as 1 or 0.
        m_detail == PAINTING ? state("setClipEnabled", {enabled, 0, 0, 0}) : call("setClipEnabled", {enabled});
    }
    void setColor(const ui::Color& color) override
    {
        // Keeps its own clone, so the caller's colour need not outlive this call.
        m_pattern.reset(color.clone());
        if (m_detail == PAINTING) {
            // Written with stream formatting, not exact, so at PAINTING nearby values can print
            // alike.
            noteColor(color);
        } else {
            calls.push_back("setColor " + channels(color));
        }
    }
    void setColorMask(bool red, bool green, bool blue, bool alpha) override
    {
        m_colorMask[0] = red;
        m_colorMask[1] = green;
        m_colorMask[2] = blue;
        m_colorMask[3] = alpha;
        m_detail == PAINTING ? state("setColorMask", {red, green, blue, alpha})
                             : call("setColorMask", {red, green, blue, alpha});
    }
    void setColorModulateEnabled(bool enabled) override
    {
        m_colorModulate = enabled;
        m_detail == PAINTING ? state("setColorModulateEnabled", {enabled, 0, 0, 0})
                             : call("setColorModulateEnabled", {enabled});
    }
    void setFont(const ui::Font& font) override
    {
        m_font = font;
        // At EVERY_CALL the style and size follow the family; the PAINTING line drops the style.
        if (m_detail == EVERY_CALL) {
            call(std::string("setFont ") + font.getFamily(), {font.getStyle(), font.getSize()});
        } else if (recordState) {
            calls.push_back(std::string("setFont ") + font.getFamily() + " " + std::to_string(font.getSize()));
        }
    }
    // Like setLineWidth and setSize, this writes no line at PAINTING, even with recordState set.
    void setLineSmoothingEnabled(bool enabled) override
    {
        m_lineSmoothing = enabled;
        if (m_detail == EVERY_CALL) {
            call("setLineSmoothingEnabled", {enabled});
        }
    }
    void setLineWidth(float width) override
    {
        m_lineWidth = width;
        if (m_detail == EVERY_CALL) {
            calls.push_back("setLineWidth " + exact(width));
        }
    }
    void setOrigin(int x, int y) override
    {
        m_origin = ui::Point(x, y);
        m_detail == PAINTING ? state("setOrigin", {x, y, 0, 0}) : call("setOrigin", {x, y});
    }
    void setPaintPattern(const ui::PaintPattern& pattern) override
    {
        m_pattern.reset(pattern.clone());
        if (m_detail == PAINTING) {
            // At PAINTING a pattern is logged as a setColor of its colour at 0,0, so a gradient
            // shows as a flat colour here; draw lines with recordPattern show the whole gradient.
            noteColor(pattern.getColor(0, 0));
        } else {
            // Sampling at 0,0 and at 10,0 tells a flat colour from one that varies along x.
            calls.push_back("setPaintPattern " + channels(pattern.getColor(0, 0)) + " " +
                            channels(pattern.getColor(10, 0)));
        }
    }
    // Stores nothing; it only writes a line at EVERY_CALL.
    void setSize(int width, int height) override
    {
        if (m_detail == EVERY_CALL) {
            call("setSize", {width, height});
        }
    }
    void translate(int dx, int dy) override
    {
        // Adds to the origin: two calls of translate(5,0) give later draw lines "at 10 0".
        m_origin.translate(dx, dy);
        m_detail == PAINTING ? state("translate", {dx, dy, 0, 0}) : call("translate", {dx, dy});
    }

    // "fillRect 0 0 10 10 at 5 5 clip 5 5 10 10": a PAINTING line.
    static std::string line(const std::string& name, int a, int b, int c, int d, int ox, int oy,
                            const ui::Rectangle* clip)
    {
        std::ostringstream out;
        // Origin and clip come from the caller; draw passes a null clip while clipping is
        // disabled, and then the " clip" part is left out.
        out << name << " " << a << " " << b << " " << c << " " << d << " at " << ox << " " << oy;
        if (0 != clip) {
            out << " clip " << clip->getX() << " " << clip->getY() << " " << clip->getWidth() << " "
                << clip->getHeight();
        }
        return out.str();
    }

    // The shortest text that reads back as exactly this value.
    template <typename T>
    static std::string exact(T value)
    {
        char text[64];
        // to_chars without a format gives the shortest text that reads back to the same value, for
        // example 0.1f as "0.1"; integers are also accepted. 64 characters hold any float or
        // double in that form.
        const std::to_chars_result end = std::to_chars(text, text + sizeof text, value);
        return std::string(text, end.ptr);
    }

    // "r/g/b/a", exactly.
    static std::string channels(const ui::Color& c)
    {
        return exact(c.getRed()) + "/" + exact(c.getGreen()) + "/" + exact(c.getBlue()) + "/" + exact(c.getAlpha());
    }

private:
    // A drawing call: with the origin and clip at PAINTING, which writes the
    // first four arguments; as given at EVERY_CALL.
    void draw(const std::string& name, std::initializer_list<int> values)
    {
        // EVERY_CALL writes every argument, including arc angles and round-rect arcs.
        if (m_detail == EVERY_CALL) {
            call(name, values);
            return;
        }
        // Every caller passes at least four values, so v[3] is in range; the fifth and sixth
        // values, such as arc angles, are dropped at PAINTING.
        const int* v = values.begin();
        calls.push_back(line(name, v[0], v[1], v[2], v[3], m_origin.getX(), m_origin.getY(),
                             m_clipEnabled ? &m_clip : 0));
        if (recordPattern) {
            calls.back() += " in " + pattern();
        }
    }

    // A state change: at PAINTING only while recordState is set, with four
    // arguments; as given at EVERY_CALL.
    void state(const std::string& name, std::initializer_list<int> values)
    {
        if (m_detail == EVERY_CALL) {
            call(name, values);
        } else if (recordState) {
            std::ostringstream out;
            out << name;
            for (int v : values) {
                out << " " << v;
            }
            calls.push_back(out.str());
        }
    }

    // "name 1,2,3": an EVERY_CALL line.
    void call(const std::string& name, std::initializer_list<int> values)
    {
        // The first value follows a space and the rest follow commas, giving "setOrigin 3,4"; an
        // empty list leaves the name alone.
        std::string text = name;
        const char* separator = " ";
        for (int v : values) {
            text += separator + std::to_string(v);
            separator = ",";
        }
        calls.push_back(text);
    }

    void points(const std::string& name, const int* xs, const int* ys, unsigned int n)
    {
        // At PAINTING the point count takes the first slot and the coordinates are not read, for
        // example "fillPolygon 3 0 0 0 at 0 0".
        if (m_detail == PAINTING) {
            draw(name, {static_cast<int>(n), 0, 0, 0});
            return;
        }
        // Both arrays are checked before any element is read, so a misaligned array is written as
        // a line rather than dereferenced.
        if (0 != reinterpret_cast<std::uintptr_t>(xs) % alignof(int) ||
            0 != reinterpret_cast<std::uintptr_t>(ys) % alignof(int)) {
            calls.push_back(name + " unaligned");
            return;
        }
        // For example "drawPolygon 3 (0,0) (10,0) (5,8)"; with n equal to 0 only the name and the
        // count remain.
        std::string text = name + " " + std::to_string(n);
        for (unsigned int i = 0; i < n; ++i) {
            text += " (" + std::to_string(xs[i]) + "," + std::to_string(ys[i]) + ")";
        }
        calls.push_back(text);
    }

    // "r g b a", or "gradient x1 y1 r g b a to x2 y2 r g b a".
    std::string pattern() const
    {
        std::ostringstream out;
        const auto color = [&out](const ui::Color& c) {
            out << c.getRed() << " " << c.getGreen() << " " << c.getBlue() << " " << c.getAlpha();
        };
        // A gradient is written through its endpoints and colours. Any other pattern is written as
        // its colour at 0,0.
        if (const ui::Gradient* gradient = dynamic_cast<const ui::Gradient*>(m_pattern.get())) {
            out << "gradient " << gradient->getPoint1().x << " " << gradient->getPoint1().y << " ";
            color(gradient->getColor1());
            out << " to " << gradient->getPoint2().x << " " << gradient->getPoint2().y << " ";
            color(gradient->getColor2());
        } else {
            color(m_pattern->getColor(0, 0));
        }
        return out.str();
    }

    // Used only at PAINTING, by setColor and setPaintPattern.
    void noteColor(const ui::Color& c)
    {
        if (recordState) {
            std::ostringstream line;
            line << "setColor " << c.getRed() << " " << c.getGreen() << " " << c.getBlue() << " " << c.getAlpha();
            calls.push_back(line.str());
        }
    }

    static std::string size(ui::Image* image)
    {
        // Gives the "[16x8]" suffix that EVERY_CALL image lines carry.
        return "[" + std::to_string(image->getWidth()) + "x" + std::to_string(image->getHeight()) + "]";
    }

    Detail m_detail;
    // Owns a clone of the last colour or pattern given, and is never null: the constructor and
    // both setters always fill it.
    std::unique_ptr<ui::PaintPattern> m_pattern;
    ui::Font m_font;
    ui::Rectangle m_clip;
    ui::Point m_origin;
    ui::BlendFactor m_source = ui::BLEND_FACTOR_SRC_ALPHA;
    ui::BlendFactor m_destination = ui::BLEND_FACTOR_ONE_MINUS_SRC_ALPHA;
    // getColorMask returns a pointer into this array, so the pointer stays valid while the object
    // lives and shows later setColorMask calls.
    bool m_colorMask[4] = {true, true, true, true};
    float m_lineWidth = 1.0f;
    // Starts off, so draw lines have no clip part until setClipEnabled(true).
    bool m_clipEnabled = false;
    bool m_colorModulate = false;
    bool m_lineSmoothing = true;
};

}

#endif
