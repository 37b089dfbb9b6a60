// GL contexts on NSOpenGL, CGL and Quartz Display Services.
//
// Sections: attribute translation and one platform context from a pixel
// format; robust creation (dropping attributes); the display error table;
// the two factories; construction, locks and the remaining operations.
//
// The AGL kind is not provided: a request for it fails like a pixel format
// that cannot be made, so every context that exists is an NSOpenGL one.
#include "ui/context.h"

#include "ui/autofade.h"
#include "util/assert.h"
#include "util/log.h"

#include "display/CGDirectDisplay.h"
#include "opengl/NSOpenGL.h"
#include "view/NSView.h"

#include <climits>
#include <memory>
#include <vector>

namespace ui {

// State kept beside the platform handle. The old mode and the requested size are used only when
// fullScreen is set; drawable contexts hold zeros here.
struct _ContextData {
    CFDictionaryRef oldDisplayMode;
    int width;
    int height;
    bool fullScreen;
};

namespace {

// The platform handle is stored as an untyped pointer; every context that exists holds an
// NSOpenGLContext.
NSOpenGLContext* ns_context(const NativeContext& context)
{
    return static_cast<NSOpenGLContext*>(context.context.ptr);
}

// Maps the tag of each known attribute to its NSOpenGL counterpart; the values of integer
// attributes are copied by the caller, unchanged.
NSOpenGLPixelFormatAttribute translate(PixelFormatAttribute attribute)
{
    switch (attribute) {
    case PIXEL_FORMAT_ATTRIBUTE_ACCELERATED:
        return NSOpenGLPFAAccelerated;
    case PIXEL_FORMAT_ATTRIBUTE_ALLOW_OFFLINE_RENDERERS:
        return NSOpenGLPFAAllowOfflineRenderers;
    case PIXEL_FORMAT_ATTRIBUTE_ALPHA_SIZE:
        return NSOpenGLPFAAlphaSize;
    case PIXEL_FORMAT_ATTRIBUTE_COLOR_SIZE:
        return NSOpenGLPFAColorSize;
    case PIXEL_FORMAT_ATTRIBUTE_DEPTH_SIZE:
        return NSOpenGLPFADepthSize;
    case PIXEL_FORMAT_ATTRIBUTE_DOUBLE_BUFFER:
        return NSOpenGLPFADoubleBuffer;
    case PIXEL_FORMAT_ATTRIBUTE_FULL_SCREEN:
        return NSOpenGLPFAFullScreen;
    case PIXEL_FORMAT_ATTRIBUTE_SAMPLE_BUFFERS:
        return NSOpenGLPFASampleBuffers;
    case PIXEL_FORMAT_ATTRIBUTE_SAMPLES:
        return NSOpenGLPFASamples;
    case PIXEL_FORMAT_ATTRIBUTE_STENCIL_SIZE:
        return NSOpenGLPFAStencilSize;
    case PIXEL_FORMAT_ATTRIBUTE_WINDOW:
        return NSOpenGLPFAWindow;
    default:
        UTIL_ASSERT(0);
    }
}

// One platform context from the format, or none after a warning.
NativeContext make_platform_context(NativeContextType type, const PixelFormat& format, const NativeContext* share)
{
    // A null pointer in the result is how every failure below is reported.
    NativeContext result = {{0}, type};
    const PixelFormatAttribute* attributes = format.getAttributes();
    unsigned int nAttributes = 0;
    bool fullScreen = false;
    // The list ends at 0, and an integer attribute is followed by its value, so the walk steps
    // over two words for it. For example, a flag, an integer attribute with its value, and the
    // terminator give nAttributes 3.
    while (0 != attributes[nAttributes]) {
        // Noted so that the screen mask can be appended below.
        fullScreen = fullScreen || PIXEL_FORMAT_ATTRIBUTE_FULL_SCREEN == attributes[nAttributes];
        nAttributes += PixelFormat::isInteger(attributes[nAttributes]) ? 2 : 1;
    }
    // The AGL kind fails here, with the same warning a failed pixel format gives, which lets
    // make_robust keep trying smaller formats.
    if (NATIVE_CONTEXT_TYPE_AGL == type) {
        UTIL_LOG(util::LOG_LEVEL_WARNING) << "Context: failed to create pixel format.";
        return result;
    }
    // Room for the screen mask and its value, and the terminator.
    std::vector<NSOpenGLPixelFormatAttribute> words(nAttributes + 3, 0);
    for (unsigned int iAttribute = 0; iAttribute < nAttributes; ++iAttribute) {
        const PixelFormatAttribute attribute = attributes[iAttribute];
        words[iAttribute] = translate(attribute);
        if (PixelFormat::isInteger(attribute)) {
            // The value must come before the end of the list.
            UTIL_ASSERT(iAttribute < nAttributes - 1);
            ++iAttribute;
            words[iAttribute] = attributes[iAttribute];
        }
    }
    if (fullScreen) {
        words[nAttributes] = NSOpenGLPFAScreenMask;
        // Limits the choice to renderers that can drive the main display.
        words[nAttributes + 1] = CGDisplayIDToOpenGLDisplayMask(CGMainDisplayID());
    }
    // The vector was filled with zeros, so the list ends right after the last word written,
    // whether or not the mask was added.
    NSOpenGLPixelFormat* pixelFormat = NSOpenGLPixelFormat::initWithAttributes(words.data());
    if (0 == pixelFormat) {
        UTIL_LOG(util::LOG_LEVEL_WARNING) << "Context: failed to create pixel format.";
        return result;
    }
    NSOpenGLContext* context =
        NSOpenGLContext::initWithFormat(pixelFormat, 0 != share ? ns_context(*share) : 0);
    // The pixel format is released whether or not the context was made.
    pixelFormat->release();
    if (0 == context) {
        UTIL_LOG(util::LOG_LEVEL_WARNING) << "Context: failed to create context.";
        return result;
    }
    result.context.ptr = context;
    return result;
}

// Tries the format, then the format without its last attribute, and so on
// down to the empty list.
NativeContext make_robust(NativeContextType type, const PixelFormat& format, const NativeContext* share)
{
    const PixelFormatAttribute* attributes = format.getAttributes();
    std::vector<unsigned int> starts;
    // Records where each attribute begins, so that dropping one also drops its value.
    for (unsigned int i = 0; i < format.getCount(); i += PixelFormat::isInteger(attributes[i]) ? 2 : 1) {
        starts.push_back(i);
    }
    // The copy includes the terminating 0, which leaves the list valid before anything is cut.
    std::vector<PixelFormatAttribute> words(attributes, attributes + format.getCount() + 1);
    std::size_t nLeft = starts.size();
    for (;;) {
        const NativeContext context = make_platform_context(type, PixelFormat(words.data()), share);
        // Stops on success, or once the empty list has also failed.
        if (0 != context.context.ptr || 0 == nLeft) {
            return context;
        }
        UTIL_LOG(util::LOG_LEVEL_INFO) << "Reducing pixel format requirements.";
        --nLeft;
        // Writing 0 at the start of the last remaining attribute ends the list there. For {A, B,
        // value, C, 0} the starts are {0, 1, 3}, so the tries are the full list, then {A, B,
        // value}, then {A}, then the empty list.
        words[starts[nLeft]] = static_cast<PixelFormatAttribute>(0);
    }
}

// Writes a warning for the listed display error codes; any other code logs nothing.
void log_display_error(const char* prefix, CGError error)
{
    const char* text = 0;
    switch (error) {
    case 1000:
        text = "A general failure occurred.";
        break;
    case 1001:
        text = "One or more of the parameters passed to a function were invalid."
               "  Check for NULL pointers.";
        break;
    case 1002:
        text = "The parameter representing a connection to the window server is "
               "invalid.";
        break;
    case 1003:
        text = "The CPSProcessSerNum or context identifier parameter is not valid.";
        break;
    case 1004:
        text = "The requested operation is inappropriate for the parameters passed "
               "in, or the current system state.";
        break;
    case 1005:
        text = "A parameter, typically a C string, is too long to be used without "
               "truncation.";
        break;
    case 1006:
        text = "Return value from obsolete function stubs present for binary "
               "compatability, but not normally called.";
        break;
    case 1007:
        text = "A parameter passed in has a value that is inappropriate, or which "
               "does not map to a useful operation value.";
        break;
    case 1008:
        text = "A data type or token was encountered that did not match the "
               "expected type or token.";
        break;
    case 1009:
        text = "An operation relative to a known point or coordinate could not be "
               "done, as there is no known point.";
        break;
    case 1010:
        text = "The requested operation is not valid for the parameters passed in, "
               "or the current system state.";
        break;
    case 1011:
        text = "The requested operation could not be completed as the indicated "
               "resources were not found.";
        break;
    case 1015:
        text = "The application being launched requires a newer version of Mac OS "
               "X.";
        break;
    case 1016:
        text = "Macintosh Manager is active, and this application is not permitted "
               "to run.";
        break;
    default:
        return;
    }
    UTIL_LOG(util::LOG_LEVEL_WARNING) << prefix << text;
}

void check_type(NativeContextType type)
{
    UTIL_ASSERT(NATIVE_CONTEXT_TYPE_AGL == type || NATIVE_CONTEXT_TYPE_NSOPENGL == type);
}

// Truncated toward zero; 0 for NaN, limits for what int cannot hold.
int to_int(double value)
{
    // NaN fails every comparison, so this branch takes both NaN and values at or below INT_MIN,
    // and value != value tells the two apart. For example, 1.9 gives 1, -1.9 gives -1, and 3e9
    // gives INT_MAX.
    if (!(value > INT_MIN)) {
        return value != value ? 0 : INT_MIN;
    }
    return value >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(value);
}

// Registered for each context in its constructor. The context's lock keeps update from running
// while another thread draws with it.
void display_reconfigured(CGDirectDisplayID, CGDisplayChangeSummaryFlags, void* data)
{
    UTIL_ASSERT(0 != data);
    Context* context = static_cast<Context*>(data);
    context->lock();
    context->update();
    context->unlock();
}

}

Context* Context::createDrawableContext(NativeContextType type, const PixelFormat& format, const NativePeer& peer,
                                        const Context* share)
{
    check_type(type);
    NativeContext context = make_robust(type, format, 0 != share ? share->m_context : 0);
    if (0 == context.context.ptr) {
        return 0;
    }
    // The platform context made above is released before returning null.
    if (NATIVE_PEER_TYPE_NSVIEW != peer.type) {
        // Only an AGL context attaches to other views, and there is none.
        UTIL_LOG(util::LOG_LEVEL_WARNING) << "Context: failed to set drawable.";
        ns_context(context)->release();
        return 0;
    }
    NSOpenGLContext* nsContext = ns_context(context);
    nsContext->setView(static_cast<NSView*>(peer.view.ptr));
    // Buffer swaps wait for the vertical retrace.
    const int swapInterval = 1;
    // A swap interval of 1 ties buffer swaps to the display refresh.
    nsContext->setValues(&swapInterval, NSOpenGLCPSwapInterval);
    // With fullScreen false, the width and height are read from the view rather than from these
    // zeros.
    const _ContextData data = {0, 0, 0, false};
    return new Context(data, context);
}

Context* Context::createFullScreenContext(NativeContextType type, const PixelFormat& format, int width, int height,
                                          int bitsPerPixel, const Context* share)
{
    check_type(type);
    UTIL_ASSERT(width >= 0);
    UTIL_ASSERT(height >= 0);
    const int bpp = bitsPerPixel;
    UTIL_ASSERT(bpp >= 0);
    const CGDirectDisplayID display = CGMainDisplayID();
    CFDictionaryRef best = CGDisplayBestModeForParameters(display, static_cast<std::size_t>(bpp),
                                                          static_cast<std::size_t>(width),
                                                          static_cast<std::size_t>(height), 0);
    // A best mode equal to the current one is treated as no suitable mode, and nothing is
    // captured.
    if (best == CGDisplayCurrentMode(display)) {
        UTIL_LOG(util::LOG_LEVEL_WARNING) << "Context: failed to find suitable display mode.";
        return 0;
    }
    CGError error = CGDisplayCapture(display);
    if (kCGErrorSuccess != error) {
        log_display_error("Context: ", error);
        return 0;
    }
    // Saved after the capture and before the switch; failures below use it, and so does the
    // destructor.
    CFDictionaryRef oldMode = CGDisplayCurrentMode(display);
    AutoFade fade(1.0f);
    error = CGDisplaySwitchToMode(display, best);
    if (kCGErrorSuccess != error) {
        log_display_error("Context: ", error);
        CGDisplayRelease(display);
        return 0;
    }
    // From here on, every failure undoes the steps in reverse: first the mode switch, then the
    // capture.
    NativeContext context = make_robust(type, format, 0 != share ? share->m_context : 0);
    if (0 == context.context.ptr) {
        CGDisplaySwitchToMode(display, oldMode);
        CGDisplayRelease(display);
        return 0;
    }
    if (!ns_context(context)->setFullScreen()) {
        // The format did not ask for full screen: the context would cover
        // nothing while the display stays captured.
        UTIL_LOG(util::LOG_LEVEL_WARNING) << "Context: failed to make context full screen.";
        ns_context(context)->release();
        CGDisplaySwitchToMode(display, oldMode);
        CGDisplayRelease(display);
        return 0;
    }
    // The old mode is kept so that the destructor can switch the display back.
    const _ContextData data = {oldMode, width, height, true};
    return new Context(data, context);
}

Context::Context(const _ContextData& data, const NativeContext& context)
    : m_data(new _ContextData(data))
    , m_context(new NativeContext(context))
{
    // The factories return null before reaching here, so a constructed context always has a
    // platform handle.
    UTIL_ASSERT(0 != context.context.ptr);
    // The callback is removed first thing in the destructor, so it never sees a context being torn
    // down.
    CGDisplayRegisterReconfigurationCallback(display_reconfigured, this);
}

Context::~Context()
{
    CGDisplayRemoveReconfigurationCallback(display_reconfigured, this);
    NSOpenGLContext* context = ns_context(*m_context);
    // Full-screen teardown restores the old mode, detaches the drawable and then gives up the
    // capture.
    if (m_data->fullScreen) {
        UTIL_ASSERT(0 != m_data->oldDisplayMode);
        AutoFade fade(1.0f);
        const CGDirectDisplayID display = CGMainDisplayID();
        CGDisplaySwitchToMode(display, m_data->oldDisplayMode);
        context->clearDrawable();
        CGDisplayRelease(display);
    }
    context->release();
    delete m_context;
    delete m_data;
}

void Context::lock()
{
    // The CGL lock is recursive, so nested lock and unlock pairs on one thread balance out.
    const CGLError status = CGLLockContext(ns_context(*m_context)->CGLContextObj());
    UTIL_ASSERT(kCGLNoError == status);
}

void Context::unlock()
{
    const CGLError status = CGLUnlockContext(ns_context(*m_context)->CGLContextObj());
    UTIL_ASSERT(kCGLNoError == status);
}

void Context::makeCurrentContext()
{
    ns_context(*m_context)->makeCurrentContext();
}

void Context::setCurrentContext(Context* context)
{
    if (0 == context) {
        NSOpenGLContext::clearCurrentContext();
    } else {
        context->makeCurrentContext();
    }
}

void Context::update()
{
    ns_context(*m_context)->update();
}

void Context::flushBuffer()
{
    ns_context(*m_context)->flushBuffer();
}

int Context::getWidth() const
{
    // This is the size that was asked for, not the size of the mode that was chosen.
    if (m_data->fullScreen) {
        return m_data->width;
    }
    NSView* view = ns_context(*m_context)->view();
    return 0 != view ? to_int(view->frame().size.width) : 0;
}

int Context::getHeight() const
{
    if (m_data->fullScreen) {
        return m_data->height;
    }
    NSView* view = ns_context(*m_context)->view();
    return 0 != view ? to_int(view->frame().size.height) : 0;
}

void Context::setSwapBounds(const Rectangle& bounds)
{
    const int height = getHeight();
    // The y value is measured from the bottom, as the view's height minus the top-left y; in a
    // 600-pixel-high view, y 100 is passed as 500.
    const int values[4] = {bounds.getX(), height - bounds.getY(), bounds.getWidth(), bounds.getHeight()};
    ns_context(*m_context)->setValues(values, NSOpenGLCPSwapRectangle);
}

Rectangle Context::getSwapBounds() const
{
    int values[4] = {0, 0, 0, 0};
    ns_context(*m_context)->getValues(values, NSOpenGLCPSwapRectangle);
    // Applies the same flip as setSwapBounds, so a value set there reads back unchanged while the
    // height stays the same.
    return Rectangle(values[0], getHeight() - values[1], values[2], values[3]);
}

void Context::setSwapBoundsEnabled(bool enabled)
{
    // The platform takes the switch as an integer, 1 or 0.
    const int value = enabled ? 1 : 0;
    ns_context(*m_context)->setValues(&value, NSOpenGLCPSwapRectangleEnable);
}

bool Context::isSwapBoundsEnabled() const
{
    int value = 0;
    ns_context(*m_context)->getValues(&value, NSOpenGLCPSwapRectangleEnable);
    return 0 != value;
}

}
