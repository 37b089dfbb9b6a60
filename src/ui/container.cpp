/*
 * Implements the container: an ordered child list in which index 0 is topmost, plus a layout
 * manager (FlowLayout at first) that is told of each child added or removed. Adding and removing
 * keep four things in step (the reference count, the parent link, the layout's registry and the
 * list itself) and then revalidate; removal also marks the vacated rectangle dirty. The layout
 * manager answers the minimum and maximum sizes whenever one is set, and the preferred size unless
 * it is overridden. Hit tests walk the children from index 0, while painting walks them from the
 * last index.
 */
#include "ui/container.h"

#include "ui/flowlayout.h"
#include "ui/graphics.h"
#include "ui/initialize.h"
#include "ui/layoutmanager.h"
#include "ui/repaintmanager.h"
#include "util/assert.h"

#include <algorithm>

namespace ui {

namespace {

// The deep hit test of both constnesses: each recurses through the child's
// findComponentAt of its own constness, so an override of either is kept.
template <typename ComponentT, typename ContainerT>
ComponentT* find_deepest(const std::vector<Component*>& children, const Point& point, ContainerT* self)
{
    // Walking from index 0 returns the topmost child under the point.
    for (std::size_t iComponent = 0; iComponent < children.size(); ++iComponent) {
        ComponentT* child = children[iComponent];
        // Invisible children are skipped, so a point over one goes to whatever lies beneath it.
        if (!child->isVisible() || !child->contains(point)) {
            continue;
        }
        ContainerT* childContainer = dynamic_cast<ContainerT*>(child);
        if (0 == childContainer) {
            return child;
        }
        // The point moves into the child's coordinates: (50, 40) over a child at (10, 10) becomes
        // (40, 30).
        Point local = point;
        local.translate(-child->getX(), -child->getY());
        // Only the first child hit is searched; if none of its own children holds the point, that
        // child container returns itself.
        return childContainer->findComponentAt(local);
    }
    // No child holds the point, so the container itself is the answer, even when the point lies
    // outside its bounds.
    return self;
}

}

Container::Container(Container* parent)
    : Component(parent)
    , m_layout(new FlowLayout())
{
}

Container::~Container()
{
    // The parent link is cleared and the child erased before its reference is released, so the
    // child never refers to this dying container.
    while (!m_components.empty()) {
        Component* child = m_components.front();
        Component::setParent(0, child);
        m_components.erase(m_components.begin());
        if (0 != m_layout) {
            m_layout->removeLayoutComponent(*child);
        }
        util::release(child, __FILE__);
    }
    if (0 != m_layout) {
        util::release(m_layout, __FILE__);
        m_layout = 0;
    }
}

Dimension Container::getMaximumSize() const
{
    if (0 != m_layout) {
        return m_layout->getMaximumSize(*this);
    }
    return Component::getMaximumSize();
}

Dimension Container::getMinimumSize() const
{
    if (0 != m_layout) {
        return m_layout->getMinimumSize(*this);
    }
    return Component::getMinimumSize();
}

Dimension Container::getPreferredSize() const
{
    // A preferred size set by the caller wins over the layout; the minimum and maximum sizes have
    // no such check.
    if (0 != m_layout && !isPreferredSizeOverriden()) {
        return m_layout->getPreferredSize(*this);
    }
    return Component::getPreferredSize();
}

void Container::validate()
{
    // Children are validated only while the container is displayable; the container's own
    // validation always runs.
    if (isDisplayable()) {
        for (std::size_t iComponent = 0; iComponent < m_components.size(); ++iComponent) {
            m_components[iComponent]->validate();
        }
    }
    Component::validate();
}

void Container::add(Component* component, unsigned int index, const void* constraints)
{
    UTIL_ASSERT(0 != component);
    // A component must first be removed from its old container before it can be added here.
    UTIL_ASSERT(0 == component->getParent());
    // An index equal to the count appends the component.
    UTIL_ASSERT(index <= static_cast<unsigned int>(m_components.size()));
    // The container keeps this reference for as long as the child stays in the list; remove and
    // the destructor give it back.
    util::retain(component, __FILE__);
    m_components.insert(m_components.begin() + index, component);
    Component::setParent(this, component);
    if (0 != m_layout) {
        m_layout->addLayoutComponent(*component, constraints);
    }
    // Revalidating lets the layout manager place the new child.
    revalidate();
}

const Component* Container::findComponentAt(int x, int y) const
{
    return findComponentAt(Point(x, y));
}

Component* Container::findComponentAt(int x, int y)
{
    return findComponentAt(Point(x, y));
}

const Component* Container::findComponentAt(const Point& point) const
{
    return find_deepest<const Component, const Container>(m_components, point, this);
}

Component* Container::findComponentAt(const Point& point)
{
    return find_deepest<Component, Container>(m_components, point, this);
}

Component* Container::getComponent(unsigned int index) const
{
    UTIL_ASSERT(index < static_cast<unsigned int>(m_components.size()));
    return m_components[index];
}

Component* Container::getComponentAt(int x, int y) const
{
    return getComponentAt(Point(x, y));
}

// A shallow, one-level test that ignores visibility; unlike findComponentAt, it returns null on a
// miss rather than the container.
Component* Container::getComponentAt(const Point& point) const
{
    for (std::size_t iComponent = 0; iComponent < m_components.size(); ++iComponent) {
        if (m_components[iComponent]->contains(point)) {
            return m_components[iComponent];
        }
    }
    return 0;
}

unsigned int Container::getComponentCount() const
{
    return static_cast<unsigned int>(m_components.size());
}

LayoutManager* Container::getLayout() const
{
    return m_layout;
}

void Container::remove(unsigned int componentNo)
{
    UTIL_ASSERT(componentNo < static_cast<unsigned int>(m_components.size()));
    UTIL_ASSERT(this == m_components.at(componentNo)->getParent());
    Component* child = m_components[componentNo];
    // The bounds are copied now, because the release below may destroy the child.
    const int x = child->getX();
    const int y = child->getY();
    const int width = child->getWidth();
    const int height = child->getHeight();
    Component::setParent(0, child);
    m_components.erase(m_components.begin() + componentNo);
    if (0 != m_layout) {
        m_layout->removeLayoutComponent(*child);
    }
    // The child may die here; nothing below touches it.
    util::release(child, __FILE__);
    // The child's own repaint came after it left the tree and reached no
    // panel: what it showed is repainted here.
    RepaintManager* repaintManager = GetRepaintManager();
    if (0 != repaintManager) {
        // The child's bounds are in this container's coordinates, which is where the dirty region
        // is wanted.
        repaintManager->addDirtyRegion(*this, x, y, width, height);
    }
    revalidate();
}

void Container::setLayout(LayoutManager* layout)
{
    // Skipping the same layout avoids a release followed by a retain, which could destroy the
    // layout in between.
    if (layout == m_layout) {
        return;
    }
    if (0 != m_layout) {
        // The old layout forgets every child before its reference is dropped.
        for (std::size_t iComponent = 0; iComponent < m_components.size(); ++iComponent) {
            m_layout->removeLayoutComponent(*m_components[iComponent]);
        }
        util::release(m_layout, __FILE__);
    }
    m_layout = layout;
    if (0 != m_layout) {
        util::retain(m_layout, __FILE__);
        for (std::size_t iComponent = 0; iComponent < m_components.size(); ++iComponent) {
            // Children are registered again with null constraints, so the constraints given to add
            // do not carry over to the new layout.
            m_layout->addLayoutComponent(*m_components[iComponent], 0);
        }
    }
}

void Container::add(Component* component, const void* constraints)
{
    add(component, getComponentCount(), constraints);
}

void Container::remove(Component* component)
{
    UTIL_ASSERT(0 != component);
    // getComponentZOrder asserts that the component is a child of this container.
    remove(getComponentZOrder(*component));
}

void Container::removeAll()
{
    while (!m_components.empty()) {
        // Removing from the end keeps the remaining indices stable; each removal marks its own
        // area dirty and revalidates.
        remove(static_cast<unsigned int>(m_components.size() - 1));
    }
    revalidate();
}

unsigned int Container::getComponentZOrder(const Component& component) const
{
    const std::vector<Component*>::const_iterator itor =
        std::find(m_components.begin(), m_components.end(), &component);
    UTIL_ASSERT(itor != m_components.end());
    return static_cast<unsigned int>(itor - m_components.begin());
}

void Container::setComponentZOrder(const Component& component, unsigned int index)
{
    // Both positions name existing slots. For example, moving d in [a, b, c, d] to 0 erases it to
    // give [a, b, c], then inserts it to give [d, a, b, c], which puts d on top.
    UTIL_ASSERT(index < getComponentCount());
    const unsigned int current = getComponentZOrder(component);
    Component* child = m_components[current];
    m_components.erase(m_components.begin() + current);
    m_components.insert(m_components.begin() + index, child);
    revalidate();
}

void Container::layout()
{
    if (0 != m_layout) {
        m_layout->layoutContainer(*this);
    }
}

void Container::paintChildren(Graphics& g)
{
    const bool clipEnabled = g.isClipEnabled();
    const Point origin = g.getOrigin();
    // When clipping is off, the container's bounds serve as the outer clip.
    const Rectangle clip = clipEnabled ? g.getClipBounds() : getBounds();
    g.setClipEnabled(true);
    // Painting runs from the last index down to 0, so index 0 is drawn last and appears on top.
    for (std::size_t iComponent = m_components.size(); iComponent-- > 0;) {
        Component* child = m_components[iComponent];
        const Rectangle bounds = child->getBounds();
        // The saved clip is restored before each child, because clipRect only narrows the current
        // clip.
        g.setClipBounds(clip);
        g.clipRect(bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight());
        const Rectangle childClip = g.getClipBounds();
        // A child entirely outside the clip, or with less than one pixel of it left, is not
        // painted.
        if (childClip.width < 1.0 || childClip.height < 1.0) {
            continue;
        }
        g.setColor(child->getForegroundColor());
        g.setFont(child->getFont());
        // Translating lets the child draw from its own (0, 0).
        g.translate(bounds.getX(), bounds.getY());
        child->paint(g);
        // The origin is set back absolutely, so whatever the child did to it is undone.
        g.setOrigin(origin.getX(), origin.getY());
    }
    // The caller's clip switch and clip rectangle are both restored.
    g.setClipEnabled(clipEnabled);
    g.setClipBounds(clip);
}

}
