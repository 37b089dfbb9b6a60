#ifndef UI_COLORMODEL_H
#define UI_COLORMODEL_H

#include "ui/colorspace.h"
#include "ui/enumerations.h"
#include "util/refcount.h"

namespace ui {

// How one pixel is laid out in memory: decode turns a stored pixel into
// m_nComponents floats (colour components first, alpha last), encode does the
// reverse. Models never change after construction, so any thread may use them.
class ColorModel : public util::RefCount {
public:
    static const unsigned int MAX_COMPONENTS = 15;

    ~ColorModel() override;

    virtual void decode(const void* pixel, float* components) const = 0;
    virtual void encode(const float* components, void* pixel) const = 0;
    virtual unsigned int getComponentSize(unsigned int componentNo) const = 0;

    ColorSpace* getColorSpace() const { return m_colorSpace; }
    ColorModelStorage getStorage() const { return m_storage; }
    unsigned int getComponentCount() const { return m_nComponents; }
    unsigned int getPixelSize() const { return m_pixelSize; }
    bool hasAlpha() const { return m_hasAlpha; }
    unsigned int getColorComponentCount() const { return m_hasAlpha ? m_nComponents - 1 : m_nComponents; }
    unsigned int getPixelSizeInBytes() const { return m_pixelSize / 8; }

    float getComponent(const void* pixel, unsigned int componentNo) const;
    float getRgb(const void* pixel, unsigned int componentNo) const;
    float getRed(const void* pixel) const { return getRgb(pixel, 0); }
    float getGreen(const void* pixel) const { return getRgb(pixel, 1); }
    float getBlue(const void* pixel) const { return getRgb(pixel, 2); }
    float getAlpha(const void* pixel) const;

    // rgba receives four floats; alpha is 1 for a model without alpha.
    void decodeSrgba(const void* pixel, float* rgba) const;
    void encodeSrgba(const float* rgba, void* pixel) const;

protected:
    ColorModel(ColorSpace* colorSpace, ColorModelStorage storage, unsigned int pixelSize,
               unsigned int nComponents, bool hasAlpha);
    explicit ColorModel(unsigned int pixelSize);

    // Truncation toward zero without the undefined behaviour of converting an
    // out-of-range float: NaN gives 0, values beyond 64 bits saturate. The
    // caller narrows the result, which wraps it within the stored field.
    static long long truncate(double value);

    ColorSpace* m_colorSpace;
    ColorModelStorage m_storage;
    unsigned int m_nComponents;
    unsigned int m_pixelSize;
    bool m_hasAlpha;
};

}

#endif
