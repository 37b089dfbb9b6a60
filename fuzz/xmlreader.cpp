// Feeds UI descriptions to the description reader, with the toolkit, the
// interpreter and the scripting modules running, so that the reader builds
// whatever the description names; then lays the panel out as validation does
// and records its painting as the repaint manager does, and replays the
// recording. (Showing the panel in a window would draw it with OpenGL too,
// but a view's first context costs some 300 ms, a third of an input's time.)
// Before an input becomes the description file, script
// elements are renamed (a description's code is its author's to run: the
// fuzzer's could loop for ever) and the system's process folders are renamed
// in paths (reading one of their regular files can wait for ever).
//
// Every input must be read, laid out and painted within a second
// (scripts/fuzz runs this target with -timeout=1): a description costs in
// proportion to its size.

#include "ui/deferredgraphics.h"
#include "ui/initialize.h"
#include "ui/nativepanel.h"
#include "ui/xmlreader.h"
#include "util/ref.h"
#include "zntl/python/scripting.h"

#include "support/layouttree.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void replace_all(std::string& text, const std::string& from, const std::string& to)
{
    for (size_t at = text.find(from); std::string::npos != at; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

void copy_file(const char* from, const std::string& to)
{
    FILE* in = fopen(from, "rb");
    FILE* out = fopen(to.c_str(), "wb");
    char bytes[4096];
    size_t n = 0;
    while (in && out && (n = fread(bytes, 1, sizeof bytes, in)) > 0 && n == fwrite(bytes, 1, n, out)) {
    }
    if (!in || !out || ferror(in) || 0 != fclose(in) || 0 != fclose(out)) {
        perror(to.c_str());
        abort();
    }
}

// The description's file in a folder of its own, so that relative paths in
// it name nothing but it and the image "icon.png" beside it, which icons and
// backgrounds may name.
std::string description_path()
{
    char folder[] = "/tmp/qorv_fuzz_xmlreader_XXXXXX";
    if (!mkdtemp(folder)) {
        perror("mkdtemp");
        abort();
    }
    copy_file(QORV_FUZZ_IMAGE, std::string(folder) + "/icon.png");
    return std::string(folder) + "/view.xml";
}

}

// Starting the interpreter and the toolkit is not a cost of any input.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    ui::Initialize();
    if (!zntl::start_scripting(QORV_SCRIPT_ARCHIVE)) {
        abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = description_path();
    std::string text(reinterpret_cast<const char*>(data), size);
    replace_all(text, "script", "scrapt");
    for (const char* folder : {"/proc", "/sys"}) {
        replace_all(text, folder, std::string("/x") + (folder + 2));
    }
    FILE* file = fopen(path.c_str(), "wb");
    if (!file || text.size() != fwrite(text.data(), 1, text.size(), file) || 0 != fclose(file)) {
        perror(path.c_str());
        abort();
    }
    util::Ref<ui::NativePanel> panel;
    {
        const ui::XmlReader reader(path.c_str(), ui::NATIVE_PEER_TYPE_NSVIEW, nullptr, 0);
        panel = util::Ref<ui::NativePanel>::retained(reader.getNativePanel());
    }
    if (!panel) {
        abort();
    }
    panel->setBounds(0, 0, 320, 240);
    qorvtest::lay_out_tree(*panel);
    ui::DeferredGraphics recording;
    panel->paint(recording);
    ui::DeferredGraphics replay;
    recording.run(replay);
    return 0;
}

// The interpreter is never finalised, as in the plug-in: what it and SWIG's
// global-variable links hold at exit is not a leak.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libpython3.11.so\n"
           "leak:SWIG_Python_addvarlink\n";
}
