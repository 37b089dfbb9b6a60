/*
 * Delivers the whole buffered image to every registered consumer in one synchronous pass. Each
 * consumer gets the colour model, the dimensions and the single-pass hint, then one setPixels
 * block per tile, row of tiles by row of tiles, then completion. Each block points at its tile's
 * own first pixel.
 */
#include "ui/bufferedimageproducer.h"

#include "ui/bufferedimage.h"
#include "ui/colormodel.h"
#include "ui/raster.h"
#include "util/assert.h"
#include "util/ref.h"

namespace ui {

BufferedImageProducer::BufferedImageProducer(BufferedImage* image)
    : m_image(image)
{
    // The producer keeps only this pointer and reads the image through it on every pass.
    UTIL_ASSERT(0 != image);
}

void BufferedImageProducer::produce()
{
    // A consumer may let the image go, and this producer with it.
    const util::Ref<BufferedImage> image = util::retained(m_image);
    const ColorModel* colorModel = m_image->getColorModel();
    UTIL_ASSERT(0 != colorModel);
    const int width = m_image->getWidth();
    const int height = m_image->getHeight();
    const unsigned int nConsumers = getConsumerCount();
    for (unsigned int iConsumer = 0; iConsumer < nConsumers; ++iConsumer) {
        // A consumer may have unregistered while it was being served.
        if (iConsumer >= getConsumerCount()) {
            break;
        }
        ImageConsumer* consumer = m_consumers[iConsumer];
        consumer->setColorModel(*colorModel);
        consumer->setDimensions(width, height);
        consumer->setHints(IMAGE_HINT_SINGLE_PASS);
        // Tiles start at tile row 0, but each block is placed by the tile's own minimum x and y,
        // so the walking order does not decide where pixels land.
        for (int tileY = 0; tileY < m_image->getTileCountY(); ++tileY) {
            for (int tileX = 0; tileX < m_image->getTileCountX(); ++tileX) {
                const Raster* tile = m_image->getTile(tileX, tileY);
                const ColorModel* tileModel = tile->getColorModel();
                UTIL_ASSERT(0 != tileModel);
                // Rows lie back to back: a 16-pixel-wide tile of 4-byte pixels has a scan size of
                // 64. The offset is 0 because the pointer is already pixel (0, 0).
                consumer->setPixels(tile->getMinX(), tile->getMinY(), tile->getWidth(), tile->getHeight(),
                                    *tileModel, tile->getPixel(0, 0), 0,
                                    static_cast<int>(tile->getWidth() * tileModel->getPixelSizeInBytes()));
            }
        }
        // Each consumer hears done right after its own tiles, before the next consumer is served.
        consumer->imageComplete(IMAGE_STATUS_DONE);
    }
}

}
