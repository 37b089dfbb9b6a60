#ifndef UI_EMPTYBORDER_H
#define UI_EMPTYBORDER_H

#include "ui/border.h"

namespace ui {

// Reserves space around a component and paints nothing.
class EmptyBorder : public Border {
public:
    explicit EmptyBorder(const Insets& insets);
    EmptyBorder(int top, int left, int bottom, int right);
    ~EmptyBorder() override;

    Insets getBorderInsets(const Component& component) const override;

private:
    Insets m_insets;
};

}

#endif
