#ifndef PLATFORM_FONTPATH_FONTPATH_H
#define PLATFORM_FONTPATH_FONTPATH_H

namespace platform {

// The file of the installed font whose family is familyName (compared without
// regard to case), or of a font that the font configuration declares
// metric-compatible with it; a new heap string (released with free), or null
// when there is no such font. Fontconfig always offers some font; anything
// else it offers (a generic fallback) is refused. The configuration is
// loaded once, at the process's first look-up, and each family's answer,
// found or not, is remembered: a font installed afterwards is not seen. Any
// thread may call it.
char* copy_font_file_path(const char* familyName);

// What the tests read of the service. Not for the toolkit.
class FontPathTesting {
public:
    // How often the process loaded the font configuration: once at most.
    static unsigned int getConfigurationLoadCount();
    // How often it searched the configuration for a family: once per family.
    static unsigned int getSearchCount();
};

}

#endif
