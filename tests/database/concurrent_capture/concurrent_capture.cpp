// A second program capturing into a database folder at the same time as another, for the tests
// of captures at once and for trials by hand on folders several machines share. Arguments: the
// linked folder, a name for this program and how many records to capture, then any of:
//   --no-locks        every capture finds a folder that keeps no locks (ENOLCK) and takes no
//                     lock file (EACCES): it captures without a lock
//   --no-lock-files   every capture finds a folder that takes no lock file (EACCES): the lock
//                     on the value file alone holds the programs off, as it holds older ones
//   --no-byte-range-locks   every capture finds a folder that keeps no locks (ENOLCK) but takes
//                     lock files: the lock file alone holds the programs off
//   --no-exclusive-create   the folder's server does not honour exclusive create: a lock file is
//                     made by a look at its name and a create that takes a file there since, so
//                     that two programs may both make it; a capture that then finds its lock
//                     taken away, or waits for one in vain, writes "0 <customer>"
//   --locks-exclude-nothing   locks on the value file are had but hold off no one, as on a
//                     folder whose every client keeps its locks to itself
//   --stale-lengths   every opening of the value file keeps the length it saw until the file is
//                     opened anew or its server asked, and writes at the end there unless opened
//                     for appending, as on a folder whose every client keeps its own view of a
//                     file's length
//   --pause <us>      every append sleeps that many microseconds between its look at the value
//                     file and its write, so that the programs' appends overlap there
//   --killed-holding  the program is killed as its first capture is about to write, holding the
//                     database's lock file
//   --empty-amounts   every capture leaves the amount empty (its customer is named with a "-" at
//                     the end), so that an amount another capture lends it shows
//   --split-writes <bytes> <us>   every append is written in pieces that end where the file's
//                     offset reaches a multiple of <bytes>, pausing <us> microseconds between
//                     them, as a mount that writes a page at a time lets other desks' writes land
//                     between the pieces
//   --machine <name>  the lock files this program makes name <name> as its machine, and it takes
//                     those naming any other for another machine's
//   --stall <ms>      the first capture stands still for <ms> milliseconds between its last look
//                     at the lock and its write
// Each capture writes a line "<record number> <customer>" to standard output, and one that other
// desks kept giving its numbers to at the same moment "0 <customer>"; a capture that writes
// nothing for any other reason prints its message and ends the program with 1 (but as said of
// --no-exclusive-create).
//
// The folder may be a mount of its own for each program, standing for a machine of its own: a
// mount of the folder that holds the database's folder, so that the database keeps its name
// (`bindfs /srv/datos /mnt/puesto1`, then `/mnt/puesto1/Pedidos/`), which keeps its view of a
// file's attributes for a while as a network client does.
//
// `concurrent_capture --check <folder> <output>...` then reads the lines the programs printed
// and says of the records told written how many are read under their number as captured (and
// how many with their fields as captured, cells of no field's name aside), how many lie whole on
// the cells of the value file, torn (their cells not one after another) or
// lost (their first cell nowhere), and how many numbers were told twice; and how many records from
// the lowest number told to the record count no desk was told that read a value of a field. It
// ends with 1 when any record told is not read under its number as captured, a number was told
// twice, or a record no desk was told reads a value.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "database/capture.h"
#include "database/linked_database.h"
#include "database/value_file/value_scan.h"
#include "page/settings.h"
#include "platform/files/lock_file.h"
#include "platform/files/testing/file_faults.h"
#include "platform/files/text_files.h"

