/*
 * Stores a label's text, icons, alignments and icon-text gap. Each setter compares the new value
 * with the stored one and calls changed() only on a difference, so repeated equal calls cost
 * nothing. The constructor asks the UiManager for its delegate when the toolkit is running. The
 * destructor drops both icons by replacing them with null and frees the text copy.
 */
#include "ui/label.h"

#include "ui/icon.h"
#include "ui/initialize.h"
#include "ui/uimanager.h"
#include "ui/widgetfields.h"

#include <cstdlib>

namespace ui {

Label::Label(const char* text)
    : Component(0)
    , m_icon(0)
    , m_disabledIcon(0)
    , m_text(copy_text(text))
    , m_horizontalAlignment(ALIGN_HORIZONTAL_RIGHT)
    , m_verticalAlignment(ALIGN_VERTICAL_CENTER)
    , m_horizontalTextAlignment(ALIGN_HORIZONTAL_RIGHT)
    , m_verticalTextAlignment(ALIGN_VERTICAL_CENTER)
    , m_iconTextGap(4)
{
    // A label built outside Initialize()/Release() finds no UiManager and gets no delegate here.
    UiManager* uiManager = GetUiManager();
    if (0 != uiManager) {
        setUi(uiManager->getUi(*this));
    }
}

Label::~Label()
{
    // Replacing each icon with null lets replace_icon give up the label's reference to it.
    replace_icon(m_icon, 0);
    replace_icon(m_disabledIcon, 0);
    // The text came from copy_text or replace_text and is released with free.
    free(m_text);
}

const char* Label::getText() const
{
    return m_text;
}

void Label::setText(const char* text)
{
    // replace_text reports whether the stored text changed; only then is the label laid out and
    // painted again.
    if (replace_text(m_text, text)) {
        changed();
    }
}

Icon* Label::getIcon() const
{
    return m_icon;
}

Icon* Label::getDisabledIcon() const
{
    return m_disabledIcon;
}

void Label::setIcon(Icon* icon)
{
    // The enabled icon is stored even while the label is disabled, but it is not on show then, so
    // no revalidation or repaint is needed.
    if (replace_icon(m_icon, icon) && isEnabled()) {
        changed();
    }
}

void Label::setDisabledIcon(Icon* icon)
{
    // The mirror case: the disabled icon only matters to the display while the label is disabled.
    if (replace_icon(m_disabledIcon, icon) && !isEnabled()) {
        changed();
    }
}

HorizontalAlignment Label::getHorizontalAlignment() const
{
    return m_horizontalAlignment;
}

VerticalAlignment Label::getVerticalAlignment() const
{
    return m_verticalAlignment;
}

HorizontalAlignment Label::getHorizontalTextAlignment() const
{
    return m_horizontalTextAlignment;
}

VerticalAlignment Label::getVerticalTextAlignment() const
{
    return m_verticalTextAlignment;
}

int Label::getIconTextGap() const
{
    return m_iconTextGap;
}

void Label::setHorizontalAlignment(HorizontalAlignment alignment)
{
    // An equal value skips the revalidation and repaint.
    if (alignment != m_horizontalAlignment) {
        m_horizontalAlignment = alignment;
        changed();
    }
}

void Label::setVerticalAlignment(VerticalAlignment alignment)
{
    if (alignment != m_verticalAlignment) {
        m_verticalAlignment = alignment;
        changed();
    }
}

void Label::setHorizontalTextAlignment(HorizontalAlignment alignment)
{
    if (alignment != m_horizontalTextAlignment) {
        m_horizontalTextAlignment = alignment;
        changed();
    }
}

void Label::setVerticalTextAlignment(VerticalAlignment alignment)
{
    if (alignment != m_verticalTextAlignment) {
        m_verticalTextAlignment = alignment;
        changed();
    }
}

void Label::setIconTextGap(int gap)
{
    if (gap != m_iconTextGap) {
        m_iconTextGap = gap;
        changed();
    }
}

void Label::changed()
{
    // Text, icons, alignments and gap can all change the preferred size, so the label revalidates
    // as well as repainting.
    revalidate();
    repaint();
}

}
