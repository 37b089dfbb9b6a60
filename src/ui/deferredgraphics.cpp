/*
 * Records drawing calls as a packed byte list and later replays them, in the same order, onto
 * another Graphics through run. Each record is an unsigned int command id followed by its
 * arguments, written by appendCommand and appendData into a growing malloc'd buffer. Setters keep
 * a copy of the state they change and record only real changes, so the getters answer without any
 * target. Images and paint patterns are recorded as raw pointers: the recorder retains each image
 * and owns each cloned pattern until reset or destruction, so run must happen before either.
 */
#include "ui/deferredgraphics.h"

#include "ui/image.h"
#include "util/assert.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace ui {

namespace {

// Reads a value from the packed list, which keeps no alignment.
template <typename T>
T read_value(const unsigned char* bytes)
{
    T value;
    memcpy(&value, bytes, sizeof(T));
    return value;
}

// Point arrays handed to the target must be properly aligned ints: copied
// out of the list when they are not.
class IntArray {
public:
    // Records vary in length, so ints can land off alignment. For example, a 4-byte id plus a
    // 1-byte flag from setClipEnabled puts the next record's arguments one byte past an int
    // boundary.
    IntArray(const unsigned char* bytes, unsigned int count)
    {
        // Aligned data is handed to the target in place, with no copy.
        if (0 == reinterpret_cast<std::uintptr_t>(bytes) % alignof(int)) {
            m_data = reinterpret_cast<const int*>(bytes);
            return;
        }
        // Up to 64 points are copied into the inline buffer and larger counts go to the vector.
        // For example, 100 unaligned points are copied to m_heap.
        int* copy = count <= sizeof(m_local) / sizeof(m_local[0]) ? m_local
                                                                   : (m_heap.resize(count), m_heap.data());
        memcpy(copy, bytes, count * sizeof(int));
        m_data = copy;
    }
    const int* get() const { return m_data; }

private:
    // m_data may point at this object's own m_local, so the object is used where it was built and
    // never copied.
    int m_local[64];
    std::vector<int> m_heap;
    const int* m_data;
};

}

// These values only mirror the state. None of them is recorded, so the target keeps its own
// starting state until a setter changes one.
DeferredGraphics::DeferredGraphics()
    : m_commands(0)
    , m_sourceBlendFactor(BLEND_FACTOR_SRC_ALPHA)
    , m_destinationBlendFactor(BLEND_FACTOR_ONE_MINUS_SRC_ALPHA)
    , m_clipBounds(0, 0, 0, 0)
    , m_font("SansSerif", FONT_STYLE_PLAIN, 12)
    , m_origin(0, 0)
    , m_lineWidth(1)
    , m_capacity(0)
    , m_size(0)
    , m_clipEnabled(false)
    , m_colorModulateEnabled(false)
    , m_lineSmoothingEnabled(true)
{
    // All four channels start enabled, which matches the four flags setColorMask compares against.
    for (bool& flag : m_colorMask) {
        flag = true;
    }
    // The pattern stack is never empty, so getPaintPattern and getColor work before any setColor.
    // This opening pattern is state only and is not recorded.
    m_paintPatterns.push_back(new Color(1.0f, 1.0f, 1.0f, 1.0f));
}

DeferredGraphics::~DeferredGraphics()
{
    // Images are released and patterns deleted before the buffer is freed. The list only holds
    // their pointers, so it can be dropped last.
    releaseRecording();
    free(m_commands);
}

// Ends the lifetime of everything the recorded pointers refer to. After this, run on the old bytes
// would reach released images and deleted patterns, which is why reset also clears the list.
void DeferredGraphics::releaseRecording()
{
    for (Image* image : m_images) {
        // Each image sits in the set once, so it is released once, matching the single retain in
        // drawImage.
        util::release(image, __FILE__);
    }
    m_images.clear();
    for (PaintPattern* pattern : m_paintPatterns) {
        delete pattern;
    }
    m_paintPatterns.clear();
}

