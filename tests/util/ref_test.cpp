/*
 * Tests util::Ref, the counted holder, by recording every reference-count change it makes. Counted
 * overrides the virtual incrRef and decrRef to log the new count and the calling file's name, and
 * its destructor logs the deletion. The RefTest fixture owns that log, and make and makeDerived
 * wire each new object to it. Each test drives holders through adopt, retained, copies, moves,
 * assignment, detach, conversion and comparison. It then checks the log against the exact sequence
 * of counts and deletions, or checks that the log stayed empty.
 */
#include "util/ref.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// Journals every count change with the tag it came with, and its death.
class Counted : public util::RefCount {
public:
    // Keeps both pointers without copying, so the name and the journal must outlive the object;
    // the tests pass string literals and the fixture's journal.
    Counted(const char* name, std::vector<std::string>* journal)
        : m_name(name)
        , m_journal(journal)
    {
    }
    ~Counted() override { m_journal->push_back(std::string("deleted ") + m_name); }

    // Lets the base change the count, then logs the count it returns; a holder retaining an
    // adopted "a" logs "incr a 2 ref.h".
    int incrRef(const char* tag) override
    {
        // The tag is passed on unchanged, so the base sees the same caller tag that is logged.
        const int count = util::RefCount::incrRef(tag);
        m_journal->push_back(std::string("incr ") + m_name + " " + std::to_string(count) + " " + tail(tag));
        return count;
    }
    int decrRef(const char* tag) override
    {
        const int count = util::RefCount::decrRef(tag);
        m_journal->push_back(std::string("decr ") + m_name + " " + std::to_string(count) + " " + tail(tag));
        return count;
    }

    int value = 0;

private:
    // Keeps only the last path component of a tag such as __FILE__. When there is no '/',
    // find_last_of gives npos, and npos + 1 wraps to 0, so the whole string is kept.
    static std::string tail(const char* tag)
    {
        const std::string path(tag);
        return path.substr(path.find_last_of('/') + 1);
    }

    const char* m_name;
    std::vector<std::string>* m_journal;
};

// Inherits Counted's constructors; it exists only so that Ref<Derived> can be converted to
// Ref<Counted> and Ref<const Counted>.
class Derived : public Counted {
public:
    using Counted::Counted;
};

class RefTest : public ::testing::Test {
protected:
    // A new object starts with a count of 1, and that reference belongs to the caller until adopt
    // takes it or release drops it.
    Counted* make(const char* name) { return new Counted(name, &journal); }
    Derived* makeDerived(const char* name) { return new Derived(name, &journal); }
    std::vector<std::string> journal;
};

TEST_F(RefTest, AdoptTakesTheCreatorsReferenceWithoutCounting)
{
    {
        // adopt takes over the creator's count of 1 without an incrRef, which is why the journal
        // stays empty here.
        util::Ref<Counted> a = util::adopt(make("a"));
        EXPECT_EQ(1, a->getRefCount());
        EXPECT_TRUE(journal.empty());
    }
    // The only decrement comes from the holder's destructor at the end of the scope, tagged by
    // ref.h, and it takes the count to 0 and deletes.
    const std::vector<std::string> expected = {"decr a 0 ref.h", "deleted a"};
    EXPECT_EQ(expected, journal);
}

TEST_F(RefTest, RetainedTakesAReferenceOfItsOwnThroughTheVirtualOperations)
{
    Counted* a = make("a");
    {
        util::Ref<Counted> held = util::retained(a);
        EXPECT_EQ(a, held.get());
        EXPECT_EQ(2, a->getRefCount());
    }
    EXPECT_EQ(1, a->getRefCount());
    util::release(a);
    // Traced: the holder adds 2, its destruction drops to 1, then util::release (tagged by
    // refcount.h) drops to 0 and deletes.
    const std::vector<std::string> expected = {"incr a 2 ref.h", "decr a 1 ref.h", "decr a 0 refcount.h", "deleted a"};
    EXPECT_EQ(expected, journal);
}

