/*
 * Holds a 16-byte identifier as one 32-bit integer, two 16-bit integers and eight bytes. It is
 * filled from a generated UUID or from given parts, and it supports member-wise copy, equality and
 * a field-by-field ordering.
 */
#include "util/guid.h"

#include <cstring>
#include <uuid/uuid.h>

namespace util {

static_assert(sizeof(uuid_t) == 16, "a UUID has 16 bytes");

Guid::Guid()
{
    // The fields take the UUID's bytes in order, the integers in the host's
    // own byte order.
    uuid_t uuid;
    uuid_generate(uuid);
    // memcpy keeps the UUID's bytes in host order, so the same bytes give different m_data1 values
    // on little- and big-endian hosts, and operator< orders them differently.
    memcpy(&m_data1, uuid, 4);
    memcpy(&m_data2, uuid + 4, 2);
    memcpy(&m_data3, uuid + 6, 2);
    memcpy(m_data4, uuid + 8, 8);
}

Guid::Guid(int32_t data1, int16_t data2, int16_t data3, unsigned char data4_0,
           unsigned char data4_1, unsigned char data4_2, unsigned char data4_3,
           unsigned char data4_4, unsigned char data4_5, unsigned char data4_6,
           unsigned char data4_7)
    : m_data1(data1)
    , m_data2(data2)
    , m_data3(data3)
{
    m_data4[0] = data4_0;
    m_data4[1] = data4_1;
    m_data4[2] = data4_2;
    m_data4[3] = data4_3;
    m_data4[4] = data4_4;
    m_data4[5] = data4_5;
    m_data4[6] = data4_6;
    m_data4[7] = data4_7;
}

Guid::Guid(const Guid& other)
    : m_data1(other.m_data1)
    , m_data2(other.m_data2)
    , m_data3(other.m_data3)
{
    memcpy(m_data4, other.m_data4, sizeof(m_data4));
}

Guid& Guid::operator=(const Guid& other)
{
    if (this != &other) {
        m_data1 = other.m_data1;
        m_data2 = other.m_data2;
        m_data3 = other.m_data3;
        memcpy(m_data4, other.m_data4, sizeof(m_data4));
    }
    return *this;
}

bool Guid::operator==(const Guid& other) const
{
    return m_data1 == other.m_data1 && m_data2 == other.m_data2 && m_data3 == other.m_data3
           && 0 == memcmp(m_data4, other.m_data4, sizeof(m_data4));
}

// Compares the signed integers first, so an m_data1 of -1 sorts before 0. Only when all three are
// equal does memcmp order m_data4 byte by byte as unsigned.
bool Guid::operator<(const Guid& other) const
{
    if (m_data1 != other.m_data1) {
        return m_data1 < other.m_data1;
    }
    if (m_data2 != other.m_data2) {
        return m_data2 < other.m_data2;
    }
    if (m_data3 != other.m_data3) {
        return m_data3 < other.m_data3;
    }
    return memcmp(m_data4, other.m_data4, sizeof(m_data4)) < 0;
}

}