// A zero length returns before memcpy, so callers such as flush may pass a null pointer.
void DeferredGraphics::appendData(const void* data, unsigned int length)
{
    if (0 == length) {
        return;
    }
    // Growth doubles the needed size. For example, m_size 100 plus length 28 against capacity 100
    // gives a new capacity of 256, so repeated small appends reallocate only now and then.
    if (static_cast<unsigned long long>(m_size) + length > m_capacity) {
        // Worked out wide: a huge text must not wrap the new capacity round
        // to something smaller than what is copied next.
        const unsigned long long capacity = 2ull * (static_cast<unsigned long long>(m_size) + length);
        UTIL_ASSERT(capacity <= UINT_MAX);
        m_commands = static_cast<unsigned char*>(realloc(m_commands, static_cast<std::size_t>(capacity)));
        UTIL_ASSERT(0 != m_commands);
        m_capacity = static_cast<unsigned int>(capacity);
    }
    memcpy(m_commands + m_size, data, length);
    m_size += length;
}

// The id is written as an unsigned int, which is the same width run reads back before it
// dispatches.
void DeferredGraphics::appendCommand(_Command command, const void* data, unsigned int length)
{
    const unsigned int id = command;
    appendData(&id, sizeof(id));
    appendData(data, length);
}

// Ints are copied in native byte order, so a list is replayed only in the process that recorded
// it.
void DeferredGraphics::appendInts(_Command command, const int* values, unsigned int count)
{
    appendCommand(command, values, count * static_cast<unsigned int>(sizeof(int)));
}

// A polygon record is laid out as the count, then all x values, then all y values. With 4-byte
// ints, 3 points take 4 + 4 + 12 + 12 = 32 bytes.
void DeferredGraphics::appendPolygon(_Command command, const int* xPoints, const int* yPoints,
                                     unsigned int nPoints)
{
    // Empty shapes record nothing, so run never sees a count of zero from here.
    if (0 == nPoints) {
        return;
    }
    const unsigned long long arrayBytes = static_cast<unsigned long long>(nPoints) * sizeof(int);
    // Keeping each array under a quarter of UINT_MAX leaves room for both arrays plus the header
    // inside the unsigned lengths.
    UTIL_ASSERT(arrayBytes <= UINT_MAX / 4);
    appendCommand(command, &nPoints, sizeof(nPoints));
    appendData(xPoints, static_cast<unsigned int>(arrayBytes));
    appendData(yPoints, static_cast<unsigned int>(arrayBytes));
}

// Unlike setClipBounds, this call shifts the rectangle by the current origin. It intersects with
// the existing clip only while clipping is enabled and otherwise replaces the clip.
void DeferredGraphics::clipRect(int x, int y, int width, int height)
{
    const Rectangle rectangle(m_origin.x + x, m_origin.y + y, static_cast<double>(width),
                              static_cast<double>(height));
    setClipBounds(m_clipEnabled ? m_clipBounds.getIntersection(rectangle) : rectangle);
}

void DeferredGraphics::drawArc(int x, int y, int width, int height, int startAngle, int arcAngle)
{
    const int values[] = {x, y, width, height, startAngle, arcAngle};
    appendInts(COMMAND_DRAW_ARC, values, 6);
}

// The destination size is the image's own size, read through the pointer, so the image must be
// non-null before that read.
void DeferredGraphics::drawImage(Image* image, int x, int y)
{
    UTIL_ASSERT(0 != image);
    drawImage(image, x, y, image->getWidth(), image->getHeight());
}

// The call maps onto the full-form drawImage. For example, (img, 10, 20, 30, 40) becomes
// destination 10,20 to 40,60 and source 0,0 to 30,40. A zero size records nothing.
void DeferredGraphics::drawImage(Image* image, int x, int y, int width, int height)
{
    UTIL_ASSERT(width >= 0);
    UTIL_ASSERT(height >= 0);
    if (0 == width || 0 == height) {
        return;
    }
    drawImage(image, x, y, x + width, y + height, 0, 0, width, height);
}

