#include "au/AudioUnitUtilities.h"

#include "au/instances.h"
#include "program/process.h"
#include "runloop/NSRunLoop.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <new>
#include <string>
#include <vector>

namespace {

using platform::current_thread_id;

bool same_parameter(const AudioUnitParameter& a, const AudioUnitParameter& b)
{
    return a.mAudioUnit == b.mAudioUnit && a.mParameterID == b.mParameterID && a.mScope == b.mScope
           && a.mElement == b.mElement;
}

struct Registration {
    void* object;
    AudioUnitParameter parameter;
    bool pending;
    AudioUnitParameterValue value;
    // On the run-loop clock; none yet at first, so the first change is due at once.
    NSTimeInterval lastDelivery;
};

}

// A listener is a Foundation object so that the calls queued on its run loop
// and its timer keep it alive until they have run or been dropped.
struct AUListenerBase : public NSObject {
    AUListenerBase(AUParameterListenerProc proc, void* refCon, NSRunLoop* runLoop, const char* mode,
                   NSTimeInterval interval)
        : m_proc(proc)
        , m_refCon(refCon)
        , m_runLoop(runLoop)
        , m_mode(mode)
        , m_interval(interval)
    {
    }

    // Marks the registrations that hear of a change and queues a delivery on
    // the run loop unless one is queued already.
    void changed(AUParameterListenerRef sender, void* sendingObject, const AudioUnitParameter& parameter,
                 AudioUnitParameterValue value);
    // On the run loop's thread: tells every registration whose change is due,
    // then sets the timer for the next one that is not. An exception from
    // the callback goes on to whoever runs the loop, and the changes still
    // waiting are delivered on the loop's next turn.
    void deliver();
    // Under m_mutex.
    void queueDelivery();
    bool isPending() const;
    void dispose();
    void drop(AudioUnit unit);
    OSStatus add(void* object, const AudioUnitParameter& parameter);

    static void timerFired(id self, id timer);

    const AUParameterListenerProc m_proc;
    void* const m_refCon;
    NSRunLoop* const m_runLoop;
    const std::string m_mode;
    const NSTimeInterval m_interval;

    std::mutex m_mutex;
    std::condition_variable m_idle;
    std::vector<Registration> m_registrations;
    bool m_disposed = false;
    bool m_deliveryQueued = false;
    NSTimer* m_timer = nullptr;
    NSTimeInterval m_timerDate = 0;
    // The thread inside the callback, or 0.
    long m_callingThread = 0;

private:
    ~AUListenerBase() override {}
};

namespace {

// Every listener not yet disposed. Not counted: disposal removes a listener
// before it gives up its creator's reference.
struct Registry {
    std::mutex mutex;
    std::vector<AUListenerBase*> listeners;
};

Registry& registry()
{
    static Registry* instance = new Registry;
    return *instance;
}

// A counted hold on a listener for a queued call: the run loop may drop the
// call without making it (its thread ends), and the hold goes with it.
class Hold {
public:
    explicit Hold(AUListenerBase* listener)
        : m_listener(listener)
    {
        m_listener->retain();
    }
    Hold(const Hold& other)
        : m_listener(other.m_listener)
    {
        m_listener->retain();
    }
    Hold& operator=(const Hold&) = delete;
    ~Hold() { m_listener->release(); }
    AUListenerBase* get() const { return m_listener; }

private:
    AUListenerBase* m_listener;
};

// The mark of a callback in progress, made with the listener's lock let go
// and taken off under it again however the callback ends, so that a
// disposal waiting on another thread goes on.
class Calling {
public:
    Calling(AUListenerBase& listener, std::unique_lock<std::mutex>& lock)
        : m_listener(listener)
        , m_lock(lock)
    {
        m_listener.m_callingThread = current_thread_id();
        m_lock.unlock();
    }
    Calling(const Calling&) = delete;
    Calling& operator=(const Calling&) = delete;
    ~Calling()
    {
        m_lock.lock();
        m_listener.m_callingThread = 0;
        m_listener.m_idle.notify_all();
    }

private:
    AUListenerBase& m_listener;
    std::unique_lock<std::mutex>& m_lock;
};

}

