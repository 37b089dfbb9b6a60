/*
 * Keeps a button's state in a counted model it listens to and relays each model change to the
 * button's own change listeners. A change that leaves the model pressed and armed also raises an
 * action. Every setter that really changes a value ends in changed(), which notifies, revalidates
 * and repaints; the icon setters skip the notification. Calls that can reach listeners first take
 * a reference to the button, so the button outlives a listener that releases it. The model and
 * icons are swapped through helpers, and the destructor releases them without notifying.
 */
#include "ui/abstractbutton.h"

#include "ui/buttonmodel.h"
#include "ui/icon.h"
#include "ui/widgetfields.h"
#include "util/assert.h"
#include "util/ref.h"

#include <cstdlib>

namespace ui {

AbstractButton::AbstractButton(Container* parent, const char* text)
    : Component(parent)
    , m_model(new ButtonModel())
    , m_icons{}
    , m_text(copy_text(text))
    , m_horizontalAlignment(ALIGN_HORIZONTAL_RIGHT)
    , m_horizontalTextAlignment(ALIGN_HORIZONTAL_RIGHT)
    , m_verticalAlignment(ALIGN_VERTICAL_CENTER)
    , m_verticalTextAlignment(ALIGN_VERTICAL_CENTER)
    , m_margin(3, 3, 3, 3)
    , m_iconTextGap(4)
    , m_rolloverEnabled(false)
{
    // Registers as the model's listener so that model changes reach stateChanged.
    m_model->addChangeListener(this);
}

AbstractButton::~AbstractButton()
{
    // Directly, not through setModel: nothing may be told, and no reference
    // may be taken to a button that is being destroyed.
    replace_listened_model(m_model, 0, this);
    // Each icon slot goes through the same helper the setters use, with null as the replacement.
    for (Icon*& icon : m_icons) {
        replace_icon(icon, 0);
    }
    // Frees the button's own copy of the text.
    free(m_text);
}

ButtonModel* AbstractButton::getModel() const
{
    return m_model;
}

void AbstractButton::setModel(ButtonModel* model)
{
    // The same model again means nothing to swap and no change event.
    if (model == m_model) {
        return;
    }
    // Held across the swap and the notification, since a listener told of the change may release
    // the last reference to the button.
    const util::Ref<AbstractButton> self = util::retained(this);
    replace_listened_model(m_model, model, this);
    changed();
}

bool AbstractButton::isEnabled() const
{
    // Without a model the button reads as enabled; isSelected likewise reads false then.
    return 0 == m_model || m_model->isEnabled();
}

void AbstractButton::setEnabled(bool enabled)
{
    // Without a model the value is dropped, so the getter still gives the passive default.
    if (0 != m_model) {
        m_model->setEnabled(enabled);
    }
}

bool AbstractButton::isSelected() const
{
    return 0 != m_model && m_model->isSelected();
}

void AbstractButton::setSelected(bool selected)
{
    if (0 != m_model) {
        m_model->setSelected(selected);
    }
}

const char* AbstractButton::getActionCommand() const
{
    return 0 != m_model ? m_model->getActionCommand() : 0;
}

void AbstractButton::setActionCommand(const char* actionCommand)
{
    if (0 != m_model) {
        m_model->setActionCommand(actionCommand);
    }
}

const char* AbstractButton::getText() const
{
    return m_text;
}

void AbstractButton::setText(const char* text)
{
    // Notifies only when replace_text reports a change, so setting equal text sends no event.
    if (replace_text(m_text, text)) {
        changed();
    }
}

Insets AbstractButton::getMargin() const
{
    return m_margin;
}

void AbstractButton::setMargin(const Insets& margin)
{
    // Equal values send no event; every setter below has the same guard.
    if (margin == m_margin) {
        return;
    }
    m_margin = margin;
    changed();
}

int AbstractButton::getIconTextGap() const
{
    return m_iconTextGap;
}

void AbstractButton::setIconTextGap(int gap)
{
    if (gap == m_iconTextGap) {
        return;
    }
    m_iconTextGap = gap;
    changed();
}

HorizontalAlignment AbstractButton::getHorizontalAlignment() const
{
    return m_horizontalAlignment;
}

void AbstractButton::setHorizontalAlignment(HorizontalAlignment alignment)
{
    if (alignment == m_horizontalAlignment) {
        return;
    }
    m_horizontalAlignment = alignment;
    changed();
}

HorizontalAlignment AbstractButton::getHorizontalTextAlignment() const
{
    return m_horizontalTextAlignment;
}

void AbstractButton::setHorizontalTextAlignment(HorizontalAlignment alignment)
{
    if (alignment == m_horizontalTextAlignment) {
        return;
    }
    m_horizontalTextAlignment = alignment;
    changed();
}

VerticalAlignment AbstractButton::getVerticalAlignment() const
{
    return m_verticalAlignment;
}

void AbstractButton::setVerticalAlignment(VerticalAlignment alignment)
{
    if (alignment == m_verticalAlignment) {
        return;
    }
    m_verticalAlignment = alignment;
    changed();
}

VerticalAlignment AbstractButton::getVerticalTextAlignment() const
{
    return m_verticalTextAlignment;
}

void AbstractButton::setVerticalTextAlignment(VerticalAlignment alignment)
{
    if (alignment == m_verticalTextAlignment) {
        return;
    }
    m_verticalTextAlignment = alignment;
    changed();
}

bool AbstractButton::isRolloverEnabled() const
{
    return m_rolloverEnabled;
}

void AbstractButton::setRolloverEnabled(bool enabled)
{
    if (enabled == m_rolloverEnabled) {
        return;
    }
    // Held because both the model's rollover change and changed() can reach listeners.
    const util::Ref<AbstractButton> self = util::retained(this);
    m_rolloverEnabled = enabled;
    // Only turning rollover off touches the model; turning it on leaves the model's flag as it is.
    if (!enabled && 0 != m_model) {
        m_model->setRollover(false);
    }
    changed();
}

Icon* AbstractButton::getDisabledIcon() const
{
    return m_icons[_ICON_DISABLED];
}

Icon* AbstractButton::getDisabledSelectedIcon() const
{
    return m_icons[_ICON_DISABLED_SELECTED];
}

Icon* AbstractButton::getIcon() const
{
    return m_icons[_ICON_NORMAL];
}

Icon* AbstractButton::getPressedIcon() const
{
    return m_icons[_ICON_PRESSED];
}

Icon* AbstractButton::getRolloverIcon() const
{
    return m_icons[_ICON_ROLLOVER];
}

Icon* AbstractButton::getRolloverSelectedIcon() const
{
    return m_icons[_ICON_ROLLOVER_SELECTED];
}

Icon* AbstractButton::getSelectedIcon() const
{
    return m_icons[_ICON_SELECTED];
}

void AbstractButton::setIcon(_IconName name, Icon* icon)
{
    // The name indexes m_icons, whose seven slots run from 0 to 6.
    UTIL_ASSERT(name < _ICON__count);
    // Revalidates and repaints only when the slot really changed; unlike the text and alignment
    // setters, no change event is sent.
    if (replace_icon(m_icons[name], icon)) {
        revalidate();
        repaint();
    }
}

void AbstractButton::setDisabledIcon(Icon* icon)
{
    setIcon(_ICON_DISABLED, icon);
}

void AbstractButton::setDisabledSelectedIcon(Icon* icon)
{
    setIcon(_ICON_DISABLED_SELECTED, icon);
}

void AbstractButton::setIcon(Icon* icon)
{
    setIcon(_ICON_NORMAL, icon);
}

void AbstractButton::setPressedIcon(Icon* icon)
{
    setIcon(_ICON_PRESSED, icon);
}

void AbstractButton::setRolloverIcon(Icon* icon)
{
    setIcon(_ICON_ROLLOVER, icon);
}

void AbstractButton::setRolloverSelectedIcon(Icon* icon)
{
    setIcon(_ICON_ROLLOVER_SELECTED, icon);
}

void AbstractButton::setSelectedIcon(Icon* icon)
{
    setIcon(_ICON_SELECTED, icon);
}

void AbstractButton::addActionListener(ActionListener* listener)
{
    m_actionListeners.addListener(listener);
}

void AbstractButton::removeActionListener(const ActionListener* listener)
{
    m_actionListeners.removeListener(listener);
}

bool AbstractButton::isActionListener(const ActionListener* listener) const
{
    return m_actionListeners.containsListener(listener);
}

void AbstractButton::addChangeListener(ChangeListener* listener)
{
    m_changeListeners.addListener(listener);
}

void AbstractButton::removeChangeListener(const ChangeListener* listener)
{
    m_changeListeners.removeListener(listener);
}

bool AbstractButton::isChangeListener(const ChangeListener* listener) const
{
    return m_changeListeners.containsListener(listener);
}

void AbstractButton::stateChanged(ChangeEvent&)
{
    // Keeps the button alive through the notifications and the repaint that follow.
    const util::Ref<AbstractButton> self = util::retained(this);
    notifyChangeEvent();
    // The model as it is now: a change listener may have replaced it.
    if (0 != m_model && m_model->isPressed() && m_model->isArmed()) {
        // One model change can thus give a change event followed by an action event, in that
        // order.
        notifyActionEvent();
    }
    revalidate();
    repaint();
}

void AbstractButton::notifyActionEvent()
{
    const util::Ref<AbstractButton> self = util::retained(this);
    // The command is read now, from whatever model the button holds at this point.
    ActionEvent event(this, 0.0, 0, getActionCommand());
    m_actionListeners.notify(&ActionListener::actionPerformed, event);
}

void AbstractButton::notifyChangeEvent()
{
    const util::Ref<AbstractButton> self = util::retained(this);
    ChangeEvent event(this);
    m_changeListeners.notify(&ChangeListener::stateChanged, event);
}

void AbstractButton::changed()
{
    // changed() is the one path the setters share, so this reference covers the notification,
    // revalidate and repaint alike.
    const util::Ref<AbstractButton> self = util::retained(this);
    notifyChangeEvent();
    revalidate();
    repaint();
}

}
