#include "database/capture.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "database/dialogs/capture_dialog.h"
#include "database/field_definitions.h"
#include "database/value_file/kept_orders.h"
#include "database/value_file/value_append.h"
#include "database/value_file/value_patches.h"
#include "page/start_values.h"
#include "platform/files/files.h"
#include "platform/files/lock_file.h"
#include "platform/files/record_file.h"
#include "platform/files/testing/file_faults.h"
#include "platform/files/text_files.h"
#include "tests/database/database_test.h"
#include "tests/support/test_files.h"

namespace {

// Whether another desk's lock, taken by the test, is still held.
bool Holds(const files::AppendLock& lock) {
  return lock.Holding() != files::AppendLock::Holds::nothing;
}

constexpr const char* kHint =
    "Tienes que crear o leer un documento ...\r\n"
    "Tienes que adjudicar un documento a una base de datos ...\r\n"
    "El n\xFAmero de objetos rellenos tiene que ser igual al n\xFAmero de campos de la Base de "
    "Datos ...\r\n"
    "No se aceptan campos memotext en esta opci\xF3n ...";

class Capture : public databasetest::DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    linkedDatabaseFolder = databasetest::CopyOfFixture("Pedidos");
    valueFile = ValueFilePath(linkedDatabaseFolder);
    lockFile = valueFile + ".lock";
    before = testfiles::ReadRaw(valueFile);
  }
  void TearDown() override {
    valueScanStep = nullptr;
    files::testing::ResetFailures();
    // The lock file goes with every capture, whatever became of it.
    EXPECT_FALSE(files::FileExists(lockFile));
    DatabaseTest::TearDown();
  }
  // "Capturar datos" answered Yes: the message it ends with.
  std::string CaptureAnsweringYes() {
    ui::testing::AnswerMessageBox(ui::Answer::Yes);
    CaptureFormData();
    const auto& shown = ui::testing::MessagesShown();
    return shown.empty() ? std::string() : shown.back().text;
  }
  // The page of an order: a box for each text and number field and an option cell.
  void FillOrder(const char* customer, const char* amount, int32_t paid) {
    SetFixedField(Add(kAdminControl, "Cliente").fillText, customer);
    SetFixedField(Add(kAdminControl, "Importe").fillText, amount);
    Add(kAdminOptionCell, "Pagado").optionMarked = paid;
    Add(kAdminControl, "Vacio");
  }
  // What a capture reports: its record, that it may be mixed with another desk's, the notice
  // of the first capture of a run without the lock.
  static std::string Report(int64_t record) {
    return "El formulario ha sido grabado ...\r\nN\xFAmero de Registro " + std::to_string(record);
  }
  std::string Notice() const {
    return "\r\n\r\nLa carpeta de la base de datos no admite bloqueos de ficheros ...\r\n" +
           linkedDatabaseFolder + "\r\nLas capturas se graban sin bloqueo: " + kWhatHolds;
  }
  // The notice of the first capture of a run where no lock file can be made.
  std::string RangeAloneNotice() const {
    return "\r\n\r\nEn la carpeta de la base de datos no se puede crear el fichero de bloqueo "
           "...\r\n" +
           linkedDatabaseFolder +
           "\r\nLas capturas se graban solo con el bloqueo de ficheros de la carpeta, que en "
           "algunas carpetas de red no pasa de una m\xE1quina a otra; all\xED " + kWhatHolds;
  }
  // What both notices say holds where no lock holds desks of other machines off.
  static constexpr const char* kWhatHolds =
      "una captura que recibe a la vez el mismo n\xFAmero de registro que otra de otro puesto se "
      "graba de nuevo con otro n\xFAmero, y mientras los nombres de los campos tengan menos de 16 "
      "caracteres cada registro grabado se lee con el n\xFAmero que se indica y solo con sus "
      "datos; con nombres de 16 caracteres o m\xE1s no se distinguen las copias de dos puestos: "
      "un registro que no se ha indicado a ning\xFAn puesto puede leer datos capturados con otros "
      "n\xFAmeros, un mismo n\xFAmero puede indicarse a dos puestos y un registro indicado puede "
      "no leer ning\xFAn dato; en una carpeta de red a\xFAn puede perderse un registro capturado "
      "en el mismo momento desde otro puesto ...";
  // What a capture that waited in vain for another desk says, with what it says of the desk.
  static std::string Busy(const std::string& holder = "") {
    return "La base de datos est\xE1 ocupada por otro puesto, no se ha grabado el formulario ..." +
           holder + "\r\nInt\xE9ntelo de nuevo dentro de unos segundos ...";
  }
  // What a capture that cannot write the value file says.
  static std::string NotWritten(int errnum) {
    return "No se ha podido escribir en la base de datos, no se ha grabado el formulario ...\r\n" +
           files::ErrorText(errnum);
  }
  // The next capture finds that the folder keeps no locks and takes no lock file.
  static void NoLocks() {
    files::testing::ArmFailure(files::testing::Step::Lock, ENOLCK);
    files::testing::ArmFailure(files::testing::Step::LockFile, EACCES);
  }
  using Values = std::vector<std::pair<std::string, std::string>>;
  // The values of Eva's order as every reader reads its record.
  static Values Eva() { return {{"Cliente", "Eva"}, {"Importe", "8"}, {"Pagado", "1"}}; }
  // The cells of a value of one of the fixture's fields, numbered `record`, as a desk writes them.
  static std::string ValueCells(const std::string& field, const std::string& value,
                                int64_t record) {
    return databasetest::OrderValueCells(field, value, record);
  }
  // The cells of a record of these values, in field order, as a desk writes them.
  static std::string RecordCellsOf(const Values& values, int64_t record) {
    std::string cells;
    for (const auto& [field, value] : values) cells += ValueCells(field, value, record);
    return cells;
  }
  // The records of the value file from the first to the record count, each as every reader reads
  // it: its values, and each field's by the linked reader and by the template reader going
  // through the records in order ("No datos" where the record has none).
  void ExpectRecordsReadAs(const std::vector<Values>& records) {
    EXPECT_EQ(GetLastRecordNumber(), static_cast<int64_t>(records.size()));
    programFolder = linkedDatabaseFolder.substr(0, linkedDatabaseFolder.size() - 8);
    templateDatabaseName = "Pedidos";
    templateCellCursor = 1;
    cachedRecordNumber = 0;
    for (size_t r = 1; r <= records.size(); ++r) {
      const Values& values = records[r - 1];
      EXPECT_EQ(ReadRecordValues(valueFile, static_cast<int64_t>(r)), values) << r;
      for (const char* field : {"Cliente", "Importe", "Pagado"}) {
        std::string value = kNoData;
        for (const auto& [name, v] : values)
          if (name == field) value = v;
        EXPECT_EQ(ReadRecordFieldValue(field, static_cast<int64_t>(r)), value) << r << " " << field;
        EXPECT_EQ(ReadTemplateFieldValue(field, static_cast<int64_t>(r)), value)
            << r << " " << field;
      }
    }
  }
  // The records from 3 to the record count, as every reader reads them: each record told reads
  // its own values alone, and every other reads none.
  void ExpectToldRecordsAloneRead(const std::map<int64_t, Values>& told) {
    std::vector<Values> records = {ReadRecordValues(valueFile, 1), ReadRecordValues(valueFile, 2)};
    for (int64_t r = 3; r <= GetLastRecordNumber(); ++r) {
      const auto t = told.find(r);
      records.push_back(t == told.end() ? Values{} : t->second);
    }
    for (const auto& [record, values] : told) EXPECT_LE(record, GetLastRecordNumber()) << record;
    ExpectRecordsReadAs(records);
  }
  // Bytes added at the value file's end, as another desk's write adds them.
  void AppendRaw(const std::string& bytes) {
    std::ofstream(valueFile, std::ios::binary | std::ios::app) << bytes;
  }
  std::string valueFile, lockFile;
  std::string before;
};

TEST_F(Capture, AGoodCaptureIsAskedForAndAppended) {
  Add(kAlignedText, "", "Pedido");   // an object bound to nothing does not count
  FillOrder("Ana", "12'5", 1);
  const CapturePlan plan = PrepareCapture();
  ASSERT_TRUE(plan.ask);
  EXPECT_EQ(plan.message, "Estos son los datos capturados ...\r\n"
                          "Cliente: Ana\r\nImporte: 12'5\r\nPagado: si\r\nVacio: \r\n"
                          "\r\nDesea archivar en la base de datos ...\r\n" +
                              linkedDatabaseFolder + "\r\n");

  const ArchiveResult result = ArchiveCapturedForm(plan.values);
  EXPECT_TRUE(result.written);
  EXPECT_EQ(result.recordNumber, 3);
  EXPECT_EQ(result.message, "El formulario ha sido grabado ...\r\nN\xFAmero de Registro 3");
  EXPECT_EQ(GetLastRecordNumber(), 3);
  EXPECT_EQ(ReadRecordFieldValue("Cliente", 3), "Ana");
  EXPECT_EQ(ReadRecordFieldValue("Importe", 3), "12'5");
  EXPECT_EQ(ReadRecordFieldValue("Pagado", 3), "1");
  EXPECT_EQ(ReadRecordFieldValue("Vacio", 3), "No datos");
  // The earlier records stay byte for byte; each new cell copies its field's definition, and
  // after its name carries the record's mark, one for all its cells, as far as the name leaves
  // room.
  const std::string after = testfiles::ReadRaw(valueFile);
  ASSERT_EQ(after.size(), before.size() + 54 * 8);
  EXPECT_EQ(after.substr(0, before.size()), before);
  EXPECT_EQ(databasetest::WithoutMarks(after.substr(before.size() + 3 * 54, 54)),
            EncodeValueCell('1', 6, "Importe", 1, 10, 12, 3, 0));
  EXPECT_EQ(databasetest::WithoutMarks(after.substr(before.size() + 7 * 54, 54)),
            EncodeValueCell('1', 7, "Pagado", 4, 1, 13, 3, 1));
  const std::string mark = databasetest::MarkOf(after.substr(before.size() + 7 * 54, 54));
  ASSERT_EQ(mark.size(), 24u);
  EXPECT_NE(mark, std::string(24, '\0'));
  for (size_t cell = 0; cell < 8; ++cell) {
    const std::string own = databasetest::MarkOf(after.substr(before.size() + cell * 54, 54));
    EXPECT_EQ(own, mark.substr(0, own.size())) << cell;
  }
}

TEST_F(Capture, AnOptionCellIsCapturedAsOneOrZero) {
  FillOrder("Luis", "3", 0);
  const CapturePlan plan = PrepareCapture();
  ASSERT_TRUE(plan.ask);
  EXPECT_NE(plan.message.find("Pagado: no\r\n"), std::string::npos);
  ASSERT_TRUE(ArchiveCapturedForm(plan.values).written);
  EXPECT_EQ(ReadRecordFieldValue("Pagado", 3), "0");
}

