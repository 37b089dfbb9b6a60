#ifndef AU_AUDIOUNIT_H
#define AU_AUDIOUNIT_H

// Our Audio Unit layer, host side: the types a host and an effect exchange,
// the component manager that opens an instance through its entry function,
// and the calls a host makes on an open instance. The effect side (base
// classes and dispatcher) is in AUBase.h, AUEffectBase.h and
// ComponentDispatcher.h.
//
// A host:
//     AudioUnit unit;
//     OpenComponentWithEntry(entry, &description, &unit);     // entry: the plug-in's exported function
//     CAStreamBasicDescription format(48000.0, 2);            // non-interleaved 32-bit float
//     AudioUnitSetProperty(unit, kAudioUnitProperty_StreamFormat, kAudioUnitScope_Input, 0, &format, sizeof format);
//     AudioUnitSetProperty(unit, kAudioUnitProperty_StreamFormat, kAudioUnitScope_Output, 0, &format, sizeof format);
//     AURenderCallbackStruct input = {pullInput, state};      // fills the buffers it is given
//     AudioUnitSetProperty(unit, kAudioUnitProperty_SetRenderCallback, kAudioUnitScope_Input, 0, &input, sizeof input);
//     AudioUnitInitialize(unit);
//     AudioUnitRender(unit, &flags, &timeStamp, 0, nFrames, bufferList);   // one buffer per channel
//     AudioUnitGetProperty(unit, 64400 + n, kAudioUnitScope_Global, 0, &value, &size);
//     AudioUnitUninitialize(unit);
//     CloseComponent(unit);

#include "cf/CoreFoundation.h"

#include <cstddef>

// Status codes ---------------------------------------------------------------

enum {
    kAudioUnitErr_InvalidProperty = -10801,
    kAudioUnitErr_InvalidScope = -10802,
    kAudioUnitErr_InvalidElement = -10803,
    kAudioUnitErr_PropertyNotWritable = -10804,
    kAudioUnitErr_NoConnection = -10805,
    kAudioUnitErr_TooManyFramesToProcess = -10806,
    // A change that needs the instance uninitialised (stream format, slice length, input).
    kAudioUnitErr_Initialized = -10807,
    // The component could not be made or initialised for a reason other than memory.
    kAudioUnitErr_FailedInitialization = -10808,
    kAudioUnitErr_InvalidPropertyValue = -10851,
    // A call that cannot be made from where it was made: uninitialising or
    // closing an instance from inside its own render, which would wait for
    // itself, or rendering an instance while it renders.
    kAudioUnitErr_CannotDoInCurrentContext = -10863,
    kAudioUnitErr_Uninitialized = -10867,
    kAudioUnitErr_FormatNotSupported = -10868,
    kAudioUnitErr_InvalidParameter = -10878,
    // What a component answers for a selector it does not implement.
    componentNotImplementedErr = -3004
};

// What every call answers for an instance that has been closed.
enum : OSStatus {
    badComponentInstance = static_cast<OSStatus>(0x80008001)
};

// Scopes, elements, properties --------------------------------------------

typedef UInt32 AudioUnitPropertyID;
typedef UInt32 AudioUnitScope;
typedef UInt32 AudioUnitElement;
typedef UInt32 AudioUnitParameterID;
typedef Float32 AudioUnitParameterValue;

enum {
    kAudioUnitScope_Global = 0,
    kAudioUnitScope_Input = 1,
    kAudioUnitScope_Output = 2
};

