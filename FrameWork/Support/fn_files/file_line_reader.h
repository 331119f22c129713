// Lines of a script's open file (ReadLine): LF, FF, CR and CR LF end a line.
// The reader reads ahead in blocks, yet leaves the file object's position
// just after the line it returned, so block reads, writes and position
// changes between lines see the file where the lines left it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class file_object;

class file_line_reader {
 public:
  // Longest line returned; a longer one is returned in parts.
  static constexpr size_t LINE_LIMIT = 0xFFFFD;
  static constexpr size_t BLOCK_SIZE = 0x10000;

  // The next line from the object's position into line (its bytes, NULs
  // included, without the ending). 0 with *word set to the line's length
  // ORed with its ending byte (or its last byte at the end of the file)
  // shifted left by 16; ERROR_EOD with an empty line at the end of the file;
  // ERROR_OVERFLOW | (LINE_LIMIT + 1) for a part of an overlong line (the
  // next call goes on with the byte that did not fit); or a read error, with
  // the bytes read before it in line and *word set as for a line.
  int read_line(file_object* file, std::string* line, uint32_t* word);

  // The reader kept with a file object (made on first use), and its end.
  static file_line_reader* of(file_object* file);
  static void release(file_object* file);

 private:
  int refill(file_object* file);
  int peek(file_object* file, int* byte);
  bool still_valid(const file_object* file) const;
  void remember(const file_object* file);

  std::vector<char> block;
  size_t begin = 0, end = 0;  // unread bytes of the block
  uint64_t base = 0;          // the file position of block[0]
  bool known = false;         // the block and counts below are current
  uint64_t reads = 0, writes = 0, others = 0;
};
