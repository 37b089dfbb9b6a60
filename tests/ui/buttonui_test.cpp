/*
 * Checks how the delegates paint and size buttons, toggle buttons and check boxes by recording
 * each drawing call a paint makes and comparing the result with expected text. Each recorded line
 * gives the primitive and its arguments, the translation it was drawn at, and its paint, which is
 * either four colour components or a gradient with its start point and colour and its end point
 * and colour. Tests that need delegates run inside a ToolkitScope. One test shows what a button
 * falls back to when no UI manager is present. The death tests show that the delegates and the
 * border assert when they are given a component that is not a button.
 */
#include "support/componentprobes.h"
#include "support/recordinggraphics.h"
#include "support/widgetprobes.h"

#include "ui/button.h"
#include "ui/buttonborder.h"
#include "ui/buttonlabel.h"
#include "ui/buttonmodel.h"
#include "ui/buttonui.h"
#include "ui/checkbox.h"
#include "ui/checkboxui.h"
#include "ui/emptyborder.h"
#include "ui/initialize.h"
#include "ui/togglebutton.h"
#include "ui/uimanager.h"
#include "util/ref.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using qorvtest::painted;
using qorvtest::RecordingGraphics;
using qorvtest::SizedIcon;
using qorvtest::ToolkitScope;
using Lines = std::vector<std::string>;

// "Meters" in the default font measures 40 x 14.
TEST(ButtonUi, PaintsAGradientInsideTheBorderAndTheTextCentred)
{
    ToolkitScope toolkit;
    const util::Ref<ui::Button> button = util::adopt(new ui::Button("Meters"));
    // The bounds' origin at 10,10 never appears because every "at" is local. The label area is 52
    // x 16 at 4,4, and the 40 x 14 text centres at (52-40)/2 = 6 and (16-14)/2 = 1. The gradient
    // runs from y 1 to 23, inside the one-pixel outline drawn last.
    button->setBounds(10, 10, 60, 24);
    // The label is the button less its insets (margin 3 and border 1).
    EXPECT_EQ(Lines({"fillRect 0 0 60 24 at 0 0 in 0.7 0.7 0.7 1",
                     "fillRect 1 1 58 22 at 0 0 in gradient 0 1 0.7 0.7 0.7 1 to 0 23 0.5 0.5 0.5 1",
                     "fillRect 0 0 52 16 at 4 4 in 0 0 0 0", "drawString Meters 6 1 0 0 at 4 4 in 0 0 0 1",
                     "drawRect 0 0 60 24 at 0 0 in 0 0 0 1"}),
              painted(*button));
}

TEST(ButtonUi, AToggleButtonHasNoBorderAndItsGradientOverhangsByItsMargin)
{
    ToolkitScope toolkit;
    const util::Ref<ui::ToggleButton> button = util::adopt(new ui::ToggleButton("Meters"));
    // The gradient overhangs the bounds by 3 on each side (66 x 30 at -3,-3), while the label gets
    // the full 60 x 24, so the text centres at (60-40)/2 = 10 and (24-14)/2 = 5.
    button->setBounds(10, 10, 60, 24);
    EXPECT_EQ(Lines({"fillRect 0 0 60 24 at 0 0 in 0.7 0.7 0.7 1",
                     "fillRect -3 -3 66 30 at 0 0 in gradient 0 -3 0.7 0.7 0.7 1 to 0 27 0.5 0.5 0.5 1",
                     "fillRect 0 0 60 24 at 0 0 in 0 0 0 0", "drawString Meters 10 5 0 0 at 0 0 in 0 0 0 1"}),
              painted(*button));
}

