// Random-access files of fixed-length records, as the system reads and appends them.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/files/files.h"

namespace files {

// Runs of records to be read ahead: `count` records from `first` on, then as many from every
// `stride` records further on, up to the run that starts at `last`.
struct RunsAhead {
  int64_t first = 0, count = 0, stride = 0, last = -1;
};

class RecordFile;
namespace testing {
// Waits until the file's thread of GetRunReadingAhead rests, having read every run it was
// asked for or as many as it holds, and returns how many runs it holds read (0 without one).
int RunsReadAhead(const RecordFile& file);
}  // namespace testing

// A random-access file of fixed-length records, numbered from 1.
class RecordFile {
 public:
  RecordFile();
  ~RecordFile();
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;

  // Opens for reading and writing, never blocking. A missing file is not created by opening:
  // it reads as no records, and the first Put creates it. Returns 0 or the errno (EISDIR or
  // kNotRegularFile for what is not a regular file).
  int Open(std::string_view path, int recordLength);
  void Close();
  bool IsOpen() const { return open_; }

  int RecordLength() const { return recordLength_; }
  int64_t Length() const;  // bytes; 0 for a missing file
  // The length as the file's bytes show it now. A client of a folder several machines share
  // keeps a view of its own of a file's length and may answer it for a while after another
  // client wrote, even when told to ask the server: this asks (renewing that view, for the
  // file's other openings on this machine too) and opens the file anew, then reads on past the
  // length answered until no byte comes, so that a length kept from before is never taken for
  // the file's end. Where the system cannot ask, as Length, read on past likewise.
  int64_t FreshLength() const;
  // The stamp of the file as it is open; false for a missing file.
  bool Stamp(FileStamp& stamp) const;
  int64_t RecordCount() const;  // whole records only: a short last record is not counted

  // Reads record n (from 1) into `out`, which gets the record length. A record past the end
  // reads as zero bytes and returns false; a short last record is read as far as it goes,
  // zero-padded, and returns false.
  bool Get(int64_t n, std::string& out) const;
  // Reads at most `maxCount` whole records from record `first` on into `out` in one call;
  // returns how many (a short last record is left out).
  int64_t GetMany(int64_t first, int64_t maxCount, std::string& out) const;
  // Reads `count` records from record `first` on into `out`, which gets `count` records' bytes,
  // those past the end zero, without asking the file's length first: for a reader that knows
  // how many records there are and bounds `count` itself. Returns how many whole ones came.
  int64_t GetRun(int64_t first, int64_t count, std::string& out) const;
  // As GetRun, for a reader that passes through the file in order and knows the runs it asks
  // for next: those are then read on a thread of this file's own while the caller works, and
  // a call that asks for the first of them gets it as it was read; asking for it with `next`
  // going on from it keeps the rest. The thread reads the file into buffers of its own and
  // touches nothing else; any other run asked for, a write, a cut or a close waits for the read
  // under way and drops the runs read ahead.
  int64_t GetRunReadingAhead(int64_t first, int64_t count, std::string& out, const RunsAhead& next);
  // Writes record n (from 1); `data` is cut or zero-padded to the record length.
  // Returns 0 or the errno.
  int Put(int64_t n, std::string_view data);
  // Writes `bytes` as they are at byte `offset` (the rest of a part of a record at the end, at
  // its own place). Returns 0 or the errno.
  int WriteAt(int64_t offset, std::string_view bytes);
  // Appends at length / record length + 1. A failed append leaves the file as long as it
  // was. Returns 0 or the errno.
  int Append(std::string_view data);
  // Cuts the file to `bytes` (an undo of appends made since it had that length).
  // Returns 0 or the errno.
  int Truncate(int64_t bytes);
  // Makes the file ready to be written, creating it when missing, as the first write would.
  // Returns 0 or the errno opening it for writing failed with (EACCES for a file we may only
  // read, EROFS on a read-only disk), which every writer of the file then returns as well.
  int ReadyToWrite();
  // Appends whole records (data cut to a whole number of them) at length / record length + 1
  // in one write and flushes them to the disk; a failure cuts the file back to the length it
  // had, so that no part of them stays. When cutting back fails too and the file is left
  // longer than it was, `partLeft` (when given) is set: the file may now end in part of the
  // records. For a file only one program appends to at a time. Returns 0 or the errno.
  int AppendWhole(std::string_view records, bool* partLeft = nullptr);

  // Where the bytes of AppendAtEnd went.
  struct EndAppend {
    int64_t at = -1;        // the offset of the first byte written, as found once (else where
                            // the file's end after the write puts it); -1 when none was written
    int copies = 0;         // how many times they stand in one piece among the bytes looked at:
                            // more than once, where they landed is not known
    bool readBack = false;  // found in one piece there, once, and read back as they were written
    bool partLeft = false;  // the append failed after some of them may have reached the file
    bool whole = false;     // every one of them was written: a failure was the flush's
  };
  // Appends `bytes` (any number of them) where the file ends at the moment of the write, never
  // at a length read before: for a file other programs append to at the same time. The write
  // goes through an opening of the file made for it, for appending from its open, as a client
  // of a shared folder honours appending only so. Flushes them to the disk, then finds where
  // they landed among the bytes from the file's length before the write to its end after it, as
  // the server has them (a client's offset after an append is where it believed the file ended),
  // and reads them back there. Where they stand there more than once (another program wrote the
  // same bytes at the same moment), where they landed is not known: none is taken for theirs. A
  // failure never cuts the file back, as another program may have appended after them, unless
  // `cutBackAlone` (for a caller that holds off the other programs of its kind): it is then cut
  // back to where they began as long as they end the file. `landing.partLeft` says whether any of
  // them may be in it. Returns 0 or the errno.
  int AppendAtEnd(std::string_view bytes, EndAppend& landing, bool cutBackAlone = false);
  // The length of a file other programs may be appending to. When it ends in part of a record,
  // the write of another may be under way (a write becomes visible a page at a time): looks
  // again, `looks` times in all `intervalMs` apart, running `whileWaiting` between looks, until
  // it ends on a whole record; the looks after the first ask the file's server (FreshLength).
  // Returns the last length seen; `partStays` is set when the file still ends in part of a
  // record that did not change since the look before.
  int64_t SettledLength(int looks, int intervalMs, const std::function<void()>& whileWaiting,
                        bool& partStays) const;
  // Reads the bytes from byte `offset` on to the file's end, `most` at the most, into `out`, as
  // the file's server has them, not as a client of a shared folder kept them: up to where no
  // byte comes, whatever length the client answers. Returns 0, or the errno of a read that
  // failed (a share that timed out), `out` then holding what came before it.
  int ReadFresh(int64_t offset, int64_t most, std::string& out) const;
  // Makes what was written through this opening durable. Returns 0 or the errno.
  int Flush();

 private:
  // Opens the file when it exists, or with `create` makes it. Returns 0 or the errno.
  int Attach(bool create) const;
  // Waits for the run being read ahead, and drops it (with `stop`, the thread too).
  void DropReadAhead(bool stop);

  struct ReadAhead;
  std::unique_ptr<ReadAhead> ahead_;
  friend int testing::RunsReadAhead(const RecordFile& file);

  std::string path_;
  int recordLength_ = 0;
  bool open_ = false;
  mutable int fd_ = -1;         // -1 while the file does not exist
  mutable int writeError_ = 0;  // the errno opening it for writing failed with: it only reads
};

}  // namespace files
