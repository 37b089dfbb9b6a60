// Feeds IFF files to the chunk walker, asking for the data of every other
// chunk.

#include "util/iffreader.h"

#include "cf/CFBase.h"
#include "memfile.h"

#include <cstdint>
#include <cstdlib>

namespace {

struct Walk {
    unsigned int nChunks;
    size_t fileSize;
};

int on_chunk(unsigned int id, const unsigned char* data, unsigned int nBytes, void* userData)
{
    Walk* walk = static_cast<Walk*>(userData);
    // No chunk can be larger than the file that holds it.
    if (nBytes > walk->fileSize) {
        abort();
    }
    if (data) {
        // Touch every byte, so that a short buffer shows.
        volatile unsigned char sink = 0;
        for (unsigned int i = 0; i < nBytes; ++i) {
            sink = static_cast<unsigned char>(sink + data[i]);
        }
        return util::IffReader::Action_Success;
    }
    ++walk->nChunks;
    if (id == platform::four_char_code("FALS")) {
        return util::IffReader::Action_Fail;
    }
    return walk->nChunks % 2 ? util::IffReader::Action_GetChunkData
                             : util::IffReader::Action_SkipChunk;
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static MemFile file;
    Walk walk = {0, size};
    util::IffReader::parse(file.write(data, size), &on_chunk, &walk);
    return 0;
}
