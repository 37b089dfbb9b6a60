#include "modules.h"

#include "support/script.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Every row that works on an object (an operation, a data member, delete_
// and disown_) of the four modules, as "module.row", and a row's answer to
// None as its object: the error raised, or "returned" and the result. The proxy classes tell the static operations, which
// have no object, from the others. Further arguments are None or 0, whichever
// gets an overloaded row past its variants' other arguments; a wrong count
// is tried again with one more.
const char* const WALK =
    "import _util, _ui, _hwk, _zntl, qorv.util, qorv.ui, qorv.hwk, qorv.zntl\n"
    "def object_rows():\n"
    "    rows = []\n"
    "    for flat, proxies in ((_util, qorv.util), (_ui, qorv.ui), (_hwk, qorv.hwk), (_zntl, qorv.zntl)):\n"
    "        suffix = '_swigregister'\n"
    "        classes = sorted((name[:-len(suffix)] for name in vars(flat) if name.endswith(suffix)),\n"
    "                         key=len, reverse=True)\n"
    "        for row in sorted(vars(flat)):\n"
    "            if not callable(getattr(flat, row)) or row.endswith((suffix, '_swiginit')):\n"
    "                continue\n"
    "            owner = next((name for name in classes if row.startswith(name + '_')), None)\n"
    "            if row.startswith(('delete_', 'disown_')) or (owner is not None and not isinstance(\n"
    "                    vars(getattr(proxies, owner)).get(row[len(owner) + 1:]), staticmethod)):\n"
    "                rows.append(flat.__name__ + '.' + row)\n"
    "    return rows\n"
    "def answer(path):\n"
    "    module, row = path.split('.')\n"
    "    function = getattr(__import__(module), row)\n"
    "    last = 'no call'\n"
    "    for count in range(1, 12):\n"
    "        for filler in (None, 0):\n"
    "            try:\n"
    "                result = function(None, *[filler] * (count - 1))\n"
    "            except Exception as error:\n"
    "                last = type(error).__name__ + ': ' + str(error)\n"
    "                if not (last.startswith('TypeError: ' + row + ' expected ') or\n"
    "                        last.startswith('NotImplementedError: Wrong number of arguments for overloaded')):\n"
    "                    return last\n"
    "            else:\n"
    "                return 'returned ' + repr(result)\n"
    "    return last\n";

char s_row[256];

void say(const char* text)
{
    const ssize_t written = write(2, text, std::strlen(text));
    static_cast<void>(written);
}

// Names the row that ended the walk, which the death test shows.
extern "C" void reportCrash(int signalNo)
{
    say("crashed in ");
    say(s_row);
    say("\n");
    std::_Exit(100 + signalNo);
}

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        result.push_back(line);
    }
    return result;
}

// Runs in the death test's child: a crash ends only the child, and the
// failure names the row.
void walkObjectRows()
{
    if (!scripting::startModules()) {
        std::fputs("the modules did not start\n", stderr);
        std::_Exit(1);
    }
    qorvtest::Script script;
    const std::string error = script.run(WALK);
    if (!error.empty()) {
        std::fprintf(stderr, "the walk did not load: %s\n", error.c_str());
        std::_Exit(1);
    }
    const std::vector<std::string> rows = lines(script.eval("'\\n'.join(object_rows())"));
    for (int signalNo : {SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL}) {
        std::signal(signalNo, reportCrash);
    }
    int failures = 0;
    for (const std::string& row : rows) {
        std::snprintf(s_row, sizeof(s_row), "%s", row.c_str());
        const std::string outcome = script.eval("answer('" + row + "')");
        const std::string name = row.substr(row.find('.') + 1);
        const std::string refused = "ValueError: invalid null reference in method '" + name + "', argument 1 of type '";
        // An overloaded row that none of these arguments fits never reaches
        // native code either, and a comparison answers NotImplemented to
        // any argument it refuses, as Python's comparisons expect.
        const std::string unfit = "NotImplementedError: Wrong number of arguments for overloaded function '" + name + "'";
        const bool comparison = std::string::npos != name.find("___");
        if (0 != outcome.compare(0, refused.size(), refused) && 0 != outcome.compare(0, unfit.size(), unfit) &&
            !(comparison && "returned NotImplemented" == outcome)) {
            std::fprintf(stderr, "%s: %s\n", row.c_str(), outcome.c_str());
            ++failures;
        }
    }
    // A comparison refuses None as its object though the other is one to
    // compare with.
    const char* const comparisons[] = {"_util.CString___eq__(None, qorv.util.CString('text'))",
                                       "_ui.Dimension___ne__(None, qorv.ui.Dimension(1, 2))"};
    for (const char* comparison : comparisons) {
        std::snprintf(s_row, sizeof(s_row), "%s", comparison);
        const std::string outcome = script.eval(comparison);
        if ("NotImplemented" != outcome) {
            std::fprintf(stderr, "%s: %s\n", comparison, outcome.c_str());
            ++failures;
        }
    }
    // The walk reaches what it must, in each module, and leaves the
    // statics, which have no object, alone.
    struct Expected {
        const char* row;
        const char* outcome;  // "" when the row is no object row
    };
    const Expected expected[] = {
        {"_ui.Component_getName",
         "ValueError: invalid null reference in method 'Component_getName', argument 1 of type "
         "'ui::Component const *'"},
        {"_hwk.Plugin_getCategory",
         "ValueError: invalid null reference in method 'Plugin_getCategory', argument 1 of type "
         "'hwk::Plugin const *'"},
        {"_zntl.LevelMeterModel_setAmberLevel",
         "ValueError: invalid null reference in method 'LevelMeterModel_setAmberLevel', argument 1 of type "
         "'zntl::LevelMeterModel *'"},
        {"_util.delete_RefCount",
         "ValueError: invalid null reference in method 'delete_RefCount', argument 1 of type 'util::RefCount *'"},
        {"_ui.disown_TimerTask",
         "ValueError: invalid null reference in method 'disown_TimerTask', argument 1 of type 'ui::TimerTask *'"},
        {"_ui.Dimension_width_set",
         "ValueError: invalid null reference in method 'Dimension_width_set', argument 1 of type 'ui::Dimension *'"},
        {"_ui.KeyEvent_getKeyChar",
         "ValueError: invalid null reference in method 'KeyEvent_getKeyChar', argument 1 of type "
         "'ui::KeyEvent const *'"},
        {"_util.Log_getReportingLevel", ""},
        {"_zntl.ZintelPlugin_getName", ""},
        {"_ui.new_Panel", ""},
        {"_ui.castToButton", ""},
    };
    for (const Expected& e : expected) {
        const bool walked = rows.end() != std::find(rows.begin(), rows.end(), e.row);
        const std::string outcome = walked ? script.eval(std::string("answer('") + e.row + "')") : "";
        if (outcome != e.outcome) {
            std::fprintf(stderr, "%s: '%s' where '%s' was expected\n", e.row, outcome.c_str(), e.outcome);
            ++failures;
        }
    }
    std::fprintf(stderr, "%d of %zu object rows did not refuse None\n", failures, rows.size());
    std::_Exit(0 == failures && rows.size() > 1000 ? 0 : 1);
}

// None as the object of an operation is a script's error, never a null
// `this` in native code.
TEST(ScriptObjectRowsDeathTest, EveryRowRefusesNoneAsItsObject)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(walkObjectRows(), testing::ExitedWithCode(0), "^0 of [0-9]+ object rows did not refuse None\n$");
}

}
