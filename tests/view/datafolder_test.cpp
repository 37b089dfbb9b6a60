// The data folder the build puts beside the plug-in's bundle: its description
// and script made into a view by the Audio Unit build's view factory, over a
// recording controller that answers with set readings.
#include "zntl-au/auviewfactory.h"

#include "bundle/bundle.h"
#include "runloop/NSRunLoop.h"
#include "support/componentprobes.h"
#include "support/logcapture.h"
#include "support/recordingcontroller.h"
#include "ui/button.h"
#include "ui/checkbox.h"
#include "ui/componentsearch.h"
#include "ui/eventdispatcher.h"
#include "ui/image.h"
#include "ui/label.h"
#include "ui/layoutmanager.h"
#include "ui/nativepanel.h"
#include "ui/xmlreader.h"
#include "util/ref.h"
#include "viewtest.h"
#include "zntl/levelmeter.h"
#include "zntl/zintelbuild.h"
#include "zntl/zintelconstants.h"
#include "zntl/zintelcontroller.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

namespace {

using qorvtest::RecordingController;

class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(viewtest::startScripting());
        ASSERT_TRUE(platform::register_bundle(ZINTEL_BUNDLE_IDENTIFIER, QORV_BUNDLE_DIR));
        RunLoopClock::setManual(true);
        setReadings(0, -20.0, -10.0, -23.0, -1.0);
        setReadings(1, -6.0, -3.0, -9.0, 0.5);
        m_controller->parameters[zntl::ZINTEL_PARAMETER_PEAK_HOLD] = 1.0;
        qorvtest::LogCapture log;
        m_panel = util::adopt(m_factory->createView(ui::NATIVE_PEER_TYPE_NSVIEW, m_controller.get()));
        // The description and its script read without a word.
        EXPECT_EQ(std::vector<std::string>{}, log.lines());
        ASSERT_NE(nullptr, m_panel.get());
        ui::Container* content = m_panel->getContentPane();
        ASSERT_EQ(1u, content->getComponentCount());
        m_top = dynamic_cast<ui::Container*>(content->getComponent(0));
        ASSERT_NE(nullptr, m_top);
    }

    void TearDown() override
    {
        // The view goes before the toolkit.
        m_panel.reset();
        RunLoopClock::setManual(false);
        platform::unregister_bundle(ZINTEL_BUNDLE_IDENTIFIER);
    }

    void setReadings(unsigned int channel, double peak, double hold, double loudness, double clip)
    {
        m_controller->setProperty(channel ? zntl::ZINTEL_PROPERTY_PEAK_RIGHT : zntl::ZINTEL_PROPERTY_PEAK_LEFT, peak);
        m_controller->setProperty(channel ? zntl::ZINTEL_PROPERTY_PEAK_HOLD_RIGHT : zntl::ZINTEL_PROPERTY_PEAK_HOLD_LEFT,
                                  hold);
        m_controller->setProperty(channel ? zntl::ZINTEL_PROPERTY_LOUDNESS_RIGHT : zntl::ZINTEL_PROPERTY_LOUDNESS_LEFT,
                                  loudness);
        m_controller->setProperty(channel ? zntl::ZINTEL_PROPERTY_PEAK_CLIP_RIGHT : zntl::ZINTEL_PROPERTY_PEAK_CLIP_LEFT,
                                  clip);
    }

    template <typename T>
    T* find(const std::string& name) const
    {
        ui::ComponentSearch search(m_top);
        T* found = dynamic_cast<T*>(search.findComponent(("zintel." + name).c_str()));
        EXPECT_NE(nullptr, found) << name;
        return found;
    }

    zntl::LevelMeter* meter(const std::string& side) const
    {
        ui::Container* area = find<ui::Container>(side + "Meter");
        if (!area || 1 != area->getComponentCount()) {
            ADD_FAILURE() << side;
            return nullptr;
        }
        return dynamic_cast<zntl::LevelMeter*>(area->getComponent(0));
    }

    std::string text(const std::string& name) const
    {
        const ui::Label* label = find<ui::Label>(name);
        return label && label->getText() ? label->getText() : "";
    }


    const util::Ref<AuViewFactory> m_factory = util::adopt(new AuViewFactory());
    const util::Ref<RecordingController> m_controller = util::adopt(new RecordingController());
    util::Ref<ui::NativePanel> m_panel;
    ui::Container* m_top = nullptr;
};

