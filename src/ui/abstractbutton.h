#ifndef UI_ABSTRACTBUTTON_H
#define UI_ABSTRACTBUTTON_H

#include "ui/component.h"
#include "ui/enumerations.h"
#include "ui/insets.h"
#include "ui/listeners.h"
#include "util/listenerlist.h"

namespace ui {

class ButtonModel;
class Icon;

// What push buttons, toggle buttons, check boxes and menu items share: a
// counted state model, seven icons by state, a text, its alignments, a
// margin, and action and change listeners. The button listens to its model
// and passes every change on to its own change listeners; a change that
// leaves the model pressed and armed is an action. Without a model the
// button is passive: enabled, unselected, no action command.
//
// A listener may drop the last reference to the button, or replace its
// model, while it is being told: the button and the model that notifies
// stay alive until that notification returns. Main thread only.
class AbstractButton : public ChangeListener, public Component {
public:
    enum _IconName {
        _ICON_DISABLED = 0,
        _ICON_DISABLED_SELECTED = 1,
        _ICON_NORMAL = 2,
        _ICON_PRESSED = 3,
        _ICON_ROLLOVER = 4,
        _ICON_ROLLOVER_SELECTED = 5,
        _ICON_SELECTED = 6,
        _ICON__count = 7
    };

    ~AbstractButton() override;

    ButtonModel* getModel() const;
    // Null is allowed; the button then drops mouse events.
    void setModel(ButtonModel* model);

    // The model's enabled flag; the component's own one is not used.
    bool isEnabled() const override;
    void setEnabled(bool enabled) override;
    bool isSelected() const;
    void setSelected(bool selected);
    const char* getActionCommand() const;
    void setActionCommand(const char* actionCommand);

    const char* getText() const;
    void setText(const char* text);
    Insets getMargin() const;
    void setMargin(const Insets& margin);
    int getIconTextGap() const;
    void setIconTextGap(int gap);
    HorizontalAlignment getHorizontalAlignment() const;
    void setHorizontalAlignment(HorizontalAlignment alignment);
    HorizontalAlignment getHorizontalTextAlignment() const;
    void setHorizontalTextAlignment(HorizontalAlignment alignment);
    VerticalAlignment getVerticalAlignment() const;
    void setVerticalAlignment(VerticalAlignment alignment);
    VerticalAlignment getVerticalTextAlignment() const;
    void setVerticalTextAlignment(VerticalAlignment alignment);
    bool isRolloverEnabled() const;
    // Turning it off also clears the model's rollover flag.
    void setRolloverEnabled(bool enabled);

    // The icons, without a reference for the caller.
    Icon* getDisabledIcon() const;
    Icon* getDisabledSelectedIcon() const;
    Icon* getIcon() const;
    Icon* getPressedIcon() const;
    Icon* getRolloverIcon() const;
    Icon* getRolloverSelectedIcon() const;
    Icon* getSelectedIcon() const;
    // The button holds a counted reference to each icon it shows. Setting an
    // icon revalidates and repaints but sends no change event.
    void setIcon(_IconName name, Icon* icon);
    void setDisabledIcon(Icon* icon);
    void setDisabledSelectedIcon(Icon* icon);
    void setIcon(Icon* icon);
    void setPressedIcon(Icon* icon);
    void setRolloverIcon(Icon* icon);
    void setRolloverSelectedIcon(Icon* icon);
    void setSelectedIcon(Icon* icon);

    void addActionListener(ActionListener* listener);
    void removeActionListener(const ActionListener* listener);
    bool isActionListener(const ActionListener* listener) const;
    void addChangeListener(ChangeListener* listener);
    void removeChangeListener(const ChangeListener* listener);
    bool isChangeListener(const ChangeListener* listener) const;
    // An action event with the model's command (null without a model).
    void notifyActionEvent();
    // A change event whose source is the button.
    void notifyChangeEvent();

    // Hears the model.
    void stateChanged(ChangeEvent& event) override;

protected:
    AbstractButton(Container* parent, const char* text);

private:
    // What follows every real change of a setter: a change event, then
    // revalidate and repaint.
    void changed();

    util::ListenerList<ActionListener> m_actionListeners;
    util::ListenerList<ChangeListener> m_changeListeners;
    ButtonModel* m_model;
    Icon* m_icons[_ICON__count];
    char* m_text;
    HorizontalAlignment m_horizontalAlignment;
    HorizontalAlignment m_horizontalTextAlignment;
    VerticalAlignment m_verticalAlignment;
    VerticalAlignment m_verticalTextAlignment;
    Insets m_margin;
    int m_iconTextGap;
    bool m_rolloverEnabled;
};

}

#endif
