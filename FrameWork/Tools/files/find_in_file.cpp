// Find in Files: the search of one file, as plain text or as HTML, and the
// log line of each match with the match highlighted.
#include <algorithm>
#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "FrameWork/Frame/views/edit_manager.h"
#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/structure/sgml_tools.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mapped_data_seam.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/result_text.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/strings/text_find.h"
#include "FrameWork/Support/strings/xstring_shorten.h"
#include "FrameWork/Support/ui/progress.h"
#include "FrameWork/Tools/files/find_in_files.h"

namespace {

constexpr uint32_t FIF_TARGET_TEXT = 0x1;
constexpr uint32_t FIF_TARGET_HTML = 0x80001;

// The document behind a path: an open window's (with its unsaved edits)
// through the edit manager, else the file mapped privately.
class fif_document {
 public:
  ~fif_document() {
    if (access_) access_->release_file();
  }
  // 0, or the failure with its Windows error in the low bits.
  int open(const char* path) {
    if (support::app()->edit_manager != nullptr) {
      access_ = std::make_unique<edit_access>();
      int status = 0;
      document_ = access_->access_file(path, &status, MD_MAP_SILENT);
      if (document_ != nullptr) return 0;
      return status < 0 ? status : ERROR_FILE_IO;
    }
    own_ = std::make_unique<mapped_data>();
    const int mapped = own_->map_file(path, MD_MAP_SILENT);
    if (mapped < 0) return mapped;
    document_ = own_.get();
    return 0;
  }
  mapped_data* get() const { return document_; }

 private:
  std::unique_ptr<edit_access> access_;
  std::unique_ptr<mapped_data> own_;
  mapped_data* document_ = nullptr;
};

// A line's room, made on first use and not cleared (a line is up to a
// megabyte long).
class fif_line_buffer {
 public:
  char* get() {
    if (!room_) room_.reset(new char[static_cast<size_t>(MD_MAX_LINE_LENGTH) + 1]);
    return room_.get();
  }

