/*
 * Splits a private copy of the text by overwriting each delimiter with a NUL and keeping a cursor
 * just past it. next wraps nextNoSkip and discards empty tokens when asked to.
 */
#include "util/tokenizer.h"

#include "util/assert.h"

#include <cstdlib>
#include <cstring>

namespace util {

Tokenizer::Tokenizer(const char* str, bool skipEmpty, bool delimiterAtomic)
    : m_str(0)
    , m_position(0)
    , m_first(true)
    , m_skipEmpty(skipEmpty)
    , m_delimiterAtomic(delimiterAtomic)
{
    UTIL_ASSERT(0 != str);
    m_str = strdup(str);
    UTIL_ASSERT(0 != m_str);
}

Tokenizer::~Tokenizer()
{
    free(m_str);
}

char* Tokenizer::next(const char* delimiters)
{
    char* token = nextNoSkip(delimiters);
    if (m_skipEmpty) {
        while (0 != token && '\0' == *token) {
            token = nextNoSkip(delimiters);
        }
    }
    return token;
}

char* Tokenizer::nextNoSkip(const char* delimiters)
{
    if (m_first) {
        m_first = false;
        // The cursor starts at the text on the first call; once it is null it stays null.
        m_position = m_str;
    }
    if (0 == m_position) {
        return 0;
    }
    char* token = m_position;
    char* end = 0;
    size_t delimiterLength = 1;
    if (0 != delimiters) {
        if (m_delimiterAtomic) {
            delimiterLength = strlen(delimiters);
            if (0 != delimiterLength) {
                end = strstr(m_position, delimiters);
            }
        } else {
            end = strpbrk(m_position, delimiters);
        }
    }
    // When there is no match, no delimiters, or an empty atomic delimiter, the rest of the text is
    // the last token.
    if (0 == end) {
        m_position = 0;
    } else {
        *end = '\0';
        // Each match consumes one delimiter, so "a,,b" with "," yields "a", "", "b", and a
        // trailing delimiter yields a final empty token.
        m_position = end + delimiterLength;
    }
    return token;
}

}
