#ifndef UTIL_STRING_H
#define UTIL_STRING_H

#include <vector>

// String functions on NUL-terminated narrow (char) and wide (wchar_t)
// strings. Every string result is a new heap string that the caller releases
// with free. Whitespace is exactly TAB, LF, VT, FF, CR and SPACE.

namespace util {

bool is_whitespace(char c);
bool is_whitespace_w(wchar_t c);

// True when str holds only whitespace, or nothing.
bool is_empty(const char* str);
bool is_empty_w(const wchar_t* str);

// str without leading and trailing whitespace; a string of nothing but
// whitespace is copied unchanged.
char* trim(const char* str);
wchar_t* trim_w(const wchar_t* str);

// str1 (a heap string, which is freed) followed by str2.
char* append(char* str1, const char* str2);
wchar_t* append_w(wchar_t* str1, const wchar_t* str2);

// text inserted before position index of str (0 <= index <= length of str).
char* insert(const char* str, int index, const char* text);
char* insert(const char* str, int index, char c);
wchar_t* insert_w(const wchar_t* str, int index, const wchar_t* text);
wchar_t* insert_w(const wchar_t* str, int index, wchar_t c);

// The n characters of str from start replaced by text.
char* replace(const char* str, int start, int n, const char* text);
char* replace(const char* str, int start, int n, char c);
wchar_t* replace_w(const wchar_t* str, int start, int n, const wchar_t* text);
wchar_t* replace_w(const wchar_t* str, int start, int n, wchar_t c);

// str split at every run of delimiter characters and joined with text; a
// null str gives an empty string.
char* replace(const char* str, const char* delimiters, const char* text);
char* replace(const char* str, const char* delimiters, char c);
wchar_t* replace_w(const wchar_t* str, const wchar_t* delimiters, const wchar_t* text);
wchar_t* replace_w(const wchar_t* str, const wchar_t* delimiters, wchar_t c);

// Appends every non-empty token of str between runs of delimiter characters
// to tokens, each a heap string that the caller frees; a null str appends
// nothing.
void explode(const char* str, const char* delimiters, std::vector<char*>& tokens);
void explode(const char* str, char delimiter, std::vector<char*>& tokens);
void explode_w(const wchar_t* str, const wchar_t* delimiters, std::vector<wchar_t*>& tokens);
void explode_w(const wchar_t* str, wchar_t delimiter, std::vector<wchar_t*>& tokens);

// The strings in order, the separator written before a string only when the
// result so far is not empty.
char* join(const std::vector<const char*>& strings, const char* separator);
char* join(const std::vector<const char*>& strings, char separator);
wchar_t* join_w(const std::vector<const wchar_t*>& strings, const wchar_t* separator);
wchar_t* join_w(const std::vector<const wchar_t*>& strings, wchar_t separator);

// "\n", "\r" or "\r\n" as str uses them (the first CR and the first LF
// decide); defaultEnding itself when str is null or has neither. Never a new
// string.
const char* get_line_ending(const char* str, const char* defaultEnding);
const wchar_t* get_line_ending_w(const wchar_t* str, const wchar_t* defaultEnding);

// The wide copy of str.
wchar_t* strdup_w(const wchar_t* str);

}

#endif
