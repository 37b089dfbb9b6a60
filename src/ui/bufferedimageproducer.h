#ifndef UI_BUFFEREDIMAGEPRODUCER_H
#define UI_BUFFEREDIMAGEPRODUCER_H

#include "ui/imageproducer.h"

namespace ui {

class BufferedImage;

// Sends a buffered image to each consumer synchronously, one block per tile.
class BufferedImageProducer : public ImageProducer {
public:
    explicit BufferedImageProducer(BufferedImage* image);

    void produce() override;

private:
    BufferedImage* m_image;
};

}

#endif