TEST_F(Capture, RefusedBeforeAsking) {
  struct Case {
    const char* what;
    std::string folder;
    int objects;   // how many of the order's boxes are on the page
    const char* message;
  };
  const std::string copy = linkedDatabaseFolder;
  const Case cases[] = {
      {"no link", "", 4, "No hay una base de datos vinculada correctamente ..."},
      {"no field definitions", testenv::NewFolder("Nada"), 4,
       "No hay una base de datos vinculada correctamente ..."},
      {"an empty page", copy, 0, kHint},
      {"a field without its object", copy, 3, kHint},
  };
  for (const Case& c : cases) {
    AllocateStore();
    objectCount = 1;
    FillOrder("Ana", "1", 1);
    objectCount = 1 + c.objects;
    linkedDatabaseFolder = c.folder;
    const CapturePlan plan = PrepareCapture();
    EXPECT_FALSE(plan.ask) << c.what;
    EXPECT_EQ(plan.message, c.message) << c.what;
    EXPECT_TRUE(plan.values.empty()) << c.what;
  }
  // A memo field can never be captured: the objects never match the fields one to one.
  linkedDatabaseFolder = databasetest::FixtureFolder("Clientes");
  AllocateStore();
  objectCount = 1;
  for (const char* field : {"Nom", "Nombre", "Apellido", "Fonetica", "Importe", "Unidades",
                            "Activo", "Doble", "Telefono", "Email", "Alta", "Color", "Raro",
                            "Notas", "CampoConUnNombreDeTreintaYUnoXY", "Lleno", "Doble"})
    Add(kAdminControl, field);
  EXPECT_FALSE(PrepareCapture().ask);
  EXPECT_EQ(testfiles::ReadRaw(valueFile), before);
}

TEST_F(Capture, ValuesLongerThanTheirFieldAreRefusedWhole) {
  FillOrder("Un nombre de cliente muy largo", "12345678901", 1);
  const CapturePlan plan = PrepareCapture();
  ASSERT_TRUE(plan.ask);
  const ArchiveResult result = ArchiveCapturedForm(plan.values);
  EXPECT_FALSE(result.written);
  EXPECT_EQ(result.message, "Cliente tiene 30 caracteres, limite 20\r\n"
                            "Importe tiene 11 caracteres, limite 10\r\n"
                            "Sintiendolo mucho no puedo archivar ...");
  EXPECT_EQ(testfiles::ReadRaw(valueFile), before);

  // A field of maximum length 0 takes only an empty value.
  const ArchiveResult zero = ArchiveCapturedForm({{"Cliente", "x"}, {"Vacio", "y"}});
  EXPECT_EQ(zero.message,
            "Vacio tiene 1 caracteres, limite 0\r\nSintiendolo mucho no puedo archivar ...");
  EXPECT_EQ(testfiles::ReadRaw(valueFile), before);
}

TEST_F(Capture, ARecordWithoutACharacterIsRefused) {
  FillOrder("", "", 0);
  pageObjects[objectCount - 1].kind = kAdminControl;   // the option cell as an empty box
  const CapturePlan plan = PrepareCapture();
  ASSERT_TRUE(plan.ask);
  const ArchiveResult result = ArchiveCapturedForm(plan.values);
  EXPECT_FALSE(result.written);
  EXPECT_EQ(result.message, "No hay datos rellenos que archivar ...");
  EXPECT_EQ(testfiles::ReadRaw(valueFile), before);
}

// The database's fields are read again once the values were shown and the user said Yes: a
// field file gone meanwhile, or one that cannot be read, writes nothing and says so and why,
// not that the form is empty.
TEST_F(Capture, AFieldFileThatCannotBeReadWritesNothingAndSaysWhy) {
  namespace fs = std::filesystem;
  struct Case {
    const char* what;
    std::function<void(const std::string& path)> spoil;
    int errnum;
  };
  const Case cases[] = {
      {"gone", [](const std::string& path) { fs::remove(path); }, ENOENT},
      {"a folder in its place",
       [](const std::string& path) {
         fs::remove(path);
         fs::create_directory(path);
       },
       EISDIR},
  };
  FillOrder("Eva", "8", 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string fields = LinkedFieldDefinitionPath();
    const std::string kept = testfiles::ReadRaw(fields);
    const CapturePlan plan = PrepareCapture();
    ASSERT_TRUE(plan.ask);
    c.spoil(fields);
    const ArchiveResult result = ArchiveCapturedForm(plan.values);
    EXPECT_FALSE(result.written);
    EXPECT_EQ(result.message,
              "No se han podido leer los campos de la base de datos, no se ha grabado el "
              "formulario ...\r\n" +
                  files::ErrorText(c.errnum));
    EXPECT_EQ(testfiles::ReadRaw(valueFile), before);
    fs::remove_all(fields);
    testfiles::WriteRaw(fields, kept);
  }
  EXPECT_EQ(CaptureAnsweringYes(), Report(3));
}

// With the lock a failed write is cut back, and the message says when that failed too and part
// of the record may have stayed. Without the lock another desk may have written after it:
// nothing is cut back, and the message says when part of the record may have stayed. A record
// whose flush failed after it was written whole may be in the file under its number: the
// message says so, and that it must be checked before capturing again.
TEST_F(Capture, AFailedWriteIsCutBackOnlyWithTheLock) {
  FillOrder("Marta", "45'5", 1);
  const CapturePlan plan = PrepareCapture();
  ASSERT_TRUE(plan.ask);
  using files::testing::Step;
  struct Case {
    Step step;
    int errnum;
    int64_t afterBytes;
    bool locks;
    bool cutBackFails;
    size_t bytesLeft;  // what stays of the record
  };
  for (const Case& c : {Case{Step::Write, ENOSPC, 100, true, true, 100},
                        Case{Step::Flush, EIO, 0, true, true, 54 * 10},
                        Case{Step::Write, EIO, 0, true, true, 0},
                        Case{Step::Write, ENOSPC, 100, true, false, 0},
                        Case{Step::Write, EIO, 0, true, false, 0},
                        Case{Step::Flush, EIO, 0, true, false, 0},
                        Case{Step::Write, ENOSPC, 100, false, false, 100},
                        Case{Step::Flush, EIO, 0, false, false, 54 * 10},
                        Case{Step::Write, EIO, 0, false, false, 0}}) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.step) << " " << c.afterBytes << " "
                                    << c.locks << " " << c.cutBackFails);
    testfiles::WriteRaw(valueFile, before);
    files::testing::FailureScope failing(c.step, c.errnum, c.afterBytes);
    if (c.cutBackFails) files::testing::ArmFailure(Step::Truncate, EIO);
    if (!c.locks) NoLocks();
    const ArchiveResult result = ArchiveCapturedForm(plan.values);
    EXPECT_FALSE(result.written);
    if (c.bytesLeft == 54 * 10) {
      EXPECT_EQ(result.message, files::ErrorText(c.errnum) +
                                    "\r\nEl registro 3 puede haberse grabado con ese n\xFAmero: "
                                    "compruebe sus datos antes de capturar de nuevo ...");
    } else {
      EXPECT_EQ(result.message,
                NotWritten(c.errnum) +
                    (c.bytesLeft > 0 ? "\r\nEl fichero de valores puede terminar ahora en un "
                                       "registro incompleto ..."
                                     : ""));
    }
    const std::string after = testfiles::ReadRaw(valueFile);
    EXPECT_EQ(after.substr(0, before.size()), before);
    EXPECT_EQ(after.size(), before.size() + c.bytesLeft);
  }
  // The next capture gets the record number the failed one would have had.
  EXPECT_EQ(ArchiveCapturedForm(plan.values).recordNumber, 3);
  EXPECT_EQ(ReadRecordFieldValue("Cliente", 3), "Marta");
}

// Programs capturing `each` records into the linked folder at the same time, with `options`
// (see concurrent_capture.cpp): for each, the lines it printed, "<record number> <customer>",
// every one of them checked to be there.
std::map<std::string, std::vector<std::string>> CaptureAtOnce(
    const std::string& folder, const std::vector<std::string>& names, int each,
    const std::string& options = "", const std::map<std::string, std::string>& more = {}) {
  const std::string out = testenv::NewFolder("captures");
  std::string command, waits;
  for (const std::string& name : names) {
    const auto own = more.find(name);
    command += std::string("'") + CONCURRENT_CAPTURE + "' '" + folder + "' " + name + " " +
               std::to_string(each) + " " + options + " " +
               (own == more.end() ? "" : own->second) + " > '" + out + name + "' & p" + name +
               "=$!; ";
    waits += (waits.empty() ? "" : " && ") + std::string("wait $p") + name;
  }
  std::map<std::string, std::vector<std::string>> lines;
  const int status = std::system((command + waits).c_str());
  std::string printed;
  for (const std::string& name : names) {
    EXPECT_EQ(files::ReadTextLines(out + name, 1 << 20, lines[name]), 0);
    printed += testfiles::ReadRaw(out + name);
  }
  EXPECT_EQ(status, 0) << printed;
  for (const std::string& name : names)
    EXPECT_EQ(lines[name].size(), static_cast<size_t>(each)) << name;
  return lines;
}

// A line "<record number> <customer>" of a capturing program.
std::pair<int64_t, std::string> CapturedLine(const std::string& line) {
  const size_t blank = line.find(' ');
  return {std::stoll(line.substr(0, blank)), line.substr(blank + 1)};
}

// Every record a capturing program was told reads under its number as it captured it.
void ExpectEveryRecordToldReadsAsCaptured(const std::string& valueFile,
                                          const std::map<int64_t, std::string>& customers) {
  for (const auto& [record, customer] : customers) {
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Cliente", customer}, {"Importe", customer.substr(1)}, {"Pagado", "1"}};
    ASSERT_EQ(ReadRecordValues(valueFile, record), expected) << record;
  }
}

// Two programs capture a few hundred records each into one folder at the same time: every
// record gets a number of its own and reads back whole.
TEST_F(Capture, TwoProgramsCapturingAtOnceNeverShareARecordNumber) {
  constexpr int kEach = 200;
  std::map<int64_t, std::string> customers;
  size_t characters = 0;
  for (const auto& [name, lines] : CaptureAtOnce(linkedDatabaseFolder, {"A", "B"}, kEach)) {
    for (const std::string& line : lines) {
      const auto [record, customer] = CapturedLine(line);
      EXPECT_TRUE(customers.emplace(record, customer).second)
          << "record " << record << " given to " << customer << " and " << customers[record];
      characters += 2 * customer.size();  // the amount has as many digits as the name
    }
  }
  ASSERT_EQ(customers.size(), static_cast<size_t>(2 * kEach));
  EXPECT_EQ(customers.begin()->first, 3);
  EXPECT_EQ(customers.rbegin()->first, 2 + 2 * kEach);
  EXPECT_EQ(GetLastRecordNumber(), 2 + 2 * kEach);
  ExpectEveryRecordToldReadsAsCaptured(valueFile, customers);
  EXPECT_EQ(testfiles::ReadRaw(valueFile).size(), before.size() + 54 * characters);
}

// Where the folder's byte-range locks hold off no one and every desk appends at the length it
// saw last (a folder shared by several machines whose clients each keep locks and lengths to
// themselves), four programs capture at once, each pausing between its count and its write: the
// lock file holds them off one another, so that every record gets a number of its own and reads
// back whole, and no copy is ever written again.
TEST_F(Capture, ProgramsCapturingAtOnceHoldOffOneAnotherWhateverTheFoldersLocksDo) {
  constexpr int kEach = 100;
  std::map<int64_t, std::string> customers;
  size_t characters = 0;
  for (const auto& [name, lines] :
       CaptureAtOnce(linkedDatabaseFolder, {"A", "B", "C", "D"}, kEach,
                     "--locks-exclude-nothing --stale-lengths --pause 2000")) {
    for (const std::string& line : lines) {
      const auto [record, customer] = CapturedLine(line);
      EXPECT_TRUE(customers.emplace(record, customer).second)
          << "record " << record << " given to " << customer << " and " << customers[record];
      characters += 2 * customer.size();
    }
  }
  ASSERT_EQ(customers.size(), static_cast<size_t>(4 * kEach));
  EXPECT_EQ(customers.begin()->first, 3);
  EXPECT_EQ(customers.rbegin()->first, 2 + 4 * kEach);
  ExpectEveryRecordToldReadsAsCaptured(valueFile, customers);
  EXPECT_EQ(testfiles::ReadRaw(valueFile).size(), before.size() + 54 * characters);
}

