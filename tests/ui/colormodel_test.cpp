/*
 * Tests colour spaces and two colour models that convert between normalised float components and
 * stored pixels. The packed model keeps each component in a bit field of one integer. The
 * component model keeps each component in its own unit of a chosen storage type. Decoding divides
 * a field by its all-ones value, and encoding multiplies back and truncates, wrapping within the
 * field instead of clamping when input is out of range. The death tests check the assertions on
 * null spaces, unsupported storage and out-of-range component numbers.
 */
#include "ui/colormodel.h"
#include "ui/componentrgbcolormodel.h"
#include "ui/linearrgbcolorspace.h"
#include "ui/packedrgbcolormodel.h"
#include "util/ref.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

// Encodes into a zeroed 32-bit word, so storages narrower than four bytes leave the upper bytes
// zero.
uint32_t packed(const ui::ColorModel& model, const float* components)
{
    uint32_t value = 0;
    model.encode(components, &value);
    return value;
}

TEST(ColorSpace, EnumerationValues)
{
    EXPECT_EQ(21, ui::COLOR_SPACE_GROUP_RGB);
    EXPECT_EQ(24, ui::COLOR_SPACE_GROUP_YXY);
    // Each table holds every enumerator at its own index, so these arrays can be indexed directly
    // by an enum value.
    for (int i = 0; i < ui::COLOR_SPACE_GROUP__count; ++i) {
        EXPECT_EQ(i, ui::COLOR_SPACE_GROUP[i]);
    }
    for (int i = 0; i < ui::COLOR_SPACE_TYPE__count; ++i) {
        EXPECT_EQ(i, ui::COLOR_SPACE_TYPE[i]);
    }
    // These are the expected byte sizes of each storage, indexed by its enumerator.
    const int sizes[] = {1, 4, 4, 2, 1, 4, 2};
    for (int i = 0; i < ui::COLOR_MODEL_STORAGE__count; ++i) {
        EXPECT_EQ(i, ui::COLOR_MODEL_STORAGE[i]);
        EXPECT_EQ(sizes[i], ui::COLOR_MODEL_STORAGE_SIZE[i]);
    }
}

TEST(ColorSpace, LinearRgbInstances)
{
    // Each getInstance call creates a new object holding one reference, and adopt takes that
    // reference over, so a and b differ.
    const auto a = util::adopt(ui::ColorSpace::getInstance(ui::COLOR_SPACE_TYPE_LINEAR_RGB));
    const auto b = util::adopt(ui::ColorSpace::getInstance(ui::COLOR_SPACE_TYPE_LINEAR_RGB));
    EXPECT_NE(a.get(), b.get());
    EXPECT_EQ(1, a->getRefCount());
    EXPECT_EQ(ui::COLOR_SPACE_GROUP_RGB, a->getGroup());
    EXPECT_EQ(3u, a->getComponentCount());
    EXPECT_STREQ("R", a->getName(0));
    EXPECT_STREQ("G", a->getName(1));
    EXPECT_STREQ("B", a->getName(2));
    for (unsigned int i = 0; i < 3; ++i) {
        EXPECT_EQ(0.0f, a->getMinValue(i));
        EXPECT_EQ(1.0f, a->getMaxValue(i));
    }
    // Linear RGB converts to and from sRGB unchanged in both directions, even for values outside 0
    // to 1.
    const float in[3] = {0.25f, 2.0f, -1.0f};
    float out[3];
    a->convertToSrgb(in, out);
    EXPECT_EQ(0, memcmp(in, out, sizeof(in)));
    a->convertFromSrgb(in, out);
    EXPECT_EQ(0, memcmp(in, out, sizeof(in)));
    // A type number with no space behind it gives null, whereas the sRGB and gray types in the
    // death test assert.
    EXPECT_EQ(nullptr, ui::ColorSpace::getInstance(static_cast<ui::ColorSpaceType>(7)));
}

