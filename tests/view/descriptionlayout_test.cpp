// Containers nested in a description, as deep as a user may nest them: a
// size question costs in proportion to the subtree it asks about, so laying
// out a nesting costs no more than polynomially in its depth. (Each level of
// scroll panes once asked the level inside for its size three times, so
// that sixteen of them around one label never finished laying out.)
#include "ui/xmlreader.h"

#include "support/componentprobes.h"
#include "support/descriptionnesting.h"
#include "support/layouttree.h"
#include "support/scratchdir.h"
#include "ui/label.h"
#include "ui/nativepanel.h"
#include "util/ref.h"
#include "viewtest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

using qorvtest::NESTING_LEVELS;
using qorvtest::NestingLevel;

// Far above what any depth takes while each level asks the level inside
// once, even in the sanitizer build; a cost that grows by a factor per
// level passes it a level or two after it begins to show.
const double LIMIT_SECONDS = 3.0;
const int DEPTH = 16;

class DescriptionLayoutTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(viewtest::startScripting()); }

    util::Ref<ui::NativePanel> read(const std::string& description)
    {
        const std::string path = m_dir.write("view.xml", description);
        const ui::XmlReader reader(path.c_str(), ui::NATIVE_PEER_TYPE_NSVIEW, nullptr, 0);
        return util::Ref<ui::NativePanel>::retained(reader.getNativePanel());
    }

    qorvtest::ToolkitScope m_toolkit;
    qorvtest::ScratchDir m_dir;
};

// Whether the label lies somewhere below: the reader built every level.
bool holds_label(const ui::Component& component)
{
    if (dynamic_cast<const ui::Label*>(&component)) {
        return true;
    }
    const ui::Container* container = dynamic_cast<const ui::Container*>(&component);
    for (unsigned int i = 0; container && i < container->getComponentCount(); ++i) {
        if (holds_label(*container->getComponent(i))) {
            return true;
        }
    }
    return false;
}

// The top's sizes, and the whole tree laid out as the fuzz target lays it
// out: the seconds taken.
double lay_out(ui::NativePanel& panel)
{
    const auto start = std::chrono::steady_clock::now();
    panel.setBounds(0, 0, 320, 240);
    ui::Component* top = panel.getContentPane()->getComponent(0);
    top->getPreferredSize();
    top->getMinimumSize();
    top->getMaximumSize();
    qorvtest::lay_out_tree(panel);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

TEST_F(DescriptionLayoutTest, DeepNestingsOfEveryContainerLayOutAtOnce)
{
    std::vector<std::pair<std::string, std::vector<NestingLevel>>> cases;
    for (const NestingLevel& level : NESTING_LEVELS) {
        cases.push_back({level.name, {level}});
    }
    cases.push_back({"every container in turn", NESTING_LEVELS});
    for (const auto& c : cases) {
        // One level deeper at a time, so that a cost that grows by a factor
        // per level fails close to where it passes the limit instead of
        // running on.
        for (int depth = 1; depth <= DEPTH; ++depth) {
            const util::Ref<ui::NativePanel> panel =
                read("<qorvui>" + qorvtest::nest(c.second, depth, "<label text='deep'/>") + "</qorvui>\n");
            ASSERT_TRUE(panel);
            ASSERT_EQ(1u, panel->getContentPane()->getComponentCount()) << c.first;
            ASSERT_TRUE(holds_label(*panel->getContentPane())) << c.first << ", " << depth << " levels";
            const double seconds = lay_out(*panel);
            if (seconds > LIMIT_SECONDS) {
                ADD_FAILURE() << c.first << ": " << depth << " levels took " << seconds << " s";
                break;
            }
        }
    }
}

}
