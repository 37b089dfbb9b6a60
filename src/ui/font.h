#ifndef UI_FONT_H
#define UI_FONT_H

#include "ui/enumerations.h"
#include "ui/linemetrics.h"
#include "ui/rectangle.h"

namespace ui {

class GlyphVector;

// Family, style bits (FontStyle) and size in pixels, compared by value. The
// font owns a heap copy of its family name.
class Font {
public:
    Font(const char* family, int style, int size);
    Font(const Font& other);
    Font& operator=(const Font& other);
    ~Font();

    const char* getFamily() const { return m_family; }
    int getStyle() const { return m_style; }
    int getSize() const { return m_size; }

    bool isBold() const;
    bool isItalic() const;
    bool isUnderline() const;

    bool operator==(const Font& other) const;
    bool operator!=(const Font& other) const { return !(*this == other); }

    // From the process-wide font cache; (0, 0, 0) while there is none.
    LineMetrics getLineMetrics() const;
    // A new glyph vector owned by the caller, or null while there is no font
    // cache or when the cache cannot make one.
    GlyphVector* createGlyphVector(const char* text) const;
    // (0, 0, width, line height) of the text; (0, 0, 0, 0) without glyphs.
    Rectangle getStringBounds(const char* text) const;

private:
    char* m_family;
    int m_style;
    int m_size;
};

}

#endif
