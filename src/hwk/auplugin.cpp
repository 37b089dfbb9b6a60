#include "hwk/auplugin.h"

namespace hwk {

size_t get_utf8_prefix_length(const char* name, size_t size)
{
    if (0 == size) {
        return 0;
    }
    size_t length = strlen(name);
    if (length < size) {
        return length;
    }
    size_t n = size - 1;
    // name[n] is the first byte left out: when it continues a sequence, the
    // sequence's start and the bytes after it go too.
    while (n > 0 && (static_cast<unsigned char>(name[n]) & 0xC0) == 0x80) {
        --n;
    }
    return n;
}

}