 private:
  std::unique_ptr<char[]> room_;
};

std::string fif_error_text(int code) {
  char text[512] = "";
  support::translate_windows_error(code & 0xFFFF, text, 1);
  return text;
}

// Step 1: an unreadable file is an error entry and the search goes on.
int fif_open_failed(const char* path, int code, class log* target) {
  if (!IsSevere(code) && target != nullptr)
    target->add_message(LOG_ERROR, "%s: Unable to open -- %s", path, fif_error_text(code).c_str());
  return code;
}

// What each character of a log line becomes: itself, or the text that
// replaces it. The marks take more than a word and are written apart.
struct fif_escape_words {
  char word[256][8] = {};
  unsigned char length[256] = {};
  constexpr fif_escape_words() {
    for (int c = 0; c < 256; ++c) {
      word[c][0] = static_cast<char>(c);
      length[c] = 1;
    }
    const auto set = [this](unsigned char c, const char* text) {
      unsigned char n = 0;
      for (; text[n] != 0; ++n) word[c][n] = text[n];
      length[c] = n;
    };
    set('&', "&amp;");
    set('<', "&lt;");
    set('>', "&gt;");
    length[static_cast<unsigned char>(FIF_MARK_START)] = 0;
    length[static_cast<unsigned char>(FIF_MARK_END)] = 0;
  }
};
constexpr fif_escape_words fif_escape_word;
constexpr std::string_view FIF_START_TEXT = "<b><font color='black'>";
constexpr std::string_view FIF_END_TEXT = "</b><font color='gray'>";

// The lanes of the block of 16 characters at p that a log line replaces,
// one bit each, the first lane in the lowest bit.
constexpr size_t FIF_ESCAPE_BLOCK = 16;
uint32_t fif_block_escapes(const char* p);

// Writes the text that replaces c at w; gives the end of it.
inline char* fif_put_escape(char* w, unsigned char c) {
  if (const unsigned length = fif_escape_word.length[c]; length != 0) {
    std::memcpy(w, fif_escape_word.word[c], 8);
    return w + length;
  }
  const std::string_view mark = static_cast<char>(c) == FIF_MARK_END ? FIF_END_TEXT : FIF_START_TEXT;
  std::memcpy(w, mark.data(), mark.size());
  return w + mark.size();
}

// The escapes and the marks of a log line in one pass (no replacement
// brings in a character that another one replaces), added to *out. The
// line is taken a piece at a time into a room on the stack, a block of 16
// at a time: the runs between the characters replaced are copied a block
// wide (the room has slack for it) and each replaced character writes its
// word; the end of the line goes a character at a time.
void fif_escape_line(std::string_view text, std::string* out) {
  constexpr size_t PIECE = 128;
  constexpr size_t MOST_PER_CHARACTER = std::max(FIF_START_TEXT.size(), FIF_END_TEXT.size());
  char room[PIECE * MOST_PER_CHARACTER + FIF_ESCAPE_BLOCK];
  out->reserve(out->size() + text.size() + 64);
  const char* p = text.data();
  const char* const end = p + text.size();
  while (p < end) {
    const char* const stop = p + std::min<size_t>(PIECE, static_cast<size_t>(end - p));
    char* w = room;
    for (; stop - p >= static_cast<std::ptrdiff_t>(FIF_ESCAPE_BLOCK); p += FIF_ESCAPE_BLOCK) {
      uint32_t hits = fif_block_escapes(p);
      size_t from = 0;
      while (hits != 0) {
        const size_t at = static_cast<size_t>(std::countr_zero(hits));
        std::memcpy(w, p + from, FIF_ESCAPE_BLOCK);
        w = fif_put_escape(w + (at - from), static_cast<unsigned char>(p[at]));
        from = at + 1;
        hits &= hits - 1;
      }
      std::memcpy(w, p + from, FIF_ESCAPE_BLOCK - from);
      w += FIF_ESCAPE_BLOCK - from;
    }
    for (; p < stop; ++p) w = fif_put_escape(w, static_cast<unsigned char>(*p));
    out->append(room, static_cast<size_t>(w - room));
  }
}

// The room a file's log lines are put together in, taken once a file.
struct fif_log_room {
  std::string message;
  std::string text;
  static fif_log_room& of_thread() {
    thread_local fif_log_room room;
    return room;
  }
};

void fif_append_match_line(std::string* out, std::string* text, std::string_view line, int start, int end, int cut);

// Step 4: one match's entry, from the text of its first line.
int fif_log_line(const char* path, class log* target, std::string_view line, const edit_area_s& match,
                 uint32_t option, int cut, fif_log_room* room) {
  const int end = match.end_y == match.start_y ? match.end_x : -1;
  log_entry_s entry{};
  entry.type = LOG_NONE;
  entry.sx = match.start_x;
  entry.sy = match.start_y;
  entry.ex = match.end_x;
  entry.ey = match.end_y;
  entry.dword_1 = option;
  target->set_target(&entry, path);
  // "%s (%d:%d): <font color='gray'>%s", put together without a format: the
  // log cuts the text to its length as its own formatting would.
  // The message's room is kept from one hit to the next.
  std::string& message = room->message;
  message.clear();
  message += path;
  message += " (";
  message += std::to_string(match.start_y + 1);
  message += ':';
  message += std::to_string(match.start_x + 1);
  message += "): <font color='gray'>";
  fif_append_match_line(&message, &room->text, line, match.start_x, end, cut);
  const int added = target->add_string(&entry, message.c_str());
  return added < 0 ? added : 0;
}

int fif_log_match(const char* path, class log* target, mapped_data* document, fif_line_buffer* buffer,
                  const edit_area_s& match, uint32_t option, int cut) {
  if (target == nullptr) return 0;
  int length = 0;
  const int read = document->read_line(match.start_y, buffer->get(), &length);
  if (read < 0) return read;
  return fif_log_line(path, target, std::string_view(buffer->get(), static_cast<size_t>(std::max(length, 0))), match,
                      option, cut, &fif_log_room::of_thread());
}

// Whether a line holds the pattern (ASCII letters folded without case).
bool fif_line_holds(std::string_view line, const std::string& pattern, bool match_case) {
  if (match_case) return line.find(pattern) != std::string_view::npos;
  const auto fold = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; };
  const char first_upper = fold(pattern[0]);
  const char first_lower = (first_upper >= 'A' && first_upper <= 'Z') ? static_cast<char>(first_upper + 32) : first_upper;
  for (size_t at = 0; at + pattern.size() <= line.size(); ++at) {
    const void* hit = std::memchr(line.data() + at, first_upper, line.size() - at);
    const void* low = first_lower != first_upper ? std::memchr(line.data() + at, first_lower, line.size() - at) : nullptr;
    const char* next = static_cast<const char*>(hit);
    if (low != nullptr && (next == nullptr || static_cast<const char*>(low) < next)) next = static_cast<const char*>(low);
    if (next == nullptr) return false;
    at = static_cast<size_t>(next - line.data());
    if (at + pattern.size() > line.size()) return false;
    size_t i = 1;
    while (i < pattern.size() && fold(line[at + i]) == fold(pattern[i])) ++i;
    if (i == pattern.size()) return true;
  }
  return false;
}

// The search of a file that no window holds, in its bytes: read a piece at a
// time into a room that stays in the core's cache, the places where the
// search text's first and last bytes both stand looked for 16 bytes at a
// time (both cases when case is ignored), and the lines counted as each
// piece is passed. The bytes give the document's own lines (CR, LF, CR LF
// and LF CR each end one; tabs are kept) when nothing else the document
// reads differently is met (NUL, form feed, a line long enough to be cut, a
// byte-order mark, a tab when the search text holds a blank); then the
// matches are the find's own. Otherwise the caller maps the file. A piece
// keeps the bytes of the line it ends in, so that a match's line is whole
// when it is copied out.
std::atomic<size_t> fif_read_piece{0};

// A match: its column and line, and its line's text among the texts
// copied out of the pieces.
struct fif_byte_match {
  size_t column;
  int line;
  size_t text_at, text_length;
};