// Where the folder keeps no locks, four programs capture at once, each pausing between its
// count and its write so that they overlap there every time: every record told written is in the
// value file whole, its cells one after another as written, and read under the number told.
TEST_F(Capture, ProgramsCapturingAtOnceWithoutLocksLoseNoRecord) {
  constexpr int kEach = 150;
  const std::vector<FieldDefinition> fields = ReadFieldDefinitions(LinkedFieldDefinitionPath());
  const auto cellsOf = [&](int64_t record, const std::string& customer) {
    const std::map<std::string, std::string> values = {
        {"Cliente", customer}, {"Importe", customer.substr(1)}, {"Pagado", "1"}};
    std::string cells;
    for (const FieldDefinition& f : fields) {
      const auto value = values.find(f.fieldName);
      if (value == values.end()) continue;
      for (size_t k = 0; k < value->second.size(); ++k)
        cells += EncodeValueCell(static_cast<uint8_t>(value->second[k]), f.recordKind,
                                 f.fieldName, f.fieldType, f.maxLength, f.spare, record,
                                 k + 1 == value->second.size() ? 1 : 0);
    }
    return cells;
  };
  const auto captured =
      CaptureAtOnce(linkedDatabaseFolder, {"A", "B", "C", "D"}, kEach, "--no-locks --pause 2000");
  // Each customer's cells are unique to its record: they are looked for in the file's bytes,
  // every byte but the marks after the names.
  const std::string file = databasetest::WithoutMarks(testfiles::ReadRaw(valueFile));
  EXPECT_EQ(file.substr(0, before.size()), databasetest::WithoutMarks(before));
  size_t bytes = before.size(), lost = 0;
  std::map<int64_t, std::string> customers;
  for (const auto& [name, lines] : captured) {
    for (const std::string& line : lines) {
      const auto [record, customer] = CapturedLine(line);
      if (record == 0) continue;  // not captured: another desk kept taking its numbers
      EXPECT_TRUE(customers.emplace(record, customer).second) << record;
      const std::string cells = cellsOf(record, customer);
      bytes += cells.size();
      const size_t at = file.find(cells);
      if (at == std::string::npos || at % 54 != 0) {
        ++lost;
        ADD_FAILURE() << "record " << record << " of " << customer << " is not in the file whole";
      }
    }
  }
  EXPECT_EQ(lost, 0u);
  // Beside the records told, the copies of those written again, which no reader reads.
  EXPECT_GE(file.size(), bytes);
  EXPECT_EQ(file.size() % 54, 0u);
  ExpectEveryRecordToldReadsAsCaptured(valueFile, customers);
}

// A desk captures while this one waits for the lock, on a folder whose every client keeps the
// value file's length it saw until it opens the file anew (a folder several machines share):
// once this desk holds the lock, its record goes where the file ends, after the other desk's
// record, which stays whole, and each is told the number it is read under.
TEST_F(Capture, ARecordGoesWhereTheFileEndsOnAClientThatSawAnOlderLength) {
  FillOrder("Eva", "8", 1);
  files::testing::KeepsLengthsSeen();
  files::AppendLock other;  // the other desk's capture under way
  ASSERT_EQ(other.Take(valueFile, 0), 0);
  std::string luz;
  valueScanStep = [&] {
    if (!Holds(other)) return;
    other.Release();
    luz = ArchiveCapturedForm({{"Cliente", "Luz"}, {"Importe", "9"}, {"Pagado", "0"}}).message;
  };
  EXPECT_EQ(CaptureAnsweringYes(), Report(4));
  EXPECT_EQ(luz, Report(3));
  const Values luzValues = {{"Cliente", "Luz"}, {"Importe", "9"}, {"Pagado", "0"}};
  const std::string after = testfiles::ReadRaw(valueFile);
  EXPECT_EQ(after.substr(0, before.size()), before);
  EXPECT_EQ(databasetest::WithoutMarks(after.substr(before.size())),
            RecordCellsOf(luzValues, 3) + RecordCellsOf(Eva(), 4));
  ExpectRecordsReadAs({ReadRecordValues(valueFile, 1), ReadRecordValues(valueFile, 2), luzValues,
                       Eva()});
}

// The first capture of a run counts the whole value file before it takes the lock; under the
// lock it follows the count over what another desk appended meanwhile and reads its own record
// back, so that what it reads while it holds the lock is the same however long the file is. The
// order it leaves serves this desk's next read as it is.
TEST_F(Capture, WhatACaptureReadsUnderTheLockDoesNotGrowWithTheFile) {
  std::vector<int64_t> readUnderTheLock;
  for (const int64_t records : {100, 10000}) {
    SCOPED_TRACE(records);
    std::string file = before;
    for (int64_t r = 3; r < records + 3; ++r) file += RecordCellsOf(Eva(), r);
    testfiles::WriteRaw(valueFile, file);
    ForgetValueFileOrders();
    files::AppendLock other;  // another desk's capture, done while this one waits
    ASSERT_EQ(other.Take(valueFile, 0), 0);
    int64_t readBefore = -1;
    const RecordAppend append = AppendNewRecord(
        valueFile, 60000, 10000, [](int64_t record) { return RecordCellsOf(Eva(), record); },
        [&] {
          if (!Holds(other)) return;
          ASSERT_EQ(AppendValueCells(valueFile, RecordCellsOf(Eva(), records + 3)), 0);
          other.Release();
          readBefore = files::testing::RecordBytesRead();
        });
    ASSERT_EQ(append.error, 0);
    EXPECT_EQ(append.record, records + 4);
    ASSERT_GE(readBefore, 0);
    readUnderTheLock.push_back(files::testing::RecordBytesRead() - readBefore);
    const int64_t checked = CellsCheckedByOrderChecks();
    EXPECT_EQ(CountValueFileRecords(valueFile), records + 4);
    EXPECT_EQ(CellsCheckedByOrderChecks(), checked);
  }
  EXPECT_EQ(readUnderTheLock[0], readUnderTheLock[1]);
  EXPECT_LT(readUnderTheLock[0], 100 * 54 * 5);
}

// Without any lock, another desk captures between this one's count and its write and gives its
// record the same number, leaving the amount empty: this desk's record is written again under
// the next number, and the copy left behind lends none of its values to the other desk's record.
TEST_F(Capture, ACopyWrittenAgainLendsNoValueToTheRecordOfItsNumber) {
  FillOrder("Eva", "777", 1);
  std::string other;
  files::testing::BeforeNextEndWrite([&] {
    NoLocks();
    other = ArchiveCapturedForm({{"Cliente", "YYY"}, {"Importe", ""}, {"Pagado", "0"}}).message;
  });
  NoLocks();
  EXPECT_EQ(CaptureAnsweringYes(), Report(4));
  EXPECT_EQ(other, Report(3) + Notice());
  const Values yyy = {{"Cliente", "YYY"}, {"Pagado", "0"}};
  const Values eva = {{"Cliente", "Eva"}, {"Importe", "777"}, {"Pagado", "1"}};
  const std::string after = testfiles::ReadRaw(valueFile);
  // The copy stays where it landed, its cells named as no field is named.
  const std::string copy = RecordCellsOf(eva, 3);
  ASSERT_EQ(after.size(), before.size() + 54 * 4 + 2 * copy.size());
  const std::string left = after.substr(before.size() + 54 * 4, copy.size());
  for (size_t at = 0; at < left.size(); at += 54)
    EXPECT_EQ(DecodeValueCell(left.substr(at, 54)).fieldName.size(), 31u);
  EXPECT_EQ(databasetest::WithoutMarks(after.substr(before.size() + 54 * 4 + copy.size())),
            RecordCellsOf(eva, 4));
  ExpectRecordsReadAs({ReadRecordValues(valueFile, 1), ReadRecordValues(valueFile, 2), yyy, eva});
}

