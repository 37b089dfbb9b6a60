// Foundation self-check: exercises the counted-object model and the log line
// end to end, so a fresh machine shows at once that the build works.
#include "util/log.h"
#include "util/refcount.h"

#include <cstdio>

namespace {

class Watcher : public util::ReferenceListener {
public:
    void removeReferences(const util::RefCount*) override { m_told = true; }
    bool m_told = false;
};

}

int main()
{
    util::RefCount* object = new util::RefCount();
    Watcher watcher;
    object->addReferenceListener(&watcher);
    util::retain(object);
    util::release(object);
    util::release(object);
    UTIL_LOG(util::LOG_LEVEL_INFO) << "selfcheck: reference listener told: " << (watcher.m_told ? "yes" : "no");
    printf("%s\n", watcher.m_told ? "selfcheck passed" : "selfcheck FAILED");
    return watcher.m_told ? 0 : 1;
}