class fif_byte_search {
 public:
  fif_byte_search(const std::string& pattern, bool match_case, bool whole_words)
      : pattern_(pattern), match_case_(match_case), whole_words_(whole_words), bytes_(room()) {}
  ~fif_byte_search() {
    // The room is kept for the next file unless a large one made it large.
    if (bytes_.size() > KEPT_ROOM) std::vector<char>().swap(bytes_);
  }
  fif_byte_search(const fif_byte_search&) = delete;
  fif_byte_search& operator=(const fif_byte_search&) = delete;

  // Whether the search text can be looked for in bytes at all.
  bool usable() const {
    if (pattern_.empty()) return false;
    for (char c : pattern_)
      if (static_cast<unsigned char>(c) < 32) return false;
    return true;
  }

  // false when the file has to be searched as a document; else *count is
  // the number of matches (each logged).
  bool run(const char* path, fif_control_s* request, class log* target, int* count);

 private:
  static constexpr size_t LARGEST = size_t{64} << 20;
  static constexpr size_t KEPT_ROOM = size_t{8} << 20;
  static constexpr size_t READ_ALIGNMENT = 4096;
  static std::vector<char>& room() {
    thread_local std::vector<char> bytes;
    return bytes;
  }
  static std::string& texts_room() {
    thread_local std::string texts;
    return texts;
  }
  static constexpr size_t LONGEST_LINE = static_cast<size_t>(MD_MAX_LINE_LENGTH) - 12;
  static constexpr size_t TAB_ALLOWANCE = 8;

  static char fold(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }
  static bool white(unsigned char c) { return c == 8 || c == 9 || c == 10 || c == 12 || c == 13 || c == ' '; }
  // Drops the bytes before `keep` and reads the next piece after the rest:
  // false on a read error or a file too large to be searched so. The
  // positions the object holds move with the bytes; *moved is the shift.
  bool read_on(size_t keep, size_t* moved);
  void prepare_candidates();
  // The first candidate at or after `from` whose text ends by `end`.
  size_t next_candidate(size_t from, size_t end) const;
  bool matches_at(size_t at) const;
  bool scan_to(size_t to);
  bool scan_piece(size_t* at, size_t to);
  // Where the line holding `at` ends: its CR or LF, or the end of the bytes.
  size_t line_end_after(size_t at) const;

  const std::string& pattern_;
  bool match_case_;
  bool whole_words_;
  std::vector<char>& bytes_;
  // The bytes held (the room is thread-local: its address is taken once):
  // size_ of them, the first at base_ in the file; eof_ once the file's end
  // is among them.
  std::FILE* file_ = nullptr;
  const char* data_ = nullptr;
  size_t size_ = 0;
  size_t base_ = 0;
  bool eof_ = false;
  // The bytes before scanned_ are checked; line_ and line_start_ describe
  // the line that holds scanned_.
  size_t scanned_ = 0;
  int line_ = 0;
  size_t line_start_ = 0;
  // The line end that would pair with the last one (0: none).
  unsigned char pair_ = 0;
  // The tabs of the line that holds scanned_; tabs are taken only when the
  // search text has no blank, which the find may meet as a tab.
  size_t tabs_ = 0;
  bool tabs_allowed_ = false;
  // Whether whole pieces are still taken at once: not after a piece held a
  // control byte other than a line feed (CR LF files, tabs).
  bool pieces_ = true;
  // The first and the last byte of the search text as candidates are
  // looked for: each compared after or-ing its fold (0x20 for a letter when
  // case is ignored, else 0), so both cases of a letter meet one value.
  unsigned char head_ = 0, tail_ = 0, head_fold_ = 0, tail_fold_ = 0;
};

// 16 bytes compared at once; the compiler's vectors, so the same code runs
// wherever the compiler can build it.
typedef unsigned char fif_block __attribute__((vector_size(16), aligned(1), may_alias));
constexpr size_t FIF_BLOCK_WORDS = sizeof(fif_block) / 8;

fif_block fif_load_block(const char* at) {
  fif_block block;
  std::memcpy(&block, at, sizeof block);
  return block;
}

// A comparison's lanes (0 or 0xFF in each byte) as words, the first lane
// in the first word.
struct fif_block_mask {
  uint64_t word[FIF_BLOCK_WORDS];
  bool any() const {
    uint64_t all = 0;
    for (uint64_t w : word) all |= w;
    return all != 0;
  }
  bool operator==(const fif_block_mask& other) const { return std::memcmp(word, other.word, sizeof word) == 0; }
  size_t first() const {
    for (size_t w = 0; w < FIF_BLOCK_WORDS; ++w)
      if (word[w] != 0) return w * 8 + static_cast<size_t>(low_lane(word[w]));
    return sizeof(fif_block);
  }
  size_t last() const {
    for (size_t w = FIF_BLOCK_WORDS; w-- > 0;)
      if (word[w] != 0) return w * 8 + static_cast<size_t>(7 - high_lane(word[w]));
    return sizeof(fif_block);
  }
  // The first and the last set lane of a word, whatever the byte order.
  static int low_lane(uint64_t w) {
    return (std::endian::native == std::endian::little ? std::countr_zero(w) : std::countl_zero(w)) / 8;
  }
  static int high_lane(uint64_t w) {
    return (std::endian::native == std::endian::little ? std::countl_zero(w) : std::countr_zero(w)) / 8;
  }
  int count() const {
    int total = 0;
    for (uint64_t w : word) total += static_cast<int>(((w & 0x0101010101010101ull) * 0x0101010101010101ull) >> 56);
    return total;
  }
};

