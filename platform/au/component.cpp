#include "au/AudioUnit.h"
#include "au/instances.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

// An instance handle is not a pointer: it names a slot of the instance table
// and the generation of the instance that the slot held when it was opened.
// Slots are never freed, only reused with a new generation, so a handle kept
// after its instance closed (a view's controller outlives its instance) finds
// a slot that answers badComponentInstance instead of freed memory. Looking a
// handle up reads atomics only: render calls take no lock. A close waits for
// the calls in progress, so that a call that found the instance open never
// reaches it deleted; a close from inside one of them is refused, since it
// would wait for itself.

static_assert(sizeof(void*) == 8, "an instance handle packs a slot index and a generation");

struct ComponentInstanceRecord {
    // Odd while an instance is open in the slot, even while it is free (0 for
    // a slot never used). A handle carries the odd value of its instance, so
    // a value that names a free slot is never taken for an open one.
    std::atomic<uint32_t> generation{0};
    std::atomic<ComponentRoutine> entry{nullptr};
    std::atomic<void*> storage{nullptr};
    // Calls through a handle of this slot that have not returned.
    std::atomic<uint32_t> calls{0};
    // Read and written under the table's mutex.
    ComponentDescription description{};
    std::mutex mutex;
};

namespace {

constexpr uint32_t SLOTS_PER_CHUNK = 64;
constexpr uint32_t MAX_CHUNKS = 1024;

// Chunks are published once and never freed; the array itself is constant
// initialised, so it is ready before any static constructor runs.
std::atomic<ComponentInstanceRecord*> s_chunks[MAX_CHUNKS];

struct Table {
    std::mutex mutex;
    uint32_t nSlots = 0;
    std::vector<uint32_t> freeSlots;
};

Table& table()
{
    static Table* instance = new Table;
    return *instance;
}

ComponentInstanceRecord* slot_at(uint32_t index)
{
    if (index >= SLOTS_PER_CHUNK * MAX_CHUNKS) {
        return nullptr;
    }
    ComponentInstanceRecord* chunk = s_chunks[index / SLOTS_PER_CHUNK].load(std::memory_order_acquire);
    return chunk ? &chunk[index % SLOTS_PER_CHUNK] : nullptr;
}

uint32_t handle_index(ComponentInstance instance)
{
    return static_cast<uint32_t>((reinterpret_cast<uintptr_t>(instance) >> 32) - 1);
}

uint32_t handle_generation(ComponentInstance instance)
{
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(instance));
}

ComponentInstance make_handle(uint32_t index, uint32_t generation)
{
    return reinterpret_cast<ComponentInstance>((static_cast<uintptr_t>(index) + 1) << 32 | generation);
}

// The slot of a handle, whatever its generation; null for a value that names
// no slot.
ComponentInstanceRecord* find_slot(ComponentInstance instance)
{
    return instance ? slot_at(handle_index(instance)) : nullptr;
}

// True for the generation of an open instance.
bool is_open_generation(uint32_t generation)
{
    return 0 != (generation & 1);
}

// The slot of an open instance, or null.
ComponentInstanceRecord* find_open(ComponentInstance instance)
{
    ComponentInstanceRecord* slot = find_slot(instance);
    const uint32_t generation = handle_generation(instance);
    if (!slot || !is_open_generation(generation) || slot->generation.load(std::memory_order_acquire) != generation) {
        return nullptr;
    }
    return slot;
}

// A free slot with its next (odd) generation, under the table's mutex.
bool take_slot(Table& t, uint32_t* index)
{
    if (!t.freeSlots.empty()) {
        *index = t.freeSlots.back();
        t.freeSlots.pop_back();
        return true;
    }
    if (t.nSlots >= SLOTS_PER_CHUNK * MAX_CHUNKS) {
        return false;
    }
    std::atomic<ComponentInstanceRecord*>& chunk = s_chunks[t.nSlots / SLOTS_PER_CHUNK];
    if (!chunk.load(std::memory_order_relaxed)) {
        ComponentInstanceRecord* records = new (std::nothrow) ComponentInstanceRecord[SLOTS_PER_CHUNK];
        if (!records) {
            return false;
        }
        chunk.store(records, std::memory_order_release);
    }
    *index = t.nSlots++;
    return true;
}

// The generation after this one: from open to closed or back. A closed
// generation that wraps to 0 skips it, so 0 stays "never used".
uint32_t next_generation(uint32_t generation)
{
    return generation + 1 == 0 ? 2 : generation + 1;
}

void advance_generation(ComponentInstanceRecord& slot)
{
    slot.generation.store(next_generation(slot.generation.load(std::memory_order_relaxed)),
                          std::memory_order_release);
}

// The calls in progress on this thread, innermost first, each a frame on
// the calling stack: a render's input callback may call its instance again.
// Initial-exec, so that the audio thread's first call takes no memory for it.
struct CallFrame {
    ComponentInstance instance;
    const CallFrame* outer;
};

thread_local const CallFrame* t_calls __attribute__((tls_model("initial-exec"))) = nullptr;

