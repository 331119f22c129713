// The line table of a text document. A line as the indexer finds it (text
// in one place, no attributes, no data word, the file's own flags) packs
// into one word of eight bytes; any other line keeps its whole entry in a
// side list that the word points to, so only marked lines cost a full
// entry. A line edited in place (new text, the changed mark) still packs:
// a command that rewrites every line leaves the table at eight bytes a line.
//
// While a table only grows at its end (a file being indexed, then read),
// it is kept more compactly still: two bytes a line (its length, the bytes
// between its end and the next line's start, its tab mark) and the
// location of every fourth line (four bytes after that of every 256th), so
// that a file of very short lines costs its table about one and a half
// times the file rather than four to eight times it, and a line's entry is
// at most three steps from a kept location. Lines that fit no two bytes (long lines, odd gaps) keep
// their word beside. The first change to a line turns the table into words.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "FrameWork/Support/core/mapped_data_seam.h"

// Line flags.
constexpr uint16_t MD_LINE_USER_MASK = 0x00FF;
constexpr uint16_t MD_LINE_MAPPED_WORKING_FILE = 0x0100;
constexpr uint16_t MD_LINE_OVERFLOW = 0x0200;
constexpr uint16_t MD_LINE_BIG_ENDIAN = 0x0400;
constexpr uint16_t MD_LINE_RECORD = 0x1000;
constexpr uint16_t MD_LINE_HAS_TABS = 0x2000;
constexpr uint16_t MD_LINE_SAVED_CHANGE = 0x4000;
constexpr uint16_t MD_LINE_CHANGED = 0x8000;

// Place codes in the top two bits of a line's length and attribute count.
constexpr uint32_t MD_PLACE_SOURCE = 0x00000000u;
constexpr uint32_t MD_PLACE_WORKING = 0x40000000u;
constexpr uint32_t MD_PLACE_MEMORY = 0x80000000u;
constexpr uint32_t MD_PLACE_HOLDER = 0xC0000000u;
constexpr uint32_t MD_PLACE_MASK = 0xC0000000u;
constexpr uint32_t MD_COUNT_MASK = 0x3FFFFFFFu;

#pragma pack(push, 1)
// One line of the line table.
struct md_data_entry_s {
  uint64_t text_location;       // byte offset in the place of the length's top bits
  uint32_t length;              // characters (bits 0-29) and place code
  uint64_t attribute_location;  // byte offset in the place of the count's top bits
  uint32_t attribute_count;     // 32-bit values stored (bits 0-29) and place code
  uint16_t data_word;
  uint16_t line_flags;
};
#pragma pack(pop)

class md_line_table {
 public:
  size_t size() const { return compact ? codes.size() : words.size(); }
  bool empty() const { return size() == 0; }
  size_t capacity() const { return compact ? codes.capacity() : words.capacity(); }
  void reserve(size_t n) {
    if (compact) {
      codes.reserve(n);
      offsets.reserve(n / BLOCK + 1);
      bases.reserve(n / SUPER_BLOCK + 1);
    } else {
      words.reserve(n);
    }
  }
  void clear() {
    words.clear();
    full.clear();
    free_full.clear();
    codes.clear();
    offsets.clear();
    bases.clear();
    odd.clear();
    compact = true;
  }
  void shrink_to_fit() {
    words.shrink_to_fit();
    full.shrink_to_fit();
    free_full.shrink_to_fit();
    codes.shrink_to_fit();
    offsets.shrink_to_fit();
    bases.shrink_to_fit();
    odd.shrink_to_fit();
  }
  // The table's main storage and its size, for the platform's large-page hint.
  void* data() { return compact ? static_cast<void*>(codes.data()) : static_cast<void*>(words.data()); }
  size_t bytes() const { return compact ? codes.capacity() * sizeof(uint16_t) : words.capacity() * sizeof(uint64_t); }
  // All the memory the table holds.
  size_t memory_bytes() const {
    return bytes() + offsets.capacity() * sizeof(uint32_t) + bases.capacity() * sizeof(uint64_t) +
           odd.capacity() * sizeof(odd_line) +
           full.capacity() * sizeof(md_data_entry_s) + free_full.capacity() * sizeof(size_t);
  }
  // True while the table keeps the two-byte form.
  bool is_compact() const { return compact; }

  // The flags every line of the indexed file carries (wide, big-endian,
  // mapped in the working file); lines with just these pack.
  // Set before the first line; a table that holds lines keeps its flags
  // (lines that do not match them simply keep full entries).
  void set_file_flags(uint16_t flags) {
    if (empty()) file_flags = flags;
  }

