#ifndef UI_OGLIMAGECACHE_H
#define UI_OGLIMAGECACHE_H

#include "ui/dimension.h"
#include "ui/imageconsumer.h"
#include "ui/imagelistener.h"

#include <map>
#include <vector>

namespace ui {

class Image;

// One OpenGL texture per image a graphics object draws. The first request
// for an image makes its texture (sides the powers of two that hold the
// image, zero-filled), registers as a consumer of the image's producer and
// has it produce: the pixels are uploaded upside down, so that texture row
// 0 holds the image's top row. Later requests only give the texture. Each
// entry keeps its image until the cache is cleared or destroyed.
//
// Used on the drawing thread with the graphics object's context locked and
// current; the pixels are read on that thread.
class OglImageCache {
public:
    OglImageCache() = default;
    ~OglImageCache();

    // The image's texture, made and filled on the first request; 0 when the
    // image is too large for a texture (it is then not drawn).
    unsigned int getTextureName(Image* image);
    // The texture's size, or (0, 0) for an image without an entry.
    Dimension getTextureSize(Image* image) const;
    void remove(Image* image);
    void clear();

    class _OglImage : public ImageConsumer, public ImageListener {
    public:
        // A new entry with a new texture name.
        static _OglImage* create(Image* image);

        _OglImage(Image* image, unsigned int textureName);
        ~_OglImage() override;

        void imageComplete(ImageStatus status) override;
        void setColorModel(const ColorModel& model) override;
        void setDimensions(int width, int height) override;
        void setHints(int hints) override;
        void setPixels(int x, int y, int width, int height, const ColorModel& model, const void* pixels,
                       int offset, int scanlineStride) override;
        bool imageUpdate(Image* image, ImageUpdateType type, int x, int y, int width, int height) override;

        unsigned int getTextureName() const { return m_textureName; }
        Dimension getTextureSize() const { return Dimension(m_textureWidth, m_textureHeight); }
        // False when the texture would exceed the largest size GL takes.
        bool isDrawable() const { return m_drawable; }
        void update();
        void resize();

        // The smallest power of two that is at least the size; 0 for 0.
        static int getTextureSize(int size);

    private:
        _OglImage(const _OglImage&) = delete;
        _OglImage& operator=(const _OglImage&) = delete;

        Image* m_image;
        unsigned int m_textureName;
        int m_width;
        int m_height;
        int m_textureWidth;
        int m_textureHeight;
        bool m_hasAlpha;
        bool m_resizeNeeded;
        bool m_updatePending;
        bool m_updating;
        bool m_drawable;
        bool m_warned;
        std::vector<float> m_buffer;
    };

private:
    OglImageCache(const OglImageCache&) = delete;
    OglImageCache& operator=(const OglImageCache&) = delete;

    std::map<Image*, _OglImage*> m_images;
};

}

#endif
