// Records of three one-character values, one cell each, as one desk writes them: the database in
// which the tests and the benchmark measure what a read after another desk's capture costs.
#pragma once
#include <cstdint>
#include <string>

#include "database/database_files.h"

namespace threecells {

inline const char* const kFields[3] = {"Nombre", "Importe", "Pagado"};

// Record r's cells.
inline std::string RecordCells(int64_t r) {
  std::string cells;
  for (int f = 0; f < 3; ++f)
    cells +=
        EncodeValueCell(static_cast<uint8_t>('a' + (r + f) % 26), 1, kFields[f], 3, 10, 0, r, 1);
  return cells;
}

// The fields' definitions.
inline std::string FieldDefinitions() {
  std::string definitions;
  for (const char* name : kFields) definitions += EncodeFieldDefinition({1, name, 3, 10, 0, ""});
  return definitions;
}

}  // namespace threecells
