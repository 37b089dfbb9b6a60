#ifndef UI_BORDER_H
#define UI_BORDER_H

#include "ui/insets.h"
#include "util/refcount.h"

namespace ui {

class Component;
class Graphics;

// Supplies a component's insets and paints around it after the component
// has painted itself. A border may be shared by several components.
class Border : public util::RefCount {
public:
    Border();
    ~Border() override;

    virtual Insets getBorderInsets(const Component& component) const;
    virtual bool isBorderOpaque() const;
    virtual void paintBorder(const Component& component, Graphics& g, int x, int y, int width,
                             int height) const;
};

}

#endif
