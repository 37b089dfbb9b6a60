#ifndef UI_IMAGECONSUMER_H
#define UI_IMAGECONSUMER_H

#include "ui/enumerations.h"

namespace ui {

class ColorModel;

// Receives an image from its producer: colour model, size and hints, then the
// pixels in blocks, then the completion status.
class ImageConsumer {
public:
    virtual ~ImageConsumer() {}

    virtual void imageComplete(ImageStatus status) = 0;
    virtual void setColorModel(const ColorModel& model) = 0;
    virtual void setDimensions(int width, int height) = 0;
    virtual void setHints(int hints) = 0;
    // A block of width x height pixels at (x, y); its rows lie scansize bytes
    // apart, starting offset bytes after pixels.
    virtual void setPixels(int x, int y, int width, int height, const ColorModel& model,
                           const void* pixels, int offset, int scansize) = 0;
};

}

#endif
