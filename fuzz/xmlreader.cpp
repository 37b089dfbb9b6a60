// Feeds UI descriptions to the description reader, with the interpreter and
// the scripting modules running, so that the reader builds whatever the
// description names. Before an input becomes the description file, script
// elements are renamed (a description's code is its author's to run: the
// fuzzer's could loop for ever) and the system's device and process folders
// are renamed in paths (reading one can wait for ever).

#include "ui/nativepanel.h"
#include "ui/xmlreader.h"
#include "zntl/python/scripting.h"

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

// The description's file in a folder of its own, so that relative paths in
// it name nothing but it.
std::string description_path()
{
    char folder[] = "/tmp/qorv_fuzz_xmlreader_XXXXXX";
    if (!mkdtemp(folder)) {
        perror("mkdtemp");
        abort();
    }
    return std::string(folder) + "/view.xml";
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool started = zntl::start_scripting(QORV_SCRIPT_ARCHIVE);
    static const std::string path = description_path();
    if (!started) {
        abort();
    }
    std::string text(reinterpret_cast<const char*>(data), size);
    replace_all(text, "script", "scrapt");
    for (const char* folder : {"/dev", "/proc", "/sys"}) {
        replace_all(text, folder, std::string("/x") + (folder + 2));
    }
    FILE* file = fopen(path.c_str(), "wb");
    if (!file || text.size() != fwrite(text.data(), 1, text.size(), file) || 0 != fclose(file)) {
        perror(path.c_str());
        abort();
    }
    const ui::XmlReader reader(path.c_str(), ui::NATIVE_PEER_TYPE_NSVIEW, nullptr, 0);
    if (!reader.getNativePanel()) {
        abort();
    }
    return 0;
}

// The interpreter is never finalised, as in the plug-in: what it and SWIG's
// global-variable links hold at exit is not a leak.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libpython3.11.so\n"
           "leak:SWIG_Python_addvarlink\n";
}
