/*
 * Converts the field definitions of a .z04 file by copying whole Z04Record structs to and from
 * bytes, which the static_assert limits to little-endian hosts. There are two readers.
 * VisitFieldDefinitions walks the records one at a time through files::RecordFile, up to a limit.
 * ReadFieldDefinitions reads the start of the file in one piece, bounded by kMaxFieldDefinitions
 * records, and decodes every whole record in it. The lookups scan the decoded list by exact name.
 */
#include "database/field_definitions.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>

#include "page/shared_helpers.h"
#include "platform/files/record_file.h"
#include "platform/files/text_files.h"

// Records go to and from the file as the bytes of the packed struct.
static_assert(std::endian::native == std::endian::little,
              "the database files are little-endian and are read into memory as they stand");

std::string EncodeFieldDefinition(const FieldDefinition& field) {
  // Zero-initialised, so every byte that SetFixedField and the assignments leave untouched is
  // written out as zero.
  Z04Record record{};
  record.recordKind = field.recordKind;
  SetFixedField(record.fieldName, field.fieldName);
  record.fieldType = field.fieldType;
  record.maxLength = field.maxLength;
  record.spare = field.spare;
  SetFixedField(record.listText, field.listText);
  return std::string(reinterpret_cast<const char*>(&record), sizeof record);
}

FieldDefinition DecodeFieldDefinition(std::string_view bytes) {
  Z04Record record{};
  // Short input fills only the start of the record and the rest stays zero, so a truncated record
  // decodes with zero numbers and empty texts.
  std::memcpy(&record, bytes.data(), std::min(bytes.size(), sizeof record));
  return DecodeFieldDefinition(record);
}

FieldDefinition DecodeFieldDefinition(const Z04Record& record) {
  FieldDefinition field;
  field.recordKind = record.recordKind;
  field.fieldName = FieldNameOf(record);
  field.fieldType = record.fieldType;
  field.maxLength = record.maxLength;
  field.spare = record.spare;
  field.listText = FixedFieldText(record.listText);
  return field;
}

std::string_view FieldNameOf(const Z04Record& record) { return FixedFieldText(record.fieldName); }

void VisitFieldDefinitions(std::string_view path,
                           const std::function<void(const Z04Record&)>& visit, int64_t limit) {
  if (path.empty()) return;
  files::RecordFile file;
  if (file.Open(path, kZ04RecordLength) != 0) return;
  // The count the file reports is capped at `limit`, so the loop never runs past the number the
  // caller asked for.
  const int64_t count = std::min(file.RecordCount(), limit);
  std::string bytes;
  Z04Record record;
  for (int64_t k = 1; k <= count; ++k) {
    // A failed Get, for example on a file that shrank, ends the walk early.
    if (!file.Get(k, bytes)) break;
    std::memcpy(&record, bytes.data(), sizeof record);
    visit(record);
  }
}

std::vector<FieldDefinition> ReadFieldDefinitions(std::string_view path) {
  std::vector<FieldDefinition> fields;
  ReadFieldDefinitions(path, fields);
  return fields;
}

int ReadFieldDefinitions(std::string_view path, std::vector<FieldDefinition>& fields) {
  fields.clear();
  std::string bytes;
  const int error =
      path.empty() ? ENOENT
                   : files::ReadFileStart(path, kMaxFieldDefinitions * kZ04RecordLength, bytes);
  if (error != 0) return error;
  // A partial record at the end of the file is dropped, because only whole kZ04RecordLength slices
  // are decoded.
  for (size_t at = 0; at + kZ04RecordLength <= bytes.size(); at += kZ04RecordLength)
    fields.push_back(DecodeFieldDefinition(std::string_view(bytes).substr(at, kZ04RecordLength)));
  return 0;
}

const FieldDefinition* LastFieldDefinition(const std::vector<FieldDefinition>& fields,
                                           std::string_view fieldName) {
  const FieldDefinition* last = nullptr;
  for (const FieldDefinition& field : fields)
    if (field.fieldName == fieldName) last = &field;
  return last;
}

int16_t LastFieldType(const std::vector<FieldDefinition>& fields, std::string_view fieldName) {
  const FieldDefinition* field = LastFieldDefinition(fields, fieldName);
  return field ? field->fieldType : 0;
}

bool HasCapturableDefinition(const std::vector<FieldDefinition>& fields,
                             std::string_view fieldName) {
  for (const FieldDefinition& field : fields)
    if (field.fieldName == fieldName && field.fieldType <= kFieldYesNo) return true;
  return false;
}
