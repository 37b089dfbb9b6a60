#ifndef TESTS_SUPPORT_DESCRIPTIONNESTING_H
#define TESTS_SUPPORT_DESCRIPTIONNESTING_H

#include <string>
#include <vector>

namespace qorvtest {

// One level of containers nested in a description: the text that opens it
// and the text that closes it around the level inside.
struct NestingLevel {
    const char* name;
    const char* open;
    const char* close;
};

// Every container element of a description, a panel in each of its
// layouts (the border layout through each of its wrappers) and a scroll
// pane whose layout was replaced.
inline const std::vector<NestingLevel> NESTING_LEVELS = {
    {"scroll pane", "<scroll-pane>", "</scroll-pane>"},
    {"viewport", "<viewport>", "</viewport>"},
    {"tabbed pane", "<tabbed-pane>", "</tabbed-pane>"},
    {"panel", "<panel>", "</panel>"},
    {"left flow", "<panel layout='flow' flow-layout-alignment='left'>", "</panel>"},
    {"box along x", "<panel layout='box' box-layout-axis='x'>", "</panel>"},
    {"box along y", "<panel layout='box' box-layout-axis='y'>", "</panel>"},
    {"border centre", "<panel layout='border'><center>", "</center></panel>"},
    {"border north", "<panel layout='border'><north>", "</north></panel>"},
    {"border south", "<panel layout='border'><south>", "</south></panel>"},
    {"border east", "<panel layout='border'><east>", "</east></panel>"},
    {"border west", "<panel layout='border'><west>", "</west></panel>"},
    {"absolute", "<panel layout='absolute'>", "</panel>"},
    {"scroll pane in a flow layout", "<scroll-pane layout='flow'>", "</scroll-pane>"},
};

// `depth` levels around the inner text, the levels taken in turn.
inline std::string nest(const std::vector<NestingLevel>& levels, int depth, const std::string& inner)
{
    std::string open;
    std::string close;
    for (int level = 0; level < depth; ++level) {
        const NestingLevel& kind = levels[level % levels.size()];
        open += kind.open;
        close = kind.close + close;
    }
    return open + inner + close;
}

}

#endif
