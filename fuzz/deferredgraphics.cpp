// Records random call sequences into the deferred graphics object and checks
// that replaying keeps the call sequence: replayed directly, and replayed
// into a second recorder whose own replay must give the same calls.

#include "ui/deferredgraphics.h"
#include "ui/gradient.h"
#include "ui/image.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

class Log : public ui::Graphics {
public:
    std::string text;

    void clipRect(int x, int y, int w, int h) override { add("clipRect", x, y, w, h); }
    void drawArc(int x, int y, int w, int h, int s, int a) override { add("drawArc", x, y, w, h, s, a); }
    void drawImage(ui::Image*, int, int) override { add("drawImage3"); }
    void drawImage(ui::Image*, int, int, int, int) override { add("drawImage5"); }
    void drawImage(ui::Image* image, int dx1, int dy1, int dx2, int dy2, int sx1, int sy1, int sx2,
                   int sy2) override
    {
        add("drawImage", image->getWidth(), dx1, dy1, dx2, dy2, sx1, sy1, sx2, sy2);
    }
    void drawLine(int x1, int y1, int x2, int y2) override { add("drawLine", x1, y1, x2, y2); }
    void drawOval(int x, int y, int w, int h) override { add("drawOval", x, y, w, h); }
    void drawPolygon(const int* xs, const int* ys, unsigned int n) override { points("drawPolygon", xs, ys, n); }
    void drawPolyline(const int* xs, const int* ys, unsigned int n) override { points("drawPolyline", xs, ys, n); }
    void drawRect(int x, int y, int w, int h) override { add("drawRect", x, y, w, h); }
    void drawRoundRect(int x, int y, int w, int h, int aw, int ah) override { add("drawRoundRect", x, y, w, h, aw, ah); }
    void drawString(const char* s, int x, int y) override { add(std::string("drawString ") + s, x, y); }
    void fillArc(int x, int y, int w, int h, int s, int a) override { add("fillArc", x, y, w, h, s, a); }
    void fillOval(int x, int y, int w, int h) override { add("fillOval", x, y, w, h); }
    void fillPolygon(const int* xs, const int* ys, unsigned int n) override { points("fillPolygon", xs, ys, n); }
    void fillRect(int x, int y, int w, int h) override { add("fillRect", x, y, w, h); }
    void fillRoundRect(int x, int y, int w, int h, int aw, int ah) override { add("fillRoundRect", x, y, w, h, aw, ah); }
    void flush() override { add("flush"); }
    ui::Rectangle getClipBounds() const override { return ui::Rectangle(); }
    ui::Color getColor() const override { return m_color; }
    const bool* getColorMask() const override { return m_mask; }
    ui::BlendFactor getDestinationBlendFactor() const override { return ui::BLEND_FACTOR_ZERO; }
    ui::Font getFont() const override { return ui::Font("Arial", 0, 12); }
    float getLineWidth() const override { return 1; }
    ui::Point getOrigin() const override { return ui::Point(); }
    const ui::PaintPattern& getPaintPattern() const override { return m_color; }
    ui::BlendFactor getSourceBlendFactor() const override { return ui::BLEND_FACTOR_ONE; }
    ui::Rectangle getStringBounds(const char*) const override { return ui::Rectangle(); }
    bool hitClip(int, int, int, int) const override { return true; }
    bool isClipEnabled() const override { return false; }
    bool isColorModulateEnabled() const override { return false; }
    bool isLineSmoothingEnabled() const override { return false; }
    void reset() override { add("reset"); }
    void setBlendFactors(ui::BlendFactor s, ui::BlendFactor d) override { add("setBlendFactors", s, d); }
    void setClipBounds(int x, int y, int w, int h) override { add("setClipBounds", x, y, w, h); }
    void setClipBounds(const ui::Rectangle& r) override { add("setClipBoundsRect", r.getX(), r.getY(), r.getWidth(), r.getHeight()); }
    void setClipEnabled(bool e) override { add("setClipEnabled", e); }
    void setColor(const ui::Color&) override { add("setColor"); }
    void setColorMask(bool r, bool g, bool b, bool a) override { add("setColorMask", r, g, b, a); }
    void setColorModulateEnabled(bool e) override { add("setColorModulateEnabled", e); }
    void setFont(const ui::Font& f) override { add(std::string("setFont ") + f.getFamily(), f.getStyle(), f.getSize()); }
    void setLineSmoothingEnabled(bool e) override { add("setLineSmoothingEnabled", e); }
    void setLineWidth(float w) override
    {
        char buffer[32];
        snprintf(buffer, sizeof(buffer), "setLineWidth %a", std::isnan(w) ? 0.0 : static_cast<double>(w));
        text += buffer;
        text += std::isnan(w) ? " nan\n" : "\n";
    }
    void setOrigin(int x, int y) override { add("setOrigin", x, y); }
    void setPaintPattern(const ui::PaintPattern& p) override
    {
        const ui::Color a = p.getColor(0, 0);
        const ui::Color b = p.getColor(10, 0);
        char buffer[160];
        snprintf(buffer, sizeof(buffer), "setPaintPattern %a %a %a %a %a %a %a %a\n", a.getRed(), a.getGreen(),
                 a.getBlue(), a.getAlpha(), b.getRed(), b.getGreen(), b.getBlue(), b.getAlpha());
        text += buffer;
    }
    void setSize(int w, int h) override { add("setSize", w, h); }
    void translate(int dx, int dy) override { add("translate", dx, dy); }

private:
    template <typename... Args>
    void add(const std::string& name, Args... args)
    {
        text += name;
        const long values[] = {0, static_cast<long>(args)...};
        for (std::size_t i = 1; i < sizeof(values) / sizeof(values[0]); ++i) {
            text += ' ';
            text += std::to_string(values[i]);
        }
        text += '\n';
    }
    void points(const char* name, const int* xs, const int* ys, unsigned int n)
    {
        if (0 != reinterpret_cast<std::uintptr_t>(xs) % alignof(int) ||
            0 != reinterpret_cast<std::uintptr_t>(ys) % alignof(int)) {
            abort();
        }
        text += name;
        for (unsigned int i = 0; i < n; ++i) {
            text += ' ' + std::to_string(xs[i]) + ',' + std::to_string(ys[i]);
        }
        text += '\n';
    }

