// The text field drawn by the OpenGL back end and read back. Expected pixels
// come from the delegate's colours and the blend equation: a colour c with
// alpha a over d gives c a + d (1 - a), alpha included.
#include "support/glsurface.h"

#include "ui/eventdispatcher.h"
#include "ui/initialize.h"
#include "ui/textfield.h"
#include "ui/textfieldui.h"
#include "ui/uimanager.h"
#include "util/ref.h"

#include <gtest/gtest.h>

namespace {

using qorvtest::GlSurface;
using qorvtest::near;
using qorvtest::pixel;
using qorvtest::Rgba;
using qorvtest::unorm;

// Over `below` (colour and alpha), a colour with alpha `alpha`.
Rgba over(double r, double g, double b, double alpha, const double below[4])
{
    return {unorm(r * alpha + below[0] * (1 - alpha)), unorm(g * alpha + below[1] * (1 - alpha)),
            unorm(b * alpha + below[2] * (1 - alpha)), unorm(alpha * alpha + below[3] * (1 - alpha))};
}

const ui::TextFieldUi& delegate()
{
    return *static_cast<const ui::TextFieldUi*>(ui::GetUiManager()->getUi(ui::UI_TYPE_TEXT_FIELD));
}

ViewImage paint(GlSurface& surface, ui::TextField& field)
{
    return surface.frame([&field](ui::OglGraphics& g) {
        // The delegate draws with whatever line smoothing it finds; without
        // it every line is one crisp row or column of pixels.
        g.setLineSmoothingEnabled(false);
        // As a container paints its child.
        g.setClipEnabled(true);
        g.setClipBounds(0, 0, field.getWidth(), field.getHeight());
        field.paint(g);
    });
}

const double WHITE[4] = {1, 1, 1, 1};
const Rgba white = {255, 255, 255, 255};

// A vertical line at an integer x lies between two columns of pixels; the
// rasteriser fills the one on its left. Horizontal lines fill the row below
// their y.
TEST(TextFieldPixels, AnUnfocusedFieldIsAWhiteBoxInALightFrameWithADarkTop)
{
    const util::Ref<ui::TextField> field = util::adopt(new ui::TextField("", 10));
    field->setBounds(0, 0, 100, 24);
    GlSurface surface(110, 30);
    const ViewImage shown = paint(surface, *field);
    const Rgba frame = {unorm(0.8), unorm(0.8), unorm(0.8), 255};
    const Rgba top = {unorm(0.3), unorm(0.3), unorm(0.3), 255};
    const Rgba none = {0, 0, 0, 0};
    for (int x = 2; x < 98; ++x) {
        ASSERT_TRUE(near(top, pixel(shown, x, 0))) << "dark top edge at " << x;
        ASSERT_TRUE(near(frame, pixel(shown, x, 1))) << "frame top at " << x;
        ASSERT_TRUE(near(frame, pixel(shown, x, 22))) << "frame bottom at " << x;
        ASSERT_TRUE(near(none, pixel(shown, x, 23))) << "the background is transparent at " << x;
        for (int y = 2; y < 22; ++y) {
            ASSERT_TRUE(near(white, pixel(shown, x, y))) << "inside at " << x << ", " << y;
        }
    }
    for (int y = 2; y < 22; ++y) {
        ASSERT_TRUE(near(frame, pixel(shown, 0, y))) << "frame left at " << y;
    }

    // Disabled: no dark top edge; the frame's top shows through.
    field->setEnabled(false);
    const ViewImage disabled = paint(surface, *field);
    for (int x = 2; x < 98; ++x) {
        ASSERT_TRUE(near(none, pixel(disabled, x, 0))) << "no top edge at " << x;
        ASSERT_TRUE(near(white, pixel(disabled, x, 12))) << "inside at " << x;
    }
}

TEST(TextFieldPixels, TheFocusedFieldShowsItsRingAndCaretOrItsSelectionTint)
{
    ui::KeyboardFocusManager& focus = ui::GetEventDispatcher()->getKeyboardFocusManager();
    const util::Ref<ui::TextField> field = util::adopt(new ui::TextField("mmmmmm", 10));
    field->setBounds(0, 0, 100, 24);
    focus.setFocusOwner(field.get());
    GlSurface surface(110, 30);
    const double darkTop[4] = {0.3, 0.3, 0.3, 1};
    const Rgba ringOnTop = over(0.72, 0.84, 0.97, 0.8, darkTop);
    const Rgba black = {0, 0, 0, 255};

    field->setCaretPosition(2);
    const int caret = delegate().getViewPosition(*field, 2);
    ViewImage shown = paint(surface, *field);
    for (int x = 2; x < 98; ++x) {
        ASSERT_TRUE(near(ringOnTop, pixel(shown, x, 0))) << "the ring over the dark top at " << x;
    }
    // Above the glyphs (rows 3 and 4) the caret stands alone on white.
    for (int y = 3; y < 5; ++y) {
        for (int x = 2; x < 98; ++x) {
            ASSERT_TRUE(near(x == caret - 1 ? black : white, pixel(shown, x, y))) << "at " << x << ", " << y;
        }
    }

    field->select(1, 4);
    const int start = delegate().getViewPosition(*field, 1);
    const int end = delegate().getViewPosition(*field, 4);
    shown = paint(surface, *field);
    const Rgba tint = over(0.72, 0.84, 0.97, 0.8, WHITE);
    for (int y = 3; y < 5; ++y) {
        for (int x = 2; x < 98; ++x) {
            ASSERT_TRUE(near(start <= x && x < end ? tint : white, pixel(shown, x, y))) << "at " << x << ", " << y;
        }
    }
    focus.setFocusOwner(nullptr);
}

}
