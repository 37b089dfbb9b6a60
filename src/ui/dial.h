#ifndef UI_DIAL_H
#define UI_DIAL_H

#include "ui/component.h"
#include "ui/listeners.h"
#include "util/listenerlist.h"

#include <memory>

namespace ui {

class DialModel;
class Icon;

// A rotary control with a fixed set of positions, the ticks of its counted
// model, each with its own icons; the dial shows one tick's icon at its top
// left. Dragging turns the knob by the angle the pointer travels around the
// centre (with end stops, no wrap at 360) and presses the nearest tick;
// every release selects the pressed tick and is one action. The dial's
// mouse listeners hear nothing.
//
// The icon rows follow the model's tick count. A listener may drop the last
// reference to the dial, or replace its model, while it is being told: the
// dial and the model that notifies stay alive until that notification
// returns. Main thread only.
class Dial : public ChangeListener, public Component {
public:
    enum _IconName {
        _ICON_DISABLED = 0,
        _ICON_NORMAL = 1,
        _ICON_PRESSED = 2,
        _ICON_ROLLOVER = 3,
        _ICON__count = 4
    };

    Dial();
    ~Dial() override;

    DialModel* getModel() const;
    // Null is allowed; the dial then drops mouse events.
    void setModel(DialModel* model);

    // The model's, or neutral values without one; setters without a model
    // do nothing.
    unsigned int getTickCount() const;
    unsigned int getSelectedTick() const;
    float getTickAngle(unsigned int tickNo) const;
    void setTickCount(unsigned int nTicks);
    void setTickAngle(unsigned int tickNo, float angle);
    void setSelectedTick(unsigned int tickNo);
    const char* getActionCommand() const;
    void setActionCommand(const char* actionCommand);
    // The model's enabled flag; the component's own one is not used.
    bool isEnabled() const override;
    void setEnabled(bool enabled) override;

    bool isRolloverEnabled() const;
    // Turning it off also clears the model's rollover flag.
    void setRolloverEnabled(bool enabled);

    // A tick's icons, for ticks below the count; the dial holds a counted
    // reference to each.
    void setIcon(unsigned int tickNo, _IconName name, Icon* icon);
    void setDisabledIcon(unsigned int tickNo, Icon* icon);
    void setIcon(unsigned int tickNo, Icon* icon);
    void setPressedIcon(unsigned int tickNo, Icon* icon);
    void setRolloverIcon(unsigned int tickNo, Icon* icon);
    // Without a reference for the caller.
    Icon* getDisabledIcon(unsigned int tickNo) const;
    Icon* getIcon(unsigned int tickNo) const;
    Icon* getPressedIcon(unsigned int tickNo) const;
    Icon* getRolloverIcon(unsigned int tickNo) const;

    // A point's angle around the centre, in degrees counter-clockwise from
    // the right on the screen (up is 90), within [0, 360]; the point is in
    // the dial's coordinates.
    float getAngle(const Point& point) const;
    // Its angle less the angle of the last press, within [-180, 180].
    float getDeltaAngle(const Point& point) const;
    // Brings the icon rows to the model's tick count, then invalidates and
    // repaints if they changed.
    void updateIcons();

    void addActionListener(ActionListener* listener);
    void removeActionListener(const ActionListener* listener);
    bool isActionListener(const ActionListener* listener) const;
    void addChangeListener(ChangeListener* listener);
    void removeChangeListener(const ChangeListener* listener);
    bool isChangeListener(const ChangeListener* listener) const;
    // An action event with the model's command (null without a model).
    void notifyActionEvent();
    // A change event whose source is the dial.
    void notifyChangeEvent();

    // Hears the model.
    void stateChanged(ChangeEvent& event) override;

protected:
    void processMouseEvent(MouseEvent& e) override;
    void processMouseMotionEvent(MouseEvent& e) override;

private:
    // Brings the icon rows to the model's tick count; whether they changed.
    bool resizeIcons();
    Icon* iconAt(unsigned int tickNo, _IconName name) const;

    util::ListenerList<ActionListener> m_actionListeners;
    util::ListenerList<ChangeListener> m_changeListeners;
    DialModel* m_model;
    std::unique_ptr<Icon*[]> m_icons[_ICON__count];
    float m_dragStartAngle;
    unsigned int m_nIconSlots;
    bool m_rolloverEnabled;
};

}

#endif
