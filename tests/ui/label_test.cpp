/*
 * Tests the label and its UI delegate: how the icon and the text are laid out as one block,
 * preferred, minimum and maximum sizes, painting order seen through a recording graphics probe,
 * and disabled-icon handling. They also cover change detection in the setters through the counting
 * wrapper, text copying, icon holding by reference count, and the process stopping when the
 * delegate gets another component. Most tests open a ToolkitScope so that the UI manager supplies
 * the label delegate and the font measures; the tests without one show a label with no delegate,
 * or check only what the label itself keeps.
 */
#include "support/componentprobes.h"
#include "support/recordinggraphics.h"
#include "support/widgetprobes.h"

#include "ui/fontrenderer.h"
#include "ui/initialize.h"
#include "ui/label.h"
#include "ui/labelui.h"
#include "ui/uimanager.h"
#include "util/ref.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using qorvtest::CountingWidget;
using qorvtest::RecordingGraphics;
using qorvtest::SizedIcon;
using qorvtest::ToolkitScope;

using Label = CountingWidget<ui::Label>;

// Formats a rectangle as "x y width height" so bounds can be compared as strings in the case
// tables.
std::string text(const ui::Rectangle& r)
{
    std::ostringstream out;
    out << r.x << " " << r.y << " " << r.width << " " << r.height;
    return out.str();
}

// Only valid while a ToolkitScope is open, as it is in every test that calls it.
const ui::LabelUi& labelUi()
{
    return *dynamic_cast<ui::LabelUi*>(ui::GetUiManager()->getUi(ui::UI_TYPE_LABEL));
}

// "Meters" in the default font (SansSerif, plain, 12) measures 40 x 14 here;
// with a 16 x 16 icon and the default gap of 4 it gives the sizes of the
// layout's own examples.
TEST(LabelUi, LaysOutTheIconAndTheTextAsOneBlock)
{
    ToolkitScope toolkit;
    const ui::Font font("SansSerif", ui::FONT_STYLE_PLAIN, 12);
    // Every expected bound in the table is derived from this 40 x 14 measure.
    ASSERT_EQ("0 0 40 14", text(ui::FontRenderer::getBounds(font, "Meters"))) << "the cases below assume it";
    const auto H_CENTER = ui::ALIGN_HORIZONTAL_CENTER;
    const auto LEFT = ui::ALIGN_HORIZONTAL_LEFT;
    const auto RIGHT = ui::ALIGN_HORIZONTAL_RIGHT;
    const auto TOP = ui::ALIGN_VERTICAL_TOP;
    const auto V_CENTER = ui::ALIGN_VERTICAL_CENTER;
    const auto BOTTOM = ui::ALIGN_VERTICAL_BOTTOM;
    struct Case {
        const char* what;
        const char* text;
        bool icon;
        ui::HorizontalAlignment textAcross;
        ui::VerticalAlignment textDown;
        ui::HorizontalAlignment across;
        ui::VerticalAlignment down;
        int width;
        int height;
        const char* iconBounds;
        const char* textBounds;
        const char* preferred;
    };
    // Worked numbers: text right of a 16 x 16 icon puts the text at 16+4=20, vertically
    // (16-14)/2=1, preferred 60 x 16. Text above puts the icon at 14+4=18 down, centred at
    // (40-16)/2=12, preferred 40 x 34. In a 100 x 30 label the 60 x 16 block sits at 100-60=40,
    // (30-16)/2=7; at 30 x 10 those become -30 and -3. With no icon, the gap drops out and the
    // text alone sets the size.
    const Case cases[] = {
        {"text right of the icon", "Meters", true, RIGHT, V_CENTER, LEFT, TOP, 0, 0, "0 0 16 16", "20 1 40 14",
         "60 16"},
        {"text centred above the icon", "Meters", true, H_CENTER, TOP, LEFT, TOP, 0, 0, "12 18 16 16", "0 0 40 14",
         "40 34"},
        {"text left of the icon", "Meters", true, LEFT, V_CENTER, LEFT, TOP, 0, 0, "44 0 16 16", "0 1 40 14",
         "60 16"},
        {"text centred below the icon", "Meters", true, H_CENTER, BOTTOM, LEFT, TOP, 0, 0, "12 0 16 16",
         "0 20 40 14", "40 34"},
        {"text diagonally off the icon, gap on both axes", "Meters", true, RIGHT, TOP, LEFT, TOP, 0, 0,
         "0 18 16 16", "20 0 40 14", "60 34"},
        {"the defaults: block at the right, centred down", "Meters", true, RIGHT, V_CENTER, RIGHT, V_CENTER, 100,
         30, "40 7 16 16", "60 8 40 14", "60 16"},
        {"block centred across, at the bottom", "Meters", true, RIGHT, V_CENTER, H_CENTER, BOTTOM, 100, 30,
         "20 14 16 16", "40 15 40 14", "60 16"},
        {"a label smaller than its block", "Meters", true, RIGHT, V_CENTER, RIGHT, V_CENTER, 30, 10,
         "-30 -3 16 16", "-10 -2 40 14", "60 16"},
        {"no icon: flush right, no gap, the text's own size", "Meters", false, RIGHT, V_CENTER, RIGHT, V_CENTER, 100,
         30, "60 15 0 0", "60 8 40 14", "40 14"},
        {"no icon, text above: no gap either", "Meters", false, H_CENTER, TOP, LEFT, TOP, 0, 0, "20 14 0 0",
         "0 0 40 14", "40 14"},
        {"a null text measures nothing, the gap stays", nullptr, true, RIGHT, V_CENTER, LEFT, TOP, 0, 0,
         "0 0 16 16", "20 8 0 0", "20 16"},
        {"an empty text is one line high", "", false, RIGHT, V_CENTER, LEFT, TOP, 0, 0, "0 7 0 0", "0 0 0 14",
         "0 14"},
        {"an unknown text alignment leaves that axis alone", "Meters", true, ui::ALIGN_HORIZONTAL__count,
         V_CENTER, RIGHT, TOP, 100, 0, "100 0 16 16", "100 1 40 14", "40 16"},
    };
    // Each case gets a fresh label and icon, so no setting carries over between cases.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const util::Ref<ui::Label> label = util::adopt(new ui::Label(c.text));
        const util::Ref<SizedIcon> icon = util::adopt(new SizedIcon(16, 16));
        if (c.icon) {
            label->setIcon(icon.get());
        }
        label->setHorizontalTextAlignment(c.textAcross);
        label->setVerticalTextAlignment(c.textDown);
        label->setHorizontalAlignment(c.across);
        label->setVerticalAlignment(c.down);
        label->setSize(c.width, c.height);
        // The bounds start as non-zero values, so any field the delegate failed to write would
        // show in the comparison.
        ui::Rectangle iconBounds(1, 1, 1, 1);
        ui::Rectangle textBounds(1, 1, 1, 1);
        labelUi().getIconAndTextBounds(*label, iconBounds, textBounds);
        EXPECT_EQ(c.iconBounds, text(iconBounds));
        EXPECT_EQ(c.textBounds, text(textBounds));
        const ui::Dimension preferred = label->getPreferredSize();
        EXPECT_EQ(c.preferred, std::to_string(preferred.getWidth()) + " " + std::to_string(preferred.getHeight()));
    }
}

