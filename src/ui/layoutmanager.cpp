/*
 * Default behaviour for layouts: adding and removing components does nothing, and the maximum size
 * is unbounded whatever the container holds.
 */
#include "ui/layoutmanager.h"

namespace ui {

LayoutManager::LayoutManager()
{
}

LayoutManager::~LayoutManager()
{
}

void LayoutManager::addLayoutComponent(Component&, const void*)
{
}

Dimension LayoutManager::getMaximumSize(const Container&) const
{
    return Dimension(Dimension::MAX_WIDTH, Dimension::MAX_HEIGHT);
}

void LayoutManager::removeLayoutComponent(const Component&)
{
}

}
