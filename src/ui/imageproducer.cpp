/*
 * Consumer registration for producers. A vector keeps consumers in the order added, and asserts
 * require non-null consumers, no duplicate on add and presence on remove.
 */
#include "ui/imageproducer.h"

#include "util/assert.h"

namespace ui {

ImageProducer::~ImageProducer() {}

void ImageProducer::addConsumer(ImageConsumer* consumer)
{
    UTIL_ASSERT(0 != consumer);
    // isConsumer scans the whole list, so adding n consumers costs time quadratic in n.
    UTIL_ASSERT(!isConsumer(consumer));
    m_consumers.push_back(consumer);
}

void ImageProducer::removeConsumer(const ImageConsumer* consumer)
{
    UTIL_ASSERT(0 != consumer);
    for (std::vector<ImageConsumer*>::iterator it = m_consumers.begin(); it != m_consumers.end(); ++it) {
        if (*it == consumer) {
            m_consumers.erase(it);
            return;
        }
    }
    // Reached only when the consumer was never registered.
    UTIL_ASSERT(0);
}

bool ImageProducer::isConsumer(const ImageConsumer* consumer) const
{
    UTIL_ASSERT(0 != consumer);
    for (const ImageConsumer* registered : m_consumers) {
        if (registered == consumer) {
            return true;
        }
    }
    return false;
}

ImageConsumer* ImageProducer::getConsumer(unsigned int index) const
{
    UTIL_ASSERT(index < getConsumerCount());
    return m_consumers[index];
}

}
