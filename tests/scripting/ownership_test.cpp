#include "modules.h"

#include "support/script.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Scripts hold counted objects as the Parts of native code do: the creator's
// reference is theirs to hand on, the proxy's own goes with the proxy.
class ScriptOwnership : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_started);
        ASSERT_EQ("", m_script.run("import _util\n"
                                   "from qorv.util import ReferenceListener, release\n"
                                   "from qorv.ui import Panel, castToContainer, castToPanel\n"
                                   "from qorv.zntl import LevelMeter, LevelMeterModel\n"
                                   "gone = []\n"
                                   "class Watcher(ReferenceListener):\n"
                                   "    def removeReferences(self, object):\n"
                                   "        gone.append(object.getRefCount())\n"
                                   "watcher = Watcher()\n"
                                   // The meter may die in a later collection than
                                   // the namespace's: the watcher outlives it.
                                   "watcher.__disown__()\n"
                                   "root = Panel()\n"
                                   "meter = LevelMeter()\n"
                                   "meter.addReferenceListener(watcher)\n"));
    }

    const bool m_started = scripting::startModules();
    qorvtest::Script m_script;
};

TEST_F(ScriptOwnership, AConstructedObjectHoldsTheCreatorsReferenceAndTheProxys)
{
    EXPECT_EQ("(2, 2, True)", m_script.eval("meter.getRefCount(), LevelMeterModel().getRefCount(), meter.thisown"));
}

TEST_F(ScriptOwnership, ReleasedAndDroppedItGoesWithTheContainer)
{
    ASSERT_EQ("", m_script.run("root.add(meter, None)\n"
                               "release(meter)\n"
                               "del meter\n"));
    EXPECT_EQ("(1, [])", m_script.eval("root.getComponent(0).getRefCount(), gone"));
    ASSERT_EQ("", m_script.run("release(root)\n"
                               "del root\n"));
    // Told while it dies, its count already 0.
    EXPECT_EQ("[0]", m_script.eval("gone"));
}

TEST_F(ScriptOwnership, WithoutReleaseItOutlivesTheContainer)
{
    ASSERT_EQ("", m_script.run("root.add(meter, None)\n"
                               "kept = root.getComponent(0)\n"
                               "del meter\n"
                               "release(root)\n"
                               "del root\n"));
    EXPECT_EQ("(1, [])", m_script.eval("kept.getRefCount(), gone"));
    // The script drops the creator's reference it forgot.
    ASSERT_EQ("", m_script.run("release(kept)"));
    EXPECT_EQ("[0]", m_script.eval("gone"));
}

TEST_F(ScriptOwnership, FetchedProxiesNeverOwn)
{
    ASSERT_EQ("", m_script.run("root.add(meter, None)\n"
                               "fetched = root.getComponent(0)\n"
                               "owns = fetched.thisown\n"
                               "del fetched\n"
                               "again = root.getComponent(0)\n"));
    EXPECT_EQ("(False, 3, False)", m_script.eval("owns, again.getRefCount(), again.thisown"));
    ASSERT_EQ("", m_script.run("release(meter)\nrelease(root)\n"));
}

// A composite keeps the parts it makes and the view it is given; what a
// script fetches of them never owns.
TEST_F(ScriptOwnership, AScrollPaneKeepsItsViewAndTheViewportItMadeForIt)
{
    ASSERT_EQ("", m_script.run("from qorv.ui import ScrollPane\n"
                               "pane = ScrollPane()\n"
                               "pane.setViewportView(meter)\n"
                               "release(meter)\n"
                               "del meter\n"
                               "viewport = pane.getViewport()\n"));
    EXPECT_EQ("(False, 3, 1, [])",
              m_script.eval("viewport.thisown, viewport.getRefCount(), viewport.getView().getRefCount(), gone"));
    ASSERT_EQ("", m_script.run("del viewport\n"
                               "release(pane)\n"
                               "del pane\n"));
    EXPECT_EQ("[0]", m_script.eval("gone"));
    ASSERT_EQ("", m_script.run("release(root)"));
}

