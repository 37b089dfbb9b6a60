#ifndef TESTS_SUPPORT_NOTIFIERLIFE_H
#define TESTS_SUPPORT_NOTIFIERLIFE_H

// One typed test for every notification of a counted notifier: a listener
// may drop the last reference to the notifier while it is told, and the
// notifier stays alive until it has told the listeners after that one and
// finished what it does after telling (a widget's repaint); then it goes. A
// class's test lists its notifications and instantiates the suite:
//
//   struct MakeModel { static util::Ref<zntl::LevelMeterModel> make() { ... } };
//   struct SetLevel { static void fire(zntl::LevelMeterModel& m) { m.setLevel(0.5f); } };
//   using MeterNotifications = ::testing::Types<
//       qorvtest::Notification<MakeModel, &zntl::LevelMeterModel::addChangeListener, SetLevel>>;
//   namespace qorvtest {
//   INSTANTIATE_TYPED_TEST_SUITE_P(LevelMeter, NotifierLife, MeterNotifications);
//   }
//
// The plain build sees a notifier that dies too early; what the notifier
// then does with its freed self, the address sanitizer's build sees.

#include "support/listenerregistry.h"
#include "util/refcount.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <type_traits>
#include <vector>

namespace qorvtest {

// Make::make() gives a new notifier in an owning holder, the only one;
// Add registers a listener with it, a member of the notifier or a function
// given both (for a part that tells on the notifier's behalf);
// Fire::fire(notifier) makes it tell its listeners.
template <typename Make, auto Add, typename Fire>
struct Notification {
    static auto make() { return Make::make(); }
    template <typename Notifier>
    static void add(Notifier& notifier, ListenerProbe* listener)
    {
        if constexpr (std::is_member_function_pointer<decltype(Add)>::value) {
            (notifier.*Add)(listener);
        } else {
            Add(notifier, listener);
        }
    }
    template <typename Notifier>
    static void fire(Notifier& notifier)
    {
        Fire::fire(notifier);
    }
};

// Notes when the counted object it registered with dies.
class DeathNote : public util::ReferenceListener {
public:
    void removeReferences(const util::RefCount*) override { dead = true; }
    bool dead = false;
};

template <typename Kind>
class NotifierLife : public ::testing::Test {};

TYPED_TEST_SUITE_P(NotifierLife);

TYPED_TEST_P(NotifierLife, AListenerMayDropTheLastReferenceWhileItIsTold)
{
    auto notifier = TypeParam::make();
    DeathNote death;
    notifier->addReferenceListener(&death);
    std::vector<ListenerProbe*> journal;
    ListenerProbe dropping(&journal);
    ListenerProbe later(&journal);
    bool diedWhileTelling = false;
    dropping.onTold = [&] {
        notifier.reset();
        diedWhileTelling = diedWhileTelling || death.dead;
    };
    later.onTold = [&] { diedWhileTelling = diedWhileTelling || death.dead; };
    TypeParam::add(*notifier, &dropping);
    TypeParam::add(*notifier, &later);

    auto& told = *notifier;
    TypeParam::fire(told);
    EXPECT_FALSE(diedWhileTelling) << "it lives until it has told everyone";
    EXPECT_TRUE(death.dead) << "then it goes";
    EXPECT_NE(journal.end(), std::find(journal.begin(), journal.end(), &later))
        << "the listener after the one that dropped it is told";
}

REGISTER_TYPED_TEST_SUITE_P(NotifierLife, AListenerMayDropTheLastReferenceWhileItIsTold);

}

#endif
