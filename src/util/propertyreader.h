#ifndef UTIL_PROPERTYREADER_H
#define UTIL_PROPERTYREADER_H

namespace util {

class PropertyList;

// Reader of property files: lines of a name followed by its values, separated
// by blanks and TABs. There are no comments, quotes or escapes.
class PropertyReader {
public:
    // A new list owned by the caller, or null (with a warning) when the file
    // cannot be read or any line's name is not valid.
    static PropertyList* parse(const char* path);

    // A letter followed by any number of letters, digits and underscores.
    static bool isValidName(const char* name);
};

}

#endif
