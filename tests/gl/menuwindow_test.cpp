// A popup menu over a native panel shown in a window away from the screen's
// origin: the selection manager finds its items under points of the panel
// and of its components, and the view's own mouse events open, arm, act on
// and close it. A menu open in one window is not under the pointer in
// another.
#include "support/componentprobes.h"
#include "support/eventprobes.h"
#include "support/geometrytext.h"
#include "support/panelwindow.h"
#include "support/widgetprobes.h"

#include "ui/buttonmodel.h"
#include "ui/container.h"
#include "ui/listeners.h"
#include "ui/menuitem.h"
#include "ui/menuselectionmanager.h"
#include "ui/popupmenu.h"
#include "ui/utilities.h"
#include "util/ref.h"

#include "view/NSEvent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using qorvtest::EventComponent;
using qorvtest::Journal;
using qorvtest::MenuJournal;
using qorvtest::PanelWindow;
using qorvtest::WidgetListener;
using Lines = std::vector<std::string>;

// A panel of 300 x 200 in a window whose content lies at (200, 300) on the
// screen; its content pane holds the invoker at (100, 50, 40, 20) and
// another component at (10, 150, 40, 20). The popup holds the items "one"
// and "two" with a separator between them.
class MenuWindow : public ::testing::Test {
protected:
    MenuWindow()
        : manager(ui::MenuSelectionManager::defaultManager())
        , shown(300, 200, 200, 300)
        , invoker(util::adopt(new EventComponent("invoker", &journal)))
        , other(util::adopt(new EventComponent("other", &journal)))
        , popup(util::adopt(new ui::PopupMenu()))
        , menus("popup", &journal)
        , twoListener("two", &journal)
    {
        ui::Container* content = shown.panel().getContentPane();
        content->setLayout(0);
        content->add(invoker.get(), nullptr);
        content->add(other.get(), nullptr);
        invoker->setBounds(100, 50, 40, 20);
        other->setBounds(10, 150, 40, 20);
        popup->setName("popup");
        one = popup->add("One");
        one->setName("one");
        popup->addSeparator();
        two = popup->add("Two");
        two->setName("two");
        two->addActionListener(&twoListener);
        popup->addPopupMenuListener(&menus);
        manager.addChangeListener(&menus);
        shown.layOut();
    }
    ~MenuWindow() override
    {
        manager.removeChangeListener(&menus);
        manager.clearSelectedPath();
        popup->removePopupMenuListener(&menus);
        // A popup that hid asked to validate its root: that request holds
        // the panel, and with it the probes, until it is met.
        shown.layOut();
    }

    void open()
    {
        popup->show(*invoker, 10, 20);
        shown.layOut();
        journal.take();
    }
    // A point of a component, in its panel's coordinates.
    static ui::Point inPanel(const ui::Component& component, double x, double y)
    {
        ui::Point point(x, y);
        for (const ui::Component* c = &component; 0 != c->getParent(); c = c->getParent()) {
            point.translate(c->getX(), c->getY());
        }
        return point;
    }
    static ui::Point middle(const ui::Component& component)
    {
        return inPanel(component, component.getWidth() / 2, component.getHeight() / 2);
    }
    ui::Component* under(const ui::Component& component, const ui::Point& point) const
    {
        return manager.componentForPoint(const_cast<ui::Component&>(component), point);
    }
    // A click through the window: the release waits in the queue for the
    // press's tracking loop.
    void click(PanelWindow& window, const ui::Point& point)
    {
        window.postMouse(NSLeftMouseUp, point.x, point.y);
        window.sendMouse(NSLeftMouseDown, point.x, point.y);
    }
    // The journal less the probes' entered and exited events and layouts.
    Lines take()
    {
        Lines lines;
        for (const std::string& line : journal.take()) {
            if (std::string::npos == line.find(" entered") && std::string::npos == line.find(" exited")
                && 0 != line.find("layout ")) {
                lines.push_back(line);
            }
        }
        return lines;
    }

