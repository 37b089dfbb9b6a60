/*
 * Tests util::RefCount together with the container helpers it is tested alongside: ListenerList,
 * Vector and AutoFree. RefCount starts at 1, and decrRef only counts down; util::release deletes
 * at zero, and deletion tells each registered ReferenceListener. The RefCountTest fixture points
 * the global g_events at a per-test log for the duration of one test. Probe, Watcher, Closer and
 * Tracked append to that log. The ListenerList tests log to local vectors through Recorder and
 * Actor, whose scripts add, remove or re-fire while a notification is under way. Death tests pin
 * down the asserted preconditions and their messages.
 */
#include "util/autofree.h"
#include "util/listenerlist.h"
#include "util/refcount.h"
#include "util/vector.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Non-null only between a RefCountTest's SetUp and TearDown; the probes, watchers, closers and
// tracked objects log through it.
std::vector<std::string>* g_events = 0;

class Probe : public util::RefCount {
public:
    explicit Probe(const char* name)
        : m_name(name)
    {
    }
    // Logs only while a fixture has set g_events, so a Probe destroyed outside one logs nothing.
    ~Probe() override
    {
        if (g_events) {
            g_events->push_back(std::string("deleted ") + m_name);
        }
    }
    const char* m_name;
};

class Watcher : public util::ReferenceListener {
public:
    explicit Watcher(const char* name)
        : m_name(name)
    {
    }
    // Logs each notification. It dereferences g_events without a check, so it may only be told
    // inside the fixture.
    void removeReferences(const util::RefCount*) override { g_events->push_back(std::string("removed ") + m_name); }
    const char* m_name;
};

class RefCountTest : public ::testing::Test {
protected:
    // Points the global log at this test's vector, and TearDown clears it so no object logs into a
    // vector that is gone.
    void SetUp() override { g_events = &m_events; }
    void TearDown() override { g_events = 0; }
    std::vector<std::string> m_events;
};

TEST_F(RefCountTest, CountsFromOneAndNeverDeletesItself)
{
    Probe* probe = new Probe("p");
    EXPECT_EQ(1, probe->getRefCount());
    EXPECT_EQ(2, probe->incrRef());
    EXPECT_EQ(1, probe->decrRef());
    // decrRef returns the new count, here 0, but leaves the object alive.
    EXPECT_EQ(0, probe->decrRef());
    EXPECT_TRUE(m_events.empty()) << "decrRef must leave deleting to the caller";
    // Deleting is the caller's job and is allowed only at count 0; ContractViolations shows that
    // destroying at a nonzero count asserts.
    delete probe;
    EXPECT_EQ(std::vector<std::string>{"deleted p"}, m_events);
}

TEST_F(RefCountTest, ReleaseDeletesOnlyAtZero)
{
    Probe* probe = new Probe("p");
    // Traced: the count goes 1 → 2 here, release gives 1, retain gives 2, and the two releases
    // reach 0, which deletes.
    probe->incrRef(__FILE__);
    EXPECT_EQ(1, util::release(probe));
    EXPECT_TRUE(m_events.empty());
    EXPECT_EQ(2, util::retain(probe));
    util::release(probe);
    util::release(probe);
    EXPECT_EQ(std::vector<std::string>{"deleted p"}, m_events);
}

TEST_F(RefCountTest, DeathTellsEachListenerOnceInOrder)
{
    Probe* probe = new Probe("p");
    Watcher a("a"), b("b");
    probe->addReferenceListener(&a);
    probe->addReferenceListener(&b);
    // a is registered twice but told once, in the order of its first registration.
    probe->addReferenceListener(&a);
    EXPECT_TRUE(probe->isReferenceListener(&a));
    // Brings the count to 0 first, because the destructor asserts that it is 0.
    probe->decrRef();
    delete probe;
    // The base destructor runs after the derived one.
    EXPECT_EQ((std::vector<std::string>{"deleted p", "removed a", "removed b"}), m_events);
}

