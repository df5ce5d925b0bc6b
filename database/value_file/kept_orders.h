// What a reader remembers of a value file between reads (the order of its records, found by one
// pass over it: database/value_file/value_order.h), and the rule by which it trusts it, so that a
// read after another desk's capture reads what that desk appended and a bounded amount more.
//
// For each of the few files read (the linked and the template database, with room to spare) the
// order is kept with the file's stamp (device, inode, length and times), its first
// kFirstCellsKept cells and its last kLastCellsKept cells as they were when the order was last
// found, followed on or checked. At the next read:
//
// - The same stamp, which had settled (its last change lay kValueFileSettledMs back, so that any
//   write since would show in it): the order is used as it is, nothing read.
// - A longer file, the same device and inode: taken as appended to. The kept first and last
//   cells are read again and compared byte for byte; where they are as they were, the order is
//   followed on over the cells appended since. A read costs what was appended, those cells and
//   the few last cells placed again, at any file size.
// - The same stamp, not settled, after an order followed on so: the first and last cells are
//   compared again, as a write in the same step of the file's clock leaves no sign in the stamp.
// - The same length with another stamp (a file written over in place), or the same stamp not
//   settled after an order found anew or checked whole, or a file that lost only the part of a
//   cell it ended in: every cell is read once and compared, the first and last cells byte for
//   byte and the others by a digest of everything the order was found from (OrderTail), and the
//   order is used again only where they are the same.
// - A shorter file, another file under the path (another device or inode), or a comparison that
//   fails: the order is found anew. So a file truncated (into a part of a cell too), replaced by
//   a rename or put back in place from a shorter copy reads as itself.
//
// Why a reader's comparison of the first and last cells suffices for this program's writers (the
// capture's under its lock, of fewer cells, is another: below): they append; they pad a part of a
// cell at the end, whose bytes lie after every whole cell a reader has read; and a capture that
// finds its copy of a record read under its number with another desk's cells makes that copy
// unreadable in place (docs/value-file.md) right after writing it and reading it back. Every
// cell of the copy is changed, its last one too, and what lies after that one in what a reader
// read before is what other desks appended while this one flushed, read back and changed its
// copy: a record or two each, far fewer than the last cells kept (19 records of 52 cells, 340 of
// three). A desk that stood still between its write and that change (one whose lock was taken
// away meanwhile, or one capturing without a lock) may change its copy after more cells came;
// that falls under the limit below.
//
// The limit: a file that grew and had cells rewritten in place between its kept first cells and
// its kept last ones, while those stayed as they were, is taken as appended to (so is one
// rewritten so in the same step of the file's clock as an append a reader has just read, which
// leaves the stamp as it was), and its reader goes on with the order of the cells as they were
// before the rewrite: the records' values are read from the file as it is, but the cells the
// order places beside the main sequence, and the record count, may be those of the file
// before. It reads as itself once the order is found anew: at a change at the same length, a
// shorter or another file, or the next run. No writer of this program does that, short of a
// copy made unreadable after more than the last cells kept were appended after it.
//
// A capture under its lock knows more: desks append to a value file (in place they change only a
// copy of their own just written, below), and it counted the file moments before it took the lock,
// so the file was taken as only appended to since (ChangeSinceKept::appendedOnly). It compares the
// last 32 cells alone, whatever the stamp, so that its hold stays short, and follows the order on;
// the first and last cells it keeps then are compared in full by the first read that finds the file
// changed again, which finds the order anew where they are not as kept. The order kept after its
// own record is used again, as its own, while the file's stamp stays the same. The reason above
// does not cover its comparison: 32 cells are fewer than one record of 52, so a copy another desk
// made unreadable between this desk's count before the lock and its count under it may lie before
// them, unseen. The capture then follows on the order of the cells as they were, as under the
// limit; the last cells it keeps hold that copy's cells as its count before the lock read them, so
// the first read that finds the file changed again compares them, sees the change by the reason
// above and finds the order anew.
// The rules of the value file, and how its readers keep its order: docs/value-file.md.
#pragma once
#include <cstdint>
#include <memory>
#include <string_view>

#include "database/value_file/value_order.h"

namespace files {
class RecordFile;
}

inline constexpr int64_t kFirstCellsKept = 32;
inline constexpr int64_t kLastCellsKept = 1024;

// A file whose last change is more recent than this (in milliseconds) when its order is found is
// looked at again at the next read, however its stamp stands.
inline constexpr int64_t kValueFileSettledMs = 100;

// The order of the value file open in `file` at `path`, holding `cells` whole cells: kept from
// the reads before by the rule above, or found anew. Its memory grows with the strays, a few
// bytes each, with the records that have some, and with the cells, a word for 128 of them.
enum class ChangeSinceKept { unknown, appendedOnly };
std::shared_ptr<const ValueFileOrder> OrderOfValueFile(
    const files::RecordFile& file, std::string_view path, int64_t cells,
    ChangeSinceKept change = ChangeSinceKept::unknown);

// No order kept, as at program start.
void ForgetValueFileOrders();

// Tests only: how many cells the comparisons of a file with a kept order have read since the
// process began.
int64_t CellsCheckedByOrderChecks();
