/*
 * Scoped locking: the constructor locks the given Lock and the destructor unlocks it.
 */
#include "ui/lock.h"

namespace ui {

AutoLock::AutoLock(Lock& lock)
    : m_lock(lock)
{
    m_lock.lock();
}

AutoLock::~AutoLock()
{
    m_lock.unlock();
}

}
