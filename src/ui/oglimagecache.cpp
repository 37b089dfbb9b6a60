/*
 * Keeps one GL texture per image, keyed by the image pointer in a map that owns its entries. The
 * first getTextureName for an image makes an entry, which generates a texture name, retains the
 * image, allocates zero-filled storage, registers as the producer's consumer and asks it to
 * produce. A production pass then calls setColorModel and setDimensions, which only mark the
 * storage for reallocation, then setPixels, which reallocates if marked and uploads its block, and
 * finally imageComplete, which ends the pass. The m_updating flag gates every one of these
 * callbacks, and an update requested during a pass is folded into one follow-up pass.
 */
#include "ui/oglimagecache.h"

#include "ui/colormodel.h"
#include "ui/image.h"
#include "ui/imageproducer.h"
#include "util/assert.h"
#include "util/log.h"

#include <GL/gl.h>

namespace ui {

namespace {

// Uploads bind the entry's texture; the drawing stream keeps its own idea of
// what is bound, so the binding it made is put back afterwards.
class TextureBindingKeeper {
public:
    TextureBindingKeeper()
        : m_texture(0)
    {
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &m_texture);
    }
    ~TextureBindingKeeper() { glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(m_texture)); }

private:
    GLint m_texture;
};

}

OglImageCache::~OglImageCache()
{
    clear();
}

unsigned int OglImageCache::getTextureName(Image* image)
{
    std::map<Image*, _OglImage*>::iterator found = m_images.find(image);
    if (m_images.end() == found) {
        // An entry is kept even when it is not drawable, so a too-large image is warned about once
        // and not rebuilt on each draw.
        found = m_images.insert(std::make_pair(image, _OglImage::create(image))).first;
    }
    // Example: a 1000 x 1000 image gets a 1024 x 1024 texture; where GL allows only 512 a side,
    // every call returns 0.
    return found->second->isDrawable() ? found->second->getTextureName() : 0;
}

Dimension OglImageCache::getTextureSize(Image* image) const
{
    std::map<Image*, _OglImage*>::const_iterator found = m_images.find(image);
    // Never creates an entry, so it reports a real size only after getTextureName has been called
    // for the image.
    return m_images.end() == found ? Dimension(0, 0) : found->second->getTextureSize();
}

void OglImageCache::remove(Image* image)
{
    std::map<Image*, _OglImage*>::iterator found = m_images.find(image);
    if (m_images.end() != found) {
        // Deleting the entry unregisters it, releases the image and deletes its texture, so the
        // context has to be current here.
        delete found->second;
        m_images.erase(found);
    }
}

void OglImageCache::clear()
{
    for (std::map<Image*, _OglImage*>::value_type& entry : m_images) {
        delete entry.second;
    }
    m_images.clear();
}

OglImageCache::_OglImage* OglImageCache::_OglImage::create(Image* image)
{
    UTIL_ASSERT(0 != image);
    // The keeper outlives the constructor call, whose resize and production bind the new texture,
    // so the caller's binding is restored only when create returns.
    TextureBindingKeeper keeper;
    GLuint textureName = 0;
    glGenTextures(1, &textureName);
    return new _OglImage(image, textureName);
}

OglImageCache::_OglImage::_OglImage(Image* image, unsigned int textureName)
    : m_image(image)
    , m_textureName(textureName)
    , m_width(image->getWidth() < 1 ? 0 : image->getWidth())
    , m_height(image->getHeight() < 1 ? 0 : image->getHeight())
    , m_textureWidth(getTextureSize(m_width))
    , m_textureHeight(getTextureSize(m_height))
    , m_hasAlpha(false)
    , m_resizeNeeded(false)
    , m_updatePending(false)
    , m_updating(false)
    , m_drawable(true)
    , m_warned(false)
{
    util::retain(m_image, __FILE__);
    // Storage is made before the first production, as RGB since m_hasAlpha is still false;
    // production may change this.
    resize();
    ImageProducer* producer = m_image->getSource();
    UTIL_ASSERT(0 != producer);
    producer->addConsumer(this);
    update();
}

OglImageCache::_OglImage::~_OglImage()
{
    ImageProducer* producer = m_image->getSource();
    UTIL_ASSERT(0 != producer);
    producer->removeConsumer(this);
    util::release(m_image, __FILE__);
    const GLuint textureName = m_textureName;
    glDeleteTextures(1, &textureName);
}

void OglImageCache::_OglImage::update()
{
    // Requests made during a pass, however many, turn into a single pass run from imageComplete.
    if (m_updating) {
        m_updatePending = true;
        return;
    }
    m_updating = true;
    m_updatePending = false;
    ImageProducer* producer = m_image->getSource();
    UTIL_ASSERT(0 != producer);
    producer->produce();
}

