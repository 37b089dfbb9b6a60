// The meter's view factory over a recording controller: what it needs to
// make a view, what the description's scripts find, what stays and what goes
// with the view.
#include "zntl/zintelviewfactory.h"

#include "bundle/bundle.h"
#include "support/logcapture.h"
#include "support/recordingcontroller.h"
#include "support/scratchdir.h"
#include "support/script.h"
#include "ui/nativepanel.h"
#include "util/refcount.h"
#include "view/NSView.h"
#include "util/ref.h"
#include "viewtest.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using qorvtest::LogCapture;
using qorvtest::RecordingController;
using qorvtest::ScratchDir;

const char MODULE[] = "com.example.zintel.view";

class TestViewFactory : public zntl::ZintelViewFactory {
public:
    explicit TestViewFactory(const char* moduleName)
        : m_moduleName(moduleName)
    {
    }

    const char* getModuleName() const override { return m_moduleName; }

private:
    const char* m_moduleName;
};

// A bundle of its own with a data folder beside it, whose description the
// tests write.
class ViewFactoryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(viewtest::startScripting());
        ASSERT_EQ(0, mkdir(m_dir.path("Test.component").c_str(), 0700));
        ASSERT_EQ(0, mkdir(m_dir.path("Quorvane Zintel Demo Data").c_str(), 0700));
        ASSERT_TRUE(platform::register_bundle(MODULE, m_dir.path("Test.component").c_str()));
    }

    void TearDown() override { platform::unregister_bundle(MODULE); }

    void describe(const std::string& content)
    {
        m_dir.write("Quorvane Zintel Demo Data/zintel.xml", "<qorvui>\n" + content + "</qorvui>\n");
    }

    util::Ref<ui::NativePanel> createView()
    {
        return util::adopt(m_factory->createView(ui::NATIVE_PEER_TYPE_NSVIEW, m_controller.get()));
    }

    // Without the toolkit's singletons: nothing but the test holds a panel.
    ScratchDir m_dir;
    const util::Ref<TestViewFactory> m_factory = util::adopt(new TestViewFactory(MODULE));
    const util::Ref<RecordingController> m_controller = util::adopt(new RecordingController());
};

TEST_F(ViewFactoryTest, NoViewWithoutAModuleNameOrItsBundle)
{
    const struct {
        const char* moduleName;
        const char* warning;
    } cases[] = {
        {nullptr, "WARNING: ZintelViewFactory: failed to get module name."},
        {"com.example.nowhere", "WARNING: ZintelViewFactory: failed to get module path."},
    };
    for (const auto& c : cases) {
        const util::Ref<TestViewFactory> factory = util::adopt(new TestViewFactory(c.moduleName));
        LogCapture log;
        EXPECT_EQ(nullptr, factory->createView(ui::NATIVE_PEER_TYPE_NSVIEW, m_controller.get()));
        EXPECT_EQ(std::vector<std::string>{c.warning}, log.lines());
        // No meter controller was made.
        EXPECT_EQ(1, m_controller->getRefCount());
    }
}

TEST_F(ViewFactoryTest, DefaultSize)
{
    EXPECT_EQ(ui::Dimension(725, 300), m_factory->getDefaultSize());
}

TEST_F(ViewFactoryTest, ScriptsFindTheMeterControllerOverTheGivenOne)
{
    describe("<script>panel.setName('%s %s %.1f' % (type(controller).__name__, type(panel).__name__, "
             "controller.getPeakLeft()))</script>");
    m_controller->setProperty(9, -20.0);
    const util::Ref<ui::NativePanel> panel = createView();
    ASSERT_NE(nullptr, panel.get());
    EXPECT_STREQ("ZintelController NativePanel -20.0", panel->getName());
    // The meter controller holds the given one, and is never released.
    EXPECT_EQ(2, m_controller->getRefCount());
}

// Notes when a counted object dies.
class DeathWatch : public util::ReferenceListener {
public:
    void removeReferences(const util::RefCount*) override { dead = true; }
    bool dead = false;
};

