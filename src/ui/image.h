/*
 * Declares the counted image base. Listener registration is implemented here over a listener list,
 * while flushing, size and the pixel producer are left to subclasses.
 */
#ifndef UI_IMAGE_H
#define UI_IMAGE_H

#include "ui/imagelistener.h"
#include "util/listenerlist.h"
#include "util/refcount.h"

namespace ui {

class ImageProducer;

// A counted picture that hands its pixels to consumers through its producer.
class Image : public util::RefCount {
public:
    void addImageListener(ImageListener* listener);
    void removeImageListener(const ImageListener* listener);
    bool isImageListener(const ImageListener* listener) const;
    unsigned int getImageListenerCount() const;
    ImageListener* getImageListener(unsigned int index) const;

    virtual void flush() = 0;
    virtual int getHeight() const = 0;
    virtual ImageProducer* getSource() const = 0;
    virtual int getWidth() const = 0;

private:
    util::ListenerList<ImageListener> m_imageListeners;
};

}

#endif
