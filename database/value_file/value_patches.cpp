#include "database/value_file/value_patches.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <functional>
#include <random>
#include <unordered_map>

#include "database/records.h"
#include "database/value_file/value_cell_bytes.h"
#include "database/value_file/value_order.h"

namespace {

constexpr int64_t kCell = kZbdEntryLength;
constexpr size_t kCharacter = offsetof(ZbdEntry, character);
constexpr size_t kName = offsetof(ZbdEntry, fieldName);
constexpr size_t kNameEnd = kName + valuecell::kNameWidth;
constexpr size_t kRecordNumber = offsetof(ZbdEntry, recordNumber);
constexpr size_t kRecordNumberEnd = kRecordNumber + sizeof(int64_t);
constexpr size_t kLastCharacter = offsetof(ZbdEntry, lastCharacter);

// The byte that fills the name field of a cell made unreadable: a name field without its zero
// byte is longer than any field's name.
constexpr char kUnreadableName = '\x7F';

// The record of a cell padded from its first bytes, where they hold less than its whole number:
// `wanted` where they hold none of it; else the number with those first bytes nearest to it
// among those a cell at `position` may hold (1 to its position).
int64_t PaddedRecord(std::string_view part, int64_t wanted, int64_t position) {
  const size_t held = part.size() > kRecordNumber ? part.size() - kRecordNumber : 0;
  if (held == 0) return wanted;
  const int64_t step = int64_t{1} << (8 * held);
  int64_t low = 0;
  for (size_t b = 0; b < held; ++b)
    low |= static_cast<int64_t>(static_cast<uint8_t>(part[kRecordNumber + b])) << (8 * b);
  const int64_t near = (wanted & ~(step - 1)) | low;
  int64_t best = near;
  for (const int64_t candidate : {near - step, near, near + step}) {
    const bool possible = IsPossibleRecord(candidate, position);
    const bool bestPossible = IsPossibleRecord(best, position);
    if (possible && (!bestPossible || std::llabs(candidate - wanted) < std::llabs(best - wanted)))
      best = candidate;
  }
  return best;
}

// Whether a part of a cell goes on with the value of the whole cell before it: that cell carries
// a field's name (one that ends within its field) and does not end its value, and the part holds
// its character and agrees with that cell in every other byte it holds (the copies of the field's
// definition, the name, the record number), as the next cell of the same value does.
bool GoesOnWith(std::string_view part, std::string_view before) {
  if (before.size() != static_cast<size_t>(kCell) || part.size() <= kCharacter ||
      valuecell::IsLastCharacter(before.data()) ||
      valuecell::StoredName(before.data()).size() == valuecell::kNameWidth)
    return false;
  for (size_t b = 0; b < std::min(part.size(), kLastCharacter); ++b)
    if (b != kCharacter && part[b] != before[b]) return false;
  return true;
}

// What the byte at place `inCell` of a cell becomes in a copy of `record` made unreadable. A cell
// numbered `record` keeps its number. Any other (one made of pieces off the cells, whose number
// is whatever bytes fell there) is numbered one below the copy's: a record its place can hold,
// below the count, so that it begins no record and leaves the count as it is; never the copy's
// own, which no cell before a copy another desk was told under that number carries.
char UnreadableByte(size_t inCell, char byte, int64_t record, bool ofRecord) {
  if (inCell >= kName && inCell < kNameEnd) return kUnreadableName;
  if (inCell >= kRecordNumber && inCell < kRecordNumberEnd)
    return ofRecord ? byte
                    : static_cast<char>(static_cast<uint64_t>(std::max<int64_t>(record - 1, 0)) >>
                                        (8 * (inCell - kRecordNumber)));
  if (inCell >= kLastCharacter) return '\0';
  return byte;
}

// Whether a whole cell at `position` (from 1) is as a writer writes one: its name ends within
// its field, it ends a value or not, and its record could stand there.
bool LooksWritten(const char* cell, int64_t position) {
  const auto last = valuecell::FieldAt<int32_t>(cell, kLastCharacter);
  return (last == 0 || last == 1) && valuecell::StoredName(cell).size() < valuecell::kNameWidth &&
         IsPossibleRecord(valuecell::StoredRecord(cell), position);
}

// Whether a whole cell at `position` (from 1), after the whole cell `before`, is the padding of a
// part of its first bytes, of any length up to `partMost` (the padder may have found fewer than
// those that go on as the copy's).
bool IsPadding(std::string_view cell, size_t partMost, std::string_view before, int64_t position);

// Whether a whole cell at `position` (from 1) is as a capture writes one of a field: as a writer
// writes one, with a name, and, for a field of which the copy `cells` holds a cell too, with the
// same copies of the field's definition.
bool LooksAFieldsCell(const char* cell, int64_t position, std::string_view cells) {
  const std::string_view name = valuecell::StoredName(cell);
  if (!LooksWritten(cell, position) || name.empty()) return false;
  for (size_t at = 0; at + kCell <= cells.size(); at += kCell) {
    const char* own = cells.data() + at;
    if (valuecell::StoredName(own) != name) continue;
    constexpr size_t kKind = offsetof(ZbdEntry, entryKind), kType = offsetof(ZbdEntry, fieldType),
                     kSpare = offsetof(ZbdEntry, spare);
    return std::string_view(cell + kKind, kCharacter - kKind) ==
               std::string_view(own + kKind, kCharacter - kKind) &&
           std::string_view(cell + kType, kRecordNumber - kType) ==
               std::string_view(own + kType, kRecordNumber - kType) &&
           std::string_view(cell + kSpare, kLastCharacter - kSpare) ==
               std::string_view(own + kSpare, kLastCharacter - kSpare);
  }
  return true;
}

// Bytes of `around`, from `from` to `to`, taken for the copy's from its byte `copyFrom` on:
// `landed`, this desk's where the copy landed; otherwise this desk's or alike of another desk's
// copy of the same number. The bytes beside them from `edgeFrom` to `edgeTo` go on as the copy's
// too, but may be bytes of another desk's: they count only where they make a whole cell the
// copy's.
struct Claim {
  int64_t from = 0, to = 0;
  bool landed = false;
  int64_t copyFrom = 0;
  int64_t edgeFrom = 0, edgeTo = 0;
};

// Every place from `from` on where `needle` stands in `hay`.
std::vector<int64_t> FindAll(std::string_view hay, std::string_view needle, int64_t from) {
  std::vector<int64_t> places;
  for (size_t at = hay.find(needle, static_cast<size_t>(from)); at != std::string_view::npos;
       at = hay.find(needle, at + 1))
    places.push_back(static_cast<int64_t>(at));
  return places;
}

// How many pieces of a copy are looked for at the most: far more than a mount splits a write into.
constexpr int kMostPieces = 64;
// How many places of the copy's bytes are taken at the most: far more than desks write alike at
// one moment, and a bound on the work for bytes of any content.
constexpr size_t kMostClaims = 4096;

// The copy's bytes from its byte `copyFrom` on, standing in `around` at `at` as far as they go
// on, and those before that go on as the copy's back to `after` at the most, as an edge.
Claim ClaimAt(std::string_view around, int64_t after, std::string_view cells, int64_t at,
              int64_t copyFrom) {
  const auto size = static_cast<int64_t>(around.size());
  const auto count = static_cast<int64_t>(cells.size());
  Claim c{at, at, false, copyFrom, at, at};
  for (int64_t k = copyFrom; c.to < size && k < count &&
                             around[static_cast<size_t>(c.to)] == cells[static_cast<size_t>(k)];
       ++k)
    ++c.to;
  c.edgeTo = c.to;
  for (int64_t k = copyFrom;
       c.edgeFrom > after && k > 0 &&
       around[static_cast<size_t>(c.edgeFrom - 1)] == cells[static_cast<size_t>(k - 1)];
       --k)
    --c.edgeFrom;
  return c;
}

// The copy's bytes piece after piece in order from `after` on, for a copy that did not land in
// one piece: each piece the longest run of the copy's next bytes that stands there, at its first
// place, as far as it goes, and back as far as the bytes before it go on as the copy's (a piece
// found as long as it goes may have taken the first bytes of the next one for bytes alike of
// another desk's). A byte of the copy that stands nowhere (written over since) is passed over.
// Another desk that numbered its copy alike may have made part of this one unreadable already
// (bytes alike its own), so that the pieces found in order miss some: every cell-long stretch
// of the copy from each of its bytes kWindowStep apart is looked for too, at every place it
// stands.
constexpr int64_t kWindowStep = 18;
void AddPieces(std::string_view around, int64_t after, std::string_view cells,
               std::vector<Claim>& claims) {
  size_t next = 0;
  int64_t from = after;
  for (int pieces = 0; next < cells.size() && pieces < kMostPieces; ++pieces) {
    // The longest that stands lies between `stands` and `fails`.
    size_t stands = 0, fails = cells.size() - next + 1;
    while (fails - stands > 1) {
      const size_t length = stands + (fails - stands) / 2;
      if (around.find(cells.substr(next, length), static_cast<size_t>(from)) !=
          std::string_view::npos)
        stands = length;
      else
        fails = length;
    }
    if (stands == 0) {
      ++next;
      continue;
    }
    const auto at =
        static_cast<int64_t>(around.find(cells.substr(next, stands), static_cast<size_t>(from)));
    claims.push_back(ClaimAt(around, after, cells, at, static_cast<int64_t>(next)));
    from = at + static_cast<int64_t>(stands);
    next += stands;
  }
  const auto count = static_cast<int64_t>(cells.size());
  // The claims by where the copy they take bytes of would begin.
  std::unordered_map<int64_t, std::vector<size_t>> byCopy;
  for (size_t i = 0; i < claims.size(); ++i)
    byCopy[claims[i].from - claims[i].copyFrom].push_back(i);
  const auto lookFor = [&](int64_t k, int64_t length) {
    const std::string_view stretch =
        cells.substr(static_cast<size_t>(k), static_cast<size_t>(length));
    for (size_t at = around.find(stretch, static_cast<size_t>(after));
         at != std::string_view::npos && claims.size() < kMostClaims;
         at = around.find(stretch, at + 1)) {
      // A place a claim holds already, as the same bytes of the copy, adds nothing.
      const auto place = static_cast<int64_t>(at);
      std::vector<size_t>& same = byCopy[place - k];
      if (std::any_of(same.begin(), same.end(),
                      [&](size_t i) { return place >= claims[i].from && place < claims[i].to; }))
        continue;
      same.push_back(claims.size());
      claims.push_back(ClaimAt(around, after, cells, place, k));
    }
  };
  for (int64_t k = 0; k + kCell <= count; k += kWindowStep) lookFor(k, kCell);
  // Each cell from its name on: what a reader reads of it but its character.
  for (int64_t k = 0; k + kCell <= count; k += kCell) lookFor(k + kName, kCell - kName);
}

// Where the copy's bytes are in `around`, in file order.
std::vector<Claim> ClaimsOf(std::string_view around, int64_t aroundAt, std::string_view cells,
                            const CopyLanding& landing) {
  const auto size = static_cast<int64_t>(around.size());
  const auto count = static_cast<int64_t>(cells.size());
  std::vector<Claim> claims;
  if (landing.at >= 0) {
    // Found once where it landed: its bytes are those still as written there.
    for (int64_t k = 0; k < count; ++k) {
      const int64_t p = landing.at - aroundAt + k;
      if (p < 0 || p >= size || around[static_cast<size_t>(p)] != cells[static_cast<size_t>(k)])
        continue;
      if (!claims.empty() && claims.back().to == p)
        claims.back().to = claims.back().edgeTo = p + 1;
      else
        claims.push_back({p, p + 1, true, k, p, p + 1});
    }
    return claims;
  }
  const int64_t after = std::clamp<int64_t>(landing.countedAt - aroundAt, 0, size);
  if (landing.twice) {
    for (const int64_t p : FindAll(around, cells, after))
      if (claims.size() < kMostClaims) claims.push_back({p, p + count, false, 0, p, p + count});
  } else {
    AddPieces(around, after, cells, claims);
  }
  std::sort(claims.begin(), claims.end(),
            [](const Claim& a, const Claim& b) { return a.edgeFrom < b.edgeFrom; });
  return claims;
}

// Whether whole cells `run` at cell `position` (from 1 for its first), after the whole cell
// `before`, are cells of the copy `cells` one after another as it holds them, fewer than all
// (all but the last of them, and a padding of a part of the copy's next cell, where a desk padded
// the end of a piece): a piece of this desk's copy, or cells alike. The whole copy is not: it
// may be another desk's alike.
bool APieceOfTheCopy(std::string_view run, std::string_view cells, std::string_view before,
                     int64_t position) {
  const size_t last = run.size() - static_cast<size_t>(kCell);
  for (size_t k = 0; k + last < cells.size(); k += static_cast<size_t>(kCell)) {
    if (run.substr(0, last) != cells.substr(k, last)) continue;
    const std::string_view mine = cells.substr(k + last, kCell);
    const std::string_view cell = run.substr(last);
    if (cell == mine) return run.size() < cells.size();
    size_t alike = 0;
    while (alike < static_cast<size_t>(kCell) - 1 && cell[alike] == mine[alike]) ++alike;
    if (IsPadding(cell, alike, last > 0 ? run.substr(last - kCell, kCell) : before,
                  position + static_cast<int64_t>(last) / kCell))
      return true;
  }
  return false;
}

// The cells copies a desk may have been told under `record` lie in, as byte places of `around`
// from `first` to `last` in file order. Such a copy is the run of cells of that number, one after
// another as a capture writes cells of fields, that begins after the count: a desk counts every
// record before its copy, and finds none of its number between its count and its copy, so it is
// the first such run after the count; but a desk of a mount that gave it bytes it kept from
// before may count wrong, so every such run is taken for one. A run may have been told where a
// cell of it ends a value, as a whole record's last does, and where it is not a piece of this
// desk's copy; it ends where the first cell of this desk's copy follows a cell that ends a value
// (this copy, its first piece or another desk's copy alike, right after the told copy). A cell
// that holds a byte proved this desk's (`proved`, from its place in `around`) is of no told copy,
// whose every cell is that desk's own bytes.
struct Span {
  int64_t first = 0, last = 0;
};
std::vector<Span> WhereToldCopiesMayLie(std::string_view around, int64_t aroundAt,
                                        int64_t countedAt, int64_t record, std::string_view cells,
                                        const std::function<bool(int64_t)>& proved) {
  const auto size = static_cast<int64_t>(around.size());
  const auto before = [&](int64_t at) {
    return at >= kCell ? around.substr(static_cast<size_t>(at - kCell), kCell) : "";
  };
  const auto position = [&](int64_t at) { return (aroundAt + at) / kCell + 1; };
  const std::string_view firstOfCopy = cells.substr(0, kCell);
  // Whether the cells from `from` to `end` begin with this copy's first ones as far as either
  // goes (this copy or another alike may follow), or are a piece of it.
  const auto ofTheCopy = [&](int64_t from, int64_t end) {
    const std::string_view run =
        around.substr(static_cast<size_t>(from), static_cast<size_t>(end - from));
    const size_t alike = std::min(run.size(), cells.size());
    return run.substr(0, alike) == cells.substr(0, alike) ||
           APieceOfTheCopy(run, cells, before(from), position(from));
  };
  // The run from `first` to `end`, as a copy that may have been told. A run that begins at the
  // count is where a desk that counted as this one did may have been told its record, whatever
  // piece of this desk's copy it is alike (another desk's copy may hold the same values, where
  // no mark tells them apart).
  const int64_t atTheCount = countedAt - aroundAt;
  const auto toldIn = [&](int64_t first, int64_t end) -> Span {
    if (first != atTheCount && ofTheCopy(first, end)) return {};
    bool endsAValue = false;
    for (int64_t at = first; at < end; at += kCell) {
      if (!valuecell::IsLastCharacter(around.data() + at)) continue;
      endsAValue = true;
      // Where this copy's first cells follow a value's end and run to the run's end, the told
      // copy ends there; cells after it that only begin alike this copy's are the told copy's.
      const int64_t next = at + kCell;
      if (next < end && around.substr(static_cast<size_t>(next), kCell) == firstOfCopy &&
          ofTheCopy(next, end))
        return {first, next};
    }
    return endsAValue ? Span{first, end} : Span{};
  };
  std::vector<Span> told;
  int64_t first = -1;
  for (int64_t p = std::max<int64_t>(
           (std::max(countedAt, aroundAt) + kCell - 1) / kCell * kCell - aroundAt, 0);
       p <= size; p += kCell) {
    const bool of = p + kCell <= size && valuecell::StoredRecord(around.data() + p) == record &&
                    LooksAFieldsCell(around.data() + p, position(p), cells) && !proved(p);
    if (of && first < 0) first = p;
    if (of || first < 0) continue;
    if (const Span span = toldIn(first, p); span.first != span.last) told.push_back(span);
    first = -1;
  }
  return told;
}

bool IsPadding(std::string_view cell, size_t partMost, std::string_view before, int64_t position) {
  for (size_t part = partMost; part > 0; --part)
    if (PaddedCell(cell.substr(0, part), before, position) == cell) return true;
  return false;
}

// Where a cell's room for a mark lies: after its name's zero byte to the end of its name field
// (empty where the name fills it).
std::pair<size_t, size_t> MarkRoom(const char* cell) {
  const size_t name = valuecell::StoredName(cell).size();
  return {std::min(kName + name + 1, kNameEnd), kNameEnd};
}

// Whether each byte of the copy `cells` is a byte of its mark, where it is marked.
std::vector<bool> MarkBytesOf(std::string_view cells, bool marked) {
  std::vector<bool> mark(cells.size(), false);
  if (!marked) return mark;
  for (size_t at = 0; at + kCell <= cells.size(); at += kCell) {
    const auto [from, to] = MarkRoom(cells.data() + at);
    for (size_t b = from; b < to; ++b) mark[at + b] = true;
  }
  return mark;
}

// The bytes of a claim proved this desk's, from `from` to `to` in `around` (empty where none):
// those with kMarkProof of the copy's mark bytes the claim holds at or before them, and as many
// at or after them. A claim found as far as the file's bytes go on as the copy's may begin or
// end in another desk's bytes alike, but bytes of another desk's stand as the copy's random mark
// bytes only by chance.
std::pair<int64_t, int64_t> ProvedPart(const Claim& c, const std::vector<bool>& mark) {
  const auto isMark = [&](int64_t p) {
    return mark[static_cast<size_t>(c.copyFrom + (p - c.from))];
  };
  int64_t count = 0;
  for (int64_t p = c.from; p < c.to; ++p) count += isMark(p) ? 1 : 0;
  if (count < 2 * kMarkProof - 1) return {0, 0};
  int64_t seen = 0, from = 0, to = 0;
  for (int64_t p = c.from; p < c.to; ++p) {
    if (!isMark(p)) continue;
    ++seen;
    if (seen == kMarkProof) from = p;
    if (seen == count - kMarkProof + 1) to = p + 1;
  }
  return {from, to};
}

}  // namespace

