/*
 * Default border: no insets, not opaque, and painting nothing; subclasses override only what they
 * need.
 */
#include "ui/border.h"

namespace ui {

Border::Border()
{
}

Border::~Border()
{
}

Insets Border::getBorderInsets(const Component&) const
{
    return Insets(0, 0, 0, 0);
}

bool Border::isBorderOpaque() const
{
    return false;
}

void Border::paintBorder(const Component&, Graphics&, int, int, int, int) const
{
}

}