enum {
    // CFPropertyListRef, global: the saved state (a dictionary); the reader releases it.
    kAudioUnitProperty_ClassInfo = 1,
    // CAStreamBasicDescription, input or output scope, element 0.
    kAudioUnitProperty_StreamFormat = 2,
    // UInt32, global: the most frames one render call may ask for.
    kAudioUnitProperty_MaximumFramesPerSlice = 3,
    // AURenderCallbackStruct, input scope, element 0: where the input comes from.
    kAudioUnitProperty_SetRenderCallback = 4,
    // UInt32, global: non-zero passes the input through unprocessed.
    kAudioUnitProperty_BypassEffect = 5,
    // AudioUnitParameterID array of a scope.
    kAudioUnitProperty_ParameterList = 6,
    // AudioUnitParameterInfo; the element is the parameter id. The reader
    // releases cfNameString when the flags say so.
    kAudioUnitProperty_ParameterInfo = 7,
    // CFArrayRef of CFStringRef; the element is the parameter id; the reader releases it.
    kAudioUnitProperty_ParameterValueStrings = 8,
    // ComponentDescription array, global: the Carbon view components.
    kAudioUnitProperty_GetUIComponentList = 9,
    // AudioUnitCocoaViewInfo, global; the reader releases its URL and class name.
    kAudioUnitProperty_CocoaUI = 31
};

// Render ---------------------------------------------------------------------

typedef UInt32 AudioUnitRenderActionFlags;

enum {
    // Set on a buffer that holds only silence, by whoever filled it.
    kAudioUnitRenderAction_OutputIsSilent = 0x10
};

struct AudioTimeStamp {
    Float64 mSampleTime;
    UInt64 mHostTime;
    UInt32 mFlags;
};

struct AudioBuffer {
    UInt32 mNumberChannels;
    UInt32 mDataByteSize;
    void* mData;
};

// A list of mNumberBuffers buffers; lists of more than one buffer are made
// in storage of AudioBufferListSize(n) bytes.
struct AudioBufferList {
    UInt32 mNumberBuffers;
    AudioBuffer mBuffers[1];
};

inline size_t AudioBufferListSize(UInt32 nBuffers)
{
    return offsetof(AudioBufferList, mBuffers) + (nBuffers > 0 ? nBuffers : 1) * sizeof(AudioBuffer);
}

typedef OSStatus (*AURenderCallback)(void* inRefCon, AudioUnitRenderActionFlags* ioActionFlags,
                                     const AudioTimeStamp* inTimeStamp, UInt32 inBusNumber, UInt32 inNumberFrames,
                                     AudioBufferList* ioData);

struct AURenderCallbackStruct {
    AURenderCallback inputProc;
    void* inputProcRefCon;
};

// Stream formats ---------------------------------------------------------------

typedef UInt32 AudioFormatID;
typedef UInt32 AudioFormatFlags;

enum {
    kAudioFormatLinearPCM = platform::four_char_code("lpcm")
};

enum {
    kAudioFormatFlagIsFloat = 1u << 0,
    kAudioFormatFlagIsBigEndian = 1u << 1,
    kAudioFormatFlagIsSignedInteger = 1u << 2,
    kAudioFormatFlagIsPacked = 1u << 3,
    kAudioFormatFlagIsNonInterleaved = 1u << 5
};

struct AudioStreamBasicDescription {
    Float64 mSampleRate;
    AudioFormatID mFormatID;
    AudioFormatFlags mFormatFlags;
    UInt32 mBytesPerPacket;
    UInt32 mFramesPerPacket;
    UInt32 mBytesPerFrame;
    UInt32 mChannelsPerFrame;
    UInt32 mBitsPerChannel;
    UInt32 mReserved;
};

// Parameters -------------------------------------------------------------------

typedef UInt32 AudioUnitParameterUnit;

enum {
    kAudioUnitParameterUnit_Generic = 0,
    kAudioUnitParameterUnit_Indexed = 1,
    kAudioUnitParameterUnit_Boolean = 2
};

typedef UInt32 AudioUnitParameterOptions;

enum : UInt32 {
    kAudioUnitParameterFlag_HasCFNameString = 0x00000010,
    kAudioUnitParameterFlag_CFNameRelease = 0x08000000,
    kAudioUnitParameterFlag_IsWritable = 0x40000000,
    kAudioUnitParameterFlag_IsReadable = 0x80000000
};

