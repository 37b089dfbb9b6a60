#ifndef TESTS_SUPPORT_LISTENERREGISTRY_H
#define TESTS_SUPPORT_LISTENERREGISTRY_H

// One typed test for every registry of listeners of one kind that an event
// source keeps (add, remove, and where the source has them, count and
// index). A class's test lists its registries and instantiates the suite:
//
//   struct MakeButton { static util::Ref<ui::Button> make() { return util::adopt(new ui::Button()); } };
//   struct ClickButton { static void fire(ui::Button& b) { b.doClick(); } };
//   using ButtonRegistries = ::testing::Types<
//       qorvtest::IndexedRegistry<MakeButton, &ui::Component::addMouseListener,
//                                 &ui::Component::removeMouseListener,
//                                 &ui::Component::getMouseListenerCount, &ui::Component::getMouseListener>,
//       qorvtest::NotifyingRegistry<MakeButton, &ui::Button::addActionListener,
//                                   &ui::Button::removeActionListener, ClickButton>>;
//   namespace qorvtest {
//   INSTANTIATE_TYPED_TEST_SUITE_P(Button, ListenerRegistry, ButtonRegistries);
//   }
//
// A registry without count and index is read by its notifications: Fire
// sends one event (or one short burst) to every registered listener.

#include "ui/imageconsumer.h"
#include "ui/imagelistener.h"
#include "ui/listeners.h"
#include "ui/tilelistener.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <vector>

namespace qorvtest {

// A listener of every kind the toolkit has, and an image consumer; it notes
// in a journal each time it is told anything, then does what onTold says, if
// anything.
class ListenerProbe : public ui::ActionListener,
                      public ui::AdjustmentListener,
                      public ui::ChangeListener,
                      public ui::ComponentListener,
                      public ui::ImageConsumer,
                      public ui::ImageListener,
                      public ui::KeyListener,
                      public ui::MenuDragMouseListener,
                      public ui::MenuKeyListener,
                      public ui::MouseListener,
                      public ui::MouseMotionListener,
                      public ui::MouseWheelListener,
                      public ui::PopupMenuListener,
                      public ui::TileListener {
public:
    explicit ListenerProbe(std::vector<ListenerProbe*>* journal)
        : m_journal(journal)
    {
    }

    void actionPerformed(ui::ActionEvent&) override { told(); }
    void adjustmentValueChanged(ui::AdjustmentEvent&) override { told(); }
    void stateChanged(ui::ChangeEvent&) override { told(); }
    void componentHidden(ui::ComponentEvent&) override { told(); }
    void componentMoved(ui::ComponentEvent&) override { told(); }
    void componentResized(ui::ComponentEvent&) override { told(); }
    void componentShown(ui::ComponentEvent&) override { told(); }
    void imageComplete(ui::ImageStatus) override { told(); }
    void setColorModel(const ui::ColorModel&) override { told(); }
    void setDimensions(int, int) override { told(); }
    void setHints(int) override { told(); }
    void setPixels(int, int, int, int, const ui::ColorModel&, const void*, int, int) override { told(); }
    bool imageUpdate(ui::Image*, ui::ImageUpdateType, int, int, int, int) override
    {
        told();
        return true;
    }
    void keyPressed(ui::KeyEvent&) override { told(); }
    void keyReleased(ui::KeyEvent&) override { told(); }
    void keyTyped(ui::KeyEvent&) override { told(); }
    void menuDragMouseDragged(ui::MenuDragMouseEvent&) override { told(); }
    void menuDragMouseEntered(ui::MenuDragMouseEvent&) override { told(); }
    void menuDragMouseExited(ui::MenuDragMouseEvent&) override { told(); }
    void menuDragMouseReleased(ui::MenuDragMouseEvent&) override { told(); }
    void menuKeyPressed(ui::MenuKeyEvent&) override { told(); }
    void menuKeyReleased(ui::MenuKeyEvent&) override { told(); }
    void menuKeyTyped(ui::MenuKeyEvent&) override { told(); }
    void mouseClicked(ui::MouseEvent&) override { told(); }
    void mouseEntered(ui::MouseEvent&) override { told(); }
    void mouseExited(ui::MouseEvent&) override { told(); }
    void mousePressed(ui::MouseEvent&) override { told(); }
    void mouseReleased(ui::MouseEvent&) override { told(); }
    void mouseDragged(ui::MouseEvent&) override { told(); }
    void mouseMoved(ui::MouseEvent&) override { told(); }
    void mouseWheelMoved(ui::MouseEvent&) override { told(); }
    void popupMenuCanceled(ui::PopupMenuEvent&) override { told(); }
    void popupMenuWillBecomeInvisible(ui::PopupMenuEvent&) override { told(); }
    void popupMenuWillBecomeVisible(ui::PopupMenuEvent&) override { told(); }
    void tileUpdate(ui::BufferedImage*, int, int, bool) override { told(); }

    std::function<void()> onTold;

private:
    void told()
    {
        m_journal->push_back(this);
        if (onTold) {
            onTold();
        }
    }

    std::vector<ListenerProbe*>* m_journal;
};

namespace detail {

template <typename Source, typename Listener>
Listener listener_of(void (Source::*)(Listener*));

}

// What both kinds of registry share: a new source, and registering and
// unregistering with it. Make::make() gives the source in an owning holder.
template <typename Make, auto Add, auto Remove>
struct Registry {
    using Listener = decltype(detail::listener_of(Add));

