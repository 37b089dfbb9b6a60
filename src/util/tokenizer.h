#ifndef UTIL_TOKENIZER_H
#define UTIL_TOKENIZER_H

namespace util {

// Cuts a private copy of a text into tokens, at any character of a delimiter
// set or at a whole delimiter string. Each call may pass other delimiters.
// Tokens point into the copy and stay valid until the tokenizer is destroyed.
class Tokenizer {
public:
    explicit Tokenizer(const char* str, bool skipEmpty = true, bool delimiterAtomic = false);
    Tokenizer(const Tokenizer&) = delete;
    Tokenizer& operator=(const Tokenizer&) = delete;
    ~Tokenizer();

    // The next token, without the empty ones when empty tokens are skipped;
    // null once the text is used up.
    char* next(const char* delimiters);
    // The next token, empty ones included.
    char* nextNoSkip(const char* delimiters);

    bool isSkipEmpty() const { return m_skipEmpty; }
    bool isDelimiterAtomic() const { return m_delimiterAtomic; }

private:
    char* m_str;
    char* m_position;
    bool m_first;
    bool m_skipEmpty;
    bool m_delimiterAtomic;
};

}

#endif
