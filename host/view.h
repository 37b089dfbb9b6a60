#ifndef HOST_VIEW_H
#define HOST_VIEW_H

// The plug-in's Cocoa view, as a host shows it: the class its Cocoa UI
// property names, from the bundle it names, made with alloc and init; the
// view it makes retained, then shown in a window of its frame. Made after
// the instance is initialised; gone before it closes.
//
// The view lives on a clock of its own: the main run loop's clock stands
// still but for the view's refreshes, each of which moves it on by one
// refresh period of the screen, fires the view's timers whose dates that
// passes, and lets the display refresh once, which draws a frame only when
// the view recorded a new one. The render loop calls for a refresh at the
// screen's pace in wall-clock time (render.h).

#include "au/AudioUnit.h"
#include "runloop/NSObject.h"

#include <memory>
#include <string>

class NSView;
class NSWindow;

namespace host {

class View {
public:
    // The screen's refresh period, and how long the view runs on after the
    // audio's end: long enough for a view that polls its readings 30 times
    // a second to poll the last ones and present them.
    static constexpr double REFRESH_PERIOD = 1.0 / 60.0;
    static constexpr double AFTER_END = 0.1;

    explicit View(AudioUnit unit);
    View(const View&) = delete;
    View& operator=(const View&) = delete;
    // Window, view and factory go, and then what the view's panel left to the
    // run loop (a repaint waiting for its turn).
    ~View();

    // One refresh: the view's clock moves on by a refresh period, its timers
    // that fall due run, and the display refreshes once.
    void refresh();
    // After the audio's last block: refreshes for AFTER_END of the view's
    // clock, one after the other, so that the last frame shows the end.
    void runAfterEnd();

    // The refreshes so far, and the frames the view presented.
    unsigned long long refreshCount() const { return m_refreshes; }
    unsigned long long frameCount() const;

    // The frame the view presented last, as a PNG file (image.h).
    void writePng(const std::string& path) const;

private:
    struct Release {
        void operator()(NSObject* object) const { object->release(); }
    };

    unsigned long long m_refreshes = 0;
    std::unique_ptr<NSObject, Release> m_factory;
    std::unique_ptr<NSView, Release> m_view;
    std::unique_ptr<NSWindow, Release> m_window;
};

}

#endif
