// The fields of a value cell as they stand in its 54 bytes, for the readers that look at cells
// where they lie in a buffer read from the file: the record number, the last-character mark and
// the field name, which ends at its zero byte or at the end of its field (what follows the zero
// byte is never read).
#pragma once
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "database/records.h"

// A value file that ends in part of a cell is being written (a write becomes visible a page at a
// time), or was left so by a desk stopped in mid-write. Readers and the capture alike look at it
// this many times, this many milliseconds apart, before they take a part that has not changed
// for one left: a write under way lands its next page well within that time, and a desk that
// pads a part no reader has given up on would write into another's record.
inline constexpr int kLeftPartLooks = 5;
inline constexpr int kLeftPartLookIntervalMs = 10;

namespace valuecell {

inline constexpr size_t kNameWidth = sizeof(ZbdEntry::fieldName);

template <typename T>
T FieldAt(const char* cell, size_t offset) {
  T value;
  std::memcpy(&value, cell + offset, sizeof value);
  return value;
}

inline int64_t StoredRecord(const char* cell) {
  return FieldAt<int64_t>(cell, offsetof(ZbdEntry, recordNumber));
}

inline bool IsLastCharacter(const char* cell) {
  return FieldAt<int32_t>(cell, offsetof(ZbdEntry, lastCharacter)) == 1;
}

inline std::string_view StoredName(const char* cell) {
  const char* name = cell + offsetof(ZbdEntry, fieldName);
  return std::string_view(name, strnlen(name, kNameWidth));
}

// The name field of a cell as four overlapping words, which hold every byte of it: two cells
// whose words are equal carry the same name, which is cheaper to learn than by comparing texts.
// Cells whose words differ may still carry the same name (the bytes after a zero byte are
// anything), so unequal words are no answer.
using NameWords = std::array<uint64_t, 4>;
static_assert(kNameWidth > 24 && kNameWidth <= 32);

inline NameWords WordsOfName(const char* cell) {
  const char* name = cell + offsetof(ZbdEntry, fieldName);
  return {FieldAt<uint64_t>(name, 0), FieldAt<uint64_t>(name, 8), FieldAt<uint64_t>(name, 16),
          FieldAt<uint64_t>(name, kNameWidth - 8)};
}

inline bool EqualWords(const NameWords& a, const NameWords& b) {
  return ((a[0] ^ b[0]) | (a[1] ^ b[1]) | (a[2] ^ b[2]) | (a[3] ^ b[3])) == 0;
}

// The words of a cell's name field with every byte after the name's zero byte made zero: two
// cells carry the same name exactly where these are equal, whatever follows their zero bytes (a
// capture writes its copy's mark there, so that cells of one field differ from record to record).
inline NameWords WordsOfNameAlone(const char* cell) {
  NameWords words = WordsOfName(cell);
  constexpr uint64_t kLow = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
  // The lowest byte a word flags is its first zero byte (bytes above one may be flagged too,
  // never bytes below it); the last word's first byte is the third's last, read there first.
  for (size_t w = 0; w < words.size(); ++w) {
    const uint64_t flagged = (words[w] - kLow) & ~words[w] & kHigh;
    if (flagged == 0) continue;
    words[w] &= (uint64_t{1} << (std::countr_zero(flagged) & ~7)) - 1;
    for (size_t after = w + 1; after < words.size(); ++after) words[after] = 0;
    break;
  }
  return words;
}

// Whether two cells carry the same name, whatever follows their zero bytes.
inline bool SameNameAlone(const char* a, const char* b) {
  return EqualWords(WordsOfNameAlone(a), WordsOfNameAlone(b));
}

// What a reader makes of the names met lately, kept by their bytes, so that the cells of a value
// after those of another need no name compared as text.
template <typename T>
class MetNames {
 public:
  // What `make(cell)` makes of the cell's name, made again only for a name not met lately.
  template <typename Make>
  T Of(const char* cell, Make&& make) {
    const NameWords words = WordsOfNameAlone(cell);
    const uint64_t mixed =
        (words[0] ^ std::rotl(words[1], 17) ^ std::rotl(words[2], 31) ^ std::rotl(words[3], 47)) *
        0x9E3779B97F4A7C15ull;
    Slot& slot = slots_[static_cast<size_t>(mixed >> 60) % slots_.size()];
    if (!slot.known || !EqualWords(slot.words, words)) slot = {words, make(cell), true};
    return slot.value;
  }
  void Forget() {
    for (Slot& slot : slots_) slot.known = false;
  }

 private:
  struct Slot {
    NameWords words{};
    T value{};
    bool known = false;
  };
  std::array<Slot, 16> slots_{};
};

// Whether two cells carry the same field name.
inline bool SameName(const char* a, const char* b) {
  return EqualWords(WordsOfName(a), WordsOfName(b)) || StoredName(a) == StoredName(b);
}

}  // namespace valuecell
