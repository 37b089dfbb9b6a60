// Ordinary mistakes in the view's script, run by the stand-in host on a data
// folder of their own: each call that would break a native contract raises
// an exception that the view's reader prints, and the host renders, shows
// the view and ends normally.
#include "hostrun.h"
#include "support/scratchdir.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

namespace {

using hosttest::Result;
using hosttest::runHost;
using qorvtest::ScratchDir;

// A top panel holding a panel and a dial of two ticks, and a script that
// makes the mistake and does not catch what it raises.
std::string describe(const std::string& statement)
{
    return "<qorvui>\n"
           "<panel name='top' background-color='#f00'><panel name='inner'/>"
           "<dial name='dial'><tick/><tick/></dial></panel>\n"
           "<script>\n"
           "import _ui\n"
           "from qorv import ui, util, zntl\n"
           "top = ui.castToContainer(panel.getContentPane().getComponent(0))\n"
           "inner = ui.castToContainer(top.getComponent(0))\n"
           "dial = ui.castToDial(top.getComponent(1))\n"
           "class Task(ui.TimerTask):\n"
           "    def run(self):\n"
           "        pass\n"
           "task = Task()\n" +
           statement +
           "\n"
           "</script>\n"
           "</qorvui>\n";
}

struct Mistake {
    const char* statement;
    const char* error;  // the last line of the traceback the host prints
};

void PrintTo(const Mistake& m, std::ostream* out)
{
    *out << m.statement;
}

class HostScriptMistake : public testing::TestWithParam<Mistake> {
};

TEST_P(HostScriptMistake, IsPrintedAndTheHostEndsNormally)
{
    const ScratchDir dir;
    const std::string library = hosttest::stagePluginWithData(dir, {{"zintel.xml", describe(GetParam().statement)}});
    const std::string png = dir.path("view.png");
    hosttest::Limits limits;
    limits.killAfter = 60.0;
    const Result result = runHost({"--plugin", library, "--duration", "0.05", "--view", png}, limits);
    EXPECT_EQ(0, result.status) << result.err;
    EXPECT_NE(std::string::npos, result.err.find(std::string("\n") + GetParam().error + "\n")) << result.err;
    EXPECT_EQ(0, access(png.c_str(), F_OK));
}

INSTANTIATE_TEST_SUITE_P(
    Calls, HostScriptMistake,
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
        Mistake{"timer = ui.Timer.create(task, 0.0, 0.01, True)\n_ui.delete_Timer(timer)\ntimer.cancel()",
                "ValueError: invalid null reference in method 'Timer_cancel', argument 1 of type 'ui::Timer *'"},
        Mistake{"timer = ui.Timer.create(task, 0.0, 0.01, True)\n_ui.delete_Timer(timer)\n_ui.delete_Timer(timer)",
                "ValueError: invalid null reference in method 'delete_Timer', argument 1 of type 'ui::Timer *'"}));

}