void DeferredGraphics::drawImage(Image* image, int dx1, int dy1, int dx2, int dy2, int sx1, int sy1,
                                 int sx2, int sy2)
{
    UTIL_ASSERT(0 != image);
    UTIL_ASSERT(dx2 >= dx1);
    UTIL_ASSERT(dy2 >= dy1);
    UTIL_ASSERT(sx2 >= sx1);
    UTIL_ASSERT(sy2 >= sy1);
    // insert reports a new element only the first time, so each distinct image is retained once
    // however often it is drawn.
    if (m_images.insert(image).second) {
        util::retain(image, __FILE__);
    }
    // The argument block is the pointer's bytes followed by eight ints, the same layout run reads
    // in its image case.
    unsigned char arguments[sizeof(Image*) + 8 * sizeof(int)];
    const int values[] = {dx1, dy1, dx2, dy2, sx1, sy1, sx2, sy2};
    memcpy(arguments, &image, sizeof(Image*));
    memcpy(arguments + sizeof(Image*), values, sizeof(values));
    appendCommand(COMMAND_DRAW_IMAGE, arguments, sizeof(arguments));
}

void DeferredGraphics::drawLine(int x1, int y1, int x2, int y2)
{
    const int values[] = {x1, y1, x2, y2};
    appendInts(COMMAND_DRAW_LINE, values, 4);
}

void DeferredGraphics::drawOval(int x, int y, int width, int height)
{
    const int values[] = {x, y, width, height};
    appendInts(COMMAND_DRAW_OVAL, values, 4);
}

void DeferredGraphics::drawPolygon(const int* xPoints, const int* yPoints, unsigned int nPoints)
{
    appendPolygon(COMMAND_DRAW_POLYGON, xPoints, yPoints, nPoints);
}

void DeferredGraphics::drawPolyline(const int* xPoints, const int* yPoints, unsigned int nPoints)
{
    appendPolygon(COMMAND_DRAW_POLYLINE, xPoints, yPoints, nPoints);
}

void DeferredGraphics::drawRect(int x, int y, int width, int height)
{
    const int values[] = {x, y, width, height};
    appendInts(COMMAND_DRAW_RECT, values, 4);
}

void DeferredGraphics::drawRoundRect(int x, int y, int width, int height, int arcWidth, int arcHeight)
{
    const int values[] = {x, y, width, height, arcWidth, arcHeight};
    appendInts(COMMAND_DRAW_ROUND_RECT, values, 6);
}

// A null text records nothing. Otherwise the record holds x, y, then the text with its terminating
// zero, which run relies on to find the record's end.
void DeferredGraphics::drawString(const char* text, int x, int y)
{
    if (!text) {
        return;
    }
    const std::size_t length = strlen(text) + 1;
    UTIL_ASSERT(length <= UINT_MAX / 4);
    const int values[] = {x, y};
    appendInts(COMMAND_DRAW_STRING, values, 2);
    appendData(text, static_cast<unsigned int>(length));
}

void DeferredGraphics::fillArc(int x, int y, int width, int height, int startAngle, int arcAngle)
{
    const int values[] = {x, y, width, height, startAngle, arcAngle};
    appendInts(COMMAND_FILL_ARC, values, 6);
}

void DeferredGraphics::fillOval(int x, int y, int width, int height)
{
    const int values[] = {x, y, width, height};
    appendInts(COMMAND_FILL_OVAL, values, 4);
}

void DeferredGraphics::fillPolygon(const int* xPoints, const int* yPoints, unsigned int nPoints)
{
    appendPolygon(COMMAND_FILL_POLYGON, xPoints, yPoints, nPoints);
}

void DeferredGraphics::fillRect(int x, int y, int width, int height)
{
    const int values[] = {x, y, width, height};
    appendInts(COMMAND_FILL_RECT, values, 4);
}

void DeferredGraphics::fillRoundRect(int x, int y, int width, int height, int arcWidth, int arcHeight)
{
    const int values[] = {x, y, width, height, arcWidth, arcHeight};
    appendInts(COMMAND_FILL_ROUND_RECT, values, 6);
}

