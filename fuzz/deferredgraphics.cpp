// Records random call sequences into the deferred graphics object and checks
// that a replay gives the calls as they were made (through a reference that
// applies the recorder's rules directly: state calls that change nothing are
// dropped, shorthand calls arrive in their long form), and that replaying
// again, or through a second recorder, gives the same calls. The recorder's
// tracked state is compared with the reference's after every call.

#include "support/blankimage.h"
#include "support/recordinggraphics.h"
#include "ui/deferredgraphics.h"
#include "ui/gradient.h"
#include "ui/image.h"
#include "util/ref.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using qorvtest::BlankImage;
using qorvtest::RecordingGraphics;

// One line per call, as a text to print when replays differ. A point array
// that a replay hands over unaligned for int shows as "unaligned", so it
// differs from the calls as made.
std::string text(const RecordingGraphics& log)
{
    std::string all;
    for (const std::string& line : log.calls) {
        all += line + "\n";
    }
    return all;
}

// The calls a recorder's target must receive, made directly: forwards each
// call to the log as the recorder's rules say it reaches a replay target, and
// tracks the state the rules compare against.
class Reference : public ui::Graphics {
public:
    // These starting values must match the state a fresh recorder reports, since same_state
    // compares the two after the very first call; the colour mask starts all true through its
    // member initializer.
    explicit Reference(ui::Graphics& target)
        : m_target(target)
        , m_source(ui::BLEND_FACTOR_SRC_ALPHA)
        , m_destination(ui::BLEND_FACTOR_ONE_MINUS_SRC_ALPHA)
        , m_clipBounds(0, 0, 0, 0)
        , m_font("SansSerif", ui::FONT_STYLE_PLAIN, 12)
        , m_origin(0, 0)
        , m_lineWidth(1.0f)
        , m_clipEnabled(false)
        , m_colorModulateEnabled(false)
        , m_lineSmoothingEnabled(true)
        , m_color(1.0f, 1.0f, 1.0f, 1.0f)
    {
    }

