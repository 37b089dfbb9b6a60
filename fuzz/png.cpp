// Feeds arbitrary bytes to the PNG reader as a file: every input must give an
// image or null, never a crash, a leak or a huge allocation.

#include "ui/bufferedimage.h"
#include "ui/colormodel.h"
#include "ui/imagereader.h"
#include "util/ref.h"

#include <unistd.h>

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

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* path = input_path();
    FILE* file = fopen(path, "wb");
    if (0 == file || size != fwrite(data, 1, size, file) || 0 != fclose(file)) {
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
