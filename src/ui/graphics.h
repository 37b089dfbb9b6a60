#ifndef UI_GRAPHICS_H
#define UI_GRAPHICS_H

#include "ui/color.h"
#include "ui/enumerations.h"
#include "ui/font.h"
#include "ui/paintpattern.h"
#include "ui/point.h"
#include "ui/rectangle.h"

namespace ui {

class Image;

// The abstract drawing interface. Coordinates are integer pixels, x to the
// right, y down, (0, 0) at the top left of the surface; every drawing
// operation adds the origin. Clip bounds are in surface coordinates except in
// clipRect. Angles are degrees counterclockwise from +x; arcs and ovals take
// their centre and radii.
//
// The operations are kept in alphabetical order: the order of the virtual
// table is part of the interface.
class Graphics {
public:
    virtual ~Graphics() {}

    virtual void clipRect(int x, int y, int width, int height) = 0;
    virtual void drawArc(int x, int y, int width, int height, int startAngle, int arcAngle) = 0;
    virtual void drawImage(Image* image, int x, int y) = 0;
    virtual void drawImage(Image* image, int x, int y, int width, int height) = 0;
    virtual void drawImage(Image* image, int dx1, int dy1, int dx2, int dy2, int sx1, int sy1, int sx2,
                           int sy2) = 0;
    virtual void drawLine(int x1, int y1, int x2, int y2) = 0;
    virtual void drawOval(int x, int y, int width, int height) = 0;
    virtual void drawPolygon(const int* xPoints, const int* yPoints, unsigned int nPoints) = 0;
    virtual void drawPolyline(const int* xPoints, const int* yPoints, unsigned int nPoints) = 0;
    virtual void drawRect(int x, int y, int width, int height) = 0;
    virtual void drawRoundRect(int x, int y, int width, int height, int arcWidth, int arcHeight) = 0;
    virtual void drawString(const char* text, int x, int y) = 0;
    virtual void fillArc(int x, int y, int width, int height, int startAngle, int arcAngle) = 0;
    virtual void fillOval(int x, int y, int width, int height) = 0;
    virtual void fillPolygon(const int* xPoints, const int* yPoints, unsigned int nPoints) = 0;
    virtual void fillRect(int x, int y, int width, int height) = 0;
    virtual void fillRoundRect(int x, int y, int width, int height, int arcWidth, int arcHeight) = 0;
    virtual void flush() = 0;
    virtual Rectangle getClipBounds() const = 0;
    virtual Color getColor() const = 0;
    // Red, green, blue, alpha.
    virtual const bool* getColorMask() const = 0;
    virtual BlendFactor getDestinationBlendFactor() const = 0;
    virtual Font getFont() const = 0;
    virtual float getLineWidth() const = 0;
    virtual Point getOrigin() const = 0;
    // Owned by the graphics object; valid until the pattern is next set or
    // the frame is reset.
    virtual const PaintPattern& getPaintPattern() const = 0;
    virtual BlendFactor getSourceBlendFactor() const = 0;
    virtual Rectangle getStringBounds(const char* text) const = 0;
    virtual bool hitClip(int x, int y, int width, int height) const = 0;
    virtual bool isClipEnabled() const = 0;
    virtual bool isColorModulateEnabled() const = 0;
    virtual bool isLineSmoothingEnabled() const = 0;
    virtual void reset() = 0;
    virtual void setBlendFactors(BlendFactor source, BlendFactor destination) = 0;
    virtual void setClipBounds(int x, int y, int width, int height) = 0;
    virtual void setClipBounds(const Rectangle& bounds) = 0;
    virtual void setClipEnabled(bool enabled) = 0;
    virtual void setColor(const Color& color) = 0;
    virtual void setColorMask(bool red, bool green, bool blue, bool alpha) = 0;
    virtual void setColorModulateEnabled(bool enabled) = 0;
    virtual void setFont(const Font& font) = 0;
    virtual void setLineSmoothingEnabled(bool enabled) = 0;
    virtual void setLineWidth(float width) = 0;
    virtual void setOrigin(int x, int y) = 0;
    // The graphics object keeps its own clone.
    virtual void setPaintPattern(const PaintPattern& pattern) = 0;
    virtual void setSize(int width, int height) = 0;
    virtual void translate(int dx, int dy) = 0;
};

}

#endif
