#ifndef HOST_IMAGE_H
#define HOST_IMAGE_H

// The view's last frame as a PNG file (--view). The image goes to a new file
// beside its target, made with the mode any new file gets (0666 less the
// umask), which replaces the target only once complete and on disk: a write
// that fails, or that SIGINT or SIGTERM stops, removes its own file and
// leaves the target as it was.
//
// The target is a regular file the user may write, or nothing yet. A
// symbolic link is followed to the file it names in the end, which is the
// one replaced, so the link stays a link; a link that names nothing, or that
// loops, is an error.

#include "view/NSView.h"

#include <string>

namespace host {

// Refuses, before anything is rendered, a path for the view's image that
// the image could not replace: one that names something other than a
// regular file (a FIFO would hang the write, a device be replaced), a
// symbolic link that names nothing or loops, a file the user may not write,
// the file to render, `input` (empty for the built-in signal), or a file
// beside which no new file can be made.
void checkImagePath(const std::string& path, const std::string& input);

// Writes the image to the path as checkImagePath allows. A SIGINT or
// SIGTERM during the write fails with that signal (failure.h); a file size
// limit fails as any write error does, not with SIGXFSZ.
void writeImage(const ViewImage& image, const std::string& path);

}

#endif
