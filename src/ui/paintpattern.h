#ifndef UI_PAINTPATTERN_H
#define UI_PAINTPATTERN_H

namespace ui {

class Color;

// What fills shapes: evaluated per vertex at drawing coordinates, before the
// origin is added.
class PaintPattern {
public:
    virtual ~PaintPattern() {}

    // A new heap copy of the same kind, owned by the caller.
    virtual PaintPattern* clone() const = 0;
    virtual Color getColor(double x, double y) const = 0;
};

}

#endif
