#ifndef TESTS_UI_COMPONENTTESTING_H
#define TESTS_UI_COMPONENTTESTING_H

#include "ui/border.h"
#include "ui/component.h"
#include "ui/componentui.h"
#include "ui/container.h"
#include "ui/graphics.h"
#include "ui/initialize.h"
#include "ui/nativepanel.h"

#include <string>
#include <vector>

namespace test {

// A shared log of what the probes below did, in order.
struct Journal {
    std::vector<std::string> entries;
    void add(const std::string& entry) { entries.push_back(entry); }
};

// A leaf that logs layout, validation and destruction and exposes the
// protected operations the tests drive.
class ProbeComponent : public ui::Component {
public:
    explicit ProbeComponent(const char* name = "probe", Journal* journal = 0)
        : ui::Component(0)
        , m_journal(journal)
    {
        setName(name);
    }
    ~ProbeComponent() override { note("deleted"); }

    void layout() override { note("layout"); }
    void repaint() override
    {
        ++repaints;
        ui::Component::repaint();
    }
    void revalidate() override
    {
        ++revalidates;
        ui::Component::revalidate();
    }

    using ui::Component::disableEvents;
    using ui::Component::enableEvents;
    using ui::Component::processEvent;

    int repaints = 0;
    int revalidates = 0;

private:
    void note(const char* what)
    {
        if (0 != m_journal) {
            m_journal->add(std::string(what) + " " + getName());
        }
    }

    Journal* m_journal;
};

// A container that logs like ProbeComponent and can be made displayable by
// handing it a graphics object, as a native panel with a view would be.
class ProbeContainer : public ui::Container {
public:
    explicit ProbeContainer(const char* name = "container", Journal* journal = 0)
        : ui::Container(0)
        , m_journal(journal)
    {
        setName(name);
    }
    ~ProbeContainer() override { note("deleted"); }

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
    void repaint() override
    {
        ++repaints;
        ui::Container::repaint();
    }
    void revalidate() override
    {
        ++revalidates;
        ui::Container::revalidate();
    }

    using ui::Container::paintChildren;
    using ui::Container::processEvent;

    ui::Graphics* graphics = 0;
    int repaints = 0;
    int revalidates = 0;

private:
    void note(const char* what)
    {
        if (0 != m_journal) {
            m_journal->add(std::string(what) + " " + getName());
        }
    }

    Journal* m_journal;
};

// A native panel without a native view: the root that the repaint manager
// keeps dirty regions for.
class ProbePanel : public ui::NativePanel {
public:
    ProbePanel() {}

    ui::Graphics* getGraphics() const override { return graphics; }
    ui::Graphics* getGraphics() override { return graphics; }

    ui::Graphics* graphics = 0;
};

// Reports a fixed preferred size, and given minimum and maximum sizes.
class SizedUi : public ui::ComponentUi {
public:
    SizedUi(ui::Dimension preferred, ui::Dimension minimum, ui::Dimension maximum)
        : m_preferred(preferred)
        , m_minimum(minimum)
        , m_maximum(maximum)
    {
    }
    ui::Dimension getPreferredSize(const ui::Component&) const override { return m_preferred; }
    ui::Dimension getMinimumSize(const ui::Component&) const override { return m_minimum; }
    ui::Dimension getMaximumSize(const ui::Component&) const override { return m_maximum; }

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
