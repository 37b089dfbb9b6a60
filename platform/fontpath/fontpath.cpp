#include "fontpath/fontpath.h"

#include <fontconfig/fontconfig.h>

#if defined(__SANITIZE_ADDRESS__)
#define QORV_FONTPATH_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QORV_FONTPATH_LEAK_CHECKED 1
#endif
#endif
#ifdef QORV_FONTPATH_LEAK_CHECKED
#include <sanitizer/lsan_interface.h>
#endif

#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

namespace {

// The process's font configuration, loaded at the first look-up and kept
// (loading it reads every font cache: milliseconds each time), and the answer
// for each family asked so far, found or not, so that a family is searched
// once however often a description names it. Fontconfig's library handle is
// process-wide too; the one lock keeps its use serial. Never destroyed: a
// look-up may come while the process ends.
struct FontPaths {
    std::mutex mutex;
    bool loaded = false;
    FcConfig* config = 0;
    // The file of each family asked for; empty when there is none.
    std::map<std::string, std::string> files;
    unsigned int loads = 0;
    unsigned int searches = 0;
};

FontPaths& font_paths()
{
    static FontPaths* paths = new FontPaths();
    return *paths;
}

// The process's configuration, never destroyed. Fontconfig keeps a part of
// it where the leak checker cannot follow (a fuzzer would report it at the
// first input that has a family looked up): what loading it allocates is no
// leak.
FcConfig* load_configuration()
{
#ifdef QORV_FONTPATH_LEAK_CHECKED
    const __lsan::ScopedDisabler keptForTheProcess;
#endif
    return FcInitLoadConfigAndFonts();
}

// The families acceptable for a request: the family itself and the families
// the configuration binds to it as the same face (its metric-compatible
// aliases, declared with binding="same", which substitution turns into the
// request's own strong binding). The defaults and generic fallbacks that
// substitution appends are bound weakly and are not among them.
std::vector<std::string> acceptable_families(FcPattern* substituted, const char* familyName)
{
    std::vector<std::string> families(1, familyName);
    FcPatternIter iter;
    FcPatternIterStart(substituted, &iter);
    do {
        const char* object = FcPatternIterGetObject(substituted, &iter);
        if (!object || 0 != strcmp(object, FC_FAMILY)) {
            continue;
        }
        const int count = FcPatternIterValueCount(substituted, &iter);
        for (int i = 0; i < count; ++i) {
            FcValue value;
            FcValueBinding binding;
            if (FcResultMatch == FcPatternIterGetValue(substituted, &iter, i, &value, &binding)
                && FcTypeString == value.type && FcValueBindingWeak != binding) {
                families.push_back(reinterpret_cast<const char*>(value.u.s));
            }
        }
    } while (FcPatternIterNext(substituted, &iter));
    return families;
}

bool has_family(FcPattern* font, const std::vector<std::string>& families)
{
    FcChar8* name = 0;
    for (int i = 0; FcResultMatch == FcPatternGetString(font, FC_FAMILY, i, &name); ++i) {
        for (const std::string& family : families) {
            if (0 == FcStrCmpIgnoreCase(name, reinterpret_cast<const FcChar8*>(family.c_str()))) {
                return true;
            }
        }
    }
    return false;
}

// The file of the family in the configuration; empty when there is none.
std::string search(FcConfig* config, const char* familyName)
{
    std::string result;
    FcPattern* pattern = FcPatternCreate();
    if (pattern && FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(familyName))
        && FcConfigSubstitute(config, pattern, FcMatchPattern)) {
        FcDefaultSubstitute(pattern);
        const std::vector<std::string> families = acceptable_families(pattern, familyName);
        FcResult matchResult = FcResultNoMatch;
        FcPattern* font = FcFontMatch(config, pattern, &matchResult);
        FcChar8* file = 0;
        if (font && has_family(font, families) && FcResultMatch == FcPatternGetString(font, FC_FILE, 0, &file)) {
            result = reinterpret_cast<const char*>(file);
        }
        if (font) {
            FcPatternDestroy(font);
        }
    }
    if (pattern) {
        FcPatternDestroy(pattern);
    }
    return result;
}

}

char* copy_font_file_path(const char* familyName)
{
    if (!familyName || !*familyName) {
        return 0;
    }
    FontPaths& paths = font_paths();
    std::lock_guard<std::mutex> lock(paths.mutex);
    if (!paths.loaded) {
        paths.loaded = true;
        ++paths.loads;
        paths.config = load_configuration();
    }
    if (!paths.config) {
        return 0;
    }
    auto known = paths.files.find(familyName);
    if (paths.files.end() == known) {
        ++paths.searches;
        known = paths.files.emplace(familyName, search(paths.config, familyName)).first;
    }
    return known->second.empty() ? 0 : strdup(known->second.c_str());
}

unsigned int FontPathTesting::getConfigurationLoadCount()
{
    FontPaths& paths = font_paths();
    std::lock_guard<std::mutex> lock(paths.mutex);
    return paths.loads;
}

unsigned int FontPathTesting::getSearchCount()
{
    FontPaths& paths = font_paths();
    std::lock_guard<std::mutex> lock(paths.mutex);
    return paths.searches;
}

}
