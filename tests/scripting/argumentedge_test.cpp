/*
 * Checks each range check that stands between scripts and native code at its edge: the first value
 * it refuses must raise the given error and leave the state unchanged, and the last value it
 * accepts must go through with a known result. Each Edge row holds setup statements, a call
 * template whose "{}" `with` fills in, the two values, the expected error, a result expression
 * with its expected text and optional cleanup statements. The fixture starts the modules, runs the
 * argument objects' script and TABS, binds `g`, `probed` and `probedImage`, and defines `drawn`
 * and `told` from capsules. It also sets `scratch` and registers one native probe for each
 * listener kind; TearDown runs the row's cleanup and undoes the registrations. The test runs the
 * row's setup, takes the result, runs the refused call and then the accepted one, and compares the
 * result after each.
 */
#include "modules.h"

#include "support/componentprobes.h"
#include "support/listenerregistry.h"
#include "support/recordinggraphics.h"
#include "support/scratchdir.h"
#include "support/script.h"
#include "ui/bufferedimage.h"
#include "ui/imageproducer.h"
#include "ui/panel.h"
#include "util/log.h"
#include "util/python/scriptglobal.h"
#include "util/ref.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// The listener probe's header brings the registries' typed test, which the
// toolkit's own tests instantiate.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(ListenerRegistry);

namespace {

// The edges of the range checks that stand between scripts and native
// contracts: for each, a call with the first value the check refuses and
// with the last it accepts. The refusals of other kinds, and values far from
// an edge, are in argumentcheck_test.cpp.

// The rows work on the argument tests' objects (modules.h) and two tabs;
// `g`, a graphics object, `probed` and `probedImage`, a panel and an image on
// which native code registered a listener of every kind that scripts cannot
// make, and `scratch`, a folder for files, come from the fixture.
const char* const TABS = "tabs = ui.TabbedPane()\n"
                         "tabs.add(ui.Label('a'), 'a')\n"
                         "tabs.add(ui.Label('b'), 'b')\n";

// One row of a suite, built by aggregate initialization in field order. Only `cleanup` has a
// default, so rows that take nothing leave it out and end at `value`.
struct Edge {
    const char* given;     // statements that make what the call works on
    // Every "{}" is replaced, so a template may use the value more than once. The text may hold
    // several statements, as in the rows that also set `done` or `made`.
    const char* call;      // statements with {} where the value goes
    const char* refused;   // the first value past the edge
    const char* error;     // what the script gets for it, as "Type: text"
    const char* accepted;  // the last value the check accepts
    // Evaluated three times: after `given`, after the refused call and after the accepted one. It
    // is compared as the text that eval returns, so a string result is written without quotes, as
    // in "abcx".
    const char* result;    // an expression that shows what the call did
    // Must differ from the text the result has after `given`, or the test fails before any call.
    // That is why several rows first set the value to the other end, as with
    // "dial.setSelectedTick(0)".
    const char* value;     // its value after the accepted call
    // Run in TearDown, which gtest calls even when the body failed, so a row that stole a
    // reference or registered a script listener gives it back in every case.
    const char* cleanup = "";  // statements that give back what the rows took
};

// gtest finds this overload by argument-dependent lookup in the same anonymous namespace as Edge.
// It names a failing row by its template, with "{}" still in it, and the accepted value, instead
// of dumping the bytes of eight pointers.
void PrintTo(const Edge& e, std::ostream* out)
{
    *out << e.call << " with " << e.accepted;
}

// Returns `call` with each "{}" replaced by `value`; with("f({}, {})", "3") gives "f(3, 3)". A
// template without "{}" comes back as it is.
std::string with(std::string call, const std::string& value)
{
    // Each search starts where the last replacement ended, not at the start of the string.
    for (std::string::size_type at = call.find("{}"); std::string::npos != at; at = call.find("{}", at)) {
        call.replace(at, 2, value);
        // Skipping past the inserted text keeps a value that itself contains "{}" from being found
        // again and replaced without end.
        at += value.size();
    }
    // `call` was taken by value, so the caller's template is never changed.
    return call;
}

// Scripts ask native doubles what they were told through these: a function
// of the script's namespace that answers with the text `answer` gives.
typedef std::function<std::string()> Answer;

// The built-in function's `self` is the capsule that `define` made, so one C function serves both
// `drawn` and `told`. It asks the Answer for fresh text on each call, so a script sees the state
// at the moment it asks.
PyObject* call_answer(PyObject* self, PyObject*)
{
    // The capsules are made with a null name, and the lookup must pass the same null name to
    // match. On a mismatch or a bad object it returns null and sets a Python exception.
    const Answer* answer = static_cast<const Answer*>(PyCapsule_GetPointer(self, nullptr));
    // Returning null with the exception already set makes the script's call raise.
    // PyUnicode_FromString also returns null and sets an exception if the text is not valid UTF-8.
    return answer ? PyUnicode_FromString((*answer)().c_str()) : nullptr;
}

// METH_NOARGS makes scripts call `drawn()` and `told()` with no arguments, and call_answer ignores
// its second parameter. The definition has static storage because every function object made from
// it points at it.
PyMethodDef ANSWER_METHOD = {"answer", call_answer, METH_NOARGS, nullptr};

// Puts into `dictionary`, under `name`, a no-argument function that returns the text of `*answer`.
// The capsule has no destructor, so the Answer is not owned and must outlive the function; the
// fixture's members do, since the script is destroyed first. Returns false if any Python step
// failed.
bool define(PyObject* dictionary, const char* name, const Answer* answer)
{
    // The capsule stores a plain void pointer, hence the const_cast; call_answer only calls the
    // Answer through a const pointer.
    PyObject* capsule = PyCapsule_New(const_cast<Answer*>(answer), nullptr, nullptr);
    PyObject* function = capsule ? PyCFunction_New(&ANSWER_METHOD, capsule) : nullptr;
    // The new function holds its own reference to its `self`, so dropping this one leaves the
    // capsule alive as long as the function. On failure it frees the capsule.
    Py_XDECREF(capsule);
    // PyDict_SetItemString does not steal the reference and returns 0 on success. A null function
    // short-circuits before the dictionary is touched.
    const bool defined = function && 0 == PyDict_SetItemString(dictionary, name, function);
    // The dictionary keeps its own reference, so the function lives on in the script's namespace
    // after this release.
    Py_XDECREF(function);
    return defined;
}

// Fixture shared by every instantiation; each row gets a fresh fixture, so no row sees another's
// objects, listeners or recorded calls.
class ScriptArgumentEdge : public testing::TestWithParam<Edge> {
protected:
    // ASSERT failures return from SetUp, and gtest then skips the body but still runs TearDown, so
    // TearDown must cope with a partial setup.
    void SetUp() override
    {
        // Checked here because a member initializer cannot fail a test; without started modules no
        // script below could run.
        ASSERT_TRUE(m_started);
        // The rows use names such as `top`, `inner`, `leaf`, `dial`, `button` and `image` without
        // making them, so they must come from this script.
        ASSERT_EQ("", m_script.run(scripting::SCRIPT_OBJECTS));
        // The Tabs rows count on exactly these two tabs: index 2 is the first refused title and
        // index 3 the first refused insert.
        ASSERT_EQ("", m_script.run(TABS));
        PyObject* names = m_script.getNamespace();
        // The cast gives the pointer the static type that the type name claims, so the script's
        // wrapper sees a plain graphics object rather than the recording subclass.
        ASSERT_TRUE(util::bind_script_global(names, "g", "ui::Graphics *", static_cast<ui::Graphics*>(&m_graphics)));
        // The fixture's Ref keeps ownership; the script is given only the raw pointer.
        ASSERT_TRUE(util::bind_script_global(names, "probed", "ui::Panel *", m_probed.get()));
        ASSERT_TRUE(util::bind_script_global(names, "probedImage", "ui::BufferedImage *", m_probedImage.get()));
        // `drawn()` lets a Drawing row see what reached the native graphics object, and `told()`
        // lets a Listeners row count what reached the probe.
        ASSERT_TRUE(define(names, "drawn", &m_drawn));
        ASSERT_TRUE(define(names, "told", &m_told));
        // Rows build paths as scratch + 'f', appending the file name straight to this text.
        ASSERT_EQ("", m_script.run("scratch = '" + m_scratch.path() + "'"));
        // One native probe for each listener kind scripts cannot make. The Listeners rows take
        // index 0 and expect 1 to be refused, so each kind must have exactly one entry here.
        m_probed->addKeyListener(&m_probe);
        m_probed->addMouseMotionListener(&m_probe);
        m_probed->addMouseWheelListener(&m_probe);
        m_probedImage->addImageListener(&m_probe);
        // The consumer is registered on the image's producer, not on the image, which is why the
        // consumer row goes through getSource().
        m_probedImage->getSource()->addConsumer(&m_probe);
        // Cleared last, after every registration, so that `told()` counts only what the row
        // caused: its text before the row's calls is "0".
        m_journal.clear();
    }

