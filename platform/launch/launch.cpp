/*
 * Refuses anything but an http or https URL, finds xdg-open and starts it directly with the URL as
 * its only argument, then returns without waiting.
 */
#include "launch/launch.h"

#include "program/program.h"
#include "url/url.h"

#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <cerrno>
#include <string>
#include <thread>

extern char** environ;

namespace platform {

bool open_url_in_browser(const char* url)
{
    if (!is_web_url(url)) {
        return false;
    }
    std::string program = find_program("xdg-open");
    if (program.empty()) {
        return false;
    }
    std::string argument = url;
    char* argv[] = {&program[0], &argument[0], 0};
    pid_t pid = 0;
    if (0 != posix_spawn(&pid, program.c_str(), 0, 0, argv, environ)) {
        return false;
    }
    // xdg-open may stay until the browser ends; reap it without waiting here.
    std::thread([pid] {
        int status = 0;
        // Retried only when a signal interrupts the wait; any other failure ends the thread.
        while (waitpid(pid, &status, 0) < 0 && EINTR == errno) {
        }
    }).detach();
    return true;
}

}