TEST(ColorSpaceDeathTest, Contracts)
{
    EXPECT_DEATH(ui::ColorSpace::getInstance(ui::COLOR_SPACE_TYPE_SRGB), "Assertion failed: \\(0\\), function getInstance");
    EXPECT_DEATH(ui::ColorSpace::getInstance(ui::COLOR_SPACE_TYPE_GRAY), "Assertion failed: \\(0\\), function getInstance");
    const auto owned = util::adopt(new ui::LinearRgbColorSpace());
    ui::LinearRgbColorSpace& space = *owned;
    EXPECT_DEATH(space.getName(3), "componentNo < getComponentCount\\(\\)");
    EXPECT_DEATH(space.getMaxValue(3), "componentNo < getComponentCount\\(\\)");
    float xyz[3] = {};
    // This space does not provide the XYZ conversions in either direction, so both calls assert.
    EXPECT_DEATH(space.convertToCiexyz(xyz, xyz), "Assertion failed: \\(0\\), function convertToCiexyz");
    EXPECT_DEATH(space.convertFromCiexyz(xyz, xyz), "Assertion failed: \\(0\\), function convertFromCiexyz");
}

TEST(PackedRgbColorModel, DefaultModel)
{
    const auto space = util::adopt(new ui::LinearRgbColorSpace());
    const auto model = util::adopt(new ui::PackedRgbColorModel(space.get()));
    // The model holds its own reference to the space, which raises the count to 2.
    EXPECT_EQ(2, space->getRefCount());
    EXPECT_EQ(32u, model->getPixelSize());
    EXPECT_EQ(4u, model->getPixelSizeInBytes());
    EXPECT_EQ(3u, model->getComponentCount());
    EXPECT_EQ(3u, model->getColorComponentCount());
    EXPECT_FALSE(model->hasAlpha());
    EXPECT_EQ(8u, model->getComponentSize(0));
    EXPECT_EQ(0xff000000u, model->getAlphaMask());

    const uint32_t pixel = 0x00ff8000u;
    // Red sits in bits 16 to 23, green in 8 to 15 and blue in 0 to 7, so the 0x80 green byte
    // decodes to 128/255; with no alpha, getAlpha gives 1.
    EXPECT_FLOAT_EQ(1.0f, model->getRed(&pixel));
    EXPECT_NEAR(128.0 / 255.0, model->getGreen(&pixel), 1e-6);
    EXPECT_EQ(0.0f, model->getBlue(&pixel));
    EXPECT_EQ(1.0f, model->getAlpha(&pixel));

    // The single-precision scale of 1/255 lies just above the exact value,
    // so 1.0 truncates to 254.
    const float rgb[3] = {1.0f, 0.5f, 0.0f};
    // By the same scaling, 0.5 truncates to 127 (0x7f) rather than rounding to 128.
    EXPECT_EQ(0x00fe7f00u, packed(*model, rgb));
    const uint32_t white = 0x00ffffffu;
    EXPECT_EQ(1.0f, model->getRed(&white));
}

TEST(PackedRgbColorModel, AlphaAndMasks)
{
    const auto space = util::adopt(new ui::LinearRgbColorSpace());
    // The arguments are the red, green, blue and alpha masks followed by the has-alpha flag, which
    // together give an ARGB layout.
    const auto argb = util::adopt(new ui::PackedRgbColorModel(
        space.get(), ui::COLOR_MODEL_STORAGE_UNSIGNED_INT, 0xff0000, 0xff00, 0xff, 0xff000000, true));
    const uint32_t pixel = 0x80000000u;
    // Alpha 0x80 in the top byte decodes to 128/255, both on its own and through decodeSrgba.
    EXPECT_FLOAT_EQ(128.0f / 255.0f, argb->getAlpha(&pixel));
    EXPECT_EQ(3u, argb->getColorComponentCount());
    float rgba[4];
    argb->decodeSrgba(&pixel, rgba);
    EXPECT_FLOAT_EQ(128.0f / 255.0f, rgba[3]);

    struct Case {
        ui::ColorModelStorage storage;
        unsigned int masks[4];
        unsigned int sizes[3];
        unsigned int bits;
    };
    // The layouts are 5-6-5 in a short, 3-3-2 in a byte and 10-10-10 in an int, and the pixel size
    // follows the storage, not the mask width.
    const Case cases[] = {
        {ui::COLOR_MODEL_STORAGE_UNSIGNED_SHORT, {0xf800, 0x7e0, 0x1f, 0}, {5, 6, 5}, 16},
        {ui::COLOR_MODEL_STORAGE_UNSIGNED_BYTE, {0xe0, 0x1c, 0x3, 0}, {3, 3, 2}, 8},
        {ui::COLOR_MODEL_STORAGE_UNSIGNED_INT, {0x3ff00000, 0xffc00, 0x3ff, 0}, {10, 10, 10}, 32},
    };
    for (const Case& c : cases) {
        const auto model = util::adopt(new ui::PackedRgbColorModel(
            space.get(), c.storage, c.masks[0], c.masks[1], c.masks[2], c.masks[3], false));
        EXPECT_EQ(c.bits, model->getPixelSize());
        for (unsigned int i = 0; i < 3; ++i) {
            EXPECT_EQ(c.sizes[i], model->getComponentSize(i));
        }
        // Each field's full value decodes to 1 and a field's own bits stay
        // inside its mask; the encoded pixel is written at the storage width.
        unsigned char bytes[4] = {0xaa, 0xaa, 0xaa, 0xaa};
        const uint32_t all = c.masks[0] | c.masks[1] | c.masks[2];
        // Only the storage's width of the combined masks is copied, while the remaining bytes keep
        // 0xaa.
        memcpy(bytes, &all, c.bits / 8);
        float components[3];
        model->decode(bytes, components);
        for (unsigned int i = 0; i < 3; ++i) {
            EXPECT_FLOAT_EQ(1.0f, components[i]);
        }
        const float red[3] = {1.0f, 0.0f, 0.0f};
        unsigned char out[4] = {0xaa, 0xaa, 0xaa, 0xaa};
        model->encode(red, out);
        uint32_t value = 0;
        memcpy(&value, out, c.bits / 8);
        // A full red must set only red's bits and must set at least one of them.
        EXPECT_EQ(0u, value & ~c.masks[0]);
        EXPECT_NE(0u, value);
        // Bytes past the storage width must keep their fill, which shows that encode writes no
        // further.
        for (unsigned int b = c.bits / 8; b < 4; ++b) {
            EXPECT_EQ(0xaa, out[b]);
        }
    }
}

