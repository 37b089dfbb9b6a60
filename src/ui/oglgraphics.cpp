// The OpenGL drawing back end.
//
// Sections: helpers; construction and destruction; shapes (lines,
// rectangles, polygons, arcs, ovals, round rectangles); images; text; state
// setters; frame operations; getters; diagnostics.
#include "ui/oglgraphics.h"

#include "ui/context.h"
#include "ui/fontrenderer.h"
#include "ui/fontrenderercache.h"
#include "ui/graphicsstate.h"
#include "ui/image.h"
#include "ui/oglimagecache.h"
#include "util/assert.h"
#include "util/log.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <climits>
#include <cmath>

namespace ui {

namespace {

// More points than any visible arc needs (a radius of about 5000 pixels);
// larger arcs spread this many over their angle.
const double MAX_ARC_POINTS = 65536.0;

// Holds the context's lock for a scope.
class ContextLock {
public:
    // Locks on construction and unlocks on destruction, so each early return in a drawing call
    // still unlocks; copying is deleted so the unlock runs once.
    explicit ContextLock(Context* context)
        : m_context(context)
    {
        m_context->lock();
    }
    ~ContextLock() { m_context->unlock(); }

private:
    ContextLock(const ContextLock&) = delete;
    ContextLock& operator=(const ContextLock&) = delete;

    Context* m_context;
};

// Saturates a 64-bit value to int: 3000000000 becomes INT_MAX and -3000000000 becomes INT_MIN.
int clamp_to_int(long long value)
{
    return value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : static_cast<int>(value);
}

// Coordinates from scripts may be anywhere in int: sums stay within it.
int add(int a, long long b)
{
    // The sum is taken in long long, so INT_MAX + 10 cannot wrap before it is clamped to INT_MAX.
    return clamp_to_int(a + b);
}

// Truncated toward zero within int; 0 for NaN.
int truncate_to_int(double value)
{
    // Only NaN compares unequal to itself; without this test it would reach the cast below, which
    // is undefined for NaN.
    if (value != value) {
        return 0;
    }
    // Out-of-range values, infinities included, saturate instead of reaching the cast; 1e12 gives
    // INT_MAX.
    if (value >= static_cast<double>(INT_MAX)) {
        return INT_MAX;
    }
    if (value <= static_cast<double>(INT_MIN)) {
        return INT_MIN;
    }
    return static_cast<int>(value);
}

// Rounded half away from zero, within int.
int round_to_int(double value)
{
    // For example 2.5 gives 3, -2.5 gives -3 and 1e10 gives INT_MAX.
    return truncate_to_int(std::round(value));
}

}

// Construction and destruction ---------------------------------------------

OglGraphics::OglGraphics(Context* context)
    : m_context(context)
    , m_fontRenderer(0)
    , m_fontRendererCache(0)
    , m_imageCache(0)
    , m_paintPattern(new Color(1.0f, 1.0f, 1.0f, 1.0f))
    , m_sourceBlendFactor(BLEND_FACTOR_SRC_ALPHA)
    , m_destinationBlendFactor(BLEND_FACTOR_ONE_MINUS_SRC_ALPHA)
    , m_clipBounds(0, 0, 0, 0)
    , m_font("Arial", FONT_STYLE_PLAIN, 12)
    , m_origin(0, 0)
    , m_lineWidth(1.0f)
    , m_clipEnabled(false)
    , m_colorModulateEnabled(false)
    , m_lineSmoothingEnabled(true)
{
    // The context is retained for the object's life and released in the destructor, after its lock
    // has been given up.
    UTIL_ASSERT(0 != context);
    util::retain(m_context, __FILE__);
    m_colorMask[0] = m_colorMask[1] = m_colorMask[2] = m_colorMask[3] = true;
    // The GL state set below mirrors the member defaults (blend factors, white paint, clipping off
    // with an empty box, line width 1, smoothing on); the setters return early on unchanged
    // values, so GL must start out matching them.
    ContextLock lock(m_context);
    m_context->makeCurrentContext();
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_DITHER);
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_BLEND);
    glEnable(GL_LINE_SMOOTH);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    glShadeModel(GL_SMOOTH);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    // Matches m_clipBounds of (0, 0, 0, 0); the scissor test itself stays off, as m_clipEnabled is
    // false.
    glScissor(0, 0, 0, 0);
    glLineWidth(1.0f);
    m_stream.setOrigin(0, 0);
    // Creates the renderer cache and picks the renderer for the default font.
    updateFontRenderer();
    // No context is left current once set-up is done.
    Context::setCurrentContext(0);
}

