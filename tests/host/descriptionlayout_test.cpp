// The host showing the view of a description that nests containers sixteen
// deep, each kind of container and all of them in turn: the run ends as a
// run of a shallow view does. (Sixteen levels of scroll panes once cost a
// factor per level to lay out, and the view never finished.)
#include "hostrun.h"
#include "support/descriptionnesting.h"
#include "support/scratchdir.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>

namespace {

using hosttest::Result;
using qorvtest::NESTING_LEVELS;
using qorvtest::NestingLevel;
using qorvtest::ScratchDir;

const int DEPTH = 16;

TEST(DescriptionLayout, DeepNestingsRunThroughTheView)
{
    std::string nestings;
    for (const NestingLevel& level : NESTING_LEVELS) {
        nestings += qorvtest::nest({level}, DEPTH, "<label text='deep'/>");
    }
    nestings += qorvtest::nest(NESTING_LEVELS, DEPTH, "<label text='deep'/>");
    const ScratchDir dir;
    const std::string library = hosttest::stagePluginWithData(
        dir, {{"zintel.xml", "<qorvui><panel layout='box' box-layout-axis='y'>" + nestings + "</panel></qorvui>\n"}});
    const std::string png = dir.path("view.png");
    // A shallow view's run takes a fraction of this even in the sanitizer
    // build; a layout whose cost grows by a factor per level never ends.
    hosttest::Limits limits;
    limits.killAfter = 60.0;
    const Result result = hosttest::runHost({"--plugin", library, "--duration", "0.2", "--view", png}, limits);
    EXPECT_FALSE(result.killed) << result.seconds << " s";
    ASSERT_EQ(0, result.status) << result.err;
    struct stat written;
    ASSERT_EQ(0, stat(png.c_str(), &written));
    EXPECT_LT(0, written.st_size);
}

}
