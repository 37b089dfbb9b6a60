// Feeds zip archives to the zip reader: lists the members and reads each.

#include "util/zipreader.h"

#include "memfile.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static MemFile file;
    util::ZipReader zip(file.write(data, size));
    std::vector<char*> names;
    zip.getFileList(names);
    for (size_t i = 0; i < names.size() && i < 16; ++i) {
        void* member = 0;
        unsigned int nBytes = 0;
        if (zip.readFile(names[i], &member, &nBytes)) {
            // Touch every byte, so that a short block shows.
            volatile unsigned char sink = 0;
            for (unsigned int j = 0; j < nBytes; ++j) {
                sink = static_cast<unsigned char>(sink + static_cast<unsigned char*>(member)[j]);
            }
            free(member);
        } else if (member || nBytes) {
            abort();
        }
    }
    for (char* name : names) {
        free(name);
    }
    zip.exists("a");
    return 0;
}
