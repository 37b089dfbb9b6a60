#ifndef UI_SCROLLPANE_H
#define UI_SCROLLPANE_H

#include "ui/container.h"
#include "ui/enumerations.h"
#include "ui/listeners.h"

namespace ui {

class ScrollBar;
class Viewport;

// A main viewport in the centre, two scroll bars on the right and bottom
// edges, an optional header strip along the top (the row header, which
// follows the horizontal bar only) and one along the left (the column
// header, which follows the vertical bar only), and four corner components
// that are held but never laid out. Each part is held twice: in its slot
// and as a child. Moving a bar moves the views; a change of the main view's
// position, size or extent resets the bars, and so does every layout pass
// of the pane, so the bars also follow a view whose preferred size
// changed. Any other component added becomes the main view. The wheel
// scrolls the vertical bar by its unit increment.
//
// The listeners of the parts may replace or drop parts while they are
// told. Main thread only.
class ScrollPane : public AdjustmentListener, public ChangeListener, public Container {
public:
    // A non-null view becomes the main view. The policies are not used: a
    // new pane's bars take room as needed.
    explicit ScrollPane(Component* view = 0, ScrollBarPolicy verticalPolicy = SCROLL_BAR_POLICY_ALWAYS,
                        ScrollBarPolicy horizontalPolicy = SCROLL_BAR_POLICY_ALWAYS);
    ~ScrollPane() override;

    // Hears the bars.
    void adjustmentValueChanged(AdjustmentEvent& event) override;
    // Hears the main viewport.
    void stateChanged(ChangeEvent& event) override;
    // Null does nothing; a part of the pane is added as a child; any other
    // component becomes the main view, whatever the index and constraint.
    void add(Component* component, unsigned int index, const void* constraints) override;
    // Removing a part clears it from its slot, as its setter with null does.
    void remove(unsigned int componentNo) override;
    using Container::add;
    using Container::remove;

    // Each may be null.
    Viewport* getViewport() const;
    Viewport* getColumnHeader() const;
    Viewport* getRowHeader() const;
    ScrollBar* getHorizontalScrollBar() const;
    ScrollBar* getVerticalScrollBar() const;
    Component* getCorner(ScrollPaneCorner corner) const;
    ScrollBarPolicy getHorizontalScrollBarPolicy() const;
    ScrollBarPolicy getVerticalScrollBarPolicy() const;

    // Install a part, or with null remove it.
    void setViewport(Viewport* viewport);
    void setColumnHeader(Viewport* viewport);
    void setRowHeader(Viewport* viewport);
    void setHorizontalScrollBar(ScrollBar* scrollBar);
    void setVerticalScrollBar(ScrollBar* scrollBar);
    void setCorner(ScrollPaneCorner corner, Component* component);
    // Show the component in that viewport, making the viewport when there
    // is none (a null component then makes nothing).
    void setViewportView(Component* view);
    void setColumnHeaderView(Component* view);
    void setRowHeaderView(Component* view);
    // Any value is stored; one outside the enumeration stops the process
    // when the layout meets it.
    void setHorizontalScrollBarPolicy(ScrollBarPolicy policy);
    void setVerticalScrollBarPolicy(ScrollBarPolicy policy);

protected:
    void layout() override;
    void processMouseWheelEvent(MouseWheelEvent& e) override;

private:
    enum _ScrollBar {
        _SCROLL_BAR_HORIZONTAL = 0,
        _SCROLL_BAR_VERTICAL = 1,
        _SCROLL_BAR__count = 2
    };
    enum _Viewport {
        _VIEWPORT_COLUMN_HEADER = 0,
        _VIEWPORT_MAIN = 1,
        _VIEWPORT_ROW_HEADER = 2,
        _VIEWPORT__count = 3
    };

    void setScrollBar(_ScrollBar scrollBar, ScrollBar* part);
    void setViewport(_Viewport viewport, Viewport* part);
    void setViewportView(_Viewport viewport, Component* view);
    // Stores the part in its slot, counted, and adds it as a child at its
    // place in the layout.
    template <typename Part>
    void addPart(Part*& slot, Part* part, int location);
    // Clears the slot first, so that remove does not meet the part again,
    // then takes the part out of the children and drops the slot's
    // reference.
    template <typename Part>
    void removePart(Part*& slot);
    bool isPart(const Component* component) const;
    // Sets the bars' ranges from the main viewport.
    void updateScrollBars();
    // Moves the views to the bars' values.
    void updateViewports();

    ScrollBar* m_scrollBars[_SCROLL_BAR__count];
    Viewport* m_viewports[_VIEWPORT__count];
    Component* m_corners[SCROLL_PANE_CORNER__count];
    ScrollBarPolicy m_horizontalPolicy;
    ScrollBarPolicy m_verticalPolicy;
};

}

#endif
