/*
 * Holds a meter's scale and readings and tells its listeners of each change. The setters for
 * level, hold level and headroom clamp the value into the current range first and then compare the
 * clamped value. Changing the minimum or maximum pulls those three back into the new range before
 * a single event goes out. Amber, red and the tick settings are compared and stored as they come.
 */
#include "zntl/levelmetermodel.h"

#include "ui/event.h"
#include "util/assert.h"
#include "util/ref.h"

namespace zntl {

namespace {

// Unlike std::clamp, it lets NaN through and accepts bounds that are NaN.
float clamped(float value, float low, float high)
{
    // For example, clamped(2, 0, 1) is 1, while with a NaN low bound 2 < NaN is false, so only the
    // high bound can act.
    return value < low ? low : (value > high ? high : value);
}

}

// Amber and red start at the maximum and headroom at zero, so every band edge sits at the bar's
// end and only the first band shows until they are set.
LevelMeterModel::LevelMeterModel(float min, float max, float level)
    : m_tickAlignment(ui::ALIGN_VERTICAL_CENTER)
    , m_amberLevel(max)
    , m_headroom(0.0f)
    , m_holdLevel(level)
    , m_level(level)
    , m_max(max)
    , m_min(min)
    , m_redLevel(max)
    , m_tickWidth(4)
    , m_tickLabelsEnabled(false)
    , m_ticksEnabled(false)
{
    // Checked only by assertion; the values are stored as given.
    UTIL_ASSERT(min <= max);
    UTIL_ASSERT(min <= level && level <= max);
}

LevelMeterModel::~LevelMeterModel()
{
}

void LevelMeterModel::addChangeListener(ui::ChangeListener* listener)
{
    m_changeListeners.addListener(listener);
}

void LevelMeterModel::removeChangeListener(const ui::ChangeListener* listener)
{
    m_changeListeners.removeListener(listener);
}

bool LevelMeterModel::isChangeListener(const ui::ChangeListener* listener) const
{
    return m_changeListeners.containsListener(listener);
}

// NaN compares unequal to everything, itself included, so storing NaN always
// counts as a change, as it should: the old value cannot be shown to equal it.

void LevelMeterModel::setAmberLevel(float level)
{
    if (level != m_amberLevel) {
        m_amberLevel = level;
        fireStateChanged();
    }
}

void LevelMeterModel::setHeadroom(float headroom)
{
    // With min -60 and max 6, a headroom of 100 becomes 66 and -3 becomes 0.
    const float value = clamped(headroom, 0.0f, m_max - m_min);
    if (value != m_headroom) {
        m_headroom = value;
        fireStateChanged();
    }
}

void LevelMeterModel::setHoldLevel(float level)
{
    const float value = clamped(level, m_min, m_max);
    if (value != m_holdLevel) {
        m_holdLevel = value;
        fireStateChanged();
    }
}

void LevelMeterModel::setLevel(float level)
{
    const float value = clamped(level, m_min, m_max);
    // The clamped value is what gets compared, so setLevel(10) on a maximum of 6, with the level
    // already at 6, sends nothing.
    if (value != m_level) {
        m_level = value;
        fireStateChanged();
    }
}

void LevelMeterModel::setMaxLevel(float level)
{
    if (level == m_max) {
        return;
    }
    // The maximum is stored first so that each check below uses it. With min -60, max 6 and level
    // 0, setMaxLevel(-70) moves min, level and hold to -70 and leaves headroom at 0, all under one
    // event.
    m_max = level;
    if (m_min > m_max) {
        m_min = m_max;
    }
    if (m_level > m_max) {
        m_level = m_max;
    }
    if (m_holdLevel > m_max) {
        m_holdLevel = m_max;
    }
    if (m_headroom > m_max - m_min) {
        m_headroom = m_max - m_min;
    }
    fireStateChanged();
}

void LevelMeterModel::setMinLevel(float level)
{
    UTIL_ASSERT(level <= m_max);
    if (level == m_min) {
        return;
    }
    m_min = level;
    // Level and hold only move up here; the maximum is left alone, since the assertion requires
    // the minimum not to exceed it.
    if (m_level < m_min) {
        m_level = m_min;
    }
    if (m_holdLevel < m_min) {
        m_holdLevel = m_min;
    }
    if (m_headroom > m_max - m_min) {
        m_headroom = m_max - m_min;
    }
    fireStateChanged();
}

void LevelMeterModel::setRedLevel(float level)
{
    if (level != m_redLevel) {
        m_redLevel = level;
        fireStateChanged();
    }
}

void LevelMeterModel::setTickAlignment(ui::VerticalAlignment alignment)
{
    if (alignment != m_tickAlignment) {
        m_tickAlignment = alignment;
        fireStateChanged();
    }
}

void LevelMeterModel::setTickLabelsEnabled(bool enabled)
{
    if (enabled != m_tickLabelsEnabled) {
        m_tickLabelsEnabled = enabled;
        fireStateChanged();
    }
}

void LevelMeterModel::setTicksEnabled(bool enabled)
{
    if (enabled != m_ticksEnabled) {
        m_ticksEnabled = enabled;
        fireStateChanged();
    }
}

void LevelMeterModel::setTickWidth(int width)
{
    if (width != m_tickWidth) {
        m_tickWidth = width;
        fireStateChanged();
    }
}

void LevelMeterModel::fireStateChanged()
{
    // A listener may drop the last reference to the model: a meter told of
    // the change may be given another model, or be let go itself.
    const util::Ref<LevelMeterModel> self = util::retained(this);
    ui::ChangeEvent event(this);
    m_changeListeners.notify(&ui::ChangeListener::stateChanged, event);
}

}
