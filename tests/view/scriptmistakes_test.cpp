// Ordinary mistakes in a description's script, made through the meter's view
// factory as the plug-in runs it: each call that would break a native
// contract raises an exception in the script, before anything changes, and
// the view is still made. Each case runs in a process of its own, so that a
// call that ends the process fails its case alone.
#include "zntl/zintelviewfactory.h"

#include "bundle/bundle.h"
#include "support/recordingcontroller.h"
#include "support/scratchdir.h"
#include "ui/container.h"
#include "ui/nativepanel.h"
#include "util/ref.h"
#include "viewtest.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>

namespace {

using qorvtest::RecordingController;
using qorvtest::ScratchDir;

const char MODULE[] = "com.example.zintel.mistakes";

class TestViewFactory : public zntl::ZintelViewFactory {
public:
    const char* getModuleName() const override { return MODULE; }
};

// The description: a top panel holding a panel and a dial of two ticks, a
// script that makes the mistake and names the view after what it raised,
// and a label after the script, which is built all the same.
std::string describe(const std::string& statement)
{
    std::string indented;
    for (size_t start = 0; start < statement.size();) {
        const size_t end = statement.find('\n', start);
        indented += "    " + statement.substr(start, end - start) + "\n";
        start = end == std::string::npos ? statement.size() : end + 1;
    }
    return "<qorvui>\n"
           "<panel name='top'><panel name='inner'/><dial name='dial'><tick/><tick/></dial></panel>\n"
           "<script>\n"
           "import _ui\n"
           "from qorv import ui, util, zntl\n"
           "top = ui.castToContainer(panel.getContentPane().getComponent(0))\n"
           "inner = ui.castToContainer(top.getComponent(0))\n"
           "dial = ui.castToDial(top.getComponent(1))\n"
           "class Task(ui.TimerTask):\n"
           "    def run(self):\n"
           "        pass\n"
           "task = Task()\n"
           "try:\n" +
           indented +
           "    panel.setName('raised nothing')\n"
           "except Exception as error:\n"
           "    panel.setName('%s: %s' % (type(error).__name__, error))\n"
           "</script>\n"
           "<label name='after'/>\n"
           "</qorvui>\n";
}

struct Mistake {
    const char* statement;
    const char* error;  // what the script gets, as "Type: text"
};

void PrintTo(const Mistake& m, std::ostream* out)
{
    *out << m.statement;
}

class ScriptMistakeTest : public testing::TestWithParam<Mistake> {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }

    // In the child: makes the view of the description and ends with 0 when
    // the script got the error and the label after it was built, with 1
    // after saying what differs.
    static void makeView(const Mistake& mistake)
    {
        const ScratchDir dir;
        if (!viewtest::startScripting() || 0 != mkdir(dir.path("Test.component").c_str(), 0700) ||
            0 != mkdir(dir.path("Quorvane Zintel Demo Data").c_str(), 0700) ||
            !platform::register_bundle(MODULE, dir.path("Test.component").c_str())) {
            std::fprintf(stderr, "no view factory\n");
            std::_Exit(1);
        }
        dir.write("Quorvane Zintel Demo Data/zintel.xml", describe(mistake.statement));
        const util::Ref<TestViewFactory> factory = util::adopt(new TestViewFactory());
        const util::Ref<RecordingController> controller = util::adopt(new RecordingController());
        const util::Ref<ui::NativePanel> panel =
            util::adopt(factory->createView(ui::NATIVE_PEER_TYPE_NSVIEW, controller.get()));
        if (!panel) {
            std::fprintf(stderr, "no view\n");
            std::_Exit(1);
        }
        const std::string raised = panel->getName();
        const unsigned int built = panel->getContentPane()->getComponentCount();
        if (raised != mistake.error || 2 != built) {
            std::fprintf(stderr, "the script got \"%s\"; the view has %u components\n", raised.c_str(), built);
            std::_Exit(1);
        }
        std::_Exit(0);
    }
};

TEST_P(ScriptMistakeTest, RaisesInTheScriptAndTheViewIsMade)
{
    EXPECT_EXIT(makeView(GetParam()), testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(
    Calls, ScriptMistakeTest,
    testing::Values(
        Mistake{"top.getComponent(999)",
                "IndexError: index out of range in method 'Container_getComponent', argument 2 of type 'unsigned "
                "int'"},
        Mistake{"top.remove(999)",
                "IndexError: index out of range in method 'Container_remove', argument 2 of type 'unsigned int'"},
        Mistake{"top.add(top, None)",
                "ValueError: component contains the container in method 'Container_add', argument 2 of type "
                "'ui::Component *'"},
        Mistake{"inner.add(top, None)",
                "ValueError: component contains the container in method 'Container_add', argument 2 of type "
                "'ui::Component *'"},
        Mistake{"top.add(None, None)",
                "ValueError: invalid null reference in method 'Container_add', argument 2 of type 'ui::Component "
                "*'"},
        Mistake{"dial.setSelectedTick(99999)",
                "IndexError: index out of range in method 'Dial_setSelectedTick', argument 2 of type 'unsigned "
                "int'"},
        Mistake{"controller.addChangeListener(None)",
                "ValueError: invalid null reference in method 'ZintelController_addChangeListener', argument 2 of "
                "type 'ui::ChangeListener *'"},
        Mistake{"controller.removeChangeListener(None)",
                "ValueError: invalid null reference in method 'ZintelController_removeChangeListener', argument 2 "
                "of type 'ui::ChangeListener const *'"},
        Mistake{"util.release(None)",
                "ValueError: invalid null reference in method 'release', argument 1 of type 'util::RefCount *'"},
        Mistake{"ui.Font('SansSerif', ui.FONT_STYLE_PLAIN, -5)",
                "ValueError: negative value in method 'new_Font', argument 3 of type 'int'"},
        Mistake{"ui.Font(None, ui.FONT_STYLE_PLAIN, 10)",
                "ValueError: invalid null reference in method 'new_Font', argument 1 of type 'char const *'"},
        Mistake{"controller.getPeak(2)",
                "IndexError: index out of range in method 'ZintelController_getPeak', argument 2 of type 'unsigned "
                "int'"},
        Mistake{"timer = ui.Timer.create(task, 0.0, 0.01, True)\n_ui.delete_Timer(timer)\ntimer.cancel()",
                "ValueError: invalid null reference in method 'Timer_cancel', argument 1 of type 'ui::Timer *'"},
        Mistake{"timer = ui.Timer.create(task, 0.0, 0.01, True)\n_ui.delete_Timer(timer)\n_ui.delete_Timer(timer)",
                "ValueError: invalid null reference in method 'delete_Timer', argument 1 of type 'ui::Timer *'"}));

}