    static auto make() { return Make::make(); }
    template <typename Source>
    static void add(Source& source, Listener* listener)
    {
        (source.*Add)(listener);
    }
    template <typename Source>
    static void remove(Source& source, const Listener* listener)
    {
        (source.*Remove)(listener);
    }
};

// A registry that the source lets a test read by count and index.
template <typename Make, auto Add, auto Remove, auto Count, auto At>
struct IndexedRegistry : Registry<Make, Add, Remove> {
    using Listener = typename Registry<Make, Add, Remove>::Listener;
    static constexpr bool INDEXED = true;

    template <typename Source>
    static Listener* at(Source& source, unsigned int index)
    {
        return (source.*At)(index);
    }
    template <typename Source>
    static std::vector<Listener*> registered(Source& source, std::vector<ListenerProbe*>&)
    {
        std::vector<Listener*> listeners;
        for (unsigned int index = 0; index < (source.*Count)(); ++index) {
            listeners.push_back(at(source, index));
        }
        return listeners;
    }
};

// A registry that only its notifications show: Fire::fire(source) makes the
// source tell its listeners; those told are the registered ones, in the
// order they were first told.
template <typename Make, auto Add, auto Remove, typename Fire>
struct NotifyingRegistry : Registry<Make, Add, Remove> {
    using Listener = typename Registry<Make, Add, Remove>::Listener;
    static constexpr bool INDEXED = false;

    template <typename Source>
    static std::vector<Listener*> registered(Source& source, std::vector<ListenerProbe*>& journal)
    {
        journal.clear();
        Fire::fire(source);
        std::vector<Listener*> listeners;
        for (ListenerProbe* probe : journal) {
            if (listeners.end() == std::find(listeners.begin(), listeners.end(), probe)) {
                listeners.push_back(probe);
            }
        }
        return listeners;
    }
};

// The fixture; Kind is an IndexedRegistry or a NotifyingRegistry.
template <typename Kind>
class ListenerRegistry : public ::testing::Test {
protected:
    using Listener = typename Kind::Listener;

    void add(ListenerProbe& probe) { Kind::add(*source, &probe); }
    void remove(ListenerProbe& probe) { Kind::remove(*source, &probe); }
    std::vector<Listener*> registered() { return Kind::registered(*source, journal); }
    static std::vector<Listener*> listeners(std::initializer_list<ListenerProbe*> probes)
    {
        return std::vector<Listener*>(probes.begin(), probes.end());
    }

