/*
 * Defines the viewport's look delegate, which adds nothing to the plain component look.
 */
#include "ui/viewportui.h"

namespace ui {

ViewportUi::ViewportUi()
{
}

ViewportUi::~ViewportUi()
{
}

}