// Without any lock, another desk captures the very same values at the same moment and gives its
// record the same number, its copy landing just before this desk's or just after it. Each desk
// marks its copy, so that the copies differ where no reader reads: a copy of another desk's
// before this desk's makes this desk write its record again under the next number, its own copy
// made unreadable; this desk's copy first is told, as nothing came between its count and its
// copy (the other desk finds it before its own). Where the fields' names leave no room for a
// mark the two copies are alike, and this desk cannot tell which is its own: it writes its
// record again under the next number and is told that one; the first copy, which the other desk
// may have been told, stays, and the second is made unreadable.
TEST_F(Capture, TwoDesksWritingTheSameCellsUnderOneNumberAreNotBothToldIt) {
  // A database of three fields whose names fill their name field.
  const std::vector<FieldDefinition> fullNames = {
      {5, "Cliente que ha hecho el pedido", 3, 20, 11, ""},
      {6, "Importe de todo lo que se pide", 1, 10, 12, ""},
      {7, "Pagado ya, antes de la entrega", 4, 1, 13, ""}};
  std::string definitions;
  for (const FieldDefinition& field : fullNames) {
    ASSERT_EQ(field.fieldName.size(), 30u);
    definitions += EncodeFieldDefinition(field);
  }
  const auto cellsWithFullNames = [&](int64_t record) {
    std::string cells;
    const char* values[] = {"Eva", "8", "1"};
    for (size_t f = 0; f < fullNames.size(); ++f) {
      const FieldDefinition& d = fullNames[f];
      const std::string value = values[f];
      for (size_t k = 0; k < value.size(); ++k)
        cells += EncodeValueCell(static_cast<uint8_t>(value[k]), d.recordKind, d.fieldName,
                                 d.fieldType, d.maxLength, d.spare, record,
                                 k + 1 == value.size() ? 1 : 0);
    }
    return cells;
  };
  // The other desk's copy, as a desk of this version marks it.
  const auto markedByTheOther = [](std::string cells) {
    for (size_t at = 0; at < cells.size(); at += 54)
      for (size_t b = 5 + DecodeValueCell(cells.substr(at, 54)).fieldName.size() + 1; b < 36; ++b)
        cells[at + b] = '\x5A';
    return cells;
  };
  struct Case {
    const char* what;
    bool roomForMarks;
    bool otherFirst;
    bool toldFirst;  // told the number both desks gave their copies
  };
  const Case cases[] = {
      {"marked, the other desk's copy first", true, true, false},
      {"marked, the other desk's copy right after", true, false, true},
      {"no room for marks, the other desk's copy first", false, true, false},
      {"no room for marks, the other desk's copy right after", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RestoreEveryStart();
    SetUp();
    std::vector<CapturedValue> values = {{"Cliente", "Eva"}, {"Importe", "8"}, {"Pagado", "1"}};
    int64_t number = 3;  // the number both desks give their copies
    Values read = Eva();
    std::function<std::string(int64_t)> cellsOf = [](int64_t record) {
      return RecordCellsOf(Eva(), record);
    };
    if (!c.roomForMarks) {
      linkedDatabaseFolder = testenv::NewFolder("full") + "Llenos/";
      std::filesystem::create_directories(linkedDatabaseFolder);
      testfiles::WriteRaw(linkedDatabaseFolder + "Llenos.z04", definitions);
      valueFile = linkedDatabaseFolder + "Llenos.zbd";
      before.clear();
      lockFile = valueFile + ".lock";
      values = {{fullNames[0].fieldName, "Eva"}, {fullNames[1].fieldName, "8"},
                {fullNames[2].fieldName, "1"}};
      number = 1;
      read = {{fullNames[0].fieldName, "Eva"}, {fullNames[1].fieldName, "8"},
              {fullNames[2].fieldName, "1"}};
      cellsOf = cellsWithFullNames;
    }
    const std::string other = c.roomForMarks ? markedByTheOther(cellsOf(number)) : cellsOf(number);
    if (c.otherFirst) {
      files::testing::BeforeNextEndWrite([&] { AppendRaw(other); });
    } else {
      files::testing::SplitNextAppend({static_cast<int64_t>(other.size())},
                                      [&](size_t) { AppendRaw(other); });
    }
    NoLocks();
    const ArchiveResult result = ArchiveCapturedForm(values);
    const int64_t told = c.toldFirst ? number : number + 1;
    EXPECT_EQ(result.message, Report(told) + Notice());
    const std::string after = testfiles::ReadRaw(valueFile);
    const size_t size = other.size();
    EXPECT_EQ(after.substr(0, before.size()), before);
    if (c.toldFirst) {
      // This desk's copy, then the other desk's, both as written.
      ASSERT_EQ(after.size(), before.size() + 2 * size);
      EXPECT_EQ(databasetest::WithoutMarks(after.substr(before.size(), size)), cellsOf(number));
      EXPECT_EQ(after.substr(before.size() + size), other);
    } else {
      // The first copy as written; the second made unreadable; the record under the next number.
      ASSERT_EQ(after.size(), before.size() + 3 * size);
      if (c.otherFirst || !c.roomForMarks) {
        EXPECT_EQ(after.substr(before.size(), size), other);
      }
      for (size_t at = before.size() + size; at < before.size() + 2 * size; at += 54)
        EXPECT_EQ(DecodeValueCell(after.substr(at, 54)).fieldName.size(), 31u) << at;
      EXPECT_EQ(databasetest::WithoutMarks(after.substr(before.size() + 2 * size)),
                cellsOf(number + 1));
    }
    EXPECT_EQ(GetLastRecordNumber(), told);
    EXPECT_EQ(ReadRecordValues(valueFile, number), read);
    EXPECT_EQ(ReadRecordValues(valueFile, told), read);
  }
}

// Without any lock, a mount splits this desk's write of its record in two at any byte, and
// another desk's capture lands between the pieces: that desk finds a part of a cell at the end
// and pads it, or writes its record off the cells. Neither desk is told the number its copy
// was given where the copy did not land whole; each makes every part of its copy it finds
// unreadable, so that every record told reads its own values alone, no other record reads a
// value, and no record is told twice.
TEST_F(Capture, ACopyAMountSplitAnotherDesksWriteBetweenIsMadeUnreadableWhereverItsPartsWent) {
  const Values eva = {{"Cliente", "Eva"}, {"Importe", "777"}, {"Pagado", "1"}};
  const Values yyy = {{"Cliente", "YYY"}, {"Pagado", "0"}};
  const auto size = static_cast<int64_t>(RecordCellsOf(eva, 3).size());
  // Every byte of the first two cells and of the last: the split falls on every field of a cell,
  // and on the edges between cells.
  std::vector<int64_t> splits;
  for (int64_t split = 1; split < size; ++split)
    if (split <= 2 * 54 || split >= size - 54) splits.push_back(split);
  for (const int64_t split : splits) {
    SCOPED_TRACE(split);
    RestoreEveryStart();
    SetUp();
    files::testing::LookWithoutPausing();
    std::string other;
    files::testing::SplitNextAppend({split}, [&](size_t) {
      NoLocks();
      other = ArchiveCapturedForm({{"Cliente", "YYY"}, {"Importe", ""}, {"Pagado", "0"}}).message;
    });
    NoLocks();
    const ArchiveResult mine = ArchiveCapturedForm({{"Cliente", "Eva"}, {"Importe", "777"},
                                                    {"Pagado", "1"}});
    ASSERT_TRUE(mine.written) << mine.message;
    ASSERT_EQ(other.rfind("El formulario ha sido grabado", 0), 0u) << other;
    const int64_t otherRecord = std::stoll(other.substr(other.find("Registro ") + 9));
    ASSERT_NE(mine.recordNumber, otherRecord);
    ExpectToldRecordsAloneRead({{mine.recordNumber, eva}, {otherRecord, yyy}});
    if (HasFailure()) return;
  }
}

// Without any lock, a mount splits this desk's write of its record where a cell ends, and
// another desk's copy of the same number lands between the pieces, whole or split too with its
// second piece after this desk's: all on the cells, so that they read as one run of cells of the
// number that ends values, as a copy another desk was told may be, and the other desk's copy has
// a cell alike this desk's (Pagado "1") but for its mark. The other desk, having found this
// desk's first piece before its own copy, is told nothing and makes its copy unreadable. This
// desk finds its pieces by its mark and makes them unreadable, leaving every byte of the other
// desk's as it was: no record reads a value no desk was told.
TEST_F(Capture, PiecesOfACopyAmongAnotherDesksCopyOfItsNumberAreMadeUnreadable) {
  const Values eva = {{"Cliente", "Eva"}, {"Importe", "777"}, {"Pagado", "1"}};
  const Values yyy = {{"Cliente", "YY"}, {"Importe", "5"}, {"Pagado", "1"}};
  struct Case {
    const char* what;
    size_t split;       // where the mount splits this desk's write
    size_t otherSplit;  // how much of the other desk's copy lands between the pieces
  };
  const Case cases[] = {
      {"after the first cell, the other desk's copy whole between", 54, 4 * 54},
      {"after the name, the other desk's copy whole between", 3 * 54, 4 * 54},
      {"before the last cell, the other desk's copy whole between", 6 * 54, 4 * 54},
      {"after the name, the other desk's copy split after its name", 3 * 54, 2 * 54},
      {"before the last cell, the other desk's split before its last cell", 6 * 54, 3 * 54},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RestoreEveryStart();
    SetUp();
    // The other desk's copy of record 3, with a mark of its own after every name.
    std::string other = RecordCellsOf(yyy, 3);
    for (size_t at = 0; at < other.size(); at += 54)
      for (size_t b = 5 + DecodeValueCell(other.substr(at, 54)).fieldName.size() + 1; b < 36; ++b)
        other[at + b] = static_cast<char>(0xA0 + b);
    files::testing::SplitNextAppend({static_cast<int64_t>(c.split)},
                                    [&](size_t) { AppendRaw(other.substr(0, c.otherSplit)); });
    bool rest = c.otherSplit < other.size();
    files::testing::BeforeAppendReadBack([&](int64_t, int64_t) {
      if (rest) AppendRaw(other.substr(c.otherSplit));
      rest = false;
    });
    NoLocks();
    const ArchiveResult result = ArchiveCapturedForm(
        {{"Cliente", "Eva"}, {"Importe", "777"}, {"Pagado", "1"}});
    EXPECT_EQ(result.message, Report(4) + Notice());
    // The other desk's bytes stay as it wrote them; it then makes its copy unreadable.
    std::string after = testfiles::ReadRaw(valueFile);
    const size_t mine = RecordCellsOf(eva, 3).size();
    const size_t pieces[2][2] = {{before.size() + c.split, c.otherSplit},
                                 {before.size() + mine + c.otherSplit, other.size() - c.otherSplit}};
    size_t done = 0;
    for (const auto& [at, length] : pieces) {
      ASSERT_EQ(after.substr(at, length), other.substr(done, length)) << at;
      for (size_t cell = at; cell < at + length; cell += 54) {
        after.replace(cell + 5, 31, 31, '\x7F');
        after.replace(cell + 50, 4, 4, '\0');
      }
      done += length;
    }
    testfiles::WriteRaw(valueFile, after);
    ForgetValueFileOrders();
    ExpectRecordsReadAs({ReadRecordValues(valueFile, 1), ReadRecordValues(valueFile, 2), {}, eva});
    if (HasFailure()) return;
  }
}

// Without any lock, a mount splits this desk's write inside its first cell, and another desk's
// copy of the same number lands between the pieces, off the cells: the cell that holds this
// desk's first bytes then holds the other desk's too. Split after the first four bytes, the rest
// of the copy lands on the cells and reads as written; split further on, its first cell's number
// is the other desk's bytes, read as a damaged cell's. A copy that did not land in one piece is
// never told, however it reads (what the other desk writes over its bytes, as it makes its own
// copy unreadable, may change how it reads): it is written again under the next number, and
// once the other desk has made its copy unreadable in turn, record 3 reads nothing and record 4
// this desk's values.
TEST_F(Capture, ACopyThatLandedInPiecesIsNeverTold) {
  const Values eva = {{"Cliente", "Eva"}, {"Importe", "96"}, {"Pagado", "1"}};
  const Values ana = {{"Cliente", "Ana"}, {"Importe", "12"}, {"Pagado", "1"}};
  for (const size_t split : {size_t{4}, size_t{20}, size_t{44}}) {
    SCOPED_TRACE(split);
    RestoreEveryStart();
    SetUp();
    const std::string other = RecordCellsOf(ana, 3);
    files::testing::SplitNextAppend({static_cast<int64_t>(split)}, [&](size_t) { AppendRaw(other); });
    NoLocks();
    const ArchiveResult result = ArchiveCapturedForm(
        {{"Cliente", "Eva"}, {"Importe", "96"}, {"Pagado", "1"}});
    EXPECT_EQ(result.message, Report(4) + Notice());
    // The other desk, which found its copy once where it landed, makes it unreadable.
    const auto countedAt = static_cast<int64_t>(before.size());
    // The other desk's bytes stay, but for those in the name of the cell that holds this desk's
    // first bytes too, which this desk makes unreadable: its copy's mark may go on alike there.
    const std::string file = testfiles::ReadRaw(valueFile);
    ASSERT_EQ(file.substr(before.size() + 54, other.size() - (54 - split)), other.substr(54 - split));
    std::string after = file;
    for (const CopyEdit& edit : EditsMakingCopyUnreadable(
             std::string_view(file).substr(before.size() - 54), countedAt - 54, other, 3,
             CopyLanding{countedAt, countedAt + static_cast<int64_t>(split), false}))
      after.replace(static_cast<size_t>(edit.at), edit.bytes.size(), edit.bytes);
    testfiles::WriteRaw(valueFile, after);
    ForgetValueFileOrders();
    ExpectRecordsReadAs({ReadRecordValues(valueFile, 1), ReadRecordValues(valueFile, 2), {}, eva});
    if (HasFailure()) return;
  }
}

// While another desk holds the value file, as a desk of the previous version locks it (one byte
// at 2^62, with no lock file), the capture waits for it, and the wait cursor shows while it
// waits: when the other lets go in time the record is written, else nothing is and the capture
// says so and what to do. The cursor is as it was once the capture is done.
TEST_F(Capture, ACaptureWaitsForAnotherDeskWritingTheSameFileAndShowsItWaits) {
  FillOrder("Eva", "8", 1);
  captureLockWaitMs = 30;
  int other = open(valueFile.c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(other, 0);
  struct flock range = {};
  range.l_type = F_WRLCK;
  range.l_start = static_cast<off_t>(int64_t{1} << 62);
  range.l_len = 1;
  ASSERT_EQ(fcntl(other, F_OFD_SETLK, &range), 0);
  EXPECT_EQ(CaptureAnsweringYes(), Busy("\r\nLa ocupa otro puesto ..."));
  EXPECT_EQ(testfiles::ReadRaw(valueFile), before);
  EXPECT_FALSE(ui::testing::WaitCursorShown());

  // The other desk is done while this one waits.
  captureLockWaitMs = 60000;
  bool shownWhileWaiting = false;
  valueScanStep = [&] {
    if (!ui::testing::WaitCursorShown() || other < 0) return;
    shownWhileWaiting = true;
    close(other);
    other = -1;
  };
  EXPECT_EQ(CaptureAnsweringYes(), "El formulario ha sido grabado ...\r\nN\xFAmero de Registro 3");
  EXPECT_TRUE(shownWhileWaiting);
  EXPECT_FALSE(ui::testing::WaitCursorShown());
  EXPECT_EQ(other, -1);
  EXPECT_EQ(ReadRecordFieldValue("Cliente", 3), "Eva");
  // The wait is one of the values a run starts with.
  RestoreEveryStart();
  EXPECT_EQ(captureLockWaitMs, 3000);
}

// The desk named in a lock file, as a capture names it.
std::string HolderText(const std::string& machine, int64_t process, std::time_t since,
                       const char* when) {
  char date[32] = {};
  std::strftime(date, sizeof date, "%d/%m/%Y a las %H:%M:%S", std::localtime(&since));
  return "el puesto " + machine + " (proceso " + std::to_string(process) + ") " + when + " " +
         date;
}

// While the capture counts and writes, the lock file beside the value file names this desk.
TEST_F(Capture, TheLockFileNamesTheDeskThatCaptures) {
  FillOrder("Eva", "8", 1);
  std::vector<std::string> lines;
  files::testing::BeforeNextEndWrite([&] { files::ReadTextLines(lockFile, 4096, lines); });
  EXPECT_EQ(CaptureAnsweringYes(), Report(3));
  ASSERT_GE(lines.size(), 4u);
  char host[256] = {};
  gethostname(host, sizeof host - 1);
  EXPECT_EQ(lines[0], host);
  EXPECT_EQ(lines[1], std::to_string(getpid()));
}

// A capture that waits in vain for another desk's lock file names that desk; one left behind,
// by a desk of this machine killed while it captured or by another machine once it has been
// left unchanged for longer than any capture holds it, is taken over, and the report says so.
TEST_F(Capture, ALockFileOfAnotherDeskIsWaitedForOrTakenOverWhenLeftBehind) {
  const std::string otherMachine = "otra-maquina\n4242\n1700000000\nb00t\n";
  const std::string byOther = HolderText("otra-maquina", 4242, 1700000000, "desde el");
  const std::string leftByOther =
      "\r\n\r\nSe ha retirado el bloqueo de la base de datos que dej\xF3 " +
      HolderText("otra-maquina", 4242, 1700000000, "el") + " ...";
  struct Case {
    const char* what;
    int agoSeconds;  // since the lock file was written
    int waitMs, staleMs;
    std::string message;
  };
  const Case cases[] = {
      {"just written", 0, 30, 10000, Busy("\r\nLa ocupa " + byOther + " ...")},
      {"written an hour ago", 3600, 0, 10000, Report(3) + leftByOther},
      {"unchanged while the capture waits", 0, 60000, 50, Report(3) + leftByOther},
  };
  namespace fs = std::filesystem;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RestoreEveryStart();
    SetUp();
    FillOrder("Eva", "8", 1);
    testfiles::WriteRaw(lockFile, otherMachine);
    fs::last_write_time(lockFile,
                        fs::file_time_type::clock::now() - std::chrono::seconds(c.agoSeconds));
    captureLockWaitMs = c.waitMs;
    captureStaleLockMs = c.staleMs;
    EXPECT_EQ(CaptureAnsweringYes(), c.message);
    if (c.waitMs == 30) {
      EXPECT_EQ(testfiles::ReadRaw(valueFile), before);
      EXPECT_EQ(testfiles::ReadRaw(lockFile), otherMachine);
      fs::remove(lockFile);
    } else {
      EXPECT_EQ(ReadRecordValues(valueFile, 3), Eva());
    }
  }
  // The stale age is one of the values a run starts with.
  RestoreEveryStart();
  EXPECT_EQ(captureStaleLockMs, 10000);

  // A desk of this machine killed as it was about to write, the lock file in its hands: taken
  // over at once.
  SetUp();
  FillOrder("Eva", "8", 1);
  const std::string command = std::string("'") + CONCURRENT_CAPTURE + "' '" +
                              linkedDatabaseFolder + "' K 1 --killed-holding > /dev/null";
  const int status = std::system(command.c_str());
  ASSERT_NE(status, 0);
  std::vector<std::string> killed;
  ASSERT_EQ(files::ReadTextLines(lockFile, 4096, killed), 0);
  ASSERT_GE(killed.size(), 4u);
  EXPECT_EQ(testfiles::ReadRaw(valueFile), before);
  captureLockWaitMs = 0;
  EXPECT_EQ(CaptureAnsweringYes(),
            Report(3) + "\r\n\r\nSe ha retirado el bloqueo de la base de datos que dej\xF3 " +
                HolderText(killed[0], std::stoll(killed[1]), std::stoll(killed[2]), "el") +
                " ...");
  EXPECT_EQ(ReadRecordValues(valueFile, 3), Eva());
}

// A desk whose removal of its own lock failed (a folder that lets it make files but not remove
// them, a share that answers an error every time) takes that lock at its next capture at once and
// says nothing of it: it is no other desk's lock left behind. Each capture here leaves its lock
// so, but the last. A folder that answers an error for a moment, as the desk looks at its lock
// file or removes it, leaves no lock file behind.
TEST_F(Capture, ALockThisDeskFailedToRemoveIsTakenAtItsNextCaptureWithoutAWord) {
  using files::testing::Step;
  struct Case {
    Step step;
    int errnum;
    int times;  // below 0: every time
    bool left;
  };
  const Case cases[] = {
      {Step::LockRemoval, EACCES, 1, true},  {Step::LockRemoval, EIO, -1, true},
      {Step::LockRead, EIO, -1, true},       {Step::LockRemoval, EIO, 1, false},
      {Step::LockRemoval, ETIMEDOUT, 2, false}, {Step::LockRemoval, EIO, 4, false},
      {Step::LockRead, EIO, 1, false},       {Step::LockRead, EIO, 4, false},
  };
  FillOrder("Eva", "8", 1);
  std::vector<Values> records = {ReadRecordValues(valueFile, 1), ReadRecordValues(valueFile, 2)};
  for (const Case& c : cases) {
    const int64_t record = static_cast<int64_t>(records.size()) + 1;
    SCOPED_TRACE(testing::Message() << record << " " << c.errnum << " " << c.times);
    // Armed as the record is written, so that the failures are those as it lets go.
    files::testing::BeforeNextEndWrite(
        [&] { files::testing::ArmFailures(c.step, c.errnum, c.times); });
    EXPECT_EQ(CaptureAnsweringYes(), Report(record));
    records.push_back(Eva());
    if (c.times > 0) {
      EXPECT_EQ(files::testing::FailuresFired(), c.times);
    }
    files::testing::ResetFailures();
    EXPECT_EQ(files::FileExists(lockFile), c.left);
    if (!c.left) continue;
    std::vector<std::string> left;
    ASSERT_EQ(files::ReadTextLines(lockFile, 4096, left), 0);
    ASSERT_GE(left.size(), 2u);
    EXPECT_EQ(left[1], std::to_string(getpid()));
    EXPECT_EQ(CaptureAnsweringYes(), Report(record + 1));
    records.push_back(Eva());
    EXPECT_FALSE(files::FileExists(lockFile));
  }
  ExpectRecordsReadAs(records);
}

// A lock left behind that this desk may not remove (another user's, in a folder with the sticky
// bit) refuses the capture and names the file to delete. A lock another desk takes away while this
// one holds it (it took it for one left behind) stops the capture before its next write.
TEST_F(Capture, ALockThatCannotBeRemovedOrIsTakenAwayWritesNothingAndSaysSo) {
  namespace fs = std::filesystem;
  const std::string otherDesk = "otra-maquina\n4242\n1700000000\nb00t\n";
  FillOrder("Eva", "8", 1);
  testfiles::WriteRaw(lockFile, otherDesk);
  fs::last_write_time(lockFile, fs::file_time_type::clock::now() - std::chrono::hours(1));
  captureLockWaitMs = 0;
  files::testing::ArmFailure(files::testing::Step::LockRemoval, EPERM);
  EXPECT_EQ(CaptureAnsweringYes(),
            "Un puesto dej\xF3 bloqueada la base de datos y este puesto no puede retirar el "
            "bloqueo, no se ha grabado el formulario ...\r\n" +
                lockFile +
                "\r\nBorre este fichero (o p\xED" "dalo a quien pueda hacerlo) y capture de nuevo "
                "...");
  EXPECT_EQ(testfiles::ReadRaw(valueFile), before);
  EXPECT_EQ(testfiles::ReadRaw(lockFile), otherDesk);
  files::testing::ResetFailures();
  fs::remove(lockFile);

  // Taken away while the capture looks at a part of a cell at the end, under the lock.
  const std::string endingInAPart = before + ValueCells("Cliente", "Z", 3).substr(0, 20);
  testfiles::WriteRaw(valueFile, endingInAPart);
  bool takenAway = false;
  valueScanStep = [&] {
    if (takenAway || !fs::exists(lockFile)) return;
    takenAway = true;
    fs::remove(lockFile);
    testfiles::WriteRaw(lockFile, otherDesk);
  };
  EXPECT_EQ(CaptureAnsweringYes(),
            "Otro puesto ha retirado el bloqueo de la base de datos mientras se capturaba, no se "
            "ha grabado el formulario ...\r\nInt\xE9ntelo de nuevo dentro de unos segundos ...");
  EXPECT_TRUE(takenAway);
  EXPECT_EQ(testfiles::ReadRaw(valueFile), endingInAPart);
  // The other desk's lock file stays: this desk removes only its own.
  EXPECT_EQ(testfiles::ReadRaw(lockFile), otherDesk);
  fs::remove(lockFile);
}

// A desk that stood still between its last look at the lock and its write, on a folder whose
// locks stay on each client: another desk took the lock for one left behind and wrote its own
// record under the same number, leaving the amount empty. This desk's copy, written after it, is
// made unreadable before the capture says that the lock was taken away, so that the other desk's
// record lends nothing of it; the lock file of the other desk stays.
TEST_F(Capture, ACopyWrittenAfterTheLockWasTakenAwayLendsNothing) {
  // The copy is made unreadable all the same where the share refuses its first write.
  for (const int refusedWrites : {0, 1}) {
    SCOPED_TRACE(refusedWrites);
    files::testing::ResetFailures();
    RestoreEveryStart();
    SetUp();
    FillOrder("Eva", "777", 1);
    files::testing::LocksExcludeNothing();
    const std::string otherDesk = "otra-maquina\n4242\n1700000000\nb00t\n";
    const Values yyy = {{"Cliente", "YYY"}, {"Pagado", "0"}};
    files::testing::BeforeNextEndWrite([&] {
      std::filesystem::remove(lockFile);
      testfiles::WriteRaw(lockFile, otherDesk);
      AppendRaw(RecordCellsOf(yyy, 3));
    });
    bool written = false;
    files::testing::BeforeAppendReadBack([&](int64_t, int64_t) {
      if (!std::exchange(written, true))
        files::testing::ArmFailures(files::testing::Step::Write, EIO, refusedWrites);
    });
    EXPECT_EQ(CaptureAnsweringYes(),
              "Otro puesto ha retirado el bloqueo de la base de datos mientras se capturaba, no "
              "se ha grabado el formulario ...\r\nInt\xE9ntelo de nuevo dentro de unos segundos "
              "...");
    EXPECT_EQ(testfiles::ReadRaw(lockFile), otherDesk);
    std::filesystem::remove(lockFile);
    const std::string after = testfiles::ReadRaw(valueFile);
    const Values eva = {{"Cliente", "Eva"}, {"Importe", "777"}, {"Pagado", "1"}};
    ASSERT_EQ(after.size(), before.size() + 54 * 4 + RecordCellsOf(eva, 3).size());
    for (size_t at = before.size() + 54 * 4; at < after.size(); at += 54)
      EXPECT_EQ(DecodeValueCell(after.substr(at, 54)).fieldName.size(), 31u) << at;
    ExpectRecordsReadAs({ReadRecordValues(valueFile, 1), ReadRecordValues(valueFile, 2), yyy});
  }
}

// Without a lock, a stopped desk's part of a cell lands right before this desk's copy, which so
// lands off the cells; another desk then pads that part and writes the same values under the same
// number. The record of that number reads as this desk's copy was written, but through the other
// desk's cells: this desk is not told it, and writes its record again under the next number.
TEST_F(Capture, ACopyOffTheCellsIsNeverToldThoughItsNumberReadsAsWritten) {
  FillOrder("Eva", "8", 1);
  NoLocks();
  files::testing::BeforeNextEndWrite([&] { AppendRaw(std::string(10, 'p')); });
  bool once = false;
  files::testing::BeforeAppendReadBack([&](int64_t, int64_t) {
    if (std::exchange(once, true)) return;
    AppendRaw(std::string(44, 'q') + RecordCellsOf(Eva(), 3));
  });
  EXPECT_EQ(CaptureAnsweringYes(), Report(4) + Notice());
  ExpectRecordsReadAs({ReadRecordValues(valueFile, 1), ReadRecordValues(valueFile, 2), Eva(), Eva()});
}

// A client may answer a file's length from its cache for a while after another client wrote,
// even when asked to refresh it (a mount of a folder shared over SSH does for some 20 s): here a
// length in the middle of a record another desk was told, 22 bytes into its second cell, as if a
// part of a cell stayed there. The capture goes by the bytes it reads, not by that length: it
// pads nothing over the told record and numbers its own after it.
TEST_F(Capture, ALengthAClientAnswersFromBeforeNeverHasAToldRecordWrittenOver) {
  const Values told = {{"Cliente", "DB-1."}, {"Importe", "5"}, {"Pagado", "0"}};
  for (const bool locks : {true, false}) {
    SCOPED_TRACE(locks);
    files::testing::ResetFailures();
    RestoreEveryStart();
    SetUp();
    ASSERT_EQ(ArchiveCapturedForm({{"Cliente", "DB-1."}, {"Importe", "5"}, {"Pagado", "0"}})
                  .message,
              Report(3));
    FillOrder("Eva", "8", 1);
    files::testing::AnswerLengthFromBefore(valueFile, static_cast<int64_t>(before.size()) + 54 + 22);
    if (!locks) NoLocks();
    EXPECT_EQ(CaptureAnsweringYes(), Report(4) + (locks ? "" : Notice()));
    ExpectRecordsReadAs(
        {ReadRecordValues(valueFile, 1), ReadRecordValues(valueFile, 2), told, Eva()});
  }
}

// Without a lock another desk captures, the amount left empty, between this desk's count and its
// write, so that this desk's copy, numbered alike, is to be made unreadable. The share refuses
// the read of the bytes after the count, or a write of the copy's edits, for a moment or for
// good: each is made again; where the reads are refused for good, the copy, found where it
// landed, is made unreadable from its own bytes; where the writes are, the capture says that the
// record of the copy's number may read this form's values.
TEST_F(Capture, ACopyToBeWrittenAgainIsMadeUnreadableThroughTheSharesRefusals) {
  struct Case {
    files::testing::Step refused;
    int times;
    bool copyLeft;
  };
  const Case cases[] = {
      {files::testing::Step::Read, 1, false},
      {files::testing::Step::Read, 1000, false},
      {files::testing::Step::Write, 1, false},
      {files::testing::Step::Write, 1000, true},
  };
  const Values yyy = {{"Cliente", "YYY"}, {"Pagado", "0"}};
  const Values eva = {{"Cliente", "Eva"}, {"Importe", "777"}, {"Pagado", "1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.refused)) + " x" + std::to_string(c.times));
    files::testing::ResetFailures();
    RestoreEveryStart();
    SetUp();
    FillOrder("Eva", "777", 1);
    std::string other;
    files::testing::BeforeNextEndWrite([&] {
      NoLocks();
      other = ArchiveCapturedForm({{"Cliente", "YYY"}, {"Importe", ""}, {"Pagado", "0"}}).message;
    });
    // Armed once this desk's copy is written, before it is read back.
    int appends = 0;
    files::testing::BeforeAppendReadBack([&](int64_t, int64_t) {
      if (++appends == 2) files::testing::ArmFailures(c.refused, EIO, c.times);
    });
    NoLocks();
    const std::string message = CaptureAnsweringYes();
    files::testing::ResetFailures();
    EXPECT_EQ(other, Report(3) + Notice());
    if (c.copyLeft) {
      EXPECT_EQ(message, NotWritten(EIO) +
                             "\r\nNo se ha podido anular la copia de este formulario grabada con "
                             "el n\xFAmero 3: el registro 3 puede mostrar datos de este "
                             "formulario; compruebe sus datos ...");
      continue;
    }
    EXPECT_EQ(message, Report(4));
    const std::string after = testfiles::ReadRaw(valueFile);
    const std::string copy = RecordCellsOf(eva, 3);
    ASSERT_EQ(after.size(), before.size() + 54 * 4 + 2 * copy.size());
    const std::string left = after.substr(before.size() + 54 * 4, copy.size());
    for (size_t at = 0; at < left.size(); at += 54)
      EXPECT_EQ(DecodeValueCell(left.substr(at, 54)).fieldName.size(), 31u) << at;
    ExpectRecordsReadAs(
        {ReadRecordValues(valueFile, 1), ReadRecordValues(valueFile, 2), yyy, eva});
  }
}

// Where the folder's file system keeps no locks the capture writes without the lock, and the
// first capture of a run that does so says it under its report; each case is a run of its own.
TEST_F(Capture, AFolderWithoutLocksIsCapturedIntoAndToldOnceARun) {
  const auto report = Report;
  const auto warned = [&](int64_t record) { return Report(record) + Notice(); };
  using files::testing::Step;
  // ENOLCK: NFS without its lock service; EINVAL and EOPNOTSUPP: SMB without byte-range locks,
  // FUSE file systems.
  for (const int errnum : {ENOLCK, EINVAL, EOPNOTSUPP}) {
    SCOPED_TRACE(errnum);
    RestoreEveryStart();
    SetUp();
    FillOrder("Eva", "8", 1);
    const auto noLocks = [&] {
      files::testing::ArmFailure(Step::Lock, errnum);
      files::testing::ArmFailure(Step::LockFile, EACCES);
    };
    noLocks();
    EXPECT_EQ(CaptureAnsweringYes(), warned(3));
    noLocks();
    EXPECT_EQ(CaptureAnsweringYes(), report(4));
    EXPECT_EQ(CaptureAnsweringYes(), report(5));  // a capture with the lock says nothing either
    EXPECT_EQ(files::testing::FailuresFired(), 4);
    files::testing::ResetFailures();
    EXPECT_EQ(ReadRecordFieldValue("Cliente", 3), "Eva");
    EXPECT_EQ(ReadRecordFieldValue("Cliente", 4), "Eva");
    EXPECT_EQ(ui::testing::MessagesShown().size(), 6u);  // a question and a report each
  }

  // A capture without the lock whose write fails has written no number to warn of.
  RestoreEveryStart();
  SetUp();
  FillOrder("Eva", "8", 1);
  {
    files::testing::FailureScope noLocks(Step::Lock, ENOLCK);
    files::testing::ArmFailure(Step::LockFile, EACCES);
    files::testing::ArmFailure(Step::Write, EIO);
    EXPECT_EQ(CaptureAnsweringYes(), NotWritten(EIO));
  }
  EXPECT_EQ(testfiles::ReadRaw(valueFile), before);
  files::testing::FailureScope noLocks(Step::Lock, ENOLCK);
  files::testing::ArmFailure(Step::LockFile, EACCES);
  EXPECT_EQ(CaptureAnsweringYes(), warned(3));

  // Where the lock file is made, the capture says nothing of the locks, also in a folder that
  // keeps no byte-range locks (a shared folder whose file server keeps none).
  RestoreEveryStart();
  SetUp();
  FillOrder("Eva", "8", 1);
  files::testing::ArmFailure(Step::Lock, ENOLCK);
  EXPECT_EQ(CaptureAnsweringYes(), report(3));
  EXPECT_EQ(ReadRecordValues(valueFile, 3), Eva());
}

// Where no lock file can be made (a folder this user may only read, a read-only disk, a name too
// long), the capture holds the byte-range lock alone, which some mounts keep to each machine: the
// first such capture of a run says so under its report, naming the folder, beside the notice of
// a capture without any lock, each once a run.
TEST_F(Capture, AFolderWhereNoLockFileCanBeMadeIsToldOnceARun) {
  using files::testing::Step;
  for (const int errnum : {EACCES, EROFS, ENAMETOOLONG}) {
    SCOPED_TRACE(errnum);
    RestoreEveryStart();
    SetUp();
    FillOrder("Eva", "8", 1);
    files::testing::ArmFailure(Step::LockFile, errnum);
    EXPECT_EQ(CaptureAnsweringYes(), Report(3) + RangeAloneNotice());
    files::testing::ArmFailure(Step::LockFile, errnum);
    EXPECT_EQ(CaptureAnsweringYes(), Report(4));
    // Without any lock, then with the byte-range lock alone again: the other notice once.
    NoLocks();
    EXPECT_EQ(CaptureAnsweringYes(), Report(5) + Notice());
    NoLocks();
    EXPECT_EQ(CaptureAnsweringYes(), Report(6));
    files::testing::ArmFailure(Step::LockFile, errnum);
    EXPECT_EQ(CaptureAnsweringYes(), Report(7));
    EXPECT_EQ(CaptureAnsweringYes(), Report(8));
    EXPECT_EQ(files::testing::FailuresFired(), 7);
    files::testing::ResetFailures();
    ExpectRecordsReadAs({ReadRecordValues(valueFile, 1), ReadRecordValues(valueFile, 2), Eva(),
                         Eva(), Eva(), Eva(), Eva(), Eva()});
  }

  // The notice goes with a record written only; the next capture that writes one says it.
  RestoreEveryStart();
  SetUp();
  FillOrder("Eva", "8", 1);
  files::testing::ArmFailure(Step::LockFile, EACCES);
  files::testing::ArmFailure(Step::Write, EIO);
  EXPECT_EQ(CaptureAnsweringYes(), NotWritten(EIO));
  EXPECT_EQ(testfiles::ReadRaw(valueFile), before);
  // Another folder: named as it is.
  linkedDatabaseFolder = databasetest::CopyOfFixture("Pedidos");
  valueFile = ValueFilePath(linkedDatabaseFolder);
  lockFile = valueFile + ".lock";
  files::testing::ArmFailure(Step::LockFile, EACCES);
  EXPECT_EQ(CaptureAnsweringYes(), Report(3) + RangeAloneNotice());
}

// A value file that ends in part of a cell, of every size, left by a desk killed in its record's
// first cell or in a later one: after a whole value (even sizes) or within a value (odd sizes,
// which fall on either side of every size at which what the part holds changes). Two desks
// without any lock find it; the second pads it after the first has padded it and written its
// record. The padding depends on the part and the cell before it alone, so both write the same
// bytes there: the part's cell joins the record of the cell before it, or the record its own
// number's bytes name, and it ends a value only where it goes on with the value of the cell
// before. No record reads a value its desk did not write (the record before the part has no
// value of the part's field for it to complete), and each desk is told the number its record is
// read under, by every reader.
TEST_F(Capture, TwoDesksPadAPartOfACellAtTheEndAlikeWhateverItHolds) {
  // Record 3 without an amount, then the killed desk's record 4.
  const std::string base = before + ValueCells("Cliente", "Ana", 3) + ValueCells("Pagado", "1", 3);
  const std::vector<Values> kept = {ReadRecordValues(valueFile, 1), ReadRecordValues(valueFile, 2),
                                    {{"Cliente", "Ana"}, {"Pagado", "1"}}};
  const Values luz = {{"Cliente", "Luz"}, {"Importe", "9"}, {"Pagado", "0"}};
  enum Where { firstCell, laterValue, withinValue };
  struct Kind {
    Where where;
    std::string whole;  // the killed desk's whole cells
    std::string cell;   // the one it was writing
  };
  const Kind kinds[] = {
      {firstCell, "", ValueCells("Importe", "77", 4).substr(0, 54)},
      {laterValue, ValueCells("Cliente", "ABC", 4), ValueCells("Importe", "77", 4).substr(0, 54)},
      {withinValue, ValueCells("Cliente", "ABCD", 4).substr(0, 108),
       ValueCells("Cliente", "ABCD", 4).substr(108, 54)},
  };
  const std::string folder = linkedDatabaseFolder;
  for (size_t part = 1; part < 54; ++part) {
    for (const Kind& kind : {kinds[0], kinds[part % 2 == 0 ? 1 : 2]}) {
      SCOPED_TRACE(testing::Message() << "kind " << kind.where << ", " << part << " bytes");
      RestoreEveryStart();
      linkedDatabaseFolder = folder;
      const std::string left = base + kind.whole + kind.cell.substr(0, part);
      testfiles::WriteRaw(valueFile, left);
      AllocateStore();
      objectCount = 1;
      FillOrder("Luz", "9", 0);
      std::string first, paddedByFirst;
      files::testing::OnceAPartStays([&] {
        NoLocks();
        first = ArchiveCapturedForm({{"Cliente", "Eva"}, {"Importe", "8"}, {"Pagado", "1"}}).message;
        paddedByFirst = testfiles::ReadRaw(valueFile).substr(left.size() - part, 54);
      });
      NoLocks();
      const std::string second = CaptureAnsweringYes();

      // The part's cell joins record 3 where it holds no byte of its number and begins the
      // killed desk's record; the killed desk's record 4 otherwise.
      const bool joinsRecordBefore = kind.where == firstCell && part <= 40;
      const int64_t told = joinsRecordBefore ? 4 : 5;
      EXPECT_EQ(first, Report(told) + Notice());
      EXPECT_EQ(second, Report(told + 1));
      const std::string after = testfiles::ReadRaw(valueFile);
      const size_t padded = left.size() - part;
      EXPECT_EQ(after.substr(0, left.size()), left);
      EXPECT_EQ(after.substr(padded, 54), paddedByFirst);
      EXPECT_EQ(DecodeValueCell(paddedByFirst).recordNumber, told - 1);
      EXPECT_EQ(databasetest::WithoutMarks(after.substr(padded + 54)),
                RecordCellsOf(Eva(), told) + RecordCellsOf(luz, told + 1));
      // Each desk's copy carries a mark of its own.
      EXPECT_NE(databasetest::MarkOf(after.substr(padded + 54, 54)),
                databasetest::MarkOf(after.substr(after.size() - RecordCellsOf(luz, told + 1).size(), 54)));

      std::vector<Values> records = kept;
      if (!joinsRecordBefore) {
        // The killed desk's record: its whole values, and the value the padding ends.
        const bool ended = kind.where == withinValue && part > 4 && part <= 50;
        records.push_back(kind.where == firstCell ? Values{}
                          : ended                 ? Values{{"Cliente", "ABC"}}
                          : kind.where == laterValue ? Values{{"Cliente", "ABC"}}
                                                     : Values{});
      }
      records.push_back(Eva());
      records.push_back(luz);
      ExpectRecordsReadAs(records);
      if (HasFailure()) return;
    }
  }
}

// Two desks pad the same part of a cell at the same moment, the other desk's padding and record
// landing between this desk's last look and its padding's write. The padding is appended, never
// written over what came meanwhile: it lands after the other desk's record, is made inert, and
// the part the file then ends in is padded in turn before this desk's record; however much of
// the cell the part held, no record reads a value through the stray padding.
TEST_F(Capture, APaddingThatLandsAfterAnotherDesksRecordIsMadeInert) {
  const std::string base = before + ValueCells("Cliente", "Ana", 3) + ValueCells("Pagado", "1", 3);
  const std::string killed = ValueCells("Cliente", "ABCD", 4);  // the killed desk's value
  const Values luz = {{"Cliente", "Luz"}, {"Importe", "9"}, {"Pagado", "0"}};
  const std::string folder = linkedDatabaseFolder;
  for (const size_t part : {3, 20, 40, 53}) {
    SCOPED_TRACE(part);
    files::testing::ResetFailures();
    RestoreEveryStart();
    linkedDatabaseFolder = folder;
    const std::string left = base + killed.substr(0, 108 + part);
    testfiles::WriteRaw(valueFile, left);
    AllocateStore();
    objectCount = 1;
    FillOrder("Luz", "9", 0);
    std::string first;
    files::testing::BeforeNextEndWrite([&] {
      NoLocks();
      first = ArchiveCapturedForm({{"Cliente", "Eva"}, {"Importe", "8"}, {"Pagado", "1"}}).message;
    });
    NoLocks();
    const std::string second = CaptureAnsweringYes();
    EXPECT_EQ(first, Report(5) + Notice());
    EXPECT_EQ(second, Report(6));
    const std::string after = testfiles::ReadRaw(valueFile);
    EXPECT_EQ(after.substr(0, left.size()), left);
    EXPECT_EQ(after.size() % 54, 0u);
    // The killed desk's record reads the value its padding ends where the part holds its cell's
    // character and name, none where it does not.
    const Values ended = part > 4 && part <= 50 ? Values{{"Cliente", "ABC"}} : Values{};
    ExpectRecordsReadAs({ReadRecordValues(valueFile, 1), ReadRecordValues(valueFile, 2),
                         {{"Cliente", "Ana"}, {"Pagado", "1"}}, ended, Eva(), luz});
    if (HasFailure()) return;
  }
}

// In a file of more records than a byte counts, a part that holds only the first bytes of its
// record's number is padded to that record, never to one of the same first byte.
TEST_F(Capture, APartHoldingTheFirstBytesOfItsNumberIsPaddedToItsRecord) {
  std::string records;
  for (int64_t record = 1; record <= 300; ++record)
    records += EncodeValueCell('x', 5, "Cliente", 3, 20, 11, record, 1);
  const std::string killed = EncodeValueCell('7', 6, "Importe", 1, 10, 12, 301, 0);
  for (size_t part = 41; part < 48; ++part) {
    SCOPED_TRACE(part);
    testfiles::WriteRaw(valueFile, records + killed.substr(0, part));
    AllocateStore();
    objectCount = 1;
    FillOrder("Eva", "8", 1);
    EXPECT_EQ(CaptureAnsweringYes(), Report(302));
    const std::string after = testfiles::ReadRaw(valueFile);
    ASSERT_EQ(after.size(), records.size() + 54 * 6);
    EXPECT_EQ(DecodeValueCell(after.substr(records.size(), 54)).recordNumber, 301);
    // Record 45 is the one whose number begins with the byte 301 begins with.
    EXPECT_EQ(ReadRecordValues(valueFile, 45),
              (std::vector<std::pair<std::string, std::string>>{{"Cliente", "x"}}));
    EXPECT_EQ(ReadRecordValues(valueFile, 302), Eva());
  }
}

// A part of a cell at the end that moves while it is looked at is another desk's write under
// way: it is not padded. When it comes to a whole cell the record follows it; when it is still
// moving at the write, the record lands off the cells, is not read under its number and is
// written again once the part stays, under a number whose record it alone is read as; the copy
// off the cells is made unreadable, so that no record before it reads a value.
TEST_F(Capture, APartOfACellStillBeingWrittenIsNotPadded) {
  const std::string cell = EncodeValueCell('Z', 5, "Cliente", 3, 20, 11, 3, 1);
  for (const bool completes : {true, false}) {
    SCOPED_TRACE(completes);
    RestoreEveryStart();
    SetUp();
    FillOrder("Eva", "8", 1);
    AppendRaw(cell.substr(0, 30));
    size_t written = 30;
    bool appended = false;
    files::testing::BeforeNextEndWrite([&] { appended = true; });
    std::vector<int64_t> landedAt;
    files::testing::BeforeAppendReadBack([&](int64_t at, int64_t) { landedAt.push_back(at); });
    // The other desk writes on while this one looks, until this one has written.
    valueScanStep = [&] {
      const size_t more = completes ? 24 : 1;
      if (appended || written + more > cell.size()) return;
      AppendRaw(cell.substr(written, more));
      written += more;
    };
    NoLocks();
    const std::string message = CaptureAnsweringYes();
    valueScanStep = nullptr;
    const std::string after = testfiles::ReadRaw(valueFile);
    ASSERT_GE(after.size(), before.size() + written + 54 * 5);
    EXPECT_EQ(after.substr(before.size(), written), cell.substr(0, written));
    // The first copy goes right after the other desk's bytes, unpadded, numbered after its
    // record where that came to a whole cell before the count.
    ASSERT_FALSE(landedAt.empty());
    EXPECT_EQ(landedAt[0], static_cast<int64_t>(before.size() + written));
    if (completes) {
      EXPECT_EQ(databasetest::WithoutMarks(after.substr(before.size() + written, 54)),
                EncodeValueCell('E', 5, "Cliente", 3, 20, 11, 4, 0));
      EXPECT_EQ(written, 54u);
      EXPECT_EQ(message, Report(4) + Notice());
      EXPECT_EQ(after.size(), before.size() + 54 * 6);
    } else {
      EXPECT_LT(written, 54u);
      const size_t told = message.find("Registro ") + 9;
      const int64_t record = std::stoll(message.substr(told));
      EXPECT_GE(record, 3);
      EXPECT_EQ(message, Report(record) + Notice());
      EXPECT_EQ(ReadRecordValues(valueFile, record), Eva());
      EXPECT_EQ(after.size() % 54, 0u);
      for (int64_t r = 3; r < record; ++r) EXPECT_EQ(ReadRecordValues(valueFile, r), Values{}) << r;
    }
  }
}

// A record is read back where it landed: when another desk's bytes are found there, it is
// written again under a fresh number, which the report gives, and what is still its own of the
// copy is made unreadable, so that the record of the copy's number reads nothing; when no try is
// read back as written, the capture says that the form was not captured.
TEST_F(Capture, ARecordNotReadBackAsWrittenIsWrittenAgainUnderAFreshNumber) {
  FillOrder("Eva", "8", 1);
  int overwritten = 0, times = 1;
  std::vector<int64_t> landedAt;
  files::testing::BeforeAppendReadBack([&](int64_t at, int64_t) {
    landedAt.push_back(at);
    if (overwritten == times) return;
    ++overwritten;
    std::fstream file(valueFile, std::ios::binary | std::ios::in | std::ios::out);
    file.seekp(at + 4);
    file.put('X');  // the first character, as another desk wrote it
  });
  for (const bool locks : {false, true}) {
    SCOPED_TRACE(locks);
    const int64_t record = locks ? 6 : 4;
    if (!locks) NoLocks();
    EXPECT_EQ(CaptureAnsweringYes(), Report(record) + (locks ? "" : Notice()));
    EXPECT_EQ(ReadRecordFieldValue("Cliente", record - 1), kNoData);
    EXPECT_EQ(ReadRecordValues(valueFile, record - 1), Values{});
    EXPECT_EQ(ReadRecordValues(valueFile, record), Eva());
    overwritten = 0;
  }
  EXPECT_EQ(landedAt.size(), 4u);
  EXPECT_EQ(landedAt[0], static_cast<int64_t>(before.size()));
  EXPECT_EQ(landedAt[1], static_cast<int64_t>(before.size() + 54 * 5));

  // Overwritten every time.
  times = 1000;
  const std::string written = testfiles::ReadRaw(valueFile);
  EXPECT_EQ(CaptureAnsweringYes(),
            "Otros puestos han grabado a la vez registros con los mismos n\xFAmeros, no se ha "
            "grabado el formulario ...");
  EXPECT_EQ(overwritten, 5);
  const std::string after = testfiles::ReadRaw(valueFile);
  EXPECT_EQ(after.substr(0, written.size()), written);
  EXPECT_EQ(after.size(), written.size() + 54 * 5 * 5);
  // The copies' records, numbered 7 to 11, read nothing.
  EXPECT_EQ(GetLastRecordNumber(), 11);
  for (int64_t r = 7; r <= 11; ++r) EXPECT_EQ(ReadRecordValues(valueFile, r), Values{}) << r;
}

// Another desk writes after this one counted and before it writes: where cells of this record's
// number came between, the record is written again under a fresh number and told by it, the
// other desk's record kept whole; cells of other numbers leave it as it was. With the lock too,
// as an older program takes none.
TEST_F(Capture, ARecordAnotherDeskNumberedAlikeAtOnceIsWrittenAgainUnderAFreshNumber) {
  using Values = std::vector<std::pair<std::string, std::string>>;
  const std::string luz = EncodeValueCell('L', 5, "Cliente", 3, 20, 11, 3, 0) +
                          EncodeValueCell('z', 5, "Cliente", 3, 20, 11, 3, 1) +
                          EncodeValueCell('9', 6, "Importe", 1, 10, 12, 3, 1) +
                          EncodeValueCell('0', 7, "Pagado", 4, 1, 13, 3, 1);
  const std::string late = EncodeValueCell('1', 7, "Pagado", 4, 1, 13, 2, 1);
  struct Case {
    const char* what;
    std::string between;
    int64_t told;
  };
  const Case cases[] = {{"a record of its number", luz, 4}, {"a late cell of another", late, 3}};
  for (const bool locks : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.what << ", locks " << locks);
      RestoreEveryStart();
      SetUp();
      FillOrder("Eva", "8", 1);
      files::testing::BeforeNextEndWrite([&] { AppendRaw(c.between); });
      if (!locks) NoLocks();
      EXPECT_EQ(CaptureAnsweringYes(), Report(c.told) + (locks ? "" : Notice()));
      const std::string after = testfiles::ReadRaw(valueFile);
      EXPECT_EQ(after.substr(0, before.size() + c.between.size()), before + c.between);
      EXPECT_EQ(ReadRecordValues(valueFile, c.told), Eva());
      if (c.told == 4) {
        EXPECT_EQ(ReadRecordValues(valueFile, 3),
                  (Values{{"Cliente", "Lz"}, {"Importe", "9"}, {"Pagado", "0"}}));
      }
    }
  }
}