    // The cleanup runs first, while the script's objects and the probe registrations still stand.
    void TearDown() override
    {
        // Uses EXPECT rather than ASSERT so that a failing cleanup still lets the listeners below
        // be removed. An empty cleanup runs an empty script, which must also give "".
        EXPECT_EQ("", m_script.run(GetParam().cleanup));
        // The probe is a member that dies with the fixture, so it must leave every list it joined;
        // a later row would otherwise see two entries or a dangling one.
        m_probed->removeKeyListener(&m_probe);
        m_probed->removeMouseMotionListener(&m_probe);
        m_probed->removeMouseWheelListener(&m_probe);
        m_probedImage->removeImageListener(&m_probe);
        m_probedImage->getSource()->removeConsumer(&m_probe);
        // The reporting level is global and the Log row changes it, so it is put back for the rows
        // and tests that follow.
        util::Log::setReportingLevel(m_level);
    }

    // Members initialize in declaration order, so the modules start before the toolkit scope and
    // everything after it.
    const bool m_started = scripting::startModules();
    // Taken before any row has run, so TearDown can restore the level the test began with.
    const util::LogLevel m_level = util::Log::getReportingLevel();
    // Declared before the components, graphics and script, so it is built before them and, in
    // reverse order, destroyed after them.
    qorvtest::ToolkitScope m_toolkit;
    qorvtest::ScratchDir m_scratch;
    // Records each call as a text entry in `calls`. A Drawing row expects exactly one entry after
    // the accepted call, which shows the refused call recorded nothing.
    qorvtest::RecordingGraphics m_graphics{qorvtest::RecordingGraphics::EVERY_CALL};
    // Every probe callback appends here; only its length is read, through `told()`.
    std::vector<qorvtest::ListenerProbe*> m_journal;
    // The journal is declared first, so the pointer given here points at a constructed vector.
    qorvtest::ListenerProbe m_probe{&m_journal};
    util::Ref<ui::Panel> m_probed = util::adopt(new ui::Panel);
    // A small image that exists only so its listener and consumer lists hold the probe; the Images
    // rows draw on the script's `image` instead.
    util::Ref<ui::BufferedImage> m_probedImage =
        util::adopt(new ui::BufferedImage(4, 4, ui::BUFFERED_IMAGE_TYPE_INT_RGBA));
    // Joins the recorded calls with "; " and gives "" when there are none. With two calls "a" and
    // "b" it returns "a; b". The lambda captures `this`, so it reads the current calls each time a
    // script asks.
    const Answer m_drawn = [this] {
        std::string calls;
        for (const std::string& call : m_graphics.calls) {
            calls += (calls.empty() ? "" : "; ") + call;
        }
        return calls;
    };
    // The journal is cleared at the end of SetUp, so this reads "0" until the row makes a native
    // callback run.
    const Answer m_told = [this] { return std::to_string(m_journal.size()); };
    // Declared last, so it is destroyed first and releases the script's namespace, and the
    // capsules pointing at the Answers above, while the panel, image and probe still exist.
    qorvtest::Script m_script;
};

// The first value past the edge raises and changes nothing; the last value
// the check accepts goes through and does what native code does with it.
TEST_P(ScriptArgumentEdge, RefusesTheFirstValuePastAndTakesTheLast)
{
    // A reference into the row, which lives in the instantiation for the whole run.
    const Edge& e = GetParam();
    // Setup must succeed, or the comparisons below would measure a broken state.
    ASSERT_EQ("", m_script.run(e.given));
    // The snapshot that the refused call must leave as it is.
    const std::string before = m_script.eval(e.result);
    // Else the result could not tell a call that went through.
    EXPECT_NE(e.value, before);
    // The whole error text must match, type and message, so a different refusal, or none, fails
    // the row.
    EXPECT_EQ(e.error, m_script.run(with(e.call, e.refused)));
    // Proves the refused call had no effect, not even a partial one, on what the result shows.
    EXPECT_EQ(before, m_script.eval(e.result));
    // The accepted value must run without error, so the edge is the very next value.
    EXPECT_EQ("", m_script.run(with(e.call, e.accepted)));
    // Proves the accepted call did its work, which rules out a check that refuses everything.
    EXPECT_EQ(e.value, m_script.eval(e.result));
}

// The next float above 1 and below -1, and the smallest above 0.
#define ABOVE_ONE "1.0000001192092896"
// The negation of ABOVE_ONE: the float next below -1, printed with enough digits to reach the
// script's parser unrounded.
#define BELOW_MINUS_ONE "-1.0000001192092896"
// The smallest positive subnormal float, 2 to the power -149. The Meter rows glue "-" in front of
// it by literal concatenation to get the largest float below 0.
#define ABOVE_ZERO "1.401298464324817e-45"

// Rows on property lists, string edits, the log level, files, index maps, reference counts and
// parameter info. For insert on 'abc', position 3 appends and gives 'abcx', while 4 is refused; 0
// gives 'xabc' and -1 is refused. For replace from 1, a count of 2 reaches the end and gives 'ax',
// while 3 is refused. The seek row writes 'abc' and its terminator, then seeking -1 from the end
// leaves the position at 3.
INSTANTIATE_TEST_SUITE_P(
    Foundation, ScriptArgumentEdge,
    testing::Values(
        // The index equal to the number of values appends, with each kind of
        // value a script can pass (a bool takes the int's row).
        Edge{"p = util.PropertyList()\np.setProperty('n', 'a', 0)", "p.setProperty('n', 'b', {})", "2",
             "IndexError: index out of range in method 'PropertyList_setProperty', argument 4 of type 'unsigned int'",
             "1", "p.getString('n', '-', 0), p.getString('n', '-', 1), p.getString('n', '-', 2)",
             "('a', 'b', '-')"},
        Edge{"p = util.PropertyList()\np.setProperty('n', 'a', 0)", "p.setProperty('n', 7, {})", "2",
             "IndexError: index out of range in method 'PropertyList_setProperty', argument 4 of type 'unsigned int'",
             "1", "p.getString('n', '-', 1), p.getString('n', '-', 2)", "('7', '-')"},
        Edge{"p = util.PropertyList()\np.setProperty('n', 'a', 0)", "p.setProperty('n', 2.5, {})", "2",
             "IndexError: index out of range in method 'PropertyList_setProperty', argument 4 of type 'unsigned int'",
             "1", "p.getString('n', '-', 1), p.getString('n', '-', 2)", "('2.500000', '-')"},
        // No values need no array.
        Edge{"p = util.PropertyList()\np.setProperty('n', 'a', 0)", "p.setProperty('n', None, {})\ndone = True", "1",
             "ValueError: invalid null reference in method 'PropertyList_setProperty', argument 3 of type 'char "
             "const **'",
             "0", "done, p.getString('n', '-')", "(True, 'a')"},
        Edge{"", "s = util.insert('abc', {}, 'x')", "4",
             "IndexError: index out of range in method 'insert', argument 2 of type 'int'", "3", "s", "abcx"},
        Edge{"", "s = util.insert('abc', {}, 'x')", "-1",
             "IndexError: index out of range in method 'insert', argument 2 of type 'int'", "0", "s", "xabc"},
        Edge{"", "s = util.insert_w('abc', {}, 'x')", "4",
             "IndexError: index out of range in method 'insert_w', argument 2 of type 'int'", "3", "s", "abcx"},
        Edge{"", "s = util.replace('abc', {}, 0, 'x')", "4",
             "IndexError: index out of range in method 'replace', argument 2 of type 'int'", "3", "s", "abcx"},
        Edge{"", "s = util.replace('abc', 1, {}, 'x')", "3",
             "IndexError: index out of range in method 'replace', argument 3 of type 'int'", "2", "s", "ax"},
        Edge{"", "s = util.replace('abc', 1, {}, 'x')", "-1",
             "IndexError: index out of range in method 'replace', argument 3 of type 'int'", "0", "s", "axbc"},
        Edge{"", "s = util.replace_w('abc', 1, {}, 'x')", "3",
             "IndexError: index out of range in method 'replace_w', argument 3 of type 'int'", "2", "s", "ax"},
        Edge{"", "util.Log.setReportingLevel({})", "util.LOG_LEVEL__count",
             "ValueError: no such enumerator in method 'Log_setReportingLevel', argument 1 of type 'util::LogLevel'",
             "util.LOG_LEVEL__count - 1", "util.Log.getReportingLevel()", "7"},
        Edge{"", "w = util.FileWriter.open(scratch + 'f', {})", "2",
             "ValueError: no such enumerator in method 'FileWriter_open', argument 2 of type 'util::Endianness'",
             "util.Endianness_Little", "w.getEndianness()", "1"},
        // The text and its terminator: 4 bytes.
        Edge{"w = util.FileWriter.open(scratch + 'f', util.Endianness_Big)\nw.writeString('abc')\n"
             "w.seek(0, util.FileBase.SeekOrigin_Beginning)",
             "w.seek(-1, {})", "3",
             "ValueError: no such enumerator in method 'FileBase_seek', argument 3 of type "
             "'util::FileBase::SeekOrigin'",
             "util.FileBase.SeekOrigin_End", "w.getPosition()", "3"},
        // No bytes need no buffer.
        Edge{"w = util.FileWriter.open(scratch + 'f', util.Endianness_Big)", "n = w.writeBytes({}, None)", "1",
             "ValueError: invalid null reference in method 'FileWriter_writeBytes', argument 3 of type 'void const *'",
             "0", "n, w.getPosition()", "(0, 0)"},
        Edge{"util.FileWriter.open(scratch + 'f', util.Endianness_Big).writeString('abc')\n"
             "r = util.FileReader.open(scratch + 'f', util.Endianness_Big)",
             "n = r.readBytes({}, None)", "1",
             "ValueError: invalid null reference in method 'FileReader_readBytes', argument 3 of type 'void *'", "0",
             "n, r.getPosition()", "(0, 0)"},
        // A map's last free index, and its last index.
        Edge{"full = util.IndexMap(1)\nfull.reserveIndex()\nm = util.IndexMap(2)\nm.reserveIndex()",
             "i = {}.reserveIndex()", "full",
             "ValueError: no free index in method 'IndexMap_reserveIndex', argument 1 of type 'util::IndexMap *'",
             "m", "i, m.isFull()", "(1, True)"},
        Edge{"m = util.IndexMap(2)\nm.reserveIndex()\nm.reserveIndex()", "m.releaseIndex({})", "2",
             "ValueError: index not reserved in method 'IndexMap_releaseIndex', argument 2 of type 'unsigned int'",
             "1", "m.isFull()", "False"},
        // The last reference; the proxies drop their own once the rows have
        // given theirs back.
        Edge{"spent = util.RefCount()\nspent.decrRef()\nspent.decrRef()\nlast = util.RefCount()\nlast.decrRef()",
             "{}.decrRef()", "spent",
             "ValueError: no reference left in method 'RefCount_decrRef', argument 1 of type 'util::RefCount *'",
             "last", "spent.getRefCount(), last.getRefCount()", "(0, 0)", "spent.incrRef()\nlast.incrRef()\n"},
        Edge{"info = hwk.ParameterInfo()", "info.type = {}", "hwk.PARAMETER_TYPE__count",
             "ValueError: no such enumerator in method 'ParameterInfo_type_set', argument 2 of type "
             "'hwk::ParameterType'",
             "hwk.PARAMETER_TYPE__count - 1", "info.type", "2"}));

// Rows on child indices and layout locations. `top` holds only `inner` before the add rows, so
// index 1 appends and 2 is refused; after adding `x`, index 1 is the last valid one and 2 is
// refused. The tab rows work on the two tabs TABS made. The location rows pass a location as the
// first field of an Insets for the constraints overloads, and as the enumeration for
// BorderLayout's own method.
INSTANTIATE_TEST_SUITE_P(
    Containers, ScriptArgumentEdge,
    testing::Values(
        // The index equal to the child count appends, in each of the rows
        // that insert.
        Edge{"x = ui.Label('x')", "top.add(x, {}, None)", "2",
             "IndexError: index out of range in method 'Container_add', argument 3 of type 'unsigned int'", "1",
             "top.getComponentCount(), top.getComponentZOrder(x)", "(2, 1)"},
        Edge{"menu = ui.PopupMenu('menu')\nmenu.add('first')\nitem = ui.MenuItem('item')", "menu.insert(item, {})",
             "2", "IndexError: index out of range in method 'PopupMenu_insert', argument 3 of type 'unsigned int'",
             "1", "menu.getComponentCount(), menu.getComponentZOrder(item)", "(2, 1)"},
        Edge{"x = ui.Label('x')", "tabs.add(x, {}, 'x')", "3",
             "IndexError: index out of range in method 'TabbedPane_add', argument 3 of type 'unsigned int'", "2",
             "tabs.getTabCount(), tabs.getTitleAt(tabs.getTabCount() - 1)", "(3, 'x')"},
        Edge{"x = ui.Label('x')\ntop.add(x, None)", "top.setComponentZOrder(inner, {})", "2",
             "IndexError: index out of range in method 'Container_setComponentZOrder', argument 3 of type 'unsigned "
             "int'",
             "1", "top.getComponentZOrder(inner), top.getComponentZOrder(x)", "(1, 0)"},
        Edge{"x = ui.Label('x')\ntop.add(x, None)", "top.remove({})", "2",
             "IndexError: index out of range in method 'Container_remove', argument 2 of type 'unsigned int'", "1",
             "top.getComponentCount(), x.getParent() is None", "(1, True)"},
        Edge{"inner.setName('inner')", "c = top.getComponent({})", "1",
             "IndexError: index out of range in method 'Container_getComponent', argument 2 of type 'unsigned int'",
             "0", "c.getName()", "inner"},
        Edge{"menu = ui.PopupMenu('menu')\nmenu.add('first')", "c = menu.getComponent({})", "1",
             "IndexError: index out of range in method 'PopupMenu_getComponent', argument 2 of type 'unsigned int'",
             "0", "ui.castToMenuItem(c).getText()", "first"},
        Edge{"", "tabs.remove({})", "2",
             "IndexError: index out of range in method 'TabbedPane_remove', argument 2 of type 'unsigned int'", "1",
             "tabs.getTabCount(), tabs.getTitleAt(0)", "(1, 'a')"},
        // A layout's last location, as constraints and as its own
        // enumeration; 8 is the scroll pane layout's west, its last.
        Edge{"x = ui.Label('x')\ntop.setLayout(ui.BorderLayout())", "top.add(x, ui.Insets({}, 0, 0, 0))",
             "ui.BORDER_LAYOUT_LOCATION__count",
             "ValueError: constraints no location of the layout in method 'Container_add', argument 3 of type 'void "
             "const *'",
             "ui.BORDER_LAYOUT_LOCATION__count - 1", "top.getComponentCount(), top.getComponentZOrder(x)", "(2, 1)"},
        Edge{"pane = ui.ScrollPane()\npane.setSize(100, 50)\nx = ui.Panel()\nx.setPreferredSize(ui.Dimension(10, 10))",
             "pane.getLayout().addLayoutComponent(x, ui.Insets({}, 0, 0, 0))", "9",
             "ValueError: constraints no location of the layout in method 'LayoutManager_addLayoutComponent', "
             "argument 3 of type 'void const *'",
             "8", "pane.getLayout().layoutContainer(pane) or (x.getX(), x.getY(), x.getWidth(), x.getHeight())",
             "(0, 0, 10, 50)"},
        Edge{"layout = ui.BorderLayout()\nholder = ui.Panel()\nholder.setSize(100, 50)\nx = ui.Panel()\n"
             "x.setPreferredSize(ui.Dimension(10, 10))",
             "layout.addLayoutComponent(x, {})", "ui.BORDER_LAYOUT_LOCATION__count",
             "ValueError: no such enumerator in method 'BorderLayout_addLayoutComponent', argument 3 of type "
             "'ui::BorderLayoutLocation'",
             "ui.BORDER_LAYOUT_LOCATION_WEST",
             "layout.layoutContainer(holder) or (x.getX(), x.getY(), x.getWidth(), x.getHeight())",
             "(5, 5, 10, 40)"},
        Edge{"pane = ui.ScrollPane()\ncorner = ui.Label('corner')", "pane.setCorner({}, corner)",
             "ui.SCROLL_PANE_CORNER__count",
             "ValueError: no such enumerator in method 'ScrollPane_setCorner', argument 2 of type "
             "'ui::ScrollPaneCorner'",
             "ui.SCROLL_PANE_CORNER__count - 1", "corner.getParent() is None", "False"}));

// The first row reads a script listener on `leaf`, which its cleanup removes. The next five read
// index 0 of the probe's single registrations, so each list has exactly one entry and 1 is
// refused. The last two call the probe's native methods through its script wrapper, and `told()`
// goes from "0" to "1", so only the accepted call reached it.
INSTANTIATE_TEST_SUITE_P(
    Listeners, ScriptArgumentEdge,
    testing::Values(
        Edge{"class Mouse(ui.MouseListener):\n"
             "    def mouseClicked(self, event): pass\n"
             "    def mouseEntered(self, event): pass\n"
             "    def mouseExited(self, event): pass\n"
             "    def mousePressed(self, event): pass\n"
             "    def mouseReleased(self, event): pass\n"
             "mouse = Mouse()\n"
             "leaf.addMouseListener(mouse)",
             "found = leaf.getMouseListener({})", "1",
             "IndexError: index out of range in method 'Component_getMouseListener', argument 2 of type 'unsigned "
             "int'",
             "0", "found is mouse", "True", "leaf.removeMouseListener(mouse)\n"},
        Edge{"", "found = probed.getKeyListener({})", "1",
             "IndexError: index out of range in method 'Component_getKeyListener', argument 2 of type 'unsigned int'",
             "0", "found is not None", "True"},
        Edge{"", "found = probed.getMouseMotionListener({})", "1",
             "IndexError: index out of range in method 'Component_getMouseMotionListener', argument 2 of type "
             "'unsigned int'",
             "0", "found is not None", "True"},
        Edge{"", "found = probed.getMouseWheelListener({})", "1",
             "IndexError: index out of range in method 'Component_getMouseWheelListener', argument 2 of type "
             "'unsigned int'",
             "0", "found is not None", "True"},
        Edge{"", "found = probedImage.getImageListener({})", "1",
             "IndexError: index out of range in method 'Image_getImageListener', argument 2 of type 'unsigned int'",
             "0", "found is not None", "True"},
        Edge{"", "found = probedImage.getSource().getConsumer({})", "1",
             "IndexError: index out of range in method 'ImageProducer_getConsumer', argument 2 of type 'unsigned "
             "int'",
             "0", "found is not None", "True"},
        // What only native listeners and consumers take.
        Edge{"consumer = probedImage.getSource().getConsumer(0)", "consumer.imageComplete({})",
             "ui.IMAGE_STATUS__count",
             "ValueError: no such enumerator in method 'ImageConsumer_imageComplete', argument 2 of type "
             "'ui::ImageStatus'",
             "ui.IMAGE_STATUS__count - 1", "told()", "1"},
        Edge{"listener = probedImage.getImageListener(0)",
             "answer = listener.imageUpdate(probedImage, {}, 0, 0, 1, 1)", "ui.IMAGE_UPDATE_TYPE__count",
             "ValueError: no such enumerator in method 'ImageListener_imageUpdate', argument 3 of type "
             "'ui::ImageUpdateType'",
             "ui.IMAGE_UPDATE_TYPE__count - 1", "told()", "1"}));

// Rows on widget indices, counts and doubles. The dial has two ticks, the tabs two titles with
// signed indices, and KeyState takes codes 0 to 127. Counts, sizes and gaps take 0 but not -1. For
// alignment, 1.0000000000000002 is the next double above 1 and -5e-324 is the largest double below
// 0, so each refused value is one step past its end.
INSTANTIATE_TEST_SUITE_P(
    Widgets, ScriptArgumentEdge,
    testing::Values(
        Edge{"dial.setSelectedTick(0)", "dial.setSelectedTick({})", "2",
             "IndexError: index out of range in method 'Dial_setSelectedTick', argument 2 of type 'unsigned int'",
             "1", "dial.getSelectedTick()", "1"},
        Edge{"", "dial.getModel().setTickAngle({}, 45.0)", "2",
             "IndexError: index out of range in method 'DialModel_setTickAngle', argument 2 of type 'unsigned int'",
             "1", "dial.getModel().getTickAngle(1)", "45.0"},
        Edge{"", "title = tabs.getTitleAt({})", "2",
             "IndexError: index out of range in method 'TabbedPane_getTitleAt', argument 2 of type 'int'", "1",
             "title", "b"},
        Edge{"", "title = tabs.getTitleAt({})", "-1",
             "IndexError: index out of range in method 'TabbedPane_getTitleAt', argument 2 of type 'int'", "0",
             "title", "a"},
        Edge{"tabs.setSize(200, 100)\ntabs.validate()\nlook = ui.TabbedPaneUi()",
             "bounds = look.getTabBounds(tabs, {})", "2",
             "IndexError: index out of range in method 'TabbedPaneUi_getTabBounds', argument 3 of type 'int'", "1",
             "bounds.x > look.getTabBounds(tabs, 0).x", "True"},
        // The second glyph starts where the first one's advance ends.
        Edge{"glyphs = ui.Font('SansSerif', ui.FONT_STYLE_PLAIN, 12).createGlyphVector('ab')",
             "position = glyphs.getGlyphPosition({})", "2",
             "IndexError: index out of range in method 'GlyphVector_getGlyphPosition', argument 2 of type 'unsigned "
             "int'",
             "1", "position.x == glyphs.getGlyphMetrics(0).getAdvanceX() > 0", "True"},
        Edge{"", "pressed = ui.KeyState().isPressed({})", "128",
             "IndexError: index out of range in method 'KeyState_isPressed', argument 2 of type 'int'", "127",
             "pressed", "False"},
        Edge{"", "pressed = ui.KeyState().isPressed({})", "-1",
             "IndexError: index out of range in method 'KeyState_isPressed', argument 2 of type 'int'", "0",
             "pressed", "False"},
        // Counts, sizes and gaps take 0.
        Edge{"", "field = ui.TextField('t', {})", "-1",
             "ValueError: negative value in method 'new_TextField', argument 2 of type 'int'", "0",
             "field.getColumnCount()", "0"},
        Edge{"field = ui.TextField('abc', 3)\nlook = ui.TextFieldUi()", "x = look.getViewPosition(field, {})", "-1",
             "ValueError: negative value in method 'TextFieldUi_getViewPosition', argument 3 of type 'int'", "0",
             "look.getModelPosition(field, x)", "0"},
        Edge{"", "font = ui.Font('SansSerif', ui.FONT_STYLE_PLAIN, {})", "-1",
             "ValueError: negative value in method 'new_Font', argument 3 of type 'int'", "0", "font.getSize()", "0"},
        Edge{"layout = ui.FlowLayout()", "layout.setVerticalGap({})", "-1",
             "ValueError: negative value in method 'FlowLayout_setVerticalGap', argument 2 of type 'int'", "0",
             "layout.getVerticalGap()", "0"},
        Edge{"", "layout = ui.BoxLayout(ui.AXIS_X, {})", "1.0000000000000002",
             "ValueError: alignment outside 0 to 1 in method 'new_BoxLayout', argument 2 of type 'double'", "1.0",
             "layout.getAlignment()", "1.0"},
        Edge{"", "layout = ui.BoxLayout(ui.AXIS_X, {})", "-5e-324",
             "ValueError: alignment outside 0 to 1 in method 'new_BoxLayout', argument 2 of type 'double'", "0.0",
             "layout.getAlignment()", "0.0"}));

// Each enumeration's last enumerator, and the count after it; those that
// take only some enumerators at the edges of what they take.
INSTANTIATE_TEST_SUITE_P(
    Enumerations, ScriptArgumentEdge,
    testing::Values(
        Edge{"icon = ui.ImageIcon(image)", "button.setIcon({}, icon)", "ui.AbstractButton._ICON__count",
             "ValueError: no such enumerator in method 'AbstractButton_setIcon', argument 2 of type "
             "'ui::AbstractButton::_IconName'",
             "ui.AbstractButton._ICON__count - 1", "button.getSelectedIcon() is not None", "True"},
        Edge{"icon = ui.ImageIcon(image)", "dial.setIcon(1, {}, icon)", "ui.Dial._ICON__count",
             "ValueError: no such enumerator in method 'Dial_setIcon', argument 3 of type 'ui::Dial::_IconName'",
             "ui.Dial._ICON__count - 1", "dial.getRolloverIcon(1) is not None", "True"},
        Edge{"bar = ui.ScrollBar(ui.ORIENT_HORIZONTAL, 0, 10, 0, 100)", "event = ui.AdjustmentEvent(bar, {}, 3, False)",
             "ui.ADJUSTMENT_TYPE__count",
             "ValueError: no such enumerator in method 'new_AdjustmentEvent', argument 2 of type "
             "'ui::AdjustmentType'",
             "ui.ADJUSTMENT_TYPE__count - 1", "event.getAdjustmentType()", "4"},
        Edge{"", "layout = ui.BoxLayout({}, 0.5)", "ui.AXIS__count",
             "ValueError: no such enumerator in method 'new_BoxLayout', argument 1 of type 'ui::Axis'",
             "ui.AXIS__count - 1", "layout.getAxis()", "1"},
        Edge{"", "g.setBlendFactors(ui.BLEND_FACTOR_ONE, {})", "ui.BLEND_FACTOR__count",
             "ValueError: no such enumerator in method 'Graphics_setBlendFactors', argument 3 of type "
             "'ui::BlendFactor'",
             "ui.BLEND_FACTOR__count - 1", "drawn()", "setBlendFactors 0,3"},
        Edge{"", "made = ui.BufferedImage(2, 2, {})", "ui.BUFFERED_IMAGE_TYPE__count",
             "ValueError: no such enumerator in method 'new_BufferedImage', argument 3 of type "
             "'ui::BufferedImageType'",
             "ui.BUFFERED_IMAGE_TYPE__count - 1", "made.getColorModel().getComponentCount()", "4"},
        // Three components of two bytes.
        Edge{"space = image.getColorModel().getColorSpace()",
             "model = ui.ComponentRgbColorModel(space, {}, False)", "ui.COLOR_MODEL_STORAGE__count",
             "ValueError: no such enumerator in method 'new_ComponentRgbColorModel', argument 2 of type "
             "'ui::ColorModelStorage'",
             "ui.COLOR_MODEL_STORAGE__count - 1", "model.getPixelSizeInBytes()", "6"},
        Edge{"", "space = ui.ColorSpace.getInstance({})", "ui.COLOR_SPACE_TYPE_LINEAR_RGB + 1",
             "ValueError: no such enumerator in method 'ColorSpace_getInstance', argument 1 of type "
             "'ui::ColorSpaceType'",
             "ui.COLOR_SPACE_TYPE_LINEAR_RGB", "space.getComponentCount()", "3"},
        Edge{"", "space = ui.ColorSpace.getInstance({})", "ui.COLOR_SPACE_TYPE_LINEAR_RGB - 1",
             "ValueError: no such enumerator in method 'ColorSpace_getInstance', argument 1 of type "
             "'ui::ColorSpaceType'",
             "ui.COLOR_SPACE_TYPE_LINEAR_RGB", "space.getComponentCount()", "3"},
        // A panel for a view of either kind there is; no HIView host here.
        Edge{"", "panel = ui.NativePanel.create({})\nmade = panel is not None\nutil.release(panel)",
             "ui.NATIVE_PEER_TYPE__count",
             "ValueError: no such enumerator in method 'NativePanel_create', argument 1 of type 'ui::NativePeerType'",
             "ui.NATIVE_PEER_TYPE__count - 1", "made", "True"},
        Edge{"", "made = ui.NativePanel.create({})", "ui.NATIVE_PEER_TYPE_HWND",
             "ValueError: no such enumerator in method 'NativePanel_create', argument 1 of type 'ui::NativePeerType'",
             "ui.NATIVE_PEER_TYPE_HIVIEW", "made", "None"},
        Edge{"", "dialog = ui.FileDialog('title', {})", "ui.FILE_DIALOG__count",
             "ValueError: no such enumerator in method 'new_FileDialog', argument 2 of type 'ui::FileDialogMode'",
             "ui.FILE_DIALOG__count - 1", "dialog.getMode()", "1"},
        // Forward: the tab key without modifiers.
        Edge{"", "key = leaf.getFocusTraversalKey({})", "ui.FOCUS_TRAVERSAL_DIRECTION__count",
             "ValueError: no such enumerator in method 'Component_getFocusTraversalKey', argument 2 of type "
             "'ui::FocusTraversalDirection'",
             "ui.FOCUS_TRAVERSAL_DIRECTION__count - 1", "key.getKeyCode(), key.getModifiers()", "(48, 0)"},
        Edge{"leaf.setHorizontalAlignment(0)", "leaf.setHorizontalAlignment({})", "ui.ALIGN_HORIZONTAL__count",
             "ValueError: no such enumerator in method 'Label_setHorizontalAlignment', argument 2 of type "
             "'ui::HorizontalAlignment'",
             "ui.ALIGN_HORIZONTAL__count - 1", "leaf.getHorizontalAlignment()", "2"},
        Edge{"", "leaf.setVerticalAlignment({})", "ui.ALIGN_VERTICAL__count",
             "ValueError: no such enumerator in method 'Label_setVerticalAlignment', argument 2 of type "
             "'ui::VerticalAlignment'",
             "ui.ALIGN_VERTICAL__count - 1", "leaf.getVerticalAlignment()", "2"},
        Edge{"bar = ui.ScrollBar(ui.ORIENT_HORIZONTAL, 0, 10, 0, 100)", "bar.setOrientation({})", "ui.ORIENT__count",
             "ValueError: no such enumerator in method 'ScrollBar_setOrientation', argument 2 of type "
             "'ui::Orientation'",
             "ui.ORIENT__count - 1", "bar.getOrientation()", "1"},
        Edge{"pane = ui.ScrollPane()", "pane.setVerticalScrollBarPolicy({})", "ui.SCROLL_BAR_POLICY__count",
             "ValueError: no such enumerator in method 'ScrollPane_setVerticalScrollBarPolicy', argument 2 of type "
             "'ui::ScrollBarPolicy'",
             "ui.SCROLL_BAR_POLICY__count - 1", "pane.getVerticalScrollBarPolicy()", "2"},
        // Up: one unit back.
        Edge{"bar = ui.ScrollBar(ui.ORIENT_HORIZONTAL, 0, 10, 0, 100)", "step = bar.getUnitIncrement({})",
             "ui.SCROLL_DIRECTION__count",
             "ValueError: no such enumerator in method 'ScrollBar_getUnitIncrement', argument 2 of type "
             "'ui::ScrollDirection'",
             "ui.SCROLL_DIRECTION__count - 1", "step", "-1"},
        Edge{"", "event = ui.MouseWheelEvent(leaf, 0.0, 0, 1, 2, {}, 3, 1)", "ui.SCROLL_TYPE__count",
             "ValueError: no such enumerator in method 'new_MouseWheelEvent', argument 6 of type 'ui::ScrollType'",
             "ui.SCROLL_TYPE__count - 1", "event.getScrollType()", "1"},
        Edge{"", "tabs.setTabLayoutPolicy({})", "ui.TAB_LAYOUT__count",
             "ValueError: no such enumerator in method 'TabbedPane_setTabLayoutPolicy', argument 2 of type "
             "'ui::TabLayout'",
             "ui.TAB_LAYOUT__count - 1", "tabs.getTabLayoutPolicy()", "1"},
        Edge{"tabs.setTabPlacement(0)", "tabs.setTabPlacement({})", "ui.TAB_PLACEMENT__count",
             "ValueError: no such enumerator in method 'TabbedPane_setTabPlacement', argument 2 of type "
             "'ui::TabPlacement'",
             "ui.TAB_PLACEMENT__count - 1", "tabs.getTabPlacement()", "3"},
        // Every type but none has a delegate.
        Edge{"", "look = ui.GetUiManager().getUi({})", "ui.UI_TYPE__count",
             "ValueError: no such enumerator in method 'UiManager_getUi', argument 2 of type 'ui::UiType'",
             "ui.UI_TYPE__count - 1", "look is not None", "True"},
        Edge{"", "look = ui.GetUiManager().getUi({})", "ui.UI_TYPE_NONE",
             "ValueError: no such enumerator in method 'UiManager_getUi', argument 2 of type 'ui::UiType'",
             "ui.UI_TYPE_NONE + 1", "look is not None", "True"}));

// Rows on color models, rasters and the script's 20-by-20 image. Mask widths are counted and their
// sum compared with the 8 bits of storage. With 0xE0 and 0x1C, a mask of 0x03 gives 3 + 3 + 2 = 8
// and is accepted, while 0x07 gives 9 and is refused. With alpha after 0xC0, 0x30 and 0x0C, the
// widths are 2 + 2 + 2 + 2 or 3. Tiles of 16 pixels give columns 0 to 18 across 300 and rows 0 to
// 12 across 200, so the last tile starts at (288, 192). A 4.5-by-2.5 raster keeps 4 by 2 pixels, a
// row being 16 bytes.
INSTANTIATE_TEST_SUITE_P(
    Images, ScriptArgumentEdge,
    testing::Values(
        Edge{"space = image.getColorModel().getColorSpace()", "name = space.getName({})", "3",
             "IndexError: index out of range in method 'ColorSpace_getName', argument 2 of type 'unsigned int'", "2",
             "name", "B"},
        Edge{"model = image.getColorModel()", "bits = model.getComponentSize({})", "4",
             "IndexError: index out of range in method 'ColorModel_getComponentSize', argument 2 of type 'unsigned "
             "int'",
             "3", "bits", "8"},
        Edge{"model = image.getColorModel()\nimage.setPixel(0, 0, 1, 2, 3, 4)",
             "alpha = model.getComponent(image.getPixel(0, 0), {})", "4",
             "IndexError: index out of range in method 'ColorModel_getComponent', argument 3 of type 'unsigned int'",
             "3", "round(alpha * 255)", "4"},
        Edge{"model = image.getColorModel()\nimage.setPixel(0, 0, 1, 2, 3, 4)",
             "blue = model.getRgb(image.getPixel(0, 0), {})", "3",
             "IndexError: index out of range in method 'ColorModel_getRgb', argument 3 of type 'unsigned int'", "2",
             "round(blue * 255)", "3"},
        // Masks that fill the storage's 8 bits exactly, the alpha's counted
        // when there is one.
        Edge{"space = image.getColorModel().getColorSpace()",
             "packed = ui.PackedRgbColorModel(space, ui.COLOR_MODEL_STORAGE_UNSIGNED_BYTE, 0xE0, 0x1C, {}, 0, False)",
             "0x07",
             "ValueError: masks wider than the storage in method 'new_PackedRgbColorModel', argument 3 of type "
             "'unsigned int'",
             "0x03", "packed.getComponentSize(0), packed.getComponentSize(1), packed.getComponentSize(2)",
             "(3, 3, 2)"},
        Edge{"space = image.getColorModel().getColorSpace()",
             "packed = ui.PackedRgbColorModel(space, ui.COLOR_MODEL_STORAGE_UNSIGNED_BYTE, 0xC0, 0x30, 0x0C, {}, "
             "True)",
             "0x07",
             "ValueError: masks wider than the storage in method 'new_PackedRgbColorModel', argument 3 of type "
             "'unsigned int'",
             "0x03", "packed.getComponentCount(), packed.getComponentSize(3)", "(4, 2)"},
        // The packed storages are the unsigned ones, the last three.
        Edge{"space = image.getColorModel().getColorSpace()",
             "packed = ui.PackedRgbColorModel(space, {}, 0xE0, 0x1C, 0x03, 0, False)", "ui.COLOR_MODEL_STORAGE__count",
             "ValueError: storage not packed in method 'new_PackedRgbColorModel', argument 2 of type "
             "'ui::ColorModelStorage'",
             "ui.COLOR_MODEL_STORAGE__count - 1", "packed.getPixelSizeInBytes()", "2"},
        Edge{"space = image.getColorModel().getColorSpace()",
             "packed = ui.PackedRgbColorModel(space, {}, 0xE0, 0x1C, 0x03, 0, False)",
             "ui.COLOR_MODEL_STORAGE_UNSIGNED_BYTE - 1",
             "ValueError: storage not packed in method 'new_PackedRgbColorModel', argument 2 of type "
             "'ui::ColorModelStorage'",
             "ui.COLOR_MODEL_STORAGE_UNSIGNED_BYTE", "packed.getPixelSizeInBytes()", "1"},
        // A raster's whole pixels are an int's, and its size is not
        // negative; an empty one holds nothing.
        Edge{"model = image.getColorModel()", "raster = ui.Raster(ui.Rectangle(0.0, 0.0, {}, 0.0), model)",
             "2147483648.0",
             "ValueError: size too large in method 'new_Raster', argument 1 of type 'ui::Rectangle const &'",
             "2147483647.0", "raster.getWidth()", "2147483647"},
        Edge{"model = image.getColorModel()", "raster = ui.Raster(ui.Rectangle(0.0, 0.0, 0.0, {}), model)",
             "2147483648.0",
             "ValueError: size too large in method 'new_Raster', argument 1 of type 'ui::Rectangle const &'",
             "2147483647.0", "raster.getHeight()", "2147483647"},
        Edge{"model = image.getColorModel()", "raster = ui.Raster(ui.Rectangle(0.0, 0.0, {}, 1.0), model)",
             "-5e-324", "ValueError: negative size in method 'new_Raster', argument 1 of type 'ui::Rectangle const &'",
             "0.0", "raster.getWidth()", "0"},
        // A fractional size holds only its whole pixels: 4 by 2 of 4 bytes.
        Edge{"raster = ui.Raster(ui.Rectangle(0.0, 0.0, 4.5, 2.5), image.getColorModel())",
             "offset = int(raster.getPixel({}, 1)) - int(raster.getPixelRow(1))", "4",
             "IndexError: index out of range in method 'Raster_getPixel', argument 2 of type 'int'", "3", "offset",
             "12"},
        Edge{"raster = ui.Raster(ui.Rectangle(0.0, 0.0, 4.5, 2.5), image.getColorModel())",
             "offset = int(raster.getPixelRow({})) - int(raster.getPixelRow(0))", "2",
             "IndexError: index out of range in method 'Raster_getPixelRow', argument 2 of type 'int'", "1", "offset",
             "16"},
        Edge{"", "image.setPixel({}, 19, 1, 2, 3, 4)", "20",
             "IndexError: index out of range in method 'BufferedImage_setPixel', argument 2 of type 'int'", "19",
             "round(image.getColorModel().getComponent(image.getPixel(19, 19), 3) * 255)", "4"},
        Edge{"", "image.setPixel(19, {}, 1, 2, 3, 4)", "20",
             "IndexError: index out of range in method 'BufferedImage_setPixel', argument 3 of type 'int'", "19",
             "round(image.getColorModel().getComponent(image.getPixel(19, 19), 3) * 255)", "4"},
        // Tiles of 16 pixels: the last one across 300 pixels holds 12.
        Edge{"big = ui.BufferedImage(300, 200, ui.BUFFERED_IMAGE_TYPE_INT_RGBA)", "tile = big.getTile({}, 12)", "19",
             "IndexError: index out of range in method 'BufferedImage_getTile', argument 2 of type 'int'", "18",
             "tile.getBounds().x, tile.getBounds().y, tile.getBounds().width", "(288.0, 192.0, 12.0)"},
        Edge{"big = ui.BufferedImage(300, 200, ui.BUFFERED_IMAGE_TYPE_INT_RGBA)", "tile = big.getTile(18, {})", "13",
             "IndexError: index out of range in method 'BufferedImage_getTile', argument 3 of type 'int'", "12",
             "tile.getBounds().x, tile.getBounds().y, tile.getBounds().width", "(288.0, 192.0, 12.0)"},
        Edge{"big = ui.BufferedImage(300, 200, ui.BUFFERED_IMAGE_TYPE_INT_RGBA)\nbig.getWritableTile(18, 12)",
             "big.releaseWritableTile({}, 12)", "19",
             "IndexError: index out of range in method 'BufferedImage_releaseWritableTile', argument 2 of type 'int'",
             "18", "big.isTileWritable(18, 12)", "False"},
        Edge{"", "made = ui.BufferedImage({}, 4)", "-1",
             "ValueError: negative value in method 'new_BufferedImage', argument 1 of type 'int'", "0",
             "made.getWidth(), made.getHeight()", "(0, 4)"},
        Edge{"", "made = ui.BufferedImage(4, {})", "-1",
             "ValueError: negative value in method 'new_BufferedImage', argument 2 of type 'int'", "0",
             "made.getWidth(), made.getHeight()", "(4, 0)"}));

// Rows on graphics arguments, checked through `drawn()`. An arc's extent takes 0 to 360 and its
// start 0 to 359. A rounded corner may span at most half its side: 5 across a width of 10 and 4
// down a height of 8. Image sizes take 0. Each second corner may equal its first but not come
// before it. The recorded text shows the overload and the image's size, such as
// "drawImage5[20x20]".
INSTANTIATE_TEST_SUITE_P(
    Drawing, ScriptArgumentEdge,
    testing::Values(
        Edge{"", "g.drawArc(0, 0, 10, 10, 0, {})", "361",
             "ValueError: angle out of range in method 'Graphics_drawArc', argument 7 of type 'int'", "360",
             "drawn()", "drawArc 0,0,10,10,0,360"},
        Edge{"", "g.fillArc(0, 0, 10, 10, 0, {})", "-1",
             "ValueError: angle out of range in method 'Graphics_fillArc', argument 7 of type 'int'", "0", "drawn()",
             "fillArc 0,0,10,10,0,0"},
        Edge{"", "g.fillArc(0, 0, 10, 10, {}, 90)", "360",
             "ValueError: angle out of range in method 'Graphics_fillArc', argument 6 of type 'int'", "359",
             "drawn()", "fillArc 0,0,10,10,359,90"},
        Edge{"", "g.drawArc(0, 0, 10, 10, {}, 90)", "-1",
             "ValueError: angle out of range in method 'Graphics_drawArc', argument 6 of type 'int'", "0", "drawn()",
             "drawArc 0,0,10,10,0,90"},
        Edge{"", "g.drawRoundRect(0, 0, 10, 8, {}, 4)", "6",
             "ValueError: arc wider than the rectangle in method 'Graphics_drawRoundRect', argument 6 of type 'int'",
             "5", "drawn()", "drawRoundRect 0,0,10,8,5,4"},
        Edge{"", "g.fillRoundRect(0, 0, 10, 8, 5, {})", "5",
             "ValueError: arc taller than the rectangle in method 'Graphics_fillRoundRect', argument 7 of type 'int'",
             "4", "drawn()", "fillRoundRect 0,0,10,8,5,4"},
        Edge{"", "g.drawImage(image, 0, 0, {}, 4)", "-1",
             "ValueError: negative value in method 'Graphics_drawImage', argument 5 of type 'int'", "0", "drawn()",
             "drawImage5[20x20] 0,0,0,4"},
        Edge{"", "g.drawImage(image, 0, 0, 4, {})", "-1",
             "ValueError: negative value in method 'Graphics_drawImage', argument 6 of type 'int'", "0", "drawn()",
             "drawImage5[20x20] 0,0,4,0"},
        // Corners that meet.
        Edge{"", "g.drawImage(image, 5, 0, {}, 4, 0, 0, 4, 4)", "4",
             "ValueError: corners in reverse order in method 'Graphics_drawImage', argument 5 of type 'int'", "5",
             "drawn()", "drawImage[20x20] 5,0,5,4,0,0,4,4"},
        Edge{"", "g.drawImage(image, 0, 5, 4, {}, 0, 0, 4, 4)", "4",
             "ValueError: corners in reverse order in method 'Graphics_drawImage', argument 6 of type 'int'", "5",
             "drawn()", "drawImage[20x20] 0,5,4,5,0,0,4,4"},
        Edge{"", "g.drawImage(image, 0, 0, 4, 4, 5, 0, {}, 4)", "4",
             "ValueError: corners in reverse order in method 'Graphics_drawImage', argument 9 of type 'int'", "5",
             "drawn()", "drawImage[20x20] 0,0,4,4,5,0,5,4"},
        Edge{"", "g.drawImage(image, 0, 0, 4, 4, 0, 5, 4, {})", "4",
             "ValueError: corners in reverse order in method 'Graphics_drawImage', argument 10 of type 'int'", "5",
             "drawn()", "drawImage[20x20] 0,0,4,4,0,5,4,5"},
        // No points need no arrays.
        Edge{"", "g.drawPolygon(None, None, {})", "1",
             "ValueError: invalid null reference in method 'Graphics_drawPolygon', argument 2 of type 'int const *'",
             "0", "drawn()", "drawPolygon 0"}));

// Rows on event ids. Key ids run from KEY_EVENT__first to KEY_EVENT__last, and the rows show those
// as 10 and 12. The key dispatch goes to `top` while `field` owns the focus, and it types 'a' into
// the field. The mouse rows dispatch at (95, 95) inside a 100-by-100 `top`. The click dispatch
// refuses the wheel's id, and the motion dispatch refuses the id just below the first mouse event.
// `heard` collects the ids the listener received, and its two entries after the accepted call are
// compared as shown.
INSTANTIATE_TEST_SUITE_P(
    Events, ScriptArgumentEdge,
    testing::Values(
        Edge{"", "event = ui.KeyEvent(leaf, {}, 0.0, 0, 7, 'a')", "ui.KEY_EVENT__last + 1",
             "ValueError: no key event id in method 'new_KeyEvent', argument 2 of type 'unsigned int'",
             "ui.KEY_EVENT__last", "event.getId(), event.getKeyChar()", "(12, 'a')"},
        Edge{"", "event = ui.KeyEvent(leaf, {}, 0.0, 0, 7, 'a')", "ui.KEY_EVENT__first - 1",
             "ValueError: no key event id in method 'new_KeyEvent', argument 2 of type 'unsigned int'",
             "ui.KEY_EVENT__first", "event.getId(), event.getKeyCode()", "(10, 7)"},
        Edge{"field = ui.TextField('', 5)\n"
             "ui.GetEventDispatcher().getKeyboardFocusManager().setFocusOwner(field)",
             "ui.GetEventDispatcher().dispatchKeyEvent(top, {}, 0.0, 0, 7, 'a')", "ui.KEY_EVENT__last + 1",
             "ValueError: no key event id in method 'EventDispatcher_dispatchKeyEvent', argument 3 of type 'unsigned "
             "int'",
             "ui.KEY_EVENT__last", "field.getText()", "a"},
        // The wheel's id, the last of the mouse events, goes another way.
        Edge{"heard = []\n"
             "class Mouse(ui.MouseListener):\n"
             "    def mouseClicked(self, event): heard.append(event.getId())\n"
             "    def mouseEntered(self, event): heard.append(event.getId())\n"
             "    def mouseExited(self, event): heard.append(event.getId())\n"
             "    def mousePressed(self, event): heard.append(event.getId())\n"
             "    def mouseReleased(self, event): heard.append(event.getId())\n"
             "mouse = Mouse()\n"
             "top.setSize(100, 100)\n"
             "top.addMouseListener(mouse)",
             "ui.GetEventDispatcher().dispatchMouseEvent(top, {}, 0.0, 0, ui.Point(95, 95), 1)",
             "ui.MOUSE_EVENT_TYPE_WHEEL",
             "ValueError: no mouse event id in method 'EventDispatcher_dispatchMouseEvent', argument 3 of type "
             "'unsigned int'",
             "ui.MOUSE_EVENT_TYPE_WHEEL - 1", "heard", "[15, 19]",
             "top.removeMouseListener(mouse)\n"},
        Edge{"heard = []\n"
             "class Mouse(ui.MouseListener):\n"
             "    def mouseClicked(self, event): heard.append(event.getId())\n"
             "    def mouseEntered(self, event): heard.append(event.getId())\n"
             "    def mouseExited(self, event): heard.append(event.getId())\n"
             "    def mousePressed(self, event): heard.append(event.getId())\n"
             "    def mouseReleased(self, event): heard.append(event.getId())\n"
             "mouse = Mouse()\n"
             "top.setSize(100, 100)\n"
             "top.addMouseListener(mouse)",
             "ui.GetEventDispatcher().dispatchMouseMotionEvent(top, {}, 0.0, 0, ui.Point(95, 95), 1)",
             "ui.MOUSE_EVENT__first - 1",
             "ValueError: no mouse event id in method 'EventDispatcher_dispatchMouseMotionEvent', argument 3 of type "
             "'unsigned int'",
             "ui.MOUSE_EVENT__first", "heard", "[15, 13]", "top.removeMouseListener(mouse)\n"}));

// Rows on level meter models, whose float arguments are compared at single precision, so ABOVE_ONE
// is the first value past a limit of 1. With the low-level constructors, an omitted maximum is 1
// and an omitted level is 0. A maximum just below 0 therefore leaves the level of 0 above it, and
// a minimum just above 0 leaves that level below it; 0.0 is accepted in both cases.
INSTANTIATE_TEST_SUITE_P(
    Meter, ScriptArgumentEdge,
    testing::Values(
        Edge{"", "made = zntl.LevelMeterModel({}, 1.0, 1.0)", ABOVE_ONE,
             "ValueError: minimum above the maximum in method 'new_LevelMeterModel', argument 1 of type 'float'",
             "1.0", "made.getMinLevel(), made.getMaxLevel(), made.getLevel()", "(1.0, 1.0, 1.0)"},
        Edge{"", "made = zntl.LevelMeterModel(-1.0, 1.0, {})", BELOW_MINUS_ONE,
             "ValueError: level outside the range in method 'new_LevelMeterModel', argument 3 of type 'float'",
             "-1.0", "made.getLevel()", "-1.0"},
        Edge{"", "made = zntl.LevelMeterModel(-1.0, 1.0, {})", ABOVE_ONE,
             "ValueError: level outside the range in method 'new_LevelMeterModel', argument 3 of type 'float'", "1.0",
             "made.getLevel()", "1.0"},
        // The rows' own defaults: 1 for the maximum, 0 for the level.
        Edge{"", "made = _zntl.new_LevelMeterModel(-1.0, {})", "-" ABOVE_ZERO,
             "ValueError: level outside the range in method 'new_LevelMeterModel', argument 2 of type 'float'", "0.0",
             "_zntl.LevelMeterModel_getMaxLevel(made)", "0.0"},
        Edge{"", "made = _zntl.new_LevelMeterModel({})", ABOVE_ZERO,
             "ValueError: level outside the range in method 'new_LevelMeterModel', argument 1 of type 'float'", "0.0",
             "_zntl.LevelMeterModel_getMinLevel(made)", "0.0"},
        Edge{"made = zntl.LevelMeterModel(-1.0, 1.0, 0.0)", "made.setMinLevel({})", ABOVE_ONE,
             "ValueError: minimum above the maximum in method 'LevelMeterModel_setMinLevel', argument 2 of type "
             "'float'",
             "1.0", "made.getMinLevel()", "1.0"},
        Edge{"meter = zntl.LevelMeter()\nmeter.setModel(zntl.LevelMeterModel(-1.0, 1.0, 0.0))", "meter.setMinLevel({})",
             ABOVE_ONE,
             "ValueError: minimum above the maximum in method 'LevelMeter_setMinLevel', argument 2 of type 'float'",
             "1.0", "meter.getModel().getMinLevel()", "1.0"}));

}
