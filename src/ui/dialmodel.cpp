/*
 * Holds a dial's tick angles, selection, pressed tick and flags, and turns every real change into
 * one change event. Each setter compares with the stored value first and returns without an event
 * when nothing changes. setPressed and setPressedTick also return while disabled. setTickCount
 * rebuilds the angle array and pulls the selection and the pressed tick back below the new count
 * before its single event.
 */
#include "ui/dialmodel.h"

#include "ui/widgetfields.h"
#include "util/assert.h"
#include "util/log.h"
#include "util/ref.h"

#include <cmath>
#include <cstdlib>

namespace ui {

namespace {

// Counts come from descriptions and scripts; the dial keeps four icon rows
// of this length besides the angles.
const unsigned int MAX_TICK_COUNT = 65536;

}

DialModel::DialModel()
    : m_actionCommand(0)
    , m_nTicks(0)
    , m_pressedTick(0)
    , m_selectedTick(0)
    , m_enabled(true)
    , m_pressed(false)
    , m_rollover(false)
{
}

DialModel::~DialModel()
{
    // The command copy is released with free, so replace_text must store memory from the C
    // allocator.
    free(m_actionCommand);
}

const char* DialModel::getActionCommand() const
{
    return m_actionCommand;
}

unsigned int DialModel::getClosestTick(float angle) const
{
    unsigned int closest = 0;
    // Starting at infinity lets the first finite distance win, strict < keeps the lower index on
    // ties, and a NaN distance never wins. Angles 0, 90 and 180 with a target of 120 give
    // distances 120, 30 and 60, so the result is tick 1.
    float closestDistance = INFINITY;
    for (unsigned int tickNo = 0; tickNo < m_nTicks; ++tickNo) {
        const float distance = std::fabs(m_tickAngles[tickNo] - angle);
        if (distance < closestDistance) {
            closest = tickNo;
            closestDistance = distance;
        }
    }
    return closest;
}

unsigned int DialModel::getPressedTick() const
{
    return m_pressedTick;
}

unsigned int DialModel::getSelectedTick() const
{
    return m_selectedTick;
}

float DialModel::getTickAngle(unsigned int tickNo) const
{
    UTIL_ASSERT(tickNo < m_nTicks);
    return m_tickAngles[tickNo];
}

unsigned int DialModel::getTickCount() const
{
    return m_nTicks;
}

bool DialModel::isEnabled() const
{
    return m_enabled;
}

bool DialModel::isPressed() const
{
    return m_pressed;
}

bool DialModel::isRollover() const
{
    return m_rollover;
}

void DialModel::setActionCommand(const char* actionCommand)
{
    if (replace_text(m_actionCommand, actionCommand)) {
        notifyChangeEvent();
    }
}

void DialModel::setEnabled(bool enabled)
{
    if (enabled == m_enabled) {
        return;
    }
    m_enabled = enabled;
    notifyChangeEvent();
}

void DialModel::setPressed(bool pressed)
{
    // Disabled refuses the release too, so a model disabled mid-press stays pressed until it is
    // enabled again.
    if (pressed == m_pressed || !m_enabled) {
        return;
    }
    m_pressed = pressed;
    notifyChangeEvent();
}

void DialModel::setPressedTick(unsigned int tickNo)
{
    if (tickNo == m_pressedTick || !m_enabled) {
        return;
    }
    m_pressedTick = tickNo;
    notifyChangeEvent();
}

void DialModel::setRollover(bool rollover)
{
    if (rollover == m_rollover) {
        return;
    }
    m_rollover = rollover;
    notifyChangeEvent();
}

void DialModel::setSelectedTick(unsigned int tickNo)
{
    UTIL_ASSERT(tickNo < m_nTicks);
    if (tickNo == m_selectedTick) {
        return;
    }
    m_selectedTick = tickNo;
    // Selection and press move together in one event, so a release right after commits the same
    // tick.
    m_pressedTick = tickNo;
    notifyChangeEvent();
}

void DialModel::setTickAngle(unsigned int tickNo, float angle)
{
    UTIL_ASSERT(tickNo < m_nTicks);
    if (angle == m_tickAngles[tickNo]) {
        return;
    }
    m_tickAngles[tickNo] = angle;
    notifyChangeEvent();
}

void DialModel::setTickCount(unsigned int nTicks)
{
    if (nTicks == m_nTicks) {
        return;
    }
    // Checked before allocating, so a refused count leaves the angles, the selection and the
    // pressed tick untouched.
    if (nTicks > MAX_TICK_COUNT) {
        UTIL_LOG(util::LOG_LEVEL_WARNING) << "DialModel::setTickCount: " << nTicks << " ticks are more than "
                                          << MAX_TICK_COUNT << ".";
        return;
    }
    // Zero-initialised, so added ticks read angle 0; for 0 ticks the array is empty and never
    // read.
    std::unique_ptr<float[]> angles(new float[nTicks]());
    for (unsigned int tickNo = 0; tickNo < nTicks && tickNo < m_nTicks; ++tickNo) {
        angles[tickNo] = m_tickAngles[tickNo];
    }
    m_tickAngles.swap(angles);
    m_nTicks = nTicks;
    // Example: 5 ticks, selected 4, pressed 3, shrunk to 3. The selection becomes 0, and the
    // pressed tick, now out of range, becomes 0 as well. Growing never changes either one.
    if (m_selectedTick >= nTicks) {
        m_selectedTick = 0;
    }
    // A release selects the pressed tick, also on a disabled dial, where
    // pressing does not update it: it must not be a tick that is gone.
    if (m_pressedTick >= nTicks) {
        m_pressedTick = m_selectedTick;
    }
    notifyChangeEvent();
}

void DialModel::addChangeListener(ChangeListener* listener)
{
    m_changeListeners.addListener(listener);
}

void DialModel::removeChangeListener(const ChangeListener* listener)
{
    m_changeListeners.removeListener(listener);
}

bool DialModel::isChangeListener(const ChangeListener* listener) const
{
    return m_changeListeners.containsListener(listener);
}

void DialModel::notifyChangeEvent()
{
    const util::Ref<DialModel> self = util::retained(this);
    ChangeEvent event(this);
    m_changeListeners.notify(&ChangeListener::stateChanged, event);
}

}
