/*
 * Tests ui::Panel and the PanelUi delegate that the UI manager hands out for UI_TYPE_PANEL: the
 * default empty border and its insets, sizing by the delegate, how the background image is
 * reference-counted, the order of paint calls and the check that stops painting a non-panel. Tests
 * that reach the delegate through ui::GetUiManager() open a ToolkitScope first. The test without
 * one shows that a panel then has no delegate to size it.
 */
#include "support/blankimage.h"
#include "support/componentprobes.h"
#include "support/recordinggraphics.h"

#include "ui/emptyborder.h"
#include "ui/initialize.h"
#include "ui/panel.h"
#include "ui/panelui.h"
#include "ui/uimanager.h"
#include "util/ref.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using qorvtest::BlankImage;
using qorvtest::RecordingGraphics;
using qorvtest::ToolkitScope;

TEST(Panel, StartsWithAFivePixelEmptyBorderAndItsDelegate)
{
    ToolkitScope toolkit;
    const util::Ref<ui::Panel> panel = util::adopt(new ui::Panel());
    EXPECT_EQ(nullptr, panel->getBackgroundImage());
    ASSERT_NE(nullptr, dynamic_cast<ui::EmptyBorder*>(panel->getBorder()));
    EXPECT_EQ(ui::Insets(5, 5, 5, 5), panel->getInsets());
    // The delegate sizes the panel by its insets; the layout takes over
    // while the panel has one.
    const ui::ComponentUi& ui = *ui::GetUiManager()->getUi(ui::UI_TYPE_PANEL);
    // The delegate derives the size from the insets alone: 5 + 5 across and 5 + 5 down give 10 by
    // 10. The maximum size is unbounded in both directions.
    EXPECT_EQ(ui::Dimension(10, 10), ui.getPreferredSize(*panel));
    EXPECT_EQ(ui::Dimension(10, 10), ui.getMinimumSize(*panel));
    EXPECT_EQ(ui::Dimension(ui::Dimension::MAX_WIDTH, ui::Dimension::MAX_HEIGHT), ui.getMaximumSize(*panel));
    // With the layout removed, the panel's own getPreferredSize falls back to the delegate, so it
    // gives the same 10 by 10.
    panel->setLayout(0);
    EXPECT_EQ(ui::Dimension(10, 10), panel->getPreferredSize());
    // The temporary Ref is released at the end of this statement, so the border stays alive only
    // through the panel's own reference.
    panel->setBorder(util::adopt(new ui::EmptyBorder(1, 2, 3, 4)).get());
    // EmptyBorder(1, 2, 3, 4) is top, left, bottom, right: the width is 2 + 4 = 6 and the height
    // is 1 + 3 = 4.
    EXPECT_EQ(ui::Dimension(6, 4), panel->getPreferredSize());
}

TEST(Panel, WithoutAUiManagerHasNoDelegate)
{
    // There is no ToolkitScope here, so there is no UI manager and no delegate. With no layout
    // either, the preferred size is 0 by 0 rather than the insets.
    const util::Ref<ui::Panel> panel = util::adopt(new ui::Panel());
    panel->setLayout(0);
    EXPECT_EQ(ui::Dimension(0, 0), panel->getPreferredSize());
}

// Counts the repaints it is asked for.
class CountingPanel : public ui::Panel {
public:
    // Forwards to the base class after counting, so the panel's own repaint behaviour is
    // unchanged.
    void repaint() override
    {
        ++repaints;
        ui::Panel::repaint();
    }
    int repaints = 0;
};

TEST(Panel, BackgroundImageIsCountedOnceAndRequestsNoRepaint)
{
    bool deleted = false;
    util::Ref<BlankImage> image = util::adopt(new BlankImage(4, 3, &deleted));
    const util::Ref<CountingPanel> panel = util::adopt(new CountingPanel());
    panel->setBackgroundImage(image.get());
    // Setting the same image again must not take a second reference: the count stays at the test's
    // reference plus the panel's one.
    panel->setBackgroundImage(image.get());
    EXPECT_EQ(image.get(), panel->getBackgroundImage());
    EXPECT_EQ(2, image->getRefCount());
    // Null clears the image and releases the panel's reference.
    panel->setBackgroundImage(0);
    EXPECT_EQ(1, image->getRefCount());
    EXPECT_EQ(nullptr, panel->getBackgroundImage());
    panel->setBackgroundImage(image.get());
    // The panel's reference is now the only one; replacing the image drops it.
    image.reset();
    EXPECT_FALSE(deleted);
    const util::Ref<BlankImage> other = util::adopt(new BlankImage(1, 1));
    panel->setBackgroundImage(other.get());
    EXPECT_TRUE(deleted);
    EXPECT_EQ(2, other->getRefCount());
    // None of the image changes above asked for a repaint.
    EXPECT_EQ(0, panel->repaints);
}

TEST(Panel, ReleasesItsImageWhenItDies)
{
    const util::Ref<BlankImage> image = util::adopt(new BlankImage(4, 3));
    util::Ref<ui::Panel> panel = util::adopt(new ui::Panel());
    panel->setBackgroundImage(image.get());
    // Destroying the panel gives back its reference, which leaves only the test's.
    panel.reset();
    EXPECT_EQ(1, image->getRefCount());
}

TEST(PanelUi, PaintsTheBackgroundThenTheImageUnscaledAtTheOrigin)
{
    ToolkitScope toolkit;
    const util::Ref<ui::Panel> panel = util::adopt(new ui::Panel());
    panel->setBounds(0, 0, 30, 20);
    panel->setBackgroundColor(ui::Color(0.25f, 0.5f, 0.75f, 1.0f));
    const ui::ComponentUi& ui = *ui::GetUiManager()->getUi(ui::UI_TYPE_PANEL);
    // The plain background is the state set-up followed by one fillRect covering the whole 30 by
    // 20 bounds.
    const std::vector<std::string> background = {
        "setColorMask 1,1,1,1",
        "setBlendFactors " + std::to_string(ui::BLEND_FACTOR_SRC_ALPHA) + "," +
            std::to_string(ui::BLEND_FACTOR_ONE_MINUS_SRC_ALPHA),
        "setColor 0.25/0.5/0.75/1",
        "setColorModulateEnabled 0",
        "fillRect 0,0,30,20",
    };
    RecordingGraphics plain(RecordingGraphics::EVERY_CALL);
    ui.paint(plain, *panel);
    EXPECT_EQ(background, plain.calls);

    const util::Ref<BlankImage> image = util::adopt(new BlankImage(40, 8));
    panel->setBackgroundImage(image.get());
    RecordingGraphics withImage(RecordingGraphics::EVERY_CALL);
    ui.paint(withImage, *panel);
    std::vector<std::string> expected = background;
    // The image is drawn after the background at 0,0 at its own 40 by 8, which is wider than the
    // panel, so it is not scaled to fit.
    expected.push_back("drawImage3[40x8] 0,0");
    EXPECT_EQ(expected, withImage.calls);
}

using PanelUiDeathTest = ::testing::Test;

TEST_F(PanelUiDeathTest, PaintingAComponentThatIsNotAPanelStopsTheProcess)
{
    const util::Ref<ui::PanelUi> ui = util::adopt(new ui::PanelUi());
    const util::Ref<qorvtest::ProbeComponent> component = util::adopt(new qorvtest::ProbeComponent());
    RecordingGraphics g;
    // PanelUi::paint asserts that the component is a Panel. The death message is the text of that
    // assertion.
    EXPECT_DEATH(ui->paint(g, *component), "0 != panel");
}

}