void AUListenerBase::changed(AUParameterListenerRef sender, void* sendingObject,
                             const AudioUnitParameter& parameter, AudioUnitParameterValue value)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Disposal takes a listener out of the registry before it marks it
    // disposed, and changes reach only the listeners in the registry.
    if (m_disposed) {
        platform::fail("AUParameterSet: a disposed parameter listener is still registered.");
    }
    bool marked = false;
    for (Registration& registration : m_registrations) {
        if (!same_parameter(registration.parameter, parameter)) {
            continue;
        }
        if (sender == this && (!sendingObject || sendingObject == registration.object)) {
            continue;
        }
        registration.pending = true;
        registration.value = value;
        marked = true;
    }
    if (marked) {
        queueDelivery();
    }
}

void AUListenerBase::queueDelivery()
{
    if (m_deliveryQueued) {
        return;
    }
    Hold hold(this);
    m_runLoop->performBlock([hold]() { hold.get()->deliver(); }, m_mode.c_str());
    // Only once queued: a queue that could not take it leaves the next
    // change to try again. The delivery clears it under the lock held here.
    m_deliveryQueued = true;
}

bool AUListenerBase::isPending() const
{
    return std::any_of(m_registrations.begin(), m_registrations.end(),
                       [](const Registration& r) { return r.pending; });
}

void AUListenerBase::deliver()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_deliveryQueued = false;
    for (;;) {
        if (m_disposed) {
            return;
        }
        // Looked for again after every callback, which may have changed the
        // registrations.
        const NSTimeInterval now = RunLoopClock::now();
        auto due = std::find_if(m_registrations.begin(), m_registrations.end(), [this, now](const Registration& r) {
            return r.pending && r.lastDelivery + m_interval <= now;
        });
        if (due == m_registrations.end()) {
            break;
        }
        due->pending = false;
        due->lastDelivery = now;
        void* const object = due->object;
        const AudioUnitParameter parameter = due->parameter;
        const AudioUnitParameterValue value = due->value;
        try {
            const Calling calling(*this, lock);
            m_proc(m_refCon, object, &parameter, value);
        } catch (...) {
            if (!m_disposed && isPending()) {
                queueDelivery();
            }
            throw;
        }
    }
    NSTimeInterval next = std::numeric_limits<double>::infinity();
    for (const Registration& registration : m_registrations) {
        if (registration.pending) {
            next = std::min(next, registration.lastDelivery + m_interval);
        }
    }
    NSTimer* stale = nullptr;
    NSTimer* fresh = nullptr;
    if (std::isinf(next)) {
        std::swap(stale, m_timer);
    } else if (!m_timer || m_timerDate != next) {
        stale = m_timer;
        // The timer holds this listener until it has fired or is invalidated.
        m_timer = fresh = new NSTimer(NSDate{next}, 0, this, &AUListenerBase::timerFired, nullptr, false);
        m_timerDate = next;
    }
    lock.unlock();
    // Outside the lock: an invalidated timer lets go of this listener. A
    // disposal meanwhile invalidates the fresh timer, which the run loop then
    // refuses.
    if (fresh) {
        m_runLoop->addTimer(fresh, m_mode.c_str());
    }
    if (stale) {
        stale->invalidate();
        stale->release();
    }
}

void AUListenerBase::timerFired(id self, id)
{
    static_cast<AUListenerBase*>(self)->deliver();
}

void AUListenerBase::dispose()
{
    {
        Registry& all = registry();
        std::lock_guard<std::mutex> lock(all.mutex);
        all.listeners.erase(std::remove(all.listeners.begin(), all.listeners.end(), this), all.listeners.end());
    }
    NSTimer* timer = nullptr;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_disposed = true;
        m_registrations.clear();
        std::swap(timer, m_timer);
        // A callback on this thread is the caller itself; one on another
        // thread is waited for.
        const long self = current_thread_id();
        m_idle.wait(lock, [this, self]() { return m_callingThread == 0 || m_callingThread == self; });
    }
    if (timer) {
        timer->invalidate();
        timer->release();
    }
    release();
}