template <typename Lanes>
fif_block_mask fif_mask_of(const Lanes& lanes) {
  static_assert(sizeof lanes == sizeof(fif_block_mask));
  fif_block_mask mask;
  std::memcpy(mask.word, &lanes, sizeof mask.word);
  return mask;
}

static_assert(sizeof(fif_block) == FIF_ESCAPE_BLOCK);

uint32_t fif_block_escapes(const char* p) {
  const fif_block amp = fif_block{} + '&', lt = fif_block{} + '<', gt = fif_block{} + '>';
  const fif_block marks = fif_block{} + static_cast<unsigned char>(FIF_MARK_START & FIF_MARK_END);
  const fif_block not_mark_bit = fif_block{} + static_cast<unsigned char>(~(FIF_MARK_START ^ FIF_MARK_END));
  static_assert(((FIF_MARK_START ^ FIF_MARK_END) & ((FIF_MARK_START ^ FIF_MARK_END) - 1)) == 0,
                "the two marks differ in one bit");
  const fif_block block = fif_load_block(p);
  const fif_block_mask lanes =
      fif_mask_of((block == amp) | (block == lt) | (block == gt) | ((block & not_mark_bit) == marks));
  if (!lanes.any()) return 0;
  // A bit of each lane gathered into a byte per word by one product; the
  // factor puts the word's first lane in memory in the lowest bit.
  constexpr uint64_t gather = std::endian::native == std::endian::little ? 0x0102040810204080ull : 0x8040201008040201ull;
  uint32_t bits = 0;
  for (size_t w = 0; w < FIF_BLOCK_WORDS; ++w)
    bits |= static_cast<uint32_t>(((lanes.word[w] & 0x0101010101010101ull) * gather) >> 56) << (w * 8);
  return bits;
}

// The number of bytes whose high bit is set in a word.
int fif_high_bits(uint64_t x) { return static_cast<int>((((x >> 7) & 0x0101010101010101ull) * 0x0101010101010101ull) >> 56); }

// The high bit of each byte of a word that is below 14 (a control byte the
// scan looks at), and of each line feed; both exact for every byte.
uint64_t fif_bytes_below_14(uint64_t x) {
  constexpr uint64_t high = 0x8080808080808080ull;
  const uint64_t at_least = ((x & ~high) + 0x7272727272727272ull) & high;
  return ~(at_least | x) & high;
}

uint64_t fif_line_feeds(uint64_t x) {
  constexpr uint64_t high = 0x8080808080808080ull;
  const uint64_t t = x ^ 0x0A0A0A0A0A0A0A0Aull;
  return ~(((t & ~high) + ~high) | t) & high;
}

bool fif_byte_search::read_on(size_t keep, size_t* moved) {
  *moved = 0;
  if (eof_) return true;
  keep = std::min(keep, size_);
  const size_t kept = size_ - keep;
  const size_t configured = fif_read_piece.load(std::memory_order_relaxed);
  // A long line kept whole makes the next read as long, so that no byte of
  // it is moved more than a few times.
  const size_t piece = std::max(configured != 0 ? configured : FIF_READ_PIECE, kept);
  // Where the kept bytes stand in the room (which may move as it grows).
  const size_t from = data_ != nullptr ? static_cast<size_t>(data_ - bytes_.data()) + keep : 0;
  if (bytes_.size() < kept + piece + READ_ALIGNMENT + 1) bytes_.resize(kept + piece + READ_ALIGNMENT + 1);
  // The kept bytes go just before a page boundary and the piece is read at
  // it: the system copies a file's pages fastest to a target that starts a
  // page.
  char* const room_start = bytes_.data();
  const uintptr_t after_kept = reinterpret_cast<uintptr_t>(room_start) + kept;
  char* const target = room_start + kept + ((READ_ALIGNMENT - after_kept % READ_ALIGNMENT) % READ_ALIGNMENT);
  char* const start = target - kept;
  if (kept > 0 && start != room_start + from) std::memmove(start, room_start + from, kept);
  *moved = keep;
  base_ += keep;
  scanned_ -= std::min(scanned_, keep);
  line_start_ -= std::min(line_start_, keep);
  data_ = start;
  size_ = kept;
  // Unbuffered, the reads go straight into the room; a short read is the
  // file's end.
  const size_t got = std::fread(target, 1, piece, file_);
  size_ += got;
  if (got < piece) {
    if (std::ferror(file_) != 0) return false;
    eof_ = true;
  }
  return base_ + size_ <= LARGEST;
}

