#ifndef UI_ARITHMETIC_H
#define UI_ARITHMETIC_H

#include <type_traits>

namespace ui {

// The value types offer int and double overloads side by side. A call that
// mixes the two (or passes other arithmetic types) would be ambiguous in C++;
// these traits let such calls go to the double overload, which holds every
// int exactly.
template <typename... T>
struct _AllArithmetic : std::conjunction<std::is_arithmetic<T>...> {
};

template <typename Exact, typename... T>
struct _AllSame : std::conjunction<std::is_same<Exact, T>...> {
};

template <typename... T>
using _EnableIfMixed =
    std::enable_if_t<_AllArithmetic<T...>::value && !_AllSame<int, T...>::value && !_AllSame<double, T...>::value,
                     int>;

}

#endif