// A disabled label lays out only its disabled icon, never the normal one.
TEST(LabelUi, ADisabledLabelShowsItsDisabledIconOrNone)
{
    ToolkitScope toolkit;
    const util::Ref<ui::Label> label = util::adopt(new ui::Label("Meters"));
    const util::Ref<SizedIcon> icon = util::adopt(new SizedIcon(16, 16));
    const util::Ref<SizedIcon> disabledIcon = util::adopt(new SizedIcon(10, 20));
    label->setIcon(icon.get());
    label->setHorizontalAlignment(ui::ALIGN_HORIZONTAL_LEFT);
    label->setEnabled(false);
    EXPECT_EQ(ui::Dimension(40, 14), label->getPreferredSize()) << "no disabled icon: laid out as if none";
    label->setDisabledIcon(disabledIcon.get());
    // With the 10 x 20 disabled icon the size is 10+4+40=54 wide by max(20, 14)=20 high.
    EXPECT_EQ(ui::Dimension(54, 20), label->getPreferredSize());
    label->setSize(54, 20);
    RecordingGraphics g;
    label->paint(g);
    // The text is drawn at x 10+4=14 and y (20-14)/2=3 beside the disabled icon's oval.
    EXPECT_EQ(std::vector<std::string>({"fillRect 0 0 54 20 at 0 0", "drawOval 0 0 10 20 at 0 0",
                                        "drawString Meters 14 3 0 0 at 0 0"}),
              g.calls);
    label->setEnabled(true);
    // Re-enabling brings back the 16 x 16 icon: 16+4+40 by 16.
    EXPECT_EQ(ui::Dimension(60, 16), label->getPreferredSize());
}

