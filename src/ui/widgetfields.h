#ifndef UI_WIDGETFIELDS_H
#define UI_WIDGETFIELDS_H

namespace ui {

class Icon;

// What the widgets own: texts (labels, button texts, action commands) as
// heap copies that may be null, released with free; icons as counted
// references that may be null.

// A copy of the text, or null for null.
char* copy_text(const char* text);

// Replaces the held copy with a copy of the text unless both are null or
// both hold equal texts; returns whether it did. The new copy is made before
// the old one is freed, so the text may point into the held one.
bool replace_text(char*& held, const char* text);

// Stores the icon (or null) in a slot that holds a counted reference,
// counting the new icon before letting the old one go; returns whether the
// slot changed.
bool replace_icon(Icon*& slot, Icon* icon);

}

#endif