struct AudioUnitParameterInfo {
    char name[52];          // UTF-8, terminated
    CFStringRef cfNameString;
    AudioUnitParameterUnit unit;
    AudioUnitParameterValue minValue;
    AudioUnitParameterValue maxValue;
    AudioUnitParameterValue defaultValue;
    AudioUnitParameterOptions flags;
};

typedef UInt32 AUParameterEventType;

enum {
    kParameterEvent_Immediate = 1
};

// A value change at a frame offset inside the next render call.
struct AudioUnitParameterEvent {
    AudioUnitScope scope;
    AudioUnitElement element;
    AudioUnitParameterID parameter;
    AUParameterEventType eventType;
    UInt32 bufferOffset;
    AudioUnitParameterValue value;
};

// Views ------------------------------------------------------------------------

struct AudioUnitCocoaViewInfo {
    CFURLRef mCocoaAUViewBundleLocation;
    CFStringRef mCocoaAUViewClass[1];
};

struct ComponentDescription {
    OSType componentType;
    OSType componentSubType;
    OSType componentManufacturer;
    UInt32 componentFlags;
    UInt32 componentFlagsMask;
};

enum {
    kAudioUnitType_Effect = platform::four_char_code("aufx"),
    kAudioUnitCarbonViewComponentType = platform::four_char_code("auvw")
};

// Component manager ------------------------------------------------------------

// An instance is a handle that the component manager hands out, not a
// pointer to read through. A handle stays safe to pass after its instance
// closed: every call then answers badComponentInstance.
struct ComponentInstanceRecord;
typedef ComponentInstanceRecord* ComponentInstance;
typedef ComponentInstance AudioUnit;

// The host's address of one parameter of an instance.
struct AudioUnitParameter {
    AudioUnit mAudioUnit;
    AudioUnitParameterID mParameterID;
    AudioUnitScope mScope;
    AudioUnitElement mElement;
};

// Selectors of the calls an entry function receives.
enum {
    kComponentOpenSelect = -1,
    kComponentCloseSelect = -2,
    kComponentVersionSelect = -4,
    kAudioUnitInitializeSelect = 1,
    kAudioUnitUninitializeSelect = 2,
    kAudioUnitGetPropertyInfoSelect = 3,
    kAudioUnitGetPropertySelect = 4,
    kAudioUnitSetPropertySelect = 5,
    kAudioUnitGetParameterSelect = 6,
    kAudioUnitSetParameterSelect = 7,
    kAudioUnitResetSelect = 9,
    kAudioUnitScheduleParametersSelect = 10,
    kAudioUnitRenderSelect = 14
};

// One call into a component: the selector and a pointer to the selector's
// argument record below (none for close, version, initialise and
// uninitialise).
struct ComponentParameters {
    SInt16 what;
    void* arguments;
};

struct ComponentOpenArguments {
    ComponentInstance instance;
};
struct AudioUnitGetPropertyInfoArguments {
    AudioUnitPropertyID id;
    AudioUnitScope scope;
    AudioUnitElement element;
    UInt32* outDataSize;  // may be null
    Boolean* outWritable; // may be null
};
struct AudioUnitGetPropertyArguments {
    AudioUnitPropertyID id;
    AudioUnitScope scope;
    AudioUnitElement element;
    void* outData;
    UInt32* ioDataSize;
};
struct AudioUnitSetPropertyArguments {
    AudioUnitPropertyID id;
    AudioUnitScope scope;
    AudioUnitElement element;
    const void* inData;
    UInt32 inDataSize;
};
struct AudioUnitGetParameterArguments {
    AudioUnitParameterID id;
    AudioUnitScope scope;
    AudioUnitElement element;
    AudioUnitParameterValue* outValue;
};
struct AudioUnitSetParameterArguments {
    AudioUnitParameterID id;
    AudioUnitScope scope;
    AudioUnitElement element;
    AudioUnitParameterValue value;
    UInt32 bufferOffset;
};
struct AudioUnitScheduleParametersArguments {
    const AudioUnitParameterEvent* events;
    UInt32 nEvents;
};
struct AudioUnitResetArguments {
    AudioUnitScope scope;
    AudioUnitElement element;
};
struct AudioUnitRenderArguments {
    AudioUnitRenderActionFlags* ioActionFlags;
    const AudioTimeStamp* inTimeStamp;
    UInt32 inOutputBusNumber;
    UInt32 inNumberFrames;
    AudioBufferList* ioData;
};