    Journal journal;
    ui::MenuSelectionManager& manager;
    PanelWindow shown;
    util::Ref<EventComponent> invoker;
    util::Ref<EventComponent> other;
    util::Ref<ui::PopupMenu> popup;
    // Held by the popup only.
    ui::MenuItem* one = 0;
    ui::MenuItem* two = 0;
    MenuJournal menus;
    WidgetListener twoListener;
};

TEST_F(MenuWindow, TheItemsOfTheOpenPopupLieUnderThePointsOfThePanelAndItsComponents)
{
    popup->show(*invoker, 10, 20);
    shown.layOut();
    EXPECT_EQ(110, popup->getX());
    EXPECT_EQ(70, popup->getY());
    EXPECT_EQ(&shown.panel(), &ui::Utilities::getRoot(*popup));
    // The panel's screen coordinates are real: its view lies in a window
    // whose content is at (200, 300) on the screen, y up.
    const ui::Point overOne = middle(*one);
    EXPECT_EQ(qorvtest::text(ui::Point(200 + overOne.x, 300 + 200 - overOne.y)),
              qorvtest::text(ui::Utilities::convertPointToScreen(overOne, shown.panel())));

    unsigned int pathIndex = 7;
    EXPECT_EQ(one, manager.elementForPoint(shown.panel(), middle(*one), &pathIndex));
    EXPECT_EQ(0u, pathIndex);
    EXPECT_EQ(two, under(shown.panel(), middle(*two)));
    // Points of another component of the tree: the invoker's own (10, 20)
    // is the popup's corner, inside its border above the first item.
    EXPECT_EQ(nullptr, under(*invoker, ui::Point(10, 20)));
    EXPECT_EQ(one, under(*invoker, ui::Point(10, 20 + one->getY())));
    EXPECT_EQ(two, under(*shown.panel().getContentPane(), middle(*two)));

    // Whole pixels: an item's right and bottom edges, and anything less than
    // a pixel to its left or above it, lie outside it.
    const double width = one->getWidth();
    const double height = one->getHeight();
    const struct {
        double x;
        double y;
        const ui::MenuItem* found;
    } cases[] = {
        {0, 0, one},
        {0.5, 0.5, one},
        {width - 0.5, height - 0.5, one},
        {width, 1, nullptr},
        {-0.5, 1, nullptr},
        {1, -0.5, nullptr},
        {1, height, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        const ui::Point point = inPanel(*one, c.x, c.y);
        EXPECT_EQ(c.found, manager.elementForPoint(shown.panel(), point, &pathIndex));
        EXPECT_EQ(0u, pathIndex);
    }

    manager.clearSelectedPath();
    EXPECT_EQ(nullptr, under(shown.panel(), middle(*one))) << "a closed menu is under no point";
}

TEST_F(MenuWindow, TheViewsMouseEventsArmTheItemsActOnTheReleaseAndClose)
{
    open();
    shown.sendMouse(NSMouseMoved, middle(*one).x, middle(*one).y);
    EXPECT_TRUE(one->getModel()->isArmed());
    shown.sendMouse(NSMouseMoved, middle(*two).x, middle(*two).y);
    EXPECT_FALSE(one->getModel()->isArmed());
    EXPECT_TRUE(two->getModel()->isArmed());
    EXPECT_EQ((Lines{"path [popup, one]", "path [popup]", "path [popup, two]"}), take());
    click(shown, middle(*two));
    EXPECT_EQ((Lines{"two action (null)", "popup invisible", "path []"}), take());
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(0u, shown.window()->getQueuedEventCount());
}

TEST_F(MenuWindow, AClickJustOutsideThePopupClosesItWithoutActing)
{
    open();
    shown.sendMouse(NSMouseMoved, middle(*two).x, middle(*two).y);
    take();
    // Half a pixel left of the item, whose left edge is the popup's.
    click(shown, inPanel(*two, -0.5, 5));
    // The pointer leaves two, then the press closes the menu and reaches
    // nothing.
    EXPECT_EQ((Lines{"path [popup]", "popup invisible", "path []"}), take());
    EXPECT_FALSE(popup->isVisible());
    // With the menu closed, presses reach the panel's components again.
    click(shown, middle(*other));
    EXPECT_EQ((Lines{"other pressed 20 10", "other released 20 10"}), take());
}

// A second window lies over the first one's popup on the screen. The popup
// shows only in its own panel: the pointer over the second window is not
// over it, and a click there closes the menu instead of acting on the
// item hidden below.
TEST_F(MenuWindow, AMenuOpenInAnotherWindowIsNotUnderThePointer)
{
    open();
    PanelWindow front(200, 150, 250, 310);
    const util::Ref<EventComponent> cover = util::adopt(new EventComponent("cover", &journal));
    front.panel().getContentPane()->setLayout(0);
    front.panel().getContentPane()->add(cover.get(), nullptr);
    cover->setBounds(0, 0, 200, 150);
    front.layOut();
    // Two's middle on the screen, in the front panel: its content lies at
    // (250, 310), the first panel's at (200, 300), and y runs down from the
    // top of each (y up on the screen).
    const ui::Point overTwo(200 + middle(*two).x - 250, 150 - (300 + 200 - middle(*two).y - 310));
    ASSERT_EQ(qorvtest::text(overTwo),
              qorvtest::text(ui::Utilities::convertPointFromScreen(
                  ui::Utilities::convertPointToScreen(middle(*two), shown.panel()), front.panel())));
    ASSERT_TRUE(0 < overTwo.x && overTwo.x < 200 && 0 < overTwo.y && overTwo.y < 150);

    EXPECT_EQ(nullptr, under(front.panel(), overTwo));
    EXPECT_EQ(two, under(shown.panel(), middle(*two))) << "in its own panel";
    journal.take();
    front.sendMouse(NSMouseMoved, overTwo.x, overTwo.y);
    EXPECT_FALSE(two->getModel()->isArmed());
    EXPECT_EQ((Lines{"cover moved " + std::to_string(static_cast<int>(overTwo.x)) + " " +
                     std::to_string(static_cast<int>(overTwo.y))}),
              take());
    click(front, overTwo);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ((Lines{"popup invisible", "path []", "cover released " + std::to_string(static_cast<int>(overTwo.x)) +
                                                       " " + std::to_string(static_cast<int>(overTwo.y))}),
              take())
        << "no action, and the press reached nothing";
    cover->getParent()->remove(cover.get());
}

// What a script does with a popup that holds only a separator: shown, it is
// laid out to its preferred size, narrower than two of its rounded corners,
// and painted as a box with its outline like any other.
TEST(PopupMenuWindow, APopupNarrowerThanItsCornersIsPaintedAsABox)
{
    ui::MenuSelectionManager& manager = ui::MenuSelectionManager::defaultManager();
    PanelWindow window(300, 200);
    const util::Ref<ui::Component> invoker = util::adopt(new ui::Component(0));
    ui::Container* content = window.panel().getContentPane();
    content->setLayout(0);
    content->add(invoker.get(), nullptr);
    invoker->setBounds(100, 50, 40, 20);
    const util::Ref<ui::PopupMenu> popup = util::adopt(new ui::PopupMenu());
    popup->addSeparator();
    popup->show(*invoker, 10, 20);
    window.layOut();
    ASSERT_EQ(qorvtest::text(ui::Rectangle(110, 70, 1, 21)), qorvtest::text(popup->getBounds()));
    const ViewImage shown = window.image();
    // The popup's column is lighter than the panel from top to bottom; its
    // neighbours are the panel's.
    const qorvtest::Rgba panel = qorvtest::pixel(shown, 200, 150);
    for (int y = 70; y < 91; ++y) {
        EXPECT_GT(qorvtest::pixel(shown, 110, y).r, panel.r + 20) << y;
        for (int x : {109, 111}) {
            EXPECT_TRUE(qorvtest::near(panel, qorvtest::pixel(shown, x, y))) << x << ", " << y;
        }
    }
    manager.clearSelectedPath();
    window.layOut();
}

}