TEST_F(DataFolderTest, TheViewSizesItselfAndShowsTheReadings)
{
    EXPECT_EQ(ui::Dimension(725, 300), m_panel->getSize());
    const struct {
        const char* side;
        float level;
        float hold;
        const char* texts[3];
    } channels[] = {{"left", -20.0f, -10.0f, {"-20.0", "-10.0", "-23.0"}},
                    {"right", -6.0f, -3.0f, {"-6.0", "-3.0", "-9.0"}}};
    for (const auto& channel : channels) {
        const std::string side = channel.side;
        zntl::LevelMeter* levelMeter = meter(side);
        ASSERT_NE(nullptr, levelMeter) << side;
        EXPECT_EQ(-48.0f, levelMeter->getMinLevel());
        EXPECT_EQ(12.0f, levelMeter->getMaxLevel());
        EXPECT_EQ(channel.level, levelMeter->getLevel()) << side;
        EXPECT_EQ(channel.hold, levelMeter->getHoldLevel()) << side;
        ASSERT_NE(nullptr, levelMeter->getLedMaskImage());
        EXPECT_EQ(300, levelMeter->getLedMaskImage()->getWidth());
        EXPECT_EQ(300.0, levelMeter->getPreferredSize().width);
        EXPECT_EQ(channel.texts[0], text(side + "Peak"));
        EXPECT_EQ(channel.texts[1], text(side + "Hold"));
        EXPECT_EQ(channel.texts[2], text(side + "Loudness"));
    }
    // Clipped from full scale on: the right channel lights up, the left not.
    EXPECT_GT(find<ui::Label>("rightClip")->getBackgroundColor().getRed(), 0.8f);
    EXPECT_LT(find<ui::Label>("leftClip")->getBackgroundColor().getRed(), 0.3f);
}

TEST_F(DataFolderTest, ReadingsArePolledAboutThirtyTimesASecond)
{
    zntl::LevelMeter* left = meter("left");
    ASSERT_NE(nullptr, left);
    // The timer's first firing comes at once.
    NSRunLoop::mainRunLoop()->runUntilIdle();
    setReadings(0, -30.0, -12.0, -33.0, -2.0);
    NSRunLoop::mainRunLoop()->runFor(0.03);
    EXPECT_EQ(-20.0f, left->getLevel());
    NSRunLoop::mainRunLoop()->runFor(0.005);
    EXPECT_EQ(-30.0f, left->getLevel());
    EXPECT_EQ(-12.0f, left->getHoldLevel());
    EXPECT_EQ("-33.0", text("leftLoudness"));
    // No reading (the instance not initialised) shows as nothing.
    m_controller->properties.clear();
    NSRunLoop::mainRunLoop()->runFor(0.04);
    EXPECT_EQ(-48.0f, left->getLevel());
    EXPECT_EQ("-inf", text("leftPeak"));
}