OglGraphics::~OglGraphics()
{
    {
        // Cached renderers and textures are freed with the context current; the context is
        // released only after this block, because the lock's destructor still unlocks it.
        ContextLock lock(m_context);
        m_context->makeCurrentContext();
        if (0 != m_fontRenderer) {
            util::release(m_fontRenderer, __FILE__);
        }
        delete m_fontRendererCache;
        // Deletes the textures, so the context must be current.
        delete m_imageCache;
        delete m_paintPattern;
        Context::setCurrentContext(0);
    }
    util::release(m_context, __FILE__);
}

// Shapes -------------------------------------------------------------------

void OglGraphics::addVertex(int x, int y)
{
    addVertex(x, y, 0.0f, 0.0f);
}

void OglGraphics::addVertex(int x, int y, float s, float t)
{
    // Patterns are evaluated where the caller draws, before the origin.
    const Color color = m_paintPattern->getColor(x, y);
    // Each vertex carries its own colour, so a pattern whose colour depends on position shades
    // each corner separately.
    m_stream.setColor(color.getRed(), color.getGreen(), color.getBlue(), color.getAlpha());
    m_stream.addVertex(x, y, s, t);
}

void OglGraphics::addCorners(int x, int y, int width, int height)
{
    // Far corners saturate: x = INT_MAX - 5 with width 10 gives right = INT_MAX instead of a
    // negative wrap.
    const int right = add(x, width);
    const int bottom = add(y, height);
    addVertex(x, y);
    addVertex(right, y);
    addVertex(right, bottom);
    addVertex(x, bottom);
}

void OglGraphics::drawLine(int x1, int y1, int x2, int y2)
{
    ContextLock lock(m_context);
    m_stream.setTexture(0);
    // The segment stays queued in the stream; the shapes that flush, the state setters and flush
    // draw it later.
    m_stream.begin(PRIMITIVE_TYPE_LINES);
    addVertex(x1, y1);
    addVertex(x2, y2);
}

void OglGraphics::fillRect(int x, int y, int width, int height)
{
    ContextLock lock(m_context);
    m_stream.setTexture(0);
    m_stream.begin(PRIMITIVE_TYPE_QUADS);
    addCorners(x, y, width, height);
}

void OglGraphics::drawRect(int x, int y, int width, int height)
{
    ContextLock lock(m_context);
    m_stream.setTexture(0);
    m_stream.begin(PRIMITIVE_TYPE_LINE_LOOP);
    // Corners go top-left, top-right, bottom-right, bottom-left, so the loop closes back along the
    // left edge.
    addCorners(x, y, width, height);
    m_stream.flush();
}

void OglGraphics::drawPolygon(const int* xPoints, const int* yPoints, unsigned int nPoints)
{
    addShape(PRIMITIVE_TYPE_LINE_LOOP, xPoints, yPoints, nPoints);
}

void OglGraphics::fillPolygon(const int* xPoints, const int* yPoints, unsigned int nPoints)
{
    addShape(PRIMITIVE_TYPE_POLYGON, xPoints, yPoints, nPoints);
}

void OglGraphics::addShape(PrimitiveType type, const int* xPoints, const int* yPoints, unsigned int nPoints)
{
    // An empty shape returns before taking the lock or touching the stream.
    if (0 == nPoints) {
        return;
    }
    UTIL_ASSERT(0 != xPoints && 0 != yPoints);
    ContextLock lock(m_context);
    m_stream.setTexture(0);
    m_stream.begin(type);
    for (unsigned int i = 0; i < nPoints; ++i) {
        addVertex(xPoints[i], yPoints[i]);
    }
    m_stream.flush();
}

void OglGraphics::drawPolyline(const int* xPoints, const int* yPoints, unsigned int nPoints)
{
    // One point makes no segment (and count - 2 would wrap).
    if (nPoints < 2) {
        return;
    }
    UTIL_ASSERT(0 != xPoints && 0 != yPoints);
    ContextLock lock(m_context);
    m_stream.setTexture(0);
    m_stream.begin(PRIMITIVE_TYPE_LINES);
    // Interior points are sent twice, once per segment: 3 points give segments 0-1 and 1-2, 4
    // vertices in all.
    for (unsigned int i = 0; i + 1 < nPoints; ++i) {
        addVertex(xPoints[i], yPoints[i]);
        addVertex(xPoints[i + 1], yPoints[i + 1]);
    }
    m_stream.flush();
}