TEST(ButtonUi, ColoursFollowTheModel)
{
    ToolkitScope toolkit;
    using Setup = std::function<void(ui::Button&)>;
    struct Case {
        const char* what;
        Setup setUp;
        const char* background;
        const char* text;
        const char* border;
    };
    // background is the gradient's first colour through to its end colour, and each step moves a
    // grey component by 0.1: armed is one step darker, selected one step brighter and rollover two
    // steps brighter.
    const Case cases[] = {
        {"normal", [](ui::Button&) {}, "0.7 0.7 0.7 1 to 0 23 0.5 0.5 0.5 1", "0 0 0 1", "0 0 0 1"},
        {"armed: darker", [](ui::Button& b) { b.getModel()->setArmed(true); }, "0.6 0.6 0.6 1 to 0 23 0.4 0.4 0.4 1",
         "0 0 0 1", "0 0 0 1"},
        {"armed and selected: armed wins",
         [](ui::Button& b) {
             b.setSelected(true);
             b.getModel()->setArmed(true);
         },
         "0.6 0.6 0.6 1 to 0 23 0.4 0.4 0.4 1", "0 0 0 1", "0 0 0 1"},
        {"disabled: background one step, border two, text three steps brighter",
         [](ui::Button& b) { b.setEnabled(false); }, "0.8 0.8 0.8 1 to 0 23 0.6 0.6 0.6 1", "0.3 0.3 0.3 1",
         "0.2 0.2 0.2 1"},
        {"selected: brighter", [](ui::Button& b) { b.setSelected(true); }, "0.8 0.8 0.8 1 to 0 23 0.6 0.6 0.6 1",
         "0 0 0 1", "0 0 0 1"},
        {"rollover: two steps brighter",
         [](ui::Button& b) {
             // Rollover only counts when rollover is enabled on the button; the case after this
             // one sets just the model flag and sees no change.
             b.setRolloverEnabled(true);
             b.getModel()->setRollover(true);
         },
         "0.9 0.9 0.9 1 to 0 23 0.7 0.7 0.7 1", "0 0 0 1", "0 0 0 1"},
        {"rollover while rollover is off: unchanged", [](ui::Button& b) { b.getModel()->setRollover(true); },
         "0.7 0.7 0.7 1 to 0 23 0.5 0.5 0.5 1", "0 0 0 1", "0 0 0 1"},
        {"no model: unchanged", [](ui::Button& b) { b.setModel(nullptr); }, "0.7 0.7 0.7 1 to 0 23 0.5 0.5 0.5 1",
         "0 0 0 1", "0 0 0 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const util::Ref<ui::Button> button = util::adopt(new ui::Button("Meters"));
        button->setBounds(0, 0, 60, 24);
        c.setUp(*button);
        const Lines lines = painted(*button);
        // The call order matches the first test (background, gradient, label fill, text, outline),
        // and only indices 1, 3 and 4 depend on the state.
        ASSERT_EQ(5u, lines.size());
        EXPECT_EQ(std::string("fillRect 1 1 58 22 at 0 0 in gradient 0 1 ") + c.background, lines[1]);
        EXPECT_EQ(std::string("drawString Meters 6 1 0 0 at 4 4 in ") + c.text, lines[3]);
        EXPECT_EQ(std::string("drawRect 0 0 60 24 at 0 0 in ") + c.border, lines[4]);
    }
}

// Each icon has its own size, so the recording shows which one was painted.
TEST(ButtonUi, ChoosesTheIconForTheState)
{
    ToolkitScope toolkit;
    using Setup = std::function<void(ui::AbstractButton&)>;
    const auto select = [](ui::AbstractButton& b) { b.setSelected(true); };
    const auto rollover = [](ui::AbstractButton& b) {
        b.setRolloverEnabled(true);
        b.getModel()->setRollover(true);
    };
    struct Case {
        const char* what;
        Setup setUp;
        int icon;
    };
    // Sizes: disabled 1, disabled selected 2, normal 3, pressed 4,
    // rollover 5, rollover selected 6, selected 7.
    const Case cases[] = {
        {"normal", [](ui::AbstractButton&) {}, 3},
        {"no model", [](ui::AbstractButton& b) { b.setModel(nullptr); }, 3},
        {"armed", [](ui::AbstractButton& b) { b.getModel()->setArmed(true); }, 4},
        {"armed without a pressed icon",
         [](ui::AbstractButton& b) {
             // With no pressed icon, an armed button falls back to the normal icon.
             b.setPressedIcon(nullptr);
             b.getModel()->setArmed(true);
         },
         3},
        {"armed and selected",
         [select](ui::AbstractButton& b) {
             // Armed outranks selected, so the pressed icon is still chosen.
             select(b);
             b.getModel()->setArmed(true);
         },
         4},
        {"selected", select, 7},
        {"selected and rolled over",
         [=](ui::AbstractButton& b) {
             select(b);
             rollover(b);
         },
         6},
        {"selected and rolled over without a rollover-selected icon",
         [=](ui::AbstractButton& b) {
             // A missing rollover-selected icon falls back to the selected icon.
             b.setRolloverSelectedIcon(nullptr);
             select(b);
             rollover(b);
         },
         7},
        {"selected and rolled over with only rollover icons",
         [=](ui::AbstractButton& b) {
             // When neither of the selected icons is present, the plain rollover icon is used.
             b.setRolloverSelectedIcon(nullptr);
             b.setSelectedIcon(nullptr);
             select(b);
             rollover(b);
         },
         5},
        {"rolled over", rollover, 5},
        {"rolled over while rollover is off", [](ui::AbstractButton& b) { b.getModel()->setRollover(true); }, 3},
        {"disabled", [](ui::AbstractButton& b) { b.setEnabled(false); }, 1},
        {"disabled and selected",
         [select](ui::AbstractButton& b) {
             select(b);
             b.setEnabled(false);
         },
         2},
        {"disabled and selected without a disabled-selected icon",
         [select](ui::AbstractButton& b) {
             // A missing disabled-selected icon falls back to the disabled icon.
             b.setDisabledSelectedIcon(nullptr);
             select(b);
             b.setEnabled(false);
         },
         1},
        {"disabled without disabled icons",
         [select](ui::AbstractButton& b) {
             // With no disabled icons at all the normal icon is painted, even though the button is
             // selected.
             b.setDisabledSelectedIcon(nullptr);
             b.setDisabledIcon(nullptr);
             select(b);
             b.setEnabled(false);
         },
         3},
    };
    // Icon n is n x n pixels, so icons[n-1] is recorded as size n.
    std::vector<util::Ref<SizedIcon>> icons;
    for (int size = 1; size <= 7; ++size) {
        icons.push_back(util::adopt(new SizedIcon(size, size)));
    }
    for (const Case& c : cases) {
        // The toggle button and check box delegates must choose the same icon for every state.
        for (bool checkBox : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (checkBox ? " (check box)" : ""));
            const util::Ref<ui::AbstractButton> button =
                checkBox ? util::Ref<ui::AbstractButton>(util::adopt(new ui::CheckBox(nullptr)))
                         : util::Ref<ui::AbstractButton>(util::adopt(new ui::ToggleButton(nullptr)));
            button->setBounds(0, 0, 60, 24);
            // Every icon slot is filled first, so each case only clears the icons it needs to be
            // missing.
            button->setDisabledIcon(icons[0].get());
            button->setDisabledSelectedIcon(icons[1].get());
            button->setIcon(icons[2].get());
            button->setPressedIcon(icons[3].get());
            button->setRolloverIcon(icons[4].get());
            button->setRolloverSelectedIcon(icons[5].get());
            button->setSelectedIcon(icons[6].get());
            c.setUp(*button);
            // Exactly one icon is painted for each state.
            EXPECT_EQ(std::vector<int>({c.icon}), qorvtest::paintedIcons(*button));
        }
    }
}

