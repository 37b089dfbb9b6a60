/*
 * Wraps a LevelMeterModel in a component. The meter listens to its model, and each model event
 * comes back through stateChanged, which relays it to the meter's own listeners and repaints. The
 * meter's getters and setters forward to the model, so a change made through either one reaches
 * the screen by that single path. The meter holds a counted reference to its LED mask, and the
 * look delegate installed in the constructor draws the bar, ticks and labels from the mask and the
 * model.
 */
#include "zntl/levelmeter.h"

#include "ui/event.h"
#include "ui/image.h"
#include "ui/widgetfields.h"
#include "util/ref.h"

namespace zntl {

LevelMeter::LevelMeter(ui::Image* ledMask)
    : ui::ChangeListener()
    , ui::Component(0)
    , m_ledMask(ledMask)
    , m_model(new LevelMeterModel(0.0f, 1.0f, 0.0f))
    , m_tickLabelGap(4)
{
    if (0 != m_ledMask) {
        util::retain(m_ledMask, __FILE__);
    }
    // Listening starts at once, so the model's first change already repaints the meter.
    m_model->addChangeListener(this);
    LevelMeterUi* ui = new LevelMeterUi();
    setUi(ui);
    // The reference from new is released once the look is installed.
    util::release(ui, __FILE__);
}

LevelMeter::~LevelMeter()
{
    // Detaches from the model through the same call that setModel uses, passing no new model.
    ui::replace_listened_model(m_model, 0, this);
    if (0 != m_ledMask) {
        util::release(m_ledMask, __FILE__);
        m_ledMask = 0;
    }
}

void LevelMeter::stateChanged(ui::ChangeEvent&)
{
    // A listener may drop the meter; it repaints after telling them.
    const util::Ref<LevelMeter> self = util::retained(this);
    fireStateChanged();
    repaint();
}

void LevelMeter::addChangeListener(ui::ChangeListener* listener)
{
    m_changeListeners.addListener(listener);
}

void LevelMeter::removeChangeListener(const ui::ChangeListener* listener)
{
    m_changeListeners.removeListener(listener);
}

bool LevelMeter::isChangeListener(const ui::ChangeListener* listener) const
{
    return m_changeListeners.containsListener(listener);
}

void LevelMeter::setLedMaskImage(ui::Image* ledMask)
{
    // Setting the same mask sends no event. It also makes releasing before retaining below
    // harmless, since the old and new masks always differ at that point.
    if (ledMask == m_ledMask) {
        return;
    }
    // Held because the listeners told below may let the meter go.
    const util::Ref<LevelMeter> self = util::retained(this);
    if (0 != m_ledMask) {
        util::release(m_ledMask, __FILE__);
    }
    m_ledMask = ledMask;
    if (0 != m_ledMask) {
        util::retain(m_ledMask, __FILE__);
    }
    fireStateChanged();
    // The mask's width and height set the bar's bounds and so the preferred size, hence the
    // invalidation.
    invalidate();
    repaint();
}

void LevelMeter::setModel(LevelMeterModel* model)
{
    // Listeners hear of a new model only when the replacement call gives true.
    if (!ui::replace_listened_model(m_model, model, this)) {
        return;
    }
    fireStateChanged();
}

void LevelMeter::setTickLabelGap(int gap)
{
    if (gap == m_tickLabelGap) {
        return;
    }
    m_tickLabelGap = gap;
    // With top or bottom tick alignment, the gap offsets the labels from the ticks in the part
    // layout, so the preferred size can change.
    revalidate();
    repaint();
}

bool LevelMeter::areTickLabelsEnabled() const
{
    return 0 != m_model && m_model->areTickLabelsEnabled();
}

bool LevelMeter::areTicksEnabled() const
{
    return 0 != m_model && m_model->areTicksEnabled();
}

float LevelMeter::getAmberLevel() const
{
    return 0 != m_model ? m_model->getAmberLevel() : 0.0f;
}

float LevelMeter::getHeadroom() const
{
    return 0 != m_model ? m_model->getHeadroom() : 0.0f;
}

float LevelMeter::getHoldLevel() const
{
    return 0 != m_model ? m_model->getHoldLevel() : 0.0f;
}

float LevelMeter::getLevel() const
{
    return 0 != m_model ? m_model->getLevel() : 0.0f;
}

float LevelMeter::getMaxLevel() const
{
    return 0 != m_model ? m_model->getMaxLevel() : 1.0f;
}

float LevelMeter::getMinLevel() const
{
    return 0 != m_model ? m_model->getMinLevel() : 0.0f;
}

float LevelMeter::getRedLevel() const
{
    return 0 != m_model ? m_model->getRedLevel() : 0.0f;
}

ui::VerticalAlignment LevelMeter::getTickAlignment() const
{
    return 0 != m_model ? m_model->getTickAlignment() : ui::ALIGN_VERTICAL_CENTER;
}

int LevelMeter::getTickWidth() const
{
    return 0 != m_model ? m_model->getTickWidth() : 0;
}

void LevelMeter::setAmberLevel(float level)
{
    // Like every setter here, it only hands the value to the model. The model's event then returns
    // through stateChanged, so the meter needs no repaint of its own.
    if (0 != m_model) {
        m_model->setAmberLevel(level);
    }
}

void LevelMeter::setHeadroom(float headroom)
{
    if (0 != m_model) {
        m_model->setHeadroom(headroom);
    }
}

void LevelMeter::setHoldLevel(float level)
{
    if (0 != m_model) {
        m_model->setHoldLevel(level);
    }
}

void LevelMeter::setLevel(float level)
{
    if (0 != m_model) {
        m_model->setLevel(level);
    }
}

void LevelMeter::setMaxLevel(float level)
{
    if (0 != m_model) {
        m_model->setMaxLevel(level);
    }
}

void LevelMeter::setMinLevel(float level)
{
    if (0 != m_model) {
        m_model->setMinLevel(level);
    }
}

void LevelMeter::setRedLevel(float level)
{
    if (0 != m_model) {
        m_model->setRedLevel(level);
    }
}

void LevelMeter::setTickAlignment(ui::VerticalAlignment alignment)
{
    if (0 != m_model) {
        m_model->setTickAlignment(alignment);
    }
}

void LevelMeter::setTickLabelsEnabled(bool enabled)
{
    if (0 != m_model) {
        m_model->setTickLabelsEnabled(enabled);
    }
}

void LevelMeter::setTicksEnabled(bool enabled)
{
    if (0 != m_model) {
        m_model->setTicksEnabled(enabled);
    }
}

void LevelMeter::setTickWidth(int width)
{
    if (0 != m_model) {
        m_model->setTickWidth(width);
    }
}

void LevelMeter::fireStateChanged()
{
    // Kept for the whole notification, since any listener may drop the last reference to the meter
    // while the list is still being called.
    const util::Ref<LevelMeter> self = util::retained(this);
    ui::ChangeEvent event(this);
    m_changeListeners.notify(&ui::ChangeListener::stateChanged, event);
}

}
