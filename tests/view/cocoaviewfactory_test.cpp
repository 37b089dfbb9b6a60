// The Cocoa view factory class over a meter instance that this program hosts
// through the Audio Unit build's entry, as a host makes and keeps a view:
// who holds the panel and the view at each step, and what is left once the
// host lets the view go.
#include "zntl-au/zinteldemoaucocoaviewfactory.h"

#include "au/AudioUnitUtilities.h"
#include "au/ComponentDispatcher.h"
#include "bundle/bundle.h"
#include "display/CVDisplayLink.h"
#include "hwk/auplugin.h"
#include "runloop/NSAutoreleasePool.h"
#include "runloop/NSRunLoop.h"
#include "support/auhost.h"
#include "support/scratchdir.h"
#include "support/script.h"
#include "ui/initialize.h"
#include "ui/nativepanel.h"
#include "ui/qxcocoapanelmac.h"
#include "util/refcount.h"
#include "viewtest.h"
#include "zntl-au/auplugin.h"
#include "zntl/zintelbuild.h"
#include "zntl/zintelconstants.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>

namespace {

using qorvtest::ScratchDir;

OSStatus meterEntry(ComponentParameters* parameters, hwk::AuPlugin<AuPlugin>* instance)
{
    return ComponentDispatcher<hwk::AuPlugin<AuPlugin> >::Dispatch(parameters, instance);
}

// Notes when a counted object dies.
class DeathWatch : public util::ReferenceListener {
public:
    void removeReferences(const util::RefCount*) override { dead = true; }
    bool dead = false;
};

std::string text(CFStringRef string)
{
    char buffer[256] = {};
    const bool converted = string && CFStringGetCString(string, buffer, sizeof buffer, kCFStringEncodingUTF8);
    if (string) {
        CFRelease(string);
    }
    return converted ? buffer : "(none)";
}

// A meter instance, initialised, and the plug-in's bundle registered in a
// scratch folder whose data folder holds the tests' own description.
class CocoaViewFactoryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(viewtest::startScripting());
        ASSERT_EQ(0, mkdir(m_dir.path("ZintelDemo.component").c_str(), 0700));
        ASSERT_EQ(0, mkdir(m_dir.path("Quorvane Zintel Demo Data").c_str(), 0700));
        ASSERT_TRUE(platform::register_bundle(ZINTEL_BUNDLE_IDENTIFIER, m_dir.path("ZintelDemo.component").c_str()));
        ASSERT_EQ(noErr, m_host.openStatus());
        ASSERT_EQ(noErr, m_host.setFormat(2, 2, 48000.0));
        ASSERT_EQ(noErr, m_host.initialize());
        // The painting the views ask for runs on the manual clock and a
        // stepped display link.
        RunLoopClock::setManual(true);
        DisplayLinkTesting::setStepped(true);
        NSObject* object = ZintelDemoAuCocoaViewFactory::CLASS.alloc();
        ASSERT_EQ(object, object->init());
        m_factory = dynamic_cast<ZintelDemoAuCocoaViewFactory*>(object);
        ASSERT_NE(nullptr, m_factory);
    }

    void TearDown() override
    {
        if (m_factory) {
            m_factory->release();
        }
        flushPainting();
        // Each view started the toolkit once.
        for (; m_views > 0; --m_views) {
            ui::Release();
        }
        DisplayLinkTesting::setStepped(false);
        RunLoopClock::setManual(false);
        platform::unregister_bundle(ZINTEL_BUNDLE_IDENTIFIER);
    }

    void describe(const std::string& content)
    {
        m_dir.write("Quorvane Zintel Demo Data/zintel.xml", "<qorvui>\n" + content + "</qorvui>\n");
    }

    // As a host gets a view: under a pool of its own, retained before the
    // pool is drained.
    NSView* makeView()
    {
        NSAutoreleasePool* pool = new NSAutoreleasePool();
        NSView* view = m_factory->uiViewForAudioUnit(m_host.unit(), NSSize{100.0, 100.0});
        ++m_views;
        if (view) {
            // The factory's retain, waiting in the pool.
            EXPECT_EQ(1u, NSAutoreleasePool::getPendingCount());
            view->retain();
        }
        pool->drain();
        return view;
    }

    // Lets the host's parameter listeners and the toolkit's timers run, and
    // presents until the repaint manager holds no panel for its regions and
    // frames.
    void runMainLoop()
    {
        NSRunLoop::mainRunLoop()->runFor(0.25);
        flushPainting();
    }

    // Update ticks and display refreshes until no region or frame holds a
    // panel: three rounds empty every frame buffer, two more every region.
    static void flushPainting()
    {
        for (int i = 0; i < 6; ++i) {
            RunLoopClock::advance(0.01);
            NSRunLoop::mainRunLoop()->runUntilIdle(NSDefaultRunLoopMode);
            DisplayLinkTesting::step();
        }
    }

    void setParameter(AudioUnitParameterID id, AudioUnitParameterValue value)
    {
        const AudioUnitParameter parameter = {m_host.unit(), id, kAudioUnitScope_Global, 0};
        ASSERT_EQ(noErr, AUParameterSet(nullptr, nullptr, &parameter, value, 0));
    }

    ScratchDir m_dir;
    qorvtest::AuHost m_host{reinterpret_cast<ComponentRoutine>(&meterEntry),
                            ComponentDescription{kAudioUnitType_Effect, zntl::ZINTEL_UNIQUE_ID,
                                                 zntl::ZINTEL_MANUFACTURER, 0, 0}};
    ZintelDemoAuCocoaViewFactory* m_factory = nullptr;
    int m_views = 0;
};

