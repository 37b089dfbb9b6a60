#ifndef UTIL_ZIPREADER_H
#define UTIL_ZIPREADER_H

#include <vector>

namespace util {

// Read-only access to the members of a zip archive.
class ZipReader {
public:
    // Opens the archive; when that fails, every later operation fails.
    explicit ZipReader(const char* path);
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;
    ~ZipReader();

    // True when the archive holds a member of exactly this name (case counts).
    bool exists(const char* name) const;

    // Reads the whole member into a new block released with free. True only
    // when every byte that the member declares was read and its checksum
    // holds; on false no block is left allocated.
    bool readFile(const char* name, void** data, unsigned int* nBytes) const;

    // Appends the name of every member in the archive's order, each a new
    // heap string that the caller frees.
    void getFileList(std::vector<char*>& names) const;

private:
    void* m_file;
    // The archive's real size, a bound on every size its entries declare.
    unsigned long long m_archiveSize;
};

}

#endif
