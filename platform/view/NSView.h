#ifndef PLATFORM_VIEW_NSVIEW_H
#define PLATFORM_VIEW_NSVIEW_H

#include "runloop/NSObject.h"

#include <memory>
#include <mutex>
#include <vector>

// The start of AppKit's view: a frame in the superview's coordinates, which
// the drawable of an attached GL context follows at its next update, and the
// image the context presented last (what the screen would show).

struct NSPoint {
    double x;
    double y;
};

struct NSSize {
    double width;
    double height;
};

struct NSRect {
    NSPoint origin;
    NSSize size;
};

inline NSRect NSMakeRect(double x, double y, double width, double height)
{
    return NSRect{NSPoint{x, y}, NSSize{width, height}};
}

inline bool NSEqualRects(const NSRect& a, const NSRect& b)
{
    return a.origin.x == b.origin.x && a.origin.y == b.origin.y && a.size.width == b.size.width
           && a.size.height == b.size.height;
}

// A presented frame: RGBA bytes, rows from the top, `width * 4` bytes each.
struct ViewImage {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;
    // How many frames the view has been given so far, this one included.
    unsigned long long frameCount = 0;
};

// What a GL context keeps of its view: the view, or null once the view is
// gone. Its mutex is held while the context reads the view's frame or
// presents into it, so a view is never destroyed in the middle of either.
struct ViewLink {
    std::mutex mutex;
    class NSView* view;
};

class NSView : public NSObject {
public:
    // initWithFrame:. A new view has retain count 1.
    explicit NSView(NSRect frame);

    NSRect frame() const;
    virtual void setFrame(NSRect frame);

    // Stand-in only: the last presented frame, and how many there were.
    void copyPresentedImage(ViewImage* image) const;
    unsigned long long getPresentedFrameCount() const;

    // For GL contexts: the view's link, and the hand-over of a frame (the
    // view takes the pixels and gives back its previous buffer for reuse).
    std::shared_ptr<ViewLink> getLink() const { return m_link; }
    void present(int width, int height, std::vector<unsigned char>* rgba);

protected:
    ~NSView() override;

private:
    mutable std::mutex m_mutex;
    NSRect m_frame;
    ViewImage m_presented;
    std::shared_ptr<ViewLink> m_link;
};

#endif
