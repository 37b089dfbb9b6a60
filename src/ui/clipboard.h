#ifndef UI_CLIPBOARD_H
#define UI_CLIPBOARD_H

namespace ui {

// Text on the system pasteboard, as ASCII. Main thread.
class Clipboard {
public:
    // A new calloc'ed ASCII string that the caller frees: the pasteboard's
    // text with characters outside ASCII replaced, or "" when it holds no
    // text. Never null.
    static char* getText();
    // Replaces the pasteboard's contents with the text, taken as ASCII
    // (other bytes become '?'); null stores an empty text.
    static void setText(const char* text);
};

}

#endif
