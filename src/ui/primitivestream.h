#ifndef UI_PRIMITIVESTREAM_H
#define UI_PRIMITIVESTREAM_H

namespace ui {

// The kinds of primitive the stream batches.
enum PrimitiveType {
    PRIMITIVE_TYPE_LINES = 0,
    PRIMITIVE_TYPE_LINE_LOOP = 1,
    PRIMITIVE_TYPE_LINE_STRIP = 2,
    PRIMITIVE_TYPE_POLYGON = 3,
    PRIMITIVE_TYPE_QUADS = 4,
    PRIMITIVE_TYPE_TRIANGLE_FAN = 5
};

// Batches coloured, textured vertices and sends them to GL in immediate
// mode, one glBegin/glEnd per batch, when the primitive kind or the texture
// changes, when the 4096-vertex arrays are full, or on flush. A batch of
// loop, strip, polygon or fan vertices is one shape: the caller flushes at
// its end. A shape cut because the arrays were full is sent in pieces that
// join: the next piece repeats the vertices that connect it (fan: centre and
// last point; polygon: first and last point; strip and loop: last point,
// the loop closed at its end).
//
// Used with the context locked and current on the calling thread.
class PrimitiveStream {
public:
    static const unsigned int MAX_VERTICES = 4096;

    PrimitiveStream();
    ~PrimitiveStream();

    // The colour of the following vertices.
    void setColor(float red, float green, float blue, float alpha);
    // Added to the position of every following vertex.
    void setOrigin(int x, int y);
    // 0 for none. A change flushes and binds (or disables texturing).
    void setTexture(unsigned int texture);
    // A change of kind flushes; consecutive primitives of one kind and
    // texture share a batch.
    void begin(PrimitiveType type);
    void addVertex(int x, int y, float s, float t);
    // Texel coordinates; 0.375 is added to each.
    void addVertex(int x, int y, int s, int t);
    // Sends the batch; an incomplete last pair (lines) or quad stays for
    // the next one.
    void flush();

    unsigned int getVertexCount() const { return m_count; }
    unsigned int getTexture() const { return m_texture; }

    // Vertices per primitive, and the GL primitive.
    static unsigned int getVertexCount(PrimitiveType type);
    static unsigned int getGlPrimitiveType(PrimitiveType type);

private:
    PrimitiveStream(const PrimitiveStream&) = delete;
    PrimitiveStream& operator=(const PrimitiveStream&) = delete;

    // Sends what the arrays hold because they are full, and keeps what the
    // next piece of the shape joins to.
    void cut();
    void send(unsigned int count, unsigned int glType, bool closeLoop);
    void emit(unsigned int index) const;
    void copyVertex(unsigned int from, unsigned int to);

    float* m_colors;
    float* m_texCoords;
    int* m_positions;
    float m_color[4];
    int m_origin[2];
    PrimitiveType m_type;
    unsigned int m_count;
    unsigned int m_texture;
    // A loop cut into pieces is sent as strips; its first vertex closes it.
    bool m_loopCut;
    float m_loopColor[4];
    float m_loopTexCoord[2];
    int m_loopPosition[2];
};

}

#endif
