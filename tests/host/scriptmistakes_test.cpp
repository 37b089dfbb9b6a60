// Ordinary mistakes in the view's script, run by the stand-in host on a data
// folder of their own: each call that would break a native contract raises
// an exception that the view's reader prints, and the host renders, shows
// the view and ends normally.
#include "hostrun.h"
#include "support/scratchdir.h"
#include "support/scriptmistakes.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

namespace {

using hosttest::Result;
using hosttest::runHost;
using qorvtest::ScratchDir;

// The top panel, and a script that makes the mistake and does not catch
// what it raises.
std::string describe(const std::string& statement)
{
    return "<qorvui>\n" + qorvtest::script_mistake_panel(" background-color='#f00'") + "<script>\n"
        + qorvtest::script_mistake_names() + statement + "\n</script>\n</qorvui>\n";
}

class HostScriptMistake : public testing::TestWithParam<qorvtest::ScriptMistake> {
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

INSTANTIATE_TEST_SUITE_P(Calls, HostScriptMistake, testing::ValuesIn(qorvtest::script_mistakes()));

}
