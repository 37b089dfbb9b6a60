/*
 * Implements every drawing call of ui::Graphics as a no-op and ignores every setter, so each
 * getter answers with a fixed value: opaque white, a full color mask, source-over-nothing
 * blending, no clip and no origin shift. Subclasses override only the calls a test wants to watch
 * and inherit the rest. Because nothing is stored, a setter followed by its getter still reads the
 * fresh value.
 */
#ifndef TESTS_SUPPORT_NULLGRAPHICS_H
#define TESTS_SUPPORT_NULLGRAPHICS_H

#include "ui/color.h"
#include "ui/font.h"
#include "ui/graphics.h"

namespace qorvtest {

// A graphics object that draws nothing and keeps nothing: its state always
// reads as a fresh one's. A base for test doubles that watch a few calls.
class NullGraphics : public ui::Graphics {
public:
    void clipRect(int, int, int, int) override {}
    void drawArc(int, int, int, int, int, int) override {}
    void drawImage(ui::Image*, int, int) override {}
    void drawImage(ui::Image*, int, int, int, int) override {}
    void drawImage(ui::Image*, int, int, int, int, int, int, int, int) override {}
    void drawLine(int, int, int, int) override {}
    void drawOval(int, int, int, int) override {}
    void drawPolygon(const int*, const int*, unsigned int) override {}
    void drawPolyline(const int*, const int*, unsigned int) override {}
    void drawRect(int, int, int, int) override {}
    void drawRoundRect(int, int, int, int, int, int) override {}
    void drawString(const char*, int, int) override {}
    void fillArc(int, int, int, int, int, int) override {}
    void fillOval(int, int, int, int) override {}
    void fillPolygon(const int*, const int*, unsigned int) override {}
    void fillRect(int, int, int, int) override {}
    void fillRoundRect(int, int, int, int, int, int) override {}
    void flush() override {}
    // The clip bounds come back as an empty rectangle, yet hitClip says every rectangle is visible
    // and clipping reads as off.
    ui::Rectangle getClipBounds() const override { return ui::Rectangle(); }
    ui::Color getColor() const override { return m_color; }
    // Points at the member array, so the pointer stays valid while this object lives; all four
    // channels read as writable.
    const bool* getColorMask() const override { return m_mask; }
    // With the source factor ONE, a destination factor of ZERO means drawn pixels replace what is
    // already there.
    ui::BlendFactor getDestinationBlendFactor() const override { return ui::BLEND_FACTOR_ZERO; }
    // A new font is built on each call, since setFont keeps nothing.
    ui::Font getFont() const override { return ui::Font("SansSerif", 0, 12); }
    float getLineWidth() const override { return 1; }
    ui::Point getOrigin() const override { return ui::Point(); }
    const ui::PaintPattern& getPaintPattern() const override { return m_color; }
    ui::BlendFactor getSourceBlendFactor() const override { return ui::BLEND_FACTOR_ONE; }
    ui::Rectangle getStringBounds(const char*) const override { return ui::Rectangle(); }
    bool hitClip(int, int, int, int) const override { return true; }
    bool isClipEnabled() const override { return false; }
    bool isColorModulateEnabled() const override { return false; }
    bool isLineSmoothingEnabled() const override { return false; }
    void reset() override {}
    void setBlendFactors(ui::BlendFactor, ui::BlendFactor) override {}
    void setClipBounds(int, int, int, int) override {}
    void setClipBounds(const ui::Rectangle&) override {}
    void setClipEnabled(bool) override {}
    // Ignored, so getColor and getPaintPattern keep giving the opaque white of m_color.
    void setColor(const ui::Color&) override {}
    void setColorMask(bool, bool, bool, bool) override {}
    void setColorModulateEnabled(bool) override {}
    void setFont(const ui::Font&) override {}
    void setLineSmoothingEnabled(bool) override {}
    void setLineWidth(float) override {}
    void setOrigin(int, int) override {}
    void setPaintPattern(const ui::PaintPattern&) override {}
    void setSize(int, int) override {}
    void translate(int, int) override {}

private:
    ui::Color m_color = ui::Color(1.0f, 1.0f, 1.0f, 1.0f);
    bool m_mask[4] = {true, true, true, true};
};

}

#endif
