#ifndef PLATFORM_LAUNCH_LAUNCH_H
#define PLATFORM_LAUNCH_LAUNCH_H

namespace platform {

// Asks the desktop to open an http or https URL in the user's browser by
// starting xdg-open (found in PATH's absolute folders only) with the URL as its one argument; no shell
// is involved. True when xdg-open was started; any other URL is refused. The
// child is reaped in the background, so this never waits for the browser.
bool open_url_in_browser(const char* url);

}

#endif
