#ifndef ZNTL_LEVELMETERMODEL_H
#define ZNTL_LEVELMETERMODEL_H

#include "ui/enumerations.h"
#include "ui/listeners.h"
#include "util/listenerlist.h"
#include "util/refcount.h"

namespace zntl {

// What a level meter shows: a decibel scale from min to max, the level and
// the hold level on it, where the amber, red and headroom bands start, and
// how ticks and labels are drawn. Level, hold level and headroom are kept in
// range; amber and red are stored as given. Every real change sends one
// change event whose source is the model.
class LevelMeterModel : public util::RefCount {
public:
    LevelMeterModel(float min = 0, float max = 1, float level = 0);
    ~LevelMeterModel() override;

    void addChangeListener(ui::ChangeListener* listener);
    void removeChangeListener(const ui::ChangeListener* listener);
    bool isChangeListener(const ui::ChangeListener* listener) const;

    bool areTickLabelsEnabled() const { return m_tickLabelsEnabled; }
    bool areTicksEnabled() const { return m_ticksEnabled; }
    float getAmberLevel() const { return m_amberLevel; }
    float getHeadroom() const { return m_headroom; }
    float getHoldLevel() const { return m_holdLevel; }
    float getLevel() const { return m_level; }
    float getMaxLevel() const { return m_max; }
    float getMinLevel() const { return m_min; }
    float getRedLevel() const { return m_redLevel; }
    ui::VerticalAlignment getTickAlignment() const { return m_tickAlignment; }
    int getTickWidth() const { return m_tickWidth; }

    void setAmberLevel(float level);
    void setHeadroom(float headroom);
    void setHoldLevel(float level);
    void setLevel(float level);
    // Lowering the maximum below the minimum drags the minimum along.
    void setMaxLevel(float level);
    // Raising the minimum above the maximum is a contract violation.
    void setMinLevel(float level);
    void setRedLevel(float level);
    void setTickAlignment(ui::VerticalAlignment alignment);
    void setTickLabelsEnabled(bool enabled);
    void setTicksEnabled(bool enabled);
    void setTickWidth(int width);

private:
    void fireStateChanged();

    util::ListenerList<ui::ChangeListener> m_changeListeners;
    ui::VerticalAlignment m_tickAlignment;
    float m_amberLevel;
    float m_headroom;
    float m_holdLevel;
    float m_level;
    float m_max;
    float m_min;
    float m_redLevel;
    int m_tickWidth;
    bool m_tickLabelsEnabled;
    bool m_ticksEnabled;
};

}

#endif
