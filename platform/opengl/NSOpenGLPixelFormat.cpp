/*
 * Turns a zero-terminated attribute list into a pixel format backed by one EGL config of the
 * shared display. initWithAttributes records the request for the test hooks and parses it into a
 * Request. It refuses the request when a hook, an unknown attribute or the screen mask rules it
 * out, then has choose rank every config. The winning config's own sizes are copied into
 * NSOpenGLPixelFormatData, which the format owns and getValues reads back.
 */
#include "opengl/NSOpenGL.h"

#include "display/CGDirectDisplay.h"
#include "opengl/glstate.h"

#include <EGL/eglext.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <tuple>

namespace {

// What the list asks for. With no attributes given, it asks for 24 colour bits (8 each of red,
// green and blue) and 8 of alpha.
struct Request {
    int colorSize = 24;
    int alphaSize = 8;
    int depthSize = 0;
    int stencilSize = 0;
    int samples = 0;
    bool fullScreen = false;
    // Kept apart from the mask itself because a given mask of 0 must refuse every display, while
    // no mask refuses none.
    bool hasScreenMask = false;
    unsigned screenMask = 0;
};

// The attributes followed by one value word. parse keeps the same set in its own switch, and the
// two must agree or a value would be read as an attribute.
bool takes_value(NSOpenGLPixelFormatAttribute attribute)
{
    switch (attribute) {
    case NSOpenGLPFAColorSize:
    case NSOpenGLPFAAlphaSize:
    case NSOpenGLPFADepthSize:
    case NSOpenGLPFAStencilSize:
    case NSOpenGLPFASampleBuffers:
    case NSOpenGLPFASamples:
    case NSOpenGLPFAScreenMask:
        return true;
    default:
        return false;
    }
}

// Words before the terminator, each value after its attribute.
std::size_t list_length(const NSOpenGLPixelFormatAttribute* attributes)
{
    std::size_t length = 0;
    while (0 != attributes[length]) {
        // Example: {ColorSize, 24, DoubleBuffer, 0} gives 0 + 2 = 2, then 2 + 1 = 3 words.
        length += takes_value(attributes[length]) ? 2 : 1;
    }
    return length;
}

// Reads the list, each value after its attribute; false for an attribute
// this renderer does not know. `names` receives the attributes alone.
bool parse(const NSOpenGLPixelFormatAttribute* attributes, Request* request,
           std::vector<NSOpenGLPixelFormatAttribute>* names)
{
    // Held until the loop ends, so SampleBuffers may come before or after Samples in the list.
    int sampleBuffers = 0;
    for (std::size_t i = 0; 0 != attributes[i]; ++i) {
        const NSOpenGLPixelFormatAttribute attribute = attributes[i];
        names->push_back(attribute);
        switch (attribute) {
        case NSOpenGLPFADoubleBuffer:
        case NSOpenGLPFAAccelerated:
        case NSOpenGLPFAWindow:
        case NSOpenGLPFAAllowOfflineRenderers:
            // Every format has these, so they are accepted and change nothing.
            break;
        case NSOpenGLPFAFullScreen:
            request->fullScreen = true;
            break;
        case NSOpenGLPFAColorSize:
        case NSOpenGLPFAAlphaSize:
        case NSOpenGLPFADepthSize:
        case NSOpenGLPFAStencilSize:
        case NSOpenGLPFASampleBuffers:
        case NSOpenGLPFASamples:
        case NSOpenGLPFAScreenMask: {
            // The value is the next word; the loop's own ++i then steps past it.
            const NSOpenGLPixelFormatAttribute word = attributes[++i];
            // Words above INT_MAX are clamped, so a huge size stays a huge positive request
            // instead of turning negative. The screen mask keeps the raw word.
            const int value = static_cast<int>(std::min<NSOpenGLPixelFormatAttribute>(word, INT_MAX));
            switch (attribute) {
            case NSOpenGLPFAColorSize:
                request->colorSize = value;
                break;
            case NSOpenGLPFAAlphaSize:
                request->alphaSize = value;
                break;
            case NSOpenGLPFADepthSize:
                request->depthSize = value;
                break;
            case NSOpenGLPFAStencilSize:
                request->stencilSize = value;
                break;
            case NSOpenGLPFASampleBuffers:
                sampleBuffers = value;
                break;
            case NSOpenGLPFASamples:
                request->samples = value;
                break;
            // Only NSOpenGLPFAScreenMask reaches here.
            default:
                request->hasScreenMask = true;
                request->screenMask = word;
                break;
            }
            break;
        }
        // Any attribute outside the known set makes initWithAttributes return null.
        default:
            return false;
        }
    }
    // A sample buffer asked for without a count still demands multisampling. {SampleBuffers, 1}
    // alone makes 1 sample the floor.
    if (sampleBuffers > 0 && 0 == request->samples) {
        request->samples = 1;
    }
    return true;
}

// When EGL cannot answer, eglGetError is called to clear its pending error so it does not surface
// in a later call's report.
EGLint config_attribute(EGLDisplay display, EGLConfig config, EGLint attribute, EGLint fallback)
{
    EGLint value = fallback;
    if (!eglGetConfigAttrib(display, config, attribute, &value)) {
        eglGetError();
        return fallback;
    }
    return value;
}

// The closest colour, alpha and depth sizes, then the smallest stencil and
// sample counts that are large enough.
bool choose(const Request& request, NSOpenGLPixelFormatData* chosen)
{
    EGLDisplay display = glstate::display();
    if (EGL_NO_DISPLAY == display) {
        return false;
    }
    EGLint count = 0;
    // The first call only counts the configs. The second call may report fewer, so the vector is
    // cut to that number.
    if (!eglGetConfigs(display, 0, 0, &count) || count <= 0) {
        return false;
    }
    std::vector<EGLConfig> configs(static_cast<std::size_t>(count));
    eglGetConfigs(display, configs.data(), count, &count);
    configs.resize(static_cast<std::size_t>(std::max<EGLint>(count, 0)));
    bool found = false;
    std::tuple<long, long, long, long, long> best;
    for (EGLConfig config : configs) {
        // Only configs that back pbuffers, render desktop GL and store fixed-point colour qualify.
        // When EGL cannot report the component type, the fallback counts the config as
        // fixed-point.
        if (!(config_attribute(display, config, EGL_SURFACE_TYPE, 0) & EGL_PBUFFER_BIT)
            || !(config_attribute(display, config, EGL_RENDERABLE_TYPE, 0) & EGL_OPENGL_BIT)
            || EGL_COLOR_COMPONENT_TYPE_FIXED_EXT
                   != config_attribute(display, config, EGL_COLOR_COMPONENT_TYPE_EXT,
                                       EGL_COLOR_COMPONENT_TYPE_FIXED_EXT)) {
            continue;
        }
        NSOpenGLPixelFormatData candidate;
        candidate.config = config;
        candidate.colorSize = config_attribute(display, config, EGL_RED_SIZE, 0)
                              + config_attribute(display, config, EGL_GREEN_SIZE, 0)
                              + config_attribute(display, config, EGL_BLUE_SIZE, 0);
        candidate.alphaSize = config_attribute(display, config, EGL_ALPHA_SIZE, 0);
        candidate.depthSize = config_attribute(display, config, EGL_DEPTH_SIZE, 0);
        candidate.stencilSize = config_attribute(display, config, EGL_STENCIL_SIZE, 0);
        candidate.samples = config_attribute(display, config, EGL_SAMPLES, 0);
        // Stencil and samples are floors: a config below either is dropped outright.
        if (candidate.stencilSize < request.stencilSize || candidate.samples < request.samples) {
            continue;
        }
        // Tuples compare left to right, so colour distance decides first, then alpha, then depth,
        // then the smaller stencil and sample counts. Example: asking for colour 24, alpha 8,
        // depth 16, a 24/8/24 config (key 0,0,8) beats a 30/8/16 one (key 6,0,0).
        const std::tuple<long, long, long, long, long> key(
            std::labs(candidate.colorSize - request.colorSize), std::labs(candidate.alphaSize - request.alphaSize),
            std::labs(candidate.depthSize - request.depthSize), candidate.stencilSize, candidate.samples);
        // On equal keys the config EGL listed first is kept.
        if (!found || key < best) {
            found = true;
            best = key;
            *chosen = candidate;
        }
    }
    return found;
}

}

