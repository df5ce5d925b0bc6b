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
// anything: a capture writes its copy's mark there), so unequal words are no answer.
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

// A name as the words of a name field hold it: its bytes up to its zero byte and that zero (the
// whole field where it has none), every other byte made zero, and which bytes those are. Two
// cells carry the same name exactly where their keys' words are equal; and a cell carries the
// key's name exactly where its bytes under the key's mask are the key's, whatever follows its
// zero byte, which costs what comparing the whole field did.
struct NameKey {
  NameWords words{};
  NameWords mask{};
};

inline NameKey KeyOfName(const NameWords& field) {
  NameKey key{field, {~uint64_t{0}, ~uint64_t{0}, ~uint64_t{0}, ~uint64_t{0}}};
  constexpr uint64_t kLow = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
  // The lowest byte a word flags is its first zero byte (bytes above one may be flagged too,
  // never bytes below it); the last word's first byte is the third's last, read there first.
  for (size_t w = 0; w < field.size(); ++w) {
    const uint64_t flagged = (field[w] - kLow) & ~field[w] & kHigh;
    if (flagged == 0) continue;
    // The bits up to the flagged byte's top bit: the bytes up to the zero, and the zero.
    key.mask[w] = ((flagged & (~flagged + 1)) << 1) - 1;
    for (size_t after = w + 1; after < field.size(); ++after) key.mask[after] = 0;
    break;
  }
  for (size_t w = 0; w < field.size(); ++w) key.words[w] &= key.mask[w];
  return key;
}

// Zero exactly where the name field holding `field` carries the key's name.
inline uint64_t NameDifference(const NameWords& field, const NameKey& key) {
  return ((field[0] ^ key.words[0]) & key.mask[0]) | ((field[1] ^ key.words[1]) & key.mask[1]) |
         ((field[2] ^ key.words[2]) & key.mask[2]) | ((field[3] ^ key.words[3]) & key.mask[3]);
}

inline bool CarriesName(const NameWords& field, const NameKey& key) {
  return NameDifference(field, key) == 0;
}

// What a reader makes of the names met lately, kept by their keys, so that the cells of a value
// after those of another need no name compared as text. Each name met is kept in a slot its key
// picks; a reader that knows which name a cell likely carries asks that slot first (Holds), as
// cheaply as it compares the cell with the one after it, and looks the name up only where the
// guess fails.
template <typename T>
class MetNames {
 public:
  // The slot of the name of a cell whose name field holds `field`; `make(cell)` makes its value
  // for a name not met lately.
  template <typename Make>
  uint8_t SlotOf(const NameWords& field, const char* cell, Make&& make) {
    const NameKey key = KeyOfName(field);
    const NameWords& words = key.words;
    const uint64_t mixed =
        (words[0] ^ std::rotl(words[1], 17) ^ std::rotl(words[2], 31) ^ std::rotl(words[3], 47)) *
        0x9E3779B97F4A7C15ull;
    const auto s = static_cast<uint8_t>((mixed >> 60) % kSlots);
    Slot& slot = slots_[s];
    if (slot.unknown != 0 || !EqualWords(slot.key.words, words))
      slot = {key, make(cell), 0, slot.before};
    return s;
  }
  // Whether slot `s` holds the name of a cell whose name field holds `field`.
  bool Holds(uint8_t s, const NameWords& field) const {
    const Slot& slot = slots_[s];
    return (NameDifference(field, slot.key) | slot.unknown) == 0;
  }
  const T& Value(uint8_t s) const { return slots_[s].value; }
  // The slot whose name was met last before a cell of slot `s`'s, in the order the reader goes:
  // a guess, as cells of records one after another carry their names in the same turn.
  uint8_t Before(uint8_t s) const { return slots_[s].before; }
  void SetBefore(uint8_t s, uint8_t before) { slots_[s].before = before; }
  void Forget() {
    for (Slot& slot : slots_) slot.unknown = 1;
  }

 private:
  static constexpr size_t kSlots = 16;
  struct Slot {
    NameKey key{};
    T value{};
    uint64_t unknown = 1;  // 0 once the slot holds a name
    uint8_t before = 0;
  };
  std::array<Slot, kSlots> slots_{};
};

// Whether two cells carry the same field name.
inline bool SameName(const char* a, const char* b) {
  return EqualWords(WordsOfName(a), WordsOfName(b)) || StoredName(a) == StoredName(b);
}

}  // namespace valuecell
