#ifndef UI_AUTOFADE_H
#define UI_AUTOFADE_H

namespace ui {

struct _AutoFadeData;

// Fades all displays to black over the given seconds (waiting for it) and
// lets them fade back in when it goes out of scope. Failures are logged and
// the guarded work goes on without the fade.
class AutoFade {
public:
    explicit AutoFade(float seconds);
    ~AutoFade();

private:
    AutoFade(const AutoFade&) = delete;
    AutoFade& operator=(const AutoFade&) = delete;

    _AutoFadeData* m_data;
};

}

#endif
