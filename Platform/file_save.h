// Saving a whole file without harm to what the name stands for: a regular
// file is replaced through a new file beside it, a link is followed to the
// file it names, and a device or pipe is written in place, never replaced.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Platform/file_handle.h"
#include "Platform/win_types.h"

namespace platform {

// One save, from begin to commit. The bytes go to handle() (through
// file_write or write); commit puts them in place. Every failure sets the
// last error (a Windows number) and answers false; a save that is not
// committed is abandoned, leaving the old file as it was.
//
// What the name stands for decides how it is saved:
// - missing or a regular file: a new file in the same folder (the old
//   file's mode and, where allowed, its owner), unnamed while it is written
//   where the file system allows, else under a unique hidden name made with
//   O_EXCL and O_NOFOLLOW; flushed and renamed over the old one, then the
//   folder flushed. A large file goes to the disk block by block while it
//   is written, so the flush waits only for its last blocks; a large old
//   file is let go on a thread of its own (close_apart), so its storage is
//   freed behind the save. A read-only file is refused (5) like a normal open for
//   writing would refuse it. A kill before the rename leaves nothing beside
//   the old file (a named new file, where no unnamed one can be made, stays
//   under a hidden name that tells which process made it);
// - a symbolic link: each link of the chain is followed and the file it
//   finally names is saved as above, so the link stays a link; a dangling
//   link is created through; a loop is refused (1921);
// - a character or block device, or a FIFO with a reader: opened in place,
//   never replaced; a FIFO without a reader is refused at once (233);
// - a folder or a socket: refused (5).
// A name that cannot be renamed over (another file system mounted on the
// file itself: 17 or 32) is written in place only when a backup copy of the
// old file was kept first (keep_backup); otherwise the save is refused.
// Any write that failed makes commit refuse too, so a half-written file is
// never put in place.
class file_save {
 public:
  file_save() = default;
  ~file_save();
  file_save(const file_save&) = delete;
  file_save& operator=(const file_save&) = delete;

  // `new_file_mode` is the mode of a file that did not exist (less the
  // umask); a replaced file keeps its own.
  bool begin(const char* name, uint32_t new_file_mode = 0666);
  HANDLE handle() const;
  // Writes all of `size` bytes; false at the first failed write.
  bool write(const void* data, size_t size);
  // Flushes, closes and puts the file in place; every step is checked.
  bool commit();
  // As commit, but the new file stays open (reading and writing) and is
  // the caller's to close; INVALID_HANDLE_VALUE on failure.
  HANDLE commit_keeping_open();
  // Closes and removes the new file; the old one stays as it was.
  void abandon();

  // Gives the new file the share bytes an open with `request` holds, before
  // it takes the name: a file held by its owner across a save is never
  // without them, so a second writer keeps seeing the sharing violation.
  bool hold_share(const file_open_request& request);
  // As hold_share, and the same bytes on the old file while the save runs:
  // other opens meet the rules of this one as they would an open's (32 for
  // a conflict with an open that already holds the old file).
  bool share_with(const file_open_request& request);
  // Makes `backup` a copy of the old file (a hard link where the folder
  // allows one, else a copy of its bytes), replacing only the name
  // `backup` itself; nothing to keep (a new file, a device) is no failure.
  // A save that a group of saves will hold keeps it when its group puts it
  // in place, just before the old file is replaced (a backup that fails
  // then leaves the old file in place, among the group's failures).
  bool keep_backup(const char* backup);

  // Whether the file that receives the bytes (links resolved) is written in
  // place.
  bool in_place() const { return temporary.empty() && !unnamed && descriptor >= 0; }
  // The file that receives the bytes, links resolved.
  const std::string& target() const { return final_name; }

 private:
  bool open_in_place(uint32_t kind);
  bool open_beside(bool replacing, uint32_t mode, uint32_t owner, uint32_t group);
  bool open_named_beside(uint32_t mode);
  bool name_unnamed_file();
  bool put_in_place(uint32_t* error);
  bool flush_placed_file(uint32_t* error);
  bool link_unnamed_file_as(const std::string& name) const;
  bool write_over_old_file(uint32_t* error);
  void set_descriptor(int fd, bool new_regular_file);
  void release_old_file();
  void release_signal_guard();
  bool hand_to_group();
  bool goes_to_group() const;
  bool make_backup(const std::string& backup);
  friend class grouped_saves;