TEST_F(RefCountTest, RemovedListenerIsNotTold)
{
    Probe* probe = new Probe("p");
    Watcher a("a");
    probe->addReferenceListener(&a);
    probe->removeReferenceListener(&a);
    EXPECT_FALSE(probe->isReferenceListener(&a));
    // The count goes from 1 to 0, so the object is deleted, and a, already removed, is not told.
    util::release(probe);
    EXPECT_EQ(std::vector<std::string>{"deleted p"}, m_events);
}

// A reference listener that, when told, removes or adds the listeners named
// in its script ("-b" removes b, "+d" adds d) with the dying object.
class Closer : public util::ReferenceListener {
public:
    // Registers itself in the shared map by name so that scripts can refer to it.
    Closer(const char* name, std::map<std::string, Closer*>* everyone)
        : m_name(name)
        , m_everyone(everyone)
    {
        (*everyone)[name] = this;
    }
    // Logs its name, then applies each script step to the dying object; the const_cast is needed
    // because the listener receives a const pointer.
    void removeReferences(const util::RefCount* object) override
    {
        g_events->push_back(m_name);
        util::RefCount* dying = const_cast<util::RefCount*>(object);
        for (const std::string& step : m_script) {
            // substr(1) drops the '+' or '-'; at throws for a name that is not registered.
            Closer* other = m_everyone->at(step.substr(1));
            if ('-' == step[0]) {
                dying->removeReferenceListener(other);
            } else {
                dying->addReferenceListener(other);
            }
        }
    }
    const char* m_name;
    std::vector<std::string> m_script;
    std::map<std::string, Closer*>* m_everyone;
};

// A script's closer removes itself from the dying panel; another may remove
// a closer that was told already or one that was not: each listener
// registered when the object dies is told once, in order, unless it was
// removed before its turn, and a listener that registers meanwhile is not
// told. With a newcomer registered, the list runs on past the listeners the
// telling started with: a walk whose end moves back when the newcomer leaves,
// or fails to move back when one of them leaves, then tells the wrong ones
// instead of stopping at the list's end.
TEST_F(RefCountTest, DeathTellsEachListenerOnceWhileTheyRemoveThemselvesOrOthers)
{
    const struct {
        const char* what;
        std::map<std::string, std::vector<std::string>> scripts;
        std::vector<std::string> told;
    } cases[] = {
        {"nobody removes anybody", {}, {"a", "b", "c"}},
        {"the first removes itself", {{"a", {"-a"}}}, {"a", "b", "c"}},
        {"the middle one removes itself", {{"b", {"-b"}}}, {"a", "b", "c"}},
        {"every one removes itself", {{"a", {"-a"}}, {"b", {"-b"}}, {"c", {"-c"}}}, {"a", "b", "c"}},
        {"one removes a listener told before it", {{"b", {"-a"}}}, {"a", "b", "c"}},
        {"one removes a listener after it", {{"a", {"-b"}}}, {"a", "c"}},
        {"one removes itself and the last", {{"a", {"-a", "-c"}}}, {"a", "b"}},
        {"one removes itself and registers again", {{"a", {"-a", "+a"}}}, {"a", "b", "c"}},
        {"one registers a newcomer", {{"b", {"+d"}}}, {"a", "b", "c"}},
        {"one registers itself twice and removes itself once", {{"a", {"+a", "+a", "-a"}}}, {"a", "b", "c"}},
        {"one registers a newcomer and removes it again", {{"b", {"+d", "-d"}}}, {"a", "b", "c"}},
        {"one registers a newcomer and removes a listener told before it", {{"b", {"+d", "-a"}}}, {"a", "b", "c"}},
        {"one registers a newcomer and removes the last listener", {{"a", {"+d", "-c"}}}, {"a", "b"}},
    };
    // Each case builds fresh closers and a fresh map, so no registration or script carries over.
    for (const auto& c : cases) {
        m_events.clear();
        std::map<std::string, Closer*> everyone;
        // The third closer is cc because c names the current case.
        Closer a("a", &everyone), b("b", &everyone), cc("c", &everyone), d("d", &everyone);
        for (const auto& script : c.scripts) {
            everyone.at(script.first)->m_script = script.second;
        }
        Probe* probe = new Probe("p");
        probe->addReferenceListener(&a);
        probe->addReferenceListener(&b);
        probe->addReferenceListener(&cc);
        // The count goes from 1 to 0, which deletes the probe and tells its listeners, logged
        // after "deleted p".
        util::release(probe);
        std::vector<std::string> expected{"deleted p"};
        expected.insert(expected.end(), c.told.begin(), c.told.end());
        EXPECT_EQ(expected, m_events) << c.what;
    }
}

