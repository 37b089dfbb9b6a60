#ifndef UTIL_CSTRING_H
#define UTIL_CSTRING_H

namespace util {

// Owning, copyable C string that may be null.
class CString {
public:
    CString(const char* str = 0);
    CString(const CString& other);
    CString& operator=(const CString& other);
    ~CString();

    const char* getCString() const { return m_str; }
    unsigned int getLength() const;

    // Two nulls are equal; a null differs from every text, the empty one too.
    bool operator==(const CString& other) const;
    bool operator!=(const CString& other) const { return !(*this == other); }
    // Null orders before every text; texts order by strcmp.
    bool operator<(const CString& other) const;

private:
    char* m_str;
};

}

#endif