void OglGraphics::addArcVertices(int x, int y, int width, int height, int startAngle, int arcAngle)
{
    // One step moves about half a pixel along the larger radius.
    const double a1 = std::asin(1.0 / (2.0 * height));
    const double a2 = std::asin(1.0 / (2.0 * width));
    // Takes the smaller angle, that of the larger radius; when a comparison involves NaN (a radius
    // of 0 makes asin's argument infinite) a2 is taken. For width 1 and height 100, a2 is 30
    // degrees and a1 about 0.29, so a1 is used.
    double step = (a2 <= a1 || !(a1 <= a2)) ? a2 : a1;
    // Radians to degrees, the unit of startAngle and arcAngle.
    step *= 57.29577951308232;
    // A zero radius gives no step: the arc is then its single first point.
    double n = 1.0;
    if (step > 0.0) {
        // Points sit at 0, step, 2 step and so on up to arcAngle; radius 100 gives a step of about
        // 0.286 degrees and floor(360 / 0.286) + 1 = 1257 points for a full circle.
        n = std::floor(arcAngle / step) + 1.0;
        if (n > MAX_ARC_POINTS) {
            n = MAX_ARC_POINTS;
            // The step is recomputed so the capped count still spans the whole arc: 65535 steps
            // put the last point exactly at arcAngle.
            step = arcAngle / (MAX_ARC_POINTS - 1.0);
        }
    }
    const int nPoints = static_cast<int>(n);
    for (int i = 0; i < nPoints; ++i) {
        // Back to radians for cos and sin, offset by the start angle.
        const double angle = (i * step + startAngle) * 3.141592653589793 / 180.0;
        // (x, y) is the centre and width, height are the radii; y is subtracted because the
        // projection from setSize has y growing downward, so angle 90 points straight up.
        addVertex(round_to_int(x + std::cos(angle) * width), round_to_int(y - std::sin(angle) * height));
    }
}

void OglGraphics::drawArc(int x, int y, int width, int height, int startAngle, int arcAngle)
{
    UTIL_ASSERT(0 <= startAngle && startAngle < 360);
    UTIL_ASSERT(0 <= arcAngle && arcAngle <= 360);
    // An ellipse with a negative radius has no outline and no area.
    if (width < 0 || height < 0) {
        return;
    }
    ContextLock lock(m_context);
    m_stream.setTexture(0);
    m_stream.begin(PRIMITIVE_TYPE_LINE_STRIP);
    addArcVertices(x, y, width, height, startAngle, arcAngle);
    m_stream.flush();
}

void OglGraphics::fillArc(int x, int y, int width, int height, int startAngle, int arcAngle)
{
    UTIL_ASSERT(0 <= startAngle && startAngle < 360);
    UTIL_ASSERT(0 <= arcAngle && arcAngle <= 360);
    if (width < 0 || height < 0) {
        return;
    }
    ContextLock lock(m_context);
    m_stream.setTexture(0);
    // A full ellipse is filled as one polygon of its rim points; a partial arc fans out from the
    // centre vertex added first, giving a pie slice.
    if (360 == arcAngle) {
        m_stream.begin(PRIMITIVE_TYPE_POLYGON);
    } else {
        m_stream.begin(PRIMITIVE_TYPE_TRIANGLE_FAN);
        addVertex(x, y);
    }
    addArcVertices(x, y, width, height, startAngle, arcAngle);
    m_stream.flush();
}

void OglGraphics::drawOval(int x, int y, int width, int height)
{
    // width and height act as radii about (x, y) here, not as a bounding box.
    drawArc(x, y, width, height, 0, 360);
}

void OglGraphics::fillOval(int x, int y, int width, int height)
{
    fillArc(x, y, width, height, 0, 360);
}

namespace {

// Where the straight parts of a round rectangle end and its corner arcs are
// centred, in 64 bits: the radii and sizes may come from scripts.
struct RoundRectangle {
    // For example x 10, width 100 and arcWidth 20 give left 30, right 90, farX 110 and innerWidth
    // 60; the long long parameters keep x + width from overflowing before the clamp.
    RoundRectangle(int x, int y, long long width, long long height, long long arcWidth, long long arcHeight)
        : left(clamp_to_int(x + arcWidth))
        , top(clamp_to_int(y + arcHeight))
        , right(clamp_to_int(x + width - arcWidth))
        , bottom(clamp_to_int(y + height - arcHeight))
        , farX(clamp_to_int(x + width))
        , farY(clamp_to_int(y + height))
        , innerWidth(clamp_to_int(width - 2 * arcWidth))
        , innerHeight(clamp_to_int(height - 2 * arcHeight))
    {
    }
    int left;
    int top;
    int right;
    int bottom;
    int farX;
    int farY;
    int innerWidth;
    int innerHeight;
};

}