// The holder's protocol, as every setter of a counted reference writes it.
struct Holder {
    util::RefCount* m_held = 0;
    // The early return matters because this setter drops the old reference before taking the new
    // one. Setting the held object again from a count of 1 would otherwise delete it and then
    // increment freed memory.
    void set(util::RefCount* object)
    {
        if (object == m_held) {
            return;
        }
        // Deletes here because decrRef reports 0 but never deletes the object itself.
        if (m_held && 0 == m_held->decrRef(__FILE__)) {
            delete m_held;
        }
        m_held = object;
        if (m_held) {
            m_held->incrRef(__FILE__);
        }
    }
};

TEST_F(RefCountTest, HolderProtocolHandsOverOwnership)
{
    Holder holder;
    Probe* probe = new Probe("p");
    // Traced: new gives 1 and set gives 2; the second set is a no-op; dropping the creator's
    // reference gives 1; set(0) reaches 0 and deletes.
    holder.set(probe);
    EXPECT_EQ(2, probe->getRefCount());
    holder.set(probe);
    EXPECT_EQ(2, probe->getRefCount()) << "the same pointer changes no count";
    probe->decrRef(__FILE__);
    holder.set(0);
    EXPECT_EQ(std::vector<std::string>{"deleted p"}, m_events);
}

using RefCountDeathTest = RefCountTest;

TEST_F(RefCountDeathTest, ContractViolations)
{
    // A second decrRef from 0 breaks the m_count > 0 precondition.
    EXPECT_DEATH(
        {
            Probe probe("p");
            probe.decrRef();
            probe.decrRef();
        },
        "Assertion failed: \\(m_count > 0\\), function decrRef, file refcount.cpp, line [0-9]+\\.");
    // A stack object destroyed at count 1 trips the destructor's check, so it must be counted down
    // to 0 before it goes out of scope.
    EXPECT_DEATH({ Probe probe("p"); }, "\\(0 == m_count\\), function ~RefCount");
    // retain and release both assert on a null pointer.
    EXPECT_DEATH(util::retain(0), "\\(0 != obj\\), function retain");
    EXPECT_DEATH(util::release(0), "\\(0 != obj\\), function release");
}

struct Listener {
    virtual ~Listener() {}
    virtual void notify() = 0;
};

struct Source {
    util::ListenerList<Listener> m_list;
    // Calls notify on each registered listener through a member-function pointer.
    void fire() { m_list.notify(&Listener::notify); }
};

struct Recorder : Listener {
    Recorder(const char* name, std::vector<std::string>* log, Source* source = 0)
        : m_name(name)
        , m_log(log)
        , m_source(source)
    {
    }
    // With a source set, the recorder removes itself in the middle of the source's walk.
    void notify() override
    {
        m_log->push_back(m_name);
        if (m_source) {
            m_source->m_list.removeListener(this);
        }
    }
    const char* m_name;
    std::vector<std::string>* m_log;
    Source* m_source;
};

TEST(ListenerList, CountsRegistrations)
{
    std::vector<std::string> log;
    Source source;
    Recorder a("a", &log);
    source.m_list.addListener(&a);
    // Registrations are counted: the second add does not make the listener told twice, but it
    // takes a second remove to drop it.
    source.m_list.addListener(&a);
    source.fire();
    EXPECT_EQ(std::vector<std::string>{"a"}, log) << "a listener registered twice is told once";
    source.m_list.removeListener(&a);
    EXPECT_TRUE(source.m_list.containsListener(&a));
    source.m_list.removeListener(&a);
    EXPECT_FALSE(source.m_list.containsListener(&a));
    // Removing a listener that is no longer registered asserts.
    EXPECT_DEATH(source.m_list.removeListener(&a), "Assertion failed: \\(0\\), function removeListener");
    EXPECT_DEATH(source.m_list.addListener(0), "\\(0 != listener\\)");
    EXPECT_DEATH(source.m_list.removeListener(0), "\\(0 != listener\\)");
}

