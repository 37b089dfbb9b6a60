/*
 * Listener bookkeeping of an image; each call passes straight to the image's listener list.
 */
#include "ui/image.h"

namespace ui {

void Image::addImageListener(ImageListener* listener)
{
    m_imageListeners.addListener(listener);
}

void Image::removeImageListener(const ImageListener* listener)
{
    m_imageListeners.removeListener(listener);
}

bool Image::isImageListener(const ImageListener* listener) const
{
    return m_imageListeners.containsListener(listener);
}

unsigned int Image::getImageListenerCount() const
{
    return m_imageListeners.count();
}

ImageListener* Image::getImageListener(unsigned int index) const
{
    // Index order is the list's order; the list decides what happens when the index is out of
    // range.
    return m_imageListeners.at(index);
}

}
