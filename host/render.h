#ifndef HOST_RENDER_H
#define HOST_RENDER_H

// The render loop: the source's frames through the plug-in in host blocks,
// the readings to the report as the audio's time passes, and the view given
// its turns.

#include "au/AudioUnit.h"
#include "report.h"
#include "source.h"
#include "view.h"

#include <cstdint>
#include <vector>

namespace host {

// What the render callback hands the plug-in: the block the host staged.
struct Staged {
    Staged(unsigned nChannels, unsigned block);

    // The input connection that hands the plug-in these buffers.
    AURenderCallbackStruct callback();

    std::vector<std::vector<float>> channels;
    unsigned nFrames = 0;
    bool silent = false;
};

// Renders the whole source in blocks of `block` frames, staged in `staged`,
// handing the report a reading every second of audio; returns the frames
// rendered. The render runs offline, as fast as it can, while the view (if
// any) is drawn at the screen's pace in wall-clock time: after a block, a
// refresh of the view when a refresh period has passed since the last; after
// the last block, the view's run after the end.
uint64_t renderAll(AudioUnit unit, Source& source, unsigned block, Staged& staged, Report& report, View* view);

}

#endif
