#ifndef HOST_VIEW_H
#define HOST_VIEW_H

// The plug-in's Cocoa view, as a host shows it: the class its Cocoa UI
// property names, from the bundle it names, made with alloc and init; the
// view it makes retained, then shown in a window of its frame. The main run
// loop runs on a clock that follows the audio, and the display refresh is
// stepped by hand, so that the view polls and presents as it would while the
// audio plays. Made after the instance is initialised; gone before it closes.

#include "au/AudioUnit.h"
#include "runloop/NSObject.h"

#include <memory>
#include <string>

class NSView;
class NSWindow;

namespace host {

class View {
public:
    View(AudioUnit unit, double rate);
    View(const View&) = delete;
    View& operator=(const View&) = delete;
    // Window, view and factory go, and then what the view's panel left to the
    // run loop (a repaint waiting for its turn).
    ~View();

    // What follows an audio block of nFrames: the block's time on the main
    // run loop, then one display refresh.
    void advance(unsigned nFrames);

    // The frame the view presented last, as a PNG file.
    void writePng(const std::string& path) const;

private:
    struct Release {
        void operator()(NSObject* object) const { object->release(); }
    };

    const double m_rate;
    std::unique_ptr<NSObject, Release> m_factory;
    std::unique_ptr<NSView, Release> m_view;
    std::unique_ptr<NSWindow, Release> m_window;
};

}

#endif
