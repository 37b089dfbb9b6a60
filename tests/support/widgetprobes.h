#ifndef TESTS_SUPPORT_WIDGETPROBES_H
#define TESTS_SUPPORT_WIDGETPROBES_H

#include "support/componentprobes.h"
#include "support/recordinggraphics.h"

#include "ui/graphics.h"
#include "ui/icon.h"
#include "ui/listeners.h"
#include "ui/menuelement.h"
#include "ui/menuselectionmanager.h"
#include "util/ref.h"
#include "util/vector.h"

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace qorvtest {

// Hears a widget's or a model's change and action events and writes one
// line for each into a journal, "<name> change", "<name> action <command>"
// ("(null)" for no command), before running what a test hangs on it.
class WidgetListener : public ui::ActionListener, public ui::ChangeListener {
public:
    WidgetListener(const char* name, Journal* journal)
        : m_name(name)
        , m_journal(journal)
    {
    }

    void actionPerformed(ui::ActionEvent& e) override
    {
        const char* command = e.getActionCommand();
        m_journal->add(m_name + " action " + (0 != command ? command : "(null)"));
        if (onAction) {
            onAction(e);
        }
    }
    void stateChanged(ui::ChangeEvent& e) override
    {
        m_journal->add(m_name + " change");
        if (onChange) {
            onChange(e);
        }
    }

    std::function<void(ui::ActionEvent&)> onAction;
    std::function<void(ui::ChangeEvent&)> onChange;

private:
    std::string m_name;
    Journal* m_journal;
};

// "[popup, one]": the names of a selection path's components.
inline std::string describe_path(const util::Vector<ui::MenuElement*>& path)
{
    std::string text = "[";
    for (unsigned int i = 0; i < path.size(); ++i) {
        text += std::string(0 == i ? "" : ", ") + path[i]->getComponent()->getName();
    }
    return text + "]";
}

// Writes "path [...]" for every change the menu selection manager
// announces, and "<name> visible", "<name> invisible", "<name> canceled" for
// what a popup announces; then runs what a test hangs on it.
class MenuJournal : public ui::ChangeListener, public ui::PopupMenuListener {
public:
    MenuJournal(const char* name, Journal* journal)
        : m_name(name)
        , m_journal(journal)
    {
    }

    void stateChanged(ui::ChangeEvent&) override
    {
        m_journal->add("path " + describe_path(ui::MenuSelectionManager::defaultManager().getSelectedPath()));
    }
    void popupMenuCanceled(ui::PopupMenuEvent&) override { note("canceled"); }
    void popupMenuWillBecomeInvisible(ui::PopupMenuEvent&) override
    {
        note("invisible");
        if (onInvisible) {
            onInvisible();
        }
    }
    void popupMenuWillBecomeVisible(ui::PopupMenuEvent&) override { note("visible"); }

    std::function<void()> onInvisible;

private:
    void note(const char* what) { m_journal->add(m_name + " " + what); }

    std::string m_name;
    Journal* m_journal;
};

// A widget that counts the repaint and revalidate requests it makes and can
// note its deletion.
template <typename Base>
class CountingWidget : public Base {
public:
    using Base::Base;
    ~CountingWidget() override
    {
        if (0 != deleted) {
            *deleted = true;
        }
    }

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

    int repaints = 0;
    int revalidates = 0;
    bool* deleted = 0;
};

// A probe component whose delegate reports the given preferred and maximum
// sizes, and 0 by 0 as its minimum: a view for viewports and panes.
inline util::Ref<ProbeComponent> sized_probe(ui::Dimension preferred,
                                              ui::Dimension maximum = ui::Dimension(ui::Dimension::MAX_WIDTH,
                                                                                    ui::Dimension::MAX_HEIGHT),
                                              const char* name = "probe", Journal* journal = 0)
{
    util::Ref<ProbeComponent> probe = util::adopt(new ProbeComponent(name, journal));
    const util::Ref<SizedUi> ui = util::adopt(new SizedUi(preferred, ui::Dimension(0, 0), maximum));
    probe->setUi(ui.get());
    return probe;
}

// An icon of a given size that draws an oval of that size, a call none of
// the widgets makes, so that a recording shows which icon was painted where
// (see paintedIcons); it can note its deletion.
class SizedIcon : public ui::Icon {
public:
    SizedIcon(int width, int height, bool* deleted = 0)
        : m_width(width)
        , m_height(height)
        , m_deleted(deleted)
    {
    }
    ~SizedIcon() override
    {
        if (0 != m_deleted) {
            *m_deleted = true;
        }
    }

    int getHeight() const override { return m_height; }
    int getWidth() const override { return m_width; }
    void paint(ui::Graphics& g, int x, int y) const override { g.drawOval(x, y, m_width, m_height); }

private:
    int m_width;
    int m_height;
    bool* m_deleted;
};

// What painting the component records, each drawing line with the pattern
// it fills with ("fillRect 0 0 60 24 at 0 0 in 0.7 0.7 0.7 1").
inline std::vector<std::string> painted(ui::Component& component)
{
    RecordingGraphics g;
    g.recordPattern = true;
    component.paint(g);
    return g.calls;
}

// The widths of the sized icons that painting the component shows, in
// paint order.
inline std::vector<int> paintedIcons(ui::Component& component)
{
    RecordingGraphics g;
    component.paint(g);
    std::vector<int> widths;
    for (const std::string& line : g.calls) {
        std::istringstream in(line);
        std::string name;
        int x = 0;
        int y = 0;
        int width = 0;
        if (in >> name >> x >> y >> width && "drawOval" == name) {
            widths.push_back(width);
        }
    }
    return widths;
}

}

#endif
