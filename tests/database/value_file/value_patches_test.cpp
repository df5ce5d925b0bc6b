#include "database/value_file/value_patches.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "database/database_files.h"
#include "database/records.h"
#include "database/value_file/kept_orders.h"
#include "tests/database/database_test.h"
#include "tests/database/value_file/copy_layouts.h"
#include "tests/database/value_file_model.h"
#include "tests/support/test_env.h"
#include "tests/support/test_files.h"

namespace {

using Values = std::vector<std::pair<std::string, std::string>>;
constexpr int64_t kCell = 54;

// The cells of a record of the order fixture's fields, in field order, as a desk writes them.
std::string Cells(const Values& values, int64_t record) {
  std::string cells;
  for (const char* field : {"Cliente", "Importe", "Pagado"})
    for (const auto& [name, value] : values)
      if (name == field) cells += databasetest::OrderValueCells(field, value, record);
  return cells;
}

const Values kAna = {{"Cliente", "Ana"}, {"Importe", "5"}, {"Pagado", "1"}};
const Values kLuz = {{"Cliente", "Luz"}, {"Importe", "9"}, {"Pagado", "0"}};
const Values kEva = {{"Cliente", "Eva"}, {"Importe", "777"}, {"Pagado", "1"}};
const Values kYyy = {{"Cliente", "YYY"}, {"Pagado", "0"}};  // no amount for a copy to lend
const Values kFva = {{"Cliente", "Fva"}, {"Importe", "777"}, {"Pagado", "1"}};  // alike but one byte

// Records 1 and 2, before the count.
const std::string kBefore = Cells(kAna, 1) + Cells(kLuz, 2);

// Where a value file's bytes after the count came from, in file order: this desk's copy (its
// pieces), another desk's bytes, which stay, or another desk's copy of the same number that
// cannot have been told and holds bytes alike this desk's, which may be made unreadable too.
struct Part {
  std::string bytes;
  enum Whose { mine, other, alike } whose = other;
};
Part Mine(std::string bytes) { return {std::move(bytes), Part::mine}; }
Part Other(std::string bytes) { return {std::move(bytes), Part::other}; }
Part Alike(std::string bytes) { return {std::move(bytes), Part::alike}; }

// The value file's bytes after `edits`.
std::string Edited(std::string file, const std::vector<CopyEdit>& edits) {
  for (const CopyEdit& e : edits) {
    EXPECT_LE(e.at + static_cast<int64_t>(e.bytes.size()), static_cast<int64_t>(file.size()));
    file.replace(static_cast<size_t>(e.at), e.bytes.size(), e.bytes);
  }
  return file;
}

// The records of a value file as every reader reads them (the readers and the scan apart from
// them) are those told, with records 1 and 2, and no other reads a value.
void ExpectRecordsRead(const std::string& bytes, const std::map<int64_t, Values>& told) {
  const std::string path = testenv::NewFolder("patches") + "Pedidos.zbd";
  testfiles::WriteRaw(path, bytes);
  ForgetValueFileOrders();
  std::map<int64_t, Values> expected = told;
  expected[1] = kAna;
  expected[2] = kLuz;
  const std::vector<valuemodel::Cell> cells = valuemodel::CellsOf(bytes);
  const std::vector<int64_t> records = valuemodel::RecordsRead(cells);
  const int64_t count = CountValueFileRecords(path);
  EXPECT_EQ(count, valuemodel::RecordCount(records));
  EXPECT_GE(count, expected.rbegin()->first);
  for (int64_t r = 1; r <= count; ++r) {
    const Values values = expected.count(r) > 0 ? expected[r] : Values{};
    EXPECT_EQ(ReadRecordValues(path, r), values) << r;
    for (const char* field : {"Cliente", "Importe", "Pagado"}) {
      std::string value;
      for (const auto& [name, v] : values)
        if (name == field) value = v;
      EXPECT_EQ(valuemodel::ValueOf(cells, records, field, r), value) << r << " " << field;
    }
  }
}

// Copies that did not land as told, laid out after the count: the writes that make this desk's
// copy (of record 3 unless said) unreadable touch none of the other desks' bytes, and leave the
// records told alone reading values. Where another desk's copy is there too and is not told, its
// own writes are made after this desk's.
TEST(CopyEdits, EveryPartOfACopyThisDeskFindsIsMadeUnreadable) {
  const std::string eva = Cells(kEva, 3);
  const std::string part = eva.substr(0, 20);  // a part of its first cell
  // Another desk's padding of that part, as a whole cell of record 2 that ends no value.
  const std::string padded = PaddedCell(part, kBefore.substr(kBefore.size() - kCell), 3);
  struct Case {
    const char* what;
    std::vector<Part> parts;
    CopyLanding landing;  // countedAt is the end of the records before
    std::map<int64_t, Values> told;
    int64_t otherCopy = -1;  // where another desk's copy that is not told lies in the file
    Values otherValues = {};  // and of what
  };
  const auto at = [](size_t offset) { return static_cast<int64_t>(kBefore.size() + offset); };
  const Case cases[] = {
      {"landed whole on the cells", {Mine(eva)}, {0, at(0), false}, {}},
      {"landed whole off the cells, after another desk's part of a cell",
       {Other(Cells(kYyy, 3).substr(0, 30)), Mine(eva)}, {0, at(30), false}, {}},
      {"landed, then another desk wrote its record over the first cells",
       {Other(Cells(kYyy, 3)), Mine(eva.substr(Cells(kYyy, 3).size()))}, {0, at(0), false},
       {{3, kYyy}}},
      {"twice, the first maybe told", {Other(eva), Mine(eva)}, {0, -1, true}, {{3, kEva}}},
      {"twice, after another desk's record of the number",
       {Other(Cells(kYyy, 3)), Alike(eva), Mine(eva)}, {0, -1, true}, {{3, kYyy}}},
      {"in two pieces on the cells, another desk's record told between",
       {Mine(eva.substr(0, 108)), Other(Cells(kYyy, 4)), Mine(eva.substr(108))}, {}, {{4, kYyy}}},
      {"in two pieces, another desk's record alike but its first character between",
       {Mine(eva.substr(0, 108)), Other(Cells(kFva, 4)), Mine(eva.substr(108))}, {}, {{4, kFva}}},
      {"in two pieces, another desk's copy of the number between, off the cells",
       {Mine(eva.substr(0, 100)), Alike(Cells(kYyy, 3)), Mine(eva.substr(100))}, {}, {},
       at(100), kYyy},
      {"in two pieces, another desk's copy alike but its first character between",
       {Mine(eva.substr(0, 100)), Alike(Cells(kFva, 3)), Mine(eva.substr(100))}, {}, {},
       at(100), kFva},
      {"in two pieces, the first a part another desk padded before its record",
       {Mine(part), Other(padded.substr(part.size())), Other(Cells(kYyy, 3)), Mine(eva.substr(20))},
       {}, {{3, kYyy}}},
      {"in three pieces, the pieces of another desk's copy of the number between",
       {Mine(eva.substr(0, 10)), Alike(Cells(kYyy, 3).substr(0, 60)), Mine(eva.substr(10, 200)),
        Alike(Cells(kYyy, 3).substr(60)), Mine(eva.substr(210))},
       {}, {}},
      {"in two pieces, another desk's record of the next number between, off the cells",
       {Mine(eva.substr(0, 100)), Other(Cells(kYyy, 4)), Mine(eva.substr(100))}, {}, {}},
      {"in two pieces, after another desk's copy of the number and a copy told after it (its "
       "desk counted wrong)",
       {Other(Cells(kYyy, 3)), Other(Cells(kLuz, 5).substr(0, 54)),
        Other(Cells({{"Cliente", "Zoe"}, {"Importe", "4"}}, 3)),
        Mine(eva.substr(0, 150)), Other(Cells(kLuz, 5).substr(0, 40)), Mine(eva.substr(150))},
       {}, {{3, {{"Cliente", "YYY"}, {"Pagado", "0"}, {"Importe", "4"}}}}},
      {"in two pieces after another desk's record of the number, alike in its first cells",
       {Other(Cells({{"Cliente", "Eva"}, {"Pagado", "0"}}, 3)), Mine(eva.substr(0, 150)),
        Other(Cells(kLuz, 5).substr(0, 40)), Mine(eva.substr(150))},
       {}, {{3, {{"Cliente", "Eva"}, {"Pagado", "0"}}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string file = kBefore;
    for (const Part& p : c.parts) file += p.bytes;
    CopyLanding landing = c.landing;
    landing.countedAt = static_cast<int64_t>(kBefore.size());
    const int64_t aroundAt = landing.countedAt - kCell;
    const std::vector<CopyEdit> edits = EditsMakingCopyUnreadable(
        std::string_view(file).substr(static_cast<size_t>(aroundAt)), aroundAt, eva, 3, landing);
    std::string edited = Edited(file, edits);
    // The other desks' bytes stay as they were, but for a padding of a part of the copy.
    size_t offset = kBefore.size();
    for (const Part& p : c.parts) {
      if (p.whose == Part::other && p.bytes != padded.substr(part.size())) {
        EXPECT_EQ(edited.substr(offset, p.bytes.size()), p.bytes) << offset;
      }
      offset += p.bytes.size();
    }
    EXPECT_EQ(edited.substr(0, kBefore.size()), kBefore);
    if (c.otherCopy >= 0) {
      // The other desk makes its copy, found once where it landed, unreadable in turn.
      CopyLanding its = {landing.countedAt, c.otherCopy, false};
      edited = Edited(edited, EditsMakingCopyUnreadable(
                                  std::string_view(edited).substr(static_cast<size_t>(aroundAt)),
                                  aroundAt, Cells(c.otherValues, 3), 3, its));
    }
    ExpectRecordsRead(edited, c.told);
  }
}

// A copy marked as a capture marks it, its pieces among another desk's copy of the same number
// that carries a mark of its own and a cell alike (Pagado "1") in every byte a reader reads. The
// pieces are proved this desk's by the mark and made unreadable wherever they stand, also where
// they and the other desk's cells read as one run of cells of the number that may be a copy
// another desk was told; the other desk's bytes stay as they were. Where the other desk was told
// nothing, it makes its copy unreadable in turn, and no record after 2 reads a value.
TEST(CopyEdits, AMarkedCopyIsToldFromAnotherDesksCopyWhereverItsPiecesWent) {
  const std::string mine(kCopyMarkBytes, '\x3C'), others(kCopyMarkBytes, '\xC3');
  const auto marked = [](std::string cells, const std::string& mark) {
    MarkCopy(cells, mark);
    return cells;
  };
  const std::string eva = marked(Cells(kEva, 3), mine);
  const Values kYy = {{"Cliente", "YY"}, {"Importe", "5"}, {"Pagado", "1"}};
  const std::string yy = marked(Cells(kYy, 3), others);
  const auto at = [](size_t offset) { return static_cast<int64_t>(kBefore.size() + offset); };
  struct Case {
    const char* what;
    std::vector<Part> parts;
    std::map<int64_t, Values> told;
    CopyLanding other;  // where the other desk's copy went, where its desk was told nothing
  };
  const Case cases[] = {
      {"in two pieces on the cells, the other desk's copy whole between",
       {Mine(eva.substr(0, 216)), Alike(yy), Mine(eva.substr(216))}, {}, {0, at(216), false, true}},
      {"in two pieces on the cells, the other desk's copy in two pieces around the second",
       {Mine(eva.substr(0, 162)), Alike(yy.substr(0, 108)), Mine(eva.substr(162)),
        Alike(yy.substr(108))},
       {}, {0, -1, false, true}},
      {"in two pieces off the cells, the other desk's copy whole between",
       {Mine(eva.substr(0, 100)), Alike(yy), Mine(eva.substr(100))}, {}, {0, at(100), false, true}},
      {"in two pieces after the other desk's copy, told, and another record",
       {Other(yy), Mine(eva.substr(0, 216)), Other(Cells(kLuz, 4)), Mine(eva.substr(216))},
       {{3, kYy}, {4, kLuz}}, {0, -1, false, false}},
      {"whole, after the other desk's copy of the same values, told",
       {Other(marked(Cells(kEva, 3), others)), Mine(eva)}, {{3, kEva}}, {0, -1, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string file = kBefore;
    for (const Part& p : c.parts) file += p.bytes;
    const auto countedAt = static_cast<int64_t>(kBefore.size());
    const int64_t aroundAt = countedAt - kCell;
    // Where this desk's copy stands whole, it is found there once.
    const size_t whole = file.find(eva);
    const CopyLanding landing = {countedAt, whole == std::string::npos ? -1 : static_cast<int64_t>(whole),
                                 false, true};
    std::string edited = Edited(
        file, EditsMakingCopyUnreadable(std::string_view(file).substr(static_cast<size_t>(aroundAt)),
                                        aroundAt, eva, 3, landing));
    size_t offset = kBefore.size();
    for (const Part& p : c.parts) {
      const std::string now = edited.substr(offset, p.bytes.size());
      if (p.whose == Part::mine) {
        for (size_t k = 0; k < p.bytes.size(); ++k) {
          const size_t inCell = (offset + k) % kCell;
          if (inCell >= 5 && inCell < 36) {
            EXPECT_EQ(now[k], '\x7F') << offset + k;
          }
        }
      } else {
        EXPECT_EQ(now, p.bytes) << offset;
      }
      offset += p.bytes.size();
    }
    if (c.told.count(3) == 0) {
      CopyLanding its = c.other;
      its.countedAt = countedAt;
      edited = Edited(edited, EditsMakingCopyUnreadable(
                                  std::string_view(edited).substr(static_cast<size_t>(aroundAt)),
                                  aroundAt, yy, 3, its));
    }
    ExpectRecordsRead(edited, c.told);
  }
}

// Another desk's record told under the copy's number, alike in every byte to the first cells of
// this desk's copy, or holding cells alike some of its cells, before the copy's pieces: it keeps
// its values, whether the copies carry marks of their own or not (names that leave no room).
TEST(CopyEdits, ARecordToldUnderTheNumberAlikeAPieceOfTheCopyKeepsItsValues) {
  const Values eva = {{"Cliente", "Eva"}};
  const Values yyy777 = {{"Cliente", "YYY"}, {"Importe", "777"}, {"Pagado", "1"}};
  const Values amount778 = {{"Importe", "778"}, {"Pagado", "1"}};
  struct Case {
    const char* what;
    Values told;  // the other desk's record 3
    Values mine;  // this desk's copy, in two pieces around record 5
  };
  const Case cases[] = {
      {"the record told is the copy's first value", eva, kEva},
      {"the record told holds cells alike the copy's first and last", yyy777, amount778},
  };
  for (const bool withMarks : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (withMarks ? ", marked" : ""));
      const auto mark = [&](std::string cells, char byte) {
        if (withMarks) MarkCopy(cells, std::string(kCopyMarkBytes, byte));
        return cells;
      };
      const std::string told = mark(Cells(c.told, 3), '\xC3');
      const std::string mine = mark(Cells(c.mine, 3), '\x3C');
      const std::string luz = mark(Cells(kLuz, 4), '\x11'), yyy = mark(Cells(kYyy, 5), '\x22');
      const std::string file = kBefore + told + luz + mine.substr(0, 108) + yyy + mine.substr(108);
      const auto countedAt = static_cast<int64_t>(kBefore.size());
      const int64_t aroundAt = countedAt - kCell;
      const std::string edited = Edited(
          file, EditsMakingCopyUnreadable(std::string_view(file).substr(static_cast<size_t>(aroundAt)),
                                          aroundAt, mine, 3, {countedAt, -1, false, withMarks}));
      EXPECT_EQ(edited.substr(kBefore.size(), told.size() + luz.size()), told + luz);
      ExpectRecordsRead(edited, {{3, c.told}, {4, kLuz}, {5, kYyy}});
    }
  }
}

// Where the fields' names leave no room for a mark, or a piece holds too few of the mark's
// bytes to prove it, a marked copy is made unreadable as a copy without a mark is.
TEST(CopyEdits, AMarkThatProvesNothingChangesNothing) {
  const std::string full = "Cliente que ha hecho el pedido";  // 30 characters: no room
  std::string copy;
  for (const char c : std::string("Ana"))
    copy += EncodeValueCell(static_cast<uint8_t>(c), 5, full, 3, 20, 11, 3, c == 'a' ? 1 : 0);
  copy += EncodeValueCell('1', 7, "Pagado", 4, 1, 13, 3, 1);
  std::string marked = copy;
  MarkCopy(marked, std::string(kCopyMarkBytes, '\x3C'));
  std::string other = EncodeValueCell('1', 7, "Pagado", 4, 1, 13, 3, 1);
  MarkCopy(other, std::string(kCopyMarkBytes, '\xC3'));
  const std::string pieces[][3] = {
      // Only its last cell carries a mark, and only in its second piece.
      {marked.substr(0, 170), other, marked.substr(170)},
      // The mark of the last cell split among the pieces, fewer than proves it on either side.
      {marked.substr(0, 3 * kCell + 20), other, marked.substr(3 * kCell + 20)},
  };
  for (const auto& [first, between, second] : pieces) {
    const std::string file = kBefore + first + between + second;
    const auto countedAt = static_cast<int64_t>(kBefore.size());
    const std::string_view around = std::string_view(file).substr(kBefore.size() - kCell);
    const std::vector<CopyEdit> withMark =
        EditsMakingCopyUnreadable(around, countedAt - kCell, marked, 3, {countedAt, -1, false, true});
    EXPECT_EQ(withMark, EditsMakingCopyUnreadable(around, countedAt - kCell, marked, 3,
                                                  {countedAt, -1, false, false}));
  }
}

// Layouts of a marked copy of record 3 in pieces among other desks' records, where the edits
// once changed a record another desk was told (copy_layouts.h: the length of each field's name,
// the copy's values and mark, where it is split, then the other desks' records: number, values,
// mark, before which piece, and the bytes of it that landed there where not all of it did). Each
// such record reads after the edits as its desk wrote it.
TEST(CopyEdits, NoRecordAnotherDeskWasToldReadsOtherwiseAfterTheEdits) {
  using copylayouts::Plan;
  const struct {
    const char* what;
    Plan plan;
  } cases[] = {
      // Each edit in the last-character mark's bytes of a cell made of pieces off the cells
      // wrote 0, and its other bytes were 1, 0, 0: the cell ended the told record's value.
      {"a piece of another copy of record 4 ends in its last cell, this copy whole after it",
       {{4, 14, 15}, {"Fva", "", "1"}, 180189079, {},
        {{3, {"fva", "", "1"}, 867775692, 0}, {4, {"Ev", "5", ""}, 460585000, 0},
         {4, {"FvA", "", "1"}, 170710291, 0, 0, 214}}}},
      {"a piece of 6 bytes between record 4 and a piece of another copy of it",
       {{4, 4, 8}, {"", "77", ""}, 672449903, {54, 60},
        {{3, {"", "77", ""}, 298906166, 0}, {4, {"E", "9", ""}, 154813822, 1},
         {4, {"Ana", "5", "1"}, 996345535, 1, 108, 268}}}},
      // Another desk's cell alike the copy's first up to the name's zero byte, after a first
      // piece shorter than that and a middle piece of 50 bytes, was taken for the first piece:
      // the middle piece was missed, and the edits made it end a value of record 3.
      {"a first piece of 2 bytes, a middle of 50, then record 4 alike the first cell",
       {{11, 8, 8}, {"E", "5", "0"}, 1034166848, {2, 52},
        {{3, {"", "5", "1"}, 803868268, 0}, {3, {"e", "5", "0"}, 958616210, 1},
         {4, {"E", "9", "0"}, 346, 2}}}},
      {"a first piece of 1 byte, a middle of 50, then copies of record 3 alike the first cell",
       {{5, 7, 8}, {"", "9", ""}, 754548960, {1, 51},
        {{3, {"E", "", "1"}, 729092730, 0}, {4, {"", "8", ""}, 258677863, 1},
         {3, {"", "9", ""}, 550440419, 2}, {3, {"E", "5", ""}, 601666188, 2},
         {5, {"", "9", ""}, 188, 2}}}},
      // A cell made of other desks' pieces and a middle piece of 50 bytes, read as record 4 as
      // its neighbours give it (its number is none its place can hold), was numbered 2 as it was
      // made unreadable: record 4's value went on from the cell of record 4 before it.
      {"a middle piece of 50 bytes after pieces of other copies of record 4",
       {{7, 13, 8}, {"", "5", ""}, 1068490921, {3, 53},
        {{3, {"Fva", "5", "1"}, 275778680, 0}, {4, {"", "5", ""}, 481234877, 1, 3, 51},
         {4, {"", "4", ""}, 916732721, 1, 20, 27}, {4, {"", "9", ""}, 201, 2}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(copylayouts::Check(c.plan), "");
  }
}

// The same in random layouts (copylayouts::RandomPlan), 50,000 of them from a fixed seed: a
// marked copy split into up to four pieces (at cells' edges, a few bytes from them, pieces
// shorter than a cell, anywhere) among up to four other desks' records or pieces of them, of its
// number or the next ones, forms alike or not. The fields' names have 4 to 15 characters, which
// leave the mark the 15 bytes a cell that proves it alone holds; with longer ones the mark of a
// cell proves nothing, and a record told alike this copy may lose values (docs/value-file.md,
// step 7).
TEST(CopyEdits, NoRecordAnotherDeskWasToldReadsOtherwiseInRandomLayouts) {
  std::mt19937 random(4343);
  const copylayouts::Choose choose = [&](uint32_t n) { return static_cast<uint32_t>(random() % n); };
  for (int layout = 0; layout < 50000; ++layout) {
    const copylayouts::Plan plan = copylayouts::RandomPlan(choose, 4, 15);
    ASSERT_EQ(copylayouts::Check(plan), "") << layout << ": " << copylayouts::Describe(plan);
  }
}

// Nothing of the copy there, or nothing around: nothing to write. Edits come in file order, one
// for a copy that landed whole on the cells, and leave every byte the readers do not read as it
// was written.
TEST(CopyEdits, AWholeCopyOnTheCellsIsOneWrite) {
  const std::string eva = Cells(kEva, 3);
  const auto countedAt = static_cast<int64_t>(kBefore.size());
  EXPECT_TRUE(EditsMakingCopyUnreadable(kBefore, 0, eva, 3, {countedAt, -1, false}).empty());
  EXPECT_TRUE(EditsMakingCopyUnreadable("", countedAt, eva, 3, {countedAt, -1, false}).empty());
  EXPECT_TRUE(EditsMakingCopyUnreadable(kBefore + eva, 0, "", 3, {countedAt, -1, false}).empty());
  const std::vector<CopyEdit> edits =
      EditsMakingCopyUnreadable(kBefore + eva, 0, eva, 3, {countedAt, countedAt, false});
  ASSERT_EQ(edits.size(), 1u);
  EXPECT_EQ(edits[0].at, countedAt);
  ASSERT_EQ(edits[0].bytes.size(), eva.size());
  for (size_t cell = 0; cell < eva.size(); cell += kCell) {
    const std::string made = edits[0].bytes.substr(cell, kCell);
    const ValueCell read = DecodeValueCell(made);
    EXPECT_EQ(read.fieldName.size(), 31u);
    EXPECT_EQ(read.recordNumber, 3);
    EXPECT_EQ(read.lastCharacter, 0);
    EXPECT_EQ(read.character, static_cast<uint8_t>(eva[cell + 4]));
    EXPECT_EQ(made.substr(36, 4), eva.substr(cell + 36, 4));
  }
}

}  // namespace