  int descriptor = -1;
  HANDLE old_file_holder = INVALID_HANDLE_VALUE;
  std::string final_name;
  std::string temporary;
  std::string backup_name;
  std::string backup_waiting;  // kept when the group puts the save in place
  bool unnamed = false;   // written through O_TMPFILE, named only at commit
  bool existed = false;   // the name stood for a file at begin
  bool flush_skipped = false;  // commit left the new file unflushed
  // SIGPIPE is held while a FIFO is written (see open_in_place).
  bool guards_broken_pipe = false;
  bool pipe_signal_was_blocked = false;
  bool pipe_signal_was_pending = false;
};

// While one of these lives, saves on this thread put their files in place
// without flushing each file and folder: the file systems they wrote are
// flushed once (syncfs) when it ends. A batch of many small files (an
// archive extracted) then costs one flush, not two for every file; each
// file is still renamed into place whole, so a kill loses nothing.
class batched_flushes {
 public:
  batched_flushes();
  ~batched_flushes();
  batched_flushes(const batched_flushes&) = delete;
  batched_flushes& operator=(const batched_flushes&) = delete;
};

// While one of these lives, saves on this thread that make a new file (the
// name stood for nothing at begin) put it in place without flushing it or
// its folder; the kernel writes it back in its own time, as it does a file
// copied or unpacked. For files made from data that stays on disk (the
// documents of an archive written out): a crash can leave such a file
// missing or short, and it is made again from its source, but never costs
// a file that was there. A save that replaces a file, also one made
// meanwhile by another writer, is flushed as always; within a
// batched_flushes the batch's one flush at its end covers both.
class unflushed_new_files {
 public:
  unflushed_new_files();
  ~unflushed_new_files();
  unflushed_new_files(const unflushed_new_files&) = delete;
  unflushed_new_files& operator=(const unflushed_new_files&) = delete;
};

// While one of these lives, saves on this thread that replace or make a
// regular file beside its name are written whole, handed to the disk, and
// put in place in groups: every file of a group is flushed, then each has
// its backup kept (keep_backup) and is renamed over its old one, then each
// folder they went to is flushed once.
// A command that rewrites many files then waits for the disk a few times
// for a group, not twice for every file, and each file is still flushed
// before it takes its name: a crash leaves either the old file or the new
// one whole, never a part. commit answers for what can fail up to there
// (the writes, the sharing); a file that fails while its group is put in
// place (its backup among them) keeps its old version and is listed in
// failures(). Saves
// made while a batched_flushes or unflushed_new_files scope lives, and
// devices and pipes, are not held. A full group is put in place by a thread
// of the group's own while the caller goes on writing the next ones (two
// groups at most wait for it, so the caller waits there only when the disk
// is slower than its writing); put_in_place waits for them.
class grouped_saves {
 public:
  explicit grouped_saves(size_t files_per_group = 64);
  ~grouped_saves();  // puts every held save in place
  grouped_saves(const grouped_saves&) = delete;
  grouped_saves& operator=(const grouped_saves&) = delete;

  // The innermost group of this thread, or null.
  static grouped_saves* active();
  // Puts every held save in place now.
  void put_in_place();
  // Whether a held save, or one of the group its thread is putting in
  // place, is to replace the file `name` stands for (the same file, or the
  // same name): a caller about to read that file puts the group in place
  // first, so that it reads what was saved.
  bool holds(const char* name) const;
  // The saves held and not yet handed to the thread.
  size_t held() const;

  struct failure {
    std::string name;    // the file that kept its old version
    uint32_t error = 0;  // a Windows error number
  };
  // The files that kept their old versions, of every group put in place so
  // far (a group the thread still puts in place is counted once
  // put_in_place has waited for it).
  const std::vector<failure>& failures() const { return failed; }

 private:
  friend class file_save;
  struct held_save;
  struct placing;
  void take(std::unique_ptr<file_save> save, uint64_t device, uint64_t inode);
  bool hand_to_thread();
  void wait_for_thread();
  static void place_group(std::vector<held_save>& group, std::vector<failure>& failed);

  size_t limit;
  grouped_saves* outer = nullptr;
  std::vector<held_save> saves;
  std::vector<failure> failed;
  std::unique_ptr<placing> thread_side;
};

// For tests: while held, the thread of a group of saves puts nothing in
// place (a group handed to it stays handed, and its saver waits for it).
void hold_group_placing(bool held);

// A whole buffer saved in one call (begin, write, commit).
bool save_whole_file(const char* name, const void* data, size_t size);

// Writes every byte to an open descriptor, again after an interrupted or
// short write; false with errno set when they did not all go in (ENOSPC for
// a write that took nothing).
bool write_whole(int descriptor, const char* bytes, size_t size);

// A save shaped as a plain file handle, for writers that create a file,
// write it and close it: the handle takes file_write, file_seek and the
// like; file_close commits (and answers false with the error when that
// fails), save_discard abandons. An open with `request`'s share rules that
// would be refused on the old file is refused here too (32).
HANDLE save_open(const char* name, const file_open_request& request);
// True when `handle` was an open save, now abandoned and closed.
bool save_discard(HANDLE handle);
bool is_save_handle(HANDLE handle);
// Called by file_close: true when `handle` was a save, with *committed
// telling whether it was put in place.
bool save_close(HANDLE handle, bool* committed);
// Called by file_write: false when the write must fail (the fault seam);
// a failed write is noted so that the save is never committed.
bool save_write_allowed(int descriptor);
void save_note_failed_write(int descriptor);
// Called by file_write after each block it wrote: a new file that a save
// fills has the disk start writing what it has, so that the flush at commit
// waits only for the last blocks.
void save_note_written(int descriptor, size_t bytes);

// For tests: the n-th write into any save from now fails as a full disk
// would (112); 0 turns the fault off.
void set_save_write_fault(int n);
// For tests: how many unique names beside targets were made so far; the
// next ones carry this number and those after it.
unsigned unique_names_made();
// For tests: how many flushes (fsync) of saved files and their folders
// were made so far.
unsigned save_flushes_made();

// Closes a descriptor on a thread of its own, after every one handed over
// before it: for a holder of a file just replaced by a save, whose last
// reference may make the file system wait while it frees the storage.
void close_apart(int descriptor);
// As file_close for a plain handle, closed as close_apart does; a save's
// handle is committed here and now, as file_close would.
bool file_close_apart(HANDLE handle);
// Waits (ten seconds at most) until every file handed to close_apart is
// closed; false at once when none was waiting. A write that found the disk
// full tries once more after it, as the storage of a file just replaced may
// not have been given back yet.
bool wait_for_released_storage();
// For tests: while held, the files handed to close_apart stay open.
void hold_late_closes(bool held);

// Puts the folder that holds `name` on the disk (fsync of the directory), so
// that renames inside it survive a crash. A folder that cannot be opened for
// reading still took the rename and counts as flushed, and so does one whose
// file system has nothing to flush; any other failure answers false with the
// last error set.
bool flush_folder_of(const char* name);

}  // namespace platform
