#ifndef UI_INSETS_H
#define UI_INSETS_H

namespace ui {

// Four integer margins, always in the order top, left, bottom, right.
class Insets {
public:
    Insets(int top, int left, int bottom, int right)
        : top(top)
        , left(left)
        , bottom(bottom)
        , right(right)
    {
    }

    bool operator==(const Insets& other) const
    {
        return top == other.top && left == other.left && bottom == other.bottom && right == other.right;
    }
    bool operator!=(const Insets& other) const { return !(*this == other); }

    int top;
    int left;
    int bottom;
    int right;
};

}

#endif
