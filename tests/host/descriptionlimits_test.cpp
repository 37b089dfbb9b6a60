// A view's description and scripts as a user writes them, through the host's
// --view on a data folder of the test's own: what a mistake or a large
// description costs ends in a warning, never in the host's end.
#include "hostrun.h"
#include "support/scratchdir.h"

#include <gtest/gtest.h>
#include <png.h>

#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using hosttest::Result;
using hosttest::runHost;
using qorvtest::ScratchDir;

// A hang fails instead of holding the run; the sanitizers' build takes a
// minute over the largest case.
const double KILL_AFTER = 240.0;

size_t count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); std::string::npos != at; at = text.find(what, at + what.size())) {
        ++n;
    }
    return n;
}

// Runs the host with its view of the description beside the plug-in copy,
// with these other files in the data folder, on the built-in signal.
Result runView(const ScratchDir& dir, const std::string& description,
               std::vector<std::pair<std::string, std::string>> files = {})
{
    files.emplace_back("zintel.xml", description);
    const std::string library = hosttest::stagePluginWithData(dir, files);
    hosttest::Limits limits;
    limits.killAfter = KILL_AFTER;
    return runHost({"--plugin", library, "--duration", "0.2", "--view", dir.path("view.png")}, limits);
}

// The host ended normally and wrote the view's last frame.
void expectNormalEnd(const ScratchDir& dir, const Result& result)
{
    EXPECT_FALSE(result.killed);
    EXPECT_EQ(0, result.status) << result.err;
    png_image png = {};
    png.version = PNG_IMAGE_VERSION;
    EXPECT_NE(0, png_image_begin_read_from_file(&png, dir.path("view.png").c_str())) << png.message;
    png_image_free(&png);
}

// The natural closer removes itself from the panel when it hears the panel
// died, as the view closes after the report.
TEST(DescriptionLimits, ACloserThatRemovesItselfWhenThePanelDies)
{
    const ScratchDir dir;
    const Result result = runView(dir, "<qorvui>\n"
                                       "<panel><label text='closing'/></panel>\n"
                                       "<script>\n"
                                       "from qorv import util\n"
                                       "class Closer(util.ReferenceListener):\n"
                                       "    def removeReferences(self, dead):\n"
                                       "        panel.removeReferenceListener(self)\n"
                                       "        print('closed')\n"
                                       "closer = Closer()\n"
                                       "closer.__disown__()\n"
                                       "panel.addReferenceListener(closer)\n"
                                       "</script>\n"
                                       "</qorvui>\n");
    expectNormalEnd(dir, result);
    EXPECT_EQ(1u, count(result.out, "closed\n")) << result.out;
}

// Two hundred labels name a family that is not installed: it is looked up
// and warned of once, not at every measurement of every label.
TEST(DescriptionLimits, TwoHundredLabelsOfAFamilyThatIsNotInstalled)
{
    const ScratchDir dir;
    std::string labels;
    for (int i = 0; i < 200; ++i) {
        labels += "<label text='label " + std::to_string(i) + "' font-family='Nope'/>\n";
    }
    const Result result = runView(dir, "<qorvui>\n<panel layout='flow'>\n" + labels + "</panel>\n</qorvui>\n");
    expectNormalEnd(dir, result);
    EXPECT_EQ(1u, count(result.err, "Font: Failed to locate font file for 'Nope'.")) << result.err;
}

// Twenty different 65 KB files of 4096 x 4096 black pixels as panel
// backgrounds, after a one-pixel icon: the first file and the icon take
// just over half the description's budget of decoded pixels, and each of
// the other files is ignored with its line, before it would have taken the
// host to gigabytes. (The icon spares the test decoding and drawing a
// second large image.)
TEST(DescriptionLimits, TwentyLargeImagesStayWithinTheBudget)
{
    const ScratchDir dir;
    const auto png = [](unsigned int side) {
        png_image image = {};
        image.version = PNG_IMAGE_VERSION;
        image.width = side;
        image.height = side;
        image.format = PNG_FORMAT_RGBA;
        const std::vector<unsigned char> pixels(side * side * 4u, 0);
        png_alloc_size_t size = 0;
        EXPECT_NE(0, png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr)) << image.message;
        std::string bytes(size, '\0');
        EXPECT_NE(0, png_image_write_to_memory(&image, &bytes[0], &size, 0, pixels.data(), 0, nullptr))
            << image.message;
        bytes.resize(size);
        return bytes;
    };
    std::vector<std::pair<std::string, std::string>> files{{"dot.png", png(1)}};
    std::string panels = "<label icon='dot.png'/>\n";
    const std::string large = png(4096);
    for (int i = 0; i < 20; ++i) {
        const std::string name = "image" + std::to_string(i) + ".png";
        files.emplace_back(name, large);
        panels += "<panel background-image='" + name + "'/>\n";
    }
    const Result result = runView(dir, "<qorvui>\n<panel layout='flow'>\n" + panels + "</panel>\n</qorvui>\n", files);
    expectNormalEnd(dir, result);
    std::string ignored;
    for (int line = 5; line <= 23; ++line) {
        ignored += "XmlReader: ignored background-image attribute beyond the description's 33554432 decoded pixels "
                   "(line " + std::to_string(line) + ").\n";
    }
    std::string warned;
    const std::string reader = "XmlReader: ";
    for (size_t at = result.err.find(reader); std::string::npos != at; at = result.err.find(reader, at + 1)) {
        warned += result.err.substr(at, result.err.find('\n', at) + 1 - at);
    }
    EXPECT_EQ(ignored, warned);
}

}
