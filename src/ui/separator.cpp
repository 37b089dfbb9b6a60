/*
 * Builds a separator, taking its look from the UI manager when one exists, and changes its
 * orientation, asking for a new layout and a repaint only when the value really changes.
 */
#include "ui/separator.h"

#include "ui/initialize.h"
#include "ui/uimanager.h"
#include "util/assert.h"

namespace ui {

Separator::Separator(SeparatorOrientation orientation)
    : Component(0)
    , m_orientation(orientation)
{
    // Without a manager the separator gets no delegate here.
    UiManager* uiManager = GetUiManager();
    if (0 != uiManager) {
        setUi(uiManager->getUi(UI_TYPE_SEPARATOR));
    }
}

Separator::~Separator()
{
}

SeparatorOrientation Separator::getOrientation() const
{
    return m_orientation;
}

void Separator::setOrientation(SeparatorOrientation orientation)
{
    // A value past the enumeration's end is asserted against.
    UTIL_ASSERT(orientation < SEPARATOR_ORIENTATION__count);
    if (orientation == m_orientation) {
        return;
    }
    m_orientation = orientation;
    revalidate();
    repaint();
}

}
