/*
 * Empty constructor and destructor for the scroll pane's look, which adds nothing to ComponentUi.
 */
#include "ui/scrollpaneui.h"

namespace ui {

ScrollPaneUi::ScrollPaneUi()
{
}

ScrollPaneUi::~ScrollPaneUi()
{
}

}
