#ifndef UI_LINEMETRICS_H
#define UI_LINEMETRICS_H

namespace ui {

// Vertical metrics of a font's line in pixels; the descent is negative below
// the baseline.
class LineMetrics {
public:
    LineMetrics(float ascent, float descent, float leading)
        : m_ascent(ascent)
        , m_descent(descent)
        , m_leading(leading)
    {
    }

    float getAscent() const { return m_ascent; }
    float getDescent() const { return m_descent; }
    float getLeading() const { return m_leading; }
    float getHeight() const { return m_ascent - m_descent + m_leading; }

private:
    float m_ascent;
    float m_descent;
    float m_leading;
};

}

#endif
