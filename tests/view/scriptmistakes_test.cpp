// Ordinary mistakes in a description's script, made through the meter's view
// factory as the plug-in runs it: each call that would break a native
// contract raises an exception in the script, before anything changes, and
// the view is still made. Each case runs in a process of its own, so that a
// call that ends the process fails its case alone.
#include "zntl/zintelviewfactory.h"

#include "bundle/bundle.h"
#include "support/recordingcontroller.h"
#include "support/scratchdir.h"
#include "support/scriptmistakes.h"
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
    return "<qorvui>\n" + qorvtest::script_mistake_panel() + "<script>\n" + qorvtest::script_mistake_names()
        + "try:\n" + indented
        + "    panel.setName('raised nothing')\n"
          "except Exception as error:\n"
          "    panel.setName('%s: %s' % (type(error).__name__, error))\n"
          "</script>\n"
          "<label name='after'/>\n"
          "</qorvui>\n";
}

class ScriptMistakeTest : public testing::TestWithParam<qorvtest::ScriptMistake> {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }

    // In the child: makes the view of the description and ends with 0 when
    // the script got the error and the label after it was built, with 1
    // after saying what differs.
    static void makeView(const qorvtest::ScriptMistake& mistake)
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

INSTANTIATE_TEST_SUITE_P(Calls, ScriptMistakeTest, testing::ValuesIn(qorvtest::script_mistakes()));

}
