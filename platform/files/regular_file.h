// What the files layer knows of a regular file below every unit of it: the stamp that tells one
// state of a file from another, and the refusal of anything that is not a regular file.
#pragma once
#include <cstdint>

namespace files {

// What tells one state of a file from another: any write changes it, once the clock has moved
// on from the file's last change.
struct FileStamp {
  uint64_t device = 0, inode = 0;
  int64_t size = 0;
  int64_t modifiedNs = 0, changedNs = 0;   // since 1970
  bool operator==(const FileStamp&) const = default;
};
// Whether the file's last change lies `stepMs` or more back, so that any change made from now
// on shows in its stamp: a file's times move on in steps of the clock, so a change within the
// step of the last one could leave the stamp as it was. A second is beyond the step of every
// file system the programs meet; the local ones step in a few milliseconds.
bool IsSettled(const FileStamp& stamp, int64_t stepMs = 1000);

// Beside errno values, the reads of this layer refuse what is not a regular file with these.
// A folder gives EISDIR, a file longer than the caller's bound EFBIG.
constexpr int kNotRegularFile = 1001;   // a device, a FIFO, a socket or a pseudo-file of the
                                        // system (/proc, /sys), or a link to one

}  // namespace files
