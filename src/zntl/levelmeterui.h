#ifndef ZNTL_LEVELMETERUI_H
#define ZNTL_LEVELMETERUI_H

#include "ui/componentui.h"
#include "ui/rectangle.h"

namespace ui {
class Graphics;
}

namespace zntl {

class LevelMeter;

// Lays out and paints a LevelMeter: the bar, a strip of ticks and a strip of
// decibel labels, stacked by the tick alignment. The scale is linear in
// decibels, at half resolution below -24 dB. The bar is painted additively,
// band by band, dim everywhere and lit from the bottom of the scale to the
// level and on the hold marker.
class LevelMeterUi : public ui::ComponentUi {
public:
    enum _EventType {
        EVENT_TYPE_NEXT_COLOR = 0,
        EVENT_TYPE_TOGGLE_LIT = 1,
        EVENT_TYPE__count = 2
    };

    ui::Dimension getPreferredSize(const ui::Component& component) const override;
    void paint(ui::Graphics& g, const ui::Component& component) const override;

protected:
    // Pixels from the bar's left edge, 0 to the meter's width.
    int getLocationForDecibel(float decibel, const LevelMeter& meter) const;
    void getPartBounds(const LevelMeter& meter, ui::Rectangle& ledBounds, ui::Rectangle& tickBounds,
                       ui::Rectangle& labelBounds) const;
    void paintTicks(ui::Graphics& g, const LevelMeter& meter, const ui::Rectangle& strip) const;
    void paintTickLabels(ui::Graphics& g, const LevelMeter& meter, const ui::Rectangle& strip) const;
};

}

#endif
