/*
 * Implements the helpers that widgets use to own heap copies of texts and counted icons.
 */
#include "ui/widgetfields.h"

#include "ui/icon.h"

#include "util/assert.h"

#include <cstdlib>
#include <cstring>

namespace ui {

char* copy_text(const char* text)
{
    if (0 == text) {
        return 0;
    }
    // strdup allocates with malloc, which matches the free in replace_text; a failed allocation
    // trips the assertion.
    char* copy = strdup(text);
    UTIL_ASSERT(0 != copy);
    return copy;
}

bool replace_text(char*& held, const char* text)
{
    // A null equals only a null and never reaches strcmp.
    if (text == held || (0 != text && 0 != held && 0 == strcmp(text, held))) {
        return false;
    }
    char* copy = copy_text(text);
    free(held);
    held = copy;
    return true;
}

bool replace_icon(Icon*& slot, Icon* icon)
{
    return replace_counted(slot, icon);
}

}