std::string NewCopyMark() {
  static std::random_device random;
  std::string mark(kCopyMarkBytes, '\0');
  for (size_t b = 0; b < mark.size(); b += sizeof(unsigned)) {
    const unsigned word = random();
    for (size_t k = 0; k < sizeof word && b + k < mark.size(); ++k)
      mark[b + k] = static_cast<char>(word >> (8 * k));
  }
  return mark;
}

void MarkCopy(std::string& cells, std::string_view mark) {
  for (size_t at = 0; at + kCell <= cells.size(); at += kCell) {
    const auto [from, to] = MarkRoom(cells.data() + at);
    for (size_t b = from; b < to && b - from < mark.size(); ++b) cells[at + b] = mark[b - from];
  }
}

std::string PaddedCell(std::string_view part, std::string_view before, int64_t position) {
  std::string cell(part);
  cell.resize(static_cast<size_t>(kCell), '\0');
  if (GoesOnWith(part, before)) {
    for (size_t b = part.size(); b < kLastCharacter; ++b) cell[b] = before[b];
    if (part.size() <= kLastCharacter) cell[kLastCharacter] = 1;
    return cell;
  }
  if (part.size() < kRecordNumberEnd) {
    const int64_t stored =
        before.size() == static_cast<size_t>(kCell) ? valuecell::StoredRecord(before.data()) : 0;
    const int64_t recordBefore = IsPossibleRecord(stored, position - 1) ? stored : 1;
    const auto record = static_cast<uint64_t>(PaddedRecord(part, recordBefore, position));
    for (size_t b = std::max(part.size(), kRecordNumber); b < kRecordNumberEnd; ++b)
      cell[b] = static_cast<char>(record >> (8 * (b - kRecordNumber)));
  }
  return cell;
}