// The readouts show no signal one way, -inf, whatever the meter's floor:
// the peak meter's (20 log10 of the smallest normal double), the loudness
// meter's (-120 dB) or no reading at all; and a level that rounds to zero
// shows as 0.0, never -0.0.
TEST_F(DataFolderTest, ReadoutsShowNoSignalOneWayAndNeverMinusZero)
{
    const double peakFloor = 20.0 * std::log10(DBL_MIN);
    const struct {
        double peak;
        double hold;
        double loudness;
        const char* texts[3];
    } cases[] = {
        {peakFloor, peakFloor, -120.0, {"-inf", "-inf", "-inf"}},
        {-0.04, -0.0, -0.049, {"0.0", "0.0", "0.0"}},
        {0.04, -0.06, -119.96, {"0.0", "-0.1", "-120.0"}},
        {-6153.0, -FLT_MAX, -120.5, {"-6153.0", "-inf", "-inf"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.texts[0]);
        setReadings(0, c.peak, c.hold, c.loudness, -200.0);
        NSRunLoop::mainRunLoop()->runFor(0.04);
        EXPECT_EQ(c.texts[0], text("leftPeak"));
        EXPECT_EQ(c.texts[1], text("leftHold"));
        EXPECT_EQ(c.texts[2], text("leftLoudness"));
    }
}

// With the toolkit's singletons, whose event dispatcher takes clicks. The
// view is made while they exist, so its widgets have their delegates.
class DataFolderClickTest : public DataFolderTest {
protected:
    // A click in the middle of a widget, laid out as its panel lays it out.
    void click(ui::Component* widget)
    {
        m_top->getLayout()->layoutContainer(*m_top);
        for (unsigned int id : {ui::MOUSE_EVENT_TYPE_PRESSED, ui::MOUSE_EVENT_TYPE_RELEASED}) {
            ui::GetEventDispatcher()->dispatchMouseEvent(*widget, id, 0, ui::EVENT_MODIFIER_BUTTON1,
                                                         ui::Point(widget->getWidth() / 2, widget->getHeight() / 2),
                                                         1);
        }
    }

    qorvtest::ToolkitScope m_toolkit;
};

TEST_F(DataFolderClickTest, TheCheckBoxSetsPeakHoldAndFollowsIt)
{
    ui::CheckBox* peakHold = find<ui::CheckBox>("peakHold");
    ASSERT_NE(nullptr, peakHold);
    EXPECT_TRUE(peakHold->isSelected());
    m_controller->parameters[zntl::ZINTEL_PARAMETER_PEAK_HOLD] = 0.0;
    m_controller->fire();
    EXPECT_FALSE(peakHold->isSelected());

    m_controller->calls.clear();
    click(peakHold);
    std::vector<double> written;
    for (const RecordingController::Call& call : m_controller->calls) {
        if (RecordingController::SET_PARAMETER == call.kind) {
            EXPECT_EQ(static_cast<unsigned>(zntl::ZINTEL_PARAMETER_PEAK_HOLD), call.id);
            written.push_back(call.value);
        }
    }
    EXPECT_EQ(std::vector<double>{1.0}, written);
}

TEST_F(DataFolderClickTest, ResetResetsClipAndHoldOfBothChannels)
{
    m_controller->calls.clear();
    click(find<ui::Button>("reset"));
    std::vector<std::pair<unsigned, int>> written;
    for (const RecordingController::Call& call : m_controller->calls) {
        if (RecordingController::SET_PROPERTY == call.kind) {
            ASSERT_EQ(4u, call.nBytes);
            int channel;
            memcpy(&channel, call.bytes.data(), sizeof channel);
            written.emplace_back(call.id, channel);
        }
    }
    const std::vector<std::pair<unsigned, int>> expected = {{zntl::ZINTEL_PROPERTY_RESET_CLIP, 0},
                                                            {zntl::ZINTEL_PROPERTY_RESET_PEAK_HOLD, 0},
                                                            {zntl::ZINTEL_PROPERTY_RESET_CLIP, 1},
                                                            {zntl::ZINTEL_PROPERTY_RESET_PEAK_HOLD, 1}};
    EXPECT_EQ(expected, written);
}

// The script lets go of its controller listener itself when the panel dies.
// Read here without the view factory, whose clean-up would hide a script
// that forgot.
TEST(DataFolderScript, ClosingTheViewRemovesItsControllerListener)
{
    ASSERT_TRUE(viewtest::startScripting());
    // The data folder lies beside the bundle.
    const std::string description = QORV_BUNDLE_DIR "/../Quorvane Zintel Demo Data/zintel.xml";
    const util::Ref<RecordingController> generic = util::adopt(new RecordingController());
    const util::Ref<zntl::ZintelController> meterController =
        util::adopt(new zntl::ZintelController(generic.get(), ZINTEL_BUNDLE_IDENTIFIER));
    const ui::XmlReader::GlobalVariable global = {"controller", "qorv.zntl", "_p_zntl__ZintelController",
                                                  meterController.get()};
    util::Ref<ui::NativePanel> panel;
    {
        qorvtest::LogCapture log;
        const ui::XmlReader reader(description.c_str(), ui::NATIVE_PEER_TYPE_NSVIEW, &global, 1);
        panel = util::retained(reader.getNativePanel());
        EXPECT_EQ(std::vector<std::string>{}, log.lines());
    }
    ASSERT_NE(nullptr, panel.get());
    EXPECT_EQ(1u, generic->getChangeListenerCount()) << "the check box follows Peak Hold";
    panel.reset();
    EXPECT_EQ(0u, generic->getChangeListenerCount());
}

// When the panel dies the script stops its timer and lets go of its meters;
// nothing it registered hears anything afterwards.
TEST_F(DataFolderTest, ClosingTheViewStopsEverythingItStarted)
{
    const util::Ref<zntl::LevelMeter> left = util::Ref<zntl::LevelMeter>::retained(meter("left"));
    ASSERT_NE(nullptr, left.get());
    // The area's reference, the script's and ours.
    EXPECT_EQ(3, left->getRefCount());
    m_panel.reset();
    EXPECT_EQ(1, left->getRefCount());
    m_controller->calls.clear();
    NSRunLoop::mainRunLoop()->runFor(0.5);
    m_controller->fire();
    EXPECT_EQ(0u, m_controller->calls.size());
}

}
