#ifndef UI_OGLGRAPHICS_H
#define UI_OGLGRAPHICS_H

#include "ui/graphics.h"
#include "ui/primitivestream.h"

namespace ui {

class Context;
class FontRenderer;
class FontRendererCache;
class OglImageCache;

// Draws with the OpenGL 1.x fixed pipeline into one GL context. It keeps its
// own copy of every state item and sends a change to GL only when the value
// really changes; vertices are batched in a primitive stream, with the
// colour on each vertex, so changing the paint never cuts a batch. Images
// are textured quads through the object's texture cache, text is glyph
// images through its font renderers.
//
// One thread at a time uses the object, with the context made current on
// it; each operation that touches GL locks the context (recursively) for its
// duration. The state persists across frames: reset() clears the surface
// and keeps every state item.
class OglGraphics : public Graphics {
public:
    // Takes a reference to the context and sets up GL with the context
    // locked and current; leaves no context current.
    explicit OglGraphics(Context* context);
    ~OglGraphics() override;

    void clipRect(int x, int y, int width, int height) override;
    void drawArc(int x, int y, int width, int height, int startAngle, int arcAngle) override;
    void drawImage(Image* image, int x, int y) override;
    void drawImage(Image* image, int x, int y, int width, int height) override;
    void drawImage(Image* image, int dx1, int dy1, int dx2, int dy2, int sx1, int sy1, int sx2,
                   int sy2) override;
    void drawLine(int x1, int y1, int x2, int y2) override;
    void drawOval(int x, int y, int width, int height) override;
    void drawPolygon(const int* xPoints, const int* yPoints, unsigned int nPoints) override;
    void drawPolyline(const int* xPoints, const int* yPoints, unsigned int nPoints) override;
    void drawRect(int x, int y, int width, int height) override;
    void drawRoundRect(int x, int y, int width, int height, int arcWidth, int arcHeight) override;
    void drawString(const char* text, int x, int y) override;
    void fillArc(int x, int y, int width, int height, int startAngle, int arcAngle) override;
    void fillOval(int x, int y, int width, int height) override;
    void fillPolygon(const int* xPoints, const int* yPoints, unsigned int nPoints) override;
    void fillRect(int x, int y, int width, int height) override;
    void fillRoundRect(int x, int y, int width, int height, int arcWidth, int arcHeight) override;
    void flush() override;
    Rectangle getClipBounds() const override;
    Color getColor() const override;
    const bool* getColorMask() const override;
    BlendFactor getDestinationBlendFactor() const override;
    Font getFont() const override;
    float getLineWidth() const override;
    Point getOrigin() const override;
    const PaintPattern& getPaintPattern() const override;
    BlendFactor getSourceBlendFactor() const override;
    Rectangle getStringBounds(const char* text) const override;
    bool hitClip(int x, int y, int width, int height) const override;
    bool isClipEnabled() const override;
    bool isColorModulateEnabled() const override;
    bool isLineSmoothingEnabled() const override;
    // Clears the whole surface to transparent black, whatever the clip and
    // the colour mask, and resets the model-view matrix.
    void reset() override;
    void setBlendFactors(BlendFactor source, BlendFactor destination) override;
    void setClipBounds(int x, int y, int width, int height) override;
    void setClipBounds(const Rectangle& bounds) override;
    void setClipEnabled(bool enabled) override;
    void setColor(const Color& color) override;
    void setColorMask(bool red, bool green, bool blue, bool alpha) override;
    void setColorModulateEnabled(bool enabled) override;
    void setFont(const Font& font) override;
    void setLineSmoothingEnabled(bool enabled) override;
    void setLineWidth(float width) override;
    void setOrigin(int x, int y) override;
    void setPaintPattern(const PaintPattern& pattern) override;
    // Viewport and projection: (0, 0) at the top left, y down.
    void setSize(int width, int height) override;
    void translate(int dx, int dy) override;

    // Diagnostics: a GL error (logged), the stored state against GL's
    // (differences logged), and the GL implementation's strings.
    bool hasError() const;
    bool isSynced() const;
    void logGlCapabilities();

    static unsigned int getGlBlendFactor(BlendFactor factor);

private:
    OglGraphics(const OglGraphics&) = delete;
    OglGraphics& operator=(const OglGraphics&) = delete;

    void addVertex(int x, int y);
    void addVertex(int x, int y, float s, float t);
    void addCorners(int x, int y, int width, int height);
    void addShape(PrimitiveType type, const int* xPoints, const int* yPoints, unsigned int nPoints);
    void addArcVertices(int x, int y, int width, int height, int startAngle, int arcAngle);
    void addRoundCorners(void (Graphics::*arc)(int, int, int, int, int, int), int left, int top, int right,
                         int bottom, int arcWidth, int arcHeight);
    void applyScissor(int viewportHeight);
    void updateFontRenderer();

    Context* m_context;
    FontRenderer* m_fontRenderer;
    FontRendererCache* m_fontRendererCache;
    OglImageCache* m_imageCache;
    PaintPattern* m_paintPattern;
    BlendFactor m_sourceBlendFactor;
    BlendFactor m_destinationBlendFactor;
    bool m_colorMask[4];
    Rectangle m_clipBounds;
    Font m_font;
    Point m_origin;
    PrimitiveStream m_stream;
    float m_lineWidth;
    bool m_clipEnabled;
    bool m_colorModulateEnabled;
    bool m_lineSmoothingEnabled;
};

}

#endif
