/*
 * Chooses a reader for a file name, and keeps the reader's own copy of the name.
 */
#include "ui/imagereader.h"

#include "ui/imagereaderpng.h"
#include "util/assert.h"

#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace ui {

ImageReader* ImageReader::createImageReader(const char* fileName)
{
    if (0 == fileName) {
        return 0;
    }
    // strrchr finds the last dot, so "a.tar.png" has extension "png". A name with no dot gets no
    // reader, even if the file is a PNG.
    const char* dot = strrchr(fileName, '.');
    if (0 == dot) {
        return 0;
    }
    // The extension only says which format to try first; PNG is the only one.
    if (0 == strcasecmp(dot + 1, "png")) {
        return ImageReaderPng::isReadable(fileName) ? new ImageReaderPng(fileName) : 0;
    }
    if (ImageReaderPng::isReadable(fileName)) {
        return new ImageReaderPng(fileName);
    }
    return 0;
}

ImageReader::ImageReader(const char* fileName)
    : m_fileName(0)
{
    UTIL_ASSERT(0 != fileName);
    // The copy is freed with free in the destructor, matching strdup.
    m_fileName = strdup(fileName);
    UTIL_ASSERT(0 != m_fileName);
}

ImageReader::~ImageReader()
{
    free(m_fileName);
}

}
