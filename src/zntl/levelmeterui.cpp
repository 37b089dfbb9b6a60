#include "zntl/levelmeterui.h"

#include "ui/color.h"
#include "ui/fontrenderer.h"
#include "ui/graphics.h"
#include "ui/image.h"
#include "util/assert.h"
#include "zntl/levelmeter.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>

namespace zntl {

namespace {

// Colours of the four bands: below amber, amber to red, red to the headroom,
// and the headroom. Made on the first paint.
const ui::Color* unlit_colors()
{
    static const ui::Color colors[] = {
        ui::Color(0.5f, 0.7f, 0.5f, 1.0f),
        ui::Color(0.7f, 0.7f, 0.5f, 1.0f),
        ui::Color(0.7f, 0.5f, 0.5f, 1.0f),
        ui::Color(0.5f, 0.5f, 1.0f, 1.0f),
    };
    return colors;
}

const ui::Color* lit_colors()
{
    static const ui::Color colors[] = {
        ui::Color(0.0f, 1.0f, 0.0f, 1.0f),
        ui::Color(1.0f, 1.0f, 0.0f, 1.0f),
        ui::Color(1.0f, 0.0f, 0.0f, 1.0f),
        ui::Color(1.0f, 0.0f, 0.0f, 1.0f),
    };
    return colors;
}

const char* const LABEL_SIZE_TEXT = "0123456789";

// Visits the decibel values first + step * k for k = 0, 1, ... below count,
// skipping every value that lands on the pixel of the value visited last
// (lastX, carried from walk to walk). Locations never go back as k grows, so
// a run of values on one pixel is crossed by doubling the stride and then
// halving it, rather than value by value: a scale of a billion decibels on a
// few hundred pixels costs a few thousand look-ups, not a hundred million.
// Counts and values are doubles because they may lie far beyond int.
template <typename Locate, typename Visit>
void walk_scale(double first, double step, double count, int& lastX, Locate locate, Visit visit)
{
    double k = 0.0;
    while (k < count) {
        const double value = first + step * k;
        const int x = locate(value);
        if (x != lastX) {
            visit(value, x);
            lastX = x;
            k += 1.0;
            continue;
        }
        // locate(first + step * same) == lastX; find the first k past it that
        // lands elsewhere, or count.
        double same = k;
        double other = count;
        for (double stride = 1.0;; stride *= 2.0) {
            const double probe = same + stride;
            if (probe >= count) {
                break;
            }
            if (locate(first + step * probe) != lastX) {
                other = probe;
                break;
            }
            same = probe;
        }
        for (;;) {
            const double middle = std::floor(same + (other - same) / 2.0);
            // Beyond 2^53 neighbouring doubles can be more than one apart.
            if (middle <= same || middle >= other) {
                break;
            }
            if (locate(first + step * middle) == lastX) {
                same = middle;
            } else {
                other = middle;
            }
        }
        k = other;
    }
}

// A value of a scale series as a decibel value; values beyond the float
// range sit on the bar's ends like the range's ends.
float to_decibel(double value)
{
    return static_cast<float>(std::fmax(std::fmin(value, FLT_MAX), -FLT_MAX));
}

// How many terms of first + step * k reach the bound (inclusive); the bound
// is an integer and may be infinite or NaN.
double count_to(double first, double step, double bound)
{
    if (!((bound - first) / step >= 0.0)) {
        return 0.0;
    }
    // Values beyond the float range would all sit on one end of the bar.
    const double reach = std::fmin(std::fabs(bound - first), static_cast<double>(FLT_MAX));
    return std::floor(reach / std::fabs(step)) + 1.0;
}

}

ui::Dimension LevelMeterUi::getPreferredSize(const ui::Component& component) const
{
    const LevelMeter* meter = dynamic_cast<const LevelMeter*>(&component);
    UTIL_ASSERT(0 != meter);
    ui::Rectangle ledBounds;
    ui::Rectangle tickBounds;
    ui::Rectangle labelBounds;
    getPartBounds(*meter, ledBounds, tickBounds, labelBounds);
    const ui::Rectangle all = ledBounds.getUnion(tickBounds).getUnion(labelBounds);
    return ui::Dimension(all.width, all.height);
}

void LevelMeterUi::paint(ui::Graphics& g, const ui::Component& component) const
{
    const LevelMeter* meter = dynamic_cast<const LevelMeter*>(&component);
    UTIL_ASSERT(0 != meter);
    ui::ComponentUi::paint(g, component);
    ui::Image* ledMask = meter->getLedMaskImage();
    if (0 == ledMask) {
        return;
    }

    struct PaintEvent {
        int position;
        _EventType type;
    };
    const int headroomX = getLocationForDecibel(meter->getMaxLevel() - meter->getHeadroom(), *meter);
    const int levelX = getLocationForDecibel(meter->getLevel(), *meter);
    const int holdX = getLocationForDecibel(meter->getHoldLevel(), *meter);
    const int maxX = getLocationForDecibel(meter->getMaxLevel(), *meter);
    const int litEnd = std::min(headroomX, levelX);
    const int holdStart = std::max(litEnd, std::min(holdX - 2, maxX));
    const int holdEnd = std::max(holdStart, std::min(holdX + 2, maxX));
    PaintEvent events[] = {
        {getLocationForDecibel(meter->getAmberLevel(), *meter), EVENT_TYPE_NEXT_COLOR},
        {getLocationForDecibel(meter->getRedLevel(), *meter), EVENT_TYPE_NEXT_COLOR},
        {headroomX, EVENT_TYPE_NEXT_COLOR},
        {0, EVENT_TYPE_TOGGLE_LIT},
        {litEnd, EVENT_TYPE_TOGGLE_LIT},
        {holdStart, EVENT_TYPE_TOGGLE_LIT},
        {holdEnd, EVENT_TYPE_TOGGLE_LIT},
        {maxX, EVENT_TYPE_TOGGLE_LIT},
    };
    std::sort(std::begin(events), std::end(events), [](const PaintEvent& a, const PaintEvent& b) {
        return a.position != b.position ? a.position < b.position : a.type < b.type;
    });

    ui::Rectangle ledBounds;
    ui::Rectangle tickBounds;
    ui::Rectangle labelBounds;
    getPartBounds(*meter, ledBounds, tickBounds, labelBounds);
    const int barX = ledBounds.getX();
    const int barY = ledBounds.getY();
    const int barHeight = ledBounds.getHeight();
    // Colour modulation is put back afterwards: an image painted later in the
    // same frame would otherwise take the paint colour.
    const bool colorModulate = g.isColorModulateEnabled();
    g.translate(barX, barY);
    g.setBlendFactors(ui::BLEND_FACTOR_SRC_ALPHA, ui::BLEND_FACTOR_ONE);
    g.setColorModulateEnabled(true);

    // Each run between two events is the mask drawn dim and, when lit, drawn
    // again in the lit colour on top: the blending adds the two.
    const ui::Color* unlit = unlit_colors();
    const ui::Color* lit = lit_colors();
    int band = 0;
    bool isLit = false;
    int previous = 0;
    for (const PaintEvent& event : events) {
        // An empty run would draw nothing.
        if (event.position > previous) {
            const ui::Rectangle clip = g.getClipBounds();
            g.clipRect(previous, 0, event.position - previous, barHeight);
            g.setColor(unlit[band]);
            g.drawImage(ledMask, 0, 0);
            if (isLit) {
                g.setColor(lit[band]);
                g.drawImage(ledMask, 0, 0);
            }
            g.setClipBounds(clip);
        }
        if (EVENT_TYPE_NEXT_COLOR == event.type) {
            ++band;
        } else {
            isLit = !isLit;
        }
        previous = event.position;
    }

    g.translate(-barX, -barY);
    g.setBlendFactors(ui::BLEND_FACTOR_SRC_ALPHA, ui::BLEND_FACTOR_ONE_MINUS_SRC_ALPHA);
    g.setColorModulateEnabled(colorModulate);
    g.setColor(ui::Color(0.5f, 0.5f, 0.5f, 1.0f));
    paintTicks(g, *meter, tickBounds);
    paintTickLabels(g, *meter, labelBounds);
}

int LevelMeterUi::getLocationForDecibel(float decibel, const LevelMeter& meter) const
{
    const float min = meter.getMinLevel();
    const float max = meter.getMaxLevel();
    const int width = meter.getWidth();
    float d = decibel < max ? decibel : max;
    if (d < min) {
        d = min;
    }
    // Half resolution below -24 dB. The bend is kept inside the range, so
    // that a range wholly above or below it is still spread over the bar.
    const float bend = std::min(std::max(-24.0f, min), max);
    const float span = (max - bend) + (bend - min) * 0.5f;
    if (!(span > 0.0f) || !std::isfinite(span)) {
        return 0;
    }
    const float unit = width / span;
    const float x = d <= bend ? (d - min) * unit * 0.5f : (bend - min) * unit * 0.5f + (d - bend) * unit;
    const float rounded = x + 0.5f;
    if (!std::isfinite(rounded)) {
        return 0;
    }
    if (rounded >= width) {
        return width;
    }
    if (rounded <= 0.0f) {
        return 0;
    }
    return static_cast<int>(rounded);
}

void LevelMeterUi::getPartBounds(const LevelMeter& meter, ui::Rectangle& ledBounds, ui::Rectangle& tickBounds,
                                 ui::Rectangle& labelBounds) const
{
    const ui::Image* ledMask = meter.getLedMaskImage();
    if (0 == ledMask) {
        ledBounds = ui::Rectangle(0, 0, 0, 0);
        tickBounds = ui::Rectangle(0, 0, 0, 0);
        labelBounds = ui::Rectangle(0, 0, 0, 0);
        return;
    }
    const int width = ledMask->getWidth();
    ledBounds = ui::Rectangle(0, 0, width, ledMask->getHeight());
    tickBounds = ui::Rectangle(0, 0, width, meter.areTicksEnabled() ? meter.getTickWidth() : 0);
    const double labelHeight =
        meter.areTickLabelsEnabled() ? ui::FontRenderer::getBounds(meter.getFont(), LABEL_SIZE_TEXT).height : 0.0;
    labelBounds = ui::Rectangle(0.0, 0.0, static_cast<double>(width), labelHeight);
    const int gap = meter.getTickLabelGap();
    const ui::VerticalAlignment alignment = meter.getTickAlignment();
    switch (alignment) {
    case ui::ALIGN_VERTICAL_BOTTOM:
        tickBounds.y = ledBounds.y + ledBounds.height;
        labelBounds.y = tickBounds.y + tickBounds.height + gap;
        break;
    case ui::ALIGN_VERTICAL_CENTER:
        break;
    case ui::ALIGN_VERTICAL_TOP:
        tickBounds.y = labelBounds.y + labelBounds.height + gap;
        ledBounds.y = tickBounds.y + tickBounds.height;
        break;
    default:
        UTIL_ASSERT(ui::ALIGN_VERTICAL_BOTTOM == alignment || ui::ALIGN_VERTICAL_CENTER == alignment ||
                    ui::ALIGN_VERTICAL_TOP == alignment);
        break;
    }
}

// Ticks and labels: the bounds of each series are worked out in double, so no
// range, however wide or infinite, converts out of range to int, and no
// more than one tick or label lands on any pixel position in a row.

void LevelMeterUi::paintTicks(ui::Graphics& g, const LevelMeter& meter, const ui::Rectangle& strip) const
{
    if (!meter.areTicksEnabled()) {
        return;
    }
    const int x0 = strip.getX();
    const int top = strip.getY();
    const int bottom = top + strip.getHeight();
    const auto locate = [this, &meter](double value) { return getLocationForDecibel(to_decibel(value), meter); };
    const auto draw = [&g, x0, top, bottom](double, int x) { g.drawLine(x0 + x, top, x0 + x, bottom); };
    const double lowest = std::trunc(static_cast<double>(meter.getMinLevel()));
    const double highest = std::trunc(static_cast<double>(meter.getMaxLevel()) + 0.5);
    int lastX = -1;
    // Every 10 dB from -30 down to the minimum, every dB from -24 to +18
    // (those above the maximum fall on the bar's end), then half-dB steps
    // from 18.5 up to the maximum.
    walk_scale(-30.0, -10.0, count_to(-30.0, -10.0, lowest), lastX, locate, draw);
    walk_scale(-24.0, 1.0, 43.0, lastX, locate, draw);
    walk_scale(18.5, 0.5, 2.0 * count_to(19.0, 1.0, highest), lastX, locate, draw);
}

void LevelMeterUi::paintTickLabels(ui::Graphics& g, const LevelMeter& meter, const ui::Rectangle& strip) const
{
    if (!meter.areTickLabelsEnabled()) {
        return;
    }
    const int left = strip.getX();
    const int right = left + strip.getWidth();
    const int y = strip.getY();
    const auto locate = [this, &meter](double value) { return getLocationForDecibel(to_decibel(value), meter); };
    // Whole decibels up to the float range: a sign, 39 digits and the end.
    char text[48];
    const auto draw = [&g, &text, left, right, y](double decibel, int location, bool belowScale) {
        snprintf(text, sizeof text, "%.0f", decibel);
        const int w = g.getStringBounds(text).getWidth();
        int x = left + location - w / 2;
        if (belowScale && x < left) {
            x = left;
        }
        if (!belowScale && x > right - w) {
            x = right - w;
        }
        g.drawString(text, x, y);
    };
    const double lowest = std::trunc(static_cast<double>(meter.getMinLevel()));
    const double highest = std::trunc(static_cast<double>(meter.getMaxLevel()) + 0.5);
    int lastX = -1;
    // Every 10 dB from -30 down, kept right of the strip's left edge; every
    // 4 dB from -24 up, kept left of its right edge.
    walk_scale(-30.0, -10.0, count_to(-30.0, -10.0, lowest), lastX, locate,
               [&draw](double decibel, int location) { draw(decibel, location, true); });
    walk_scale(-24.0, 4.0, count_to(-24.0, 4.0, highest), lastX, locate,
               [&draw](double decibel, int location) { draw(decibel, location, false); });
}

}
