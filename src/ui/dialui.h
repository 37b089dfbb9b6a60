#ifndef UI_DIALUI_H
#define UI_DIALUI_H

#include "ui/componentui.h"

namespace ui {

class Dial;
class Icon;

// The dial's delegate: the background, then the icon of the tick on show
// (the pressed one while pressed, else the selected one) unscaled at the top
// left. The dial's sizes are that icon's, so they follow its state. Every
// operation takes a Dial.
class DialUi : public ComponentUi {
public:
    DialUi();
    ~DialUi() override;

    Dimension getPreferredSize(const Component& component) const override;
    void paint(Graphics& g, const Component& component) const override;

protected:
    // The pressed icon while pressed, the rollover icon while rolled over
    // (rollover enabled), the disabled icon while disabled, else the plain
    // one; null without ticks.
    Icon* getIcon(const Dial& dial) const;
};

}

#endif
