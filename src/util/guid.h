#ifndef UTIL_GUID_H
#define UTIL_GUID_H

#include <stdint.h>

namespace util {

// A 16-byte identifier, random or given, with equality and a total order.
class Guid {
public:
    // A fresh random identifier.
    Guid();
    Guid(int32_t data1, int16_t data2, int16_t data3, unsigned char data4_0, unsigned char data4_1,
         unsigned char data4_2, unsigned char data4_3, unsigned char data4_4, unsigned char data4_5,
         unsigned char data4_6, unsigned char data4_7);
    Guid(const Guid& other);
    Guid& operator=(const Guid& other);

    bool operator==(const Guid& other) const;
    // Signed order of the integers, then the bytes as unsigned bytes.
    bool operator<(const Guid& other) const;

private:
    int32_t m_data1;
    int16_t m_data2;
    int16_t m_data3;
    unsigned char m_data4[8];
};

}

#endif