    void clipRect(int x, int y, int w, int h) override
    {
        // The rectangle is shifted by the current origin and, while clipping is on, cut down to
        // the current bounds. For example, with origin (10,5), clipRect(2,3,4,4) gives (12,8,4,4).
        // It then goes through setClipBounds, so a result equal to the current bounds is dropped.
        const ui::Rectangle r(m_origin.x + x, m_origin.y + y, static_cast<double>(w), static_cast<double>(h));
        setClipBounds(m_clipEnabled ? m_clipBounds.getIntersection(r) : r);
    }
    void drawArc(int x, int y, int w, int h, int s, int a) override { m_target.drawArc(x, y, w, h, s, a); }
    void drawImage(ui::Image* image, int x, int y) override
    {
        // The short form takes the image's own size. An image of 16 by 8 drawn at (1,1) arrives as
        // drawImage(image,1,1,17,9,0,0,16,8).
        drawImage(image, x, y, image->getWidth(), image->getHeight());
    }
    void drawImage(ui::Image* image, int x, int y, int w, int h) override
    {
        // A zero or negative size is dropped. Otherwise drawImage(image,3,4,2,2) arrives as
        // drawImage(image,3,4,5,6,0,0,2,2): the destination corners are (3,4) and (5,6), and the
        // source is the image's corner from (0,0) to (2,2).
        if (w > 0 && h > 0) {
            m_target.drawImage(image, x, y, x + w, y + h, 0, 0, w, h);
        }
    }
    void drawImage(ui::Image* image, int dx1, int dy1, int dx2, int dy2, int sx1, int sy1, int sx2,
                   int sy2) override
    {
        m_target.drawImage(image, dx1, dy1, dx2, dy2, sx1, sy1, sx2, sy2);
    }
    void drawLine(int x1, int y1, int x2, int y2) override { m_target.drawLine(x1, y1, x2, y2); }
    void drawOval(int x, int y, int w, int h) override { m_target.drawOval(x, y, w, h); }
    void drawPolygon(const int* xs, const int* ys, unsigned int n) override
    {
        // A polygon or polyline with no points reaches the target as nothing; the recorder must
        // drop it the same way.
        if (n) {
            m_target.drawPolygon(xs, ys, n);
        }
    }
    void drawPolyline(const int* xs, const int* ys, unsigned int n) override
    {
        if (n) {
            m_target.drawPolyline(xs, ys, n);
        }
    }
    void drawRect(int x, int y, int w, int h) override { m_target.drawRect(x, y, w, h); }
    void drawRoundRect(int x, int y, int w, int h, int aw, int ah) override { m_target.drawRoundRect(x, y, w, h, aw, ah); }
    void drawString(const char* s, int x, int y) override
    {
        // A null string is dropped. call only passes entries of TEXTS, none of them null.
        if (s) {
            m_target.drawString(s, x, y);
        }
    }
    void fillArc(int x, int y, int w, int h, int s, int a) override { m_target.fillArc(x, y, w, h, s, a); }
    void fillOval(int x, int y, int w, int h) override { m_target.fillOval(x, y, w, h); }
    void fillPolygon(const int* xs, const int* ys, unsigned int n) override
    {
        if (n) {
            m_target.fillPolygon(xs, ys, n);
        }
    }
    void fillRect(int x, int y, int w, int h) override { m_target.fillRect(x, y, w, h); }
    void fillRoundRect(int x, int y, int w, int h, int aw, int ah) override { m_target.fillRoundRect(x, y, w, h, aw, ah); }
    // Flush is always forwarded, even several in a row.
    void flush() override { m_target.flush(); }
    ui::Rectangle getClipBounds() const override { return m_clipBounds; }
    ui::Color getColor() const override { return m_color; }
    const bool* getColorMask() const override { return m_mask; }
    ui::BlendFactor getDestinationBlendFactor() const override { return m_destination; }
    ui::Font getFont() const override { return m_font; }
    float getLineWidth() const override { return m_lineWidth; }
    ui::Point getOrigin() const override { return m_origin; }
    // The tracked colour also serves as the pattern, so any pattern set reads back only as its
    // colour.
    const ui::PaintPattern& getPaintPattern() const override { return m_color; }
    ui::BlendFactor getSourceBlendFactor() const override { return m_source; }
    // Neither getter is part of same_state, so these fixed answers need not agree with the
    // recorder's.
    ui::Rectangle getStringBounds(const char*) const override { return ui::Rectangle(); }
    bool hitClip(int, int, int, int) const override { return true; }
    bool isClipEnabled() const override { return m_clipEnabled; }
    bool isColorModulateEnabled() const override { return m_colorModulateEnabled; }
    bool isLineSmoothingEnabled() const override { return m_lineSmoothingEnabled; }
    // No case in call resets, so record never reaches this. Any reset on the reference would stop
    // the run.
    void reset() override { abort(); }
    void setBlendFactors(ui::BlendFactor s, ui::BlendFactor d) override
    {
        // A change to either factor forwards both. Setting the pair already held is dropped.
        if (s != m_source || d != m_destination) {
            m_source = s;
            m_destination = d;
            m_target.setBlendFactors(s, d);
        }
    }
    void setClipBounds(int x, int y, int w, int h) override { setClipBounds(ui::Rectangle(x, y, w, h)); }
    void setClipBounds(const ui::Rectangle& r) override
    {
        // Bounds are compared as rectangles but forwarded truncated to ints.
        if (!(r == m_clipBounds)) {
            m_clipBounds = r;
            m_target.setClipBounds(static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.width),
                                   static_cast<int>(r.height));
        }
    }
    void setClipEnabled(bool e) override
    {
        if (e != m_clipEnabled) {
            m_clipEnabled = e;
            m_target.setClipEnabled(e);
        }
    }
    // A colour reaches the target in its long form, as setPaintPattern. Because setPaintPattern
    // never compares, repeating the same colour is not dropped.
    void setColor(const ui::Color& c) override { setPaintPattern(c); }
    void setColorMask(bool r, bool g, bool b, bool a) override
    {
        if (r != m_mask[0] || g != m_mask[1] || b != m_mask[2] || a != m_mask[3]) {
            m_mask[0] = r;
            m_mask[1] = g;
            m_mask[2] = b;
            m_mask[3] = a;
            m_target.setColorMask(r, g, b, a);
        }
    }
    void setColorModulateEnabled(bool e) override
    {
        if (e != m_colorModulateEnabled) {
            m_colorModulateEnabled = e;
            m_target.setColorModulateEnabled(e);
        }
    }
    void setFont(const ui::Font& f) override
    {
        if (!(f == m_font)) {
            m_font = f;
            m_target.setFont(f);
        }
    }
    void setLineSmoothingEnabled(bool e) override
    {
        if (e != m_lineSmoothingEnabled) {
            m_lineSmoothingEnabled = e;
            m_target.setLineSmoothingEnabled(e);
        }
    }
    void setLineWidth(float w) override
    {
        if (!(w == m_lineWidth)) {
            m_lineWidth = w;
            m_target.setLineWidth(w);
        }
    }
    void setOrigin(int x, int y) override
    {
        // The comparison is against the origin truncated to ints, the same form setOrigin
        // forwards.
        if (x != static_cast<int>(m_origin.x) || y != static_cast<int>(m_origin.y)) {
            m_origin = ui::Point(x, y);
            m_target.setOrigin(x, y);
        }
    }
    void setPaintPattern(const ui::PaintPattern& p) override
    {
        // The pattern is always forwarded. Its colour at (0,0) becomes what getColor then reports,
        // whether a plain colour or a gradient was given.
        m_color = p.getColor(0, 0);
        m_target.setPaintPattern(p);
    }
    // A size change neither alters tracked state nor reaches the target.
    void setSize(int, int) override {}
    void translate(int dx, int dy) override
    {
        // translate(0,0) is dropped. Otherwise the origin shifts by the offset: origin (2,2)
        // translated by (-1,3) becomes (1,5).
        if (dx || dy) {
            m_origin = ui::Point(m_origin.x + dx, m_origin.y + dy);
            m_target.translate(dx, dy);
        }
    }

