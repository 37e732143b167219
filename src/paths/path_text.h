#pragma once

#include <string>
#include <string_view>

// Text operations on paths of the system's code page. Searches are multibyte-aware: a separator
// byte that is the second byte of a double-byte character is never found. separator is non-empty.

// The number of occurrences of separator in text (overlapping ones included), or -1 for an empty
// text.
int CountOccurrences(std::string_view text, std::string_view separator);

// Puts into result what follows the nth occurrence of separator in text: the whole text when it
// holds fewer than n occurrences (or when n is below 1). An empty text leaves result untouched.
void TailAfterOccurrence(std::string_view text, int n, std::string_view separator,
                         std::string& result);

// The path with its "." elements taken out, and each ".." element with the element before it, as
// the system makes a path whole before it looks anything up: the file that a path climbing out
// of a folder and in again reaches, named without the climb. A ".." with nothing before it to take
// out stays (it climbs out of where the path starts); "\" separates the elements of the result,
// and a separator at the start or the end stays. Separators are "\" and "/", found character by
// character.
std::string WithoutDotElements(std::string_view path);
