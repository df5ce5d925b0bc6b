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
// numbered `record` keeps its number, and so does one whose number its place cannot hold (read as
// its neighbours give it, before as after). Any other (one made of pieces off the cells, whose
// number is whatever bytes fell there) is numbered one below the copy's: a record its place can
// hold, below the count, so that it begins no record and leaves the count as it is; never the
// copy's own, which no cell before a copy another desk was told under that number carries.
char UnreadableByte(size_t inCell, char byte, int64_t record, bool keepsNumber) {
  if (inCell >= kName && inCell < kNameEnd) return kUnreadableName;
  if (inCell >= kRecordNumber && inCell < kRecordNumberEnd)
    return keepsNumber ? byte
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
// another desk's); the next is looked for after the last that holds a byte of the copy's mark
// (`mark`, each byte's). A byte of the copy that stands nowhere (written over since) is passed
// over.
// Another desk that numbered its copy alike may have made part of this one unreadable already
// (bytes alike its own), so that the pieces found in order miss some: every cell-long stretch
// of the copy from each of its bytes kWindowStep apart is looked for too, at every place it
// stands.
constexpr int64_t kWindowStep = 18;
void AddPieces(std::string_view around, int64_t after, std::string_view cells,
               const std::vector<bool>& mark, std::vector<Claim>& claims) {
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
    // A stretch that holds none of the mark's bytes may be another desk's bytes alike (its cell
    // up to the name's zero byte, say) after this desk's piece: it proves nothing of where the
    // copy went, and the next piece is looked for where this one was.
    if (std::find(mark.begin() + static_cast<std::ptrdiff_t>(next),
                  mark.begin() + static_cast<std::ptrdiff_t>(next + stands),
                  true) != mark.begin() + static_cast<std::ptrdiff_t>(next + stands))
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
    AddPieces(around, after, cells, MarkBytesOf(cells, landing.marked), claims);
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

// Stage two, what may be a record another desk was told: the cells copies a desk may have been told
// under `record` lie in, as byte places of `around` from `first` to `last` in file order. Such a
// copy is the run of cells of that number, one after another as a capture writes cells of fields,
// that begins after the count: a desk counts every record before its copy, and finds none of its
// number between its count and its copy, so it is the first such run after the count; but a desk of
// a mount that gave it bytes it kept from before may count wrong, so every such run is taken for
// one. A run may have been told where a cell of it ends a value, as a whole record's last does, and
// where it is not a piece of this desk's copy; it ends where the first cell of this desk's copy
// follows a cell that ends a value (this copy, its first piece or another desk's copy alike, right
// after the told copy). A cell that holds a byte proved this desk's (`proved`, from its place in
// `around`) is of no told copy, whose every cell is that desk's own bytes.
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

// Stage one, where the copy's bytes are: what each byte of `around` up to `To()` is taken for,
// by the claims of the copy's bytes, and which whole cells read as the copy's.
class CopyBytes {
 public:
  // What a byte is taken for: the copy's where it landed; the copy's or alike of another desk's;
  // beside a piece, going on as the copy's; proved this desk's by the copy's mark.
  static constexpr uint8_t kLanded = 1, kPiece = 2, kEdge = 4, kProved = 8;

  CopyBytes(std::string_view around, int64_t aroundAt, std::string_view cells,
            const CopyLanding& landing)
      : aroundAt_(aroundAt) {
    const std::vector<Claim> claims = ClaimsOf(around, aroundAt, cells, landing);
    if (claims.empty()) return;
    from_ = claims.front().edgeFrom;
    for (const Claim& c : claims) to_ = std::max(to_, c.edgeTo);
    taken_.assign(static_cast<size_t>(to_ - from_), 0);
    const std::vector<bool> mark = MarkBytesOf(cells, landing.marked);
    for (const Claim& c : claims) {
      const auto [provedFrom, provedTo] = ProvedPart(c, mark);
      for (int64_t p = c.edgeFrom; p < c.edgeTo; ++p)
        taken_[static_cast<size_t>(p - from_)] |=
            p >= c.from && p < c.to
                ? static_cast<uint8_t>((c.landed ? kLanded : kPiece) |
                                       (p >= provedFrom && p < provedTo ? kProved : 0))
                : kEdge;
    }
    // A cell reads as one of the copy's cells (or one alike) where one claim takes it in line
    // with the copy's cells, from its name to its end: all of it a reader reads but its
    // character. Where the copy landed, a cell of which a byte is no longer the copy's was
    // written over by another desk, whose cell it is; a claim off the file's cells holds none.
    inLine_.assign(static_cast<size_t>((to_ - FirstCell() + kCell - 1) / kCell), false);
    for (const Claim& c : claims) {
      const int64_t copyAt = c.from - c.copyFrom;
      if (c.landed || (copyAt - FirstCell()) % kCell != 0) continue;
      const int64_t from =
          std::max<int64_t>(c.edgeFrom - static_cast<int64_t>(kName) - FirstCell(), 0);
      for (int64_t cellAt = FirstCell() + (from + kCell - 1) / kCell * kCell;
           cellAt + kCell <= c.edgeTo; cellAt += kCell)
        inLine_[static_cast<size_t>((cellAt - FirstCell()) / kCell)] = true;
    }
  }

  bool Empty() const { return from_ == to_; }
  int64_t To() const { return to_; }
  // Where the cell that holds the first byte taken begins (before `around` where it does).
  int64_t FirstCell() const { return (aroundAt_ + from_) / kCell * kCell - aroundAt_; }
  uint8_t At(int64_t p) const {
    return p >= from_ && p < to_ ? taken_[static_cast<size_t>(p - from_)] : uint8_t{0};
  }
  bool InLine(int64_t cellAt) const {
    return inLine_[static_cast<size_t>((cellAt - FirstCell()) / kCell)];
  }
  // Whether the cell at `cellAt` holds a byte proved this desk's.
  bool HoldsProved(int64_t cellAt) const {
    for (int64_t p = cellAt; p < cellAt + kCell; ++p)
      if ((At(p) & kProved) != 0) return true;
    return false;
  }

 private:
  int64_t aroundAt_ = 0;
  int64_t from_ = 0, to_ = 0;
  std::vector<uint8_t> taken_;
  std::vector<bool> inLine_;
};

// Why a cell of the file is made unreadable, or left as it is.
enum class Reason {
  kNoneOfTheCopy,      // left: holds no byte of the copy's pieces
  kMayBeTold,          // left: of a copy a desk may have been told (stage two)
  kAnotherDesksAlike,  // left: as a writer writes one, taken only in parts or off the copy's cells
  kBesideAPiece,       // left: as a writer writes one, beside a piece, and no padding of it
  kTheCopys,           // made unreadable whole: the copy's cell, or one all of whose bytes go on
                       // as the copy's
  kPaddedFromIt,       // made unreadable whole: a desk's padding of a part of the copy
  kPiecesOfIt,         // the copy's bytes made unreadable: a cell made of pieces off the cells
};

bool LeftAsItIs(Reason reason) {
  return reason == Reason::kNoneOfTheCopy || reason == Reason::kMayBeTold ||
         reason == Reason::kAnotherDesksAlike || reason == Reason::kBesideAPiece;
}

bool MadeUnreadableWhole(Reason reason) {
  return reason == Reason::kTheCopys || reason == Reason::kPaddedFromIt;
}

// The one place where a cell's reason is decided: the cell at `cellAt` of `around` (its place in
// the file from 1 is `position`), from what the copy's bytes in it are taken for and whether it
// lies where a copy a desk may have been told may lie.
Reason ReasonFor(std::string_view around, int64_t cellAt, int64_t position, const CopyBytes& found,
                 bool mayBeTold, int64_t record) {
  const auto size = static_cast<int64_t>(around.size());
  const bool whole = cellAt >= 0 && cellAt + kCell <= size;
  int64_t ofCopy = 0, withEdges = 0, leading = 0;
  bool landed = false;
  for (int64_t p = std::max<int64_t>(cellAt, 0); p < std::min(cellAt + kCell, size); ++p) {
    const uint8_t taken = found.At(p);
    const bool inPiece = (taken & ~CopyBytes::kEdge) != 0;
    ofCopy += inPiece ? 1 : 0;
    withEdges += taken != 0 ? 1 : 0;
    landed |= (taken & CopyBytes::kLanded) != 0;
    if (inPiece && leading == p - cellAt) ++leading;
  }
  if (ofCopy == 0) return Reason::kNoneOfTheCopy;
  const bool allLanded = landed && ofCopy == kCell;
  // The cells of a copy a desk may have been told stay, but where this copy landed whole.
  if (!allLanded && mayBeTold) return Reason::kMayBeTold;
  const bool asWritten = whole && LooksWritten(around.data() + cellAt, position);
  if (!asWritten) return withEdges == kCell ? Reason::kTheCopys : Reason::kPiecesOfIt;
  const bool inLine = found.InLine(cellAt);
  if (withEdges == kCell || inLine) {
    // A cell as a writer writes one, taken only in parts or off the copy's cells, is another
    // desk's, alike in those parts.
    return allLanded || inLine ? Reason::kTheCopys : Reason::kAnotherDesksAlike;
  }
  // A cell padded from a part of the copy's, the copy's bytes its first ones, is the copy's: a
  // padding that goes on with the copy's cell before, or is of the record the part's bytes name,
  // carries the copy's number. Any other whole cell as a writer writes one is another desk's,
  // beside a piece of the copy whose edge holds bytes alike (a cell that goes on with the value
  // of the cell before reads as a padding of its first bytes), or one made of parts that reads
  // as one.
  const bool ofRecord = valuecell::StoredRecord(around.data() + cellAt) == record;
  if (ofRecord && leading == ofCopy && cellAt >= kCell &&
      IsPadding(around.substr(static_cast<size_t>(cellAt), kCell), static_cast<size_t>(leading),
                around.substr(static_cast<size_t>(cellAt - kCell), kCell), position))
    return Reason::kPaddedFromIt;
  return Reason::kBesideAPiece;
}

// Stage three, for one cell at `cellAt` of `around`: its bytes in `bytes` (the same bytes as
// `around`, from `bytesAt`) made unreadable as `reason` says, each byte written marked in
// `written`. A cell made of pieces keeps its other bytes; where its name still ends within its
// field, so that it stays readable, it also keeps how its last-character mark reads: a byte of
// it written as 0 could make it end a value (a field of a record told) where it did not.
void MakeUnreadable(std::string_view around, int64_t aroundAt, int64_t cellAt, Reason reason,
                    const CopyBytes& found, int64_t record, std::string& bytes, int64_t bytesAt,
                    std::vector<bool>& written) {
  const auto size = static_cast<int64_t>(around.size());
  const bool whole = cellAt >= 0 && cellAt + kCell <= size;
  const int64_t stored = whole ? valuecell::StoredRecord(around.data() + cellAt) : 0;
  const bool keepsNumber =
      whole && (stored == record || !IsPossibleRecord(stored, (cellAt + aroundAt) / kCell + 1));
  for (int64_t p = std::max<int64_t>(cellAt, 0); p < std::min(cellAt + kCell, size); ++p) {
    if (!MadeUnreadableWhole(reason) && (found.At(p) & ~CopyBytes::kEdge) == 0) continue;
    const auto i = static_cast<size_t>(p - bytesAt);
    bytes[i] = UnreadableByte(static_cast<size_t>(p - cellAt), bytes[i], record, keepsNumber);
    written[i] = true;
  }
  if (reason != Reason::kPiecesOfIt || !whole) return;
  const char* now = bytes.data() + (cellAt - bytesAt);
  if (std::string_view(now + kName, valuecell::kNameWidth).find('\0') == std::string_view::npos ||
      valuecell::IsLastCharacter(now) == valuecell::IsLastCharacter(around.data() + cellAt))
    return;
  for (int64_t p = cellAt + kLastCharacter; p < cellAt + kCell; ++p) {
    bytes[static_cast<size_t>(p - bytesAt)] = around[static_cast<size_t>(p)];
    written[static_cast<size_t>(p - bytesAt)] = false;
  }
}

// The bytes marked written, as writes in file order.
std::vector<CopyEdit> EditsOf(const std::string& bytes, const std::vector<bool>& written,
                              int64_t at) {
  std::vector<CopyEdit> edits;
  for (size_t i = 0; i < bytes.size(); ++i, ++at) {
    if (!written[i]) continue;
    if (!edits.empty() && edits.back().at + static_cast<int64_t>(edits.back().bytes.size()) == at)
      edits.back().bytes += bytes[i];
    else
      edits.push_back({at, std::string(1, bytes[i])});
  }
  return edits;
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
  cells = cells.substr(0, cells.size() - cells.size() % static_cast<size_t>(kCell));
  if (cells.empty() || aroundAt < 0) return {};
  // Stage one: find the copy's pieces.
  const CopyBytes found(around, aroundAt, cells, landing);
  if (found.Empty()) return {};
  // Stage two: spare what may be a record another desk was told.
  const std::vector<Span> told =
      WhereToldCopiesMayLie(around, aroundAt, landing.countedAt, record, cells,
                            [&](int64_t cellAt) { return found.HoldsProved(cellAt); });
  // Stage three: make the rest unreadable, cell by cell of the file, each for its reason.
  const auto size = static_cast<int64_t>(around.size());
  const int64_t lo = std::max<int64_t>(found.FirstCell(), 0);
  const int64_t hi = std::min(size, (aroundAt + found.To() + kCell - 1) / kCell * kCell - aroundAt);
  std::string bytes(around.substr(static_cast<size_t>(lo), static_cast<size_t>(hi - lo)));
  std::vector<bool> written(bytes.size(), false);
  auto nextTold = told.begin();  // the spans come in file order, as the cells do
  for (int64_t cellAt = found.FirstCell(); cellAt < found.To(); cellAt += kCell) {
    while (nextTold != told.end() && nextTold->last <= cellAt) ++nextTold;
    const bool mayBeTold = nextTold != told.end() && nextTold->first < cellAt + kCell;
    const int64_t position = (aroundAt + cellAt) / kCell + 1;
    const Reason reason = ReasonFor(around, cellAt, position, found, mayBeTold, record);
    if (!LeftAsItIs(reason))
      MakeUnreadable(around, aroundAt, cellAt, reason, found, record, bytes, lo, written);
  }
  return EditsOf(bytes, written, aroundAt + lo);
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
