/*
 * Batches vertices for GL immediate mode. addVertex stores the position plus the origin, the
 * current colour and a texture coordinate in fixed arrays of MAX_VERTICES slots. flush sends the
 * whole primitives between glBegin and glEnd and moves any partial one to the front. A new texture
 * or primitive type flushes first, since one batch has one type and one texture. When the arrays
 * fill, cut sends what is there and keeps the vertices the shape needs to continue; a line loop
 * goes out as strips closed at the end with its saved first vertex.
 */
#include "ui/primitivestream.h"

#include "util/assert.h"

#include <GL/gl.h>

#include <climits>
#include <cstring>

namespace ui {

// Gives the in-class constant a definition, for any use that needs its address.
const unsigned int PrimitiveStream::MAX_VERTICES;

namespace {

// Coordinates plus origin, held within int: positions come from scripts too.
int add_clamped(int a, int b)
{
    const long long sum = static_cast<long long>(a) + b;
    // add_clamped(INT_MAX, 10) gives INT_MAX instead of wrapping.
    return sum > INT_MAX ? INT_MAX : sum < INT_MIN ? INT_MIN : static_cast<int>(sum);
}

}

PrimitiveStream::PrimitiveStream()
    : m_colors(new float[MAX_VERTICES * 4])
    , m_texCoords(new float[MAX_VERTICES * 2])
    , m_positions(new int[MAX_VERTICES * 2])
    , m_type(PRIMITIVE_TYPE_QUADS)
    , m_count(0)
    , m_texture(0)
    , m_loopCut(false)
{
    // Vertices are opaque white until setColor.
    m_color[0] = m_color[1] = m_color[2] = m_color[3] = 1.0f;
    m_origin[0] = m_origin[1] = 0;
}

PrimitiveStream::~PrimitiveStream()
{
    delete[] m_colors;
    delete[] m_texCoords;
    delete[] m_positions;
}

void PrimitiveStream::setColor(float red, float green, float blue, float alpha)
{
    m_color[0] = red;
    m_color[1] = green;
    m_color[2] = blue;
    m_color[3] = alpha;
}

void PrimitiveStream::setOrigin(int x, int y)
{
    m_origin[0] = x;
    m_origin[1] = y;
}

void PrimitiveStream::setTexture(unsigned int texture)
{
    if (texture == m_texture) {
        return;
    }
    // Buffered vertices go out with the texture they were added under.
    flush();
    m_texture = texture;
    if (0 == texture) {
        glDisable(GL_TEXTURE_2D);
    } else {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, texture);
    }
}

void PrimitiveStream::begin(PrimitiveType type)
{
    if (type != m_type) {
        flush();
    }
    m_type = type;
}

void PrimitiveStream::addVertex(int x, int y, float s, float t)
{
    if (MAX_VERTICES == m_count) {
        cut();
    }
    const unsigned int i = m_count++;
    m_positions[2 * i] = add_clamped(x, m_origin[0]);
    m_positions[2 * i + 1] = add_clamped(y, m_origin[1]);
    // The colour is copied per vertex, so setColor between addVertex calls colours single
    // vertices.
    std::memcpy(m_colors + 4 * i, m_color, sizeof(m_color));
    m_texCoords[2 * i] = s;
    m_texCoords[2 * i + 1] = t;
}

void PrimitiveStream::addVertex(int x, int y, int s, int t)
{
    addVertex(x, y, static_cast<float>(s) + 0.375f, static_cast<float>(t) + 0.375f);
}

void PrimitiveStream::flush()
{
    if (0 == m_count) {
        return;
    }
    // Only whole primitives go out: 10 quad vertices send 8 and keep 2 at the front.
    const unsigned int nSent = m_count - m_count % getVertexCount(m_type);
    if (m_loopCut) {
        // The rest of a cut loop goes out as a strip ending on the saved first vertex, which
        // closes the loop.
        send(nSent, GL_LINE_STRIP, true);
        m_loopCut = false;
    } else {
        send(nSent, getGlPrimitiveType(m_type), false);
    }
    for (unsigned int i = nSent; i < m_count; ++i) {
        copyVertex(i, i - nSent);
    }
    m_count -= nSent;
}

