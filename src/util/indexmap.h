#ifndef UTIL_INDEXMAP_H
#define UTIL_INDEXMAP_H

namespace util {

// Stands for no index. Scripts may read and write it.
extern unsigned int INVALID_INDEX;

// Allocator of the indices 0 to size - 1, lowest free index first.
class IndexMap {
public:
    explicit IndexMap(unsigned int size);
    IndexMap(const IndexMap& other);
    IndexMap& operator=(const IndexMap& other);
    ~IndexMap();

    // The lowest free index, now reserved. The map must not be full.
    unsigned int reserveIndex();
    // Frees a reserved index.
    void releaseIndex(unsigned int index);
    bool isFull() const { return m_n == m_size; }
    // True for an index of the map that is reserved now.
    bool isReserved(unsigned int index) const;

private:
    // Index i is bit i mod 8 of byte i / 8; a set bit is a reserved index.
    unsigned char* m_map;
    unsigned int m_size;
    unsigned int m_n;
};

}

#endif