TEST(ListenerList, RemovingFromTheMiddleKeepsOrderAndSelfRemovalSkipsNoOther)
{
    std::vector<std::string> log;
    Source source;
    Recorder a("a", &log), c("c", &log);
    Recorder b("b", &log, &source);
    source.m_list.addListener(&a);
    source.m_list.addListener(&b);
    source.m_list.addListener(&c);
    source.fire();
    // b removes itself; c, which moved into its place, is still told.
    EXPECT_EQ((std::vector<std::string>{"a", "b", "c"}), log);
    log.clear();
    // b's removal lasts, so the next walk tells only a and c.
    source.fire();
    EXPECT_EQ((std::vector<std::string>{"a", "c"}), log);
}

// A listener that, when told, adds or removes listeners of the source ("-b",
// "+d"), or has the source tell everyone again ("!") once.
struct Actor : Listener {
    Actor(const char* name, std::vector<std::string>* log, Source* source, std::map<std::string, Actor*>* everyone)
        : m_name(name)
        , m_log(log)
        , m_source(source)
        , m_everyone(everyone)
    {
        (*everyone)[name] = this;
    }
    // Copies the script and clears it before running it, so a nested fire ("!") that tells this
    // actor again does not repeat the steps. Each script therefore runs once.
    void notify() override
    {
        m_log->push_back(m_name);
        const std::vector<std::string> script = m_script;
        m_script.clear();
        for (const std::string& step : script) {
            if ("!" == step) {
                m_source->fire();
            } else if ('-' == step[0]) {
                m_source->m_list.removeListener(m_everyone->at(step.substr(1)));
            } else {
                m_source->m_list.addListener(m_everyone->at(step.substr(1)));
            }
        }
    }
    const char* m_name;
    std::vector<std::string>* m_log;
    Source* m_source;
    std::map<std::string, Actor*>* m_everyone;
    std::vector<std::string> m_script;
};

