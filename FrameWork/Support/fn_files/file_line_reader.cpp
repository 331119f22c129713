// The ReadLine splitter over a file object, with read-ahead that never moves
// the object's position past the line returned.
#include "FrameWork/Support/fn_files/file_line_reader.h"

#include <cstdint>
#include <cstring>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/file_object.h"

namespace {

constexpr char LF = 10, FF = 12, CR = 13;

bool ends_line(char c) { return c == LF || c == FF || c == CR; }

// The index of the first ending among count bytes, or count. Eight bytes
// are passed over together when none of them is below 14, as the bytes that
// end a line (LF, FF, CR) all are.
size_t first_ending(const char* from, size_t count) {
  constexpr uint64_t ones = 0x0101010101010101ull, highs = 0x8080808080808080ull;
  size_t i = 0;
  for (; i + 8 <= count; i += 8) {
    uint64_t word;
    std::memcpy(&word, from + i, sizeof word);
    if (((word - 14 * ones) & ~word & highs) == 0) continue;
    for (size_t k = i; k < i + 8; ++k)
      if (ends_line(from[k])) return k;
  }
  while (i < count && !ends_line(from[i])) ++i;
  return i;
}

}  // namespace

file_line_reader* file_line_reader::of(file_object* file) {
  if (file->c_p2 == nullptr) file->c_p2 = new file_line_reader;
  return static_cast<file_line_reader*>(file->c_p2);
}

void file_line_reader::release(file_object* file) {
  delete static_cast<file_line_reader*>(file->c_p2);
  file->c_p2 = nullptr;
}

// Any request on the object since the last line (a block read or write, a
// position asked or set) makes the read-ahead stale.
bool file_line_reader::still_valid(const file_object* file) const {
  return known && file->read_count == reads && file->write_count == writes && file->other_count == others;
}

void file_line_reader::remember(const file_object* file) {
  known = true;
  reads = file->read_count;
  writes = file->write_count;
  others = file->other_count;
}

// Reads the next block after the bytes held: 1, 0 at the end of the file,
// or the read error.
int file_line_reader::refill(file_object* file) {
  base += end;
  begin = end = 0;
  if (block.size() < BLOCK_SIZE) block.resize(BLOCK_SIZE);
  int done = 0;
  int result = file->read(block.data(), static_cast<int>(BLOCK_SIZE), &done, base);
  if (result < 0 && result != ERROR_EOD) return result;
  end = static_cast<size_t>(done);
  return done > 0 ? 1 : 0;
}

// The next byte without taking it: 1 with *byte, 0 at the end, or an error.
int file_line_reader::peek(file_object* file, int* byte) {
  if (begin == end) {
    int result = refill(file);
    if (result <= 0) return result;
  }
  *byte = static_cast<unsigned char>(block[begin]);
  return 1;
}

int file_line_reader::read_line(file_object* file, std::string* line, uint32_t* word) {
  line->clear();
  *word = 0;
  if (!still_valid(file)) {
    uint64_t position = 0;
    int result = file->get_position(&position);
    if (result < 0) return result;
    base = position;
    begin = end = 0;
  }
  int ending = -1;
  int result = 0;
  bool overflow = false;
  for (;;) {
    int next = 0;
    int got = peek(file, &next);
    if (got <= 0) {
      result = got;
      break;
    }
    if (line->size() == LINE_LIMIT && !ends_line(static_cast<char>(next))) {
      // The byte that does not fit stays for the next call.
      overflow = true;
      break;
    }
    const char* from = block.data() + begin;
    size_t room = LINE_LIMIT - line->size();
    size_t count = end - begin < room ? end - begin : room;
    size_t i = first_ending(from, count);
    line->append(from, i);
    begin += i;
    // A full line goes on only to take the ending that follows it.
    if (i == count && room != 0) continue;
    ending = static_cast<unsigned char>(from[i]);
    ++begin;
    if (ending == CR) {
      // CR LF is one ending; a lone CR is one too.
      int after = 0;
      int more = peek(file, &after);
      if (more > 0 && after == LF) ++begin;
      else if (more < 0) result = more;
    }
    break;
  }
  // The object stands after the line; the seek waits for a request that
  // needs it, so a run of lines costs no seek per line.
  uint64_t position = base + begin;
  int moved = file->defer_position(position);
  remember(file);
  if (moved < 0 && result >= 0) result = moved;
  uint32_t length = static_cast<uint32_t>(line->size());
  if (result < 0) {
    // A severe error, or one before any byte, is the caller's answer.
    if (static_cast<uint32_t>(result) >= 0xC0000000u || (line->empty() && ending < 0)) return result;
    if (!line->empty()) *word = length | (static_cast<uint32_t>(static_cast<unsigned char>(line->back())) << 16);
    return result;
  }
  if (overflow) return ERROR_OVERFLOW | static_cast<int>(LINE_LIMIT + 1);
  if (ending < 0) {
    if (line->empty()) return ERROR_EOD;
    ending = static_cast<unsigned char>(line->back());
  }
  *word = length | (static_cast<uint32_t>(ending) << 16);
  return 0;
}
