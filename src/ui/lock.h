#ifndef UI_LOCK_H
#define UI_LOCK_H

namespace ui {

struct _LockData;
struct _RecursiveLockData;

// A mutex for any thread. Not recursive: a thread that locks it twice
// without unlocking deadlocks.
class Lock {
public:
    Lock();
    ~Lock();

    void lock();
    void unlock();

private:
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

    _LockData* m_data;
};

// A mutex that the holding thread may lock again; it unlocks as often.
class RecursiveLock {
public:
    RecursiveLock();
    ~RecursiveLock();

    void lock();
    void unlock();

private:
    RecursiveLock(const RecursiveLock&) = delete;
    RecursiveLock& operator=(const RecursiveLock&) = delete;

    _RecursiveLockData* m_data;
};

// Holds a Lock for its scope.
class AutoLock {
public:
    explicit AutoLock(Lock& lock);
    ~AutoLock();

private:
    AutoLock(const AutoLock&) = delete;
    AutoLock& operator=(const AutoLock&) = delete;

    Lock& m_lock;
};

}

#endif