TEST(PackedRgbColorModel, ShiftsAndWrap)
{
    const auto space = util::adopt(new ui::LinearRgbColorSpace());
    const auto model = util::adopt(new ui::PackedRgbColorModel(
        space.get(), ui::COLOR_MODEL_STORAGE_UNSIGNED_SHORT, 0xf800, 0x7e0, 0x1f, 0, false));
    // Integer 1 in each field: shifts 11, 5 and 0.
    const uint16_t ones = (1u << 11) | (1u << 5) | 1u;
    float c[3];
    model->decode(&ones, c);
    // An integer 1 decodes as 1/31 in the 5-bit fields and 1/63 in the 6-bit field.
    EXPECT_FLOAT_EQ(1.0f / 31.0f, c[0]);
    EXPECT_FLOAT_EQ(1.0f / 63.0f, c[1]);
    EXPECT_FLOAT_EQ(1.0f / 31.0f, c[2]);
    // Out of range: no clamping, the integer wraps within its own field and
    // never spills into a neighbour; nothing undefined for huge or NaN input.
    const float big[3] = {33.0f / 31.0f + 1e-4f, -0.5f, 1e30f};
    uint16_t out = 0;
    model->encode(big, &out);
    // 33/31 times 31 gives 33; the added 1e-4 keeps the product from falling just short before
    // truncation, and 33 wraps to 1 in five bits.
    EXPECT_EQ(1u, (out >> 11) & 0x1fu);
    EXPECT_EQ(33u, (out >> 5) & 0x3fu);  // -31 wraps to 33 in six bits
    const float nan[3] = {std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f};
    // NaN red encodes to 0, and the other two zeros leave the whole pixel at 0.
    model->encode(nan, &out);
    EXPECT_EQ(0u, out);
}

TEST(PackedRgbColorModelDeathTest, Contracts)
{
    const auto space = util::adopt(new ui::LinearRgbColorSpace());
    EXPECT_DEATH(new ui::PackedRgbColorModel(0), "0 != colorSpace");
    // The default 32-bit masks do not fit a short storage, so the assertion on the component sizes
    // fires.
    EXPECT_DEATH(new ui::PackedRgbColorModel(space.get(), ui::COLOR_MODEL_STORAGE_UNSIGNED_SHORT),
                 "m_componentSizes\\[0\\] \\+ m_componentSizes\\[1\\]");
    // Packed models accept only the unsigned integer storages, so float storage and an unknown
    // storage number both assert.
    EXPECT_DEATH(new ui::PackedRgbColorModel(space.get(), ui::COLOR_MODEL_STORAGE_FLOAT),
                 "COLOR_MODEL_STORAGE_UNSIGNED_BYTE == storage \\|\\|");
    EXPECT_DEATH(new ui::PackedRgbColorModel(space.get(), static_cast<ui::ColorModelStorage>(40)),
                 "COLOR_MODEL_STORAGE_UNSIGNED_BYTE == storage \\|\\|");
    const auto owned = util::adopt(new ui::PackedRgbColorModel(space.get()));
    ui::PackedRgbColorModel& model = *owned;
    EXPECT_DEATH(model.getComponentSize(3), "componentNo < getComponentCount\\(\\)");
    const uint32_t pixel = 0;
    EXPECT_DEATH(model.getComponent(&pixel, 3), "componentNo < m_nComponents");
    // A null pixel asserts before any component is read.
    EXPECT_DEATH(model.getComponent(0, 0), "0 != pixel");
    // getRgb takes only components 0 to 2.
    EXPECT_DEATH(model.getRgb(&pixel, 3), "componentNo < 3");
}

