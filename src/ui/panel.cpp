/*
 * Sets up a panel with the delegate the UI manager gives, when there is a manager, and a 5-pixel
 * empty border. It keeps a counted reference to the background image from setBackgroundImage until
 * the image is replaced or the panel is destroyed.
 */
#include "ui/panel.h"

#include "ui/emptyborder.h"
#include "ui/image.h"
#include "ui/initialize.h"
#include "ui/uimanager.h"
#include "util/ref.h"

namespace ui {

Panel::Panel()
    : Container(0)
    , m_backgroundImage(0)
{
    UiManager* uiManager = GetUiManager();
    if (0 != uiManager) {
        setUi(uiManager->getUi(*this));
    }
    const util::Ref<EmptyBorder> border = util::adopt(new EmptyBorder(5, 5, 5, 5));
    setBorder(border.get());
}

Panel::~Panel()
{
    if (0 != m_backgroundImage) {
        util::release(m_backgroundImage, __FILE__);
        m_backgroundImage = 0;
    }
}

Image* Panel::getBackgroundImage() const
{
    return m_backgroundImage;
}

void Panel::setBackgroundImage(Image* image)
{
    if (image == m_backgroundImage) {
        return;
    }
    if (0 != image) {
        util::retain(image, __FILE__);
    }
    // The field already holds the new image when the old one is released.
    Image* const oldImage = m_backgroundImage;
    m_backgroundImage = image;
    if (0 != oldImage) {
        util::release(oldImage, __FILE__);
    }
}

}