NSOpenGLPixelFormat::NSOpenGLPixelFormat(std::unique_ptr<NSOpenGLPixelFormatData> data)
    : m_data(std::move(data))
{
}

NSOpenGLPixelFormat::~NSOpenGLPixelFormat()
{
}

NSOpenGLPixelFormat* NSOpenGLPixelFormat::initWithAttributes(const NSOpenGLPixelFormatAttribute* attributes)
{
    // A null list is read as empty and gets the default format.
    static const NSOpenGLPixelFormatAttribute EMPTY[] = {0};
    if (!attributes) {
        attributes = EMPTY;
    }
    std::vector<NSOpenGLPixelFormatAttribute> refused;
    bool refuseEverything;
    {
        // The hooks are copied under their mutex so that parsing and choosing run without holding
        // it.
        glstate::Hooks& h = glstate::hooks();
        std::lock_guard<std::mutex> guard(h.mutex);
        ++h.requestCount;
        // The stored list keeps its terminating 0, hence the + 1.
        h.lastRequest.assign(attributes, attributes + list_length(attributes) + 1);
        refused = h.unsatisfiable;
        refuseEverything = h.refuseEverything;
    }
    Request request;
    std::vector<NSOpenGLPixelFormatAttribute> names;
    // Refused requests are still counted and recorded above.
    if (refuseEverything || !parse(attributes, &request, &names)) {
        return 0;
    }
    // Only attribute words are checked, so a value that happens to equal a refused attribute's
    // number does not refuse the format.
    for (NSOpenGLPixelFormatAttribute name : names) {
        if (refused.end() != std::find(refused.begin(), refused.end(), name)) {
            return 0;
        }
    }
    // The main display must be among those the mask names.
    if (request.hasScreenMask && 0 == (request.screenMask & CGDisplayIDToOpenGLDisplayMask(CGMainDisplayID()))) {
        return 0;
    }
    std::unique_ptr<NSOpenGLPixelFormatData> data(new NSOpenGLPixelFormatData);
    if (!choose(request, data.get())) {
        return 0;
    }
    // No EGL config carries full screen, so it is taken from the request.
    data->fullScreen = request.fullScreen;
    return new NSOpenGLPixelFormat(std::move(data));
}

// Reports the chosen config, not the request. SampleBuffers is 1 when the config has any samples;
// attributes every format has read as 1, and unknown ones as 0.
void NSOpenGLPixelFormat::getValues(int* value, NSOpenGLPixelFormatAttribute attribute) const
{
    switch (attribute) {
    case NSOpenGLPFAColorSize:
        *value = m_data->colorSize;
        break;
    case NSOpenGLPFAAlphaSize:
        *value = m_data->alphaSize;
        break;
    case NSOpenGLPFADepthSize:
        *value = m_data->depthSize;
        break;
    case NSOpenGLPFAStencilSize:
        *value = m_data->stencilSize;
        break;
    case NSOpenGLPFASamples:
        *value = m_data->samples;
        break;
    case NSOpenGLPFASampleBuffers:
        *value = m_data->samples > 0 ? 1 : 0;
        break;
    case NSOpenGLPFAFullScreen:
        *value = m_data->fullScreen ? 1 : 0;
        break;
    case NSOpenGLPFADoubleBuffer:
    case NSOpenGLPFAAccelerated:
    case NSOpenGLPFAWindow:
    case NSOpenGLPFAAllowOfflineRenderers:
        *value = 1;
        break;
    default:
        *value = 0;
        break;
    }
}
