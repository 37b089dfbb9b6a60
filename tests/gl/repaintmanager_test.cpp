// The repaint manager with real panels in shown windows: dirty regions and
// the frames that cover them, the two ticks and their timers, both modes,
// and what reaches the screen, read back from llvmpipe.
#include "support/componentprobes.h"
#include "support/logcapture.h"
#include "support/panelwindow.h"

#include "ui/color.h"
#include "ui/container.h"
#include "ui/font.h"
#include "ui/initialize.h"
#include "ui/label.h"
#include "ui/nativepanel.h"
#include "ui/panel.h"
#include "ui/repaintmanager.h"
#include "util/ref.h"

#include "display/CVDisplayLink.h"
#include "runloop/NSRunLoop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <string>
#include <vector>

namespace {

using qorvtest::AsyncPainting;
using qorvtest::PanelWindow;
using qorvtest::Rgba;

const Rgba GREY = {128, 128, 128, 255};
const Rgba RED = {255, 0, 0, 255};
const Rgba BLUE = {0, 0, 255, 255};

// A plain panel of a colour at a place in the content pane.
util::Ref<ui::Panel> add_patch(PanelWindow& shown, const ui::Color& color, int x, int y, int width, int height)
{
    ui::Container* content = shown.panel().getContentPane();
    content->setLayout(0);
    util::Ref<ui::Panel> patch = util::adopt(new ui::Panel());
    patch->setBackgroundColor(color);
    content->add(patch.get(), nullptr);
    patch->setBounds(x, y, width, height);
    shown.layOut();
    return patch;
}

// The union of the panel's regions stamped at any frame, or none.
bool dirty_union(ui::NativePanel& panel, ui::Rectangle* result)
{
    std::map<ui::NativePanel*, ui::Rectangle> unions;
    ui::GetRepaintManager()->getDirtyRegionUnions(unions, ULLONG_MAX);
    const auto found = unions.find(&panel);
    if (found == unions.end()) {
        return false;
    }
    *result = found->second;
    return true;
}

// Pixels whose channels differ by more than GL's rounding.
int differing_pixels(const ViewImage& a, const ViewImage& b)
{
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
    int count = 0;
    for (int y = 0; y < std::min(a.height, b.height); ++y) {
        for (int x = 0; x < std::min(a.width, b.width); ++x) {
            count += !qorvtest::near(qorvtest::pixel(a, x, y), qorvtest::pixel(b, x, y));
        }
    }
    return count;
}

// Regions of two frames: presenting the first drops its two regions and
// keeps the panel for the third; presenting the second lets the panel go,
// and the next update tick releases it.
TEST(RepaintManager, RegionsStayUntilAPresentedFrameCoversThem)
{
    PanelWindow shown(60, 40);
    auto first = add_patch(shown, ui::Color(1.0f, 0.0f, 0.0f, 1.0f), 2, 3, 4, 5);
    auto second = add_patch(shown, ui::Color(0.0f, 0.0f, 1.0f, 1.0f), 20, 10, 5, 5);
    AsyncPainting painting;
    AsyncPainting::flush();
    ui::NativePanel& panel = shown.panel();
    const int count = panel.getRefCount();
    ui::Rectangle dirty;
    ASSERT_FALSE(dirty_union(panel, &dirty));

    first->repaint();
    first->repaint();
    EXPECT_EQ(count + 1, panel.getRefCount()) << "the region lists hold the panel once";
    AsyncPainting::updateTick();
    EXPECT_EQ(count + 2, panel.getRefCount()) << "and so does the recorded frame";
    second->repaint();
    AsyncPainting::step();
    ASSERT_TRUE(dirty_union(panel, &dirty));
    EXPECT_EQ(ui::Rectangle(0, 0, 25, 15), dirty) << "only the later region is left";
    EXPECT_TRUE(qorvtest::near(RED, qorvtest::pixel(shown.image(), 3, 4)));
    EXPECT_TRUE(qorvtest::near(BLUE, qorvtest::pixel(shown.image(), 21, 11)));

    AsyncPainting::updateTick();
    EXPECT_EQ(count + 3, panel.getRefCount());
    AsyncPainting::step();
    EXPECT_FALSE(dirty_union(panel, &dirty));
    EXPECT_EQ(count + 3, panel.getRefCount()) << "the display-refresh thread releases nothing";
    AsyncPainting::updateTick();
    EXPECT_EQ(count + 2, panel.getRefCount());
}

TEST(RepaintManager, ARepaintTickWithoutAnUpdatePresentsNothing)
{
    PanelWindow shown(30, 20);
    auto patch = add_patch(shown, ui::Color(1.0f, 0.0f, 0.0f, 1.0f), 0, 0, 5, 5);
    AsyncPainting painting;
    AsyncPainting::flush();
    const unsigned long long frames = shown.view()->getPresentedFrameCount();
    patch->repaint();
    AsyncPainting::updateTick();
    AsyncPainting::step();
    EXPECT_EQ(frames + 1, shown.view()->getPresentedFrameCount());
    AsyncPainting::step();
    EXPECT_EQ(frames + 1, shown.view()->getPresentedFrameCount()) << "the same frame, handed back";
    // A tick with nothing dirty hands over an empty frame.
    AsyncPainting::updateTick();
    AsyncPainting::step();
    EXPECT_EQ(frames + 1, shown.view()->getPresentedFrameCount());
}

TEST(RepaintManager, SwitchingOnTwiceMakesOneSetOfTimers)
{
    NSRunLoop* main = NSRunLoop::mainRunLoop();
    const unsigned timers = main->getTimerCount(NSDefaultRunLoopMode);
    const unsigned tracking = main->getTimerCount(NSEventTrackingRunLoopMode);
    const unsigned links = DisplayLinkTesting::getRunningCount();
    {
        AsyncPainting painting;
        ui::GetRepaintManager()->setAsyncPaintingEnabled(true);
        EXPECT_TRUE(ui::GetRepaintManager()->isAsyncPaintingEnabled());
        EXPECT_EQ(timers + 1, main->getTimerCount(NSDefaultRunLoopMode));
        EXPECT_EQ(tracking + 1, main->getTimerCount(NSEventTrackingRunLoopMode)) << "painting goes on while dragging";
        EXPECT_EQ(links + 1, DisplayLinkTesting::getRunningCount());
    }
    EXPECT_FALSE(ui::GetRepaintManager()->isAsyncPaintingEnabled());
    EXPECT_EQ(timers, main->getTimerCount(NSDefaultRunLoopMode));
    EXPECT_EQ(links, DisplayLinkTesting::getRunningCount());
}

TEST(RepaintManager, WithoutADisplayLinkTheMillisecondTimerPresents)
{
    PanelWindow shown(30, 20);
    auto patch = add_patch(shown, ui::Color(1.0f, 0.0f, 0.0f, 1.0f), 0, 0, 5, 5);
    NSRunLoop* main = NSRunLoop::mainRunLoop();
    const unsigned timers = main->getTimerCount(NSDefaultRunLoopMode);
    const unsigned links = DisplayLinkTesting::getRunningCount();
    qorvtest::LogCapture log;
    AsyncPainting painting(false);
    const std::vector<std::string> lines = log.lines();
    EXPECT_NE(lines.end(), std::find(lines.begin(), lines.end(),
                                     "WARNING: VideoTimer::create: Failed to create display link (-6660)."));
    EXPECT_EQ(timers + 2, main->getTimerCount(NSDefaultRunLoopMode));
    EXPECT_EQ(links, DisplayLinkTesting::getRunningCount());

    patch->setBackgroundColor(ui::Color(0.0f, 0.0f, 1.0f, 1.0f));
    const unsigned long long frames = shown.view()->getPresentedFrameCount();
    main->runFor(0.011);
    EXPECT_LT(frames, shown.view()->getPresentedFrameCount());
    EXPECT_TRUE(qorvtest::near(BLUE, qorvtest::pixel(shown.image(), 2, 2)));
}

// Outside a window the panel has no drawing object, so its tree is not laid
// out; the context comes with the first redraw in a shown window.
TEST(RepaintManager, TreesAreLaidOutOnlyOnceTheViewHasAContext)
{
    qorvtest::Journal journal;
    util::Ref<ui::NativePanel> panel = qorvtest::make_native_panel();
    auto content = util::adopt(new qorvtest::ProbeContainer("content", &journal));
    panel->setContentPane(content.get());
    panel->revalidate();
    ui::GetRepaintManager()->validateInvalidComponents();
    EXPECT_TRUE(journal.take().empty());
    EXPECT_FALSE(content->isValid());

    NSView* view = static_cast<NSView*>(panel->getNativePeer().view.ptr);
    qorvtest::NSHolder<NSWindow> window(new NSWindow(NSMakeRect(0, 0, 20, 10)));
    window->setContentView(view);
    qorvtest::settle();
    EXPECT_TRUE(journal.take().empty()) << "a hidden window draws nothing";
    window->orderFront();
    qorvtest::settle();
    EXPECT_NE(nullptr, panel->getContext());
    const std::vector<std::string> lines = journal.take();
    EXPECT_NE(lines.end(), std::find(lines.begin(), lines.end(), "layout content"));
    // The root pane's layout sized the content pane: the next validation.
    ui::GetRepaintManager()->validateInvalidComponents();
    EXPECT_EQ(ui::Rectangle(0, 0, 20, 10), content->getBounds());
    window->setContentView(0);
    EXPECT_EQ(nullptr, panel->getContext()) << "gone with the window";
    window.reset();
    panel.reset();
    qorvtest::release_dirty_panels();
}

// In synchronous mode a dirty rectangle asks the view for a redraw, which
// paints at once and asks for no other; queued roots wait for an update tick.
TEST(RepaintManager, SynchronousModeRedrawsOnceThroughTheView)
{
    PanelWindow shown(30, 20);
    auto patch = add_patch(shown, ui::Color(1.0f, 0.0f, 0.0f, 1.0f), 0, 0, 5, 5);
    qorvtest::settle();
    const unsigned long long frames = shown.view()->getPresentedFrameCount();
    patch->setBackgroundColor(ui::Color(0.0f, 0.0f, 1.0f, 1.0f));
    patch->revalidate();
    EXPECT_TRUE(shown.view()->needsDisplay());
    qorvtest::settle();
    EXPECT_EQ(frames + 1, shown.view()->getPresentedFrameCount()) << "the redraw's own repaint asks for nothing";
    EXPECT_TRUE(qorvtest::near(BLUE, qorvtest::pixel(shown.image(), 2, 2)));
    EXPECT_FALSE(shown.view()->needsDisplay());
    EXPECT_FALSE(patch->isValid());
    ui::GetRepaintManager()->validateInvalidComponents();
}

TEST(PanelEndToEnd, OneUpdateAndOneStepPresentTheWholePanelClippedToIt)
{
    PanelWindow shown(40, 30);
    AsyncPainting painting;
    AsyncPainting::flush();
    auto patch = add_patch(shown, ui::Color(1.0f, 0.0f, 0.0f, 1.0f), 35, 25, 10, 10);
    const unsigned long long frames = shown.view()->getPresentedFrameCount();
    AsyncPainting::updateTick();
    EXPECT_EQ(frames, shown.view()->getPresentedFrameCount()) << "recorded, not yet presented";
    AsyncPainting::step();
    EXPECT_EQ(frames + 1, shown.view()->getPresentedFrameCount());
    const ViewImage image = shown.image();
    ASSERT_EQ(40, image.width);
    ASSERT_EQ(30, image.height);
    EXPECT_TRUE(qorvtest::near(GREY, qorvtest::pixel(image, 0, 0)));
    EXPECT_TRUE(qorvtest::near(GREY, qorvtest::pixel(image, 34, 24)));
    EXPECT_TRUE(qorvtest::near(RED, qorvtest::pixel(image, 35, 25)));
    EXPECT_TRUE(qorvtest::near(RED, qorvtest::pixel(image, 39, 29)));

    // A colour change shows in the next frame.
    patch->setBackgroundColor(ui::Color(0.0f, 0.0f, 1.0f, 1.0f));
    AsyncPainting::updateTick();
    AsyncPainting::step();
    EXPECT_TRUE(qorvtest::near(BLUE, qorvtest::pixel(shown.image(), 37, 27)));
}

// The removed child's own repaint comes after it left the tree: the
// container repaints where it was.
TEST(PanelEndToEnd, ARemovedChildsAreaIsPaintedOver)
{
    PanelWindow shown(40, 30);
    auto patch = add_patch(shown, ui::Color(1.0f, 0.0f, 0.0f, 1.0f), 5, 5, 10, 10);
    AsyncPainting painting;
    AsyncPainting::flush();
    EXPECT_TRUE(qorvtest::near(RED, qorvtest::pixel(shown.image(), 10, 10)));
    shown.panel().getContentPane()->remove(patch.get());
    AsyncPainting::updateTick();
    AsyncPainting::step();
    EXPECT_TRUE(qorvtest::near(GREY, qorvtest::pixel(shown.image(), 10, 10)));
}

// A recording holds only the changes from a new recorder's state: every
// replay starts from that state, not from the font the view's graphics had.
TEST(PanelEndToEnd, DefaultFontTextMatchesAFreshRenderWhateverTheLastFrameLeft)
{
    PanelWindow shown(80, 20);
    ui::Container* content = shown.panel().getContentPane();
    auto label = util::adopt(new ui::Label("Wave"));
    content->add(label.get(), nullptr);
    shown.layOut();
    AsyncPainting painting;
    AsyncPainting::flush();

    qorvtest::GlSurface fresh(80, 20);
    const ViewImage expected = fresh.frame([&shown](ui::OglGraphics& g) {
        g.setFont(ui::Font("SansSerif", ui::FONT_STYLE_PLAIN, 12));
        shown.panel().paint(g);
    });
    EXPECT_EQ(0, differing_pixels(expected, shown.image())) << "the first frame";

    // The last frame left another font behind.
    ui::NativePanel& panel = shown.panel();
    ASSERT_TRUE(panel.lockFocusIfCanDraw());
    panel.getContext()->lock();
    panel.getGraphics()->setFont(ui::Font("Monospaced", ui::FONT_STYLE_BOLD, 20));
    panel.getContext()->unlock();
    panel.unlockFocus();
    label->repaint();
    AsyncPainting::updateTick();
    AsyncPainting::step();
    EXPECT_EQ(0, differing_pixels(expected, shown.image()));
}

}