class CallScope {
public:
    explicit CallScope(ComponentInstance instance)
        : m_frame{instance, t_calls}
    {
        t_calls = &m_frame;
    }
    CallScope(const CallScope&) = delete;
    CallScope& operator=(const CallScope&) = delete;
    ~CallScope() { t_calls = m_frame.outer; }

private:
    const CallFrame m_frame;
};

bool is_in_call_on_this_thread(ComponentInstance instance)
{
    for (const CallFrame* frame = t_calls; frame; frame = frame->outer) {
        if (frame->instance == instance) {
            return true;
        }
    }
    return false;
}

// A call through a handle of the slot, counted until it returns, however it
// returns: the component's code and the host's callbacks it runs may throw,
// and a close waits until no call is counted.
class CallCount {
public:
    explicit CallCount(ComponentInstanceRecord& slot)
        : m_slot(slot)
    {
        m_slot.calls.fetch_add(1);
    }
    CallCount(const CallCount&) = delete;
    CallCount& operator=(const CallCount&) = delete;
    ~CallCount() { m_slot.calls.fetch_sub(1); }

private:
    ComponentInstanceRecord& m_slot;
};

void release_slot(uint32_t index)
{
    ComponentInstanceRecord& slot = *slot_at(index);
    slot.storage.store(nullptr, std::memory_order_relaxed);
    slot.entry.store(nullptr, std::memory_order_relaxed);
    Table& t = table();
    std::lock_guard<std::mutex> lock(t.mutex);
    t.freeSlots.push_back(index);
}

// Gives a slot back to the table when its scope ends, unless cancelled; for
// an open that failed, its instance is marked closed first.
class SlotRelease {
public:
    SlotRelease(uint32_t index, bool closes)
        : m_index(index)
        , m_closes(closes)
        , m_cancelled(false)
    {
    }
    SlotRelease(const SlotRelease&) = delete;
    SlotRelease& operator=(const SlotRelease&) = delete;
    ~SlotRelease()
    {
        if (m_cancelled) {
            return;
        }
        if (m_closes) {
            advance_generation(*slot_at(m_index));
        }
        release_slot(m_index);
    }
    void cancel() { m_cancelled = true; }

private:
    const uint32_t m_index;
    const bool m_closes;
    bool m_cancelled;
};

OSStatus call(ComponentInstance instance, SInt16 what, void* arguments)
{
    if (!instance) {
        return paramErr;
    }
    ComponentInstanceRecord* slot = find_slot(instance);
    const uint32_t generation = handle_generation(instance);
    if (!slot || !is_open_generation(generation)) {
        return badComponentInstance;
    }
    // Counted before the generation is read, both in one total order with
    // a close's change of the generation and its reading of the count: the
    // close either sees this call or this call sees the instance closed.
    const CallCount count(*slot);
    if (slot->generation.load() != generation) {
        return badComponentInstance;
    }
    const CallScope scope(instance);
    ComponentParameters parameters = {what, arguments};
    return slot->entry.load(std::memory_order_acquire)(&parameters, slot->storage.load(std::memory_order_acquire));
}

}

bool platform::is_component_instance_open(ComponentInstance instance)
{
    return find_open(instance) != nullptr;
}

OSStatus OpenComponentWithEntry(ComponentRoutine entry, const ComponentDescription* description,
                                ComponentInstance* outInstance)
{
    if (!outInstance) {
        return paramErr;
    }
    *outInstance = nullptr;
    if (!entry || !description) {
        return paramErr;
    }
    uint32_t index = 0;
    ComponentInstance instance;
    {
        Table& t = table();
        std::lock_guard<std::mutex> lock(t.mutex);
        if (!take_slot(t, &index)) {
            return memFullErr;
        }
        ComponentInstanceRecord& slot = *slot_at(index);
        slot.description = *description;
        slot.entry.store(entry, std::memory_order_relaxed);
        slot.storage.store(nullptr, std::memory_order_relaxed);
        advance_generation(slot);
        instance = make_handle(index, slot.generation.load(std::memory_order_relaxed));
    }
    // The slot goes back unless the component opens, also when its entry
    // throws.
    SlotRelease release(index, true);
    ComponentOpenArguments arguments = {instance};
    ComponentParameters parameters = {kComponentOpenSelect, &arguments};
    const OSStatus result = entry(&parameters, nullptr);
    if (result != noErr) {
        return result;
    }
    release.cancel();
    *outInstance = instance;
    return noErr;
}

OSStatus CloseComponent(ComponentInstance instance)
{
    if (!instance) {
        return paramErr;
    }
    ComponentInstanceRecord* slot = find_slot(instance);
    if (find_open(instance) && is_in_call_on_this_thread(instance)) {
        return kAudioUnitErr_CannotDoInCurrentContext;
    }
    // Closed first, so that no new call reaches the instance while the
    // component deletes it; the close call itself goes to the entry directly.
    // Of two closes at once, one wins; the other finds the instance closed.
    uint32_t generation = handle_generation(instance);
    if (!slot || !is_open_generation(generation)
        || !slot->generation.compare_exchange_strong(generation, next_generation(generation))) {
        return badComponentInstance;
    }
    // Calls that found the instance open are let finish: a render call
    // ends within one buffer.
    while (0 != slot->calls.load()) {
        std::this_thread::yield();
    }
    void* storage = slot->storage.load(std::memory_order_acquire);
    ComponentRoutine entry = slot->entry.load(std::memory_order_acquire);
    // The instance is closed whatever its entry does, a throw included.
    const SlotRelease release(handle_index(instance), false);
    platform::drop_parameter_listeners(instance);
    ComponentParameters parameters = {kComponentCloseSelect, nullptr};
    return entry(&parameters, storage);
}

