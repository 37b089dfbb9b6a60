#ifndef UI_FLOWLAYOUT_H
#define UI_FLOWLAYOUT_H

#include "ui/enumerations.h"
#include "ui/layoutmanager.h"

#include <utility>
#include <vector>

namespace ui {

// Lines the visible children up from left to right in index order and starts
// a new line when the next child does not fit. The default of every
// container.
class FlowLayout : public LayoutManager {
public:
    FlowLayout();
    ~FlowLayout() override;

    Dimension getMinimumSize(const Container& container) const override;
    Dimension getPreferredSize(const Container& container) const override;
    void layoutContainer(Container& container) const override;

    HorizontalAlignment getAlignment() const;
    void setAlignment(HorizontalAlignment alignment);
    int getHorizontalGap() const;
    void setHorizontalGap(int gap);
    int getVerticalGap() const;
    void setVerticalGap(int gap);

    // Fills line with the visible children of the line that starts at index
    // first and reports its width and height; returns the index of the first
    // child not taken (the child count when all are taken).
    unsigned int getLine(const Container& container, unsigned int first, std::vector<Component*>& line,
                         double& width, double& height) const;

private:
    // getLine within one layout pass, which gives the line's children with
    // their preferred sizes. `asked` holds the preferred sizes of the
    // children asked so far in the pass, by index (an invisible child's is
    // never asked): the child that ends a line is not asked again when it
    // begins the next.
    unsigned int getLine(const Container& container, unsigned int first, std::vector<Dimension>& asked,
                         std::vector<std::pair<Component*, Dimension>>& line, double& width, double& height) const;

    HorizontalAlignment m_alignment;
    int m_horizontalGap;
    int m_verticalGap;
};

}

#endif