void fif_byte_search::prepare_candidates() {
  const auto fold_of = [this](unsigned char c) -> unsigned char {
    const unsigned char lower = static_cast<unsigned char>(c | 0x20);
    return !match_case_ && lower >= 'a' && lower <= 'z' ? 0x20 : 0;
  };
  const unsigned char head = static_cast<unsigned char>(pattern_.front());
  const unsigned char tail = static_cast<unsigned char>(pattern_.back());
  head_fold_ = fold_of(head);
  tail_fold_ = fold_of(tail);
  head_ = static_cast<unsigned char>(head | head_fold_);
  tail_ = static_cast<unsigned char>(tail | tail_fold_);
}

// The first place at or after `from` where the search text's first and last
// bytes both stand (either case of a letter when case is ignored).
size_t fif_byte_search::next_candidate(size_t from, size_t end) const {
  const size_t n = pattern_.size();
  if (n > end || from > end - n) return std::string::npos;
  const size_t last_start = end - n;
  const size_t span = n - 1;
  size_t i = from;
  if (sizeof(fif_block) <= last_start + 1) {
    const fif_block head_fold = fif_block{} + head_fold_, tail_fold = fif_block{} + tail_fold_;
    const fif_block head = fif_block{} + head_, tail = fif_block{} + tail_;
    const auto hits_at = [&](size_t at) {
      const fif_block a = fif_load_block(data_ + at) | head_fold;
      const fif_block b = fif_load_block(data_ + at + span) | tail_fold;
      return (a == head) & (b == tail);
    };
    // Four blocks a step; the blocks that hold a candidate are then looked
    // into one by one.
    constexpr size_t STEP = 4 * sizeof(fif_block);
    for (; i + STEP <= last_start + 1; i += STEP) {
      const auto a = hits_at(i), b = hits_at(i + sizeof(fif_block)), c = hits_at(i + 2 * sizeof(fif_block)),
                 d = hits_at(i + 3 * sizeof(fif_block));
      if (fif_mask_of((a | b) | (c | d)).any()) break;
    }
    for (; i + sizeof(fif_block) <= last_start + 1; i += sizeof(fif_block)) {
      const fif_block_mask hits = fif_mask_of(hits_at(i));
      if (hits.any()) return i + hits.first();
    }
  }
  for (; i <= last_start; ++i) {
    if (static_cast<unsigned char>(data_[i] | head_fold_) == head_ &&
        static_cast<unsigned char>(data_[i + span] | tail_fold_) == tail_)
      return i;
  }
  return std::string::npos;
}

bool fif_byte_search::matches_at(size_t at) const {
  if (at + pattern_.size() > size_) return false;
  const char* text = data_ + at;
  if (match_case_) {
    if (std::memcmp(text, pattern_.data(), pattern_.size()) != 0) return false;
  } else {
    for (size_t i = 0; i < pattern_.size(); ++i)
      if (fold(text[i]) != fold(pattern_[i])) return false;
  }
  if (!whole_words_) return true;
  const size_t end = at + pattern_.size();
  // Past the first piece the byte before a candidate is always held, and
  // before the file's end the byte after it.
  if (base_ + at > 0 && !white(static_cast<unsigned char>(data_[at - 1]))) return false;
  return end == size_ || white(static_cast<unsigned char>(data_[end]));
}

// Checks and counts the lines of the bytes up to `to`: false on a byte the
// document reads otherwise or a line it would cut.
bool fif_byte_search::scan_to(size_t to) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(data_);
  size_t i = scanned_;
  const fif_block below = fif_block{} + 14, feed = fif_block{} + 10;
  while (i < to) {
    if (pieces_ && scan_piece(&i, to)) continue;
    // A block at once while they hold no control byte, or only line feeds
    // (unless a CR before them waits for its LF).
    if (to - i >= sizeof(fif_block) && std::endian::native == std::endian::little) {
      const fif_block block = fif_load_block(data_ + i);
      const fif_block_mask low = fif_mask_of(block < below);
      if (!low.any()) {
        i += sizeof(fif_block);
        pair_ = 0;
        continue;
      }
      if (pair_ != 10 && low == fif_mask_of(block == feed)) {
        const size_t first = low.first();
        const size_t last = low.last();
        if (i + first - line_start_ + TAB_ALLOWANCE * tabs_ >= LONGEST_LINE) return false;
        line_ += low.count();
        line_start_ = i + last + 1;
        tabs_ = 0;
        pair_ = last == sizeof(fif_block) - 1 ? 13 : 0;
        i += sizeof(fif_block);
        continue;
      }
    }
    if (to - i >= 8 && std::endian::native == std::endian::little) {
      uint64_t x;
      std::memcpy(&x, p + i, 8);
      const uint64_t low = fif_bytes_below_14(x);
      if (low == 0) {
        i += 8;
        pair_ = 0;
        continue;
      }
      // A word whose only control bytes are line feeds ends its lines at
      // once: only the first of them can end a long line.
      if (pair_ != 10 && low == fif_line_feeds(x)) {
        const size_t first = static_cast<size_t>(std::countr_zero(low) / 8);
        const size_t last = static_cast<size_t>((63 - std::countl_zero(low)) / 8);
        if (i + first - line_start_ + TAB_ALLOWANCE * tabs_ >= LONGEST_LINE) return false;
        line_ += fif_high_bits(low);
        line_start_ = i + last + 1;
        tabs_ = 0;
        pair_ = last == 7 ? 13 : 0;
        i += 8;
        continue;
      }
      if (const int skip = std::countr_zero(low) / 8; skip > 0) {
        i += static_cast<size_t>(skip);
        pair_ = 0;
      }
    }
    const unsigned char c = p[i];
    if (c == 10 || c == 13) {
      // CR, LF, CR LF and LF CR each end one line, as the document reads them.
      if (pair_ == c) {
        pair_ = 0;
        line_start_ = i + 1;
      } else {
        if (i - line_start_ + TAB_ALLOWANCE * tabs_ >= LONGEST_LINE) return false;
        ++line_;
        line_start_ = i + 1;
        tabs_ = 0;
        pair_ = c == 10 ? 13 : 10;
      }
    } else if (c == 9 && tabs_allowed_) {
      // A tab stays a tab in the document, but counts for more towards the
      // length at which a line is cut.
      ++tabs_;
      pair_ = 0;
    } else if (c == 0 || c == 9 || c == 12) {
      return false;
    } else {
      pair_ = 0;
    }
    ++i;
  }
  scanned_ = to;
  return to - line_start_ + TAB_ALLOWANCE * tabs_ < LONGEST_LINE;
}