SInt32 GetComponentVersion(ComponentInstance instance)
{
    return call(instance, kComponentVersionSelect, nullptr);
}

OSStatus GetComponentInstanceDescription(ComponentInstance instance, ComponentDescription* outDescription)
{
    if (!instance || !outDescription) {
        return paramErr;
    }
    ComponentInstanceRecord* slot = find_open(instance);
    if (!slot) {
        return badComponentInstance;
    }
    Table& t = table();
    std::lock_guard<std::mutex> lock(t.mutex);
    *outDescription = slot->description;
    return noErr;
}

void SetComponentInstanceStorage(ComponentInstance instance, void* storage)
{
    if (ComponentInstanceRecord* slot = find_open(instance)) {
        slot->storage.store(storage, std::memory_order_release);
    }
}

void* GetComponentInstanceStorage(ComponentInstance instance)
{
    ComponentInstanceRecord* slot = find_open(instance);
    return slot ? slot->storage.load(std::memory_order_acquire) : nullptr;
}

// The component's own lock: its close call takes it after the instance was
// marked closed, so these find the slot whatever its generation.
void LockComponentInstance(ComponentInstance instance)
{
    find_slot(instance)->mutex.lock();
}

void UnlockComponentInstance(ComponentInstance instance)
{
    find_slot(instance)->mutex.unlock();
}

OSStatus AudioUnitInitialize(AudioUnit unit)
{
    return call(unit, kAudioUnitInitializeSelect, nullptr);
}

OSStatus AudioUnitUninitialize(AudioUnit unit)
{
    return call(unit, kAudioUnitUninitializeSelect, nullptr);
}

OSStatus AudioUnitGetPropertyInfo(AudioUnit unit, AudioUnitPropertyID id, AudioUnitScope scope,
                                  AudioUnitElement element, UInt32* outDataSize, Boolean* outWritable)
{
    AudioUnitGetPropertyInfoArguments arguments = {id, scope, element, outDataSize, outWritable};
    return call(unit, kAudioUnitGetPropertyInfoSelect, &arguments);
}

OSStatus AudioUnitGetProperty(AudioUnit unit, AudioUnitPropertyID id, AudioUnitScope scope,
                              AudioUnitElement element, void* outData, UInt32* ioDataSize)
{
    AudioUnitGetPropertyArguments arguments = {id, scope, element, outData, ioDataSize};
    return call(unit, kAudioUnitGetPropertySelect, &arguments);
}

OSStatus AudioUnitSetProperty(AudioUnit unit, AudioUnitPropertyID id, AudioUnitScope scope,
                              AudioUnitElement element, const void* inData, UInt32 inDataSize)
{
    AudioUnitSetPropertyArguments arguments = {id, scope, element, inData, inDataSize};
    return call(unit, kAudioUnitSetPropertySelect, &arguments);
}

OSStatus AudioUnitGetParameter(AudioUnit unit, AudioUnitParameterID id, AudioUnitScope scope,
                               AudioUnitElement element, AudioUnitParameterValue* outValue)
{
    AudioUnitGetParameterArguments arguments = {id, scope, element, outValue};
    return call(unit, kAudioUnitGetParameterSelect, &arguments);
}

OSStatus AudioUnitSetParameter(AudioUnit unit, AudioUnitParameterID id, AudioUnitScope scope,
                               AudioUnitElement element, AudioUnitParameterValue value, UInt32 bufferOffset)
{
    AudioUnitSetParameterArguments arguments = {id, scope, element, value, bufferOffset};
    return call(unit, kAudioUnitSetParameterSelect, &arguments);
}

OSStatus AudioUnitScheduleParameters(AudioUnit unit, const AudioUnitParameterEvent* events, UInt32 nEvents)
{
    AudioUnitScheduleParametersArguments arguments = {events, nEvents};
    return call(unit, kAudioUnitScheduleParametersSelect, &arguments);
}

OSStatus AudioUnitReset(AudioUnit unit, AudioUnitScope scope, AudioUnitElement element)
{
    AudioUnitResetArguments arguments = {scope, element};
    return call(unit, kAudioUnitResetSelect, &arguments);
}

OSStatus AudioUnitRender(AudioUnit unit, AudioUnitRenderActionFlags* ioActionFlags, const AudioTimeStamp* inTimeStamp,
                         UInt32 inOutputBusNumber, UInt32 inNumberFrames, AudioBufferList* ioData)
{
    AudioUnitRenderArguments arguments = {ioActionFlags, inTimeStamp, inOutputBusNumber, inNumberFrames, ioData};
    return call(unit, kAudioUnitRenderSelect, &arguments);
}