namespace {

// The values a program captures as its k-th record, of customer <name><k>, or <name><k>- for one
// that leaves the amount empty.
std::vector<CapturedValue> ValuesOf(const std::string& customer, int k) {
  const bool noAmount = !customer.empty() && customer.back() == '-';
  return {{"Cliente", customer}, {"Importe", noAmount ? "" : std::to_string(k)}, {"Pagado", "1"}};
}

// The values a customer of a line was captured with.
std::vector<CapturedValue> ValuesOf(const std::string& customer) {
  const std::string name = customer.substr(0, customer.find_last_not_of("-") + 1);
  const size_t digits = name.find_last_not_of("0123456789") + 1;
  return ValuesOf(customer, std::atoi(name.substr(digits).c_str()));
}

// The cells of a record of these values, in field order, as a capture writes them.
std::string CellsOf(const std::vector<FieldDefinition>& fields,
                    const std::vector<CapturedValue>& values, int64_t record) {
  std::string cells;
  for (const FieldDefinition& f : fields)
    for (const CapturedValue& v : values) {
      if (v.fieldName != f.fieldName) continue;
      for (size_t k = 0; k < v.value.size(); ++k)
        cells += EncodeValueCell(static_cast<uint8_t>(v.value[k]), f.recordKind, f.fieldName,
                                 f.fieldType, f.maxLength, f.spare, record,
                                 k + 1 == v.value.size() ? 1 : 0);
    }
  return cells;
}

// The cells of a value file with the bytes after each name's zero byte, where a capture writes
// its copy's mark and no reader reads, made zero as CellsOf makes them.
std::string WithoutMarks(std::string file) {
  for (size_t at = 0; at + kZbdEntryLength <= file.size(); at += kZbdEntryLength) {
    char* name = file.data() + at + offsetof(ZbdEntry, fieldName);
    const size_t length = strnlen(name, sizeof(ZbdEntry::fieldName));
    for (size_t b = length; b < sizeof(ZbdEntry::fieldName); ++b) name[b] = '\0';
  }
  return file;
}

int Check(int argc, char** argv) {
  const std::vector<FieldDefinition> fields = ReadFieldDefinitions(LinkedFieldDefinitionPath());
  std::string file;
  if (files::ReadWholeFile(LinkedValuePath(), int64_t{1} << 32, file) != 0) return 2;
  file = WithoutMarks(std::move(file));
  int told = 0, notCaptured = 0, readAsCaptured = 0, fieldsAsCaptured = 0, whole = 0, torn = 0,
      lost = 0, twice = 0;
  std::map<int64_t, std::string> customers;
  for (int k = 3; k < argc; ++k) {
    std::vector<std::string> lines;
    if (files::ReadTextLines(argv[k], 1 << 24, lines) != 0) return 2;
    for (const std::string& line : lines) {
      const size_t blank = line.find(' ');
      if (blank == std::string::npos) continue;
      const int64_t record = std::atoll(line.substr(0, blank).c_str());
      const std::string customer = line.substr(blank + 1);
      if (record == 0) {
        ++notCaptured;
        continue;
      }
      ++told;
      if (!customers.emplace(record, customer).second) ++twice;
      const std::vector<CapturedValue> values = ValuesOf(customer);
      std::vector<std::pair<std::string, std::string>> expected;
      for (const CapturedValue& v : values)
        if (!v.value.empty()) expected.emplace_back(v.fieldName, v.value);
      const auto read = ReadRecordValues(LinkedValuePath(), record);
      // Its fields alone, as the browser and the search read them.
      auto fieldsRead = read;
      std::erase_if(fieldsRead, [&](const auto& value) {
        return std::none_of(fields.begin(), fields.end(),
                            [&](const FieldDefinition& f) { return f.fieldName == value.first; });
      });
      if (fieldsRead == expected) ++fieldsAsCaptured;
      if (read == expected) {
        ++readAsCaptured;
      } else {
        std::cout << "record " << record << " of " << customer << " reads as";
        for (const auto& [field, value] : read) std::cout << " " << field << " \"" << value << "\"";
        std::cout << "\n";
      }
      const std::string cells = CellsOf(fields, values, record);
      bool found = false, first = false;
      for (size_t at = file.find(cells); at != std::string::npos; at = file.find(cells, at + 1))
        found |= at % kZbdEntryLength == 0;
      for (size_t at = file.find(cells.substr(0, kZbdEntryLength)); at != std::string::npos;
           at = file.find(cells.substr(0, kZbdEntryLength), at + 1))
        first |= at % kZbdEntryLength == 0;
      whole += found ? 1 : 0;
      torn += !found && first ? 1 : 0;
      lost += !first ? 1 : 0;
    }
  }
  // The records no desk was told, from the lowest told on, that read a value of a field.
  int untold = 0;
  const int64_t count = CountValueFileRecords(LinkedValuePath());
  for (int64_t record = customers.empty() ? count + 1 : customers.begin()->first; record <= count;
       ++record) {
    if (customers.count(record) > 0) continue;
    const auto read = ReadRecordValues(LinkedValuePath(), record);
    if (std::none_of(read.begin(), read.end(), [&](const auto& value) {
          return std::any_of(fields.begin(), fields.end(),
                             [&](const FieldDefinition& f) { return f.fieldName == value.first; });
        }))
      continue;
    ++untold;
    std::cout << "record " << record << ", told to no desk, reads as";
    for (const auto& [field, value] : read) std::cout << " " << field << " \"" << value << "\"";
    std::cout << "\n";
  }
  std::cout << "told written " << told << ", read under their number as captured "
            << readAsCaptured << " (their fields " << fieldsAsCaptured << "), whole on the cells "
            << whole << ", torn " << torn << ", lost " << lost << ", numbers told twice " << twice
            << "; not captured " << notCaptured << "; records told to no desk that read a value "
            << untold << "\n";
  return readAsCaptured == told && twice == 0 && untold == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::string_view(argv[1]) == "--check") {
    linkedDatabaseFolder = argv[2];
    return Check(argc, argv);
  }
  if (argc < 4) return 2;
  linkedDatabaseFolder = argv[1];
  const std::string name = argv[2];
  const int count = std::atoi(argv[3]);
  bool noLocks = false, noLockFiles = false, noByteRangeLocks = false, notExclusive = false,
       emptyAmounts = false;
  int stallMs = 0;
  for (int k = 4; k < argc; ++k) {
    const std::string_view option = argv[k];
    if (option == "--no-locks") {
      noLocks = true;
    } else if (option == "--no-lock-files") {
      noLockFiles = true;
    } else if (option == "--no-byte-range-locks") {
      noByteRangeLocks = true;
    } else if (option == "--no-exclusive-create") {
      notExclusive = true;
      files::testing::ExclusiveCreateNotHonoured();
    } else if (option == "--locks-exclude-nothing") {
      files::testing::LocksExcludeNothing();
    } else if (option == "--stale-lengths") {
      files::testing::KeepsLengthsSeen();
    } else if (option == "--pause" && k + 1 < argc) {
      files::testing::PauseBeforeAppendWrites(std::atoi(argv[++k]));
    } else if (option == "--killed-holding") {
      files::testing::BeforeNextEndWrite([] { std::raise(SIGKILL); });
    } else if (option == "--empty-amounts") {
      emptyAmounts = true;
    } else if (option == "--split-writes" && k + 2 < argc) {
      files::testing::SplitAppendsAtPages(std::atoll(argv[k + 1]), std::atoi(argv[k + 2]));
      k += 2;
    } else if (option == "--machine" && k + 1 < argc) {
      files::testing::ActAsMachine(argv[++k]);
    } else if (option == "--stall" && k + 1 < argc) {
      stallMs = std::atoi(argv[++k]);
    } else {
      return 2;
    }
  }
  // The designer lets its windows run while a scan reads the value file: a pause stands in for
  // them, long enough for the other program to write between a count and its append.
  valueScanStep = [] { std::this_thread::sleep_for(std::chrono::microseconds(300)); };
  if (stallMs > 0) {
    files::testing::BeforeNextEndWrite(
        [stallMs] { std::this_thread::sleep_for(std::chrono::milliseconds(stallMs)); });
  }
  for (int k = 1; k <= count; ++k) {
    if (noLocks || noByteRangeLocks) files::testing::ArmFailure(files::testing::Step::Lock, ENOLCK);
    if (noLocks || noLockFiles) files::testing::ArmFailure(files::testing::Step::LockFile, EACCES);
    const std::string customer = name + std::to_string(k) + (emptyAmounts ? "-" : "");
    const ArchiveResult result = ArchiveCapturedForm(ValuesOf(customer, k));
    const bool lockLost = result.message.rfind("Otro puesto ha retirado el bloqueo", 0) == 0 ||
                          result.message.rfind("La base de datos est\xE1 ocupada", 0) == 0;
    if (!result.written && (result.message.rfind("Otros puestos han grabado", 0) == 0 ||
                            (notExclusive && lockLost))) {
      std::cout << "0 " << customer << "\n";
      continue;
    }
    if (!result.written) {
      std::cout << result.message << std::endl;
      return 1;
    }
    std::cout << result.recordNumber << " " << customer << "\n";
  }
  return 0;
}