TEST_F(RefTest, CopiesCountAndTheLastOneDeletes)
{
    util::Ref<Counted> a = util::adopt(make("a"));
    {
        util::Ref<Counted> b = a;
        util::Ref<Counted> c;
        c = b;
        // a, b and c are three holders of one object, so 1 from adopt plus 2 copies gives 3.
        EXPECT_EQ(3, a->getRefCount());
        EXPECT_EQ(a, b);
        EXPECT_EQ(b, c);
    }
    EXPECT_EQ(1, a->getRefCount());
    // Dropping the last holder takes the count to 0, which deletes the object.
    a.reset();
    EXPECT_EQ(nullptr, a);
    EXPECT_EQ("deleted a", journal.back());
}

TEST_F(RefTest, MovesHandTheReferenceOverWithoutCounting)
{
    util::Ref<Counted> a = util::adopt(make("a"));
    util::Ref<Counted> b = std::move(a);
    EXPECT_EQ(nullptr, a);
    EXPECT_EQ(1, b->getRefCount());
    util::Ref<Counted> c;
    c = std::move(b);
    EXPECT_FALSE(b);
    EXPECT_EQ(1, c->getRefCount());
    EXPECT_TRUE(journal.empty());

    // Growing a vector of holders moves them: no count changes either.
    std::vector<util::Ref<Counted>> many;
    many.push_back(c);
    journal.clear();
    for (int i = 0; i < 20; ++i) {
        many.push_back(util::adopt(make("x")));
    }
    EXPECT_EQ(2, c->getRefCount());
    EXPECT_TRUE(journal.empty());
}

TEST_F(RefTest, AssignmentCountsTheNewObjectBeforeDroppingTheOld)
{
    const struct {
        const char* name;
        bool itself;
        std::vector<std::string> expected;
    } cases[] = {
        // An object held only by the target survives being assigned to it.
        {"itself", true, {"incr a 2 ref.h", "decr a 1 ref.h"}},
        {"another", false, {"incr b 2 ref.h", "decr a 0 ref.h", "deleted a"}},
    };
    // In the "itself" case, source aliases target. Counting the new object first takes it to 2
    // before the old reference drops it to 1, so it never reaches 0.
    for (const auto& c : cases) {
        util::Ref<Counted> target = util::adopt(make("a"));
        util::Ref<Counted> other = util::adopt(make("b"));
        const util::Ref<Counted>& source = c.itself ? target : other;
        journal.clear();
        target = source;
        EXPECT_EQ(c.expected, journal) << c.name;
        // When it assigns itself, only target holds "a" (1); otherwise "b" is held by both other
        // and target (2).
        EXPECT_EQ(c.itself ? 1 : 2, target->getRefCount()) << c.name;
    }
}

TEST_F(RefTest, NullHoldersCountNothing)
{
    util::Ref<Counted> empty;
    util::Ref<Counted> copy = empty;
    // The template argument is explicit because nullptr alone cannot deduce Counted.
    util::Ref<Counted> adopted = util::adopt<Counted>(nullptr);
    util::Ref<Counted> retained = util::retained<Counted>(nullptr);
    copy = adopted;
    copy.reset();
    EXPECT_FALSE(empty);
    EXPECT_EQ(nullptr, retained.get());
    EXPECT_TRUE(nullptr == copy);
    // detach on a null holder gives null and counts nothing.
    EXPECT_EQ(nullptr, copy.detach());
    EXPECT_TRUE(journal.empty());
}

TEST_F(RefTest, DetachHandsTheReferenceToTheCaller)
{
    util::Ref<Counted> a = util::adopt(make("a"));
    // detach hands the holder's reference to the caller uncounted, leaving the holder null and the
    // count at 1.
    Counted* raw = a.detach();
    EXPECT_EQ(nullptr, a);
    EXPECT_EQ(1, raw->getRefCount());
    EXPECT_TRUE(journal.empty());
    util::release(raw);
    EXPECT_EQ("deleted a", journal.back());
}