void AUListenerBase::drop(AudioUnit unit)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_registrations.erase(std::remove_if(m_registrations.begin(), m_registrations.end(),
                                         [unit](const Registration& r) { return r.parameter.mAudioUnit == unit; }),
                          m_registrations.end());
}

OSStatus AUListenerBase::add(void* object, const AudioUnitParameter& parameter)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const Registration& registration : m_registrations) {
        if (registration.object == object && same_parameter(registration.parameter, parameter)) {
            return noErr;
        }
    }
    m_registrations.push_back(
        Registration{object, parameter, false, 0.0f, -std::numeric_limits<double>::infinity()});
    return noErr;
}

void platform::drop_parameter_listeners(AudioUnit unit)
{
    Registry& all = registry();
    std::lock_guard<std::mutex> lock(all.mutex);
    for (AUListenerBase* listener : all.listeners) {
        listener->drop(unit);
    }
}

OSStatus AUListenerCreate(AUParameterListenerProc inProc, void* inRefCon, CFRunLoopRef inRunLoop,
                          CFStringRef inRunLoopMode, Float32 inNotificationInterval,
                          AUParameterListenerRef* outListener)
{
    if (!outListener) {
        return paramErr;
    }
    *outListener = nullptr;
    const char* mode = inRunLoopMode ? CFStringGetCStringPtr(inRunLoopMode, kCFStringEncodingUTF8) : nullptr;
    if (!inProc || !inRunLoop || !mode) {
        return paramErr;
    }
    const NSTimeInterval interval = inNotificationInterval >= 0 ? inNotificationInterval : 0;
    AUListenerBase* listener =
        new (std::nothrow) AUListenerBase(inProc, inRefCon, platform::ns_run_loop(inRunLoop), mode, interval);
    if (!listener) {
        return memFullErr;
    }
    Registry& all = registry();
    std::lock_guard<std::mutex> lock(all.mutex);
    all.listeners.push_back(listener);
    *outListener = listener;
    return noErr;
}

OSStatus AUListenerDispose(AUParameterListenerRef inListener)
{
    if (!inListener) {
        return paramErr;
    }
    inListener->dispose();
    return noErr;
}

OSStatus AUListenerAddParameter(AUParameterListenerRef inListener, void* inObject,
                                const AudioUnitParameter* inParameter)
{
    if (!inListener || !inParameter) {
        return paramErr;
    }
    // Checked under the registry's lock, which a closing instance takes to
    // drop its registrations after it was marked closed: a registration
    // either sees the instance closed or is dropped with the others.
    Registry& all = registry();
    std::lock_guard<std::mutex> lock(all.mutex);
    if (!platform::is_component_instance_open(inParameter->mAudioUnit)) {
        return badComponentInstance;
    }
    return inListener->add(inObject, *inParameter);
}

OSStatus AUParameterSet(AUParameterListenerRef inSendingListener, void* inSendingObject,
                        const AudioUnitParameter* inParameter, AudioUnitParameterValue inValue,
                        UInt32 inBufferOffsetInFrames)
{
    if (!inParameter) {
        return paramErr;
    }
    const AudioUnitParameter parameter = *inParameter;
    OSStatus result = AudioUnitSetParameter(parameter.mAudioUnit, parameter.mParameterID, parameter.mScope,
                                            parameter.mElement, inValue, inBufferOffsetInFrames);
    if (result != noErr) {
        return result;
    }
    // The instance may have changed the value on its way in (a clamp).
    AudioUnitParameterValue value = inValue;
    AudioUnitGetParameter(parameter.mAudioUnit, parameter.mParameterID, parameter.mScope, parameter.mElement, &value);
    Registry& all = registry();
    std::lock_guard<std::mutex> lock(all.mutex);
    for (AUListenerBase* listener : all.listeners) {
        listener->changed(inSendingListener, inSendingObject, parameter, value);
    }
    return noErr;
}
