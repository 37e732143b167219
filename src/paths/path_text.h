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