TEST_F(RefTest, HoldsConstObjectsAndBasesOfDerivedOnes)
{
    util::Ref<Derived> derived = util::adopt(makeDerived("d"));
    util::Ref<Counted> base = derived;
    util::Ref<const Counted> constant = base;
    // derived, base and constant each hold the one object: 1 adopted plus 2 converting copies.
    EXPECT_EQ(3, constant->getRefCount());
    EXPECT_EQ(derived, constant);
    derived->value = 7;
    EXPECT_EQ(7, (*constant).value);

    // A moved holder converts without counting.
    util::Ref<const Counted> moved = std::move(derived);
    EXPECT_EQ(nullptr, derived);
    EXPECT_EQ(3, moved->getRefCount());
    base.reset();
    moved.reset();
    // After base and moved drop theirs, constant still holds the last reference, so nothing has
    // been deleted.
    EXPECT_NE("deleted d", journal.back());
    constant.reset();
    EXPECT_EQ("deleted d", journal.back());

    // The creator's reference plus the holder's own gives 2.
    util::Ref<const Counted> fromConst = util::retained(static_cast<const Counted*>(make("c")));
    EXPECT_EQ(2, fromConst->getRefCount());
    // Drops the creator's reference through a non-const pointer; the holder drops the last one at
    // the end of the scope.
    util::release(const_cast<Counted*>(fromConst.get()));
}

TEST_F(RefTest, ComparesAndOrdersByAddress)
{
    util::Ref<Counted> a = util::adopt(make("a"));
    util::Ref<Counted> b = util::adopt(make("b"));
    util::Ref<Derived> d = util::adopt(makeDerived("d"));
    Counted* raw = a.get();
    const util::Ref<Counted> none;
    EXPECT_TRUE(a == raw);
    EXPECT_TRUE(raw == a);
    EXPECT_FALSE(b == raw);
    EXPECT_TRUE(b != raw);
    EXPECT_TRUE(a != b);
    // A Ref<Derived> and a Ref<Counted> compare by address across their types.
    EXPECT_TRUE(d != a);
    EXPECT_TRUE(d == static_cast<Counted*>(d.get()));
    EXPECT_TRUE(none == nullptr);
    EXPECT_TRUE(a != nullptr);
    EXPECT_TRUE(nullptr != a);

    // Holders order by address, so the duplicate a collapses and leaves 2 entries.
    std::set<util::Ref<Counted>> set = {a, b, a};
    EXPECT_EQ(2u, set.size());
    std::map<util::Ref<Counted>, int> map;
    map[b] = 2;
    EXPECT_EQ(2, map[b]);
    // The order between holders matches std::less on their raw pointers.
    EXPECT_EQ(a < b, std::less<Counted*>()(a.get(), b.get()));

    std::ostringstream printed;
    printed << a;
    std::ostringstream address;
    address << static_cast<const void*>(raw);
    // Streaming a holder prints the same text as streaming its address as const void*.
    EXPECT_EQ(address.str(), printed.str());
}

TEST_F(RefTest, SwapExchangesWithoutCounting)
{
    util::Ref<Counted> a = util::adopt(make("a"));
    util::Ref<Counted> b = util::adopt(make("b"));
    Counted* const first = a.get();
    // Unqualified, so argument-dependent lookup finds swap for util::Ref.
    swap(a, b);
    EXPECT_EQ(first, b);
    EXPECT_TRUE(journal.empty());
}

TEST_F(RefTest, AnObjectWhoseDeathDropsItsHolderIsDeletedOnce)
{
    // An object that holds a reference to itself through a member holder, as
    // a cycle would: resetting from outside reaches the member holder while
    // the first reset is still running.
    struct Cyclic : public util::RefCount {
        util::Ref<Cyclic> self;
        int* deaths;
        ~Cyclic() override { ++*deaths; }
    };
    int deaths = 0;
    Cyclic* cyclic = new Cyclic();
    cyclic->deaths = &deaths;
    // The self holder takes its own reference, so the count is 2.
    cyclic->self = util::retained(cyclic);
    // Dropping the creator's reference leaves only the self holder's, so the count is 1 and the
    // object lives.
    util::release(cyclic);
    EXPECT_EQ(0, deaths);
    // The holder being reset is a member of the object its reset deletes; deaths equals 1 shows
    // that destroying it inside that delete does not delete the object again.
    cyclic->self.reset();
    EXPECT_EQ(1, deaths);
}

using RefDeathTest = RefTest;

TEST_F(RefDeathTest, ReachingThroughAnEmptyHolderIsAContractViolation)
{
    util::Ref<Counted> empty;
    // Both operator-> and operator* assert on a null holder, with a message that contains "0 !=
    // m_object".
    EXPECT_DEATH(empty->getRefCount(), "0 != m_object");
    EXPECT_DEATH((*empty).getRefCount(), "0 != m_object");
}

}
