/*
 * Icon over one image. The constructor retains the image and the destructor releases it, so size
 * and painting go to an image the icon still holds.
 */
#include "ui/imageicon.h"

#include "ui/graphics.h"
#include "ui/image.h"
#include "util/assert.h"

namespace ui {

ImageIcon::ImageIcon(Image* image)
    : m_image(image)
{
    UTIL_ASSERT(0 != image);
    util::retain(m_image, __FILE__);
}

ImageIcon::~ImageIcon()
{
    util::release(m_image, __FILE__);
}

int ImageIcon::getHeight() const
{
    return m_image->getHeight();
}

int ImageIcon::getWidth() const
{
    return m_image->getWidth();
}

void ImageIcon::paint(Graphics& g, int x, int y) const
{
    // Drawn at the image's own size; the graphics object adds its origin to (x, y).
    g.drawImage(m_image, x, y);
}

}
