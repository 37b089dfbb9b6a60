#include "util/iffreader.h"

#include "cf/CFBase.h"
#include "util/autofree.h"
#include "util/filereader.h"

#include <climits>
#include <cstdlib>
#include <stdint.h>

namespace util {

namespace {

const unsigned int FORM_ID = platform::four_char_code("FORM");
const unsigned int LWO2_TYPE = platform::four_char_code("LWO2");

// The bytes between the reader's position and the end of its file, or -1.
long bytes_left(const FileReader& reader, long fileSize)
{
    const long position = reader.getPosition();
    return position < 0 || position > fileSize ? -1 : fileSize - position;
}

}

bool IffReader::parse(const char* path, iffreader_callback callback, void* userData)
{
    FileReader* reader = FileReader::open(path, Endianness_Big);
    if (0 == reader) {
        return false;
    }
    AutoFree<FileReader> freeReader(reader, false);

    // Sizes in the file are checked against the real file size, so that a
    // lying header ends the walk instead of driving a huge allocation.
    if (!reader->seek(0, FileBase::SeekOrigin_End)) {
        return false;
    }
    const long fileSize = reader->getPosition();
    if (fileSize < 0 || !reader->seek(0, FileBase::SeekOrigin_Beginning)) {
        return false;
    }

    unsigned int id = 0;
    unsigned int size = 0;
    if (!readChunkHeader(*reader, id, size) || FORM_ID != id || size <= 3) {
        return false;
    }
    unsigned int type = 0;
    if (1 != reader->readFields("%4", &type) || LWO2_TYPE != type) {
        return false;
    }

    uint32_t remaining = size - 4;
    while (remaining > 7) {
        if (!readChunkHeader(*reader, id, size)) {
            return false;
        }
        remaining -= 8;
        if (size > remaining) {
            size = remaining;
        }
        const long left = bytes_left(*reader, fileSize);
        if (left < 0 || static_cast<unsigned long>(left) < size) {
            return false;
        }

        const int action = callback(id, 0, size, userData);
        if (Action_Success == action || Action_SkipChunk == action) {
            if (!reader->seek(static_cast<long>(size), FileBase::SeekOrigin_Current)) {
                return false;
            }
        } else if (Action_GetChunkData == action) {
            if (size > static_cast<unsigned int>(INT_MAX)) {
                return false;
            }
            unsigned char* data = static_cast<unsigned char*>(malloc(0 == size ? 1 : size));
            if (0 == data) {
                return false;
            }
            const bool ok = reader->readBytes(static_cast<int>(size), data) == static_cast<int>(size)
                            && 0 != callback(id, data, size, userData);
            free(data);
            if (!ok) {
                return false;
            }
        } else {
            return false;
        }

        // An odd chunk is padded to even length. A pad byte that the form
        // has no room for is not looked for: the form ends with this chunk.
        if (0 != (size & 1) && size < remaining) {
            if (bytes_left(*reader, fileSize) < 1
                || !reader->seek(1, FileBase::SeekOrigin_Current)) {
                return false;
            }
            ++size;
        }
        remaining -= size;
    }
    return true;
}

bool IffReader::readChunkHeader(FileReader& reader, unsigned int& id, unsigned int& size)
{
    return 2 == reader.readFields("%4%4", &id, &size);
}

}