TEST(ComponentRgbColorModel, StorageTable)
{
    const auto space = util::adopt(new ui::LinearRgbColorSpace());
    struct Case {
        ui::ColorModelStorage storage;
        double full;       // the stored integer of 1.0
        bool isSigned;
    };
    // full is the largest positive value of each type, which is what 1.0 must store as.
    const Case cases[] = {
        {ui::COLOR_MODEL_STORAGE_BYTE, 127, true},
        {ui::COLOR_MODEL_STORAGE_INT, 2147483647.0, true},
        {ui::COLOR_MODEL_STORAGE_SHORT, 32767, true},
        {ui::COLOR_MODEL_STORAGE_UNSIGNED_BYTE, 255, false},
        {ui::COLOR_MODEL_STORAGE_UNSIGNED_INT, 4294967295.0, false},
        {ui::COLOR_MODEL_STORAGE_UNSIGNED_SHORT, 65535, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.storage);
        const auto model = util::adopt(new ui::ComponentRgbColorModel(space.get(), c.storage, true));
        const unsigned int size = ui::COLOR_MODEL_STORAGE_SIZE[c.storage];
        EXPECT_EQ(4u, model->getComponentCount());
        EXPECT_EQ(32u * size, model->getPixelSize());
        EXPECT_EQ(size, model->getComponentSize(0));
        // Alpha is -1 for signed types, which tests the negative end, and 0.25 otherwise.
        const float in[4] = {1.0f, 0.5f, 0.0f, c.isSigned ? -1.0f : 0.25f};
        unsigned char pixel[16];
        model->encode(in, pixel);
        // Read each stored unit back independently of the model.
        double stored[4];
        // Each unit is read at offset i * size with memcpy in host byte order.
        for (unsigned int i = 0; i < 4; ++i) {
            const unsigned char* p = pixel + i * size;
            switch (c.storage) {
            case ui::COLOR_MODEL_STORAGE_BYTE: stored[i] = static_cast<int8_t>(*p); break;
            case ui::COLOR_MODEL_STORAGE_UNSIGNED_BYTE: stored[i] = *p; break;
            case ui::COLOR_MODEL_STORAGE_SHORT: { int16_t v; memcpy(&v, p, 2); stored[i] = v; break; }
            case ui::COLOR_MODEL_STORAGE_UNSIGNED_SHORT: { uint16_t v; memcpy(&v, p, 2); stored[i] = v; break; }
            case ui::COLOR_MODEL_STORAGE_INT: { int32_t v; memcpy(&v, p, 4); stored[i] = v; break; }
            default: { uint32_t v; memcpy(&v, p, 4); stored[i] = v; break; }
            }
        }
        EXPECT_EQ(c.full, stored[0]);
        // 0.5 truncates to at most half: for example, 0.5 * 255 = 127.5 stores 127, and 0.5 * 127
        // = 63.5 stores 63.
        EXPECT_NEAR(c.full / 2, stored[1], 1.0);
        EXPECT_LE(stored[1], c.full / 2);
        EXPECT_EQ(0.0, stored[2]);
        if (c.isSigned) {
            // Signed types scale symmetrically, so -1 stores as -full and not as the type's
            // minimum.
            EXPECT_EQ(-c.full, stored[3]);
        }
        float out[4];
        model->decode(pixel, out);
        EXPECT_FLOAT_EQ(1.0f, out[0]);
        EXPECT_NEAR(0.5, out[1], 1e-2);
        EXPECT_EQ(0.0f, out[2]);
        // Round-trip error stays within one stored unit.
        EXPECT_NEAR(in[3], out[3], 1.0 / c.full);
    }
}