void OglGraphics::fillRoundRect(int x, int y, int widthArg, int heightArg, int arcWidthArg, int arcHeightArg)
{
    const long long width = widthArg;
    const long long height = heightArg;
    const long long arcWidth = arcWidthArg;
    const long long arcHeight = arcHeightArg;
    // Doubled in long long, so a huge arc cannot wrap around and pass the check.
    UTIL_ASSERT(2 * arcWidth <= width);
    UTIL_ASSERT(2 * arcHeight <= height);
    const RoundRectangle r(x, y, width, height, arcWidth, arcHeight);
    // Three rectangles cover everything except the corners: a full-height middle band between the
    // arc centres, then side strips arcWidth wide between top and bottom.
    fillRect(r.left, y, r.innerWidth, heightArg);
    fillRect(x, r.top, arcWidthArg, r.innerHeight);
    fillRect(r.right, r.top, arcWidthArg, r.innerHeight);
    // Quarter ellipses centred at the inner corners fill the four remaining gaps.
    addRoundCorners(&Graphics::fillArc, r.left, r.top, r.right, r.bottom, arcWidthArg, arcHeightArg);
}

void OglGraphics::drawRoundRect(int x, int y, int widthArg, int heightArg, int arcWidthArg, int arcHeightArg)
{
    const long long width = widthArg;
    const long long height = heightArg;
    const long long arcWidth = arcWidthArg;
    const long long arcHeight = arcHeightArg;
    UTIL_ASSERT(2 * arcWidth <= width);
    UTIL_ASSERT(2 * arcHeight <= height);
    const RoundRectangle r(x, y, width, height, arcWidth, arcHeight);
    // Top and bottom edges run between the arc centres; the left and right edges run between top
    // and bottom.
    drawLine(r.left, y, r.right, y);
    drawLine(r.left, r.farY, r.right, r.farY);
    drawLine(x, r.top, x, r.bottom);
    drawLine(r.farX, r.top, r.farX, r.bottom);
    addRoundCorners(&Graphics::drawArc, r.left, r.top, r.right, r.bottom, arcWidthArg, arcHeightArg);
}

// Corner angles are 90 to 180 at top-left, 180 to 270 at bottom-left, 270 to 360 at bottom-right
// and 0 to 90 at top-right, as y grows downward.
void OglGraphics::addRoundCorners(void (Graphics::*arc)(int, int, int, int, int, int), int left, int top, int right,
                                  int bottom, int arcWidth, int arcHeight)
{
    // Through the object's own virtual operations.
    (this->*arc)(left, top, arcWidth, arcHeight, 90, 90);
    (this->*arc)(left, bottom, arcWidth, arcHeight, 180, 90);
    (this->*arc)(right, bottom, arcWidth, arcHeight, 270, 90);
    (this->*arc)(right, top, arcWidth, arcHeight, 0, 90);
}

// Images -------------------------------------------------------------------

void OglGraphics::drawImage(Image* image, int x, int y)
{
    UTIL_ASSERT(0 != image);
    // Draws the image at its own size.
    drawImage(image, x, y, image->getWidth(), image->getHeight());
}

void OglGraphics::drawImage(Image* image, int x, int y, int width, int height)
{
    UTIL_ASSERT(width >= 0);
    UTIL_ASSERT(height >= 0);
    if (0 == width || 0 == height) {
        return;
    }
    // Destination x to x + width maps from source 0 to width, so the image's top-left width by
    // height pixels are drawn one to one; the far-corner sums saturate.
    drawImage(image, x, y, add(x, width), add(y, height), 0, 0, width, height);
}