  // A copy: changes go through set, set_flags or edit.
  const md_data_entry_s operator[](size_t line) const { return get(line); }
  md_data_entry_s get(size_t line) const {
    if (compact) return compact_get(line);
    const uint64_t word = words[line];
    if (word & FULL_BIT) return full[static_cast<size_t>(word & ~FULL_BIT)];
    return unpack(word);
  }
  void set(size_t line, const md_data_entry_s& entry) {
    expand();
    uint64_t word = 0;
    if (pack(entry, &word)) {
      release(line);
      words[line] = word;
    } else if (words[line] & FULL_BIT) {
      full[static_cast<size_t>(words[line] & ~FULL_BIT)] = entry;
    } else {
      words[line] = place_full(entry);
    }
  }
  // Hands `take` the entries of the lines from `first` up to `end`, each
  // as get gives it, until it answers false. In the compact form each
  // line's location follows from the line before it rather than from its
  // block's start: a reader of a run of lines pays one step a line.
  template <class F>
  void walk(size_t first, size_t end, F&& take) const {
    end = std::min(end, size());
    if (!compact) {
      for (size_t line = first; line < end; ++line)
        if (!take(get(line))) return;
      return;
    }
    uint64_t location = 0;
    for (size_t line = first; line < end; ++line) {
      if (line % BLOCK == 0) {
        location = block_location(line);
      } else if (line == first) {
        location = block_location(line);
        for (size_t j = line - line % BLOCK; j < line; ++j) location = uint64_t(int64_t(location) + step(j));
      }
      const uint16_t code = codes[line];
      md_data_entry_s entry{};
      if (code == ODD_CODE) [[unlikely]] {
        entry = unpack(find_odd(line).word);
      } else {
        entry.text_location = location;
        entry.length = uint32_t(code & CODE_LENGTH) | compact_place;
        entry.line_flags = static_cast<uint16_t>(file_flags | ((code & CODE_TABS) ? MD_LINE_HAS_TABS : 0));
      }
      if (!take(static_cast<const md_data_entry_s&>(entry))) return;
      location = uint64_t(int64_t(location) + step(line));
    }
  }
  // The line's entry to change in place; the line keeps a full entry.
  md_data_entry_s& edit(size_t line) {
    expand();
    if (!(words[line] & FULL_BIT)) words[line] = place_full(get(line));
    return full[static_cast<size_t>(words[line] & ~FULL_BIT)];
  }
  // Flags are the most common change; a flag that still packs keeps the line small.
  uint16_t flags(size_t line) const { return get(line).line_flags; }
  void set_flags(size_t line, uint16_t value) {
    // The tab mark alone changes in the compact form too.
    if (compact && static_cast<uint16_t>(value & ~MD_LINE_HAS_TABS) == file_flags) {
      const bool tabs = (value & MD_LINE_HAS_TABS) != 0;
      if (codes[line] != ODD_CODE) {
        codes[line] = static_cast<uint16_t>((codes[line] & ~CODE_TABS) | (tabs ? CODE_TABS : 0));
      } else {
        odd_line& o = find_odd(line);
        o.word = (o.word & ~TABS_BIT) | (tabs ? TABS_BIT : 0);
      }
      return;
    }
    md_data_entry_s entry = get(line);
    entry.line_flags = value;
    set(line, entry);
  }

  void push_back(const md_data_entry_s& entry) {
    uint64_t word = 0;
    const bool packs = pack(entry, &word);
    // The two-byte form holds no changed mark.
    if (compact && packs && !(word & CHANGED_BIT) && compact_push(entry, word)) return;
    expand();
    words.push_back(packs ? word : place_full(entry));
  }
  void insert(size_t at, size_t count, const md_data_entry_s& entry) {
    expand();
    uint64_t word = 0;
    if (pack(entry, &word)) {
      words.insert(words.begin() + static_cast<std::ptrdiff_t>(at), count, word);
      return;
    }
    words.insert(words.begin() + static_cast<std::ptrdiff_t>(at), count, 0);
    for (size_t k = 0; k < count; ++k) words[at + k] = place_full(entry);
  }
  void insert(size_t at, const md_data_entry_s& entry) { insert(at, 1, entry); }
  void erase(size_t first, size_t end) {
    expand();
    for (size_t k = first; k < end; ++k) release(k);
    words.erase(words.begin() + static_cast<std::ptrdiff_t>(first), words.begin() + static_cast<std::ptrdiff_t>(end));
  }