    bool m_mask[4] = {true, true, true, true};
    ui::Color m_color{0.0f, 0.0f, 0.0f, 1.0f};
};

class FuzzImage : public ui::Image {
public:
    FuzzImage(int width, int height) : m_width(width), m_height(height) {}
    void flush() override {}
    int getHeight() const override { return m_height; }
    ui::ImageProducer* getSource() const override { return 0; }
    int getWidth() const override { return m_width; }

private:
    int m_width;
    int m_height;
};

class Input {
public:
    Input(const uint8_t* data, size_t size) : m_data(data), m_size(size), m_at(0) {}
    bool more() const { return m_at < m_size; }
    int byte() { return m_at < m_size ? m_data[m_at++] : 0; }
    int small() { return byte() - 128; }
    int nonNegative() { return byte(); }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at;
};

const char* const FAMILIES[] = {"SansSerif", "Serif", "Monospaced", "Arial", ""};
const char* const TEXTS[] = {"", "a", "abc", "The quick brown fox", "\x7f\x01"};

void record(ui::DeferredGraphics& g, Input& in, ui::Image* const* images)
{
    int xs[70];
    int ys[70];
    while (in.more()) {
        const int op = in.byte() % 32;
        switch (op) {
        case 0: g.clipRect(in.small(), in.small(), in.nonNegative(), in.nonNegative()); break;
        case 1: g.drawArc(in.small(), in.small(), in.small(), in.small(), in.small(), in.small()); break;
        case 2: g.drawImage(images[in.byte() % 2], in.small(), in.small()); break;
        case 3: g.drawImage(images[in.byte() % 2], in.small(), in.small(), in.nonNegative(), in.nonNegative()); break;
        case 4: {
            const int dx1 = in.small(), dy1 = in.small(), sx1 = in.small(), sy1 = in.small();
            g.drawImage(images[in.byte() % 2], dx1, dy1, dx1 + in.nonNegative(), dy1 + in.nonNegative(), sx1, sy1,
                        sx1 + in.nonNegative(), sy1 + in.nonNegative());
            break;
        }
        case 5: g.drawLine(in.small(), in.small(), in.small(), in.small()); break;
        case 6: g.drawOval(in.small(), in.small(), in.small(), in.small()); break;
        case 7:
        case 8:
        case 9: {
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
            g.setLineWidth(255 == w ? NAN : w / 4.0f);
            break;
        }
        case 27: g.setOrigin(in.small(), in.small()); break;
        case 28:
            g.setPaintPattern(ui::Gradient(0, 0, ui::Color(in.byte() / 255.0f, 0.0f, 0.0f, 1.0f), 10, 0,
                                           ui::Color(0.0f, 0.0f, in.byte() / 255.0f, 1.0f)));
            break;
        case 29: g.translate(in.small() % 4, in.small() % 4); break;
        case 30:
            // Getters record nothing. (A reset in the middle would keep the
            // tracked state, so a fresh copy would drop different no-ops.)
            g.hitClip(in.small(), in.small(), in.small(), in.small());
            g.getStringBounds(TEXTS[in.byte() % 5]);
            break;
        default: g.setSize(in.small(), in.small()); break;
        }
    }
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzImage* images[2] = {new FuzzImage(16, 8), new FuzzImage(3, 5)};
    {
        ui::DeferredGraphics recorder;
        Input in(data, size);
        record(recorder, in, reinterpret_cast<ui::Image* const*>(images));

        Log first;
        recorder.run(first);
        Log second;
        recorder.run(second);
        ui::DeferredGraphics copy;
        recorder.run(copy);
        Log third;
        copy.run(third);
        if (first.text != second.text || first.text != third.text) {
            fprintf(stderr, "replays differ:\n%s---\n%s---\n%s", first.text.c_str(), second.text.c_str(),
                    third.text.c_str());
            abort();
        }
        recorder.reset();
        if (0 != recorder.getCommandsSize()) {
            abort();
        }
        copy.reset();
        if (1 != images[0]->getRefCount() || 1 != images[1]->getRefCount()) {
            abort();
        }
    }
    util::release(images[0]);
    util::release(images[1]);
    return 0;
}
