// What painting a 725 x 300 panel like the meter view costs, in the repaint
// manager's two halves: the update tick records the whole panel (a title, a
// footer, channel labels and two LED level meters with ticks and tick
// labels, in panels of their own) into a command list on the main thread,
// and the repaint tick replays that list into the view's GL context and
// presents it, as the display-refresh thread does. The panel is a real
// native panel shown in a window; the levels change every frame, as the
// meter's scripts change them.
//
// Goals (llvmpipe): under 0.5 ms to record, under 5 ms to present.
#include "medians.h"

#include "ui/bufferedimage.h"
#include "ui/color.h"
#include "ui/container.h"
#include "ui/initialize.h"
#include "ui/label.h"
#include "ui/nativepanel.h"
#include "ui/panel.h"
#include "ui/repaintmanager.h"
#include "util/ref.h"
#include "zntl/levelmeter.h"
#include "zntl/levelmetermodel.h"

#include "display/CVDisplayLink.h"
#include "runloop/NSRunLoop.h"
#include "view/NSView.h"
#include "view/NSWindow.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const int WIDTH = 725;
const int HEIGHT = 300;
const int METER_WIDTH = 600;
const int METER_HEIGHT = 40;

const char RECORD[] = "record/725x300";
const char PRESENT[] = "present/725x300";

[[noreturn]] void fail(const char* message)
{
    fprintf(stderr, "bench_nativepanel: %s\n", message);
    exit(1);
}

// LED cells: 4 pixels lit, 2 dark, with soft edges in alpha.
util::Ref<ui::BufferedImage> make_led_mask()
{
    util::Ref<ui::BufferedImage> mask =
        util::adopt(new ui::BufferedImage(METER_WIDTH, 24, ui::BUFFERED_IMAGE_TYPE_INT_RGBA));
    for (int x = 0; x < METER_WIDTH; ++x) {
        for (int y = 0; y < 24; ++y) {
            const bool cell = x % 6 < 4 && y > 1 && y < 22;
            const unsigned alpha = cell ? (y == 2 || y == 21 ? 128u : 255u) : 0u;
            mask->setPixel(x, y, 255u, 255u, 255u, alpha);
        }
    }
    return mask;
}

util::Ref<ui::Label> add_label(ui::Container* parent, const char* text, int x, int y, int width, int height)
{
    util::Ref<ui::Label> label = util::adopt(new ui::Label(text));
    label->setForegroundColor(ui::Color(0.9f, 0.9f, 0.92f, 1.0f));
    label->setBackgroundColor(ui::Color(0.16f, 0.17f, 0.19f, 1.0f));
    parent->add(label.get(), nullptr);
    label->setBounds(x, y, width, height);
    return label;
}

// The meter view's tree, shown in a window, the repaint manager recording on
// its ticks (driven by hand: manual clock, stepped display link).
class MeterView {
public:
    MeterView()
        : m_panel(util::adopt(ui::NativePanel::create(ui::NATIVE_PEER_TYPE_NSVIEW)))
        , m_window(new NSWindow(NSMakeRect(100, 100, WIDTH, HEIGHT)))
        , m_mask(make_led_mask())
    {
        ui::Container* content = m_panel->getContentPane();
        content->setLayout(0);
        content->setBackgroundColor(ui::Color(0.16f, 0.17f, 0.19f, 1.0f));
        m_labels.push_back(add_label(content, "Zintel Demo  Peak and Loudness", 14, 8, 400, 18));
        m_labels.push_back(add_label(content, "Upsample 4x  Hold 10 s  K-14", 14, 276, 400, 16));
        for (int channel = 0; channel < 2; ++channel) {
            const int y = 40 + channel * 120;
            util::Ref<ui::Panel> box = util::adopt(new ui::Panel());
            box->setLayout(0);
            box->setBackgroundColor(ui::Color(0.22f, 0.23f, 0.26f, 1.0f));
            content->add(box.get(), nullptr);
            box->setBounds(10, y, WIDTH - 20, 110);
            m_labels.push_back(add_label(box.get(), 0 == channel ? "L" : "R", 20, 30, 20, 16));
            util::Ref<zntl::LevelMeter> meter = util::adopt(new zntl::LevelMeter(m_mask.get()));
            util::Ref<zntl::LevelMeterModel> model = util::adopt(new zntl::LevelMeterModel(-60, 18, -20));
            meter->setModel(model.get());
            meter->setTicksEnabled(true);
            meter->setTickLabelsEnabled(true);
            box->add(meter.get(), nullptr);
            meter->setBounds(50, 20, METER_WIDTH, METER_HEIGHT + 30);
            m_boxes.push_back(box);
            m_meters.push_back(meter);
            m_models.push_back(model);
        }
        NSView* view = static_cast<NSView*>(m_panel->getNativePeer().view.ptr);
        m_window->setContentView(view);
        m_window->orderFront();
        NSRunLoop::mainRunLoop()->runUntilIdle(NSRunLoopCommonModes);
        if (0 == m_panel->getContext()) {
            fail("the view has no GL context");
        }
    }