// Who holds the panel, its view and the controllers from the reading of the
// description to the host's last release of the view, as the Cocoa view
// factory hands them on.
TEST_F(ViewFactoryTest, ReferenceCountsAlongTheWay)
{
    // While the scripts run: the reader's and the view's panel references,
    // and the meter controller's creator's.
    describe("<script>panel.setName('%d %d' % (panel.getRefCount(), controller.getRefCount()))</script>");
    ui::NativePanel* panel = m_factory->createView(ui::NATIVE_PEER_TYPE_NSVIEW, m_controller.get());
    ASSERT_NE(nullptr, panel);
    EXPECT_STREQ("2 1", panel->getName());
    NSView* view = static_cast<NSView*>(panel->getNativePeer().view.ptr);
    ASSERT_NE(nullptr, view);
    // The reader is gone: the caller's and the view's panel references; the
    // panel retains its view; the meter controller holds the given one.
    EXPECT_EQ(2, panel->getRefCount());
    EXPECT_EQ(1, view->retainCount());
    EXPECT_EQ(2, m_controller->getRefCount());

    // The host's part: the view retained, the panel reference dropped. The
    // panel lets its view go and the host's retain alone keeps both.
    view->retain();
    EXPECT_EQ(2, view->retainCount());
    util::release(panel, __FILE__);
    EXPECT_EQ(1, panel->getRefCount());
    EXPECT_EQ(1, view->retainCount());

    DeathWatch panelDeath;
    panel->addReferenceListener(&panelDeath);
    view->release();
    EXPECT_TRUE(panelDeath.dead);
    // The meter controller is never released.
    EXPECT_EQ(2, m_controller->getRefCount());
}

TEST_F(ViewFactoryTest, AMissingDescriptionGivesAnEmptyPanel)
{
    const util::Ref<ui::NativePanel> panel = createView();
    ASSERT_NE(nullptr, panel.get());
    EXPECT_EQ(0u, panel->getContentPane()->getComponentCount());
}

// A meter's script listener may let go of the meter's model, or of the meter
// itself, while the meter tells it of a change: both stay until every
// listener has been told and the meter has repainted. Only the address
// sanitizer's build sees a notifier that goes on with its freed self.
TEST_F(ViewFactoryTest, AMetersScriptListenerMayLetTheMeterOrItsModelGo)
{
    const std::string told = "from qorv import ui, util, zntl\n"
                             "heard = []\n"
                             "class Told(ui.ChangeListener):\n"
                             "    def __init__(self, name, act):\n"
                             "        ui.ChangeListener.__init__(self)\n"
                             "        self.name, self.act = name, act\n"
                             "    def stateChanged(self, event):\n"
                             "        heard.append(self.name)\n"
                             "        self.act()\n";
    const struct {
        const char* what;
        const char* script;
        const char* heard;
    } cases[] = {
        // Told again of the new model, inside the first telling.
        {"the meter lets its model go",
         "meter = zntl.LevelMeter()\n"
         "first = Told('first', lambda: meter.setModel(None))\n"
         "second = Told('second', lambda: None)\n"
         "meter.addChangeListener(first)\n"
         "meter.addChangeListener(second)\n"
         "meter.setLevel(0.5)\n"
         "meter.removeChangeListener(first)\n"
         "meter.removeChangeListener(second)\n"
         "util.release(meter)\n",
         "first first second second"},
        {"the panel lets the meter go",
         "area = panel.getContentPane()\n"
         "model = zntl.LevelMeterModel(-60, 0, -10)\n"
         "meter = zntl.LevelMeter()\n"
         "meter.setModel(model)\n"
         "first = Told('first', lambda: area.remove(0))\n"
         "second = Told('second', lambda: None)\n"
         "meter.addChangeListener(first)\n"
         "meter.addChangeListener(second)\n"
         "area.add(meter, None)\n"
         "util.release(meter)\n"
         "del meter\n"
         "model.setLevel(-3)\n"
         "util.release(model)\n",
         "first second"},
    };
    for (const auto& c : cases) {
        describe("<script>\n" + told + c.script + "panel.setName(' '.join(heard))\n</script>");
        LogCapture log;
        const util::Ref<ui::NativePanel> panel = createView();
        ASSERT_NE(nullptr, panel.get()) << c.what;
        EXPECT_STREQ(c.heard, panel->getName()) << c.what;
        EXPECT_EQ(std::vector<std::string>{}, log.lines()) << c.what;
        EXPECT_EQ(0u, panel->getContentPane()->getComponentCount()) << c.what;
    }
}

