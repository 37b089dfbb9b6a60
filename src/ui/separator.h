#ifndef UI_SEPARATOR_H
#define UI_SEPARATOR_H

#include "ui/component.h"

namespace ui {

enum SeparatorOrientation {
    SEPARATOR_ORIENTATION_HORIZONTAL = 0,
    SEPARATOR_ORIENTATION_VERTICAL = 1,
    SEPARATOR_ORIENTATION__count = 2
};

// A one-pixel line between items, drawn by SeparatorUi across the
// separator's width (horizontal) or down its height (vertical), inside its
// insets.
class Separator : public Component {
public:
    // The orientation is stored as given; the delegate refuses one outside
    // the enumeration.
    explicit Separator(SeparatorOrientation orientation);
    ~Separator() override;

    SeparatorOrientation getOrientation() const;
    void setOrientation(SeparatorOrientation orientation);

private:
    SeparatorOrientation m_orientation;
};

}

#endif
