#ifndef UI_DEFERREDGRAPHICS_H
#define UI_DEFERREDGRAPHICS_H

#include "ui/graphics.h"

#include <set>
#include <vector>

namespace ui {

class Image;

// Records painting into a packed command list and replays it later onto
// another graphics object, possibly on another thread. State setters record
// only real changes of the state tracked here, so a replay continues from
// whatever state the target holds; getters answer from the tracked state.
//
// The list holds each command as a 4-byte id followed by its arguments, back
// to back without padding, in the machine's byte order; it never leaves the
// process. The images and patterns it points to stay alive until reset() or
// destruction.
class DeferredGraphics : public Graphics {
public:
    DeferredGraphics();
    ~DeferredGraphics() override;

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
    // Discards the recording (images released, patterns deleted, the buffer
    // kept for reuse); the tracked state stays as it is.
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
    void setSize(int width, int height) override;
    void translate(int dx, int dy) override;

    // Replays the whole list onto the target; the recording is unchanged.
    void run(Graphics& target) const;

    // The recorded list, for inspection.
    const unsigned char* getCommands() const { return m_commands; }
    unsigned int getCommandsSize() const { return m_size; }

private:
    enum _Command {
        COMMAND_DRAW_ARC = 0,
        COMMAND_DRAW_IMAGE = 1,
        COMMAND_DRAW_LINE = 2,
        COMMAND_DRAW_OVAL = 3,
        COMMAND_DRAW_POLYGON = 4,
        COMMAND_DRAW_POLYLINE = 5,
        COMMAND_DRAW_RECT = 6,
        COMMAND_DRAW_ROUND_RECT = 7,
        COMMAND_DRAW_STRING = 8,
        COMMAND_FILL_ARC = 9,
        COMMAND_FILL_OVAL = 10,
        COMMAND_FILL_POLYGON = 11,
        COMMAND_FILL_RECT = 12,
        COMMAND_FILL_ROUND_RECT = 13,
        COMMAND_FLUSH = 14,
        COMMAND_SET_BLEND_FACTORS = 15,
        COMMAND_SET_CLIP_BOUNDS = 16,
        COMMAND_SET_CLIP_ENABLED = 17,
        COMMAND_SET_COLOR_MASK = 18,
        COMMAND_SET_COLOR_MODULATE_ENABLED = 19,
        COMMAND_SET_FONT = 20,
        COMMAND_SET_LINE_SMOOTHING_ENABLED = 21,
        COMMAND_SET_LINE_WIDTH = 22,
        COMMAND_SET_ORIGIN = 23,
        COMMAND_SET_PAINT_PATTERN = 24,
        COMMAND_TRANSLATE = 25,
        COMMAND__count = 26
    };

    DeferredGraphics(const DeferredGraphics&) = delete;
    DeferredGraphics& operator=(const DeferredGraphics&) = delete;

    void appendData(const void* data, unsigned int length);
    void appendCommand(_Command command, const void* data, unsigned int length);
    void appendInts(_Command command, const int* values, unsigned int count);
    void appendPolygon(_Command command, const int* xPoints, const int* yPoints,
                       unsigned int nPoints);
    void releaseRecording();

    std::set<Image*> m_images;
    std::vector<PaintPattern*> m_paintPatterns;
    unsigned char* m_commands;
    BlendFactor m_sourceBlendFactor;
    BlendFactor m_destinationBlendFactor;
    bool m_colorMask[4];
    Rectangle m_clipBounds;
    Font m_font;
    Point m_origin;
    float m_lineWidth;
    unsigned int m_capacity;
    unsigned int m_size;
    bool m_clipEnabled;
    bool m_colorModulateEnabled;
    bool m_lineSmoothingEnabled;
};

}

#endif