// Up to 255 blocks at once when they hold no control byte but line feeds
// and no line among them can reach the cut: the feeds counted in each lane
// and the last one looked for from the end.
bool fif_byte_search::scan_piece(size_t* at, size_t to) {
  constexpr size_t MOST_BLOCKS = 255;
  const size_t i = *at;
  const size_t blocks = std::min(MOST_BLOCKS, (to - i) / sizeof(fif_block));
  const size_t length = blocks * sizeof(fif_block);
  if (blocks < 2 || pair_ == 10 || i + length - line_start_ + TAB_ALLOWANCE * tabs_ >= LONGEST_LINE) return false;
  const fif_block below = fif_block{} + 14, feed = fif_block{} + 10;
  // The least byte of each lane with line feeds taken as 0xFF: below 14
  // only where another control byte stands.
  fif_block least = fif_block{} + 0xFF, feeds{};
  for (size_t b = 0; b < blocks; ++b) {
    const fif_block block = fif_load_block(data_ + i + b * sizeof(fif_block));
    const fif_block is_feed = reinterpret_cast<fif_block>(block == feed);
    const fif_block kept = block | is_feed;
    least = kept < least ? kept : least;
    feeds -= is_feed;
  }
  if (fif_mask_of(least < below).any()) {
    pieces_ = false;
    return false;
  }
  int count = 0;
  for (uint64_t w : fif_mask_of(feeds).word) {
    const uint64_t pairs = (w & 0x00FF00FF00FF00FFull) + ((w >> 8) & 0x00FF00FF00FF00FFull);
    count += static_cast<int>((pairs * 0x0001000100010001ull) >> 48);
  }
  if (count > 0) {
    for (size_t b = blocks; b-- > 0;) {
      const fif_block_mask hits = fif_mask_of(fif_load_block(data_ + i + b * sizeof(fif_block)) == feed);
      if (hits.any()) {
        line_start_ = i + b * sizeof(fif_block) + hits.last() + 1;
        break;
      }
    }
    line_ += count;
    tabs_ = 0;
  }
  pair_ = data_[i + length - 1] == 10 ? 13 : 0;
  *at = i + length;
  return true;
}

size_t fif_byte_search::line_end_after(size_t at) const {
  const char* begin = data_ + at;
  const char* end = data_ + size_;
  const void* feed = std::memchr(begin, '\n', static_cast<size_t>(end - begin));
  const char* stop = feed != nullptr ? static_cast<const char*>(feed) : end;
  const void* ret = std::memchr(begin, '\r', static_cast<size_t>(stop - begin));
  return static_cast<size_t>((ret != nullptr ? static_cast<const char*>(ret) : stop) - data_);
}