TEST(CheckBoxUi, PaintsTheBoxTheCheckMarkThenTheText)
{
    ToolkitScope toolkit;
    const util::Ref<ui::CheckBox> box = util::adopt(new ui::CheckBox("Meters"));
    box->setBounds(10, 10, 60, 24);
    // The recording shows the inset as left 2 and top 1: the 14 x 14 box sits at 2,1 and the text
    // at 2 + 14 + 4 = 20, which leaves a 4-pixel gap.
    box->setBorder(util::adopt(new ui::EmptyBorder(1, 2, 3, 4)).get());
    EXPECT_EQ(Lines({"fillRect 0 0 60 24 at 0 0 in 0.7 0.7 0.7 1",
                     "fillRoundRect 0 0 14 14 at 2 1 in gradient 0 0 0.7 0.7 0.7 1 to 0 14 0.5 0.5 0.5 1",
                     "drawRoundRect 0 0 14 14 at 2 1 in 0 0 0 1", "fillRect 0 0 40 14 at 20 1 in 0 0 0 0",
                     "drawString Meters 0 0 0 0 at 20 1 in 0 0 0 1"}),
              painted(*box));
    // Selecting brightens the box gradient by one step and adds the two strokes of the check mark
    // between the outline and the text.
    box->setSelected(true);
    EXPECT_EQ(Lines({"fillRect 0 0 60 24 at 0 0 in 0.7 0.7 0.7 1",
                     "fillRoundRect 0 0 14 14 at 2 1 in gradient 0 0 0.8 0.8 0.8 1 to 0 14 0.6 0.6 0.6 1",
                     "drawRoundRect 0 0 14 14 at 2 1 in 0 0 0 1", "drawLine 4 4 7 9 at 2 1 in 0 0 0 1",
                     "drawLine 7 9 14 0 at 2 1 in 0 0 0 1", "fillRect 0 0 40 14 at 20 1 in 0 0 0 0",
                     "drawString Meters 0 0 0 0 at 20 1 in 0 0 0 1"}),
              painted(*box));
    box->setEnabled(false);
    // A red foreground is set so the recording can show that disabled colours ignore it.
    box->setForegroundColor(ui::Color(1, 0, 0, 1));
    EXPECT_EQ(Lines({"fillRect 0 0 60 24 at 0 0 in 0.7 0.7 0.7 1",
                     "fillRoundRect 0 0 14 14 at 2 1 in gradient 0 0 0.8 0.8 0.8 1 to 0 14 0.6 0.6 0.6 1",
                     "drawRoundRect 0 0 14 14 at 2 1 in 0.5 0.5 0.5 1", "drawLine 4 4 7 9 at 2 1 in 0.5 0.5 0.5 1",
                     "drawLine 7 9 14 0 at 2 1 in 0.5 0.5 0.5 1", "fillRect 0 0 40 14 at 20 1 in 0 0 0 0",
                     "drawString Meters 0 0 0 0 at 20 1 in 0.5 0.5 0.5 1"}),
              painted(*box))
        << "disabled: grey outline, mark and text whatever the foreground";
    box->setSelected(false);
    EXPECT_EQ("fillRoundRect 0 0 14 14 at 2 1 in gradient 0 0 0.8 0.8 0.8 1 to 0 14 0.6 0.6 0.6 1", painted(*box)[1])
        << "disabled alone brightens the box too";
}

