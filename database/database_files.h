// The value file of a database folder: the codec of the value cell, the readers of its records
// (every length and count taken from a file is bounded before it drives a loop or an
// allocation) and the record-count rule. Every call opens the file it needs and closes it
// before it returns. The cells are read through ValueCellFile (database/value_file/value_cells.h), the
// search's and the list's too, each record's values gathered by one rule
// (database/value_file/value_gather.h); the field definitions are database/field_definitions.h.
#pragma once
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "database/field_definitions.h"
#include "database/records.h"
#include "database/template/template_functions.h"
#include "database/value_file/value_order.h"

class ValueCellFile;
namespace files {
class RecordFile;
}

// What readers return for a field without a value in a record.
constexpr const char* kNoData = "No datos";

// A value cell with the fields the readers use.
struct ValueCell {
  uint8_t character = 0;
  std::string fieldName;
  int64_t recordNumber = 0;
  int32_t lastCharacter = 0;
};

// The 54 bytes of a value cell: the name cut to 30 characters and zero-padded.
std::string EncodeValueCell(uint8_t character, int32_t recordKind, std::string_view fieldName,
                            int16_t fieldType, int16_t maxLength, int16_t spare,
                            int64_t recordNumber, int32_t lastCharacter);
// A value cell from up to 54 bytes; missing bytes read as zeros.
ValueCell DecodeValueCell(std::string_view bytes);

// True when some definition of the name has a fieldType of at most 4 (negative ones too):
// the values a capture may take.
bool HasCapturableDefinition(const std::vector<FieldDefinition>& fields,
                             std::string_view fieldName);

// The record count of a value file: the record of the last cell of its main sequence of
// ascending records (database/value_file/value_order.h), 0 for an empty or missing file: the record number
// of the last whole cell, in a file written by one desk at a time and whole. A count is never
// above the number of cells (every record has at least one) nor below 0, whatever the cells
// hold.
int64_t CountValueFileRecords(std::string_view path);
// The record count of the value file at `path` open in `file`, holding `cells` whole cells, for
// the capture under its lock, which knows that the file was only appended to since this desk
// last counted it (ChangeSinceKept::appendedOnly, database/value_file/kept_orders.h): only the cells
// appended since are read, whatever the file's length.
int64_t CountAppendedValueFileRecords(const files::RecordFile& file, std::string_view path,
                                      int64_t cells);

// What a reader with a cursor reads of a field in a record: the value ("" when the record has
// no whole value of the field) and, where it was read from the cursor on, the places of its
// first and last cells (0 where the record was read from its first cell, and the cursor stays).
struct FieldRead {
  std::string value;
  int64_t first = 0, last = 0;
};
// The value of the field whose name has the number `wanted` in `cells`
// (ValueCellFile::NameNumber) in the record whose cells lie at `places` (as the order tells,
// ValueCellFile::PlacesOf), as the readers with a cursor read it, the cursor at `mainFirst` (the
// first cell of the main sequence from the cursor on whose record is that record or a later
// one). A record with strays is read through all of its cells (the value gathered
// from the record's own cells in file order, database/value_file/value_gather.h); so is the value of a
// field whose value lies behind the cursor in a record whose fields came out of their order;
// any other from the cursor on, up to the first cell of a later record in the main sequence.
FieldRead ReadFieldFromCursor(ValueCellFile& cells, uint8_t wanted,
                              const ValueFileOrder::RecordPlaces& places, int64_t mainFirst);

// The first complete value of a field in a record ("" when there is none), read as
// ReadFieldFromCursor reads it with the cursor at cell `fromCell` (from 1): the record's run in
// the main sequence of ascending records is found from `fromCell` on in a few steps
// (ValueCellFile::FindRecordFrom) instead of reading every cell before it. `valueFirstCell`,
// when given, receives the index of the value's first cell where it was read from the cursor,
// and is left as it was where the record was read through all of its cells. Read from a path,
// a record that grew while it was read (a capture under way) is read again.
std::string ScanRecordFieldValue(std::string_view path, std::string_view fieldName, int64_t record,
                                 int64_t fromCell = 1, int64_t* valueFirstCell = nullptr);
// The same scan of a value file the caller keeps open.
std::string ScanRecordFieldValue(ValueCellFile& cells, std::string_view fieldName, int64_t record,
                                 int64_t fromCell, int64_t* valueFirstCell = nullptr);
// The first complete value of every field of a record, in the order they complete, read in
// one walk over the record's cells, as every field's scan from the first cell finds it; read
// again when the file grew while it was read.
std::vector<std::pair<std::string, std::string>> ReadRecordValues(std::string_view path,
                                                                  int64_t record);

// A stored number as a number text: every "." dropped, every "'" made "." ("1.234'5" gives
// "1234.5"). One conversion serves the readers, the record list and the template language's
// field reads: the template language's own, as it links the platform alone and the database
// core hosts it.
using templates::ApostropheToDecimalPoint;