bool fif_byte_search::run(const char* path, fif_control_s* request, class log* target, int* count) {
  file_ = std::fopen(path, "rb");
  if (file_ == nullptr) return false;
  struct closer {
    std::FILE* file;
    ~closer() { std::fclose(file); }
  } closing{file_};
  std::setvbuf(file_, nullptr, _IONBF, 0);
  size_t moved = 0;
  if (!read_on(0, &moved)) return false;
  if (size_ > 0) {
    const unsigned char first = static_cast<unsigned char>(data_[0]);
    if (first == 0xEF || first == 0xFE || first == 0xFF) return false;
  }
  prepare_candidates();
  // A NUL reads as "~"; a text with either could meet what the bytes lack,
  // so every byte is checked. Otherwise a byte the document reads otherwise
  // only matters when a match follows it.
  tabs_allowed_ = pattern_.find(' ') == std::string::npos;
  const bool check_all = pattern_.find_first_of(" ~") != std::string::npos;
  bool lines_hold = true;
  *count = 0;
  std::vector<fif_byte_match> found;
  std::string& texts = texts_room();
  texts.clear();
  const size_t n = pattern_.size();
  size_t from = 0;
  for (;;) {
    // Before the file's end a candidate leaves the byte after it in the
    // room, for the whole-word test.
    const size_t end = eof_ ? size_ : size_ - std::min<size_t>(size_, 1);
    size_t at = next_candidate(from, end);
    if (at == std::string::npos) {
      if (lines_hold && (check_all || !eof_) && !scan_to(size_)) {
        if (check_all) return false;
        lines_hold = false;
      }
      if (eof_) break;
      // The lines are counted to the end of the room; the bytes before the
      // current line's start (and before the next candidate) go.
      if (end + 1 >= n) from = std::max(from, end + 1 - n);
      size_t keep = from > 0 ? from - 1 : 0;
      if (lines_hold) keep = std::min(keep, line_start_);
      if (!read_on(keep, &moved)) return false;
      from -= moved;
      continue;
    }
    if (!matches_at(at)) {
      from = at + 1;
      continue;
    }
    if (!lines_hold || !scan_to(at)) return false;
    // The match's line, read on while the room ends inside it.
    size_t end_of_line = line_end_after(at);
    while (end_of_line == size_ && !eof_) {
      // A line the document would cut is the document search's.
      if (size_ - line_start_ >= LONGEST_LINE) return false;
      if (!read_on(std::min(line_start_, at), &moved)) return false;
      at -= moved;
      end_of_line = line_end_after(at);
    }
    if (!scan_to(end_of_line)) return false;
    // Past the match limit the document search keeps the memory bounded.
    if (found.size() >= static_cast<size_t>(FIF_MATCH_LIMIT)) return false;
    if (found.empty() || found.back().line != line_) {
      found.push_back({at - line_start_, line_, texts.size(), end_of_line - line_start_});
      texts.append(data_ + line_start_, end_of_line - line_start_);
    } else {
      fif_byte_match same = found.back();
      same.column = at - line_start_;
      found.push_back(same);
    }
    from = at + n;
  }
  // Logged once the whole search holds, so that a file handed back to the
  // document search has no entry twice.
  fif_log_room& log_room = fif_log_room::of_thread();
  for (const fif_byte_match& match : found) {
    if (request->progress != nullptr && request->total != 0) {
      const int cancelled = request->progress->update(request->done, request->total);
      if (IsSevere(cancelled) || (static_cast<uint32_t>(cancelled) & 0xFF000000u) == 0x82000000u) {
        *count = IsSevere(cancelled) ? cancelled : ERROR_CANCEL;
        return true;
      }
    }
    if (target != nullptr) {
      const int x = static_cast<int>(match.column);
      const edit_area_s area{x, match.line, x + static_cast<int>(n), match.line};
      const std::string_view line(texts.data() + match.text_at, match.text_length);
      if (const int logged = fif_log_line(path, target, line, area, FIF_TARGET_TEXT, FIF_TEXT_LINE_CUT, &log_room);
          logged < 0) {
        *count = logged;
        return true;
      }
    }
    if (*count < FIF_MATCH_LIMIT) ++*count;
  }
  if (texts.capacity() > KEPT_ROOM) std::string().swap(texts);
  return true;
}

bool fif_empty_match(const edit_area_s& match) {
  return match.start_x == match.end_x && match.start_y == match.end_y;
}

}  // namespace

void fif_set_read_piece(size_t bytes) { fif_read_piece.store(bytes, std::memory_order_relaxed); }

std::string fif_match_line(std::string_view line, int start, int end, int cut) {
  std::string text;
  fif_append_match_line(&text, line, start, end, cut);
  return text;
}

void fif_append_match_line(std::string* out, std::string_view line, int start, int end, int cut) {
  fif_append_match_line(out, &fif_log_room::of_thread().text, line, start, end, cut);
}

namespace {

void fif_append_match_line(std::string* out, std::string* room, std::string_view line, int start, int end, int cut) {
  // The line with its marks is only made as far as the cut keeps it: a line
  // may be a megabyte long. Its room is kept from one match to the next.
  const int length = static_cast<int>(line.size());
  const size_t from = static_cast<size_t>(std::clamp(start, 0, length));
  const size_t to = end >= 0 ? std::max(from, static_cast<size_t>(std::clamp(end, 0, length))) : std::string::npos;
  const size_t marked = line.size() + (end >= 0 ? 2 : 1);
  const bool cutting = cut >= 5 && marked >= static_cast<size_t>(cut);
  const size_t keep = cutting ? static_cast<size_t>(cut) : marked;
  std::string& text = *room;
  text.clear();
  text.reserve(keep + 4);
  const auto put = [&](std::string_view piece) {
    if (text.size() < keep) text.append(piece.substr(0, keep - text.size()));
  };
  put(line.substr(0, from));
  put(std::string_view(&FIF_MARK_START, 1));
  if (to != std::string::npos) {
    put(line.substr(from, to - from));
    put(std::string_view(&FIF_MARK_END, 1));
    put(line.substr(to));
  } else {
    put(line.substr(from));
  }
  if (cutting) {
    // As the cut of a NUL-ended text: a NUL ends the text before it.
    const size_t nul = text.find('\0');
    if (nul == std::string::npos) {
      text.resize(static_cast<size_t>(cut) - 4);
      text += "...";
    } else {
      text.resize(nul);
    }
  }
  fif_escape_line(text, out);
}

}  // namespace

