#ifndef UI_IMAGEPRODUCER_H
#define UI_IMAGEPRODUCER_H

#include "ui/imageconsumer.h"

#include <vector>

namespace ui {

// Sends an image to its consumers; owned by the image. Consumers are not
// owned and each is registered at most once.
class ImageProducer {
public:
    ImageProducer() = default;
    ImageProducer(const ImageProducer&) = delete;
    ImageProducer& operator=(const ImageProducer&) = delete;
    virtual ~ImageProducer();
    virtual void produce() = 0;

    void addConsumer(ImageConsumer* consumer);
    void removeConsumer(const ImageConsumer* consumer);
    bool isConsumer(const ImageConsumer* consumer) const;
    unsigned int getConsumerCount() const { return static_cast<unsigned int>(m_consumers.size()); }
    ImageConsumer* getConsumer(unsigned int index) const;

protected:
    std::vector<ImageConsumer*> m_consumers;
};

}

#endif
