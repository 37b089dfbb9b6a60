/*
 * Builds a scroll pane from counted parts held in fixed slots, each also added as a child with a
 * ScrollPaneLayout location as its constraint. Two listener paths keep bars and views in step. A
 * bar's adjustment calls updateViewports, which moves each viewport to the bars' values. A change
 * of the main viewport, every part setter and every layout pass call updateScrollBars, which
 * rewrites the bars' ranges from the main viewport. All slot changes go through addPart and
 * removePart so that the slot reference and the child entry change together, and the destructor
 * drops the slot references and the listeners the pane registered.
 */
#include "ui/scrollpane.h"

#include "ui/clampint.h"
#include "ui/initialize.h"
#include "ui/scrollbar.h"
#include "ui/scrollpanelayout.h"
#include "ui/uimanager.h"
#include "ui/viewport.h"
#include "util/assert.h"
#include "util/ref.h"

#include <algorithm>
#include <cstdint>

namespace ui {

namespace {

// Maps each public corner to its layout slot; any other value stops the process through the
// assertion, and the __count return is reached only past it.
ScrollPaneLayoutLocation get_corner_location(ScrollPaneCorner corner)
{
    switch (corner) {
    case SCROLL_PANE_CORNER_TOP_LEFT:
        return SCROLL_PANE_LAYOUT_LOCATION_NORTH_WEST;
    case SCROLL_PANE_CORNER_TOP_RIGHT:
        return SCROLL_PANE_LAYOUT_LOCATION_NORTH_EAST;
    case SCROLL_PANE_CORNER_BOTTOM_RIGHT:
        return SCROLL_PANE_LAYOUT_LOCATION_SOUTH_EAST;
    case SCROLL_PANE_CORNER_BOTTOM_LEFT:
        return SCROLL_PANE_LAYOUT_LOCATION_SOUTH_WEST;
    default:
        break;
    }
    UTIL_ASSERT(0);
    return SCROLL_PANE_LAYOUT_LOCATION__count;
}

}

ScrollPane::ScrollPane(Component* view, ScrollBarPolicy, ScrollBarPolicy)
    : Container(0)
    , m_scrollBars()
    , m_viewports()
    , m_corners()
    , m_horizontalPolicy(SCROLL_BAR_POLICY_AS_NEEDED)
    , m_verticalPolicy(SCROLL_BAR_POLICY_AS_NEEDED)
{
    // The layout is set before any part is added, so that the parts added below are given to it
    // with their locations.
    const util::Ref<ScrollPaneLayout> layout = util::adopt(new ScrollPaneLayout());
    setLayout(layout.get());
    // Installed without updating them from the (missing) viewport: a new
    // pane's bars keep their own range.
    const util::Ref<ScrollBar> horizontal = util::adopt(new ScrollBar(ORIENT_HORIZONTAL, 0, 10, 0, 100));
    const util::Ref<ScrollBar> vertical = util::adopt(new ScrollBar(ORIENT_VERTICAL, 0, 10, 0, 100));
    addPart(m_scrollBars[_SCROLL_BAR_HORIZONTAL], horizontal.get(), SCROLL_PANE_LAYOUT_LOCATION_SOUTH);
    addPart(m_scrollBars[_SCROLL_BAR_VERTICAL], vertical.get(), SCROLL_PANE_LAYOUT_LOCATION_EAST);
    // The pane hears both bars from the start, so a value set on either bar moves the views.
    horizontal->addAdjustmentListener(this);
    vertical->addAdjustmentListener(this);
    // Wheel events are enabled so that processMouseWheelEvent below is reached.
    enableEvents(EVENT_MASK_MOUSE_WHEEL);
    UiManager* uiManager = GetUiManager();
    // Without a UI manager no look is installed here.
    if (0 != uiManager) {
        setUi(uiManager->getUi(*this));
    }
    // The view comes last, once the bars and listeners are in place, so the viewport made for it
    // resets the bars through updateScrollBars.
    if (0 != view) {
        setViewportView(view);
    }
}

ScrollPane::~ScrollPane()
{
    // Each bar's listener is removed before its reference is dropped, so a bar that outlives the
    // pane no longer calls back into it.
    for (ScrollBar*& scrollBar : m_scrollBars) {
        if (0 != scrollBar) {
            scrollBar->removeAdjustmentListener(this);
            util::release(scrollBar, __FILE__);
            scrollBar = 0;
        }
    }
    for (int iViewport = 0; iViewport < _VIEWPORT__count; ++iViewport) {
        Viewport*& viewport = m_viewports[iViewport];
        if (0 != viewport) {
            // Only the main viewport was given the pane as change listener (see setViewport), so
            // only it is told to forget it.
            if (_VIEWPORT_MAIN == iViewport) {
                viewport->removeChangeListener(this);
            }
            util::release(viewport, __FILE__);
            viewport = 0;
        }
    }
    for (Component*& corner : m_corners) {
        if (0 != corner) {
            util::release(corner, __FILE__);
            corner = 0;
        }
    }
}

void ScrollPane::adjustmentValueChanged(AdjustmentEvent&)
{
    // Any adjustment of either bar, whatever its kind, moves all three viewports to the bars'
    // current values.
    updateViewports();
}

void ScrollPane::stateChanged(ChangeEvent&)
{
    // Any change of the main viewport rewrites both bars, whose notifications may in turn call
    // updateViewports.
    updateScrollBars();
}

void ScrollPane::add(Component* component, unsigned int index, const void* constraints)
{
    // Null is turned away before isPart, which would otherwise match any empty slot and pass null
    // on as a child.
    if (0 == component) {
        return;
    }
    // A component already held in a slot reaches Container::add with its own index and constraint,
    // unlike any other component.
    if (isPart(component)) {
        Container::add(component, index, constraints);
        return;
    }
    // The index and constraint are dropped here; an existing main viewport is kept and only its
    // view replaced (see setViewportView).
    setViewportView(component);
}

void ScrollPane::remove(unsigned int componentNo)
{
    // Slots are searched in the order bars, viewports, corners. The first match goes through its
    // setter, which removes the child by pointer and drops the slot's reference. Only a component
    // held in no slot is removed by index.
    UTIL_ASSERT(componentNo < getComponentCount());
    const Component* child = getComponent(componentNo);
    for (int iScrollBar = 0; iScrollBar < _SCROLL_BAR__count; ++iScrollBar) {
        if (child == m_scrollBars[iScrollBar]) {
            setScrollBar(static_cast<_ScrollBar>(iScrollBar), 0);
            return;
        }
    }
    for (int iViewport = 0; iViewport < _VIEWPORT__count; ++iViewport) {
        if (child == m_viewports[iViewport]) {
            setViewport(static_cast<_Viewport>(iViewport), 0);
            return;
        }
    }
    for (int iCorner = 0; iCorner < SCROLL_PANE_CORNER__count; ++iCorner) {
        if (child == m_corners[iCorner]) {
            setCorner(static_cast<ScrollPaneCorner>(iCorner), 0);
            return;
        }
    }
    Container::remove(componentNo);
}

Viewport* ScrollPane::getViewport() const
{
    return m_viewports[_VIEWPORT_MAIN];
}

Viewport* ScrollPane::getColumnHeader() const
{
    return m_viewports[_VIEWPORT_COLUMN_HEADER];
}

Viewport* ScrollPane::getRowHeader() const
{
    return m_viewports[_VIEWPORT_ROW_HEADER];
}

ScrollBar* ScrollPane::getHorizontalScrollBar() const
{
    return m_scrollBars[_SCROLL_BAR_HORIZONTAL];
}

ScrollBar* ScrollPane::getVerticalScrollBar() const
{
    return m_scrollBars[_SCROLL_BAR_VERTICAL];
}

Component* ScrollPane::getCorner(ScrollPaneCorner corner) const
{
    UTIL_ASSERT(corner < SCROLL_PANE_CORNER__count);
    return m_corners[corner];
}

ScrollBarPolicy ScrollPane::getHorizontalScrollBarPolicy() const
{
    return m_horizontalPolicy;
}

ScrollBarPolicy ScrollPane::getVerticalScrollBarPolicy() const
{
    return m_verticalPolicy;
}

void ScrollPane::setViewport(Viewport* viewport)
{
    setViewport(_VIEWPORT_MAIN, viewport);
}

void ScrollPane::setColumnHeader(Viewport* viewport)
{
    setViewport(_VIEWPORT_COLUMN_HEADER, viewport);
}

void ScrollPane::setRowHeader(Viewport* viewport)
{
    setViewport(_VIEWPORT_ROW_HEADER, viewport);
}

void ScrollPane::setHorizontalScrollBar(ScrollBar* scrollBar)
{
    setScrollBar(_SCROLL_BAR_HORIZONTAL, scrollBar);
}

void ScrollPane::setVerticalScrollBar(ScrollBar* scrollBar)
{
    setScrollBar(_SCROLL_BAR_VERTICAL, scrollBar);
}

void ScrollPane::setCorner(ScrollPaneCorner corner, Component* component)
{
    UTIL_ASSERT(corner < SCROLL_PANE_CORNER__count);
    // Setting the same component again returns at once, so it is not taken out of the children and
    // added back at the end.
    if (component == m_corners[corner]) {
        return;
    }
    const ScrollPaneLayoutLocation location = get_corner_location(corner);
    // removePart runs first because addPart overwrites the slot without releasing what it held.
    removePart(m_corners[corner]);
    addPart(m_corners[corner], component, location);
}

void ScrollPane::setViewportView(Component* view)
{
    setViewportView(_VIEWPORT_MAIN, view);
}

void ScrollPane::setColumnHeaderView(Component* view)
{
    setViewportView(_VIEWPORT_COLUMN_HEADER, view);
}

void ScrollPane::setRowHeaderView(Component* view)
{
    setViewportView(_VIEWPORT_ROW_HEADER, view);
}

void ScrollPane::setHorizontalScrollBarPolicy(ScrollBarPolicy policy)
{
    // An unchanged policy triggers no new layout or repaint.
    if (policy == m_horizontalPolicy) {
        return;
    }
    m_horizontalPolicy = policy;
    // The policy is read by ScrollPaneLayout, so a layout pass is requested and the pane repainted
    // to show the bars' new room.
    revalidate();
    repaint();
}

void ScrollPane::setVerticalScrollBarPolicy(ScrollBarPolicy policy)
{
    if (policy == m_verticalPolicy) {
        return;
    }
    m_verticalPolicy = policy;
    revalidate();
    repaint();
}

void ScrollPane::layout()
{
    Container::layout();
    // The viewport's layout resizes the view silently, and a view whose
    // preferred size changed while the pane kept its size gives the pane no
    // other event: the bars are brought back to the view here. They notify
    // only when their range really changes.
    updateScrollBars();
}

void ScrollPane::processMouseWheelEvent(MouseWheelEvent& e)
{
    // The bar is held for the call because setValue notifies listeners, which may replace or drop
    // it.
    const util::Ref<ScrollBar> scrollBar = util::retained(m_scrollBars[_SCROLL_BAR_VERTICAL]);
    if (!scrollBar) {
        return;
    }
    switch (e.getScrollType()) {
    // Block scrolling is ignored: only unit scrolling moves the bar.
    case SCROLL_TYPE_BLOCK:
        return;
    case SCROLL_TYPE_WHEEL: {
        // Wide: a script's wheel event may carry any amounts.
        const int units = clamp_to_int(static_cast<std::int64_t>(e.getScrollAmount()) * e.getWheelRotation());
        const std::int64_t step = static_cast<std::int64_t>(scrollBar->getUnitIncrement(SCROLL_DIRECTION_DOWN)) * units;
        // The sum is done in 64 bits and clamped, so a huge step saturates at int's bounds before
        // setValue sees it.
        scrollBar->setValue(clamp_to_int(scrollBar->getValue() + step));
        return;
    }
    default:
        break;
    }
    // Any other scroll type stops the process through the assertion.
    UTIL_ASSERT(0);
}

void ScrollPane::setScrollBar(_ScrollBar scrollBar, ScrollBar* part)
{
    UTIL_ASSERT(scrollBar < _SCROLL_BAR__count);
    ScrollBar*& slot = m_scrollBars[scrollBar];
    // Reinstalling the bar already in the slot does nothing, so the pane stays registered on it
    // once.
    if (part == slot) {
        return;
    }
    // The old bar stops notifying the pane before it leaves, so its later changes no longer move
    // the views.
    if (0 != slot) {
        slot->removeAdjustmentListener(this);
        removePart(slot);
    }
    addPart(slot, part,
            _SCROLL_BAR_HORIZONTAL == scrollBar ? SCROLL_PANE_LAYOUT_LOCATION_SOUTH : SCROLL_PANE_LAYOUT_LOCATION_EAST);
    if (0 != part) {
        part->addAdjustmentListener(this);
    }
    // Both bars are reset from the main viewport, so a newly installed bar shows the current range
    // rather than its own.
    updateScrollBars();
}

void ScrollPane::setViewport(_Viewport viewport, Viewport* part)
{
    UTIL_ASSERT(viewport < _VIEWPORT__count);
    Viewport*& slot = m_viewports[viewport];
    // Reinstalling the same viewport does nothing, keeping a single change listener on the main
    // one.
    if (part == slot) {
        return;
    }
    if (0 != slot) {
        // Only the main viewport is heard, so only its listener is removed.
        if (_VIEWPORT_MAIN == viewport) {
            slot->removeChangeListener(this);
        }
        removePart(slot);
    }
    // The location starts at the centre; an index outside the three viewports stops the process in
    // the default branch.
    ScrollPaneLayoutLocation location = SCROLL_PANE_LAYOUT_LOCATION_CENTER;
    switch (viewport) {
    case _VIEWPORT_COLUMN_HEADER:
        location = SCROLL_PANE_LAYOUT_LOCATION_WEST;
        break;
    case _VIEWPORT_MAIN:
        location = SCROLL_PANE_LAYOUT_LOCATION_CENTER;
        break;
    case _VIEWPORT_ROW_HEADER:
        location = SCROLL_PANE_LAYOUT_LOCATION_NORTH;
        break;
    default:
        UTIL_ASSERT(0);
        break;
    }
    addPart(slot, part, location);
    // Only the main viewport drives the bars, so the header viewports are added without a
    // listener.
    if (0 != part && _VIEWPORT_MAIN == viewport) {
        part->addChangeListener(this);
    }
    // The bars are reset even when the main viewport was removed; they then get the range 0 to 0.
    updateScrollBars();
}

void ScrollPane::setViewportView(_Viewport viewport, Component* view)
{
    Viewport* current = m_viewports[viewport];
    if (0 != current) {
        // An existing viewport is reused: only its view changes, and a null view empties it
        // without removing the viewport.
        if (view != current->getView()) {
            current->setView(view);
        }
        return;
    }
    // Without a viewport a non-null view gets a new one; the Ref holds it only for this call,
    // while the slot keeps its own count through addPart.
    if (0 != view) {
        const util::Ref<Viewport> made = util::adopt(new Viewport(view));
        setViewport(viewport, made.get());
    }
}

template <typename Part>
void ScrollPane::addPart(Part*& slot, Part* part, int location)
{
    // The slot is written even for null, so a null part leaves the slot empty and adds no child.
    slot = part;
    if (0 != part) {
        util::retain(part, __FILE__);
        // The layout reads the location through the constraint.
        Container::add(part, getComponentCount(), &location);
    }
}

template <typename Part>
void ScrollPane::removePart(Part*& slot)
{
    Part* part = slot;
    slot = 0;
    if (0 != part) {
        Container::remove(part);
        util::release(part, __FILE__);
    }
}

bool ScrollPane::isPart(const Component* component) const
{
    // Each slot array is searched by pointer; a null component matches any empty slot, which is
    // why add filters null first.
    return std::find(std::begin(m_scrollBars), std::end(m_scrollBars), component) != std::end(m_scrollBars) ||
           std::find(std::begin(m_viewports), std::end(m_viewports), component) != std::end(m_viewports) ||
           std::find(std::begin(m_corners), std::end(m_corners), component) != std::end(m_corners);
}

void ScrollPane::updateScrollBars()
{
    // With no main viewport the rectangle and size stay zero, so each bar gets minimum 0, maximum
    // 0, value 0, extent 0 and a block increment of 1.
    Rectangle rect(0.0, 0.0, 0.0, 0.0);
    Dimension size(0.0, 0.0);
    const Viewport* viewport = m_viewports[_VIEWPORT_MAIN];
    if (0 != viewport) {
        rect = viewport->getViewRect();
        size = viewport->getViewSize();
    }
    // Each change of a bar moves the views at once, and an adjustment
    // listener may replace or drop a bar meanwhile: each bar is held while
    // it is set.
    const util::Ref<ScrollBar> horizontal = util::retained(m_scrollBars[_SCROLL_BAR_HORIZONTAL]);
    if (horizontal) {
        // For example, a view of 1000 by 400 seen through a rectangle at x 200 of width 300 gives
        // the horizontal bar the range 0 to 1000, value 200, extent 300 and a block increment of
        // 300.
        horizontal->setMinimum(0);
        horizontal->setMaximum(size.getWidth());
        horizontal->setValue(rect.getX());
        horizontal->setVisibleAmount(rect.getWidth());
        horizontal->setBlockIncrement(std::max(1, rect.getWidth()));
    }
    const util::Ref<ScrollBar> vertical = util::retained(m_scrollBars[_SCROLL_BAR_VERTICAL]);
    if (vertical) {
        vertical->setMinimum(0);
        vertical->setMaximum(size.getHeight());
        vertical->setValue(rect.getY());
        vertical->setVisibleAmount(rect.getHeight());
        vertical->setBlockIncrement(std::max(1, rect.getHeight()));
    }
}

void ScrollPane::updateViewports()
{
    // A missing bar leaves its coordinate at 0.
    Point position(0.0, 0.0);
    if (0 != m_scrollBars[_SCROLL_BAR_HORIZONTAL]) {
        position.x = m_scrollBars[_SCROLL_BAR_HORIZONTAL]->getValue();
    }
    if (0 != m_scrollBars[_SCROLL_BAR_VERTICAL]) {
        position.y = m_scrollBars[_SCROLL_BAR_VERTICAL]->getValue();
    }
    // A change listener of a viewport may replace or drop viewports: each
    // is held while it moves.
    const util::Ref<Viewport> main = util::retained(m_viewports[_VIEWPORT_MAIN]);
    const util::Ref<Viewport> columnHeader = util::retained(m_viewports[_VIEWPORT_COLUMN_HEADER]);
    const util::Ref<Viewport> rowHeader = util::retained(m_viewports[_VIEWPORT_ROW_HEADER]);
    if (main) {
        const Rectangle rect = main->getViewRect();
        // The request keeps the visible width and height and asks for the bars' position on both
        // axes.
        main->scrollRectToVisible(Rectangle(position.x, position.y, rect.width, rect.height));
    }
    // The column header (left) follows the vertical bar only, the row
    // header (top) the horizontal bar only.
    if (columnHeader) {
        const Rectangle rect = columnHeader->getViewRect();
        // The rectangle starts at x 0 and spans Dimension::MAX_WIDTH, so only its y, taken from
        // the vertical bar, varies between calls.
        columnHeader->scrollRectToVisible(Rectangle(0.0, position.y, Dimension::MAX_WIDTH, rect.height));
    }
    if (rowHeader) {
        const Rectangle rect = rowHeader->getViewRect();
        rowHeader->scrollRectToVisible(Rectangle(position.x, 0.0, rect.width, Dimension::MAX_HEIGHT));
    }
}

}
