#ifndef TESTS_SUPPORT_COMPONENTPROBES_H
#define TESTS_SUPPORT_COMPONENTPROBES_H

#include "ui/border.h"
#include "ui/component.h"
#include "ui/componentui.h"
#include "ui/container.h"
#include "ui/graphics.h"
#include "ui/initialize.h"
#include "ui/nativepanel.h"
#include "util/ref.h"

#include <string>
#include <vector>

namespace qorvtest {

// A shared log of what the probes below did, in order.
struct Journal {
    std::vector<std::string> entries;
    void add(const std::string& entry) { entries.push_back(entry); }
    // The entries since the last take, which leaves the journal empty.
    std::vector<std::string> take()
    {
        std::vector<std::string> taken;
        taken.swap(entries);
        return taken;
    }
};

// What the probes below share: a name, a journal entry on destruction, and
// counts of repaint and revalidate requests.
template <typename Base>
class Probe : public Base {
public:
    Probe(const char* name, Journal* journal)
        : Base(0)
        , m_journal(journal)
    {
        this->setName(name);
    }
    ~Probe() override { note("deleted"); }

    void repaint() override
    {
        ++repaints;
        Base::repaint();
    }
    void revalidate() override
    {
        ++revalidates;
        Base::revalidate();
    }

    using Base::processEvent;

    int repaints = 0;
    int revalidates = 0;

protected:
    void note(const char* what)
    {
        if (0 != m_journal) {
            m_journal->add(std::string(what) + " " + this->getName());
        }
    }

private:
    Journal* m_journal;
};

// A leaf that logs layout, validation and destruction and exposes the
// protected operations the tests drive.
class ProbeComponent : public Probe<ui::Component> {
public:
    explicit ProbeComponent(const char* name = "probe", Journal* journal = 0)
        : Probe<ui::Component>(name, journal)
    {
    }

    void layout() override { note("layout"); }

    using ui::Component::disableEvents;
    using ui::Component::enableEvents;
};

// A container that logs like ProbeComponent and can be made displayable by
// handing it a graphics object, as a native panel with a view would be.
class ProbeContainer : public Probe<ui::Container> {
public:
    explicit ProbeContainer(const char* name = "container", Journal* journal = 0)
        : Probe<ui::Container>(name, journal)
    {
    }

    ui::Graphics* getGraphics() const override
    {
        return 0 != graphics ? graphics : ui::Container::getGraphics();
    }
    ui::Graphics* getGraphics() override { return 0 != graphics ? graphics : ui::Container::getGraphics(); }
    void layout() override
    {
        note("layout");
        ui::Container::layout();
    }
    void validate() override
    {
        note("validate");
        ui::Container::validate();
    }

    using ui::Container::paintChildren;

    ui::Graphics* graphics = 0;
};

// A native panel that stands for no view: the root that the repaint manager
// keeps dirty regions for, made displayable (laid out) by handing it a
// graphics object. Nothing is ever presented to it.
class ProbePanel : public ui::NativePanel {
public:
    ProbePanel()
        : ui::NativePanel(ui::NativePeer{{0}, ui::NATIVE_PEER_TYPE_NSVIEW})
    {
    }

    ui::Graphics* getGraphics() const override { return graphics; }
    ui::Graphics* getGraphics() override { return graphics; }

    ui::Graphics* graphics = 0;
};

// A native panel with its view, outside any window: the root that the
// repaint manager keeps dirty regions for, with no drawing object.
inline util::Ref<ui::NativePanel> make_native_panel()
{
    return util::adopt(ui::NativePanel::create(ui::NATIVE_PEER_TYPE_NSVIEW));
}

// Reports a fixed preferred size, and given minimum and maximum sizes, and
// counts how often it was asked each.
class SizedUi : public ui::ComponentUi {
public:
    SizedUi(ui::Dimension preferred, ui::Dimension minimum, ui::Dimension maximum)
        : m_preferred(preferred)
        , m_minimum(minimum)
        , m_maximum(maximum)
    {
    }
    ui::Dimension getPreferredSize(const ui::Component&) const override
    {
        ++preferredAsked;
        return m_preferred;
    }
    ui::Dimension getMinimumSize(const ui::Component&) const override
    {
        ++minimumAsked;
        return m_minimum;
    }
    ui::Dimension getMaximumSize(const ui::Component&) const override
    {
        ++maximumAsked;
        return m_maximum;
    }

    void clearCounts() const { preferredAsked = minimumAsked = maximumAsked = 0; }

    mutable int preferredAsked = 0;
    mutable int minimumAsked = 0;
    mutable int maximumAsked = 0;

private:
    ui::Dimension m_preferred;
    ui::Dimension m_minimum;
    ui::Dimension m_maximum;
};

// Draws a rectangle outline around the component.
class OutlineBorder : public ui::Border {
public:
    void paintBorder(const ui::Component&, ui::Graphics& g, int x, int y, int width, int height) const override
    {
        g.drawRect(x, y, width, height);
    }
};

// The toolkit's singletons for the life of a test.
class ToolkitScope {
public:
    ToolkitScope() { ui::Initialize(); }
    ~ToolkitScope() { ui::Release(); }
    ToolkitScope(const ToolkitScope&) = delete;
    ToolkitScope& operator=(const ToolkitScope&) = delete;
};

}

#endif
