/*
 * Implements the fatal-error exit for contract violations and a kernel thread id read through the
 * gettid system call.
 */
#include "program/process.h"

#include <cstdio>
#include <cstdlib>
#include <sys/syscall.h>
#include <unistd.h>

namespace platform {

void fail(const char* message)
{
    fprintf(stderr, "%s\n", message);
    fflush(stderr);
    abort();
}

long current_thread_id()
{
    return static_cast<long>(syscall(SYS_gettid));
}

}
