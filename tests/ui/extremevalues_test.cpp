// Scripts may give any widget any bounds, border, margin and gap, at int's
// extremes or beyond (doubles, NaN). Laying such widgets out in every layout
// and painting them must stay within int: the sanitizer build reports any
// arithmetic that overflows or any double that does not fit.

#include "support/componentprobes.h"
#include "support/widgetprobes.h"

#include "ui/absolutelayout.h"
#include "ui/borderlayout.h"
#include "ui/boxlayout.h"
#include "ui/button.h"
#include "ui/checkbox.h"
#include "ui/deferredgraphics.h"
#include "ui/dial.h"
#include "ui/emptyborder.h"
#include "ui/flowlayout.h"
#include "ui/label.h"
#include "ui/menuitem.h"
#include "ui/panel.h"
#include "ui/rootpane.h"
#include "ui/scrollbar.h"
#include "ui/scrollpane.h"
#include "ui/separator.h"
#include "ui/tabbedpane.h"
#include "ui/textfield.h"
#include "ui/togglebutton.h"
#include "ui/viewport.h"
#include "util/ref.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <limits>
#include <string>

namespace {

// A widget of each kind, with a text and an icon where it shows them.
const struct {
    const char* name;
    std::function<ui::Component*()> make;
} WIDGETS[] = {
    {"label", [] { return new ui::Label("text"); }},
    {"button", [] { return new ui::Button("text"); }},
    {"check box", [] { return new ui::CheckBox("text"); }},
    {"toggle button", [] { return new ui::ToggleButton("text"); }},
    {"menu item", [] { return new ui::MenuItem("text"); }},
    {"dial", [] { return new ui::Dial(); }},
    {"panel", [] { return new ui::Panel(); }},
    {"panel without a layout", [] {
         ui::Panel* panel = new ui::Panel();
         panel->setLayout(nullptr);
         return panel;
     }},
    {"root pane", [] { return new ui::RootPane(); }},
    {"scroll pane", [] { return new ui::ScrollPane(util::adopt(new ui::Label("view")).get()); }},
    {"viewport", [] { return new ui::Viewport(util::adopt(new ui::Label("view")).get()); }},
    {"tabbed pane", [] {
         ui::TabbedPane* pane = new ui::TabbedPane();
         pane->add(util::adopt(new ui::Label("tab")).get(), static_cast<const void*>(nullptr));
         return pane;
     }},
    {"separator", [] { return new ui::Separator(ui::SEPARATOR_ORIENTATION_HORIZONTAL); }},
    {"vertical separator", [] { return new ui::Separator(ui::SEPARATOR_ORIENTATION_VERTICAL); }},
    {"text field", [] { return new ui::TextField("text", 4); }},
    {"scroll bar", [] { return new ui::ScrollBar(ui::ORIENT_HORIZONTAL, 0, 10, 0, 100); }},
};

const struct {
    const char* name;
    std::function<ui::LayoutManager*()> make;
    const void* constraints;
} LAYOUTS[] = {
    {"flow", [] { return new ui::FlowLayout(); }, nullptr},
    {"box x", [] { return new ui::BoxLayout(ui::AXIS_X, 1.0); }, nullptr},
    {"box y", [] { return new ui::BoxLayout(ui::AXIS_Y, 0.5); }, nullptr},
    {"absolute", [] { return new ui::AbsoluteLayout(); }, nullptr},
    {"border center", [] { return new ui::BorderLayout(); }, nullptr},
    {"border north", [] { return new ui::BorderLayout(); }, &ui::BORDER_LAYOUT_LOCATION[ui::BORDER_LAYOUT_LOCATION_NORTH]},
    {"border east", [] { return new ui::BorderLayout(); }, &ui::BORDER_LAYOUT_LOCATION[ui::BORDER_LAYOUT_LOCATION_EAST]},
};

const double EXTREMES[] = {INT_MIN, INT_MAX, -1e300, std::numeric_limits<double>::quiet_NaN()};

// The sizes of a component and of what it contains, and its layout.
void lay_out(ui::Component& component)
{
    component.getPreferredSize();
    component.getMinimumSize();
    component.getMaximumSize();
    if (ui::Container* container = dynamic_cast<ui::Container*>(&component)) {
        if (ui::LayoutManager* layout = container->getLayout()) {
            layout->layoutContainer(*container);
        }
        for (unsigned int i = 0; i < container->getComponentCount(); ++i) {
            lay_out(*container->getComponent(i));
        }
    }
}

// What a container's layout computes for a widget, and the widget's
// painting, in the container and on its own (the container leaves out a
// child outside its clip).
void lay_out_and_paint(ui::Container& container, ui::Component& component)
{
    lay_out(container);
    ui::DeferredGraphics inContainer;
    container.paint(inContainer);
    ui::DeferredGraphics alone;
    component.paint(alone);
}

// A widget whose margin, gaps and, as `ownBorder` says, border (its own: -1,
// an empty one: 0, one of the side: 1) are at `side`, in a container of the
// layout with a border of the side, first at bounds of the extreme, then
// also preferring a size of the extreme.
void sweep(ui::Component* made, ui::LayoutManager* layout, const void* constraints, int side, double extreme,
           int ownBorder)
{
    const util::Ref<ui::Component> component = util::adopt(made);
    const util::Ref<ui::Panel> container = util::adopt(new ui::Panel());
    container->setLayout(util::adopt(layout).get());
    container->setBorder(util::adopt(new ui::EmptyBorder(side, side, side, side)).get());
    if (ownBorder >= 0) {
        const int borderSide = ownBorder > 0 ? side : 0;
        component->setBorder(util::adopt(new ui::EmptyBorder(borderSide, borderSide, borderSide, borderSide)).get());
    }
    if (ui::AbstractButton* button = dynamic_cast<ui::AbstractButton*>(component.get())) {
        button->setMargin(ui::Insets(side, side, side, side));
        button->setIconTextGap(side);
        button->setIcon(util::adopt(new qorvtest::SizedIcon(INT_MAX, INT_MAX)).get());
    }
    if (ui::Label* label = dynamic_cast<ui::Label*>(component.get())) {
        label->setIconTextGap(side);
        label->setIcon(util::adopt(new qorvtest::SizedIcon(INT_MAX, INT_MAX)).get());
    }
    static_cast<ui::Container*>(container.get())->add(component.get(), constraints);
    container->setBounds(ui::Rectangle(0.0, 0.0, extreme, extreme));
    component->setBounds(ui::Rectangle(extreme, extreme, extreme, extreme));
    if (ui::TextField* field = dynamic_cast<ui::TextField*>(component.get())) {
        field->setScrollOffset(1);
        field->setCaretPosition(4);
    }
    lay_out_and_paint(*container, *component);
    component->setPreferredSize(ui::Dimension(extreme, extreme));
    component->setBounds(ui::Rectangle(extreme, extreme, extreme, extreme));
    lay_out_and_paint(*container, *component);
}

TEST(ExtremeValues, WidgetsLayOutAndPaintWithinInt)
{
    const qorvtest::ToolkitScope toolkit;
    for (const auto& widget : WIDGETS) {
        for (const auto& layout : LAYOUTS) {
            for (const int side : {0, INT_MIN, INT_MAX}) {
                for (const double extreme : EXTREMES) {
                    for (const int ownBorder : {-1, 0, 1}) {
                        SCOPED_TRACE(std::string(widget.name) + " in " + layout.name + ", side " +
                                     std::to_string(side) + ", extreme " + std::to_string(extreme) + ", border " +
                                     std::to_string(ownBorder));
                        sweep(widget.make(), layout.make(), layout.constraints, side, extreme, ownBorder);
                    }
                }
            }
        }
    }
}

}
