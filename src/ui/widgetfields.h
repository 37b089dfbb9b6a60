#ifndef UI_WIDGETFIELDS_H
#define UI_WIDGETFIELDS_H

#include "util/refcount.h"

#include <type_traits>

namespace ui {

class Icon;

// What the widgets own: texts (labels, button texts, action commands) as
// heap copies that may be null, released with free; icons and models as
// counted references that may be null.

// A copy of the text, or null for null.
char* copy_text(const char* text);

// Replaces the held copy with a copy of the text unless both are null or
// both hold equal texts; returns whether it did. The new copy is made before
// the old one is freed, so the text may point into the held one.
bool replace_text(char*& held, const char* text);

// Stores a counted object (or null) in a slot that holds a counted
// reference, counting the new object before letting the old one go; returns
// whether the slot changed.
template <typename T>
bool replace_counted(T*& slot, T* object)
{
    if (object == slot) {
        return false;
    }
    if (0 != object) {
        util::retain(object, __FILE__);
    }
    T* const old = slot;
    slot = object;
    if (0 != old) {
        util::release(old, __FILE__);
    }
    return true;
}

// replace_counted for the model a widget listens to: the listener leaves the
// old model and joins the new one, which is counted before the old one is
// let go (a model telling its listeners keeps itself alive until it is
// done); returns whether the slot changed. The slot alone gives the model's
// type, so that 0 empties it.
template <typename T, typename L>
bool replace_listened_model(T*& slot, typename std::common_type<T>::type* model, L* listener)
{
    if (model == slot) {
        return false;
    }
    if (0 != slot) {
        slot->removeChangeListener(listener);
    }
    if (0 != model) {
        model->addChangeListener(listener);
    }
    return replace_counted(slot, model);
}

// replace_counted for icons.
bool replace_icon(Icon*& slot, Icon* icon);

}

#endif
