/*
 * Captures each setting that restore sets back. The constructor reads each getter of a graphics
 * object, and restore calls the matching setter. The paint pattern is cloned, so the snapshot
 * survives the graphics object replacing its own pattern, and the clone is deleted with the
 * snapshot. The colour is not stored on its own; writeToFile derives it from the pattern.
 */
#include "ui/graphicsstate.h"

#include "ui/color.h"
#include "ui/graphics.h"

namespace ui {

GraphicsState::GraphicsState(const Graphics& graphics)
    : m_sourceBlendFactor(graphics.getSourceBlendFactor())
    , m_destinationBlendFactor(graphics.getDestinationBlendFactor())
    , m_colorMask{graphics.getColorMask()[0], graphics.getColorMask()[1], graphics.getColorMask()[2],
                  graphics.getColorMask()[3]}
    , m_paintPattern(graphics.getPaintPattern().clone())
    , m_clipBounds(graphics.getClipBounds())
    , m_font(graphics.getFont())
    , m_origin(graphics.getOrigin())
    , m_lineWidth(graphics.getLineWidth())
    , m_clipEnabled(graphics.isClipEnabled())
    , m_colorModulateEnabled(graphics.isColorModulateEnabled())
    , m_lineSmoothingEnabled(graphics.isLineSmoothingEnabled())
{
}

GraphicsState::~GraphicsState() { delete m_paintPattern; }

void GraphicsState::restore(Graphics& graphics) const
{
    graphics.setBlendFactors(m_sourceBlendFactor, m_destinationBlendFactor);
    graphics.setColorMask(m_colorMask[0], m_colorMask[1], m_colorMask[2], m_colorMask[3]);
    // The snapshot keeps its own clone, so the same state can be restored again.
    graphics.setPaintPattern(*m_paintPattern);
    graphics.setClipBounds(m_clipBounds);
    graphics.setFont(m_font);
    // setOrigin sets the origin absolutely, undoing any translate calls made since the snapshot.
    graphics.setOrigin(m_origin.getX(), m_origin.getY());
    graphics.setLineWidth(m_lineWidth);
    graphics.setClipEnabled(m_clipEnabled);
    graphics.setColorModulateEnabled(m_colorModulateEnabled);
    graphics.setLineSmoothingEnabled(m_lineSmoothingEnabled);
}

void GraphicsState::writeToFile(FILE* file) const
{
    // For a pattern that varies by position, only its colour at (0, 0) is written.
    const Color color = m_paintPattern->getColor(0, 0);
    fprintf(file, "Source Blend Factor: %d\n", static_cast<int>(m_sourceBlendFactor));
    fprintf(file, "Destination Blend Factor: %d\n", static_cast<int>(m_destinationBlendFactor));
    fprintf(file, "Color Mask: %d %d %d %d\n", m_colorMask[0] ? 1 : 0, m_colorMask[1] ? 1 : 0,
            m_colorMask[2] ? 1 : 0, m_colorMask[3] ? 1 : 0);
    fprintf(file, "Clip Enabled: %d\n", m_clipEnabled ? 1 : 0);
    fprintf(file, "Clip Bounds: %d %d %d %d\n", m_clipBounds.getX(), m_clipBounds.getY(), m_clipBounds.getWidth(),
            m_clipBounds.getHeight());
    fprintf(file, "Origin: %d %d\n", m_origin.getX(), m_origin.getY());
    fprintf(file, "Color Modulate Enabled: %d\n", m_colorModulateEnabled ? 1 : 0);
    fprintf(file, "Color: %f %f %f %f\n", color.getRed(), color.getGreen(), color.getBlue(), color.getAlpha());
    fprintf(file, "Line Width: %f\n", m_lineWidth);
    fprintf(file, "Line Smoothing Enabled: %d\n", m_lineSmoothingEnabled ? 1 : 0);
}

}
