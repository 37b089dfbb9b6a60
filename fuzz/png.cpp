// Feeds arbitrary bytes to the PNG reader as a file: every input must give an
// image or null, never a crash, a leak or a huge allocation. The chunks'
// checksums are made right first: a mutation inside a chunk would otherwise
// end as a checksum error, and the decoding behind it would go unfuzzed.

#include "ui/bufferedimage.h"
#include "ui/colormodel.h"
#include "ui/imagereader.h"
#include "util/ref.h"

#include <unistd.h>
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

std::string g_folder;
std::string g_path;

void remove_input()
{
    unlink(g_path.c_str());
    rmdir(g_folder.c_str());
}

// One scratch file for the whole run; the name needs an extension, since the
// reader refuses names without one.
const char* input_path()
{
    if (g_path.empty()) {
        char folder[] = "/tmp/fuzz_png_XXXXXX";
        if (0 == mkdtemp(folder)) {
            abort();
        }
        g_folder = folder;
        g_path = g_folder + "/input.png";
        atexit(remove_input);
    }
    return g_path.c_str();
}

uint32_t read_big_endian(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 |
           static_cast<uint32_t>(p[3]);
}

// Each whole chunk after the signature (length, type, data, checksum) gets
// the checksum of its type and data; a chunk cut short ends the walk.
std::string with_right_checksums(const uint8_t* data, size_t size)
{
    std::string bytes(reinterpret_cast<const char*>(data), size);
    uint8_t* p = reinterpret_cast<uint8_t*>(&bytes[0]);
    for (size_t at = 8; at + 12 <= size && read_big_endian(p + at) <= size - at - 12;) {
        const size_t length = read_big_endian(p + at);
        const uLong checksum = crc32(crc32(0L, Z_NULL, 0), p + at + 4, static_cast<uInt>(length + 4));
        uint8_t* field = p + at + 8 + length;
        for (int i = 0; i < 4; ++i) {
            field[i] = static_cast<uint8_t>(checksum >> (24 - 8 * i));
        }
        at += 12 + length;
    }
    return bytes;
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* path = input_path();
    const std::string bytes = with_right_checksums(data, size);
    FILE* file = fopen(path, "wb");
    if (0 == file || bytes.size() != fwrite(bytes.data(), 1, bytes.size(), file) || 0 != fclose(file)) {
        abort();
    }

    const std::unique_ptr<ui::ImageReader> reader(ui::ImageReader::createImageReader(path));
    if (0 == reader) {
        return 0;
    }
    const util::Ref<ui::Image> image = util::adopt(reader->read());
    if (0 != image) {
        const ui::BufferedImage* buffered = static_cast<const ui::BufferedImage*>(image.get());
        float rgba[4];
        if (buffered->getWidth() > 0 && buffered->getHeight() > 0) {
            buffered->getColorModel()->decodeSrgba(
                buffered->getPixel(buffered->getWidth() - 1, buffered->getHeight() - 1), rgba);
        }
    }
    return 0;
}
