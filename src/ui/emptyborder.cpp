/*
 * Keeps the insets given at construction and returns them unchanged to whichever component asks.
 */
#include "ui/emptyborder.h"

namespace ui {

EmptyBorder::EmptyBorder(const Insets& insets)
    : m_insets(insets)
{
}

EmptyBorder::EmptyBorder(int top, int left, int bottom, int right)
    : m_insets(top, left, bottom, right)
{
}

EmptyBorder::~EmptyBorder()
{
}

Insets EmptyBorder::getBorderInsets(const Component&) const
{
    return m_insets;
}

}