// Where the folder keeps no locks and takes no lock file, two programs capture a few hundred
// records each at once: a record two captures numbered alike is written again, and every record
// is told by the number it is read under, never by one another's record is read under; a capture
// that kept meeting the other's numbers says that it was not captured.
TEST_F(Capture, ProgramsCapturingAtOnceWithoutLocksAreToldTheNumberTheyAreReadUnder) {
  constexpr int kEach = 200;
  std::map<int64_t, std::string> customers;
  int refused = 0;
  for (const auto& [name, lines] :
       CaptureAtOnce(linkedDatabaseFolder, {"A", "B"}, kEach, "--no-locks")) {
    for (const std::string& line : lines) {
      const auto [record, customer] = CapturedLine(line);
      if (record == 0) {
        ++refused;
        continue;
      }
      EXPECT_TRUE(customers.emplace(record, customer).second)
          << "record " << record << " told to " << customer << " and " << customers[record];
    }
  }
  EXPECT_EQ(customers.size() + refused, static_cast<size_t>(2 * kEach));
  ExpectEveryRecordToldReadsAsCaptured(valueFile, customers);
}

// Where the folder keeps no locks and a mount writes a page at a time, four programs capture at
// once, two of them leaving the amount empty: their writes are split where the file's offset
// reaches a multiple of 128 bytes, with a pause between the pieces in which the other programs'
// writes land, so that nearly every write lands in pieces among others'. Every field of every
// record told reads its own value alone, by every reader, and no number is told twice.
TEST_F(Capture, ProgramsWhoseWritesAMountSplitsAreToldOnlyRecordsThatReadTheirOwnValues) {
  constexpr int kEach = 60;
  std::map<int64_t, Values> told;
  int refused = 0;
  for (const auto& [name, lines] :
       CaptureAtOnce(linkedDatabaseFolder, {"A", "B", "C", "D"}, kEach,
                     "--no-locks --split-writes 128 300",
                     {{"C", "--empty-amounts"}, {"D", "--empty-amounts"}})) {
    for (const std::string& line : lines) {
      const auto [record, customer] = CapturedLine(line);
      if (record == 0) {
        ++refused;
        continue;
      }
      const bool noAmount = customer.back() == '-';
      const std::string number = customer.substr(1, customer.size() - (noAmount ? 2 : 1));
      Values values = {{"Cliente", customer}, {"Importe", number}, {"Pagado", "1"}};
      if (noAmount) values.erase(values.begin() + 1);
      EXPECT_TRUE(told.emplace(record, values).second) << "record " << record << " told twice";
    }
  }
  EXPECT_EQ(told.size() + refused, static_cast<size_t>(4 * kEach));
  programFolder = linkedDatabaseFolder.substr(0, linkedDatabaseFolder.size() - 8);
  templateDatabaseName = "Pedidos";
  for (const auto& [record, values] : told) {
    for (const char* field : {"Cliente", "Importe", "Pagado"}) {
      std::string value = kNoData;
      for (const auto& [name, v] : values)
        if (name == field) value = v;
      EXPECT_EQ(ReadRecordFieldValue(field, record), value) << record << " " << field;
      templateCellCursor = 1;
      EXPECT_EQ(ReadTemplateFieldValue(field, record), value) << record << " " << field;
    }
  }
}

