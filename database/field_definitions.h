// The field-definition file of a database folder (.z04): the codec of its records, its bounded
// reader and the lookups of a field by name. Every call opens the file it needs and closes it
// before it returns.
#pragma once
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "database/records.h"

// A field-definition file is read for its first 1024 fields: more than a page could ever
// bind (a capture needs one object per field), and it bounds what a damaged file costs.
constexpr int64_t kMaxFieldDefinitions = 1024;
// A value read back is cut at the longest value a field can take (maxLength is 16-bit).
constexpr size_t kMaxValueLength = 32767;

// A field definition with its texts up to their terminator, or whole when a file made
// elsewhere has none.
struct FieldDefinition {
  int32_t recordKind = 0;
  std::string fieldName;
  int16_t fieldType = 0;
  int16_t maxLength = 0;
  int16_t spare = 0;
  std::string listText;
};

// The 12042 bytes of a field definition: texts cut to their width less one and zero-padded.
std::string EncodeFieldDefinition(const FieldDefinition& field);
// A field definition from up to 12042 bytes; missing bytes read as zeros.
FieldDefinition DecodeFieldDefinition(std::string_view bytes);
FieldDefinition DecodeFieldDefinition(const Z04Record& record);
// A definition's field name: the text before its zero byte, or the whole field without one.
std::string_view FieldNameOf(const Z04Record& record);

// Calls `visit` for the field definitions of a file in file order, the first `limit` of them,
// each copied out of the file before it is looked at; none for a missing or unreadable file or
// an empty path. A file that shrinks while it is read ends where it ends then.
void VisitFieldDefinitions(std::string_view path,
                           const std::function<void(const Z04Record&)>& visit,
                           int64_t limit = std::numeric_limits<int64_t>::max());
// Every field definition of a file in file order (at most kMaxFieldDefinitions); none for a
// missing or unreadable file.
std::vector<FieldDefinition> ReadFieldDefinitions(std::string_view path);
// The same, telling a file that cannot be read: returns 0 or the errno (ENOENT for a missing
// file), `fields` then empty.
int ReadFieldDefinitions(std::string_view path, std::vector<FieldDefinition>& fields);

// Field lookups by exact name (case and blanks count). The scans never stop early, so the
// last definition of a name decides: its fieldType (0 when none), its listText.
int16_t LastFieldType(const std::vector<FieldDefinition>& fields, std::string_view fieldName);
const FieldDefinition* LastFieldDefinition(const std::vector<FieldDefinition>& fields,
                                           std::string_view fieldName);