    std::vector<ListenerProbe*> journal;
    ListenerProbe a{&journal};
    ListenerProbe b{&journal};
    ListenerProbe c{&journal};
    decltype(Kind::make()) source = Kind::make();
};

TYPED_TEST_SUITE_P(ListenerRegistry);

TYPED_TEST_P(ListenerRegistry, StartsEmptyAndKeepsRegistrationOrder)
{
    EXPECT_TRUE(this->registered().empty());
    this->add(this->c);
    this->add(this->a);
    this->add(this->b);
    EXPECT_EQ(this->listeners({&this->c, &this->a, &this->b}), this->registered());
    this->remove(this->a);
    EXPECT_EQ(this->listeners({&this->c, &this->b}), this->registered()) << "removing from the middle keeps the order";
    this->remove(this->c);
    this->remove(this->b);
    EXPECT_TRUE(this->registered().empty());
}

TYPED_TEST_P(ListenerRegistry, ARepeatedRegistrationCountsOnceAndIsRemovedTwice)
{
    this->add(this->a);
    this->add(this->b);
    this->add(this->a);
    EXPECT_EQ(this->listeners({&this->a, &this->b}), this->registered());
    this->remove(this->a);
    EXPECT_EQ(this->listeners({&this->a, &this->b}), this->registered());
    this->remove(this->a);
    EXPECT_EQ(this->listeners({&this->b}), this->registered());
    this->remove(this->b);
}

TYPED_TEST_P(ListenerRegistry, ContractViolationsStopTheProcess)
{
    using Listener = typename TestFixture::Listener;
    EXPECT_DEATH(TypeParam::add(*this->source, static_cast<Listener*>(nullptr)), "\\(0 != listener\\)");
    EXPECT_DEATH(TypeParam::remove(*this->source, static_cast<Listener*>(nullptr)), "\\(0 != listener\\)");
    EXPECT_DEATH(this->remove(this->a), "Assertion failed: \\(0\\), function removeListener");
    if constexpr (TypeParam::INDEXED) {
        this->add(this->a);
        EXPECT_DEATH(TypeParam::at(*this->source, 1), "\\(index < count\\(\\)\\)");
        this->remove(this->a);
    }
}

// A listener may remove another, or itself, while it is told: the walk goes
// on to the next listener still registered, and one removed before its turn
// is not told. Read in the journal of one Fire, which may tell everyone more
// than once: the listener told after the one that removed is the one after
// it.
TYPED_TEST_P(ListenerRegistry, AListenerMayRemoveItselfOrAnotherWhileItIsTold)
{
    if constexpr (!TypeParam::INDEXED) {
        const auto toldAfterFirst = [this](ListenerProbe* probe) -> ListenerProbe* {
            this->registered();
            const auto told = std::find(this->journal.begin(), this->journal.end(), probe);
            return told == this->journal.end() || told + 1 == this->journal.end() ? nullptr : *(told + 1);
        };
        // Each removal is made once, at the first telling.
        const auto removing = [this](ListenerProbe& who) {
            return [this, &who, done = false]() mutable {
                if (!done) {
                    done = true;
                    this->remove(who);
                }
            };
        };
        this->add(this->a);
        this->add(this->b);
        this->add(this->c);
        this->b.onTold = removing(this->a);
        EXPECT_EQ(&this->c, toldAfterFirst(&this->b)) << "b removed a, told before it";

        this->add(this->a);
        this->b.onTold = removing(this->b);
        EXPECT_EQ(&this->c, toldAfterFirst(&this->b)) << "b removed itself";

        this->c.onTold = removing(this->a);
        EXPECT_EQ(this->listeners({&this->c}), this->registered()) << "c removed a, after it";
        this->remove(this->c);
    }
}

REGISTER_TYPED_TEST_SUITE_P(ListenerRegistry, StartsEmptyAndKeepsRegistrationOrder,
                            ARepeatedRegistrationCountsOnceAndIsRemovedTwice, ContractViolationsStopTheProcess,
                            AListenerMayRemoveItselfOrAnotherWhileItIsTold);

}

#endif
