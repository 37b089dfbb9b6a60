#ifndef FUZZ_MEMFILE_H
#define FUZZ_MEMFILE_H

// An in-memory file with a path, so that readers that take a path can be fed
// each input without touching the disk.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

class MemFile {
public:
    MemFile()
        : m_fd(memfd_create("fuzz-input", 0))
    {
        if (m_fd < 0) {
            perror("memfd_create");
            abort();
        }
        m_path = "/proc/self/fd/" + std::to_string(m_fd);
    }

    // Replaces the file's contents and gives its path.
    const char* write(const uint8_t* data, size_t size)
    {
        if (0 != ftruncate(m_fd, 0)
            || (size > 0 && pwrite(m_fd, data, size, 0) != static_cast<ssize_t>(size))) {
            perror("MemFile::write");
            abort();
        }
        return m_path.c_str();
    }

    // Reads n bytes at the offset: false when the file holds fewer.
    bool read(void* buffer, size_t n, uint64_t offset) const
    {
        return pread(m_fd, buffer, n, static_cast<off_t>(offset)) == static_cast<ssize_t>(n);
    }

private:
    int m_fd;
    std::string m_path;
};

#endif
