// The repaint manager's two presenting paths at once: the display-refresh
// thread replaying recorded frames while the main thread paints
// synchronously or takes the view out of its window. Plain fills only: under
// the thread sanitizer llvmpipe rasterises on the calling thread.
#include "support/panelwindow.h"

#include "ui/color.h"
#include "ui/container.h"
#include "ui/initialize.h"
#include "ui/nativepanel.h"
#include "ui/panel.h"
#include "ui/repaintmanager.h"
#include "util/ref.h"

#include "display/CVDisplayLink.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace {

using qorvtest::AsyncPainting;
using qorvtest::PanelWindow;

// Steps the display link on a thread of its own until stopped.
class Stepper {
public:
    Stepper()
        : m_thread([this]() {
            while (!m_stop) {
                DisplayLinkTesting::step();
            }
        })
    {
    }
    ~Stepper()
    {
        m_stop = true;
        m_thread.join();
    }

private:
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// A panel whose content is one patch, its colour a number (red the high
// byte, green the low byte).
util::Ref<ui::Panel> fill(PanelWindow& shown)
{
    ui::Container* content = shown.panel().getContentPane();
    util::Ref<ui::Panel> patch = util::adopt(new ui::Panel());
    content->add(patch.get(), nullptr);
    shown.layOut();
    return patch;
}

ui::Color level(int n)
{
    return ui::Color(static_cast<float>(n >> 8) / 255.0f, static_cast<float>(n & 255) / 255.0f, 0.0f, 1.0f);
}

int shown_level(const PanelWindow& shown)
{
    const qorvtest::Rgba p = qorvtest::pixel(shown.image(), 8, 8);
    return p.r << 8 | p.g;
}

// Recorded frames wait for the display thread while the main thread paints
// newer ones at once: what the view shows never goes back to an older one.
TEST(PanelThreads, SynchronousPaintsAndTheDisplayThreadNeverShowAnOlderFrameAfterANewer)
{
    PanelWindow shown(16, 16);
    auto patch = fill(shown);
    patch->setBackgroundColor(level(0));
    AsyncPainting painting;
    AsyncPainting::flush();
    ui::RepaintManager* manager = ui::GetRepaintManager();
    int shownLevel = 0;
    int backwards = 0;
    {
        Stepper stepper;
        for (int n = 1; n <= 2000; ++n) {
            patch->setBackgroundColor(level(n));
            if (0 != n % 3) {
                AsyncPainting::updateTick();
            } else {
                manager->paintDirtyRegions();
            }
            const int now = shown_level(shown);
            backwards += now < shownLevel;
            shownLevel = std::max(shownLevel, now);
        }
    }
    EXPECT_EQ(0, backwards);
    AsyncPainting::flush();
    EXPECT_EQ(2000, shown_level(shown));
}

// The display thread has taken a frame as the newest and presents it panel
// by panel (in the order of their addresses); before it reaches the second
// panel, the main thread presents a newer frame into that panel at once. The
// panel keeps the newer frame.
TEST(PanelThreads, AReplayThatFallsBehindLeavesANewerFrameInItsPanel)
{
    PanelWindow one(16, 16);
    PanelWindow two(16, 16, 100, 0);
    const bool oneFirst = std::less<ui::NativePanel*>()(&one.panel(), &two.panel());
    PanelWindow& first = oneFirst ? one : two;
    PanelWindow& second = oneFirst ? two : one;
    auto firstPatch = fill(first);
    auto secondPatch = fill(second);
    AsyncPainting painting;
    AsyncPainting::flush();
    firstPatch->setBackgroundColor(level(1));
    secondPatch->setBackgroundColor(level(1));
    AsyncPainting::updateTick();

    ASSERT_TRUE(second.panel().lockFocusIfCanDraw());
    const unsigned long long firstFrames = first.view()->getPresentedFrameCount();
    std::thread display([]() { AsyncPainting::step(); });
    // The first panel shows the frame: the display thread now waits for the
    // second panel's focus.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (first.view()->getPresentedFrameCount() == firstFrames && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::yield();
    }
    EXPECT_LT(firstFrames, first.view()->getPresentedFrameCount());
    secondPatch->setBackgroundColor(level(2));
    ui::GetRepaintManager()->paintDirtyRegions();
    EXPECT_EQ(2, shown_level(second));
    second.panel().unlockFocus();
    display.join();
    EXPECT_EQ(2, shown_level(second)) << "the older frame came after the newer one";
    EXPECT_EQ(1, shown_level(first));
}

// The view leaves its window, and so drops its context and graphics, while
// the display thread may be replaying into them.
TEST(PanelThreads, TheContextGoesWhileTheDisplayThreadReplays)
{
    PanelWindow shown(16, 16);
    auto patch = fill(shown);
    AsyncPainting painting;
    {
        Stepper stepper;
        for (int n = 1; n < 60; ++n) {
            shown.window()->setContentView(shown.view());
            qorvtest::settle();
            ASSERT_NE(nullptr, shown.panel().getContext());
            patch->setBackgroundColor(level(n));
            AsyncPainting::updateTick();
            shown.window()->setContentView(0);
            EXPECT_EQ(nullptr, shown.panel().getContext());
        }
        shown.window()->setContentView(shown.view());
        qorvtest::settle();
    }
    AsyncPainting::flush();
    EXPECT_EQ(59, shown_level(shown));
}

}
