#ifndef UI_COMPONENTRGBCOLORMODEL_H
#define UI_COMPONENTRGBCOLORMODEL_H

#include "ui/colormodel.h"

namespace ui {

// R, G, B and optionally alpha, each in its own storage unit, packed one after
// the other. Signed storages hold -1 to 1, unsigned ones 0 to 1.
class ComponentRgbColorModel : public ColorModel {
public:
    ComponentRgbColorModel(ColorSpace* colorSpace, ColorModelStorage storage, bool hasAlpha);

    void decode(const void* pixel, float* components) const override;
    void encode(const float* components, void* pixel) const override;
    // In bytes, unlike the packed model, which answers in bits.
    unsigned int getComponentSize(unsigned int componentNo) const override;
};

}

#endif
