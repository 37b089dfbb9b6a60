/*
 * Backs Lock and RecursiveLock with the standard mutex types. Each lives in a heap block that the
 * owner allocates on construction and frees on destruction.
 */
#include "ui/lock.h"

#include <mutex>

namespace ui {

struct _LockData {
    std::mutex mutex;
};

struct _RecursiveLockData {
    std::recursive_mutex mutex;
};

Lock::Lock()
    : m_data(new _LockData)
{
}

Lock::~Lock()
{
    delete m_data;
}

void Lock::lock()
{
    m_data->mutex.lock();
}

void Lock::unlock()
{
    m_data->mutex.unlock();
}

RecursiveLock::RecursiveLock()
    : m_data(new _RecursiveLockData)
{
}

RecursiveLock::~RecursiveLock()
{
    delete m_data;
}

void RecursiveLock::lock()
{
    m_data->mutex.lock();
}

void RecursiveLock::unlock()
{
    m_data->mutex.unlock();
}

}
