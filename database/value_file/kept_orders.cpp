#include "database/value_file/kept_orders.h"

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

#include "database/records.h"
#include "page/start_values.h"
#include "platform/files/files.h"
#include "platform/files/record_file.h"

namespace {

// The orders kept: the linked database's and the template database's, with room to spare.
constexpr size_t kKeptFiles = 4;

// A capture under its lock compares this many last cells alone.
constexpr int64_t kLastCellsUnderLock = 32;

std::atomic<int64_t> cellsChecked{0};

struct KeptOrder {
  std::string path;
  files::FileStamp stamp;
  std::shared_ptr<ValueFileOrder> order;
  OrderTail tail;  // where the pass stood before the last cells, for the next to follow on
  // The first cells and the last ones (from cell lastFrom on) as they were.
  std::string first;
  int64_t lastFrom = 1;
  std::string last;
  bool settled = false;  // the stamp had settled when it was taken, before the cells were read
  // The order is of the file as a capture of this desk left it under its lock, which knows that
  // the file was only appended to: used again while the stamp is the same, settled or not (a
  // file grown since has another length).
  bool vouched = false;
  bool followed = false;  // the last look compared the first and last cells alone
  uint64_t used = 0;
};

std::vector<KeptOrder> keptOrders;
uint64_t orderUses = 0;

// What a read does with the order kept for its file.
enum class Look {
  none,       // uses it as it is
  ends,       // compares the first and last cells, and follows it on over the cells appended
  wholeFile,  // compares every cell
  anew,       // finds the order anew
};

Look LookFor(const KeptOrder& kept, const files::FileStamp& stamp, int64_t cells,
             ChangeSinceKept change) {
  const int64_t keptCells = kept.order->cells;
  if (stamp.device != kept.stamp.device || stamp.inode != kept.stamp.inode || cells < keptCells)
    return Look::anew;
  const bool sameStamp = stamp == kept.stamp;
  if (sameStamp && cells == keptCells && (kept.settled || kept.vouched)) return Look::none;
  if (change == ChangeSinceKept::appendedOnly || cells > keptCells || stamp.size > kept.stamp.size)
    return Look::ends;
  // A write in the same step of the file's clock as the change last read leaves the stamp as it
  // was: one after an append is taken as the appends are; after any other, the file is read.
  if (sameStamp && kept.followed) return Look::ends;
  return Look::wholeFile;
}

std::string CellsAt(const files::RecordFile& file, int64_t first, int64_t count) {
  std::string bytes;
  file.GetRun(first, count, bytes);
  cellsChecked += count;
  return bytes;
}

// Whether the file's first and last cells of those the order was found for are as they were.
bool HoldsItsEnds(const files::RecordFile& file, const KeptOrder& kept) {
  const int64_t cells = kept.order->cells;
  return CellsAt(file, 1, std::min(cells, kFirstCellsKept)) == kept.first &&
         CellsAt(file, kept.lastFrom, cells - kept.lastFrom + 1) == kept.last;
}

// Whether its very last cells are as they were: all a capture under its lock compares.
bool HoldsItsLastCells(const files::RecordFile& file, const KeptOrder& kept) {
  const int64_t cells = kept.order->cells;
  const int64_t from = std::max(cells - kLastCellsUnderLock + 1, kept.lastFrom);
  return CellsAt(file, from, cells - from + 1) ==
         std::string_view(kept.last).substr(
             static_cast<size_t>((from - kept.lastFrom) * kZbdEntryLength));
}

// Keeps the first and last cells of the file, which ends at cell `cells`; the last cells kept
// up to cell `cellsBefore` (a comparison has just found them as they were) are taken as they are.
void KeepEnds(const files::RecordFile& file, KeptOrder& kept, int64_t cells,
              int64_t cellsBefore = 0) {
  if (kept.first.size() < static_cast<size_t>(kFirstCellsKept * kZbdEntryLength))
    file.GetRun(1, std::min(cells, kFirstCellsKept), kept.first);
  const int64_t lastFrom = std::max<int64_t>(cells - kLastCellsKept + 1, 1);
  const int64_t keptCells = static_cast<int64_t>(kept.last.size()) / kZbdEntryLength;
  if (cellsBefore >= lastFrom && kept.lastFrom + keptCells - 1 == cellsBefore) {
    std::string appended;
    file.GetRun(cellsBefore + 1, cells - cellsBefore, appended);
    kept.last.erase(0, static_cast<size_t>((lastFrom - kept.lastFrom) * kZbdEntryLength));
    kept.last += appended;
  } else {
    file.GetRun(lastFrom, cells - lastFrom + 1, kept.last);
  }
  kept.lastFrom = lastFrom;
}

// The stamp as it was taken, before anything was read: whether it had settled then.
struct Stamp {
  files::FileStamp stamp;
  bool settled = false;
};

void MarkUsed(KeptOrder& kept, const Stamp& stamp, ChangeSinceKept change, Look look) {
  kept.stamp = stamp.stamp;
  kept.settled = stamp.settled;
  kept.vouched = change == ChangeSinceKept::appendedOnly;
  kept.followed = look == Look::ends;
  kept.used = ++orderUses;
}

// Keeps `next` for its path, in place of the order kept for it or the one used longest ago.
void Keep(KeptOrder next) {
  auto found = std::find_if(keptOrders.begin(), keptOrders.end(),
                            [&](const KeptOrder& k) { return k.path == next.path; });
  if (found == keptOrders.end() && keptOrders.size() == kKeptFiles)
    found =
        std::min_element(keptOrders.begin(), keptOrders.end(),
                         [](const KeptOrder& a, const KeptOrder& b) { return a.used < b.used; });
  if (found == keptOrders.end())
    keptOrders.push_back(std::move(next));
  else
    *found = std::move(next);
}

}  // namespace

