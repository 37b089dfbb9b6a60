#ifndef UI_PIXELFORMAT_H
#define UI_PIXELFORMAT_H

#include <cstdint>

namespace ui {

// The attributes of a GL pixel format. Integer attributes are followed in a
// list by one word, their value; the others stand alone. A list ends with 0.
// Value words share the type, so it holds any 32-bit word.
enum PixelFormatAttribute : std::uint32_t {
    PIXEL_FORMAT_ATTRIBUTE_ACCELERATED = 1,
    PIXEL_FORMAT_ATTRIBUTE_ALLOW_OFFLINE_RENDERERS = 2,
    PIXEL_FORMAT_ATTRIBUTE_ALPHA_SIZE = 3,
    PIXEL_FORMAT_ATTRIBUTE_COLOR_SIZE = 4,
    PIXEL_FORMAT_ATTRIBUTE_DEPTH_SIZE = 5,
    PIXEL_FORMAT_ATTRIBUTE_DOUBLE_BUFFER = 6,
    PIXEL_FORMAT_ATTRIBUTE_FULL_SCREEN = 7,
    PIXEL_FORMAT_ATTRIBUTE_SAMPLE_BUFFERS = 8,
    PIXEL_FORMAT_ATTRIBUTE_SAMPLES = 9,
    PIXEL_FORMAT_ATTRIBUTE_STENCIL_SIZE = 10,
    PIXEL_FORMAT_ATTRIBUTE_WINDOW = 11
};

// A portable, zero-terminated list of pixel format attributes, owned and
// copied by value. The first 0 word ends a list, so a value word is never 0;
// an integer attribute without its value before the end is a contract
// violation.
class PixelFormat {
public:
    // Null gives the empty list.
    explicit PixelFormat(const PixelFormatAttribute* attributes);
    PixelFormat(const PixelFormat& other);
    PixelFormat& operator=(const PixelFormat& other);
    ~PixelFormat();

    const PixelFormatAttribute* getAttributes() const { return m_attributes; }
    // Words before the terminator.
    unsigned int getCount() const { return m_count; }

    // Double buffer: 1 when the list holds it, else 0. An integer attribute:
    // the value after its first occurrence; left alone when it is absent.
    // Others: nothing is written.
    void getValues(PixelFormatAttribute attribute, int* value) const;

    static bool isInteger(PixelFormatAttribute attribute);
    static bool isBoolean(PixelFormatAttribute attribute);
    // Copies the list into a new array (count + 1 words, released with
    // delete[]) and returns the count.
    static unsigned int copy(const PixelFormatAttribute* attributes, PixelFormatAttribute** out);

private:
    PixelFormatAttribute* m_attributes;
    unsigned int m_count;
};

}

#endif
