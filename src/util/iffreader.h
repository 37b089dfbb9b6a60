#ifndef UTIL_IFFREADER_H
#define UTIL_IFFREADER_H

namespace util {

class FileReader;

// Told of each chunk: first without data (`data` null); when that call asked
// for the chunk's data, again with the chunk's bytes. The result is read as
// an IffReader::Action.
typedef int (*iffreader_callback)(unsigned int id, const unsigned char* data, unsigned int nBytes,
                                  void* userData);

// Walks the chunks of an IFF file of form type 'LWO2'.
class IffReader {
public:
    enum Action {
        Action_Fail = 0,
        Action_Success = 1,
        Action_GetChunkData = 2,
        Action_SkipChunk = 3
    };

    // Calls the callback for each chunk in file order; true when the walk
    // reached the end of the form, false on any failure, a callback's
    // included.
    static bool parse(const char* path, iffreader_callback callback, void* userData);

    // Reads one chunk header: true when both fields came.
    static bool readChunkHeader(FileReader& reader, unsigned int& id, unsigned int& size);
};

}

#endif
