#include "ui/image.h"

#include "util/assert.h"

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
    return static_cast<unsigned int>(m_imageListeners.m_listeners.size());
}

ImageListener* Image::getImageListener(unsigned int index) const
{
    UTIL_ASSERT(index < getImageListenerCount());
    return m_imageListeners.m_listeners[index];
}

}
