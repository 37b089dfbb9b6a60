#ifndef ZNTL_LEVELMETER_H
#define ZNTL_LEVELMETER_H

#include "ui/component.h"
#include "ui/enumerations.h"
#include "ui/listeners.h"
#include "util/listenerlist.h"
#include "zntl/levelmetermodel.h"
#include "zntl/levelmeterui.h"

namespace ui {
class Image;
}

namespace zntl {

// A horizontal bar of LED cells drawn from a mask image, lit up to the level
// of its model, with a marker at the hold level. Every meter installs its own
// look delegate. A change of the model reaches the meter's own change
// listeners (source: the LevelMeter) and repaints the meter; a model shared by
// several meters repaints all of them. Without a model the getters give
// neutral values (0, false, centred ticks, a maximum of 1) and the setters do
// nothing.
class LevelMeter : public ui::ChangeListener, public ui::Component {
public:
    // Takes a reference to the mask when it is not null.
    explicit LevelMeter(ui::Image* ledMask = 0);
    ~LevelMeter() override;

    void stateChanged(ui::ChangeEvent& event) override;

    void addChangeListener(ui::ChangeListener* listener);
    void removeChangeListener(const ui::ChangeListener* listener);
    bool isChangeListener(const ui::ChangeListener* listener) const;

    ui::Image* getLedMaskImage() const { return m_ledMask; }
    void setLedMaskImage(ui::Image* ledMask);
    LevelMeterModel* getModel() const { return m_model; }
    // Tells the meter's own listeners, but neither repaints nor revalidates:
    // the caller does when it needs to.
    void setModel(LevelMeterModel* model);
    int getTickLabelGap() const { return m_tickLabelGap; }
    void setTickLabelGap(int gap);

    bool areTickLabelsEnabled() const;
    bool areTicksEnabled() const;
    float getAmberLevel() const;
    float getHeadroom() const;
    float getHoldLevel() const;
    float getLevel() const;
    float getMaxLevel() const;
    float getMinLevel() const;
    float getRedLevel() const;
    ui::VerticalAlignment getTickAlignment() const;
    int getTickWidth() const;

    void setAmberLevel(float level);
    void setHeadroom(float headroom);
    void setHoldLevel(float level);
    void setLevel(float level);
    void setMaxLevel(float level);
    void setMinLevel(float level);
    void setRedLevel(float level);
    void setTickAlignment(ui::VerticalAlignment alignment);
    void setTickLabelsEnabled(bool enabled);
    void setTicksEnabled(bool enabled);
    void setTickWidth(int width);

private:
    void fireStateChanged();

    util::ListenerList<ui::ChangeListener> m_changeListeners;
    ui::Image* m_ledMask;
    LevelMeterModel* m_model;
    int m_tickLabelGap;
};

}

#endif