// Painting uses the label's own coordinates, so the bounds' 5, 5 origin does not appear in the
// calls.
TEST(LabelUi, PaintsBackgroundIconThenTextInTheForegroundColour)
{
    ToolkitScope toolkit;
    const util::Ref<ui::Label> label = util::adopt(new ui::Label("Meters"));
    const util::Ref<SizedIcon> icon = util::adopt(new SizedIcon(16, 16));
    label->setIcon(icon.get());
    label->setBounds(5, 5, 100, 30);
    label->setBackgroundColor(ui::Color(0.0f, 0.0f, 1.0f, 1.0f));
    label->setForegroundColor(ui::Color(1.0f, 0.0f, 0.0f, 1.0f));
    RecordingGraphics g;
    g.recordState = true;
    label->paint(g);
    // The background colour is set before the fill, and the foreground colour is set only after
    // the icon and before the text.
    const std::vector<std::string> painted = {
        "setColorMask 1 1 1 1",
        "setBlendFactors 2 1 0 0",
        "setColor 0 0 1 1",
        "setColorModulateEnabled 0 0 0 0",
        "fillRect 0 0 100 30 at 0 0",
        "drawOval 40 7 16 16 at 0 0",
        "setColor 1 0 0 1",
        "drawString Meters 60 8 0 0 at 0 0",
    };
    // Checked first so that slicing g.calls by the expected length never runs past its end.
    ASSERT_LE(painted.size(), g.calls.size());
    EXPECT_EQ(painted, std::vector<std::string>(g.calls.begin(), g.calls.begin() + painted.size()));

    // A null text paints only the icon, which keeps its gap.
    label->setText(nullptr);
    g.calls.clear();
    g.recordState = false;
    label->paint(g);
    EXPECT_EQ(std::vector<std::string>({"fillRect 0 0 100 30 at 0 0", "drawOval 80 7 16 16 at 0 0"}), g.calls);
}

// Minimum and maximum are fixed bounds, while the preferred size is the measured text.
TEST(LabelUi, SizesRunFromNothingToUnbounded)
{
    ToolkitScope toolkit;
    const util::Ref<ui::Label> label = util::adopt(new ui::Label("Meters"));
    EXPECT_EQ(ui::Dimension(0, 0), label->getMinimumSize());
    EXPECT_EQ(ui::Dimension(ui::Dimension::MAX_WIDTH, ui::Dimension::MAX_HEIGHT), label->getMaximumSize());
    EXPECT_EQ(ui::Dimension(40, 14), label->getPreferredSize());
}

// The label keeps its own copy of the text, so its pointer differs from the caller's buffer.
TEST(Label, StartsWithACopyOfItsTextAndTheDefaults)
{
    ToolkitScope toolkit;
    const char words[] = "Meters";
    const util::Ref<ui::Label> label = util::adopt(new ui::Label(words));
    EXPECT_NE(words, label->getText());
    EXPECT_STREQ("Meters", label->getText());
    EXPECT_EQ(ui::ALIGN_HORIZONTAL_RIGHT, label->getHorizontalAlignment());
    EXPECT_EQ(ui::ALIGN_VERTICAL_CENTER, label->getVerticalAlignment());
    EXPECT_EQ(ui::ALIGN_HORIZONTAL_RIGHT, label->getHorizontalTextAlignment());
    EXPECT_EQ(ui::ALIGN_VERTICAL_CENTER, label->getVerticalTextAlignment());
    EXPECT_EQ(4, label->getIconTextGap());
    EXPECT_EQ(nullptr, label->getIcon());
    EXPECT_EQ(nullptr, label->getDisabledIcon());
    // A null text stays null rather than becoming an empty string.
    EXPECT_EQ(nullptr, util::adopt(new ui::Label(nullptr))->getText());
    EXPECT_EQ(ui::Dimension(40, 14), label->getPreferredSize());
}

// No ToolkitScope is open here, so the label has no delegate: its size is zero and painting emits
// nothing.
TEST(Label, WithoutAUiManagerHasNoDelegate)
{
    const util::Ref<ui::Label> label = util::adopt(new ui::Label("Meters"));
    EXPECT_EQ(ui::Dimension(0, 0), label->getPreferredSize());
    RecordingGraphics g;
    label->paint(g);
    EXPECT_TRUE(g.calls.empty());
}