void OglImageCache::_OglImage::resize()
{
    const GLenum format = m_hasAlpha ? GL_RGBA : GL_RGB;
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    m_drawable = m_textureWidth <= maxSize && m_textureHeight <= maxSize;
    if (!m_drawable) {
        if (!m_warned) {
            m_warned = true;
            UTIL_LOG(util::LOG_LEVEL_WARNING) << "OglImageCache: an image of " << m_width << " x " << m_height
                                              << " pixels exceeds the largest texture (" << maxSize
                                              << " pixels a side); it is not drawn.";
        }
        return;
    }
    // Texels outside the image are sampled where a scaled image's edge is
    // filtered: they start as transparent black, never as leftover memory.
    const std::size_t rowBytes = (static_cast<std::size_t>(m_textureWidth) * (m_hasAlpha ? 4 : 3) + 3) / 4 * 4;
    const std::vector<unsigned char> zeros(rowBytes * static_cast<std::size_t>(m_textureHeight));
    glBindTexture(GL_TEXTURE_2D, m_textureName);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), m_textureWidth, m_textureHeight, 0, format,
                 GL_UNSIGNED_BYTE, zeros.empty() ? 0 : zeros.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
}

int OglImageCache::_OglImage::getTextureSize(int size)
{
    if (size <= 0) {
        return 0;
    }
    // Past 2^30 no power of two fits an int; such a texture is never drawn.
    int power = 1;
    // Examples: 1 stays 1, 300 becomes 512, 512 stays 512.
    while (power < size && power < (1 << 30)) {
        power *= 2;
    }
    return power;
}

// A producer serves every consumer of its image, so an entry of another
// graphics object that draws the same image hears its production too: such
// calls outside the entry's own production carry pixels it already has.

void OglImageCache::_OglImage::imageComplete(ImageStatus)
{
    if (!m_updating) {
        return;
    }
    // A pass that sends no pixels still gets its storage reallocated here for the new size or
    // format.
    if (m_resizeNeeded) {
        resize();
        m_resizeNeeded = false;
    }
    m_updating = false;
    if (m_updatePending) {
        update();
    }
}

void OglImageCache::_OglImage::setColorModel(const ColorModel& model)
{
    if (!m_updating) {
        return;
    }
    // RGB and RGBA need different storage, so a change only sets the flag and the reallocation
    // waits for pixels or the end of the pass.
    if (model.hasAlpha() != m_hasAlpha) {
        m_hasAlpha = model.hasAlpha();
        m_resizeNeeded = true;
    }
}

void OglImageCache::_OglImage::setDimensions(int width, int height)
{
    if (!m_updating) {
        return;
    }
    UTIL_ASSERT(width >= 0);
    UTIL_ASSERT(height >= 0);
    // Reallocation zero-fills the whole texture, so it happens only when the size really changes.
    if (width != m_width || height != m_height) {
        m_width = width;
        m_height = height;
        m_textureWidth = getTextureSize(width);
        m_textureHeight = getTextureSize(height);
        m_resizeNeeded = true;
    }
}

void OglImageCache::_OglImage::setHints(int)
{
}

void OglImageCache::_OglImage::setPixels(int x, int y, int width, int height, const ColorModel& model,
                                         const void* pixels, int, int scanlineStride)
{
    if (!m_updating) {
        return;
    }
    if (m_resizeNeeded) {
        resize();
        m_resizeNeeded = false;
    }
    if (!m_drawable || width <= 0 || height <= 0) {
        return;
    }
    const unsigned int nComponents = m_hasAlpha ? 4 : 3;
    // The buffer holds one float per component of the block; it is kept between calls and reused.
    m_buffer.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * nComponents);
    const unsigned int pixelSize = model.getPixelSizeInBytes();
    float* out = m_buffer.data();
    // The block's rows count upwards; the buffer runs from its top row down.
    for (int row = height - 1; row >= 0; --row) {
        const unsigned char* in =
            static_cast<const unsigned char*>(pixels) + static_cast<std::ptrdiff_t>(row) * scanlineStride;
        for (int column = 0; column < width; ++column, in += pixelSize) {
            *out++ = model.getRed(in);
            *out++ = model.getGreen(in);
            *out++ = model.getBlue(in);
            if (m_hasAlpha) {
                *out++ = model.hasAlpha() ? model.getAlpha(in) : 1.0f;
            }
        }
    }
    glBindTexture(GL_TEXTURE_2D, m_textureName);
    // The block's image rows map to GL rows from the bottom: in an image 100 high, a block at y 10
    // and 20 high goes to rows 70 to 89.
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, m_height - y - height, width, height, m_hasAlpha ? GL_RGBA : GL_RGB,
                    GL_FLOAT, m_buffer.data());
}

bool OglImageCache::_OglImage::imageUpdate(Image* image, ImageUpdateType, int, int, int, int)
{
    UTIL_ASSERT(m_image == image);
    // A notification can arrive while the drawing stream has its own texture bound; the keeper
    // rebinds it after the update.
    TextureBindingKeeper keeper;
    update();
    return true;
}

}
