// The bytes around a copy of a record a desk writes again, of any content, with any copy and any
// landing, marked or not: the writes that make the copy unreadable never crash, hang or allocate
// from what the bytes hold; they come in file order, lie within the bytes, and change only the
// name, the record number and the last-character mark of the cells they touch. A part of a cell
// of any content pads to a whole cell that begins with it. A mark written into cells of any
// content changes only bytes after a name's zero byte.
//
// An input is a header of 8 bytes (how the copy landed, and from 128 on that it is marked; its
// record, the copy's length, the place of the count and of the landing, the cell the bytes begin
// at), the copy's bytes, then the bytes around it.
//
// The same input, read as a stream of choices, also lays out a value file where a marked copy
// landed in up to four pieces among other desks' records (tests/database/value_file/
// copy_layouts.h): after the edits, no record another desk may have been told reads otherwise,
// as the independent model of the readers reads it. The fields' names have 4 to 15 characters,
// which leave the mark room to prove a cell alone.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "database/records.h"
#include "database/value_file/value_patches.h"
#include "tests/database/value_file/copy_layouts.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr size_t kHeader = 8;
  constexpr int64_t kCell = kZbdEntryLength;
  if (size < kHeader) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const uint8_t how = data[0];
  const int64_t record = data[1];
  const size_t copySize = std::min<size_t>((data[2] | (data[3] << 8)) % 2048, size - kHeader);
  const std::string_view cells = bytes.substr(kHeader, copySize);
  const std::string_view around = bytes.substr(kHeader + copySize);
  const int64_t aroundAt = static_cast<int64_t>(data[7]) * kCell;
  CopyLanding landing;
  landing.countedAt = aroundAt + (data[4] | (data[5] << 8)) % (static_cast<int64_t>(around.size()) + 1);
  landing.at = how % 3 == 0 ? aroundAt + data[6] * 6 : -1;
  landing.twice = how % 3 == 1;
  landing.marked = how >= 128;

  const std::vector<CopyEdit> edits =
      EditsMakingCopyUnreadable(around, aroundAt, cells, record, landing);
  int64_t end = aroundAt;
  for (const CopyEdit& edit : edits) {
    if (edit.bytes.empty() || edit.at < end ||
        edit.at + static_cast<int64_t>(edit.bytes.size()) >
            aroundAt + static_cast<int64_t>(around.size()))
      __builtin_trap();
    for (size_t i = 0; i < edit.bytes.size(); ++i) {
      const int64_t at = edit.at + static_cast<int64_t>(i);
      const auto inCell = static_cast<size_t>(at % kCell);
      const bool read = (inCell >= offsetof(ZbdEntry, fieldName) &&
                         inCell < offsetof(ZbdEntry, fieldType)) ||
                        (inCell >= offsetof(ZbdEntry, recordNumber) &&
                         inCell < offsetof(ZbdEntry, spare)) ||
                        inCell >= offsetof(ZbdEntry, lastCharacter);
      if (!read && edit.bytes[i] != around[static_cast<size_t>(at - aroundAt)]) __builtin_trap();
    }
    end = edit.at + static_cast<int64_t>(edit.bytes.size());
  }

  std::string marked(cells);
  MarkCopy(marked, std::string(around.substr(0, std::min(around.size(), kCopyMarkBytes))));
  const auto cellBytes = static_cast<size_t>(kCell);
  const size_t name = offsetof(ZbdEntry, fieldName);
  for (size_t at = 0; at < marked.size(); ++at) {
    const size_t cell = at - at % cellBytes, inCell = at % cellBytes;
    const bool afterName = cell + cellBytes <= marked.size() && inCell > name &&
                           inCell < offsetof(ZbdEntry, fieldType) &&
                           std::memchr(cells.data() + cell + name, '\0', inCell - name) != nullptr;
    if (!afterName && marked[at] != cells[at]) __builtin_trap();
  }

  const std::string_view part = around.substr(0, std::min<size_t>(around.size(), kCell - 1));
  const std::string_view before = cells.substr(0, std::min<size_t>(cells.size(), kCell));
  const std::string padded = PaddedCell(part, before, record);
  if (padded.size() != static_cast<size_t>(kCell) || padded.compare(0, part.size(), part) != 0)
    __builtin_trap();

  size_t next = 0;
  const copylayouts::Choose choose = [&](uint32_t n) {
    uint32_t value = 0;
    for (uint32_t reach = 1; reach < n && reach != 0; reach <<= 8)
      value = (value << 8) | (next < size ? data[next++] : 0);
    return value % n;
  };
  if (!copylayouts::Check(copylayouts::RandomPlan(choose, 4, 15)).empty()) __builtin_trap();
  return 0;
}