void PrimitiveStream::cut()
{
    // addVertex calls this only with full arrays, so last is MAX_VERTICES - 1.
    const unsigned int last = m_count - 1;
    switch (m_type) {
    case PRIMITIVE_TYPE_LINES:
    case PRIMITIVE_TYPE_QUADS:
        // Whole pairs and quads fill the arrays exactly.
        flush();
        return;
    case PRIMITIVE_TYPE_POLYGON:
    case PRIMITIVE_TYPE_TRIANGLE_FAN:
        // Vertex 0 (the centre, or the first point) stays.
        send(m_count, getGlPrimitiveType(m_type), false);
        // The last vertex becomes vertex 1, so the next piece starts from vertex 0 and the edge
        // where this one stopped, leaving no gap.
        copyVertex(last, 1);
        m_count = 2;
        return;
    case PRIMITIVE_TYPE_LINE_LOOP:
        // Only the loop's first cut saves vertex 0, before slot 0 is overwritten; later cuts of
        // the same loop keep that save.
        if (!m_loopCut) {
            m_loopCut = true;
            std::memcpy(m_loopColor, m_colors, sizeof(m_loopColor));
            std::memcpy(m_loopTexCoord, m_texCoords, sizeof(m_loopTexCoord));
            std::memcpy(m_loopPosition, m_positions, sizeof(m_loopPosition));
        }
        // This is sent as a strip, not a loop, because the closing edge must wait for the loop's
        // real last vertex.
        send(m_count, GL_LINE_STRIP, false);
        copyVertex(last, 0);
        m_count = 1;
        return;
    case PRIMITIVE_TYPE_LINE_STRIP:
        send(m_count, GL_LINE_STRIP, false);
        copyVertex(last, 0);
        m_count = 1;
        return;
    default:
        UTIL_ASSERT(0);
    }
}

void PrimitiveStream::send(unsigned int count, unsigned int glType, bool closeLoop)
{
    glBegin(glType);
    for (unsigned int i = 0; i < count; ++i) {
        emit(i);
    }
    if (closeLoop) {
        glColor4fv(m_loopColor);
        if (0 != m_texture) {
            glTexCoord2fv(m_loopTexCoord);
        }
        glVertex2iv(m_loopPosition);
    }
    glEnd();
}

void PrimitiveStream::emit(unsigned int index) const
{
    glColor4fv(m_colors + 4 * index);
    if (0 != m_texture) {
        glTexCoord2fv(m_texCoords + 2 * index);
    }
    glVertex2iv(m_positions + 2 * index);
}

void PrimitiveStream::copyVertex(unsigned int from, unsigned int to)
{
    // A memcpy onto its own source would be an overlapping copy.
    if (from == to) {
        return;
    }
    std::memcpy(m_colors + 4 * to, m_colors + 4 * from, 4 * sizeof(float));
    std::memcpy(m_texCoords + 2 * to, m_texCoords + 2 * from, 2 * sizeof(float));
    std::memcpy(m_positions + 2 * to, m_positions + 2 * from, 2 * sizeof(int));
}

// Vertices per whole primitive; 1 lets any vertex count of the open-ended shapes go out.
unsigned int PrimitiveStream::getVertexCount(PrimitiveType type)
{
    switch (type) {
    case PRIMITIVE_TYPE_LINES:
        return 2;
    case PRIMITIVE_TYPE_LINE_LOOP:
    case PRIMITIVE_TYPE_LINE_STRIP:
    case PRIMITIVE_TYPE_POLYGON:
    case PRIMITIVE_TYPE_TRIANGLE_FAN:
        return 1;
    case PRIMITIVE_TYPE_QUADS:
        return 4;
    default:
        UTIL_ASSERT(0);
    }
}

unsigned int PrimitiveStream::getGlPrimitiveType(PrimitiveType type)
{
    switch (type) {
    case PRIMITIVE_TYPE_LINES:
        return GL_LINES;
    case PRIMITIVE_TYPE_LINE_LOOP:
        return GL_LINE_LOOP;
    case PRIMITIVE_TYPE_LINE_STRIP:
        return GL_LINE_STRIP;
    case PRIMITIVE_TYPE_POLYGON:
        return GL_POLYGON;
    case PRIMITIVE_TYPE_QUADS:
        return GL_QUADS;
    case PRIMITIVE_TYPE_TRIANGLE_FAN:
        return GL_TRIANGLE_FAN;
    default:
        UTIL_ASSERT(0);
    }
}

}