// An event source's walk: whoever a listener removes, every listener still
// registered at its turn is told, once; a listener added meanwhile is told
// in the same walk, and a newcomer that removes itself skips none after it;
// a walk inside a walk leaves the outer one right.
TEST(ListenerList, EveryListenerStillRegisteredIsToldWhateverTheOthersRemove)
{
    // Traced "a walk inside removes the listener the outer walk tells next": a fires an inner walk
    // that tells a (its script now empty), b, and c, and c removes b. The outer walk then skips
    // the removed b and tells c. Unlike RefCount's deathbed list, a newcomer here is told in the
    // same walk.
    const struct {
        const char* what;
        std::map<std::string, std::vector<std::string>> scripts;
        std::vector<std::string> told;
    } cases[] = {
        {"the first removes itself", {{"a", {"-a"}}}, {"a", "b", "c"}},
        {"every one removes itself", {{"a", {"-a"}}, {"b", {"-b"}}, {"c", {"-c"}}}, {"a", "b", "c"}},
        {"one removes a listener told before it", {{"b", {"-a"}}}, {"a", "b", "c"}},
        {"one removes the listener after it", {{"a", {"-b"}}}, {"a", "c"}},
        {"one removes everyone", {{"b", {"-a", "-b", "-c"}}}, {"a", "b"}},
        {"one adds a newcomer", {{"b", {"+d"}}}, {"a", "b", "c", "d"}},
        {"one has everyone told again and then removes itself",
         {{"a", {"!", "-a"}}},
         {"a", "a", "b", "c", "b", "c"}},
        {"a walk inside removes a listener", {{"a", {"!"}}, {"b", {"-a"}}}, {"a", "a", "b", "c", "b", "c"}},
        {"a walk inside removes the listener the outer walk tells next",
         {{"a", {"!"}}, {"c", {"-b"}}},
         {"a", "a", "b", "c", "c"}},
        {"a newcomer removes itself and the newcomer after it is told", {{"a", {"+d", "+e"}}, {"d", {"-d"}}},
         {"a", "b", "c", "d", "e"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> log;
        std::map<std::string, Actor*> everyone;
        Source source;
        Actor a("a", &log, &source, &everyone), b("b", &log, &source, &everyone);
        // The third actor is cc because c names the current case.
        Actor cc("c", &log, &source, &everyone), d("d", &log, &source, &everyone), e("e", &log, &source, &everyone);
        for (const auto& script : c.scripts) {
            everyone.at(script.first)->m_script = script.second;
        }
        source.m_list.addListener(&a);
        source.m_list.addListener(&b);
        source.m_list.addListener(&cc);
        source.fire();
        EXPECT_EQ(c.told, log) << c.what;
    }
}

TEST(ListenerList, CountAndIndexSeeEachListenerOnceInRegistrationOrder)
{
    std::vector<std::string> log;
    util::ListenerList<Listener> list;
    Recorder a("a", &log), b("b", &log), c("c", &log);
    EXPECT_EQ(0u, list.count());
    list.addListener(&b);
    list.addListener(&a);
    list.addListener(&b);
    list.addListener(&c);
    // The duplicate b counts once, and indices follow the order of first registration.
    ASSERT_EQ(3u, list.count());
    EXPECT_EQ(&b, list.at(0));
    EXPECT_EQ(&a, list.at(1));
    EXPECT_EQ(&c, list.at(2));
    list.removeListener(&a);
    ASSERT_EQ(2u, list.count());
    // Removing a shifts c down into index 1.
    EXPECT_EQ(&c, list.at(1));
    // at asserts on an index at or beyond the count.
    EXPECT_DEATH(list.at(2), "Assertion failed: \\(index < count\\(\\)\\), function at");
}

TEST(Vector, AppendIndexResize)
{
    util::Vector<int> v;
    // The fields are public; an empty vector has no storage at all.
    EXPECT_EQ(0u, v.m_size);
    EXPECT_EQ(nullptr, v.m_data);
    v.append(7);
    v.append(8);
    // Growing pads the new slots with zero for int, as the loop below checks.
    v.resize(5);
    ASSERT_EQ(5u, v.m_size);
    EXPECT_EQ(7, v[0]);
    EXPECT_EQ(8, v[1]);
    for (unsigned int i = 2; i < 5; ++i) {
        EXPECT_EQ(0, v[i]);
    }
    // The copy owns separate storage, so writing to it leaves v unchanged.
    util::Vector<int> copy(v);
    copy[0] = 1;
    EXPECT_EQ(7, v[0]);
    v = copy;
    // Through a reference, so that the compiler does not flag the
    // self-assignment the test means to make.
    const util::Vector<int>& self = v;
    // Self-assignment must keep the contents; v[0] is still 1 from the copy.
    v = self;
    EXPECT_EQ(1, v[0]);
    EXPECT_DEATH(v[5], "\\(0 <= index && index < m_size\\)");
    // append asserts when its argument lies inside the vector's own storage, as v[1] does.
    EXPECT_DEATH(v.append(v[1]), "Assertion failed: \\(&t \\+ 1 <= m_data \\|\\| m_data \\+ m_size <= &t\\), function append");
    // Shrinking to 0 returns to the empty state with null data.
    v.resize(0);
    EXPECT_EQ(0u, v.m_size);
    EXPECT_EQ(nullptr, v.m_data);
}

struct Tracked {
    // Logs the id without checking g_events, so it may only be destroyed inside the fixture.
    ~Tracked() { g_events->push_back("deleted " + std::to_string(m_id)); }
    int m_id = 0;
};

TEST_F(RefCountTest, AutoFreeDeletesObjectsAndArraysLastFirst)
{
    {
        // The second argument chooses delete[] over delete.
        util::AutoFree<Tracked> single(new Tracked{}, false);
        Tracked* array = new Tracked[3];
        for (int i = 0; i < 3; ++i) {
            array[i].m_id = i + 1;
        }
        util::AutoFree<Tracked> many(array, true);
        util::AutoFree<Tracked> none(0, false);
    }
    // Locals are destroyed in reverse order. none frees nothing, many runs delete[], which
    // destroys elements 3, 2, 1, and single deletes id 0.
    EXPECT_EQ((std::vector<std::string>{"deleted 3", "deleted 2", "deleted 1", "deleted 0"}), m_events);
}

}