private:
    ui::Graphics& m_target;
    ui::BlendFactor m_source;
    ui::BlendFactor m_destination;
    bool m_mask[4] = {true, true, true, true};
    ui::Rectangle m_clipBounds;
    ui::Font m_font;
    ui::Point m_origin;
    float m_lineWidth;
    bool m_clipEnabled;
    bool m_colorModulateEnabled;
    bool m_lineSmoothingEnabled;
    ui::Color m_color;
};

// The state both keep, compared after every call (NaN line widths compare
// as equal).
bool same_state(const ui::Graphics& a, const ui::Graphics& b)
{
    const float wa = a.getLineWidth();
    const float wb = b.getLineWidth();
    const bool* ma = a.getColorMask();
    const bool* mb = b.getColorMask();
    const ui::Color ca = a.getColor();
    const ui::Color cb = b.getColor();
    // The origin is compared coordinate by coordinate, the mask as four bools in a row, and the
    // colour channel by channel.
    return a.getClipBounds() == b.getClipBounds() && a.getFont() == b.getFont() && a.getOrigin().x == b.getOrigin().x
        && a.getOrigin().y == b.getOrigin().y && (wa == wb || (std::isnan(wa) && std::isnan(wb)))
        && 0 == memcmp(ma, mb, 4 * sizeof(bool)) && a.getSourceBlendFactor() == b.getSourceBlendFactor()
        && a.getDestinationBlendFactor() == b.getDestinationBlendFactor() && a.isClipEnabled() == b.isClipEnabled()
        && a.isColorModulateEnabled() == b.isColorModulateEnabled()
        && a.isLineSmoothingEnabled() == b.isLineSmoothingEnabled() && ca.getRed() == cb.getRed()
        && ca.getGreen() == cb.getGreen() && ca.getBlue() == cb.getBlue() && ca.getAlpha() == cb.getAlpha();
}

// Hands out the fuzz bytes in order. Once they run out every read gives 0, so the last call still
// gets all its arguments.
class Input {
public:
    Input(const uint8_t* data, size_t size) : m_data(data), m_size(size), m_at(0) {}
    bool more() const { return m_at < m_size; }
    int byte() { return m_at < m_size ? m_data[m_at++] : 0; }
    // Spans -128 to 127, so byte 0x80 gives 0 and byte 0 gives -128.
    int small() { return byte() - 128; }
    int nonNegative() { return byte(); }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at;
};

