#ifndef AU_AUBASE_H
#define AU_AUBASE_H

// Effect side of our Audio Unit layer: the base classes an Audio Unit
// derives from. The dispatcher (ComponentDispatcher.h) turns a host's calls
// into calls on them; a subclass overrides what it handles and passes the
// rest to its base.
//
// Threads: render, parameter reads and writes and scheduled parameters may
// come on the audio thread and take no lock; the rest comes from the host's
// other threads and is serialised by the dispatcher. Parameter values are
// lock-free atomics; scheduled parameter changes may come from any number
// of threads at once.

#include "au/AUElement.h"
#include "au/AUIOElement.h"
#include "au/ComponentBase.h"

#include <atomic>
#include <memory>

class AUBase : public ComponentBase {
public:
    enum {
        // Channels a stream may have unless the subclass says fewer.
        kDefaultMaxChannels = 64,
        kDefaultMaxFramesPerSlice = 4096,
        // The most frames per slice a host may ask for.
        kMaxFramesPerSliceLimit = 1 << 20,
        // Scheduled parameter changes held for one render call.
        kMaxScheduledParameterEvents = 64
    };

    // One input and one output bus (the counts say whether each exists);
    // each starts with 2 channels of 32-bit float at 44100 Hz.
    AUBase(ComponentInstance instance, UInt32 numInputs, UInt32 numOutputs);
    ~AUBase() override;

    void PostConstructor() override;
    // Makes the scopes and elements; calling it again changes nothing.
    void CreateElements();
    AUElement* Globals();
    const AUElement* Globals() const;
    // Null for an element that does not exist.
    AUIOElement* Input(UInt32 element);
    AUIOElement* Output(UInt32 element);
    const AUIOElement* Output(UInt32 element) const;
    // Null for a scope or element that does not exist.
    AUElement* GetElement(AudioUnitScope scope, AudioUnitElement element);

    // Lifecycle, from the dispatcher. DoCleanup marks the instance
    // uninitialised, calls Cleanup and then frees the render memory.
    OSStatus DoInitialize();
    void DoCleanup();
    bool IsInitialized() const { return m_initialized.load(std::memory_order_acquire); }
    virtual OSStatus Initialize();
    virtual void Cleanup();
    virtual OSStatus Reset(AudioUnitScope scope, AudioUnitElement element);
    // Before uninitialising or closing, without the instance's lock:
    // StopRendering keeps render calls out until the next Initialize and
    // waits for those in progress; IsRenderingStopped, under the lock, says
    // whether they are still kept out and none is in progress. A subclass
    // that counts its render calls overrides both; the base keeps none out.
    virtual void StopRendering();
    virtual bool IsRenderingStopped() const;

    // Properties: the dispatcher asks the info first, hands GetProperty a
    // zeroed buffer of the reported size and refuses to set what is not
    // writable. SetProperty checks the size and the pointer itself.
    virtual OSStatus GetPropertyInfo(AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element,
                                     UInt32& outDataSize, Boolean& outWritable);
    virtual OSStatus GetProperty(AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element,
                                 void* outData);
    virtual OSStatus SetProperty(AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element,
                                 const void* inData, UInt32 inDataSize);

    // Parameters.
    virtual OSStatus GetParameterInfo(AudioUnitScope scope, AudioUnitParameterID id, AudioUnitParameterInfo& outInfo);
    // With a null outStrings only says whether the parameter has texts.
    virtual OSStatus GetParameterValueStrings(AudioUnitScope scope, AudioUnitParameterID id, CFArrayRef* outStrings);
    virtual OSStatus GetParameter(AudioUnitParameterID id, AudioUnitScope scope, AudioUnitElement element,
                                  AudioUnitParameterValue& outValue);
    virtual OSStatus SetParameter(AudioUnitParameterID id, AudioUnitScope scope, AudioUnitElement element,
                                  AudioUnitParameterValue value, UInt32 bufferOffset);
    // Keeps the changes for the next render call; all or none are taken.
    // paramErr when they do not fit beside the changes already waiting.
    OSStatus ScheduleParameters(const AudioUnitParameterEvent* events, UInt32 nEvents);

