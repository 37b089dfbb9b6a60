#ifndef UTIL_PYTHON_ARGUMENTCHECK_H
#define UTIL_PYTHON_ARGUMENTCHECK_H

// Script arguments that would break a native contract. The native contracts
// stay assertions; a script's call is checked before it reaches them, by the
// check typemaps of the module interfaces (qorv.i and each module's own),
// and a refused argument raises a Python exception before anything changes.
// The checks are small functions overloaded per class, in the module's own
// checks header; each returns what it finds wrong with an argument, or
// nothing. Every module's own code includes this header.

#include <cstring>
#include <type_traits>

namespace util {

// What a check finds wrong with an argument; nothing when it is accepted.
// `argument` counts from the first parameter of the typemap that asked, for
// the typemaps that check several parameters at once.
class Refusal {
public:
    enum Error { NONE, VALUE_ERROR, INDEX_ERROR, MEMORY_ERROR };

    Refusal()
        : m_error(NONE)
        , m_reason(0)
        , m_argument(0)
    {
    }

    // None where an object or a text is required: ValueError "invalid null
    // reference", the text the rows give a None for a reference.
    static Refusal nullReference(unsigned int argument = 0)
    {
        return Refusal(VALUE_ERROR, "invalid null reference", argument);
    }

    // IndexError "index out of range".
    static Refusal outOfRange(unsigned int argument = 0)
    {
        return Refusal(INDEX_ERROR, "index out of range", argument);
    }

    // ValueError with the reason, a short phrase such as "negative value".
    static Refusal badValue(const char* reason, unsigned int argument = 0)
    {
        return Refusal(VALUE_ERROR, reason, argument);
    }

    // MemoryError "not enough memory": memory that an argument asks the
    // native call to take, which the process cannot have.
    static Refusal noMemory(unsigned int argument = 0)
    {
        return Refusal(MEMORY_ERROR, "not enough memory", argument);
    }

    explicit operator bool() const { return NONE != m_error; }

    // The same refusal, of another argument of the typemap's pattern.
    Refusal forArgument(unsigned int argument) const
    {
        return *this ? Refusal(m_error, m_reason, argument) : *this;
    }

    Error getError() const { return m_error; }
    const char* getReason() const { return m_reason; }
    unsigned int getArgument() const { return m_argument; }

private:
    Refusal(Error error, const char* reason, unsigned int argument)
        : m_error(error)
        , m_reason(reason)
        , m_argument(argument)
    {
    }

    Error m_error;
    const char* m_reason;
    unsigned int m_argument;
};

// For a refusal, sets the script's exception, "<reason> in method '<row>',
// argument <n> of type '<type>'", where n is `firstArgument` plus the
// refusal's own argument and the type is that argument's among `types`, and
// returns true; for an accepted argument returns false. A row refused with
// no argument to blame (`firstArgument` 0) gets "<reason> in method '<row>'".
bool refuse_argument(const Refusal& refusal, const char* row, int firstArgument, const char* const* types);

// The checks that every module's interface uses.

// None where something is required.
inline Refusal check_not_null(const void* pointer, unsigned int argument = 0)
{
    return 0 != pointer ? Refusal() : Refusal::nullReference(argument);
}

// An index that must lie below a count.
inline Refusal check_index(unsigned int index, unsigned int count, unsigned int argument = 0)
{
    return index < count ? Refusal() : Refusal::outOfRange(argument);
}

// A count, size or gap that must not be negative.
inline Refusal check_not_negative(long long value, unsigned int argument = 0)
{
    return value >= 0 ? Refusal() : Refusal::badValue("negative value", argument);
}

// The first of several checks' refusals, for a typemap that checks several
// parameters.
inline Refusal first_refusal(const Refusal& refusal)
{
    return refusal;
}

template <typename... Refusals>
Refusal first_refusal(const Refusal& refusal, const Refusals&... others)
{
    return refusal ? refusal : first_refusal(others...);
}

// The number an enumeration's argument holds, read from its bytes: a number
// that is no enumerator must not be read through the enumeration's type.
template <typename E>
long long enumerator_value(const E* value)
{
    typename std::underlying_type<E>::type number;
    static_assert(sizeof number == sizeof *value, "an enumeration is its underlying type");
    std::memcpy(&number, value, sizeof number);
    return static_cast<long long>(number);
}

// A text that must be given and must be 7-bit ASCII.
Refusal check_ascii(const char* text);

}

#endif