int find_in_file_text(const char* path, fif_control_s* request, class log* target) {
  if (path == nullptr || request == nullptr || request->text == nullptr) return ERROR_PARAMETER;
  std::string pattern(std::strlen(request->text) + 1, '\0');
  const bool by_lines = text_tools::find_string_translate(request->text, pattern.data()) == 0 &&
                        std::strpbrk(pattern.c_str(), "\r\n") == nullptr && pattern[0] != 0;
  pattern.resize(std::strlen(pattern.c_str()));
  if (by_lines && (support::app()->edit_manager == nullptr || edit_access().is_file_open(path) == 0)) {
    fif_byte_search bytes(pattern, request->match_case != 0, request->whole_words != 0);
    int count = 0;
    if (bytes.usable() && bytes.run(path, request, target, &count)) return count;
  }
  fif_document source;
  if (const int opened = source.open(path); opened < 0) return fif_open_failed(path, opened, target);
  mapped_data* document = source.get();
  text_tools tools;
  tools.document = document;
  tools.flags = TT_SILENT;
  tools.progress_window = request->progress;
  tools.bytes_done = request->done;
  tools.bytes_total = request->total;
  text_find_s find{};
  find.text = request->text;
  find.whole_word = request->whole_words;
  find.match_case = request->match_case;
  find.flags = TF_NO_WRAP;
  fif_line_buffer buffer;
  int count = 0;
  const auto take = [&](const edit_area_s& match) {
    if (const int logged = fif_log_match(path, target, document, &buffer, match, FIF_TARGET_TEXT, FIF_TEXT_LINE_CUT);
        logged < 0)
      return logged;
    if (count < FIF_MATCH_LIMIT) ++count;
    return 0;
  };
  // A search text that cannot run over a line end is looked for line by
  // line first; the find runs only on the lines that hold it.
  if (by_lines) {
    const int lines = document->get_total_lines();
    for (int line = 0; line < lines; ++line) {
      int length = 0;
      if (const int read = document->read_line(line, buffer.get(), &length); read < 0) return IsSevere(read) ? read : count;
      if (!fif_line_holds(std::string_view(buffer.get(), static_cast<size_t>(std::max(length, 0))), pattern,
                          request->match_case != 0))
        continue;
      if (request->progress != nullptr && request->total != 0) {
        const int cancelled = request->progress->update(request->done, request->total);
        if (IsSevere(cancelled)) return cancelled;
        if ((static_cast<uint32_t>(cancelled) & 0xFF000000u) == 0x82000000u) return ERROR_CANCEL;
      }
      find.end_x = 0;
      find.end_y = line + 1;
      int found = tools.find_string_loop(&find, 0, line);
      while (found == 0) {
        if (const int taken = take(find.found); taken < 0) return taken;
        if (fif_empty_match(find.found)) break;
        found = tools.find_string_loop(&find, -1, -1);
      }
      if (found != 0 && found != ERROR_EOD) return found;
    }
    return count;
  }
  int found = tools.find_string_loop(&find, 0, 0);
  while (found == 0) {
    if (const int taken = take(find.found); taken < 0) return taken;
    if (fif_empty_match(find.found)) break;
    found = tools.find_string_loop(&find, -1, -1);
  }
  if (found == ERROR_EOD || found == 0) return count;
  return found;
}

int find_in_file_html(const char* path, fif_control_s* request, class log* target) {
  if (path == nullptr || request == nullptr || request->text == nullptr) return ERROR_PARAMETER;
  fif_document source;
  if (const int opened = source.open(path); opened < 0) return fif_open_failed(path, opened, target);
  mapped_data* document = source.get();
  sgml_access access;
  if (const int set = access.setup(document, -1, -1, -1, -1); set < 0) return set;
  sgml_tools tools;
  tools.flags |= ST_SILENT;
  tools.set_sgml_access(&access);
  tools.progress_window = request->progress;
  tools.progress_bytes_done = request->done;
  tools.progress_bytes_total = request->total;
  std::string search = request->text;
  sgml_find_s find{};
  find.search = search.data();
  find.flags = SF_NEVER_WRAP;
  find.whole_words = request->whole_words;
  find.match_case = request->match_case;
  find.nbsp = request->word_spaces;
  fif_line_buffer buffer;
  int count = 0;
  int found = tools.find_string_loop(&find, 0, 0);
  while (found == 0) {
    const edit_area_s match{find.match_sx, find.match_sy, find.match_ex, find.match_ey};
    if (const int logged = fif_log_match(path, target, document, &buffer, match, FIF_TARGET_HTML, FIF_HTML_LINE_CUT);
        logged < 0)
      return logged;
    if (count < FIF_MATCH_LIMIT) ++count;
    if (fif_empty_match(match)) break;
    found = tools.find_string_loop(&find, -1, -1);
  }
  if (found == ERROR_EOD || found == 0) return count;
  return found;
}
