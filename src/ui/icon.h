#ifndef UI_ICON_H
#define UI_ICON_H

#include "util/refcount.h"

namespace ui {

class Graphics;

// A fixed-size picture that labels, buttons and dials show unscaled. Icons
// are counted and may be shared by components of the main thread.
class Icon : public util::RefCount {
public:
    Icon();
    ~Icon() override;

    virtual int getHeight() const = 0;
    virtual int getWidth() const = 0;
    // Draws the icon with its top-left corner at (x, y) in the graphics'
    // coordinates.
    virtual void paint(Graphics& g, int x, int y) const = 0;
};

}

#endif