std::vector<CopyEdit> EditsMakingCopyUnreadable(std::string_view around, int64_t aroundAt,
                                                std::string_view cells, int64_t record,
                                                const CopyLanding& landing) {
  const auto size = static_cast<int64_t>(around.size());
  std::vector<CopyEdit> edits;
  cells = cells.substr(0, cells.size() - cells.size() % static_cast<size_t>(kCell));
  if (cells.empty() || aroundAt < 0) return edits;
  const std::vector<Claim> claims = ClaimsOf(around, aroundAt, cells, landing);
  if (claims.empty()) return edits;
  const int64_t spanFrom = claims.front().edgeFrom;
  int64_t spanTo = 0;
  for (const Claim& c : claims) spanTo = std::max(spanTo, c.edgeTo);
  // What each byte of the span is taken for: kLanded, the copy's where it landed; kTaken, the
  // copy's or alike of another desk's; kEdge, beside a piece; kProved, proved this desk's by the
  // copy's mark.
  constexpr uint8_t kLanded = 1, kTaken = 2, kEdge = 4, kProved = 8;
  std::vector<uint8_t> taken(static_cast<size_t>(spanTo - spanFrom), 0);
  const std::vector<bool> mark = MarkBytesOf(cells, landing.marked);
  for (const Claim& c : claims) {
    const auto [provedFrom, provedTo] = ProvedPart(c, mark);
    for (int64_t p = c.edgeFrom; p < c.edgeTo; ++p)
      taken[static_cast<size_t>(p - spanFrom)] |=
          p >= c.from && p < c.to
              ? static_cast<uint8_t>((c.landed ? kLanded : kTaken) |
                                     (p >= provedFrom && p < provedTo ? kProved : 0))
              : kEdge;
  }
  const auto takenAt = [&](int64_t p) {
    return p >= spanFrom && p < spanTo ? taken[static_cast<size_t>(p - spanFrom)] : uint8_t{0};
  };
  // Whether the cell at `cellAt` holds a byte proved this desk's.
  const auto holdsProved = [&](int64_t cellAt) {
    for (int64_t p = std::max(cellAt, spanFrom); p < std::min(cellAt + kCell, spanTo); ++p)
      if ((takenAt(p) & kProved) != 0) return true;
    return false;
  };
  const std::vector<Span> told =
      WhereToldCopiesMayLie(around, aroundAt, landing.countedAt, record, cells, holdsProved);
  // The cells are asked for in file order, as the spans come.
  size_t nextTold = 0;
  const auto mayBeTold = [&](int64_t cellAt) {
    while (nextTold < told.size() && told[nextTold].last <= cellAt) ++nextTold;
    return nextTold < told.size() && told[nextTold].first < cellAt + kCell;
  };
  // The cells of the file from the start of the span's first to the end of its last.
  const int64_t firstCell = (aroundAt + spanFrom) / kCell * kCell - aroundAt;
  // Whether each of them reads as one of the copy's cells (or one alike): one claim takes it in
  // line with the copy's cells, from its name to its end, all of it a reader reads but its
  // character. Where the copy landed, a cell of which a byte is no longer the copy's was written
  // over by another desk, whose cell it is.
  std::vector<bool> inLine(static_cast<size_t>((spanTo - firstCell + kCell - 1) / kCell), false);
  for (const Claim& c : claims) {
    // A claim off the file's cells holds none of them in line.
    const int64_t copyAt = c.from - c.copyFrom;
    if (c.landed || (copyAt - firstCell) % kCell != 0) continue;
    const int64_t from = std::max<int64_t>(c.edgeFrom - static_cast<int64_t>(kName) - firstCell, 0);
    for (int64_t cellAt = firstCell + (from + kCell - 1) / kCell * kCell;
         cellAt + kCell <= c.edgeTo; cellAt += kCell)
      inLine[static_cast<size_t>((cellAt - firstCell) / kCell)] = true;
  }
  const auto readsAsTheCopys = [&](int64_t cellAt) {
    return inLine[static_cast<size_t>((cellAt - firstCell) / kCell)];
  };

  // Cell by cell of the file, the bytes to be written.
  const int64_t lo = std::max<int64_t>(firstCell, 0);
  const int64_t hi = std::min(size, (aroundAt + spanTo + kCell - 1) / kCell * kCell - aroundAt);
  std::string bytes(around.substr(static_cast<size_t>(lo), static_cast<size_t>(hi - lo)));
  std::vector<bool> written(bytes.size(), false);
  for (int64_t cellAt = firstCell; cellAt < spanTo; cellAt += kCell) {
    const int64_t from = std::max<int64_t>(cellAt, 0), to = std::min(cellAt + kCell, size);
    const bool whole = cellAt >= 0 && to - cellAt == kCell;
    int64_t ofCopy = 0, withEdges = 0, leading = 0;
    bool landed = false;
    for (int64_t p = from; p < to; ++p) {
      const bool inPiece = (takenAt(p) & ~kEdge) != 0;
      ofCopy += inPiece ? 1 : 0;
      withEdges += takenAt(p) != 0 ? 1 : 0;
      landed |= (takenAt(p) & kLanded) != 0;
      if (inPiece && leading == p - cellAt) ++leading;
    }
    if (ofCopy == 0) continue;
    // The cells of a copy a desk may have been told stay, but where this copy landed.
    if (!(landed && ofCopy == kCell) && mayBeTold(cellAt)) continue;
    const int64_t position = (aroundAt + cellAt) / kCell + 1;
    const bool ofRecord = whole && valuecell::StoredRecord(around.data() + cellAt) == record;
    const bool asWritten = whole && LooksWritten(around.data() + cellAt, position);
    const bool allLanded = landed && ofCopy == kCell;
    bool wholeCell = whole && (withEdges == kCell || (asWritten && readsAsTheCopys(cellAt)));
    if (wholeCell && asWritten && !allLanded && !readsAsTheCopys(cellAt)) {
      // A cell as a writer writes one, taken only in parts or off the copy's cells, is another
      // desk's, alike in those parts.
      continue;
    } else if (!wholeCell && asWritten) {
      // A cell padded from a part of the copy's, the copy's bytes its first ones, is the copy's:
      // a padding that goes on with the copy's cell before, or is of the record the part's
      // bytes name, carries the copy's number. Any other whole cell as a writer writes one is
      // another desk's, beside a piece of the copy whose edge holds bytes alike (a cell that goes
      // on with the value of the cell before reads as a padding of its first bytes), or one made
      // of parts that reads as one.
      if (!ofRecord || leading != ofCopy || cellAt < kCell ||
          !IsPadding(around.substr(static_cast<size_t>(cellAt), kCell),
                     static_cast<size_t>(leading),
                     around.substr(static_cast<size_t>(cellAt - kCell), kCell), position))
        continue;
      wholeCell = true;
    }
    for (int64_t p = from; p < to; ++p) {
      if (!wholeCell && (takenAt(p) & ~kEdge) == 0) continue;
      const auto i = static_cast<size_t>(p - lo);
      bytes[i] = UnreadableByte(static_cast<size_t>(p - cellAt), bytes[i], record, ofRecord);
      written[i] = true;
    }
  }
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (!written[i]) continue;
    const int64_t at = aroundAt + lo + static_cast<int64_t>(i);
    if (!edits.empty() && edits.back().at + static_cast<int64_t>(edits.back().bytes.size()) == at)
      edits.back().bytes += bytes[i];
    else
      edits.push_back({at, std::string(1, bytes[i])});
  }
  return edits;
}

std::vector<CopyEdit> EditsMakingPaddingInert(int64_t at, std::string_view rest) {
  std::string bytes(rest);
  for (size_t b = 0; b < bytes.size(); ++b) {
    const auto inCell = static_cast<size_t>((at + static_cast<int64_t>(b)) % kCell);
    if (inCell >= kName && inCell < kNameEnd) bytes[b] = kUnreadableName;
    if (inCell >= kLastCharacter) bytes[b] = '\0';
  }
  return {{at, std::move(bytes)}};
}