TEST(CheckBoxUi, DrawsTheCheckMarkTwoPixelsWide)
{
    ToolkitScope toolkit;
    const util::Ref<ui::CheckBox> box = util::adopt(new ui::CheckBox(nullptr));
    box->setBounds(0, 0, 20, 20);
    box->setSelected(true);
    // EVERY_CALL also records state changes, with arguments separated by commas, so the line width
    // set before the mark becomes visible.
    RecordingGraphics g(RecordingGraphics::EVERY_CALL);
    box->paint(g);
    // The width is set once just before the first stroke, and the second stroke follows directly,
    // so both strokes are 2 pixels wide.
    const Lines::const_iterator mark = std::find(g.calls.begin(), g.calls.end(), "drawLine 4,4,7,9");
    ASSERT_NE(g.calls.end(), mark);
    EXPECT_EQ("setLineWidth 2", *(mark - 1));
    EXPECT_EQ("drawLine 7,9,14,0", *(mark + 1));
}

TEST(ButtonUi, SizesAreTheLabelsPlusTheInsets)
{
    ToolkitScope toolkit;
    const util::Ref<ui::Button> button = util::adopt(new ui::Button("Meters"));
    const util::Ref<ui::ToggleButton> toggle = util::adopt(new ui::ToggleButton("Meters"));
    const util::Ref<ui::CheckBox> box = util::adopt(new ui::CheckBox("Meters"));
    const util::Ref<ui::CheckBox> empty = util::adopt(new ui::CheckBox(nullptr));
    const util::Ref<ui::CheckBox> small = util::adopt(new ui::CheckBox("Meters"));
    small->setFont(ui::Font("SansSerif", ui::FONT_STYLE_PLAIN, 8));
    // The 8-point text has to be shorter than the 14-pixel box for the case below to show the box
    // deciding the height.
    ASSERT_GT(14, small->getFont().getStringBounds("Meters").height);
    const util::Ref<ui::CheckBox> framed = util::adopt(new ui::CheckBox("Meters"));
    framed->setBorder(util::adopt(new ui::EmptyBorder(1, 2, 3, 4)).get());
    const ui::Dimension unbounded(ui::Dimension::MAX_WIDTH, ui::Dimension::MAX_HEIGHT);
    struct Case {
        const char* what;
        const ui::Component* component;
        ui::Dimension preferred;
        ui::Dimension maximum;
    };
    // Push button: 40 + 2 * 4 = 48 and 14 + 8 = 22. Check box: 14 + 4 + 40 = 58. Empty check box:
    // 14 + 4 = 18. Framed check box: 58 + 2 + 4 = 64 and 14 + 1 + 3 = 18. Check boxes cannot grow,
    // while buttons are unbounded.
    const Case cases[] = {
        {"push button: margin 3 and border 1 around the text", button.get(), ui::Dimension(48, 22), unbounded},
        {"toggle button: no border", toggle.get(), ui::Dimension(40, 14), unbounded},
        {"check box: the box and its gap beside the text", box.get(), ui::Dimension(58, 14), ui::Dimension(58, 14)},
        {"check box without text or icon", empty.get(), ui::Dimension(18, 14), ui::Dimension(18, 14)},
        {"check box with a small text: the box's height", small.get(),
         ui::Dimension(18 + small->getFont().getStringBounds("Meters").width, 14),
         ui::Dimension(18 + small->getFont().getStringBounds("Meters").width, 14)},
        {"check box with insets", framed.get(), ui::Dimension(64, 18), ui::Dimension(64, 18)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.preferred, c.component->getPreferredSize());
        // The minimum size equals the preferred size for every kind.
        EXPECT_EQ(c.preferred, c.component->getMinimumSize());
        EXPECT_EQ(c.maximum, c.component->getMaximumSize());
    }
}

