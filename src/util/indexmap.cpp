/*
 * Hands out indices from a bitmap of size bits and tracks the reserved count in m_n, so isFull
 * needs no scan. reserveIndex looks for the lowest clear bit, and releaseIndex clears a bit that
 * must be set.
 */
#include "util/indexmap.h"

#include "util/assert.h"

#include <cstring>

namespace util {

unsigned int INVALID_INDEX = 0xFFFFFFFF;

namespace {

unsigned int map_bytes(unsigned int size)
{
    // One byte more than the whole bytes, so never zero: size 0 gives 1 byte and size 16 gives 3.
    return size / 8 + 1;
}

}

IndexMap::IndexMap(unsigned int size)
    : m_map(new unsigned char[map_bytes(size)])
    , m_size(size)
    , m_n(0)
{
    memset(m_map, 0, map_bytes(size));
}

IndexMap::IndexMap(const IndexMap& other)
    : m_map(new unsigned char[map_bytes(other.m_size)])
    , m_size(other.m_size)
    , m_n(other.m_n)
{
    memcpy(m_map, other.m_map, map_bytes(other.m_size));
}

IndexMap& IndexMap::operator=(const IndexMap& other)
{
    if (this != &other) {
        // The copy is made before the old map is deleted, so a failed allocation leaves this map
        // unchanged.
        unsigned char* map = new unsigned char[map_bytes(other.m_size)];
        memcpy(map, other.m_map, map_bytes(other.m_size));
        delete[] m_map;
        m_map = map;
        m_size = other.m_size;
        m_n = other.m_n;
    }
    return *this;
}

IndexMap::~IndexMap()
{
    delete[] m_map;
}

unsigned int IndexMap::reserveIndex()
{
    UTIL_ASSERT(m_n < m_size);
    // Scans upward from 0: with indices 0 and 1 reserved and 2 free, it returns 2 and sets bit 2
    // of byte 0.
    for (unsigned int index = 0; index < m_size; ++index) {
        const unsigned int byteIndex = index / 8;
        const unsigned char mask = static_cast<unsigned char>(1u << (index % 8));
        if (0 == (m_map[byteIndex] & mask)) {
            m_map[byteIndex] |= mask;
            ++m_n;
            return index;
        }
    }
    // The count said an index was free.
    UTIL_ASSERT(0);
}

void IndexMap::releaseIndex(unsigned int index)
{
    UTIL_ASSERT(index < m_size);
    const unsigned int byteIndex = index / 8;
    const unsigned char mask = static_cast<unsigned char>(1u << (index % 8));
    UTIL_ASSERT(0 != (m_map[byteIndex] & mask));
    m_map[byteIndex] &= static_cast<unsigned char>(~mask);
    --m_n;
}

bool IndexMap::isReserved(unsigned int index) const
{
    return index < m_size && 0 != (m_map[index / 8] & (1u << (index % 8)));
}

}
