// View creation for an instance of the test plug-in, with factories that make
// no panel, a panel without a native view, or a panel that keeps the controller.
#include "testplugin.h"

#include "hwk/auview.h"
#include "runloop/NSRunLoop.h"
#include "support/componentprobes.h"
#include "ui/initialize.h"
#include "ui/repaintmanager.h"
#include "util/ref.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace hwktest;

namespace {

// Notes in a journal when the object it watches dies.
class DeathWatch : public util::ReferenceListener {
public:
    DeathWatch(const char* name, qorvtest::Journal* journal)
        : m_name(name)
        , m_journal(journal)
    {
    }
    // The journal entry is the watch's name plus " deleted", the exact strings the tests compare
    // against.
    void removeReferences(const util::RefCount*) override { m_journal->add(m_name + " deleted"); }

private:
    std::string m_name;
    // Not owned, so the journal must outlive every object this watch is attached to.
    qorvtest::Journal* m_journal;
};

// A panel standing for a native view (or for none), which keeps the
// controller it was built for, as a panel whose scripts use it does.
class ViewPanel : public ui::NativePanel {
public:
    // The peer's handle is the given view pointer, which is null for a panel without a view. The
    // controller is retained, so it lives as long as the panel does.
    ViewPanel(void* view, hwk::Controller* controller, qorvtest::Journal* journal)
        : ui::NativePanel(ui::NativePeer{ui::NativeHandle{view}, ui::NATIVE_PEER_TYPE_NSVIEW})
        , m_controller(util::retained(controller))
        , m_journal(journal)
    {
    }
    // Members are destroyed after this body runs, so the controller's reference is dropped later
    // and the journal reads "panel deleted" before "controller deleted".
    ~ViewPanel() override { m_journal->add("panel deleted"); }

    // Logs, then forwards, so a test can see that settle() reached this panel and in which order.
    void revalidate() override
    {
        m_journal->add("panel revalidated");
        ui::NativePanel::revalidate();
    }
    void repaint() override
    {
        m_journal->add("panel repainted");
        ui::NativePanel::repaint();
    }

private:
    util::Ref<hwk::Controller> m_controller;
    qorvtest::Journal* m_journal;
};

class TestFactory : public hwk::ViewFactory {
public:
    // NO_PANEL returns null, PANEL_WITHOUT_VIEW returns a panel whose native handle is null, and
    // PANEL returns a panel whose handle points at m_view.
    enum Make { NO_PANEL, PANEL_WITHOUT_VIEW, PANEL };

    TestFactory(Make make, qorvtest::Journal* journal)
        : m_make(make)
        , m_journal(journal)
        , m_controllerWatch("controller", journal)
    {
    }

    // Before building anything, this records what the bridge handed over: the requested peer type,
    // and the controller's reference count and gain at this moment. It also attaches the death
    // watch, so the controller's end shows in the journal.
    ui::NativePanel* createView(ui::NativePeerType type, hwk::Controller* controller) const override
    {
        m_types.push_back(type);
        controller->addReferenceListener(&m_controllerWatch);
        m_controllerCount = controller->getRefCount();
        m_parameter = controller->getParameterValueAsDouble(TEST_PARAMETER_GAIN);
        switch (m_make) {
        case NO_PANEL:
            return 0;
        case PANEL_WITHOUT_VIEW:
            return new ViewPanel(0, controller, m_journal);
        case PANEL:
            return new ViewPanel(&m_view, controller, m_journal);
        }
        // Reached only for a Make value outside the enumeration.
        return 0;
    }
    ui::Dimension getDefaultSize() const override { return ui::Dimension(10, 10); }

    mutable std::vector<ui::NativePeerType> m_types;
    mutable int m_controllerCount = 0;
    mutable double m_parameter = 0;
    // Only its address matters: it is the view handed to the PANEL panel, and a test compares the
    // peer's pointer with it.
    mutable int m_view = 0;

private:
    Make m_make;
    qorvtest::Journal* m_journal;
    // Mutable so that createView, which is const, can register it as a listener.
    mutable DeathWatch m_controllerWatch;
};

class AuViewTest : public ::testing::Test {
protected:
    // What the repaint manager's timers do: validate and paint what is
    // queued, then let go of the panels they held.
    static void settle()
    {
        ui::RepaintManager* manager = ui::GetRepaintManager();
        manager->validateInvalidComponents();
        manager->paintDirtyRegions();
        manager->prunePanels();
    }

    // Declared before the journal, so the journal is destroyed first and the toolkit last.
    const qorvtest::ToolkitScope m_toolkit;
    qorvtest::Journal m_journal;
};

TEST_F(AuViewTest, NoPanelOrAPanelWithoutAViewLeavesNothingAlive)
{
    const struct {
        TestFactory::Make make;
        std::vector<std::string> journal;
    } cases[] = {
        {TestFactory::NO_PANEL, {"controller deleted"}},
        {TestFactory::PANEL_WITHOUT_VIEW, {"panel deleted", "controller deleted"}},
    };
    for (const auto& c : cases) {
        TestHost host;
        // A fresh journal for each case, so entries from the previous case's objects do not carry
        // over.
        qorvtest::Journal journal;
        const util::Ref<TestFactory> factory = util::adopt(new TestFactory(c.make, &journal));
        // Null in both cases. A panel without a native view is still made and then dropped, which
        // the journal shows as "panel deleted".
        EXPECT_EQ(nullptr, hwk::AuView<TestPlugin>::createView(host.unit(), *factory, ui::NATIVE_PEER_TYPE_NSVIEW));
        settle();
        EXPECT_EQ(c.journal, journal.entries) << c.make;
        // The factory is asked exactly once, with the peer type the caller named.
        EXPECT_EQ(std::vector<ui::NativePeerType>{ui::NATIVE_PEER_TYPE_NSVIEW}, factory->m_types);
    }
}

TEST_F(AuViewTest, APanelComesBackLaidOutAndPaintedWithTheCallersReference)
{
    TestHost host;
    // Setting the gain before creation lets the test check that the controller already holds 0.5
    // when the factory reads it.
    ASSERT_EQ(noErr, AudioUnitSetParameter(host.unit(), TEST_PARAMETER_GAIN, kAudioUnitScope_Global, 0, 0.5f, 0));
    const util::Ref<TestFactory> factory = util::adopt(new TestFactory(TestFactory::PANEL, &m_journal));
    util::Ref<ui::NativePanel> panel =
        util::adopt(hwk::AuView<TestPlugin>::createView(host.unit(), *factory, ui::NATIVE_PEER_TYPE_NSVIEW));
    ASSERT_NE(nullptr, panel);
    settle();
    EXPECT_EQ(&factory->m_view, panel->getNativePeer().view.ptr);
    EXPECT_EQ(1, panel->getRefCount()) << "the factory's reference, now the caller's";
    EXPECT_EQ(1, factory->m_controllerCount) << "the bridge's own reference while the factory builds";
    EXPECT_EQ(0.5, factory->m_parameter) << "the controller's cache is complete when the factory gets it";
    EXPECT_EQ(std::vector<std::string>({"panel revalidated", "panel repainted"}), m_journal.entries);

    m_journal.entries.clear();
    // Dropping the only reference deletes the panel, which in turn releases the controller it
    // retained.
    panel.reset();
    EXPECT_EQ(std::vector<std::string>({"panel deleted", "controller deleted"}), m_journal.entries)
        << "the controller lives as long as the panel keeps it";
}

}