// Only repaints are reset after setEnabled, so the revalidate counts also show that construction
// and setEnabled request no revalidation. An icon that is not currently shown (the normal one
// while disabled, the disabled one while enabled) triggers nothing.
TEST(Label, SettersRevalidateAndRepaintOnlyOnRealChangesOfWhatIsShown)
{
    const util::Ref<SizedIcon> icon = util::adopt(new SizedIcon(4, 4));
    struct Case {
        const char* what;
        bool enabled;
        std::function<void(ui::Label&)> act;
        int requests;
    };
    // "equal text" passes a different buffer with the same characters, so the comparison must be
    // by content.
    const Case cases[] = {
        {"new text", true, [](ui::Label& l) { l.setText("Levels"); }, 1},
        {"equal text", true, [](ui::Label& l) { l.setText(std::string("Meters").c_str()); }, 0},
        {"null text", true, [](ui::Label& l) { l.setText(nullptr); }, 1},
        {"empty text", true, [](ui::Label& l) { l.setText(""); }, 1},
        {"new alignment", true, [](ui::Label& l) { l.setHorizontalAlignment(ui::ALIGN_HORIZONTAL_LEFT); }, 1},
        {"equal alignment", true, [](ui::Label& l) { l.setHorizontalAlignment(ui::ALIGN_HORIZONTAL_RIGHT); }, 0},
        {"new vertical alignment", true, [](ui::Label& l) { l.setVerticalAlignment(ui::ALIGN_VERTICAL_TOP); }, 1},
        {"equal vertical alignment", true, [](ui::Label& l) { l.setVerticalAlignment(ui::ALIGN_VERTICAL_CENTER); },
         0},
        {"new text alignment", true,
         [](ui::Label& l) { l.setHorizontalTextAlignment(ui::ALIGN_HORIZONTAL_CENTER); }, 1},
        {"equal text alignment", true,
         [](ui::Label& l) { l.setHorizontalTextAlignment(ui::ALIGN_HORIZONTAL_RIGHT); }, 0},
        {"new vertical text alignment", true,
         [](ui::Label& l) { l.setVerticalTextAlignment(ui::ALIGN_VERTICAL_BOTTOM); }, 1},
        {"equal vertical text alignment", true,
         [](ui::Label& l) { l.setVerticalTextAlignment(ui::ALIGN_VERTICAL_CENTER); }, 0},
        {"new gap", true, [](ui::Label& l) { l.setIconTextGap(0); }, 1},
        {"equal gap", true, [](ui::Label& l) { l.setIconTextGap(4); }, 0},
        {"icon while enabled", true, [&icon](ui::Label& l) { l.setIcon(icon.get()); }, 1},
        {"icon while disabled", false, [&icon](ui::Label& l) { l.setIcon(icon.get()); }, 0},
        {"disabled icon while enabled", true, [&icon](ui::Label& l) { l.setDisabledIcon(icon.get()); }, 0},
        {"disabled icon while disabled", false, [&icon](ui::Label& l) { l.setDisabledIcon(icon.get()); }, 1},
        {"no icon where there is none", true, [](ui::Label& l) { l.setIcon(nullptr); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const util::Ref<Label> label = util::adopt(new Label("Meters"));
        label->setEnabled(c.enabled);
        label->repaints = 0;
        c.act(*label);
        EXPECT_EQ(c.requests, label->revalidates);
        EXPECT_EQ(c.requests, label->repaints);
    }
}

// The new text points into the label's own buffer ("Meters" + 2), so it must be copied before the
// old text is released.
TEST(Label, TextTakenFromTheHeldOneIsCopiedBeforeTheOldIsFreed)
{
    const util::Ref<ui::Label> label = util::adopt(new ui::Label("Meters"));
    label->setText(label->getText() + 2);
    EXPECT_STREQ("ters", label->getText());
}

// Each count of 2 is the test's reference plus the label's.
TEST(Label, HoldsEachIconItShowsUntilReplacedOrGone)
{
    bool deleted = false;
    bool disabledDeleted = false;
    util::Ref<SizedIcon> icon = util::adopt(new SizedIcon(4, 4, &deleted));
    util::Ref<SizedIcon> disabledIcon = util::adopt(new SizedIcon(4, 4, &disabledDeleted));
    util::Ref<ui::Label> label = util::adopt(new ui::Label("Meters"));
    label->setIcon(icon.get());
    label->setDisabledIcon(disabledIcon.get());
    // Setting the same icon again must not take a second reference, which the count of 2 confirms.
    label->setIcon(icon.get());
    EXPECT_EQ(2, icon->getRefCount());
    EXPECT_EQ(2, disabledIcon->getRefCount());
    icon.reset();
    disabledIcon.reset();
    EXPECT_FALSE(deleted);
    // The label's hold alone kept the icon alive; clearing it frees the icon, while the disabled
    // icon lasts until the label goes.
    label->setIcon(nullptr);
    EXPECT_TRUE(deleted);
    label.reset();
    EXPECT_TRUE(disabledDeleted);
}

using LabelUiDeathTest = ::testing::Test;

// Handing the label delegate a component that is not a label aborts with an assertion naming the
// function.
TEST_F(LabelUiDeathTest, AnotherComponentStopsTheProcess)
{
    const util::Ref<ui::LabelUi> ui = util::adopt(new ui::LabelUi());
    const util::Ref<qorvtest::ProbeComponent> other = util::adopt(new qorvtest::ProbeComponent());
    RecordingGraphics g;
    EXPECT_DEATH(ui->getPreferredSize(*other), "\\(0 != label\\), function getPreferredSize");
    EXPECT_DEATH(ui->paint(g, *other), "\\(0 != label\\), function paint");
}

}
