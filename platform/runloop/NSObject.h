#ifndef PLATFORM_RUNLOOP_NSOBJECT_H
#define PLATFORM_RUNLOOP_NSOBJECT_H

#include <atomic>

// The small part of the Foundation object model that the toolkit relies on:
// retain counting, target-and-selector calls and the hand-off to the main
// thread. Objects are plain C++ objects with an atomic retain count.

class NSObject;
typedef NSObject* id;

// A selector is the method that a target runs for a timer or a hand-off: a
// function given the target and the argument.
typedef void (*SEL)(id self, id argument);

class NSObject {
public:
    // A new object has retain count 1, owned by its creator.
    NSObject();
    NSObject(const NSObject&) = delete;
    NSObject& operator=(const NSObject&) = delete;

    id retain();
    // Deletes the object when the count reaches 0.
    void release();
    // Hands one of the caller's retains to the innermost autorelease pool of
    // the calling thread, which releases it when it is drained. Without a
    // pool the object is leaked, with a warning, as Foundation does.
    id autorelease();
    int retainCount() const;

    // Calls selector(this, argument) on the main thread, from the main run
    // loop in any of its modes. With waitUntilDone the caller blocks until
    // the call has returned; on the main thread itself the call is then made
    // at once. Without it the call is queued behind whatever the main run
    // loop is doing. This object and the argument are retained until the
    // call has been made. A selector that throws hands its exception to
    // whoever runs the main run loop; the call counts as made.
    void performSelectorOnMainThread(SEL selector, id argument, bool waitUntilDone);

    // Initialises an instance that its class's alloc made: the instance, or
    // null when it cannot be initialised (it has been released then).
    // NSObject's own gives the instance.
    virtual id init();

protected:
    virtual ~NSObject();

private:
    std::atomic<int> m_retainCount;
};

// A boxed plain value. Only the pointer type "^v" is known here.
class NSValue : public NSObject {
public:
    NSValue(const void* bytes, const char* objCType);
    void getValue(void* buffer) const;

private:
    void* m_pointer;
};

#endif
