#ifndef UI_DIALMODEL_H
#define UI_DIALMODEL_H

#include "ui/listeners.h"
#include "util/listenerlist.h"
#include "util/refcount.h"

#include <memory>

namespace ui {

// The state of a dial: its ticks (each an angle in degrees), the selected
// tick (its value), the pressed tick (shown while a press is under way),
// the enabled, pressed and rollover flags, and the command its actions
// carry. Every real change is one change event to the listeners. While
// there are ticks, the selected and the pressed tick lie below their count.
// A disabled model refuses pressed and the pressed tick, not the selection.
// Main thread only.
class DialModel : public util::RefCount {
public:
    DialModel();
    ~DialModel() override;

    const char* getActionCommand() const;
    // The tick whose angle is nearest, by plain difference (no wrap at 360);
    // the lower index on a tie; 0 without ticks.
    unsigned int getClosestTick(float angle) const;
    unsigned int getPressedTick() const;
    unsigned int getSelectedTick() const;
    float getTickAngle(unsigned int tickNo) const;
    unsigned int getTickCount() const;
    bool isEnabled() const;
    bool isPressed() const;
    bool isRollover() const;

    // Null is a command of its own, unequal to every text.
    void setActionCommand(const char* actionCommand);
    void setEnabled(bool enabled);
    void setPressed(bool pressed);
    // The caller passes a tick below the count.
    void setPressedTick(unsigned int tickNo);
    void setRollover(bool rollover);
    // Presses the tick too.
    void setSelectedTick(unsigned int tickNo);
    // A NaN always counts as a change.
    void setTickAngle(unsigned int tickNo, float angle);
    // Keeps the angles of the ticks that remain; new ticks have angle 0.
    // Selected and pressed ticks that are gone give way to the first tick
    // and the selection. More than 65536 ticks are refused with a warning.
    void setTickCount(unsigned int nTicks);

    void addChangeListener(ChangeListener* listener);
    void removeChangeListener(const ChangeListener* listener);
    bool isChangeListener(const ChangeListener* listener) const;

protected:
    // The model stays alive until every listener has been told, even when
    // one of them drops the last reference to it.
    void notifyChangeEvent();

private:
    util::ListenerList<ChangeListener> m_changeListeners;
    std::unique_ptr<float[]> m_tickAngles;
    char* m_actionCommand;
    unsigned int m_nTicks;
    unsigned int m_pressedTick;
    unsigned int m_selectedTick;
    bool m_enabled;
    bool m_pressed;
    bool m_rollover;
};

}

#endif
