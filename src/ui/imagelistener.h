#ifndef UI_IMAGELISTENER_H
#define UI_IMAGELISTENER_H

#include "ui/enumerations.h"

namespace ui {

class Image;

// Told about changes of an image's size or pixels. The toolkit itself sends
// no updates; scripts do.
class ImageListener {
public:
    virtual bool imageUpdate(Image* image, ImageUpdateType type, int x, int y, int width, int height) = 0;
};

}

#endif