    // Saved state: the class-info dictionary with version, type, subtype,
    // manufacturer, the parameter data and a name.
    virtual OSStatus SaveState(CFPropertyListRef* outData);
    virtual OSStatus RestoreState(CFPropertyListRef data);

    // Views and capabilities.
    virtual UInt32 GetNumCustomUIComponents();
    virtual void GetUIComponentDescs(ComponentDescription* descriptions);
    virtual bool SupportsTail();
    virtual Float64 GetLatency();
    virtual Float64 GetTailTime();
    // The most channels a stream format may have.
    virtual UInt32 SupportedMaxChannels() const;

    UInt32 GetMaxFramesPerSlice() const { return m_maxFramesPerSlice; }
    // The sample rate of the output stream format.
    Float64 GetSampleRate() const;

    // Render, from the dispatcher: checks the buffers, pulls the input and
    // calls Render. A subclass that must know when a render call is in
    // progress wraps it.
    virtual OSStatus DoRender(AudioUnitRenderActionFlags& ioActionFlags, const AudioTimeStamp& inTimeStamp,
                              UInt32 inOutputBusNumber, UInt32 inNumberFrames, AudioBufferList& ioData);

protected:
    // Renders nFrames from the pulled input into the output; the silent
    // flag of the input is in ioActionFlags.
    virtual OSStatus Render(AudioUnitRenderActionFlags& ioActionFlags, const AudioTimeStamp& inTimeStamp,
                            UInt32 inNumberFrames, const AudioBufferList& input, AudioBufferList& output) = 0;
    virtual bool ProcessesInPlace() const;

    // The scheduled changes a render call applies, held from its start to
    // its end: those whose scheduling had ended when it began, in the order
    // they were scheduled. Changes scheduled meanwhile, or while another
    // render call holds its own, wait for a later render call.
    class ScheduledEvents {
    public:
        explicit ScheduledEvents(AUBase& unit);
        ScheduledEvents(const ScheduledEvents&) = delete;
        ScheduledEvents& operator=(const ScheduledEvents&) = delete;
        ~ScheduledEvents();
        // The render call may sort them in place.
        AudioUnitParameterEvent* Events() const { return m_events; }
        UInt32 Count() const { return m_count; }

    private:
        AUBase& m_unit;
        AudioUnitParameterEvent* m_events;
        UInt32 m_count;
    };
    // Slice lists made at initialisation, as many buffers as channels.
    AudioBufferList& SliceInput() { return *m_sliceInput; }
    AudioBufferList& SliceOutput() { return *m_sliceOutput; }

private:
    struct FreeDeleter {
        void operator()(void* p) const;
    };
    typedef std::unique_ptr<AudioBufferList, FreeDeleter> BufferListPointer;

    OSStatus SetStreamFormat(AudioUnitScope scope, AudioUnitElement element, const void* data, UInt32 size);
    void FreeRenderBuffers();
    OSStatus AllocateRenderBuffers();

    std::unique_ptr<AUElement> m_global;
    std::unique_ptr<AUIOElement> m_input;
    std::unique_ptr<AUIOElement> m_output;
    UInt32 m_numInputs;
    UInt32 m_numOutputs;
    std::atomic<bool> m_initialized;
    UInt32 m_maxFramesPerSlice;
    AURenderCallbackStruct m_renderCallback;
    // Render memory, made at initialisation.
    std::unique_ptr<float[]> m_inputStorage;
    BufferListPointer m_inputList;
    BufferListPointer m_sliceInput;
    BufferListPointer m_sliceOutput;
    UInt32 m_renderChannels;
    // Two banks of kMaxScheduledParameterEvents changes: hosts fill one
    // while a render call applies the other. m_eventState says which one
    // hosts fill, how many of its changes are taken and how many written,
    // and whether a render call holds the other (AUBase.cpp).
    std::unique_ptr<AudioUnitParameterEvent[]> m_events;
    std::atomic<UInt32> m_eventState;
};

#endif
