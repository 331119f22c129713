// Whether any of a few files can have changed since the last question,
// answered from the system's change notices instead of a status call per
// file. A caller that compares files' times before every step (the menu
// checks before and after every command) asks this first and reads the
// times only of the files it names.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

class file_change_watch {
 public:
  static constexpr int MAX_FILES = 32;

  file_change_watch();
  ~file_change_watch();
  file_change_watch(const file_change_watch&) = delete;
  file_change_watch& operator=(const file_change_watch&) = delete;

  // Follows these files from now on (at most MAX_FILES; a file need not
  // exist yet). Asking again with the same names keeps what was learnt.
  // A name that cannot be followed with certainty stays "may have changed"
  // at every question: one that is not absolute or is a symbolic link, one
  // whose folder is missing, one on a network or user-space file system
  // (whose notices do not tell of other machines' writes), or when the
  // system has no watch left.
  // With `names_only`, only the name coming, going or being replaced (or
  // its folder moved) counts, not writes to the file: for a caller that
  // keeps the file open and needs to know whether its name still names it.
  void follow(const std::vector<std::string>& names, bool names_only = false);
  const std::vector<std::string>& followed() const { return names; }
  // Whether followed file i is answered from notices (false: it is always
  // answered as changed).
  bool is_certain(size_t i) const { return i < files.size() && files[i].certain && notices >= 0; }

  // Bit i set: followed file i may have changed (written, touched,
  // created, removed or replaced, its folder moved or removed) since the
  // last question, or has not been asked about since follow(). Notices for
  // other names in the same folders are passed over. Every change that was
  // complete before the call is among the answers; one made during it is
  // at the latest in the next. In a process made by fork the first answer
  // is every file, with watches of its own.
  uint32_t changed_files();

 private:
  struct followed_s {
    std::string folder, base;
    int folder_watch = -1, file_watch = -1;
    bool certain = false;
    bool rearm_file = false;
  };
  void arm_folder(followed_s& f);
  void arm_file(followed_s& f);
  void release_file_watch(followed_s& f);
  void close_notices();

  int notices = -1;
  std::vector<std::string> names;
  std::vector<followed_s> files;
  uint32_t pending = 0;
  bool only_names = false;
  unsigned generation = 0;  // of the process that set the watches
};

}  // namespace platform