const char* const FAMILIES[] = {"SansSerif", "Serif", "Monospaced", "Arial", ""};
const char* const TEXTS[] = {"", "a", "abc", "The quick brown fox", "\x7f\x01"};

// One call chosen by the input, made on g.
void call(ui::Graphics& g, Input& in, ui::Image* const* images)
{
    // Seventy entries are enough because the point count is a byte modulo 70, at most 69.
    int xs[70];
    int ys[70];
    {
        // Thirty-two choices: 0 to 30 are named, and 31 falls to the default setSize.
        const int op = in.byte() % 32;
        switch (op) {
        case 0: g.clipRect(in.small(), in.small(), in.nonNegative(), in.nonNegative()); break;
        case 1: g.drawArc(in.small(), in.small(), in.small(), in.small(), in.small(), in.small()); break;
        case 2: g.drawImage(images[in.byte() % 2], in.small(), in.small()); break;
        case 3: g.drawImage(images[in.byte() % 2], in.small(), in.small(), in.nonNegative(), in.nonNegative()); break;
        case 4: {
            const int dx1 = in.small(), dy1 = in.small(), sx1 = in.small(), sy1 = in.small();
            // Each second corner is the first plus 0 to 255, so destination and source extents are
            // never negative.
            g.drawImage(images[in.byte() % 2], dx1, dy1, dx1 + in.nonNegative(), dy1 + in.nonNegative(), sx1, sy1,
                        sx1 + in.nonNegative(), sy1 + in.nonNegative());
            break;
        }
        case 5: g.drawLine(in.small(), in.small(), in.small(), in.small()); break;
        case 6: g.drawOval(in.small(), in.small(), in.small(), in.small()); break;
        case 7:
        case 8:
        case 9: {
            // Counts run from 0 to 69. A count of 0 exercises the empty polygon and polyline that
            // the reference drops.
            const unsigned int n = static_cast<unsigned int>(in.byte() % 70);
            for (unsigned int i = 0; i < n; ++i) {
                xs[i] = in.small();
                ys[i] = in.small();
            }
            if (7 == op) {
                g.drawPolygon(xs, ys, n);
            } else if (8 == op) {
                g.drawPolyline(xs, ys, n);
            } else {
                g.fillPolygon(xs, ys, n);
            }
            break;
        }
        case 10: g.drawRect(in.small(), in.small(), in.small(), in.small()); break;
        case 11: g.drawRoundRect(in.small(), in.small(), in.small(), in.small(), in.small(), in.small()); break;
        case 12: g.drawString(TEXTS[in.byte() % 5], in.small(), in.small()); break;
        case 13: g.fillArc(in.small(), in.small(), in.small(), in.small(), in.small(), in.small()); break;
        case 14: g.fillOval(in.small(), in.small(), in.small(), in.small()); break;
        case 15: g.fillRect(in.small(), in.small(), in.small(), in.small()); break;
        case 16: g.fillRoundRect(in.small(), in.small(), in.small(), in.small(), in.small(), in.small()); break;
        case 17: g.flush(); break;
        case 18:
            // Each factor is one of the first four blend factor values, 0 to 3.
            g.setBlendFactors(static_cast<ui::BlendFactor>(in.byte() % 4), static_cast<ui::BlendFactor>(in.byte() % 4));
            break;
        case 19: g.setClipBounds(in.small(), in.small(), in.small(), in.small()); break;
        case 20: g.setClipEnabled(in.byte() & 1); break;
        case 21: g.setColor(ui::Color(in.byte() / 255.0f, in.byte() / 255.0f, in.byte() / 255.0f, 1.0f)); break;
        case 22: g.setColorMask(in.byte() & 1, in.byte() & 1, in.byte() & 1, in.byte() & 1); break;
        case 23: g.setColorModulateEnabled(in.byte() & 1); break;
        case 24: g.setFont(ui::Font(FAMILIES[in.byte() % 5], in.byte() % 8, in.byte() % 40)); break;
        case 25: g.setLineSmoothingEnabled(in.byte() & 1); break;
        case 26: {
            const int w = in.byte();
            // Widths step by quarters from 0 to 63.5 (a byte of 6 gives 1.5), and byte 255 gives
            // NaN. same_state treats two NaN widths as equal, and setLineWidth's test forwards NaN
            // every time, since NaN never equals itself.
            g.setLineWidth(255 == w ? NAN : w / 4.0f);
            break;
        }
        case 27: g.setOrigin(in.small(), in.small()); break;
        case 28:
            g.setPaintPattern(ui::Gradient(0, 0, ui::Color(in.byte() / 255.0f, 0.0f, 0.0f, 1.0f), 10, 0,
                                           ui::Color(0.0f, 0.0f, in.byte() / 255.0f, 1.0f)));
            break;
        // The remainder keeps the sign of the dividend, so each offset lies in -3 to 3, with 0
        // common enough to test the dropped translate.
        case 29: g.translate(in.small() % 4, in.small() % 4); break;
        case 30:
            // Getters record nothing. (A reset in the middle would keep the
            // tracked state, so a fresh copy would drop different no-ops.)
            g.hitClip(in.small(), in.small(), in.small(), in.small());
            // The results are ignored. What matters is that neither recorder nor reference logs
            // anything for them.
            g.getStringBounds(TEXTS[in.byte() % 5]);
            break;
        // Case 31, the remaining choice.
        default: g.setSize(in.small(), in.small()); break;
        }
    }
}