// A component's exported entry function. The second argument is the
// instance's storage (null on open). An entry declared with a pointer to its
// own class as second argument is called through this type.
typedef OSStatus (*ComponentRoutine)(ComponentParameters* parameters, void* storage);

// Opens an instance of the component whose entry this is: the entry's open
// call makes the instance's storage. On failure *outInstance is null and
// the entry's status is returned (paramErr for a null argument).
OSStatus OpenComponentWithEntry(ComponentRoutine entry, const ComponentDescription* description,
                                ComponentInstance* outInstance);
// Sends the close call and forgets the instance and its parameter listener
// registrations, once the calls in progress on it have ended. Called from
// inside a call on the instance (a render's input callback), it would wait
// for that call: it answers kAudioUnitErr_CannotDoInCurrentContext instead.
OSStatus CloseComponent(ComponentInstance instance);
// The component's version, from its version call.
SInt32 GetComponentVersion(ComponentInstance instance);
OSStatus GetComponentInstanceDescription(ComponentInstance instance, ComponentDescription* outDescription);

// For a component's own use: its storage for this instance, and the lock
// that its dispatcher holds around the calls of the instance's main-thread
// life (initialise, uninitialise, reset, property access, close).
void SetComponentInstanceStorage(ComponentInstance instance, void* storage);
void* GetComponentInstanceStorage(ComponentInstance instance);
void LockComponentInstance(ComponentInstance instance);
void UnlockComponentInstance(ComponentInstance instance);

// Audio Unit calls ---------------------------------------------------------------

OSStatus AudioUnitInitialize(AudioUnit unit);
OSStatus AudioUnitUninitialize(AudioUnit unit);
OSStatus AudioUnitGetPropertyInfo(AudioUnit unit, AudioUnitPropertyID id, AudioUnitScope scope,
                                  AudioUnitElement element, UInt32* outDataSize, Boolean* outWritable);
// Writes the value when *ioDataSize is at least its size and stores the size
// written; with a null outData only the size is stored. A smaller buffer gets
// nothing and kAudioUnitErr_InvalidPropertyValue.
OSStatus AudioUnitGetProperty(AudioUnit unit, AudioUnitPropertyID id, AudioUnitScope scope,
                              AudioUnitElement element, void* outData, UInt32* ioDataSize);
OSStatus AudioUnitSetProperty(AudioUnit unit, AudioUnitPropertyID id, AudioUnitScope scope,
                              AudioUnitElement element, const void* inData, UInt32 inDataSize);
OSStatus AudioUnitGetParameter(AudioUnit unit, AudioUnitParameterID id, AudioUnitScope scope,
                               AudioUnitElement element, AudioUnitParameterValue* outValue);
OSStatus AudioUnitSetParameter(AudioUnit unit, AudioUnitParameterID id, AudioUnitScope scope,
                               AudioUnitElement element, AudioUnitParameterValue value, UInt32 bufferOffset);
// Changes at frame offsets of the next render call; called on the render thread.
OSStatus AudioUnitScheduleParameters(AudioUnit unit, const AudioUnitParameterEvent* events, UInt32 nEvents);
OSStatus AudioUnitReset(AudioUnit unit, AudioUnitScope scope, AudioUnitElement element);
// Renders nFrames into ioData, one buffer per channel of the output format.
// A buffer with null mData gets the instance's own memory.
OSStatus AudioUnitRender(AudioUnit unit, AudioUnitRenderActionFlags* ioActionFlags, const AudioTimeStamp* inTimeStamp,
                         UInt32 inOutputBusNumber, UInt32 inNumberFrames, AudioBufferList* ioData);

#endif