TEST_F(CocoaViewFactoryTest, DescribesItself)
{
    EXPECT_EQ(0u, m_factory->interfaceVersion());
    EXPECT_EQ("Zintel Demo Cocoa View", text(m_factory->description()));
    EXPECT_STREQ("ZintelDemoAuCocoaViewFactory", ZintelDemoAuCocoaViewFactory::CLASS.name);
}

// Who holds what: while the scripts run, the meter controller has its one
// reference; once the repaint manager has presented the panel and let it go,
// the view alone keeps the panel, and the host alone the view.
TEST_F(CocoaViewFactoryTest, TheHostsRetainOfTheViewIsAllThatKeepsThePanel)
{
    describe("<script>sys.zintelCounts = controller.getRefCount()</script>");
    NSView* view = makeView();
    ASSERT_NE(nullptr, view);
    qorvtest::Script script;
    EXPECT_EQ("1", script.eval("__import__('sys').zintelCounts"));
    runMainLoop();
    EXPECT_EQ(1, view->retainCount());
    ui::Component* panel = static_cast<QXCocoaPanel*>(view)->component();
    ASSERT_NE(nullptr, panel);
    EXPECT_EQ(1, panel->getRefCount());
    view->release();
}

// Once the host lets the view go, its tree dies, and a parameter change
// reaches none of the listeners its scripts registered, though the meter
// controller that they registered with lives on. A listener that was still
// called would touch a label of the dead tree.
TEST_F(CocoaViewFactoryTest, ReleasingTheViewEndsItsTreeAndItsListeners)
{
    describe("<label name='shown'/>\n"
             "<script>\n"
             "from qorv import ui\n"
             "shown = ui.castToLabel(panel.getContentPane().getComponent(0))\n"
             "class Following(ui.ChangeListener):\n"
             "    def stateChanged(self, event):\n"
             "        shown.setText(str(controller.isPeakHoldEnabled()))\n"
             "        sys.zintelHeard += 1\n"
             "sys.zintelHeard = 0\n"
             "sys.zintelPanel = panel\n"
             "listener = Following()\n"
             "listener.__disown__()\n"
             "controller.addChangeListener(listener)\n"
             "</script>");
    NSView* view = makeView();
    ASSERT_NE(nullptr, view);
    qorvtest::Script script;
    setParameter(zntl::ZINTEL_PARAMETER_PEAK_HOLD, 1.0f);
    runMainLoop();
    EXPECT_EQ("1", script.eval("__import__('sys').zintelHeard"));

    ui::NativePanel* panel = reinterpret_cast<ui::NativePanel*>(
        std::stoull(script.eval("int(__import__('sys').zintelPanel.this)")));
    ASSERT_EQ("", script.run("del __import__('sys').zintelPanel"));
    DeathWatch panelDeath;
    panel->addReferenceListener(&panelDeath);
    view->release();
    runMainLoop();
    EXPECT_TRUE(panelDeath.dead);
    if (!panelDeath.dead) {
        panel->removeReferenceListener(&panelDeath);
        return;
    }
    setParameter(zntl::ZINTEL_PARAMETER_PEAK_HOLD, 0.0f);
    runMainLoop();
    EXPECT_EQ("1", script.eval("__import__('sys').zintelHeard"));
}

}
