/*
 * Declares the packed RGB model. By default it is a 32-bit word with red, green and blue under
 * masks 0xff0000, 0xff00 and 0xff and no alpha, although the alpha mask 0xff000000 is still stored
 * and returned by getAlphaMask.
 */
#ifndef UI_PACKEDRGBCOLORMODEL_H
#define UI_PACKEDRGBCOLORMODEL_H

#include "ui/colormodel.h"

namespace ui {

// R, G, B and optionally alpha in bit fields of one 8, 16 or 32-bit integer.
class PackedRgbColorModel : public ColorModel {
public:
    // The colour space must be non-null and in the RGB group, and the storage one of the three
    // unsigned integer kinds.
    PackedRgbColorModel(ColorSpace* colorSpace,
                        ColorModelStorage storage = COLOR_MODEL_STORAGE_UNSIGNED_INT,
                        unsigned int redMask = 0xff0000, unsigned int greenMask = 0xff00,
                        unsigned int blueMask = 0xff, unsigned int alphaMask = 0xff000000,
                        bool hasAlpha = false);

    void decode(const void* pixel, float* components) const override;
    void encode(const float* components, void* pixel) const override;
    unsigned int getComponentSize(unsigned int componentNo) const override;

    unsigned int getRedMask() const { return m_masks[0]; }
    unsigned int getGreenMask() const { return m_masks[1]; }
    unsigned int getBlueMask() const { return m_masks[2]; }
    unsigned int getAlphaMask() const { return m_masks[3]; }

private:
    // Per component, decoded value = field * scale + offset; an empty field keeps scale 0.
    float m_scales[4];
    float m_offsets[4];
    unsigned int m_componentSizes[4];
    unsigned int m_masks[4];
    unsigned int m_shifts[4];
};

}

#endif
