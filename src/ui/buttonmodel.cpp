/*
 * Holds a button's state flags and action command, and turns each real change into one change
 * event for the registered listeners. Every flag setter except setEnabled goes through setFlag,
 * which drops unchanged values and every change while disabled.
 */
#include "ui/buttonmodel.h"

#include "ui/widgetfields.h"
#include "util/ref.h"

#include <cstdlib>

namespace ui {

ButtonModel::ButtonModel()
    : m_actionCommand(0)
    , m_armed(false)
    , m_enabled(true)
    , m_pressed(false)
    , m_rollover(false)
    , m_selected(false)
{
}

ButtonModel::~ButtonModel()
{
    free(m_actionCommand);
}

const char* ButtonModel::getActionCommand() const
{
    return m_actionCommand;
}

bool ButtonModel::isArmed() const
{
    return m_armed;
}

bool ButtonModel::isEnabled() const
{
    return m_enabled;
}

bool ButtonModel::isPressed() const
{
    return m_pressed;
}

bool ButtonModel::isRollover() const
{
    return m_rollover;
}

bool ButtonModel::isSelected() const
{
    return m_selected;
}

void ButtonModel::setActionCommand(const char* actionCommand)
{
    // An event is sent only when replace_text reports a change.
    if (replace_text(m_actionCommand, actionCommand)) {
        notifyChangeEvent();
    }
}

void ButtonModel::setArmed(bool armed)
{
    setFlag(m_armed, armed);
}

void ButtonModel::setEnabled(bool enabled)
{
    if (enabled == m_enabled) {
        return;
    }
    m_enabled = enabled;
    // Enabling or disabling clears armed, pressed and rollover without events of their own; the
    // single event below covers them all. Selected is kept.
    m_armed = false;
    m_pressed = false;
    m_rollover = false;
    notifyChangeEvent();
}

void ButtonModel::setPressed(bool pressed)
{
    setFlag(m_pressed, pressed);
}

void ButtonModel::setRollover(bool rollover)
{
    setFlag(m_rollover, rollover);
}

void ButtonModel::setSelected(bool selected)
{
    setFlag(m_selected, selected);
}

void ButtonModel::addChangeListener(ChangeListener* listener)
{
    m_changeListeners.addListener(listener);
}

void ButtonModel::removeChangeListener(const ChangeListener* listener)
{
    m_changeListeners.removeListener(listener);
}

bool ButtonModel::isChangeListener(const ChangeListener* listener) const
{
    return m_changeListeners.containsListener(listener);
}

void ButtonModel::notifyChangeEvent()
{
    const util::Ref<ButtonModel> self = util::retained(this);
    ChangeEvent event(this);
    m_changeListeners.notify(&ChangeListener::stateChanged, event);
}

void ButtonModel::setFlag(bool& flag, bool value)
{
    // While disabled, no flag moves: setArmed(true) on a disabled model leaves it false and sends
    // nothing.
    if (value == flag || !m_enabled) {
        return;
    }
    flag = value;
    notifyChangeEvent();
}

}
