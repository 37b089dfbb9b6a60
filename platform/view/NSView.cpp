#include "view/NSView.h"

#include <utility>

NSView::NSView(NSRect frame)
    : m_frame(frame)
    , m_link(std::make_shared<ViewLink>())
{
    m_link->view = this;
}

NSView::~NSView()
{
    // Waits for a context that is reading the frame or presenting.
    std::lock_guard<std::mutex> guard(m_link->mutex);
    m_link->view = 0;
}

NSRect NSView::frame() const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_frame;
}

void NSView::setFrame(NSRect frame)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_frame = frame;
}

void NSView::copyPresentedImage(ViewImage* image) const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    *image = m_presented;
}

unsigned long long NSView::getPresentedFrameCount() const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_presented.frameCount;
}

void NSView::present(int width, int height, std::vector<unsigned char>* rgba)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_presented.width = width;
    m_presented.height = height;
    m_presented.rgba.swap(*rgba);
    ++m_presented.frameCount;
}