// Flush carries no arguments, so its record is only the id.
void DeferredGraphics::flush()
{
    appendCommand(COMMAND_FLUSH, 0, 0);
}

Rectangle DeferredGraphics::getClipBounds() const
{
    return m_clipBounds;
}

// The colour is the top pattern sampled at 0,0, which for a plain Color is that colour itself.
Color DeferredGraphics::getColor() const
{
    return getPaintPattern().getColor(0, 0);
}

const bool* DeferredGraphics::getColorMask() const
{
    return m_colorMask;
}

BlendFactor DeferredGraphics::getDestinationBlendFactor() const
{
    return m_destinationBlendFactor;
}

Font DeferredGraphics::getFont() const
{
    return m_font;
}

float DeferredGraphics::getLineWidth() const
{
    return m_lineWidth;
}

Point DeferredGraphics::getOrigin() const
{
    return m_origin;
}

// The last pattern pushed is the current one. Earlier ones stay alive because records already
// written still point at them.
const PaintPattern& DeferredGraphics::getPaintPattern() const
{
    UTIL_ASSERT(m_paintPatterns.size() > 0);
    return *m_paintPatterns.back();
}

BlendFactor DeferredGraphics::getSourceBlendFactor() const
{
    return m_sourceBlendFactor;
}

Rectangle DeferredGraphics::getStringBounds(const char* text) const
{
    // Answered from the tracked font, with no record and no target.
    return m_font.getStringBounds(text);
}

// The test uses the tracked clip whether or not clipping is enabled, and it does not shift the
// rectangle by the origin.
bool DeferredGraphics::hitClip(int x, int y, int width, int height) const
{
    return m_clipBounds.intersects(Rectangle(x, y, width, height));
}

bool DeferredGraphics::isClipEnabled() const
{
    return m_clipEnabled;
}

bool DeferredGraphics::isColorModulateEnabled() const
{
    return m_colorModulateEnabled;
}

bool DeferredGraphics::isLineSmoothingEnabled() const
{
    return m_lineSmoothingEnabled;
}

// The buffer keeps its capacity for the next recording, and a fresh white pattern restores the
// non-empty stack. Tracked state such as font, origin and clip is kept, so a setter called after
// reset with an equal value records nothing.
void DeferredGraphics::reset()
{
    releaseRecording();
    m_paintPatterns.push_back(new Color(1.0f, 1.0f, 1.0f, 1.0f));
    m_size = 0;
}

// Both factors are recorded together as ints whenever either one changes.
void DeferredGraphics::setBlendFactors(BlendFactor source, BlendFactor destination)
{
    if (source == m_sourceBlendFactor && destination == m_destinationBlendFactor) {
        return;
    }
    m_sourceBlendFactor = source;
    m_destinationBlendFactor = destination;
    const int values[] = {source, destination};
    appendInts(COMMAND_SET_BLEND_FACTORS, values, 2);
}

void DeferredGraphics::setClipBounds(int x, int y, int width, int height)
{
    setClipBounds(Rectangle(x, y, width, height));
}

// The rectangle is stored and recorded as given, with no origin shift. Its fields are read back as
// ints for the record.
void DeferredGraphics::setClipBounds(const Rectangle& bounds)
{
    if (bounds == m_clipBounds) {
        return;
    }
    m_clipBounds = bounds;
    const int values[] = {bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight()};
    appendInts(COMMAND_SET_CLIP_BOUNDS, values, 4);
}

void DeferredGraphics::setClipEnabled(bool enabled)
{
    if (enabled == m_clipEnabled) {
        return;
    }
    m_clipEnabled = enabled;
    // Flags are stored as single bytes, 1 or 0, which run tests against zero.
    const unsigned char flag = enabled ? 1 : 0;
    appendCommand(COMMAND_SET_CLIP_ENABLED, &flag, 1);
}

// Goes through the pattern path, so every call records a command and clones the colour, even when
// the colour is unchanged.
void DeferredGraphics::setColor(const Color& color)
{
    setPaintPattern(color);
}

