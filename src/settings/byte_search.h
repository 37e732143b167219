#pragma once

#include <bit>
#include <cstddef>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The settings reader's search for the first of a few bytes: sixteen bytes at a time through the
// processor's SSE2 comparisons where it has them (every x86-64 processor does), one at a time
// elsewhere and over the last bytes of a text. The lines of a settings file are short and mostly
// plain ASCII, which the reader then takes without a look at each byte alone.
namespace byte_search {

// The first byte at or after at that is one of kStops, or of 0x80 or above when kHigh; end when
// there is none.
template <bool kHigh, char... kStops>
const char* FindStop(const char* at, const char* end) {
#if defined(__SSE2__)
  constexpr std::ptrdiff_t kBlock = sizeof(__m128i);
  for (; end - at >= kBlock; at += kBlock) {
    __m128i bytes;
    std::memcpy(&bytes, at, sizeof bytes);
    // A byte of 0x80 or above has its high bit set already, as the comparisons set a match's.
    __m128i found = kHigh ? bytes : _mm_setzero_si128();
    ((found = _mm_or_si128(found, _mm_cmpeq_epi8(bytes, _mm_set1_epi8(kStops)))), ...);
    if (const int mask = _mm_movemask_epi8(found)) {
      return at + std::countr_zero(static_cast<unsigned>(mask));
    }
  }
#endif
  for (; at != end; ++at) {
    if (((*at == kStops) || ...) || (kHigh && static_cast<unsigned char>(*at) >= 0x80)) return at;
  }
  return end;
}

}  // namespace byte_search
