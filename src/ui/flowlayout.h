#ifndef UI_FLOWLAYOUT_H
#define UI_FLOWLAYOUT_H

#include "ui/enumerations.h"
#include "ui/layoutmanager.h"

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
    HorizontalAlignment m_alignment;
    int m_horizontalGap;
    int m_verticalGap;
};

}

#endif
