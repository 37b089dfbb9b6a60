/*
 * Sizes and paints a check box for an AbstractButton. It draws a rounded box filled with a
 * gradient and outlined, adds a two-stroke check mark when the button is selected, and then paints
 * the button's text through a short-lived Label. getPreferredSize and paint both build that label
 * through makeLabel, so the measured size and the painted text always agree. paint shifts the
 * Graphics by the insets and then by TEXT_X more, so the box sits at the inset corner and the text
 * starts TEXT_X to its right.
 */
#include "ui/checkboxui.h"

#include "ui/abstractbutton.h"
#include "ui/buttonmodel.h"
#include "ui/buttonui.h"
#include "ui/gradient.h"
#include "ui/graphics.h"
#include "ui/label.h"
#include "util/assert.h"
#include "util/ref.h"

namespace ui {

namespace {

// The box is BOX_SIZE square; the text starts TEXT_X to the right.
const int BOX_SIZE = 14;
// Arc width and height of the box's rounded corners, shared by the fill and the outline so that
// the outline follows the filled shape.
const int BOX_ARC = 3;
const int TEXT_X = 18;

}

CheckBoxUi::CheckBoxUi()
{
}

CheckBoxUi::~CheckBoxUi()
{
}

Dimension CheckBoxUi::getPreferredSize(const Component& component) const
{
    const AbstractButton* button = dynamic_cast<const AbstractButton*>(&component);
    // The delegate works only on buttons; any other component fails this assertion.
    UTIL_ASSERT(0 != button);
    // A new label is built on each call and adopted, so the Ref frees it on return and nothing is
    // cached between calls.
    const util::Ref<Label> label = util::adopt(new Label(0));
    makeLabel(*button, *label);
    const Dimension preferred = label->getPreferredSize();
    const Insets insets = button->getInsets();
    // The height is at least BOX_SIZE: a label 12 high gives 14, a label 20 high gives 20. The
    // width adds TEXT_X and the side insets, so a label 50 wide with 2-pixel insets gives 50 + 18
    // + 4 = 72.
    const double height = preferred.height > BOX_SIZE ? preferred.height : BOX_SIZE;
    return Dimension(preferred.width + TEXT_X + insets.left + insets.right, height + insets.top + insets.bottom);
}

void CheckBoxUi::installUi(Component& component) const
{
    AbstractButton* button = dynamic_cast<AbstractButton*>(&component);
    UTIL_ASSERT(0 != button);
    button->setHorizontalAlignment(ALIGN_HORIZONTAL_CENTER);
}

void CheckBoxUi::paint(Graphics& g, const Component& component) const
{
    const AbstractButton* button = dynamic_cast<const AbstractButton*>(&component);
    UTIL_ASSERT(0 != button);
    // The base delegate paints first, so the box and the text land on top of whatever it draws.
    ComponentUi::paint(g, component);
    const Insets insets = button->getInsets();
    // Translations accumulate, so the box is drawn at the inset corner and the later TEXT_X shift
    // is measured from here.
    g.translate(insets.left, insets.top);

    const Color color = getCheckBoxColor(*button);
    // The gradient runs from the box colour at the top to two darker steps at y = BOX_SIZE, so 0.7
    // grey fades to 0.5.
    g.setPaintPattern(Gradient(0, 0, color, 0, BOX_SIZE, color.darker().darker()));
    g.fillRoundRect(0, 0, BOX_SIZE, BOX_SIZE, BOX_ARC, BOX_ARC);
    // The outline is black when the button is enabled and mid grey when it is not, the same grey
    // the disabled text uses.
    g.setColor(button->isEnabled() ? Color(0, 0, 0, 1) : Color(0.5, 0.5, 0.5, 1));
    g.drawRoundRect(0, 0, BOX_SIZE, BOX_SIZE, BOX_ARC, BOX_ARC);
    if (button->isSelected()) {
        g.setLineWidth(2.0f);
        // The mark is a short stroke down to (7, 9) and a long one up to (14, 0), which is the
        // box's top-right corner.
        g.drawLine(4, 4, 7, 9);
        g.drawLine(7, 9, 14, 0);
    }

    const util::Ref<Label> label = util::adopt(new Label(0));
    makeLabel(*button, *label);
    g.translate(TEXT_X, 0);
    label->paint(g);
}

Icon* CheckBoxUi::getIcon(const AbstractButton& button)
{
    return ButtonUi::getIcon(button);
}

void CheckBoxUi::makeLabel(const AbstractButton& button, Label& label) const
{
    // Disabled buttons get mid-grey text in place of their foreground colour.
    ButtonUi::fillLabel(button, button.isEnabled() ? button.getForegroundColor() : Color(0.5, 0.5, 0.5, 1), label);
    // The label is sized to its preferred size so that paint draws all of it without the caller
    // giving a size.
    label.setSize(label.getPreferredSize());
}

Color CheckBoxUi::getCheckBoxColor(const AbstractButton& button) const
{
    const Color color(0.7, 0.7, 0.7, 1);
    const ButtonModel* model = button.getModel();
    // This reads the model's enabled state, while the outline reads the button's. A disabled or
    // selected box becomes 0.8 grey; with no model it stays 0.7.
    if (0 != model && (!model->isEnabled() || model->isSelected())) {
        return color.brighter();
    }
    return color;
}

}