void OglGraphics::drawImage(Image* image, int dx1, int dy1, int dx2, int dy2, int sx1, int sy1, int sx2, int sy2)
{
    UTIL_ASSERT(0 != image);
    UTIL_ASSERT(dx2 >= dx1);
    UTIL_ASSERT(dy2 >= dy1);
    UTIL_ASSERT(sx2 >= sx1);
    UTIL_ASSERT(sy2 >= sy1);
    ContextLock lock(m_context);
    if (0 == m_imageCache) {
        // The image cache is created on the first image draw; the destructor deletes it, with its
        // textures.
        m_imageCache = new OglImageCache;
    }
    const unsigned int texture = m_imageCache->getTextureName(image);
    const Dimension size = m_imageCache->getTextureSize(image);
    // An image too large for a texture, or without pixels, is not drawn: an
    // incomplete texture would show a plain quad in the paint colour.
    if (0 == texture || size.width <= 0 || size.height <= 0) {
        return;
    }
    m_stream.setTexture(texture);
    // Modulate multiplies each texel by the vertex colour from the paint pattern; replace shows
    // the texels as stored.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, m_colorModulateEnabled ? GL_MODULATE : GL_REPLACE);
    const float width = static_cast<float>(size.width);
    const float height = static_cast<float>(size.height);
    m_stream.begin(PRIMITIVE_TYPE_QUADS);
    // Texture coordinates are source pixels over the texture size: sx2 = 100 in a 256-wide texture
    // gives s = 0.390625.
    addVertex(dx1, dy1, sx1 / width, sy1 / height);
    addVertex(dx2, dy1, sx2 / width, sy1 / height);
    addVertex(dx2, dy2, sx2 / width, sy2 / height);
    addVertex(dx1, dy2, sx1 / width, sy2 / height);
    m_stream.flush();
}

// Text ---------------------------------------------------------------------

void OglGraphics::updateFontRenderer()
{
    ContextLock lock(m_context);
    // The first call, made from the constructor, creates the cache.
    if (0 == m_fontRendererCache) {
        m_fontRendererCache = new FontRendererCache;
    }
    UTIL_ASSERT(0 != m_fontRendererCache);
    // With the same font the held renderer stays and is not retained again.
    if (0 != m_fontRenderer && m_fontRenderer->getFont() == m_font) {
        return;
    }
    if (0 != m_fontRenderer) {
        util::release(m_fontRenderer, __FILE__);
    }
    // The cache may give null, in which case drawString draws nothing and getStringBounds gives an
    // empty rectangle.
    m_fontRenderer = m_fontRendererCache->getFontRenderer(m_font);
    if (0 != m_fontRenderer) {
        // The graphics holds its own retain, released when the font changes or in the destructor.
        util::retain(m_fontRenderer, __FILE__);
    }
}

void OglGraphics::drawString(const char* text, int x, int y)
{
    if (0 == text || 0 == m_fontRenderer) {
        return;
    }
    // The renderer changes blending, modulation and the origin.
    const GraphicsState state(*this);
    m_fontRenderer->drawString(*this, text, x, y);
    state.restore(*this);
}

Rectangle OglGraphics::getStringBounds(const char* text) const
{
    return 0 != m_fontRenderer ? m_fontRenderer->getBounds(text) : Rectangle(0, 0, 0, 0);
}

// State setters ------------------------------------------------------------

void OglGraphics::setPaintPattern(const PaintPattern& pattern)
{
    if (&pattern == m_paintPattern) {
        return;
    }
    // The pattern is copied, so the caller's object need not outlive the call; the copy is made
    // before the old pattern is deleted.
    PaintPattern* clone = pattern.clone();
    delete m_paintPattern;
    m_paintPattern = clone;
}

void OglGraphics::setColor(const Color& color)
{
    // Color is passed as a PaintPattern, so it is cloned like any other pattern.
    setPaintPattern(color);
}

void OglGraphics::setBlendFactors(BlendFactor source, BlendFactor destination)
{
    // Unchanged factors skip the flush, so repeated calls cost nothing.
    if (source == m_sourceBlendFactor && destination == m_destinationBlendFactor) {
        return;
    }
    m_sourceBlendFactor = source;
    m_destinationBlendFactor = destination;
    ContextLock lock(m_context);
    // Queued vertices are drawn with the old factors before GL changes.
    m_stream.flush();
    // ONE and ZERO let the source replace the destination, the same as no blending, so GL_BLEND is
    // turned off; isSynced expects exactly this.
    if (BLEND_FACTOR_ONE == source && BLEND_FACTOR_ZERO == destination) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
        glBlendFunc(getGlBlendFactor(source), getGlBlendFactor(destination));
    }
}

void OglGraphics::setColorMask(bool red, bool green, bool blue, bool alpha)
{
    if (red == m_colorMask[0] && green == m_colorMask[1] && blue == m_colorMask[2] && alpha == m_colorMask[3]) {
        return;
    }
    m_colorMask[0] = red;
    m_colorMask[1] = green;
    m_colorMask[2] = blue;
    m_colorMask[3] = alpha;
    ContextLock lock(m_context);
    // Queued vertices are written with the old mask first.
    m_stream.flush();
    glColorMask(red, green, blue, alpha);
}

