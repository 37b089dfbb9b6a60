#ifndef PLATFORM_FONTPATH_FONTPATH_H
#define PLATFORM_FONTPATH_FONTPATH_H

namespace platform {

// The file of the installed font whose family is familyName (compared without
// regard to case), or of a font that the font configuration declares
// metric-compatible with it; a new heap string (released with free), or null
// when there is no such font. Fontconfig always offers some font; anything
// else it offers (a generic fallback) is refused.
char* copy_font_file_path(const char* familyName);

}

#endif
