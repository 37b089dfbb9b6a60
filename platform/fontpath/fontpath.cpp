#include "fontpath/fontpath.h"

#include <fontconfig/fontconfig.h>

#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

namespace {

// Fontconfig's library handle is process-wide; one lock keeps its
// configuration use serial.
std::mutex& fontconfig_mutex()
{
    static std::mutex* mutex = new std::mutex();
    return *mutex;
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

}

char* copy_font_file_path(const char* familyName)
{
    if (!familyName || !*familyName) {
        return 0;
    }
    std::lock_guard<std::mutex> lock(fontconfig_mutex());
    // A configuration of our own for each look-up: it reads the font caches,
    // so it is cheap (a few milliseconds), sees fonts installed meanwhile, and
    // leaves nothing behind. Look-ups are rare (once per installed face).
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) {
        return 0;
    }
    char* result = 0;
    FcPattern* pattern = FcPatternCreate();
    if (pattern && FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(familyName))
        && FcConfigSubstitute(config, pattern, FcMatchPattern)) {
        FcDefaultSubstitute(pattern);
        const std::vector<std::string> families = acceptable_families(pattern, familyName);
        FcResult matchResult = FcResultNoMatch;
        FcPattern* font = FcFontMatch(config, pattern, &matchResult);
        FcChar8* file = 0;
        if (font && has_family(font, families) && FcResultMatch == FcPatternGetString(font, FC_FILE, 0, &file)) {
            result = strdup(reinterpret_cast<const char*>(file));
        }
        if (font) {
            FcPatternDestroy(font);
        }
    }
    if (pattern) {
        FcPatternDestroy(pattern);
    }
    FcConfigDestroy(config);
    return result;
}

}