void DeferredGraphics::setColorMask(bool red, bool green, bool blue, bool alpha)
{
    if (red == m_colorMask[0] && green == m_colorMask[1] && blue == m_colorMask[2] &&
        alpha == m_colorMask[3]) {
        return;
    }
    m_colorMask[0] = red;
    m_colorMask[1] = green;
    m_colorMask[2] = blue;
    m_colorMask[3] = alpha;
    const unsigned char flags[] = {static_cast<unsigned char>(red ? 1 : 0),
                                   static_cast<unsigned char>(green ? 1 : 0),
                                   static_cast<unsigned char>(blue ? 1 : 0),
                                   static_cast<unsigned char>(alpha ? 1 : 0)};
    appendCommand(COMMAND_SET_COLOR_MASK, flags, 4);
}

void DeferredGraphics::setColorModulateEnabled(bool enabled)
{
    if (enabled == m_colorModulateEnabled) {
        return;
    }
    m_colorModulateEnabled = enabled;
    const unsigned char flag = enabled ? 1 : 0;
    appendCommand(COMMAND_SET_COLOR_MODULATE_ENABLED, &flag, 1);
}

// The record holds size, then style, then the family with its zero. run rebuilds the font as
// Font(family, style, size), the argument order this class's constructor uses for its default
// font.
void DeferredGraphics::setFont(const Font& font)
{
    if (font == m_font) {
        return;
    }
    m_font = font;
    const char* family = font.getFamily();
    const std::size_t length = strlen(family) + 1;
    UTIL_ASSERT(length <= UINT_MAX / 4);
    const int values[] = {font.getSize(), font.getStyle()};
    appendInts(COMMAND_SET_FONT, values, 2);
    appendData(family, static_cast<unsigned int>(length));
}

void DeferredGraphics::setLineSmoothingEnabled(bool enabled)
{
    if (enabled == m_lineSmoothingEnabled) {
        return;
    }
    m_lineSmoothingEnabled = enabled;
    const unsigned char flag = enabled ? 1 : 0;
    appendCommand(COMMAND_SET_LINE_SMOOTHING_ENABLED, &flag, 1);
}

void DeferredGraphics::setLineWidth(float width)
{
    // A NaN never equals the tracked width, so it is always recorded.
    if (width == m_lineWidth) {
        return;
    }
    m_lineWidth = width;
    // The float is recorded as its raw bytes, and run reads it back with read_value.
    appendCommand(COMMAND_SET_LINE_WIDTH, &width, sizeof(width));
}

// The origin is recorded as an absolute position, whereas translate records only the shift.
void DeferredGraphics::setOrigin(int x, int y)
{
    if (x == m_origin.getX() && y == m_origin.getY()) {
        return;
    }
    m_origin = Point(x, y);
    const int values[] = {x, y};
    appendInts(COMMAND_SET_ORIGIN, values, 2);
}

// The clone is owned by m_paintPatterns and only its pointer is recorded, so the pattern lives
// until reset or destruction. No equality check is made, so every call adds both a clone and a
// record.
void DeferredGraphics::setPaintPattern(const PaintPattern& pattern)
{
    PaintPattern* clone = pattern.clone();
    m_paintPatterns.push_back(clone);
    appendCommand(COMMAND_SET_PAINT_PATTERN, &clone, sizeof(clone));
}

// Records nothing and keeps no state.
void DeferredGraphics::setSize(int, int)
{
}

// The tracked origin moves by the shift, but the record holds only dx and dy. On replay the target
// applies the same relative step to whatever origin it has.
void DeferredGraphics::translate(int dx, int dy)
{
    if (0 == dx && 0 == dy) {
        return;
    }
    m_origin = Point(m_origin.x + dx, m_origin.y + dy);
    const int values[] = {dx, dy};
    appendInts(COMMAND_TRANSLATE, values, 2);
}

