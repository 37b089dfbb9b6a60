#ifndef UI_IMAGEICON_H
#define UI_IMAGEICON_H

#include "ui/icon.h"

namespace ui {

class Image;

// An icon that shows an image at its own size. It holds a counted reference
// to the image for its whole life.
class ImageIcon : public Icon {
public:
    // The image must not be null.
    explicit ImageIcon(Image* image);
    ~ImageIcon() override;

    int getHeight() const override;
    int getWidth() const override;
    void paint(Graphics& g, int x, int y) const override;

private:
    Image* m_image;
};

}

#endif
