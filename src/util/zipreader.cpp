/*
 * Wraps a minizip handle together with the archive's size on disk. Each operation works through
 * the handle's current member. exists locates a member, readFile opens, reads and closes that same
 * member, and getFileList steps through them all. Declared sizes are checked against the archive
 * size before any buffer is allocated.
 */
#include "util/zipreader.h"

#include "util/assert.h"

#include <minizip/unzip.h>

#include <cstdlib>
#include <sys/stat.h>

namespace util {

namespace {

// Deflate expands one byte into at most 1032; stored data does not expand.
const unsigned long long MAX_EXPANSION = 1033;
// This is added to the bound for tiny entries: 10 compressed bytes may declare up to 10 * 1033 +
// 1024 = 11354.
const unsigned long long EXPANSION_SLACK = 1024;

bool is_size_plausible(const unz_file_info& info, unsigned long long archiveSize)
{
    const unsigned long long compressed = info.compressed_size;
    const unsigned long long uncompressed = info.uncompressed_size;
    // The 32-bit limit lets the declared size be cast to unsigned int below without loss.
    return compressed <= archiveSize && uncompressed <= 0xFFFFFFFFull
           && uncompressed <= compressed * MAX_EXPANSION + EXPANSION_SLACK;
}

}

ZipReader::ZipReader(const char* path)
    : m_file(0)
    , m_archiveSize(0)
{
    struct stat info;
    if (0 == path || 0 != stat(path, &info) || !S_ISREG(info.st_mode)) {
        return;
    }
    m_archiveSize = static_cast<unsigned long long>(info.st_size);
    m_file = unzOpen(path);
}

ZipReader::~ZipReader()
{
    if (0 != m_file) {
        unzClose(m_file);
    }
}

bool ZipReader::exists(const char* name) const
{
    // The last argument 1 asks for a case-sensitive match. On success the member becomes current,
    // which readFile relies on.
    return 0 != m_file && 0 != name && UNZ_OK == unzLocateFile(m_file, name, 1);
}

bool ZipReader::readFile(const char* name, void** data, unsigned int* nBytes) const
{
    UTIL_ASSERT(0 != data);
    UTIL_ASSERT(0 != nBytes);
    *data = 0;
    *nBytes = 0;
    if (!exists(name) || UNZ_OK != unzOpenCurrentFile(m_file)) {
        return false;
    }
    unz_file_info info;
    if (UNZ_OK != unzGetCurrentFileInfo(m_file, &info, 0, 0, 0, 0, 0, 0)
        || !is_size_plausible(info, m_archiveSize)) {
        unzCloseCurrentFile(m_file);
        return false;
    }
    const unsigned int size = static_cast<unsigned int>(info.uncompressed_size);
    // The block is at least one byte, so an empty member still yields a non-null block.
    unsigned char* block = static_cast<unsigned char*>(calloc(0 == size ? 1 : size, 1));
    if (0 == block) {
        unzCloseCurrentFile(m_file);
        return false;
    }
    unsigned int nRead = 0;
    while (nRead < size) {
        const int n = unzReadCurrentFile(m_file, block + nRead, size - nRead);
        // Zero means the data ended early and a negative value means a read error; either one
        // leaves nRead short.
        if (n <= 0) {
            break;
        }
        nRead += static_cast<unsigned int>(n);
    }
    // The checksum is checked on closing only when every declared byte came.
    const bool closed = UNZ_OK == unzCloseCurrentFile(m_file);
    if (nRead != size || !closed) {
        free(block);
        return false;
    }
    *data = block;
    *nBytes = size;
    return true;
}

void ZipReader::getFileList(std::vector<char*>& names) const
{
    if (0 == m_file) {
        return;
    }
    for (int result = unzGoToFirstFile(m_file); UNZ_OK == result; result = unzGoToNextFile(m_file)) {
        unz_file_info info;
        if (UNZ_OK != unzGetCurrentFileInfo(m_file, &info, 0, 0, 0, 0, 0, 0)) {
            return;
        }
        // The first info call gives the name length, and the second fills this buffer, which has
        // room for the NUL. On any failure, the names collected so far stay in the vector.
        char* name = static_cast<char*>(calloc(info.size_filename + 1, 1));
        if (0 == name) {
            return;
        }
        if (UNZ_OK != unzGetCurrentFileInfo(m_file, &info, name, info.size_filename + 1, 0, 0, 0, 0)) {
            free(name);
            return;
        }
        names.push_back(name);
    }
}

}
