#ifndef UI_TEXTCOPY_H
#define UI_TEXTCOPY_H

namespace ui {

// The widgets' texts (labels, button texts, action commands) are heap
// copies that may be null, released with free.

// A copy of the text, or null for null.
char* copy_text(const char* text);

// Replaces the held copy with a copy of the text unless both are null or
// both hold equal texts; returns whether it did. The new copy is made before
// the old one is freed, so the text may point into the held one.
bool replace_text(char*& held, const char* text);

}

#endif
