#ifndef PLATFORM_VIEW_NSVIEW_H
#define PLATFORM_VIEW_NSVIEW_H

#include "runloop/NSObject.h"
#include "view/NSGeometry.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

// AppKit's view: a frame in the superview's coordinates, a place in a view
// hierarchy and a window, coordinate conversion (flipped or not), redraw
// requests served from the main run loop, focus for drawing, the responder
// methods a window sends events to, and, for GL contexts, the image a
// context presented last (what the screen would show).
//
// Everything but focus, canDraw, the frame and the presented image belongs to
// the main thread.

class NSEvent;
class NSWindow;

// Posted by a view with itself as the object: at every setFrame, and when
// the view's place on the screen changes (its window moves).
extern const char* const NSViewFrameDidChangeNotification;
extern const char* const NSViewGlobalFrameDidChangeNotification;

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
    // initWithFrame:. A new view has retain count 1, no superview and no
    // window.
    explicit NSView(NSRect frame);

    // Geometry ---------------------------------------------------------------
    NSRect frame() const;
    // Sets the frame and posts NSViewFrameDidChangeNotification at once,
    // also when the frame stays the same.
    virtual void setFrame(NSRect frame);
    // (0, 0) and the frame's size.
    NSRect bounds() const;
    // A flipped view's y axis points down from its top edge.
    virtual bool isFlipped() const;
    // convertPoint:fromView: and convertPoint:toView:; a null view stands for
    // the window's base coordinates (origin at the bottom left of the
    // window's content, y up). The two are inverses of each other.
    NSPoint convertPointFromView(NSPoint point, const NSView* view) const;
    NSPoint convertPointToView(NSPoint point, const NSView* view) const;
    // The frontmost deepest view at the point, given in the superview's
    // coordinates (the window's for a content view), or null outside.
    NSView* hitTest(NSPoint point);

    // Hierarchy ----------------------------------------------------------------
    NSView* superview() const { return m_superview; }
    // Not retained; null outside a window. Any thread.
    NSWindow* window() const { return m_window.load(); }
    const std::vector<NSView*>& subviews() const { return m_subviews; }
    // Retains the view, which leaves its old superview (or window) first and
    // joins this view's window; the view then needs display.
    void addSubview(NSView* view);
    // Leaves the superview (or, for a content view, the window) and is
    // released by it.
    void removeFromSuperview();
    // Told, for the view and each view below it, before the window changes
    // (the new window may be null), and after it changed.
    virtual void viewWillMoveToWindow(NSWindow* newWindow);
    virtual void viewDidMoveToWindow();

    // Drawing ------------------------------------------------------------------
    // setNeedsDisplay:. A view that can draw is displayed (lockFocus,
    // drawRect:, unlockFocus) by one call queued on the main run loop, however
    // often it is marked meanwhile; a view that cannot draw yet is displayed
    // once it can (it joins a visible window, or its window is shown).
    virtual void setNeedsDisplay(bool flag);
    bool needsDisplay() const { return m_needsDisplay.load(); }
    // Displays the view now when it needs it and can draw.
    void displayIfNeeded();
    virtual void drawRect(NSRect rect);
    // Focus is a recursive lock of the view's own; drawing into the view,
    // from any thread, happens between lockFocus and unlockFocus.
    virtual void lockFocus();
    virtual void unlockFocus();
    // Takes the focus lock when the view can draw, without calling an
    // override of lockFocus; true when it did (unlockFocus follows).
    bool lockFocusIfCanDraw();
    // In a window that is on screen.
    bool canDraw() const;
    virtual bool isOpaque() const;
    virtual bool wantsDefaultClipping() const;

    // Responder --------------------------------------------------------------
    // What the window sends; a view that does not override them ignores the
    // event.
    virtual bool acceptsFirstResponder() const;
    virtual bool canBecomeKeyView() const;
    virtual bool acceptsFirstMouse(NSEvent* event) const;
    virtual void mouseDown(NSEvent* event);
    virtual void mouseUp(NSEvent* event);
    virtual void mouseDragged(NSEvent* event);
    virtual void rightMouseDown(NSEvent* event);
    virtual void rightMouseUp(NSEvent* event);
    virtual void rightMouseDragged(NSEvent* event);
    virtual void otherMouseDown(NSEvent* event);
    virtual void otherMouseUp(NSEvent* event);
    virtual void otherMouseDragged(NSEvent* event);
    virtual void mouseMoved(NSEvent* event);
    virtual void scrollWheel(NSEvent* event);
    virtual void keyDown(NSEvent* event);
    virtual void keyUp(NSEvent* event);

    // Presented image ------------------------------------------------------------
    // Stand-in only: the last presented frame, and how many there were.
    void copyPresentedImage(ViewImage* image) const;
    unsigned long long getPresentedFrameCount() const;

    // For GL contexts: the view's link, and the hand-over of a frame (the
    // view takes the pixels and gives back its previous buffer for reuse).
    std::shared_ptr<ViewLink> getLink() const { return m_link; }
    void present(int width, int height, std::vector<unsigned char>* rgba);

protected:
    // dealloc: releases the subviews.
    ~NSView() override;

private:
    friend class NSWindow;

    // From this view's coordinates to the window's base coordinates and back.
    NSPoint toBase(NSPoint point) const;
    NSPoint fromBase(NSPoint point) const;
    NSPoint fromSuperview(NSPoint point) const;
    // Moves the view and the views below it to the window, telling them.
    void moveToWindow(NSWindow* window);
    void willMoveToWindow(NSWindow* window);
    void setWindow(NSWindow* window);
    void didMoveToWindow();
    void scheduleDisplay();
    void postGlobalFrameChange();

    mutable std::mutex m_mutex;
    NSRect m_frame;
    ViewImage m_presented;
    std::shared_ptr<ViewLink> m_link;
    std::recursive_mutex m_focus;
    std::atomic<NSWindow*> m_window;
    NSView* m_superview;
    std::vector<NSView*> m_subviews;
    std::atomic<bool> m_needsDisplay;
    std::atomic<bool> m_displayQueued;
};

#endif
