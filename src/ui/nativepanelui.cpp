/*
 * Empty constructor and destructor; all of the delegate's behaviour comes from ComponentUi.
 */
#include "ui/nativepanelui.h"

namespace ui {

NativePanelUi::NativePanelUi()
{
}

NativePanelUi::~NativePanelUi()
{
}

}
