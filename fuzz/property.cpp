// Feeds property files to the property reader.

#include "util/log.h"
#include "util/propertylist.h"
#include "util/propertyreader.h"

#include "memfile.h"

#include <cstdint>
#include <cstring>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static MemFile file;
    // Invalid names are expected; their warnings would only slow the run.
    util::Log::setReportingLevel(util::LOG_LEVEL_ERROR);
    std::unique_ptr<util::PropertyList> list(util::PropertyReader::parse(file.write(data, size)));
    if (list) {
        // Read back the first word of the file when it is a name.
        char name[32] = {};
        size_t n = 0;
        while (n < size && n < sizeof(name) - 1 && data[n] != ' ' && data[n] != '\t'
               && data[n] != '\n' && data[n] != '\r' && data[n] != '\0') {
            name[n] = static_cast<char>(data[n]);
            ++n;
        }
        if (util::PropertyReader::isValidName(name)) {
            for (unsigned int i = 0; i < 4; ++i) {
                const char* value = list->getString(name, "", i);
                if (strchr(value, ' ') || strchr(value, '\t')) {
                    abort();
                }
                list->getInt(name, 0, i);
                list->getReal(name, 0.0f, i);
                list->getBool(name, false, i);
            }
        }
    }
    return 0;
}
