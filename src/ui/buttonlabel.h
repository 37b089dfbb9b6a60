#ifndef UI_BUTTONLABEL_H
#define UI_BUTTONLABEL_H

#include "ui/label.h"

namespace ui {

// A label that answers with a given graphics object even without a parent,
// so that a script can measure and paint it on its own. The graphics is not
// owned and must outlive the label.
class ButtonLabel : public Label {
public:
    // The graphics must not be null.
    ButtonLabel(const Graphics* g, const char* text);
    ~ButtonLabel() override;

    Graphics* getGraphics() const override;
    Graphics* getGraphics() override;

private:
    const Graphics* m_graphics;
};

}

#endif