void OglGraphics::setClipEnabled(bool enabled)
{
    if (enabled == m_clipEnabled) {
        return;
    }
    m_clipEnabled = enabled;
    ContextLock lock(m_context);
    m_stream.flush();
    // Only the test is toggled; the box set by setClipBounds or setSize stays, so bounds set while
    // clipping was off take effect when it is turned on.
    if (enabled) {
        glEnable(GL_SCISSOR_TEST);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
}

void OglGraphics::applyScissor(int viewportHeight)
{
    // Converts the top-left, y-down clip bounds to GL's bottom-left scissor origin: in a viewport
    // 600 high, y 100 and height 50 give a box starting at 450.
    const int x = truncate_to_int(m_clipBounds.x);
    const long long y = truncate_to_int(m_clipBounds.y);
    // GL refuses negative sizes and would keep the old box.
    const long long width = std::max(0, truncate_to_int(m_clipBounds.width));
    const long long height = std::max(0, truncate_to_int(m_clipBounds.height));
    // y and height are long long, so the subtraction cannot overflow before the clamp.
    glScissor(x, clamp_to_int(viewportHeight - y - height), static_cast<GLsizei>(width),
              static_cast<GLsizei>(height));
}

void OglGraphics::setClipBounds(const Rectangle& bounds)
{
    if (bounds == m_clipBounds) {
        return;
    }
    m_clipBounds = bounds;
    ContextLock lock(m_context);
    m_stream.flush();
    // The flip needs the viewport height, read back from GL as setSize last set it.
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    applyScissor(viewport[3]);
}

void OglGraphics::setClipBounds(int x, int y, int width, int height)
{
    setClipBounds(Rectangle(x, y, width, height));
}

void OglGraphics::clipRect(int x, int y, int width, int height)
{
    // Given relative to the origin and stored absolute: origin (10, 20) with clipRect(5, 5, 50,
    // 50) gives bounds at (15, 25).
    const Rectangle rectangle(m_origin.x + x, m_origin.y + y, static_cast<double>(width),
                              static_cast<double>(height));
    // With clipping off, the rectangle replaces the bounds instead of narrowing them; clipping
    // itself is not turned on here.
    setClipBounds(m_clipEnabled ? m_clipBounds.getIntersection(rectangle) : rectangle);
}

void OglGraphics::setColorModulateEnabled(bool enabled)
{
    if (enabled == m_colorModulateEnabled) {
        return;
    }
    m_colorModulateEnabled = enabled;
    ContextLock lock(m_context);
    // The mode is applied per image in drawImage, so only the queued quads need flushing.
    m_stream.flush();
}

void OglGraphics::setLineWidth(float width)
{
    // A NaN never equals itself, so it always counts as a change.
    if (width == m_lineWidth) {
        return;
    }
    m_stream.flush();
    // The requested width is stored even when GL keeps its old one, so getLineWidth returns what
    // was asked for.
    m_lineWidth = width;
    // GL refuses widths of 0 and less; a NaN or an infinite width would
    // reach the rasteriser, so those keep the width GL has.
    if (width > 0.0f && std::isfinite(width)) {
        glLineWidth(width);
    }
}

void OglGraphics::setLineSmoothingEnabled(bool enabled)
{
    if (enabled == m_lineSmoothingEnabled) {
        return;
    }
    m_stream.flush();
    m_lineSmoothingEnabled = enabled;
    if (enabled) {
        glEnable(GL_LINE_SMOOTH);
    } else {
        glDisable(GL_LINE_SMOOTH);
    }
}

void OglGraphics::setOrigin(int x, int y)
{
    // Absolute, replacing any earlier translation; the stream offsets later vertices by it.
    m_origin = Point(x, y);
    m_stream.setOrigin(x, y);
}

void OglGraphics::translate(int dx, int dy)
{
    // Translations add up: origin (10, 20) after translate(5, -30) is (15, -10); the stream gets
    // the origin truncated to integers.
    m_origin = Point(m_origin.x + dx, m_origin.y + dy);
    m_stream.setOrigin(truncate_to_int(m_origin.x), truncate_to_int(m_origin.y));
}

void OglGraphics::setFont(const Font& font)
{
    if (font == m_font) {
        return;
    }
    // The renderer is swapped only on a real change of font.
    m_font = font;
    updateFontRenderer();
}

void OglGraphics::setSize(int widthArg, int heightArg)
{
    // Negative sizes count as 0, since GL's viewport refuses negative ones.
    const int width = std::max(0, widthArg);
    const int height = std::max(0, heightArg);
    ContextLock lock(m_context);
    // What was drawn so far belongs to the old projection.
    m_stream.flush();
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Maps (0, 0) to the top-left and (width, height) to the bottom-right, so y grows downward; a
    // size under 2 uses 1 so that a size of 0 never makes two projection bounds equal.
    gluOrtho2D(0.0, width < 2 ? 1.0 : width, height < 2 ? 1.0 : height, 0.0);
    glMatrixMode(GL_MODELVIEW);
    // The scissor flip depends on the viewport height, so the box is recomputed for the new
    // height.
    applyScissor(height);
}

// Frame operations ---------------------------------------------------------

void OglGraphics::reset()
{
    ContextLock lock(m_context);
    // Left-over vertices belong to the old frame: drawn now, then cleared.
    m_stream.flush();
    // glClear obeys the scissor box and the colour mask; the whole surface
    // is cleared whatever they are.
    if (m_clipEnabled) {
        glDisable(GL_SCISSOR_TEST);
    }
    // The mask is changed and then restored only when it is partial, so GL ends with the mask the
    // object records.
    const bool fullMask = m_colorMask[0] && m_colorMask[1] && m_colorMask[2] && m_colorMask[3];
    if (!fullMask) {
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    }
    glClear(GL_COLOR_BUFFER_BIT);
    if (!fullMask) {
        glColorMask(m_colorMask[0], m_colorMask[1], m_colorMask[2], m_colorMask[3]);
    }
    if (m_clipEnabled) {
        glEnable(GL_SCISSOR_TEST);
    }
    glMatrixMode(GL_MODELVIEW);
    // The modelview matrix starts the new frame as identity.
    glLoadIdentity();
}

void OglGraphics::flush()
{
    ContextLock lock(m_context);
    m_stream.flush();
    // glFlush asks GL to run the queued commands; it does not wait for them to finish.
    glFlush();
}

// Getters ------------------------------------------------------------------

Rectangle OglGraphics::getClipBounds() const
{
    return m_clipBounds;
}

Color OglGraphics::getColor() const
{
    // The pattern's colour at (0, 0); for a pattern that varies by position this is one sample of
    // it.
    return m_paintPattern->getColor(0, 0);
}

const bool* OglGraphics::getColorMask() const
{
    return m_colorMask;
}

BlendFactor OglGraphics::getDestinationBlendFactor() const
{
    return m_destinationBlendFactor;
}

BlendFactor OglGraphics::getSourceBlendFactor() const
{
    return m_sourceBlendFactor;
}

Font OglGraphics::getFont() const
{
    return m_font;
}

float OglGraphics::getLineWidth() const
{
    return m_lineWidth;
}

Point OglGraphics::getOrigin() const
{
    return m_origin;
}

const PaintPattern& OglGraphics::getPaintPattern() const
{
    return *m_paintPattern;
}

bool OglGraphics::hitClip(int x, int y, int width, int height) const
{
    // Compared with the stored bounds as they are: absolute, not offset by the origin, and whether
    // or not clipping is enabled.
    return m_clipBounds.intersects(Rectangle(x, y, width, height));
}

bool OglGraphics::isClipEnabled() const
{
    return m_clipEnabled;
}

bool OglGraphics::isColorModulateEnabled() const
{
    return m_colorModulateEnabled;
}

bool OglGraphics::isLineSmoothingEnabled() const
{
    return m_lineSmoothingEnabled;
}

// Diagnostics --------------------------------------------------------------

unsigned int OglGraphics::getGlBlendFactor(BlendFactor factor)
{
    // Each BlendFactor maps to the GL constant of the same name.
    switch (factor) {
    case BLEND_FACTOR_ONE:
        return GL_ONE;
    case BLEND_FACTOR_ONE_MINUS_SRC_ALPHA:
        return GL_ONE_MINUS_SRC_ALPHA;
    case BLEND_FACTOR_SRC_ALPHA:
        return GL_SRC_ALPHA;
    case BLEND_FACTOR_ZERO:
        return GL_ZERO;
    default:
        UTIL_ASSERT(0);
    }
}

bool OglGraphics::hasError() const
{
    // glGetError returns and clears one error flag per call, so one call reports at most one of
    // several pending errors.
    const GLenum error = glGetError();
    if (GL_NO_ERROR == error) {
        return false;
    }
    const GLubyte* text = gluErrorString(error);
    // A null description is logged as unknown.
    UTIL_LOG(util::LOG_LEVEL_WARNING) << "OpenGL error: "
                                      << (0 != text ? reinterpret_cast<const char*>(text) : "unknown");
    return true;
}

void OglGraphics::logGlCapabilities()
{
    UTIL_LOG(util::LOG_LEVEL_DEBUG1) << "OpenGL capabilities";
    // Each name is logged at one level and its string one level more verbose.
    static const struct {
        const char* name;
        GLenum value;
    } NAMES[] = {{"GL_VENDOR", GL_VENDOR},
                 {"GL_RENDERER", GL_RENDERER},
                 {"GL_VERSION", GL_VERSION},
                 {"GL_SHADING_LANGUAGE_VERSION", GL_SHADING_LANGUAGE_VERSION},
                 {"GL_EXTENSIONS", GL_EXTENSIONS}};
    for (const auto& entry : NAMES) {
        UTIL_LOG(util::LOG_LEVEL_DEBUG2) << entry.name;
        const GLubyte* text = glGetString(entry.value);
        // glGetString gives null without a current context or for an unsupported name; that is
        // logged as an empty line.
        UTIL_LOG(util::LOG_LEVEL_DEBUG3) << (0 != text ? reinterpret_cast<const char*>(text) : "");
    }
}

bool OglGraphics::isSynced() const
{
    // Returns false at the first cached setting that differs from GL's, after logging it.
    GLboolean mask[4] = {GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE};
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    for (int i = 0; i < 4; ++i) {
        if (m_colorMask[i] != (GL_FALSE != mask[i])) {
            UTIL_LOG(util::LOG_LEVEL_WARNING) << "Color mask out of sync.";
            return false;
        }
    }
    if (m_clipEnabled != (GL_FALSE != glIsEnabled(GL_SCISSOR_TEST))) {
        UTIL_LOG(util::LOG_LEVEL_WARNING) << "Scissor test out of sync.";
        return false;
    }
    if (m_clipEnabled) {
        GLint box[4] = {0, 0, 0, 0};
        GLint viewport[4] = {0, 0, 0, 0};
        glGetIntegerv(GL_SCISSOR_BOX, box);
        glGetIntegerv(GL_VIEWPORT, viewport);
        const int stored[4] = {truncate_to_int(m_clipBounds.x), truncate_to_int(m_clipBounds.y),
                               truncate_to_int(m_clipBounds.width), truncate_to_int(m_clipBounds.height)};
        // Reverses applyScissor's flip: viewport 600, box y 450 and height 50 give y 100 again.
        const int gl[4] = {box[0], viewport[3] - box[3] - box[1], box[2], box[3]};
        if (stored[0] != gl[0] || stored[1] != gl[1] || stored[2] != gl[2] || stored[3] != gl[3]) {
            UTIL_LOG(util::LOG_LEVEL_WARNING) << "Scissor box out of sync";
            UTIL_LOG(util::LOG_LEVEL_WARNING)
                << stored[0] << ", " << stored[1] << ", " << stored[2] << ", " << stored[3];
            UTIL_LOG(util::LOG_LEVEL_WARNING) << gl[0] << ", " << gl[1] << ", " << gl[2] << ", " << gl[3];
            return false;
        }
    }
    // With ONE and ZERO, blending must be off and the GL factors are not compared.
    if (BLEND_FACTOR_ONE == m_sourceBlendFactor && BLEND_FACTOR_ZERO == m_destinationBlendFactor) {
        if (GL_FALSE != glIsEnabled(GL_BLEND)) {
            UTIL_LOG(util::LOG_LEVEL_WARNING) << "Blending should be disabled.";
            return false;
        }
        return true;
    }
    GLint source = 0;
    GLint destination = 0;
    glGetIntegerv(GL_BLEND_SRC, &source);
    glGetIntegerv(GL_BLEND_DST, &destination);
    if (static_cast<GLint>(getGlBlendFactor(m_sourceBlendFactor)) != source) {
        UTIL_LOG(util::LOG_LEVEL_WARNING) << "Source blend factor out of sync.";
        UTIL_LOG(util::LOG_LEVEL_WARNING) << m_sourceBlendFactor;
        UTIL_LOG(util::LOG_LEVEL_WARNING) << source;
        return false;
    }
    if (static_cast<GLint>(getGlBlendFactor(m_destinationBlendFactor)) != destination) {
        UTIL_LOG(util::LOG_LEVEL_WARNING) << "Destination blend factor out of sync.";
        UTIL_LOG(util::LOG_LEVEL_WARNING) << m_destinationBlendFactor;
        UTIL_LOG(util::LOG_LEVEL_WARNING) << destination;
        return false;
    }
    return true;
}

}
