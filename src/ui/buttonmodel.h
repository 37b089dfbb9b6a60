#ifndef UI_BUTTONMODEL_H
#define UI_BUTTONMODEL_H

#include "ui/listeners.h"
#include "util/listenerlist.h"
#include "util/refcount.h"

namespace ui {

// The state of a button: armed (a press is under way with the pointer over
// the button), enabled, pressed (pulsed by a push button's release),
// rollover and selected, and the command its actions carry. Every real
// change is one change event to the listeners. A disabled model refuses
// armed, pressed, rollover and selected; enabling or disabling clears the
// first three. Main thread only.
class ButtonModel : public util::RefCount {
public:
    ButtonModel();
    ~ButtonModel() override;

    const char* getActionCommand() const;
    bool isArmed() const;
    bool isEnabled() const;
    bool isPressed() const;
    bool isRollover() const;
    bool isSelected() const;

    // Null is a command of its own, unequal to every text.
    void setActionCommand(const char* actionCommand);
    void setArmed(bool armed);
    void setEnabled(bool enabled);
    void setPressed(bool pressed);
    void setRollover(bool rollover);
    void setSelected(bool selected);

    void addChangeListener(ChangeListener* listener);
    void removeChangeListener(const ChangeListener* listener);
    bool isChangeListener(const ChangeListener* listener) const;

protected:
    // The model stays alive until every listener has been told, even when
    // one of them drops the last reference to it.
    void notifyChangeEvent();

private:
    void setFlag(bool& flag, bool value);

    util::ListenerList<ChangeListener> m_changeListeners;
    char* m_actionCommand;
    bool m_armed;
    bool m_enabled;
    bool m_pressed;
    bool m_rollover;
    bool m_selected;
};

}

#endif
