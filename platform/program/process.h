#ifndef PLATFORM_PROGRAM_PROCESS_H
#define PLATFORM_PROGRAM_PROCESS_H

namespace platform {

// A stand-in's contract violation: the message on standard error, then the
// process stops, as the frameworks it stands for stop a program that misuses
// them.
[[noreturn]] void fail(const char* message);

// The calling thread's id as the kernel numbers it, which stays the same for
// the thread's life and differs between live threads.
long current_thread_id();

}

#endif
