/*
 * Empty constructor and destructor of the abstract counted icon base.
 */
#include "ui/icon.h"

namespace ui {

Icon::Icon()
{
}

Icon::~Icon()
{
}

}
