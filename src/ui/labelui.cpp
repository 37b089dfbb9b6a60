/*
 * Measures and paints a Label. getIconAndTextBounds first places the shown icon and the text
 * against each other inside a block, and then shifts that block within the label's bounds by the
 * label's own alignment. getPreferredSize takes the union of the two rectangles, and paint draws
 * the icon and text at the same places. Both go through shown_icon, so measuring and painting
 * always pick the same icon. The maximum and minimum sizes do not depend on the content.
 */
#include "ui/labelui.h"

#include "ui/fontrenderer.h"
#include "ui/graphics.h"
#include "ui/icon.h"
#include "ui/label.h"
#include "ui/rectangle.h"
#include "util/assert.h"

namespace ui {

namespace {

// The icon a label shows in its current state.
Icon* shown_icon(const Label& label)
{
    // A disabled label without a disabled icon shows no icon at all.
    return label.isEnabled() ? label.getIcon() : label.getDisabledIcon();
}

}

LabelUi::LabelUi()
{
}

LabelUi::~LabelUi()
{
}

// The size is unbounded above and zero below, whatever the text and icon are.
Dimension LabelUi::getMaximumSize(const Component&) const
{
    return Dimension(Dimension::MAX_WIDTH, Dimension::MAX_HEIGHT);
}

Dimension LabelUi::getMinimumSize(const Component&) const
{
    return Dimension(0, 0);
}

Dimension LabelUi::getPreferredSize(const Component& component) const
{
    const Label* label = dynamic_cast<const Label*>(&component);
    UTIL_ASSERT(0 != label);
    Rectangle iconBounds;
    Rectangle textBounds;
    getIconAndTextBounds(*label, iconBounds, textBounds);
    const Rectangle both = iconBounds.getUnion(textBounds);
    return Dimension(both.width, both.height);
}

void LabelUi::paint(Graphics& g, const Component& component) const
{
    // ComponentUi's painting comes first, so the icon and the text are drawn after it.
    ComponentUi::paint(g, component);
    const Label* label = dynamic_cast<const Label*>(&component);
    UTIL_ASSERT(0 != label);
    Rectangle iconBounds;
    Rectangle textBounds;
    getIconAndTextBounds(*label, iconBounds, textBounds);
    const Icon* icon = shown_icon(*label);
    if (0 != icon) {
        icon->paint(g, iconBounds.getX(), iconBounds.getY());
    }
    // The colour is set after the icon, so only the text uses the foreground colour.
    g.setColor(label->getForegroundColor());
    const char* text = label->getText();
    if (0 != text) {
        g.drawString(text, textBounds.getX(), textBounds.getY());
    }
}

void LabelUi::getIconAndTextBounds(const Label& label, Rectangle& iconBounds, Rectangle& textBounds) const
{
    const Icon* icon = shown_icon(label);
    iconBounds = Rectangle(0, 0, 0, 0);
    if (0 != icon) {
        iconBounds.width = icon->getWidth();
        iconBounds.height = icon->getHeight();
    }
    const Rectangle measured = FontRenderer::getBounds(label.getFont(), label.getText());
    textBounds = Rectangle(0, 0, measured.width, measured.height);
    // The gap only applies when an icon is shown, so a label with text alone is exactly as wide as
    // its text.
    const double gap = 0 != icon ? label.getIconTextGap() : 0;
    double blockWidth = 0;
    double blockHeight = 0;

    // The text's place beside the icon...
    switch (label.getHorizontalTextAlignment()) {
    // The text is on the left, and the icon follows after the text and the gap.
    case ALIGN_HORIZONTAL_LEFT:
        blockWidth = textBounds.width + iconBounds.width + gap;
        textBounds.x = 0;
        iconBounds.x = gap + textBounds.width;
        break;
    // Example: a 16x16 icon, 40x12 text and a gap of 4 give a block 60 wide, with the icon at x 0
    // and the text at x 20.
    case ALIGN_HORIZONTAL_RIGHT:
        blockWidth = textBounds.width + iconBounds.width + gap;
        iconBounds.x = 0;
        textBounds.x = gap + iconBounds.width;
        break;
    // Both parts are centred in a block as wide as the wider one, and the gap is not used.
    // Example: icon 16, text 40 gives a block of 40, text at x 0 and icon at x 12.
    case ALIGN_HORIZONTAL_CENTER:
        blockWidth = iconBounds.width > textBounds.width ? iconBounds.width : textBounds.width;
        textBounds.x = 0.5 * blockWidth - 0.5 * textBounds.width;
        iconBounds.x = 0.5 * blockWidth - 0.5 * iconBounds.width;
        break;
    // An unknown value leaves the block width at 0 and both parts at x 0.
    default:
        break;
    }
    // ...and above or below it, independently: a side and a vertical place
    // together put the text diagonally off the icon, a gap on both axes.
    switch (label.getVerticalTextAlignment()) {
    // The text is above the icon, which starts below the text and the gap.
    case ALIGN_VERTICAL_TOP:
        blockHeight = textBounds.height + iconBounds.height + gap;
        textBounds.y = 0;
        iconBounds.y = gap + textBounds.height;
        break;
    case ALIGN_VERTICAL_BOTTOM:
        blockHeight = textBounds.height + iconBounds.height + gap;
        iconBounds.y = 0;
        textBounds.y = gap + iconBounds.height;
        break;
    case ALIGN_VERTICAL_CENTER:
        // Example: icon height 16 and text height 12 give a block 16 high, with the icon at y 0
        // and the text at y 2.
        blockHeight = iconBounds.height > textBounds.height ? iconBounds.height : textBounds.height;
        textBounds.y = 0.5 * blockHeight - 0.5 * textBounds.height;
        iconBounds.y = 0.5 * blockHeight - 0.5 * iconBounds.height;
        break;
    default:
        break;
    }

    // The block within the label.
    const Rectangle bounds = label.getBounds();
    // Only the label's width and height are used, so the results stay in the label's own
    // coordinates.
    double dx = 0;
    switch (label.getHorizontalAlignment()) {
    case ALIGN_HORIZONTAL_CENTER:
        dx = 0.5 * bounds.width - 0.5 * blockWidth;
        break;
    case ALIGN_HORIZONTAL_RIGHT:
        // Example: a label 100 wide and a block 60 wide give dx 40 here, and 20 when centred; left
        // or unknown alignment keeps dx at 0.
        dx = bounds.width - blockWidth;
        break;
    default:
        break;
    }
    double dy = 0;
    switch (label.getVerticalAlignment()) {
    case ALIGN_VERTICAL_BOTTOM:
        dy = bounds.height - blockHeight;
        break;
    case ALIGN_VERTICAL_CENTER:
        dy = 0.5 * bounds.height - 0.5 * blockHeight;
        break;
    default:
        break;
    }
    // Both parts move by the same offset, which keeps their places relative to each other.
    iconBounds.translate(dx, dy);
    textBounds.translate(dx, dy);
}

}