 private:
  static constexpr uint64_t FULL_BIT = uint64_t(1) << 63;
  static constexpr uint64_t TABS_BIT = uint64_t(1) << 62;
  static constexpr int LENGTH_SHIFT = 40;
  // The changed mark of a line whose file flags lack it.
  static constexpr uint64_t CHANGED_BIT = uint64_t(1) << 39;
  static constexpr uint64_t LOCATION_MASK = (uint64_t(1) << 39) - 1;
  static constexpr uint64_t LENGTH_MASK = (uint64_t(1) << 20) - 1;
  static constexpr int PLACE_SHIFT = 60;
  // The compact form: a code a line holds its length (bits 0-11), the gap
  // in bytes to the next line (bits 12-14) and the tab mark; every fourth
  // line's location is kept as an offset from that of every 256th.
  static constexpr size_t BLOCK = 4;
  static constexpr size_t SUPER_BLOCK = 256;
  static constexpr uint16_t CODE_LENGTH = 0x0FFF;
  static constexpr uint16_t ODD_CODE = 0x0FFF;  // the line's word is kept beside
  static constexpr int CODE_GAP_SHIFT = 12;
  static constexpr uint16_t CODE_GAP = 0x7000;
  static constexpr uint16_t CODE_TABS = 0x8000;
  static constexpr uint64_t MOST_GAP = 7;

  struct odd_line {
    size_t line;
    uint64_t word;
    int64_t step;  // bytes from this line's start to the next line's
  };

  md_data_entry_s unpack(uint64_t word) const {
    md_data_entry_s entry{};
    entry.text_location = word & LOCATION_MASK;
    entry.length = static_cast<uint32_t>((word >> LENGTH_SHIFT) & LENGTH_MASK) |
                   (static_cast<uint32_t>((word >> PLACE_SHIFT) & 3) << 30);
    entry.line_flags = static_cast<uint16_t>(file_flags | ((word & TABS_BIT) ? MD_LINE_HAS_TABS : 0) |
                                             ((word & CHANGED_BIT) ? MD_LINE_CHANGED : 0));
    return entry;
  }
  bool pack(const md_data_entry_s& entry, uint64_t* word) const {
    const uint32_t count = entry.length & MD_COUNT_MASK;
    uint16_t other = static_cast<uint16_t>(entry.line_flags & ~MD_LINE_HAS_TABS);
    const bool changed = !(file_flags & MD_LINE_CHANGED) && (other & MD_LINE_CHANGED);
    if (changed) other = static_cast<uint16_t>(other & ~MD_LINE_CHANGED);
    if (entry.attribute_location != 0 || entry.attribute_count != 0 || entry.data_word != 0 || other != file_flags ||
        entry.text_location > LOCATION_MASK || count > LENGTH_MASK)
      return false;
    *word = entry.text_location | (uint64_t(count) << LENGTH_SHIFT) | (uint64_t(entry.length >> 30) << PLACE_SHIFT) |
            ((entry.line_flags & MD_LINE_HAS_TABS) ? TABS_BIT : 0) | (changed ? CHANGED_BIT : 0);
    return true;
  }
  uint64_t place_full(const md_data_entry_s& entry) {
    size_t slot;
    if (!free_full.empty()) {
      slot = free_full.back();
      free_full.pop_back();
      full[slot] = entry;
    } else {
      slot = full.size();
      full.push_back(entry);
    }
    return FULL_BIT | slot;
  }
  void release(size_t line) {
    if (words[line] & FULL_BIT) free_full.push_back(static_cast<size_t>(words[line] & ~FULL_BIT));
  }

