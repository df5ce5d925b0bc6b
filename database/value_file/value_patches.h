// What a capture writes in place of a value file besides its record, from the bytes it finds
// there alone: the padding of a part of a cell left at the end, and the bytes that make a copy of
// its record it writes again unreadable, wherever that copy's parts went; and the mark by which
// it knows a copy's bytes for its own. How a capture writes: docs/value-file.md.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The whole cell of which the file holds the first bytes, `part` (fewer than a cell's), at cell
// `position` (from 1), after the whole cell `before` (empty at the file's start). It depends on
// these alone, so that every desk that finds the part writes the same bytes there, before or
// after another desk's record. A part that goes on with the value of the cell before (a cell of a
// field's name that ends no value, agreeing with the part in every byte the part holds but the
// character) is completed as the next cell of that value, which it ends. Any other belongs to the
// record of the cell before (1 where there is none it could be), or to the record its own
// number's first bytes name, and ends no value: the character it may hold is read in no record,
// and it begins no record but the one its own bytes name.
std::string PaddedCell(std::string_view part, std::string_view before, int64_t position);

// A copy's mark: random bytes of its own that every cell of the copy carries in its name field
// after the name's zero byte, where no reader reads, so that the copy's bytes are told from
// another desk's alike in every byte a reader reads, wherever they went. A name of 30 characters
// leaves it no room, and one of 15 or more fewer bytes than prove a cell alone (kMarkProof).
inline constexpr size_t kCopyMarkBytes = 30;
// A mark of random bytes, another at each call.
std::string NewCopyMark();
// Writes `mark` (kCopyMarkBytes bytes) into every whole cell of `cells`: after the name's zero
// byte, as many of its first bytes as the name field has room for. Every cell of one value then
// carries the same name field, and no byte a reader reads changes.
void MarkCopy(std::string& cells, std::string_view mark);

// What a desk knows of where a copy of its record went.
struct CopyLanding {
  // The file's length when the desk counted its records: its copy lies after it, and so does
  // every record another desk gave the same number (one before it would have been counted).
  int64_t countedAt = 0;
  // Where the copy was found once, in one piece (-1 where it was not): the bytes there that are
  // still the copy's are this desk's.
  int64_t at = -1;
  // Whether the copy was found in one piece more than once: another desk wrote the same bytes
  // at the same moment, and none of them is known to be this desk's. Where it was found neither
  // once nor more, it did not land in one piece, and a copy that stands whole is another desk's.
  bool twice = false;
  // Whether the copy carries a mark of its own (MarkCopy).
  bool marked = false;
};
// A byte of a stretch of the file that stands as a stretch of a marked copy is proved this
// desk's where the stretch holds this many of the copy's mark bytes at or before it and as many
// at or after it: bytes of another desk's stand so by chance once in 2^64.
inline constexpr int64_t kMarkProof = 8;

// Bytes to be written at an offset of the file.
struct CopyEdit {
  int64_t at = 0;
  std::string bytes;
  bool operator==(const CopyEdit&) const = default;
};

// The writes that make the copy `cells` of `record` unreadable, given `around`, the file's bytes
// from `aroundAt` (the start of a cell, one cell before landing.countedAt where there is one) to
// its end. The copy's parts are found where it landed; or, where it was found more than once,
// wherever its bytes stand whole; or else, where it did not land in one piece, piece after piece
// in order, as a mount that split the write landed them with other desks' writes between (each
// looked for after the last that holds a byte of the mark: a stretch without one proves nothing
// of where the copy went), and wherever a cell-long stretch of it, or one of its cells from its
// name on, stands (another desk's copy of the same number may hold the same bytes, and that desk
// may have made some of this one unreadable already). Where the copy is marked, the bytes so
// found that its mark proves this desk's (kMarkProof) are told from another desk's alike. Each
// cell of the file that holds the copy's bytes (all of it a reader reads but the character,
// where it is not a whole cell of the copy) is given a name no field has (its name field filled
// without a zero byte, longer than any field's name), no mark of a value's last character and,
// where it is numbered neither `record` nor with a number its place cannot hold, the number
// below (a record its place can hold, below the count); a cell padded from a part of the copy's
// (PaddedCell) is made so whole. Such a cell lends nothing to the record it is read in and
// begins no record. A cell made of pieces off the cells whose name still ends within its field
// keeps how its last-character mark reads.
// Never written: a whole cell as a writer writes one of which the copy holds a part only, or
// holds bytes off its cells (another desk's cell, alike in those bytes); and, but where the copy
// landed, the cells of a copy a desk may have been told under `record`: a run of cells of that
// number as captures write cells of fields, after the count, that ends a value and, but where it
// begins at the count, is not a piece of this copy (fewer than all its cells, one after
// another), up to where this copy's first cells follow it to its end. A cell that holds a byte
// proved this desk's is of no such run, whose every cell is its desk's own bytes. The writes come
// in file order.
std::vector<CopyEdit> EditsMakingCopyUnreadable(std::string_view around, int64_t aroundAt,
                                                std::string_view cells, int64_t record,
                                                const CopyLanding& landing);

// The writes that make the bytes `rest` of a padding, appended at `at` where it did not land at
// its own place (another desk wrote after the part meanwhile, or padded it first), inert: no cell
// they fall in reads a name or a value's last character through them. They are the desk's own,
// so it writes them whatever they fall beside.
std::vector<CopyEdit> EditsMakingPaddingInert(int64_t at, std::string_view rest);
