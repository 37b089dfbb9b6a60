/*
 * Picks one icon from the dial's current model state and uses it both to size and to paint the
 * dial.
 */
#include "ui/dialui.h"

#include "ui/dial.h"
#include "ui/dialmodel.h"
#include "ui/icon.h"
#include "util/assert.h"

namespace ui {

DialUi::DialUi()
{
}

DialUi::~DialUi()
{
}

Dimension DialUi::getPreferredSize(const Component& component) const
{
    const Dial* dial = dynamic_cast<const Dial*>(&component);
    UTIL_ASSERT(0 != dial);
    const Icon* icon = getIcon(*dial);
    // Without an icon on show the preferred size is 0 by 0.
    return 0 != icon ? Dimension(icon->getWidth(), icon->getHeight()) : Dimension(0, 0);
}

void DialUi::paint(Graphics& g, const Component& component) const
{
    const Dial* dial = dynamic_cast<const Dial*>(&component);
    UTIL_ASSERT(0 != dial);
    // The base class paints the background before the icon goes over it.
    ComponentUi::paint(g, component);
    const Icon* icon = getIcon(*dial);
    if (0 != icon) {
        icon->paint(g, 0, 0);
    }
}

Icon* DialUi::getIcon(const Dial& dial) const
{
    const DialModel* model = dial.getModel();
    if (0 == model || 0 == model->getTickCount()) {
        return 0;
    }
    const bool pressed = model->isPressed();
    // While pressed, a missing pressed icon falls back to the rollover, disabled or plain icon of
    // the pressed tick, not of the selected one.
    const unsigned int tickNo = pressed ? model->getPressedTick() : model->getSelectedTick();
    if (pressed && 0 != dial.getPressedIcon(tickNo)) {
        return dial.getPressedIcon(tickNo);
    }
    if (model->isEnabled()) {
        if (model->isRollover() && dial.isRolloverEnabled() && 0 != dial.getRolloverIcon(tickNo)) {
            return dial.getRolloverIcon(tickNo);
        }
    } else if (0 != dial.getDisabledIcon(tickNo)) {
        return dial.getDisabledIcon(tickNo);
    }
    return dial.getIcon(tickNo);
}

}