// Makes every call on the recorder and on the reference alike.
void record(ui::DeferredGraphics& recorder, Reference& reference, const uint8_t* data, size_t size,
            ui::Image* const* images)
{
    // Each side reads the data through its own Input, so both get the same arguments for every
    // call.
    Input forRecorder(data, size);
    Input forReference(data, size);
    while (forRecorder.more()) {
        // Both run this same function, so whatever order the compiler evaluates an argument list
        // in, they read the same bytes for each call.
        call(recorder, forRecorder, images);
        call(reference, forReference, images);
        // Checked after each call, so a mismatch stops at the first call that causes it.
        if (!same_state(recorder, reference)) {
            fprintf(stderr, "the recorder's tracked state differs from the reference's\n");
            abort();
        }
    }
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Each adopted image is held once by this array. The reference count check at the end relies
    // on that starting count.
    const util::Ref<ui::Image> images[2] = {util::adopt<ui::Image>(new BlankImage(16, 8)),
                                            util::adopt<ui::Image>(new BlankImage(3, 5))};
    ui::Image* const targets[2] = {images[0].get(), images[1].get()};
    ui::DeferredGraphics recorder;
    // The reference writes the calls a replay must produce into this log.
    RecordingGraphics made(RecordingGraphics::EVERY_CALL);
    Reference reference(made);
    record(recorder, reference, data, size, targets);

    RecordingGraphics first(RecordingGraphics::EVERY_CALL);
    // Two replays into fresh logs must agree, so replaying may not change or use up the recording.
    recorder.run(first);
    RecordingGraphics second(RecordingGraphics::EVERY_CALL);
    recorder.run(second);
    // A second recorder records the replay. Its own replay must match as well, so the first
    // recording's output must already hold no calls that a second recorder would drop or change.
    ui::DeferredGraphics copy;
    recorder.run(copy);
    RecordingGraphics third(RecordingGraphics::EVERY_CALL);
    copy.run(third);
    // Calls are compared as logged lines. The dump prints the expected calls first, then the two
    // replays, then the copy's replay.
    if (made.calls != first.calls || first.calls != second.calls || first.calls != third.calls) {
        fprintf(stderr, "replays differ from the calls as made:\n%s---\n%s---\n%s---\n%s", text(made).c_str(),
                text(first).c_str(), text(second).c_str(), text(third).c_str());
        abort();
    }
    // After a reset the recorder must hold no commands.
    recorder.reset();
    if (0 != recorder.getCommandsSize()) {
        abort();
    }
    copy.reset();
    // Once both recorders are reset, only the array above may still hold the images: any reference
    // a recorded drawImage took must have been given back.
    if (1 != images[0]->getRefCount() || 1 != images[1]->getRefCount()) {
        abort();
    }
    return 0;
}