// The view's closers hear that its panel died, and one may remove itself
// from the panel, as a closer naturally does, or remove another, told before
// it or not: each closer still registered at its turn hears it once, and the
// host goes on. Each case in a process of its own: a closer that removed
// itself stopped the process on a listener list index.
TEST_F(ViewFactoryTest, ClosersMayRemoveThemselvesOrOthersWhenThePanelDies)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string closers = "from qorv import util\n"
                                "class Closer(util.ReferenceListener):\n"
                                "    def __init__(self, name):\n"
                                "        util.ReferenceListener.__init__(self)\n"
                                "        self.name = name\n"
                                "    def removeReferences(self, dead):\n"
                                "        sys.zintelHeard.append(self.name)\n"
                                "        for name in REMOVES.get(self.name, ''):\n"
                                "            panel.removeReferenceListener(closers[name])\n"
                                "sys.zintelHeard = []\n"
                                "closers = {}\n"
                                "for name in 'abc':\n"
                                "    closers[name] = Closer(name)\n"
                                "    panel.addReferenceListener(closers[name])\n";
    const struct {
        const char* removes;
        const char* heard;
    } cases[] = {
        {"{'a': 'a'}", "a b c"},
        {"{'b': 'b'}", "a b c"},
        {"{'a': 'a', 'b': 'b', 'c': 'c'}", "a b c"},
        {"{'b': 'a'}", "a b c"},
        {"{'a': 'b'}", "a c"},
        {"{'a': 'ac'}", "a b"},
    };
    for (const auto& c : cases) {
        describe(std::string("<script>\nREMOVES = ") + c.removes + "\n" + closers + "</script>");
        EXPECT_EXIT(
            {
                util::Ref<ui::NativePanel> panel = createView();
                if (!panel) {
                    std::_Exit(1);
                }
                panel.reset();
                qorvtest::Script script;
                fprintf(stderr, "heard %s\n", script.eval("' '.join(__import__('sys').zintelHeard)").c_str());
                std::_Exit(0);
            },
            testing::ExitedWithCode(0), std::string("heard ") + c.heard + "\n$")
            << c.removes;
    }
}

// An interpreter that cannot start, in a process of its own (a process
// starts its interpreter once): every view is an empty panel, the first
// start warns why, and no later view tries again.
TEST(ViewFactoryStartDeathTest, WithoutAnInterpreterEveryViewIsAnEmptyPanel)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ScratchDir dir;
    ASSERT_EQ(0, mkdir(dir.path("Test.component").c_str(), 0700));
    ASSERT_EQ(0, mkdir(dir.path("Quorvane Zintel Demo Data").c_str(), 0700));
    dir.write("Quorvane Zintel Demo Data/python27.zip", "PK not an archive");
    dir.write("Quorvane Zintel Demo Data/zintel.xml", "<qorvui><label name='shown'/></qorvui>\n");
    EXPECT_EXIT(
        {
            if (!platform::register_bundle(MODULE, dir.path("Test.component").c_str())) {
                std::_Exit(1);
            }
            const util::Ref<TestViewFactory> factory = util::adopt(new TestViewFactory(MODULE));
            const util::Ref<RecordingController> controller = util::adopt(new RecordingController());
            for (int i = 0; i < 2; ++i) {
                const util::Ref<ui::NativePanel> panel =
                    util::adopt(factory->createView(ui::NATIVE_PEER_TYPE_NSVIEW, controller.get()));
                if (!panel || 0 != panel->getContentPane()->getComponentCount()) {
                    std::_Exit(2);
                }
            }
            std::_Exit(0);
        },
        testing::ExitedWithCode(0),
        "start_interpreter: Failed to start the interpreter .*"
        "start_interpreter: The interpreter failed to start before; no scripts run\\.\n$");
}