// A value file that cannot be written says why as any write does, before any lock is asked for,
// and nothing is written.
TEST_F(Capture, AValueFileThatCannotBeWrittenSaysWhy) {
  FillOrder("Eva", "8", 1);
  using files::testing::Step;
  ASSERT_EQ(files::DeleteFile(valueFile), 0);
  {
    // A missing value file on a read-only disk.
    files::testing::FailureScope readOnlyDisk(Step::Create, EROFS);
    files::testing::ArmFailure(Step::Lock, EIO);
    EXPECT_EQ(CaptureAnsweringYes(),
              "No se ha podido escribir en la base de datos, no se ha grabado el formulario "
              "...\r\nErr: 30 El disco es de solo lectura");
    EXPECT_EQ(files::testing::FailuresFired(), 1);  // the lock was never asked for
  }
  EXPECT_FALSE(files::FileExists(valueFile));

  // A read-only folder, and a read-only file in it, where permissions hold (not for root).
  namespace fs = std::filesystem;
  const fs::perms readOnly = fs::perms::owner_read | fs::perms::owner_exec |
                             fs::perms::group_read | fs::perms::group_exec |
                             fs::perms::others_read | fs::perms::others_exec;
  const std::string folder = linkedDatabaseFolder;
  fs::permissions(folder, readOnly);
  const bool permissionsHold = !std::ofstream(folder + "probe");
  if (permissionsHold) {
    EXPECT_EQ(CaptureAnsweringYes(), NotWritten(EACCES));
    EXPECT_FALSE(files::FileExists(valueFile));
    fs::permissions(folder, fs::perms::owner_all);
    testfiles::WriteRaw(valueFile, before);
    fs::permissions(valueFile, fs::perms::owner_read | fs::perms::group_read |
                                   fs::perms::others_read);
    fs::permissions(folder, readOnly);
    EXPECT_EQ(CaptureAnsweringYes(), NotWritten(EACCES));
    EXPECT_EQ(testfiles::ReadRaw(valueFile), before);
  }
  fs::permissions(folder, fs::perms::owner_all);
}