TEST(ComponentRgbColorModel, SignedValuesAndFloat)
{
    const auto space = util::adopt(new ui::LinearRgbColorSpace());
    const auto shorts = util::adopt(new ui::ComponentRgbColorModel(space.get(), ui::COLOR_MODEL_STORAGE_SHORT, false));
    EXPECT_EQ(48u, shorts->getPixelSize());
    EXPECT_EQ(3u, shorts->getComponentCount());
    const int16_t s[3] = {-32767, 32767, 0};
    float c[3];
    shorts->decode(s, c);
    // Signed decoding divides by 32767, so -32767 gives exactly -1.
    EXPECT_EQ(-1.0f, c[0]);
    EXPECT_EQ(1.0f, c[1]);
    // A model built without alpha reports an alpha of 1.
    EXPECT_EQ(1.0f, shorts->getAlpha(s));

    const auto floats = util::adopt(new ui::ComponentRgbColorModel(space.get(), ui::COLOR_MODEL_STORAGE_FLOAT, true));
    const float in[4] = {-3.5f, 0.1f, 7.0f, 0.5f};
    float pixel[4];
    floats->encode(in, pixel);
    // Float storage keeps the components bit for bit, including values outside 0 to 1.
    EXPECT_EQ(0, memcmp(in, pixel, sizeof(in)));
    float rgba[4];
    floats->decodeSrgba(pixel, rgba);
    EXPECT_EQ(0, memcmp(in, rgba, sizeof(in)));

    const auto ushorts =
        util::adopt(new ui::ComponentRgbColorModel(space.get(), ui::COLOR_MODEL_STORAGE_UNSIGNED_SHORT, false));
    EXPECT_EQ(2u, ushorts->getComponentSize(1));

    // Out of range input wraps within the unit and is never undefined.
    const auto bytes =
        util::adopt(new ui::ComponentRgbColorModel(space.get(), ui::COLOR_MODEL_STORAGE_UNSIGNED_BYTE, false));
    // Unsigned bytes wrap modulo 256: 2 * 255 = 510 becomes 254 and -255 becomes 1, while infinity
    // is left unchecked.
    const float wild[3] = {2.0f, -1.0f, std::numeric_limits<float>::infinity()};
    unsigned char b[3];
    bytes->encode(wild, b);
    EXPECT_EQ(254, b[0]);  // 510 wraps to 254
    EXPECT_EQ(1, b[1]);    // -255 wraps to 1
}

TEST(ColorModel, SrgbaRoundTrip)
{
    const auto space = util::adopt(new ui::LinearRgbColorSpace());
    const auto rgb =
        util::adopt(new ui::ComponentRgbColorModel(space.get(), ui::COLOR_MODEL_STORAGE_UNSIGNED_BYTE, false));
    const float rgba[4] = {1.0f, 0.0f, 1.0f, 0.25f};
    unsigned char pixel[3];
    // A model without alpha drops the alpha on encode, and decoding then reports 1 in its place.
    rgb->encodeSrgba(rgba, pixel);
    EXPECT_EQ(255, pixel[0]);
    EXPECT_EQ(0, pixel[1]);
    EXPECT_EQ(255, pixel[2]);
    float out[4];
    rgb->decodeSrgba(pixel, out);
    EXPECT_EQ(1.0f, out[3]);
    EXPECT_EQ(1.0f, rgb->getBlue(pixel));
}

TEST(ComponentRgbColorModelDeathTest, Contracts)
{
    const auto space = util::adopt(new ui::LinearRgbColorSpace());
    EXPECT_DEATH(new ui::ComponentRgbColorModel(0, ui::COLOR_MODEL_STORAGE_BYTE, false), "0 != colorSpace");
    // A storage number at or past the count asserts.
    EXPECT_DEATH(new ui::ComponentRgbColorModel(space.get(), static_cast<ui::ColorModelStorage>(7), false),
                 "storage < COLOR_MODEL_STORAGE__count");
    const auto owned = util::adopt(new ui::ComponentRgbColorModel(space.get(), ui::COLOR_MODEL_STORAGE_BYTE, false));
    ui::ComponentRgbColorModel& model = *owned;
    EXPECT_DEATH(model.getComponentSize(3), "componentNo < getComponentCount\\(\\)");
}

}
