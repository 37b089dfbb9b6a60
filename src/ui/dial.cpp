/*
 * Turns pointer presses, drags and releases into tick changes on a counted model, and keeps
 * per-tick icon rows sized to that model's tick count. The dial listens to its model, so each
 * model change comes back through stateChanged. That call resizes the rows, forwards one change
 * event to the dial's own listeners and repaints. A press records a start angle and presses the
 * selected tick, a drag moves the pressed tick by the angle travelled, and a release commits it
 * and fires an action. Methods that notify hold a reference to the dial for the length of the
 * call, and mouse handling holds one to the model as well.
 */
#include "ui/dial.h"

#include "ui/dialmodel.h"
#include "ui/icon.h"
#include "ui/initialize.h"
#include "ui/uimanager.h"
#include "ui/widgetfields.h"
#include "util/assert.h"
#include "util/ref.h"

#include <cmath>

namespace ui {

// The dial starts with a fresh model of zero ticks, so its icon rows stay unallocated; rows are
// read only below m_nIconSlots, which is then 0.
Dial::Dial()
    : Component(0)
    , m_model(new DialModel())
    , m_dragStartAngle(0.0f)
    , m_nIconSlots(0)
    , m_rolloverEnabled(false)
{
    m_model->addChangeListener(this);
    // With the fresh model's zero ticks this returns at once and leaves every row null.
    resizeIcons();
    UiManager* uiManager = GetUiManager();
    if (0 != uiManager) {
        // The look comes from the global UI manager when there is one; without one, setUi is not
        // called.
        setUi(uiManager->getUi(*this));
    }
}

Dial::~Dial()
{
    // Directly, not through setModel: nothing may be told, and no reference
    // may be taken to a dial that is being destroyed.
    replace_listened_model(m_model, 0, this);
    // With the model gone the tick count reads 0, so this releases every icon the rows still hold.
    resizeIcons();
}

DialModel* Dial::getModel() const
{
    return m_model;
}

void Dial::setModel(DialModel* model)
{
    if (model == m_model) {
        return;
    }
    // Held because the change event below may reach a listener that drops the last reference to
    // the dial.
    const util::Ref<Dial> self = util::retained(this);
    replace_listened_model(m_model, model, this);
    // The count is now the new model's (0 for null), so rows grow with null slots or shrink,
    // releasing the icons past the new end.
    resizeIcons();
    notifyChangeEvent();
    invalidate();
    repaint();
}

unsigned int Dial::getTickCount() const
{
    return 0 != m_model ? m_model->getTickCount() : 0;
}

unsigned int Dial::getSelectedTick() const
{
    return 0 != m_model ? m_model->getSelectedTick() : 0;
}

float Dial::getTickAngle(unsigned int tickNo) const
{
    return 0 != m_model ? m_model->getTickAngle(tickNo) : 0.0f;
}

void Dial::setTickCount(unsigned int nTicks)
{
    if (0 != m_model) {
        m_model->setTickCount(nTicks);
    }
}

void Dial::setTickAngle(unsigned int tickNo, float angle)
{
    if (0 != m_model) {
        m_model->setTickAngle(tickNo, angle);
    }
}

void Dial::setSelectedTick(unsigned int tickNo)
{
    if (0 != m_model) {
        m_model->setSelectedTick(tickNo);
    }
}

const char* Dial::getActionCommand() const
{
    return 0 != m_model ? m_model->getActionCommand() : 0;
}

void Dial::setActionCommand(const char* actionCommand)
{
    if (0 != m_model) {
        m_model->setActionCommand(actionCommand);
    }
}

bool Dial::isEnabled() const
{
    // Without a model the dial counts as enabled.
    return 0 == m_model || m_model->isEnabled();
}

void Dial::setEnabled(bool enabled)
{
    if (0 != m_model) {
        m_model->setEnabled(enabled);
    }
}

bool Dial::isRolloverEnabled() const
{
    return m_rolloverEnabled;
}

void Dial::setRolloverEnabled(bool enabled)
{
    if (enabled == m_rolloverEnabled) {
        return;
    }
    const util::Ref<Dial> self = util::retained(this);
    m_rolloverEnabled = enabled;
    // The flag changes before the model is told, so the model's change event, which comes back
    // through stateChanged, already sees rollover turned off.
    if (!enabled && 0 != m_model) {
        m_model->setRollover(false);
    }
    notifyChangeEvent();
    invalidate();
    repaint();
}

void Dial::setIcon(unsigned int tickNo, _IconName name, Icon* icon)
{
    UTIL_ASSERT(tickNo < getTickCount());
    UTIL_ASSERT(name < _ICON__count);
    // A model shared by several dials tells them in turn: this one may not
    // have heard of a new tick yet.
    resizeIcons();
    // replace_icon reports whether the slot changed, so setting the same icon again repaints
    // nothing.
    if (replace_icon(m_icons[name][tickNo], icon)) {
        invalidate();
        repaint();
    }
}

void Dial::setDisabledIcon(unsigned int tickNo, Icon* icon)
{
    setIcon(tickNo, _ICON_DISABLED, icon);
}

void Dial::setIcon(unsigned int tickNo, Icon* icon)
{
    setIcon(tickNo, _ICON_NORMAL, icon);
}

void Dial::setPressedIcon(unsigned int tickNo, Icon* icon)
{
    setIcon(tickNo, _ICON_PRESSED, icon);
}

void Dial::setRolloverIcon(unsigned int tickNo, Icon* icon)
{
    setIcon(tickNo, _ICON_ROLLOVER, icon);
}

Icon* Dial::getDisabledIcon(unsigned int tickNo) const
{
    return iconAt(tickNo, _ICON_DISABLED);
}

Icon* Dial::getIcon(unsigned int tickNo) const
{
    return iconAt(tickNo, _ICON_NORMAL);
}

Icon* Dial::getPressedIcon(unsigned int tickNo) const
{
    return iconAt(tickNo, _ICON_PRESSED);
}

Icon* Dial::getRolloverIcon(unsigned int tickNo) const
{
    return iconAt(tickNo, _ICON_ROLLOVER);
}

void Dial::addActionListener(ActionListener* listener)
{
    m_actionListeners.addListener(listener);
}

void Dial::removeActionListener(const ActionListener* listener)
{
    m_actionListeners.removeListener(listener);
}

bool Dial::isActionListener(const ActionListener* listener) const
{
    return m_actionListeners.containsListener(listener);
}

void Dial::addChangeListener(ChangeListener* listener)
{
    m_changeListeners.addListener(listener);
}

void Dial::removeChangeListener(const ChangeListener* listener)
{
    m_changeListeners.removeListener(listener);
}

bool Dial::isChangeListener(const ChangeListener* listener) const
{
    return m_changeListeners.containsListener(listener);
}

void Dial::stateChanged(ChangeEvent&)
{
    const util::Ref<Dial> self = util::retained(this);
    // Rows first: a listener may set the icons of a tick just added.
    resizeIcons();
    notifyChangeEvent();
    invalidate();
    repaint();
}

float Dial::getAngle(const Point& point) const
{
    // Offsets from the centre: on a 100 by 100 dial the point (50, 0) gives x 0 and y -50, so
    // atan2 gives -90 and the result is 90, straight up.
    const double x = point.x - 0.5 * getWidth();
    const double y = point.y - 0.5 * getHeight();
    // atan2(y, -x) is 0 to the left, -90 up (y points down) and +-180 to the
    // right; 180 more counts counter-clockwise from the right.
    const float angle = static_cast<float>(std::atan2(y, -x)) * 57.2957763671875f + 180.0f;
    // The multiplier converts radians to degrees; the clamp keeps rounding at the ends of the
    // range within [0, 360].
    return angle < 0.0f ? 0.0f : angle > 360.0f ? 360.0f : angle;
}

float Dial::getDeltaAngle(const Point& point) const
{
    float delta = getAngle(point) - m_dragStartAngle;
    // Folds the difference into [-180, 180] so that crossing the 0/360 seam on the right reads as
    // a small turn: a press at 350 and a drag to 10 give -340, then 20.
    if (delta > 180.0f) {
        delta -= 360.0f;
    } else if (delta < -180.0f) {
        delta += 360.0f;
    }
    return delta;
}

void Dial::updateIcons()
{
    // Only a real change of the row length costs a relayout and a repaint.
    if (resizeIcons()) {
        invalidate();
        repaint();
    }
}

void Dial::notifyActionEvent()
{
    const util::Ref<Dial> self = util::retained(this);
    ActionEvent event(this, 0.0, 0, getActionCommand());
    m_actionListeners.notify(&ActionListener::actionPerformed, event);
}

void Dial::notifyChangeEvent()
{
    const util::Ref<Dial> self = util::retained(this);
    ChangeEvent event(this);
    m_changeListeners.notify(&ChangeListener::stateChanged, event);
}

void Dial::processMouseEvent(MouseEvent& e)
{
    // Without a model there is nothing to press or select.
    if (0 == m_model) {
        return;
    }
    // A listener may drop the dial or give it another model: the event
    // finishes on the dial and the model it began with.
    const util::Ref<Dial> self = util::retained(this);
    const util::Ref<DialModel> model = util::retained(m_model);
    switch (e.getId()) {
    case MOUSE_EVENT_TYPE_ENTERED:
        if (m_rolloverEnabled) {
            model->setRollover(true);
        }
        break;
    case MOUSE_EVENT_TYPE_EXITED:
        // Leaving clears rollover whether or not rollover is enabled.
        model->setRollover(false);
        break;
    case MOUSE_EVENT_TYPE_PRESSED:
        m_dragStartAngle = getAngle(e.getPoint());
        // A disabled model refuses this and the pressed tick below, so nothing shows as pressed.
        model->setPressed(true);
        if (0 != model->getTickCount()) {
            // Starting from the selected tick makes the drag measure from the current value.
            model->setPressedTick(model->getSelectedTick());
        }
        break;
    case MOUSE_EVENT_TYPE_RELEASED:
        // Every release of a dial with ticks acts, wherever the pointer is
        // and whether or not the selection changes.
        model->setPressed(false);
        if (0 != model->getTickCount()) {
            // On a disabled model the press and the drag could not move the pressed tick, so the
            // release selects whatever the model already held there.
            model->setSelectedTick(model->getPressedTick());
            notifyActionEvent();
        }
        break;
    default:
        break;
    }
}

void Dial::processMouseMotionEvent(MouseEvent& e)
{
    // Only drags count, and only on a model with ticks, since getTickAngle needs a tick below the
    // count.
    if (MOUSE_EVENT_TYPE_DRAGGED != e.getId() || 0 == m_model || 0 == m_model->getTickCount()) {
        return;
    }
    const util::Ref<Dial> self = util::retained(this);
    const util::Ref<DialModel> model = util::retained(m_model);
    // Not wrapped: turning past the last tick stays on it.
    const float target = model->getTickAngle(model->getSelectedTick()) + getDeltaAngle(e.getPoint());
    // Example: selected tick at 90, press at 80, pointer now at 110. The delta is 30 and the
    // target 120, and the tick whose angle is nearest 120 becomes pressed. A disabled model
    // ignores the call.
    model->setPressedTick(model->getClosestTick(target));
}

bool Dial::resizeIcons()
{
    const unsigned int nSlots = getTickCount();
    // Every row has exactly m_nIconSlots entries, so an equal count leaves nothing to do.
    if (nSlots == m_nIconSlots) {
        return false;
    }
    for (std::unique_ptr<Icon*[]>& row : m_icons) {
        // The trailing () zero-initialises the new row, so slots for new ticks start null.
        std::unique_ptr<Icon*[]> resized(new Icon*[nSlots]());
        for (unsigned int slot = 0; slot < m_nIconSlots; ++slot) {
            if (slot < nSlots) {
                resized[slot] = row[slot];
            } else {
                // Slots past the new end give up the dial's reference: shrinking from 5 ticks to 3
                // releases slots 3 and 4 of every row.
                replace_icon(row[slot], 0);
            }
        }
        row.swap(resized);
    }
    m_nIconSlots = nSlots;
    return true;
}

Icon* Dial::iconAt(unsigned int tickNo, _IconName name) const
{
    UTIL_ASSERT(tickNo < getTickCount());
    // Null for a tick this dial has not heard of yet.
    return tickNo < m_nIconSlots ? m_icons[name][tickNo] : 0;
}

}
