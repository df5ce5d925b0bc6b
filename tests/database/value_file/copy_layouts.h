// Layouts of a value file after a capture's count where this desk's copy of record 3 landed in
// pieces among other desks' records (another desk's copy of the same number among them, forms
// alike or not), as a mount that splits writes lands them; and the check that the writes making
// the copy unreadable change no record another desk may have been told, read by the independent
// model of the readers (tests/database/value_file_model.h). Shared by the property test and the
// value_patches fuzz target.
#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "database/database_files.h"
#include "database/records.h"
#include "database/value_file/value_cell_bytes.h"
#include "database/value_file/value_patches.h"
#include "tests/database/value_file_model.h"

namespace copylayouts {

constexpr int64_t kCell = kZbdEntryLength;
constexpr int64_t kRecord = 3;  // the copy's number
constexpr size_t kFields = 3;

// A record's values, field by field ("" for an empty one).
using Form = std::array<std::string, kFields>;

// Another desk's record: its number, its values, the seed of its mark, before which piece of
// this desk's copy it stands (one past the last: after it), and, where only a piece of it landed there
// (its other pieces elsewhere, or nowhere yet), the bytes of its cells that did.
struct OtherRecord {
  int64_t record = kRecord;
  Form form;
  uint32_t mark = 0;
  size_t slot = 0;
  size_t from = 0, to = 0;  // all of it where to is 0
};

// A layout: the length of each field's name, this desk's copy (its values and the seed of its
// mark), where the copy is split (bytes from its start, ascending), and the other desks' records
// in file order.
struct Plan {
  std::array<size_t, kFields> nameLengths = {7, 7, 6};
  Form mine;
  uint32_t mark = 0;
  std::vector<size_t> splits;
  std::vector<OtherRecord> others;
};

// The name of field `f`, `length` characters, told apart from the others by its first.
inline std::string FieldName(size_t f, size_t length) {
  static const std::string rest = "abcdefghijklmnopqrstuvwxyz0123";
  return std::string(1, "CIP"[f]) + rest.substr(0, length - 1);
}

// A mark's bytes from its seed.
inline std::string MarkOf(uint32_t seed) {
  std::string mark(kCopyMarkBytes, '\0');
  uint32_t state = seed * 2654435761u + 1;
  for (char& b : mark) {
    state = state * 1103515245u + 12345u;
    b = static_cast<char>(state >> 23);
  }
  return mark;
}

// A record's cells as a capture writes them, marked.
inline std::string CellsOf(const Plan& plan, const Form& form, int64_t record, uint32_t mark) {
  static const int32_t kinds[] = {5, 6, 7};
  static const int16_t types[] = {3, 1, 4}, lengths[] = {20, 10, 1}, spares[] = {11, 12, 13};
  std::string cells;
  for (size_t f = 0; f < kFields; ++f)
    for (size_t k = 0; k < form[f].size(); ++k)
      cells += EncodeValueCell(static_cast<uint8_t>(form[f][k]), kinds[f],
                               FieldName(f, plan.nameLengths[f]), types[f], lengths[f], spares[f],
                               record, k + 1 == form[f].size() ? 1 : 0);
  MarkCopy(cells, MarkOf(mark));
  return cells;
}

// The value file so laid out, and what this desk knows of it.
struct Layout {
  std::string file;
  std::string copy;
  CopyLanding landing;
  // Every record of another desk's, with where it stands: records 1 and 2 before the count, then
  // the plan's others.
  struct Placed {
    int64_t record;
    Form form;
    int64_t at;
  };
  std::vector<Placed> records;
  // Where each of the plan's other records (or its piece) begins.
  std::vector<int64_t> othersAt;
};

inline const Form kFirst = {"Ana", "5", "1"}, kSecond = {"Luz", "9", "0"};

inline Layout Lay(const Plan& plan) {
  Layout l;
  const std::string first = CellsOf(plan, kFirst, 1, 1);
  l.file = first + CellsOf(plan, kSecond, 2, 2);
  l.records = {{1, kFirst, 0}, {2, kSecond, static_cast<int64_t>(first.size())}};
  l.landing.countedAt = static_cast<int64_t>(l.file.size());
  l.landing.marked = true;
  l.copy = CellsOf(plan, plan.mine, kRecord, plan.mark);
  size_t from = 0;
  for (size_t slot = 0; slot <= plan.splits.size() + 1; ++slot) {
    for (const OtherRecord& o : plan.others)
      if (o.slot == slot) {
        const std::string cells = CellsOf(plan, o.form, o.record, o.mark);
        l.othersAt.push_back(static_cast<int64_t>(l.file.size()));
        if (o.to == 0) l.records.push_back({o.record, o.form, static_cast<int64_t>(l.file.size())});
        l.file += o.to == 0 ? cells : cells.substr(o.from, o.to - o.from);
      }
    if (slot > plan.splits.size()) break;
    const size_t to = slot < plan.splits.size() ? plan.splits[slot] : l.copy.size();
    l.file += l.copy.substr(from, to - from);
    from = to;
  }
  // Where the copy stands whole after the count, as the capture finds it.
  int copies = 0;
  for (size_t at = l.file.find(l.copy, static_cast<size_t>(l.landing.countedAt));
       at != std::string::npos; at = l.file.find(l.copy, at + 1)) {
    if (++copies == 1) l.landing.at = static_cast<int64_t>(at);
  }
  if (copies != 1) l.landing.at = -1;
  l.landing.twice = copies > 1;
  return l;
}

// A source of choices: a number below `n` (n >= 1) at each call.
using Choose = std::function<uint32_t(uint32_t n)>;

// A layout of random splits of this desk's copy into up to `mostPieces` pieces (at cells' edges
// or anywhere) among up to four other desks' records or pieces of them, numbered as desks that
// counted the file when this one did or later number them, forms alike or not, names from 4
// characters to `longestName`.
inline Plan RandomPlan(const Choose& choose, size_t mostPieces, size_t longestName) {
  static const std::vector<std::string> pools[kFields] = {
      {"", "Ana", "Eva", "YYY", "E", "Ev", "Fva"}, {"", "5", "777", "77", "9"}, {"", "0", "1"}};
  Plan plan;
  const auto randomForm = [&] {
    Form form;
    for (size_t f = 0; f < kFields; ++f)
      form[f] = pools[f][choose(static_cast<uint32_t>(pools[f].size()))];
    return form;
  };
  for (size_t& length : plan.nameLengths)
    length = 4 + choose(static_cast<uint32_t>(longestName - 3));
  plan.mine = randomForm();
  // A copy with a value, and with a byte of its mark: a value in a field whose name leaves it
  // room (shorter than 30 characters). A copy without one is told from another desk's alike by
  // nothing, and may be taken for it (docs/value-file.md, step 7).
  if (plan.mine[0].empty() && plan.mine[1].empty() && plan.mine[2].empty()) plan.mine[2] = "1";
  for (size_t f = 0; f < kFields; ++f)
    if (!plan.mine[f].empty()) {
      plan.nameLengths[f] = std::min(plan.nameLengths[f], valuecell::kNameWidth - 2);
      break;
    }
  plan.mark = choose(1u << 30);
  size_t size = 0;
  for (const std::string& value : plan.mine) size += value.size() * kCell;
  size_t pieces = 1 + choose(static_cast<uint32_t>(std::min(mostPieces, size)));
  // Or a first piece that ends within the first cell's name, a middle one shorter than a cell,
  // and another desk's record after them whose first cell is alike the copy's up to the name's
  // zero byte.
  const bool shortPieces = size > 2 * kCell && mostPieces >= 3 && choose(4) == 0;
  if (shortPieces) {
    const size_t first = 1 + choose(static_cast<uint32_t>(plan.nameLengths[0] + 5));
    plan.splits = {first, first + kCell - 1 - choose(14)};
    pieces = 3;
  }
  // Each split at a cell's edge, a few bytes from one (within a cell's first bytes, its name,
  // or its last-character mark), a piece shorter than a cell after the split before, or
  // anywhere.
  for (size_t tries = 0; plan.splits.size() + 1 < pieces && tries < 64; ++tries) {
    const size_t before = plan.splits.empty() ? 0 : plan.splits.back();
    const size_t edge = kCell * choose(static_cast<uint32_t>(size / kCell + 1));
    const size_t near = choose(12);
    const size_t at =
        std::array<size_t, 5>{edge, edge + near, edge - std::min(edge, near),
                              before + 1 + choose(kCell - 1),
                              1 + choose(static_cast<uint32_t>(size - 1))}[choose(5)];
    if (at > 0 && at < size && std::find(plan.splits.begin(), plan.splits.end(), at) == plan.splits.end())
      plan.splits.push_back(at);
  }
  std::sort(plan.splits.begin(), plan.splits.end());
  const uint32_t others = choose(5);
  for (uint32_t k = 0; k < others; ++k) {
    OtherRecord o;
    switch (choose(3)) {
      case 0:  // alike in every value
        o.form = plan.mine;
        break;
      case 1:  // alike but one character
        o.form = plan.mine;
        for (std::string& value : o.form)
          if (!value.empty()) {
            char& c = value[choose(static_cast<uint32_t>(value.size()))];
            c ^= c >= '0' && c <= '9' ? 0x01 : 0x20;  // 7 and 6, e and E
            break;
          }
        break;
      default:
        o.form = randomForm();
    }
    if (o.form[0].empty() && o.form[1].empty() && o.form[2].empty()) o.form[2] = "1";
    o.mark = choose(1u << 30);
    o.slot = choose(static_cast<uint32_t>(plan.splits.size() + 2));
    const size_t length = CellsOf(plan, o.form, o.record, o.mark).size();
    if (choose(4) == 0) {
      o.from = choose(static_cast<uint32_t>(length));
      o.to = o.from + 1 + choose(static_cast<uint32_t>(length - o.from));
    }
    plan.others.push_back(o);
  }
  if (shortPieces) {
    OtherRecord alike{kRecord, plan.mine, choose(1u << 30), 2};
    alike.form[1] = alike.form[1] == "9" ? "5" : "9";
    plan.others.push_back(alike);
  }
  std::stable_sort(plan.others.begin(), plan.others.end(),
                   [](const OtherRecord& a, const OtherRecord& b) { return a.slot < b.slot; });
  // Each desk's mark is its own (random bytes alike by chance once in 2^64).
  std::vector<uint32_t> marks = {plan.mark};
  for (OtherRecord& o : plan.others) {
    while (std::find(marks.begin(), marks.end(), o.mark) != marks.end()) o.mark = o.mark * 5 + 1;
    marks.push_back(o.mark);
  }
  // A desk numbers its record one past the count it read: as this desk did, or the file as it
  // stood at a later moment before its own write, with whole cells read.
  for (size_t k = 0; k < plan.others.size(); ++k) {
    plan.others[k].record = kRecord;
    if (choose(2) == 0) continue;
    const Layout l = Lay(plan);
    const int64_t cut = l.landing.countedAt +
                        choose(static_cast<uint32_t>(l.othersAt[k] - l.landing.countedAt + 1));
    const std::vector<valuemodel::Cell> cells =
        valuemodel::CellsOf(l.file.substr(0, static_cast<size_t>(cut)));
    plan.others[k].record = valuemodel::RecordCount(valuemodel::RecordsRead(cells)) + 1;
  }
  return plan;
}

// Each record's values, field by field, as the readers read the file.
inline std::vector<Form> RecordsRead(const Plan& plan, const std::string& file) {
  const std::vector<valuemodel::Cell> cells = valuemodel::CellsOf(file);
  const std::vector<int64_t> records = valuemodel::RecordsRead(cells);
  int64_t highest = kRecord + 2;
  for (const int64_t r : records) highest = std::max(highest, r);
  std::vector<Form> read(static_cast<size_t>(highest) + 1);
  for (int64_t r = 1; r <= highest; ++r)
    for (size_t f = 0; f < kFields; ++f)
      read[static_cast<size_t>(r)][f] =
          valuemodel::ValueOf(cells, records, FieldName(f, plan.nameLengths[f]), r);
  return read;
}

// The file after the edits that make this desk's copy unreadable, where they lie within it.
inline std::string Edited(const Layout& l, const std::vector<CopyEdit>& edits) {
  std::string file = l.file;
  for (const CopyEdit& e : edits)
    if (e.at >= 0 && e.at + static_cast<int64_t>(e.bytes.size()) <= static_cast<int64_t>(file.size()))
      file.replace(static_cast<size_t>(e.at), e.bytes.size(), e.bytes);
  return file;
}

// Whether a whole cell of the file from the count to `at` carries `record`: a desk that finds
// one there is told nothing of its copy at `at`, as it may have been read with this cell's.
inline bool CellsCarry(const Layout& l, int64_t at, int64_t record) {
  for (int64_t cell = l.landing.countedAt / kCell * kCell;
       cell < at && cell + kCell <= static_cast<int64_t>(l.file.size()); cell += kCell)
    if (valuemodel::CellsOf(l.file.substr(static_cast<size_t>(cell), kCell))[0].stored == record)
      return true;
  return false;
}

// What is wrong with the file after the edits, "" where nothing is: a record another desk may
// have been told that reads otherwise now, a value more or a value less. Such a record landed in
// one piece on the cells and read as its desk wrote it (as that desk read it back), with no cell
// of its number between the count and its own (the desk of a number after the copy's counted
// later, and finds none).
inline std::string Wrong(const Plan& plan, const Layout& l, const std::string& edited) {
  const std::vector<Form> before = RecordsRead(plan, l.file), after = RecordsRead(plan, edited);
  const auto read = [](const std::vector<Form>& all, int64_t r) {
    return r < static_cast<int64_t>(all.size()) ? all[static_cast<size_t>(r)] : Form{};
  };
  for (const Layout::Placed& p : l.records) {
    if (p.at % kCell != 0 || read(before, p.record) != p.form ||
        (p.record == kRecord && CellsCarry(l, p.at, p.record)))
      continue;
    const Form now = read(after, p.record);
    if (now != p.form)
      return "record " + std::to_string(p.record) + " told {" + p.form[0] + ", " + p.form[1] +
             ", " + p.form[2] + "} reads {" + now[0] + ", " + now[1] + ", " + now[2] + "}";
  }
  return {};
}

// The same, for the edits EditsMakingCopyUnreadable gives, with the file's bytes from the cell
// before the count.
inline std::string Check(const Plan& plan) {
  const Layout l = Lay(plan);
  const int64_t aroundAt = l.landing.countedAt - kCell;
  const std::vector<CopyEdit> edits = EditsMakingCopyUnreadable(
      std::string_view(l.file).substr(static_cast<size_t>(aroundAt)), aroundAt, l.copy, kRecord,
      l.landing);
  return Wrong(plan, l, Edited(l, edits));
}

// A plan as a line of text, to be kept as a case.
inline std::string Describe(const Plan& p) {
  const auto form = [](const Form& f) { return "{\"" + f[0] + "\", \"" + f[1] + "\", \"" + f[2] + "\"}"; };
  std::string text = "{{" + std::to_string(p.nameLengths[0]) + ", " +
                     std::to_string(p.nameLengths[1]) + ", " + std::to_string(p.nameLengths[2]) +
                     "}, " + form(p.mine) + ", " + std::to_string(p.mark) + ", {";
  for (size_t k = 0; k < p.splits.size(); ++k) text += (k ? ", " : "") + std::to_string(p.splits[k]);
  text += "}, {";
  for (size_t k = 0; k < p.others.size(); ++k) {
    const OtherRecord& o = p.others[k];
    text += std::string(k ? ", " : "") + "{" + std::to_string(o.record) + ", " + form(o.form) +
            ", " + std::to_string(o.mark) + ", " + std::to_string(o.slot) +
            (o.to == 0 ? "" : ", " + std::to_string(o.from) + ", " + std::to_string(o.to)) + "}";
  }
  return text + "}}";
}

}  // namespace copylayouts