TEST_F(ViewFactoryTest, ViewsShareOneInterpreterAndGetTheModulesAgain)
{
    describe("<script>\n"
             "import _ui\n"
             "sys.zintelViews = getattr(sys, 'zintelViews', 0) + 1\n"
             "panel.setName('%d %s' % (sys.zintelViews, hasattr(_ui, 'ALIGN_VERTICAL_TOP')))\n"
             "del _ui.ALIGN_VERTICAL_TOP\n"
             "</script>");
    const util::Ref<ui::NativePanel> first = createView();
    const util::Ref<ui::NativePanel> second = createView();
    ASSERT_NE(nullptr, first.get());
    ASSERT_NE(nullptr, second.get());
    // One interpreter counts both views; each finds the constant the other
    // deleted.
    const int views = std::stoi(first->getName());
    EXPECT_EQ(std::to_string(views) + " True", first->getName());
    EXPECT_EQ(std::to_string(views + 1) + " True", second->getName());
}

TEST_F(ViewFactoryTest, TheListenersOfAViewGoWithItsPanel)
{
    describe("<script>\n"
             "from qorv import ui\n"
             "class Counting(ui.ChangeListener):\n"
             "    def stateChanged(self, event):\n"
             "        sys.zintelHeard += 1\n"
             "sys.zintelHeard = 0\n"
             "listener = Counting()\n"
             "listener.__disown__()\n"
             "controller.addChangeListener(listener)\n"
             "</script>");
    util::Ref<ui::NativePanel> panel = createView();
    ASSERT_NE(nullptr, panel.get());
    qorvtest::Script script;
    m_controller->fire();
    EXPECT_EQ("1", script.eval("__import__('sys').zintelHeard"));
    // The view goes; the controllers stay.
    panel.reset();
    m_controller->fire();
    EXPECT_EQ("1", script.eval("__import__('sys').zintelHeard"));
    EXPECT_EQ(2, m_controller->getRefCount());
}

// A script's own clean-up unregisters its controller listener when it hears
// that the panel died, as the view's script does. It may hear it before the
// factory unregisters what the view's scripts left, or, when it registered
// after the description was read (here from the test, as from a click),
// after: either way the host goes on.
TEST_F(ViewFactoryTest, AScriptsCleanUpMayRunBeforeOrAfterTheFactorys)
{
    const std::string script = "from qorv import ui, util\n"
                               "class Counting(ui.ChangeListener):\n"
                               "    def stateChanged(self, event):\n"
                               "        sys.zintelHeard += 1\n"
                               "class Closer(util.ReferenceListener):\n"
                               "    def removeReferences(self, dead):\n"
                               "        controller.removeChangeListener(listener)\n"
                               "        sys.zintelClosed += 1\n"
                               "sys.zintelHeard = 0\n"
                               "sys.zintelClosed = 0\n"
                               "listener = Counting()\n"
                               "listener.__disown__()\n"
                               "controller.addChangeListener(listener)\n"
                               "closer = Closer()\n"
                               "closer.__disown__()\n"
                               "sys.zintelClose = lambda: panel.addReferenceListener(closer)\n";
    const struct {
        const char* when;
        const char* registration;
        const char* later;
    } cases[] = {
        {"while the description is read", "sys.zintelClose()\n", "None"},
        {"after the description was read", "", "sys.zintelClose()"},
    };
    for (const auto& c : cases) {
        describe("<script>\n" + script + c.registration + "</script>");
        LogCapture log;
        util::Ref<ui::NativePanel> panel = createView();
        ASSERT_NE(nullptr, panel.get()) << c.when;
        qorvtest::Script test;
        EXPECT_EQ("None", test.eval(std::string("(lambda sys: ") + c.later + ")(__import__('sys'))")) << c.when;
        m_controller->fire();
        panel.reset();
        m_controller->fire();
        EXPECT_EQ("1 1", test.eval("'%d %d' % (__import__('sys').zintelHeard, __import__('sys').zintelClosed)"))
            << c.when;
        EXPECT_EQ(std::vector<std::string>{}, log.lines()) << c.when;
    }
}

}