// Replays every record in order. Each case sets nBytes to the size of its arguments, and the step
// after the switch moves past them.
void DeferredGraphics::run(Graphics& target) const
{
    const unsigned char* p = m_commands;
    std::size_t nBytesLeft = m_size;
    while (nBytesLeft > 0) {
        UTIL_ASSERT(nBytesLeft >= sizeof(_Command));
        const unsigned int id = read_value<unsigned int>(p);
        p += sizeof(unsigned int);
        nBytesLeft -= sizeof(unsigned int);
        const unsigned char* args = p;
        std::size_t nBytes = 0;
        // Reads the argument ints by index from the start of the record, without needing
        // alignment.
        auto intAt = [args](unsigned int index) { return read_value<int>(args + index * sizeof(int)); };
        switch (id) {
        case COMMAND_DRAW_ARC:
        case COMMAND_FILL_ARC:
        case COMMAND_DRAW_ROUND_RECT:
        case COMMAND_FILL_ROUND_RECT:
            nBytes = 6 * sizeof(int);
            UTIL_ASSERT(nBytes <= nBytesLeft);
            if (COMMAND_DRAW_ARC == id) {
                target.drawArc(intAt(0), intAt(1), intAt(2), intAt(3), intAt(4), intAt(5));
            } else if (COMMAND_FILL_ARC == id) {
                target.fillArc(intAt(0), intAt(1), intAt(2), intAt(3), intAt(4), intAt(5));
            } else if (COMMAND_DRAW_ROUND_RECT == id) {
                target.drawRoundRect(intAt(0), intAt(1), intAt(2), intAt(3), intAt(4), intAt(5));
            } else {
                target.fillRoundRect(intAt(0), intAt(1), intAt(2), intAt(3), intAt(4), intAt(5));
            }
            break;
        case COMMAND_DRAW_IMAGE: {
            nBytes = sizeof(Image*) + 8 * sizeof(int);
            UTIL_ASSERT(nBytes <= nBytesLeft);
            Image* image = read_value<Image*>(args);
            auto at = [args](unsigned int index) {
                return read_value<int>(args + sizeof(Image*) + index * sizeof(int));
            };
            target.drawImage(image, at(0), at(1), at(2), at(3), at(4), at(5), at(6), at(7));
            break;
        }
        case COMMAND_DRAW_LINE:
        case COMMAND_DRAW_OVAL:
        case COMMAND_DRAW_RECT:
        case COMMAND_FILL_OVAL:
        case COMMAND_FILL_RECT:
        case COMMAND_SET_CLIP_BOUNDS:
            nBytes = 4 * sizeof(int);
            UTIL_ASSERT(nBytes <= nBytesLeft);
            if (COMMAND_DRAW_LINE == id) {
                target.drawLine(intAt(0), intAt(1), intAt(2), intAt(3));
            } else if (COMMAND_DRAW_OVAL == id) {
                target.drawOval(intAt(0), intAt(1), intAt(2), intAt(3));
            } else if (COMMAND_DRAW_RECT == id) {
                target.drawRect(intAt(0), intAt(1), intAt(2), intAt(3));
            } else if (COMMAND_FILL_OVAL == id) {
                target.fillOval(intAt(0), intAt(1), intAt(2), intAt(3));
            } else if (COMMAND_FILL_RECT == id) {
                target.fillRect(intAt(0), intAt(1), intAt(2), intAt(3));
            } else {
                target.setClipBounds(intAt(0), intAt(1), intAt(2), intAt(3));
            }
            break;
        case COMMAND_DRAW_POLYGON:
        case COMMAND_DRAW_POLYLINE:
        case COMMAND_FILL_POLYGON: {
            nBytes = sizeof(unsigned int);
            UTIL_ASSERT(nBytes <= nBytesLeft);
            // The count comes first, so the full record size is known only once the count has been
            // read and checked against the bytes left.
            const unsigned int n = read_value<unsigned int>(args);
            nBytes += 2 * static_cast<std::size_t>(n) * sizeof(int);
            UTIL_ASSERT(nBytes <= nBytesLeft);
            const IntArray xPoints(args + sizeof(unsigned int), n);
            // The y array starts right after the n x values.
            const IntArray yPoints(args + sizeof(unsigned int) + n * sizeof(int), n);
            if (COMMAND_DRAW_POLYGON == id) {
                target.drawPolygon(xPoints.get(), yPoints.get(), n);
            } else if (COMMAND_DRAW_POLYLINE == id) {
                target.drawPolyline(xPoints.get(), yPoints.get(), n);
            } else {
                target.fillPolygon(xPoints.get(), yPoints.get(), n);
            }
            break;
        }
        case COMMAND_DRAW_STRING:
        case COMMAND_SET_FONT: {
            nBytes = 2 * sizeof(int);
            UTIL_ASSERT(nBytes <= nBytesLeft);
            const char* text = reinterpret_cast<const char*>(args + nBytes);
            // The search is bounded by the bytes left, so it never scans past the list. For
            // example, "Hi" gives 8 bytes of ints plus 3 bytes of text, which is 11 bytes.
            const void* end = memchr(text, 0, nBytesLeft - nBytes);
            // Without its terminating zero inside the list the text would
            // run past the end.
            nBytes = end ? nBytes + (static_cast<const char*>(end) - text) + 1 : nBytesLeft + 1;
            UTIL_ASSERT(nBytes <= nBytesLeft);
            if (COMMAND_DRAW_STRING == id) {
                target.drawString(text, intAt(0), intAt(1));
            } else {
                // The text is the family name here, and the two ints were written as size then
                // style, so they are passed in swapped order.
                target.setFont(Font(text, intAt(1), intAt(0)));
            }
            break;
        }
        // A flush has no arguments, so nBytes stays zero and the loop moves only past the id.
        case COMMAND_FLUSH:
            target.flush();
            break;
        case COMMAND_SET_BLEND_FACTORS:
            nBytes = 2 * sizeof(int);
            UTIL_ASSERT(nBytes <= nBytesLeft);
            target.setBlendFactors(static_cast<BlendFactor>(intAt(0)), static_cast<BlendFactor>(intAt(1)));
            break;
        case COMMAND_SET_CLIP_ENABLED:
        case COMMAND_SET_COLOR_MODULATE_ENABLED:
        case COMMAND_SET_LINE_SMOOTHING_ENABLED:
            nBytes = 1;
            UTIL_ASSERT(nBytes <= nBytesLeft);
            if (COMMAND_SET_CLIP_ENABLED == id) {
                target.setClipEnabled(0 != args[0]);
            } else if (COMMAND_SET_COLOR_MODULATE_ENABLED == id) {
                target.setColorModulateEnabled(0 != args[0]);
            } else {
                target.setLineSmoothingEnabled(0 != args[0]);
            }
            break;
        case COMMAND_SET_COLOR_MASK:
            nBytes = 4;
            UTIL_ASSERT(nBytes <= nBytesLeft);
            target.setColorMask(0 != args[0], 0 != args[1], 0 != args[2], 0 != args[3]);
            break;
        case COMMAND_SET_LINE_WIDTH:
            nBytes = sizeof(float);
            UTIL_ASSERT(nBytes <= nBytesLeft);
            target.setLineWidth(read_value<float>(args));
            break;
        case COMMAND_SET_ORIGIN:
        case COMMAND_TRANSLATE:
            nBytes = 2 * sizeof(int);
            UTIL_ASSERT(nBytes <= nBytesLeft);
            if (COMMAND_SET_ORIGIN == id) {
                target.setOrigin(intAt(0), intAt(1));
            } else {
                target.translate(intAt(0), intAt(1));
            }
            break;
        case COMMAND_SET_PAINT_PATTERN:
            nBytes = sizeof(PaintPattern*);
            UTIL_ASSERT(nBytes <= nBytesLeft);
            // The pointer refers to a clone owned by m_paintPatterns, which stays valid until
            // reset or destruction.
            target.setPaintPattern(*read_value<PaintPattern*>(args));
            break;
        default:
            UTIL_ASSERT(0);
            break;
        }
        p += nBytes;
        nBytesLeft -= nBytes;
    }
}

}