TEST_F(Capture, AnyOtherFailureOfTheLockWritesNothingAndSaysWhy) {
  FillOrder("Eva", "8", 1);
  struct Case {
    int errnum;
    const char* why;
  };
  for (const Case& c : {Case{EIO, "Err: 5 Error de entrada/salida"},
                        Case{ENOMEM, "Err: 12 No hay memoria suficiente"}}) {
    files::testing::FailureScope failing(files::testing::Step::Lock, c.errnum);
    EXPECT_EQ(CaptureAnsweringYes(),
              std::string("No se ha podido bloquear la base de datos, no se ha grabado el "
                          "formulario ...\r\n") +
                  c.why);
    EXPECT_EQ(testfiles::ReadRaw(valueFile), before);
  }
  EXPECT_EQ(CaptureAnsweringYes(), "El formulario ha sido grabado ...\r\nN\xFAmero de Registro 3");
}

TEST_F(Capture, RunningOutOfMemoryWritesNothingAndSaysSo) {
  FillOrder("Eva", "8", 1);
  valueScanStep = [] { throw std::bad_alloc(); };
  EXPECT_EQ(CaptureAnsweringYes(), "No hay memoria suficiente, no se ha grabado el formulario ...");
  EXPECT_EQ(testfiles::ReadRaw(valueFile), before);
  // Nothing stays locked or busy: the next capture writes.
  valueScanStep = nullptr;
  EXPECT_EQ(CaptureAnsweringYes(), "El formulario ha sido grabado ...\r\nN\xFAmero de Registro 3");
  EXPECT_EQ(ReadRecordFieldValue("Cliente", 3), "Eva");
}

TEST_F(Capture, TheCommandAsksAndReports) {
  FillOrder("Eva", "8", 1);
  ui::testing::AnswerMessageBox(ui::Answer::No);
  CaptureFormData();
  EXPECT_EQ(testfiles::ReadRaw(valueFile), before);

  ui::testing::AnswerMessageBox(ui::Answer::Yes);
  CaptureFormData();
  EXPECT_EQ(ReadRecordFieldValue("Cliente", 3), "Eva");

  linkedDatabaseFolder.clear();
  CaptureFormData();
  const auto& shown = ui::testing::MessagesShown();
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_EQ(shown[0].text.substr(0, 34), "Estos son los datos capturados ...");
  EXPECT_EQ(shown[2].text, "El formulario ha sido grabado ...\r\nN\xFAmero de Registro 3");
  EXPECT_EQ(shown[3].text, "No hay una base de datos vinculada correctamente ...");
  for (const auto& s : shown) EXPECT_EQ(s.title, "Vozurivudoz");

  // While another scan runs the command does nothing.
  ValueScanGuard otherScan;
  CaptureFormData();
  EXPECT_EQ(ui::testing::MessagesShown().size(), 4u);
}

}  // namespace