TEST(ButtonUi, IsInstalledByEachButtonKind)
{
    ToolkitScope toolkit;
    ui::UiManager& manager = *ui::GetUiManager();
    const util::Ref<ui::Button> button = util::adopt(new ui::Button("OK"));
    const util::Ref<ui::ToggleButton> toggle = util::adopt(new ui::ToggleButton("On"));
    const util::Ref<ui::CheckBox> box = util::adopt(new ui::CheckBox("On"));
    struct Case {
        const char* what;
        const ui::AbstractButton* button;
        ui::UiType type;
        bool border;
    };
    const Case cases[] = {
        {"push button", button.get(), ui::UI_TYPE_BUTTON, true},
        {"toggle button", toggle.get(), ui::UI_TYPE_BUTTON, false},
        {"check box", box.get(), ui::UI_TYPE_CHECK_BOX, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The delegate installs centred alignment and the 0.7 grey background, and gives only the
        // push button a ButtonBorder.
        EXPECT_EQ(ui::ALIGN_HORIZONTAL_CENTER, c.button->getHorizontalAlignment());
        EXPECT_TRUE(ui::Color(0.7, 0.7, 0.7, 1) == c.button->getBackgroundColor());
        EXPECT_EQ(c.border, nullptr != dynamic_cast<ui::ButtonBorder*>(c.button->getBorder()));
        // The shared delegate paints like the component does.
        const util::Ref<ui::AbstractButton> twin = util::retained(const_cast<ui::AbstractButton*>(c.button));
        twin->setBounds(0, 0, 30, 20);
        RecordingGraphics direct;
        manager.getUi(c.type)->paint(direct, *c.button);
        RecordingGraphics through;
        twin->paint(through);
        // Only the delegate's share is compared: the component's own paint may record more calls
        // after the delegate's, so through is cut to direct's length.
        EXPECT_EQ(direct.calls, Lines(through.calls.begin(), through.calls.begin() + direct.calls.size()));
    }
}

TEST(ButtonUi, WithoutAUiManagerButtonsHaveNoDelegate)
{
    const util::Ref<ui::Button> button = util::adopt(new ui::Button("OK"));
    const util::Ref<ui::CheckBox> box = util::adopt(new ui::CheckBox("OK"));
    // With no UI manager, the constructor defaults remain: right alignment, and a ButtonBorder
    // giving insets of 4, which is the margin of 3 plus 1. With no delegate to measure the text,
    // the preferred size is zero.
    EXPECT_EQ(ui::ALIGN_HORIZONTAL_RIGHT, button->getHorizontalAlignment());
    EXPECT_EQ(ui::ALIGN_HORIZONTAL_RIGHT, box->getHorizontalAlignment());
    EXPECT_NE(nullptr, dynamic_cast<ui::ButtonBorder*>(button->getBorder()));
    EXPECT_EQ(ui::Insets(4, 4, 4, 4), button->getInsets());
    EXPECT_EQ(ui::Dimension(0, 0), button->getPreferredSize());
}

TEST(ButtonBorder, IsTheMarginPlusOneAndAnOutline)
{
    const util::Ref<ui::Button> button = util::adopt(new ui::Button("OK"));
    button->setMargin(ui::Insets(1, 2, 3, 4));
    // The insets are the margin plus one on each side, so margin 1,2,3,4 gives 2,3,4,5, and the
    // outline is drawn at exactly the rectangle passed to paintBorder.
    EXPECT_EQ(ui::Insets(2, 3, 4, 5), button->getInsets());
    RecordingGraphics g;
    g.recordPattern = true;
    button->getBorder()->paintBorder(*button, g, 1, 2, 3, 4);
    EXPECT_EQ(Lines({"drawRect 1 2 3 4 at 0 0 in 0 0 0 1"}), g.calls);
}

TEST(ButtonLabel, AnswersWithItsGraphicsWithoutAParent)
{
    ToolkitScope toolkit;
    RecordingGraphics g;
    const util::Ref<ui::ButtonLabel> label = util::adopt(new ui::ButtonLabel(&g, "Meters"));
    const ui::ButtonLabel& constant = *label;
    // A label built with a graphics returns it from both the const and the non-const getter, and
    // it is displayable with no parent; its size comes from the default font, which gives 40 x 14.
    EXPECT_EQ(&g, constant.getGraphics());
    EXPECT_EQ(&g, label->getGraphics());
    EXPECT_TRUE(label->isDisplayable());
    EXPECT_STREQ("Meters", label->getText());
    EXPECT_EQ(ui::UI_TYPE_LABEL, ui::UiManager::getUiType(label.get()));
    EXPECT_EQ(ui::Dimension(40, 14), label->getPreferredSize());
}

using ButtonUiDeathTest = ::testing::Test;

TEST_F(ButtonUiDeathTest, OtherComponentsStopTheProcess)
{
    ToolkitScope toolkit;
    const util::Ref<ui::ButtonUi> buttonUi = util::adopt(new ui::ButtonUi());
    const util::Ref<ui::CheckBoxUi> checkBoxUi = util::adopt(new ui::CheckBoxUi());
    const util::Ref<ui::ButtonBorder> border = util::adopt(new ui::ButtonBorder());
    const util::Ref<qorvtest::ProbeComponent> other = util::adopt(new qorvtest::ProbeComponent());
    RecordingGraphics g;
    // Each delegate call and the border's insets assert that the component is a button, and
    // constructing a label with null graphics asserts as well.
    for (const ui::ComponentUi* ui : {static_cast<const ui::ComponentUi*>(buttonUi.get()),
                                      static_cast<const ui::ComponentUi*>(checkBoxUi.get())}) {
        EXPECT_DEATH(ui->getPreferredSize(*other), "\\(0 != button\\), function getPreferredSize");
        EXPECT_DEATH(ui->installUi(*other), "\\(0 != button\\), function installUi");
        EXPECT_DEATH(ui->paint(g, *other), "\\(0 != button\\), function paint");
    }
    EXPECT_DEATH(border->getBorderInsets(*other), "\\(0 != button\\), function getBorderInsets");
    EXPECT_DEATH(ui::ButtonLabel(nullptr, "x"), "\\(0 != g\\), function ButtonLabel");
}

}