  // ---- The compact form ----
  uint64_t unit() const { return (file_flags & MD_LINE_WIDE) ? 2 : 1; }
  const odd_line& find_odd(size_t line) const {
    return *std::lower_bound(odd.begin(), odd.end(), line, [](const odd_line& o, size_t l) { return o.line < l; });
  }
  odd_line& find_odd(size_t line) {
    return *std::lower_bound(odd.begin(), odd.end(), line, [](const odd_line& o, size_t l) { return o.line < l; });
  }
  int64_t step(size_t line) const {
    const uint16_t code = codes[line];
    if (code == ODD_CODE) [[unlikely]]
      return find_odd(line).step;
    return int64_t((uint64_t(code & CODE_LENGTH) << unit_shift()) + ((code & CODE_GAP) >> CODE_GAP_SHIFT));
  }
  int unit_shift() const { return (file_flags & MD_LINE_WIDE) ? 1 : 0; }
  uint64_t block_location(size_t line) const { return bases[line / SUPER_BLOCK] + offsets[line / BLOCK]; }
  md_data_entry_s compact_get(size_t line) const {
    const uint16_t code = codes[line];
    if (code == ODD_CODE) return unpack(find_odd(line).word);
    uint64_t location = block_location(line);
    for (size_t j = line - line % BLOCK; j < line; ++j) location = uint64_t(int64_t(location) + step(j));
    md_data_entry_s entry{};
    entry.text_location = location;
    entry.length = uint32_t(code & CODE_LENGTH) | compact_place;
    entry.line_flags = static_cast<uint16_t>(file_flags | ((code & CODE_TABS) ? MD_LINE_HAS_TABS : 0));
    return entry;
  }
  // Appends a line that packs; false when the compact form cannot hold it.
  bool compact_push(const md_data_entry_s& entry, uint64_t word) {
    const size_t line = codes.size();
    const uint32_t place = entry.length & MD_PLACE_MASK;
    if (line == 0) compact_place = place;
    else if (place != compact_place) return false;
    const uint64_t location = entry.text_location;
    const uint32_t length = entry.length & MD_COUNT_MASK;
    if (line % BLOCK == 0) {
      // A block's start must lie within 4 GiB after its super-block's.
      const uint64_t base = line % SUPER_BLOCK == 0 ? location : bases.back();
      if (location < base || location - base > UINT32_MAX) return false;
      if (line % SUPER_BLOCK == 0) bases.push_back(location);
      offsets.push_back(static_cast<uint32_t>(location - base));
    } else {
      // The previous line's gap is known now that this line starts.
      const size_t previous = line - 1;
      const int64_t distance = int64_t(location) - int64_t(last_location);
      const int64_t gap = distance - int64_t(last_length * unit());
      if (codes[previous] == ODD_CODE) {
        odd.back().step = distance;
      } else if (gap >= 0 && uint64_t(gap) <= MOST_GAP) {
        codes[previous] = static_cast<uint16_t>(codes[previous] | (uint64_t(gap) << CODE_GAP_SHIFT));
      } else {
        make_odd(previous, distance);
      }
    }
    if (length < ODD_CODE) [[likely]] {
      codes.push_back(static_cast<uint16_t>(length | ((entry.line_flags & MD_LINE_HAS_TABS) ? CODE_TABS : 0)));
    } else {
      odd.push_back({line, word, 0});
      codes.push_back(ODD_CODE);
    }
    last_location = location;
    last_length = length;
    return true;
  }
  // A line whose gap fits no code keeps its word beside.
  [[gnu::noinline]] void make_odd(size_t line, int64_t step_to_next) {
    uint64_t word = 0;
    pack(compact_get(line), &word);
    odd.push_back({line, word, step_to_next});
    codes[line] = ODD_CODE;
  }

  // The table as words, for any change but a line at its end. (Kept out of
  // line: the indexer's every push_back must stay small enough to inline.
  // Not marked cold: the first change to a long document walks every line
  // here, and a cold function is built for size.)
  [[gnu::noinline]] void expand() {
    if (!compact) return;
    std::vector<uint64_t> made(codes.size());
    // One walk: each block from its base, each line from the one before.
    size_t next_odd = 0;
    uint64_t location = 0;
    const uint64_t step_unit = unit();
    for (size_t line = 0; line < codes.size(); ++line) {
      if (line % BLOCK == 0) location = block_location(line);
      const uint16_t code = codes[line];
      if (code == ODD_CODE) {
        made[line] = odd[next_odd].word;
        location = uint64_t(int64_t(location) + odd[next_odd++].step);
        continue;
      }
      // The word pack makes of the line's entry (a compact line has no
      // attributes and the file's flags), built here without the entry.
      uint64_t word = 0;
      if (location <= LOCATION_MASK && !(file_flags & MD_LINE_HAS_TABS)) {
        word = location | (uint64_t(code & CODE_LENGTH) << LENGTH_SHIFT) |
               (uint64_t(compact_place >> 30) << PLACE_SHIFT) | ((code & CODE_TABS) ? TABS_BIT : 0);
      } else {
        md_data_entry_s entry{};
        entry.text_location = location;
        entry.length = uint32_t(code & CODE_LENGTH) | compact_place;
        entry.line_flags = static_cast<uint16_t>(file_flags | ((code & CODE_TABS) ? MD_LINE_HAS_TABS : 0));
        // A location past what a word holds keeps a full entry.
        if (!pack(entry, &word)) word = place_full(entry);
      }
      made[line] = word;
      location += (code & CODE_LENGTH) * step_unit + ((code & CODE_GAP) >> CODE_GAP_SHIFT);
    }
    words.swap(made);
    std::vector<uint16_t>().swap(codes);
    std::vector<uint32_t>().swap(offsets);
    std::vector<uint64_t>().swap(bases);
    std::vector<odd_line>().swap(odd);
    compact = false;
  }

  std::vector<uint64_t> words;
  std::vector<md_data_entry_s> full;
  std::vector<size_t> free_full;
  uint16_t file_flags = 0;
  bool compact = true;
  std::vector<uint16_t> codes;
  std::vector<uint32_t> offsets;  // every fourth line's location after its super-block's
  std::vector<uint64_t> bases;    // every 256th line's location
  std::vector<odd_line> odd;  // in line order
  uint32_t compact_place = 0;
  uint64_t last_location = 0;
  uint32_t last_length = 0;
};
