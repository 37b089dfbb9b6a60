#ifndef UI_PANEL_H
#define UI_PANEL_H

#include "ui/container.h"

namespace ui {

class Image;

// The plain general-purpose container: a 5-pixel empty border and an
// optional background image, which its delegate draws unscaled at the top
// left. The panel holds a counted reference to the image.
class Panel : public Container {
public:
    Panel();
    ~Panel() override;

    Image* getBackgroundImage() const;
    // Requests no repaint: whoever changes the image of a shown panel
    // repaints it.
    void setBackgroundImage(Image* image);

private:
    Image* m_backgroundImage;
};

}

#endif
