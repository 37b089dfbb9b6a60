#include "ui/buttonlabel.h"

#include "util/assert.h"

namespace ui {

ButtonLabel::ButtonLabel(const Graphics* g, const char* text)
    : Label(text)
    , m_graphics(g)
{
    UTIL_ASSERT(0 != g);
}

ButtonLabel::~ButtonLabel()
{
}

Graphics* ButtonLabel::getGraphics() const
{
    // Given as constant, handed out as every component hands out its
    // graphics; the label itself never draws through it.
    return const_cast<Graphics*>(m_graphics);
}

Graphics* ButtonLabel::getGraphics()
{
    return const_cast<Graphics*>(m_graphics);
}

}