// A meter is a Component in _ui and a ChangeListener there too: the shared
// registry adjusts the pointer to each base.
TEST_F(ScriptOwnership, AMeterIsTakenAsComponentAndAsChangeListenerAcrossModules)
{
    ASSERT_EQ("", m_script.run("import _ui\n"
                               "from qorv.ui import ChangeEvent, ChangeListener\n"
                               "heard = []\n"
                               "class Listener(ChangeListener):\n"
                               "    def stateChanged(self, event):\n"
                               "        heard.append(event.getSource() is not None)\n"
                               "listener = Listener()\n"
                               "meter.setName('left')\n"
                               "root.add(meter, None)\n"
                               "meter.addChangeListener(listener)\n"
                               "_ui.ChangeListener_stateChanged(meter, ChangeEvent(None))\n"));
    EXPECT_EQ("('left', 1, [True])",
              m_script.eval("root.getComponent(0).getName(), root.getComponentCount(), heard"));
    EXPECT_EQ("(None, None, None, True, True)",
              m_script.eval("castToContainer(root.getComponent(0)), castToPanel(root.getComponent(0)), "
                            "castToContainer(None), castToContainer(root).getComponentCount() == 1, "
                            "isinstance(castToPanel(root), Panel)"));
    ASSERT_EQ("", m_script.run("meter.removeChangeListener(listener)\nrelease(meter)\nrelease(root)\n"));
}


struct DeletionCase {
    const char* make;    // a statement that binds `object`
    const char* module;  // the module of its delete_ row
    const char* type;    // its class, as the rows name it
    const char* use;     // an expression that uses it afterwards
    const char* error;   // what the use raises
};

void PrintTo(const DeletionCase& c, std::ostream* out)
{
    *out << c.type;
}

class ScriptDeletedProxy : public testing::TestWithParam<DeletionCase> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_started);
        ASSERT_EQ("", m_script.run("import _util, _ui, _hwk, _zntl\n"
                                   "from qorv import util, ui, hwk, zntl\n"));
    }

    const bool m_started = scripting::startModules();
    qorvtest::Script m_script;
};

// A proxy whose object a delete_ row deleted holds null from then on: every
// use of it raises instead of reaching freed memory, and a second delete_
// deletes nothing.
TEST_P(ScriptDeletedProxy, RaisesOnEveryLaterUse)
{
    const DeletionCase& c = GetParam();
    const std::string type = c.type;
    const std::string row = "delete_" + type.substr(type.find("::") + 2);
    ASSERT_EQ("", m_script.run(c.make));
    ASSERT_EQ("", m_script.run(std::string(c.module) + "." + row + "(object)"));
    EXPECT_EQ(std::string("raised ") + c.error, m_script.eval(c.use));
    EXPECT_EQ("ValueError: invalid null reference in method '" + row + "', argument 1 of type '" + type + " *'",
              m_script.run(std::string(c.module) + "." + row + "(object)"));
}

INSTANTIATE_TEST_SUITE_P(
    Modules, ScriptDeletedProxy,
    testing::Values(
        DeletionCase{"object = util.CString('text')", "_util", "util::CString", "object.getCString()",
                     "ValueError: invalid null reference in method 'CString_getCString', argument 1 of type "
                     "'util::CString const *'"},
        DeletionCase{"object = ui.Dimension(1, 2)", "_ui", "ui::Dimension", "object.getWidth()",
                     "ValueError: invalid null reference in method 'Dimension_getWidth', argument 1 of type "
                     "'ui::Dimension const *'"},
        DeletionCase{"object = ui.Panel()\nutil.release(object)", "_ui", "ui::Panel", "object.getName()",
                     "ValueError: invalid null reference in method 'Component_getName', argument 1 of type "
                     "'ui::Component const *'"},
        DeletionCase{"object = hwk.Version()", "_hwk", "hwk::Version", "object.major",
                     "ValueError: invalid null reference in method 'Version_major_get', argument 1 of type "
                     "'hwk::Version *'"},
        DeletionCase{"object = zntl.LevelMeterModel()\nutil.release(object)", "_zntl", "zntl::LevelMeterModel",
                     "object.getLevel()",
                     "ValueError: invalid null reference in method 'LevelMeterModel_getLevel', argument 1 of type "
                     "'zntl::LevelMeterModel const *'"}));

}