    ~MeterView()
    {
        m_panel.reset();
        m_window->setContentView(0);
        m_window->release();
        NSRunLoop::mainRunLoop()->runUntilIdle(NSRunLoopCommonModes);
    }

    // New levels, as the scripts set them from the readings.
    void changeLevels(int frame)
    {
        for (std::size_t i = 0; i < m_meters.size(); ++i) {
            m_meters[i]->setLevel(-40.0f + static_cast<float>((frame * 7 + i * 13) % 40));
            m_meters[i]->setHoldLevel(-6.0f + static_cast<float>(i));
        }
    }

    const ui::NativePanel& panel() const { return *m_panel; }

private:
    util::Ref<ui::NativePanel> m_panel;
    NSWindow* m_window;
    util::Ref<ui::BufferedImage> m_mask;
    std::vector<util::Ref<ui::Label>> m_labels;
    std::vector<util::Ref<ui::Panel>> m_boxes;
    std::vector<util::Ref<zntl::LevelMeter>> m_meters;
    std::vector<util::Ref<zntl::LevelMeterModel>> m_models;
};

double seconds_since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// One frame of the two ticks; each benchmark times its own half.
template <bool timeRecord>
void BM_Frame(benchmark::State& state)
{
    MeterView view;
    ui::RepaintManager* manager = ui::GetRepaintManager();
    int frame = 0;
    // Textures and glyphs are made once per view.
    view.changeLevels(frame++);
    manager->update();
    manager->repaint();
    for (auto _ : state) {
        view.changeLevels(frame++);
        auto start = std::chrono::steady_clock::now();
        manager->update();
        const double record = seconds_since(start);
        start = std::chrono::steady_clock::now();
        manager->repaint();
        const double present = seconds_since(start);
        state.SetIterationTime(timeRecord ? record : present);
    }
    const unsigned long long presented =
        static_cast<NSView*>(view.panel().getNativePeer().view.ptr)->getPresentedFrameCount();
    if (presented < static_cast<unsigned long long>(frame)) {
        state.SkipWithError("a frame was not presented");
    }
}

void summarise(const qorvbench::MedianReporter& reporter)
{
    printf("\nmilliseconds per frame (medians):\n");
    const struct {
        const char* name;
        double goal;
    } goals[] = {{RECORD, 0.5}, {PRESENT, 5.0}};
    for (const auto& g : goals) {
        if (const qorvbench::MedianReporter::Median* found = reporter.find(std::string(g.name) + "/manual_time")) {
            printf("  %-20s %8.3f  (goal under %.1f ms: %s)\n", g.name, found->time, g.goal,
                   found->time < g.goal ? "met" : "not met");
        }
    }
}

}

int main(int argc, char** argv)
{
    if (!qorvbench::initialize(argc, argv)) {
        return 1;
    }
    ui::Initialize();
    // The ticks run only when the benchmark runs them.
    RunLoopClock::setManual(true);
    DisplayLinkTesting::setStepped(true);
    ui::GetRepaintManager()->setAsyncPaintingEnabled(true);
    benchmark::RegisterBenchmark(RECORD, BM_Frame<true>)->UseManualTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(PRESENT, BM_Frame<false>)->UseManualTime()->Unit(benchmark::kMillisecond);
    qorvbench::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    summarise(reporter);
    ui::GetRepaintManager()->setAsyncPaintingEnabled(false);
    ui::Release();
    return 0;
}
