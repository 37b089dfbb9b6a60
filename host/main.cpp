// The stand-in host: does with the meter plug-in what an Audio Unit host
// does. It loads the plug-in library, opens an instance through its entry
// function, sets the stream format and the parameters, initialises, renders
// an audio file (or a built-in test signal) in host-sized blocks through the
// render callback, and prints the published readings at an interval and at
// the end: as text (a level at its meter's floor as -inf), or as one JSON
// object of numbers, with the progress on standard error if that is a
// terminal.
//
// With --view it also shows the plug-in's Cocoa view in a window while it
// renders, refreshing it at the screen's pace in wall-clock time (render.h),
// and writes the view's last presented frame as a PNG file (image.h).
//
// Bad input (options, files, formats, channel counts) ends the program with
// one error line on the standard error stream and a non-zero status: 2 for a
// usage error, 1 for everything else; a SIGINT or SIGTERM that stops the
// view's image being written ends it by that signal after its error line.
//
// The pieces: options (options.h), the sound source (source.h), the plug-in
// library, instance and readings (plugin.h), the render loop (render.h), the
// text and JSON report (report.h), the view (view.h) and its PNG (image.h).
#include "failure.h"
#include "image.h"
#include "options.h"
#include "plugin.h"
#include "render.h"
#include "report.h"
#include "source.h"
#include "view.h"

#include <cstdio>
#include <exception>
#include <memory>

namespace host {

namespace {

int run(const Options& options)
{
    if (!options.view.empty()) {
        checkImagePath(options.view, options.file);
    }
    const std::unique_ptr<Source> source = openSource(options);
    Library library(options.plugin);
    Instance instance(library.entry());
    const SInt32 version = GetComponentVersion(instance.unit());
    Staged staged(source->channelCount(), options.block);
    setUp(instance, *source, options, staged.callback());

    std::unique_ptr<View> view;
    if (!options.view.empty()) {
        view.reset(new View(instance.unit()));
    }
    Report report(options, *source, version);
    report.begin();
    const uint64_t frames = renderAll(instance.unit(), *source, options.block, staged, report, view.get());
    const double time = static_cast<double>(frames) / source->sampleRate();
    ViewCounts counts = {0, 0};
    if (view) {
        counts = {view->refreshCount(), view->frameCount()};
    }
    report.end(readReadings(instance.unit(), source->channelCount(), time), frames, view ? &counts : nullptr);
    if (view) {
        view->writePng(options.view);
        view.reset();
    }
    return 0;
}

}

}

// The plug-in's view embeds an interpreter that is never finalised, as in
// any host: what it holds at exit is not a leak (sanitizer builds only).
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libpython3.11.so\n"
           "leak:SWIG_Python_addvarlink\n";
}

int main(int argc, char** argv)
{
    using namespace host;
    try {
        return run(parseOptions(argc, argv));
    } catch (const Failure& failure) {
        fflush(stdout);
        fprintf(stderr, "%s\n", failure.message.c_str());
        return failure.signal ? endBySignal(failure.signal) : failure.status;
    } catch (const std::exception& exception) {
        fprintf(stderr, "%s: %s\n", PROGRAM, exception.what());
        return 1;
    }
}