std::shared_ptr<const ValueFileOrder> OrderOfValueFile(const files::RecordFile& file,
                                                       std::string_view path, int64_t cells,
                                                       ChangeSinceKept change) {
  if (cells < 1) return std::make_shared<const ValueFileOrder>();
  Stamp now;
  if (!file.Stamp(now.stamp)) {
    // Not to be told from another state of the file later: found, and not kept.
    auto order = std::make_shared<ValueFileOrder>();
    OrderTail tail;
    FindOrder(file, *order, tail, cells);
    return order;
  }
  now.settled = files::IsSettled(now.stamp, kValueFileSettledMs);
  auto found = std::find_if(keptOrders.begin(), keptOrders.end(),
                            [path](const KeptOrder& k) { return k.path == path; });
  Look look = found == keptOrders.end() ? Look::anew : LookFor(*found, now.stamp, cells, change);
  if (look == Look::none) {
    found->used = ++orderUses;
    return found->order;
  }
  if (look == Look::ends &&
      !(change == ChangeSinceKept::appendedOnly ? HoldsItsLastCells(file, *found)
                                                : HoldsItsEnds(file, *found)))
    look = Look::anew;
  if (look == Look::wholeFile) {
    const bool same =
        HoldsItsEnds(file, *found) && CellsGiveTheDigest(file, *found->order, found->tail);
    cellsChecked += found->tail.tailCell - 1;
    look = same ? Look::none : Look::anew;
  }
  if (look != Look::anew && found->order->cells == cells) {
    MarkUsed(*found, now, change, look);
    return found->order;
  }
  // The ends are kept as they are before the pass reads the cells, so that a change between the
  // two fails the next comparison rather than passing it with an order found from other bytes.
  KeptOrder next;
  std::shared_ptr<ValueFileOrder> order;
  if (look == Look::ends) {
    // Only appended to: the order is followed on in place, out of the list while the pass lets
    // the windows work, so that a reader running then finds none; one that a reader still holds
    // is followed on in a copy.
    if (found->order.use_count() == 1) {
      next = std::move(*found);
      keptOrders.erase(found);
      order = next.order;
    } else {
      next = *found;
      order = CopyToFollow(*found->order);
    }
    KeepEnds(file, next, cells, order->cells);
    FollowOrder(file, *order, next.tail, cells);
  } else {
    order = std::make_shared<ValueFileOrder>();
    KeepEnds(file, next, cells);
    FindOrder(file, *order, next.tail, cells);
  }
  next.path = std::string(path);
  next.order = order;
  MarkUsed(next, now, change, look);
  Keep(std::move(next));
  return order;
}

void ForgetValueFileOrders() {
  keptOrders.clear();
  orderUses = 0;
}

int64_t CellsCheckedByOrderChecks() { return cellsChecked; }

namespace {

const EnrolledStart enrolled(ForgetValueFileOrders);

}  // namespace
