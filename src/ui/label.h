#ifndef UI_LABEL_H
#define UI_LABEL_H

#include "ui/component.h"
#include "ui/enumerations.h"

namespace ui {

class Icon;

// A passive text with an optional icon, laid out and painted by LabelUi in
// the component's font and foreground colour. A disabled label shows its
// disabled icon, or none. The label owns a copy of its text and holds a
// counted reference to each icon.
class Label : public Component {
public:
    // The text may be null.
    explicit Label(const char* text);
    ~Label() override;

    const char* getText() const;
    // Null is a text of its own, unequal to every other.
    void setText(const char* text);

    // The icons, without a reference for the caller.
    Icon* getIcon() const;
    Icon* getDisabledIcon() const;
    // Each revalidates and repaints only when its icon is the one on show.
    void setIcon(Icon* icon);
    void setDisabledIcon(Icon* icon);

    HorizontalAlignment getHorizontalAlignment() const;
    VerticalAlignment getVerticalAlignment() const;
    HorizontalAlignment getHorizontalTextAlignment() const;
    VerticalAlignment getVerticalTextAlignment() const;
    int getIconTextGap() const;
    // Any value is stored; the layout leaves an axis with an unknown
    // alignment where it starts.
    void setHorizontalAlignment(HorizontalAlignment alignment);
    void setVerticalAlignment(VerticalAlignment alignment);
    void setHorizontalTextAlignment(HorizontalAlignment alignment);
    void setVerticalTextAlignment(VerticalAlignment alignment);
    void setIconTextGap(int gap);

private:
    void changed();

    Icon* m_icon;
    Icon* m_disabledIcon;
    char* m_text;
    HorizontalAlignment m_horizontalAlignment;
    VerticalAlignment m_verticalAlignment;
    HorizontalAlignment m_horizontalTextAlignment;
    VerticalAlignment m_verticalTextAlignment;
    int m_iconTextGap;
};

}

#endif
