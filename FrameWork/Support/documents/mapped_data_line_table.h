// The line table of a text document, eight bytes a line. A line as the
// indexer finds it (text in one place, no attributes, no data word, the
// file's own flags) packs into one word; any other line keeps its whole
// entry in a side list that the word points to. A large file of short
// lines so costs its table a fraction of the file, and only edited or
// marked lines cost a full entry.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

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
  size_t size() const { return words.size(); }
  bool empty() const { return words.empty(); }
  size_t capacity() const { return words.capacity(); }
  void reserve(size_t n) { words.reserve(n); }
  void clear() {
    words.clear();
    full.clear();
    free_full.clear();
  }
  void shrink_to_fit() {
    words.shrink_to_fit();
    full.shrink_to_fit();
    free_full.shrink_to_fit();
  }
  // The table's own storage, for the platform's large-page hint.
  void* data() { return words.data(); }
  size_t bytes() const { return words.capacity() * sizeof(uint64_t); }

  // The flags every line of the indexed file carries (wide, big-endian,
  // mapped in the working file); lines with just these pack.
  // Set before the first line; a table that holds lines keeps its flags
  // (lines that do not match them simply keep full entries).
  void set_file_flags(uint16_t flags) {
    if (words.empty()) file_flags = flags;
  }

  // A copy: changes go through set, set_flags or edit.
  const md_data_entry_s operator[](size_t line) const { return get(line); }
  md_data_entry_s get(size_t line) const {
    const uint64_t word = words[line];
    if (word & FULL_BIT) return full[static_cast<size_t>(word & ~FULL_BIT)];
    md_data_entry_s entry{};
    entry.text_location = word & LOCATION_MASK;
    entry.length = static_cast<uint32_t>((word >> LENGTH_SHIFT) & LENGTH_MASK) |
                   (static_cast<uint32_t>((word >> PLACE_SHIFT) & 3) << 30);
    entry.line_flags = static_cast<uint16_t>(file_flags | ((word & TABS_BIT) ? MD_LINE_HAS_TABS : 0));
    return entry;
  }
  void set(size_t line, const md_data_entry_s& entry) {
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
  // The line's entry to change in place; the line keeps a full entry.
  md_data_entry_s& edit(size_t line) {
    if (!(words[line] & FULL_BIT)) words[line] = place_full(get(line));
    return full[static_cast<size_t>(words[line] & ~FULL_BIT)];
  }
  // Flags are the most common change; a flag that still packs keeps the line small.
  uint16_t flags(size_t line) const { return get(line).line_flags; }
  void set_flags(size_t line, uint16_t value) {
    md_data_entry_s entry = get(line);
    entry.line_flags = value;
    set(line, entry);
  }

  void push_back(const md_data_entry_s& entry) {
    uint64_t word = 0;
    words.push_back(pack(entry, &word) ? word : place_full(entry));
  }
  void insert(size_t at, size_t count, const md_data_entry_s& entry) {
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
    for (size_t k = first; k < end; ++k) release(k);
    words.erase(words.begin() + static_cast<std::ptrdiff_t>(first), words.begin() + static_cast<std::ptrdiff_t>(end));
  }

 private:
  static constexpr uint64_t FULL_BIT = uint64_t(1) << 63;
  static constexpr uint64_t TABS_BIT = uint64_t(1) << 62;
  static constexpr int LENGTH_SHIFT = 40;
  static constexpr uint64_t LOCATION_MASK = (uint64_t(1) << 40) - 1;
  static constexpr uint64_t LENGTH_MASK = (uint64_t(1) << 20) - 1;
  static constexpr int PLACE_SHIFT = 60;

  bool pack(const md_data_entry_s& entry, uint64_t* word) const {
    const uint32_t count = entry.length & MD_COUNT_MASK;
    const uint16_t other = static_cast<uint16_t>(entry.line_flags & ~MD_LINE_HAS_TABS);
    if (entry.attribute_location != 0 || entry.attribute_count != 0 || entry.data_word != 0 || other != file_flags ||
        entry.text_location > LOCATION_MASK || count > LENGTH_MASK)
      return false;
    *word = entry.text_location | (uint64_t(count) << LENGTH_SHIFT) | (uint64_t(entry.length >> 30) << PLACE_SHIFT) |
            ((entry.line_flags & MD_LINE_HAS_TABS) ? TABS_BIT : 0);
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

  std::vector<uint64_t> words;
  std::vector<md_data_entry_s> full;
  std::vector<size_t> free_full;
  uint16_t file_flags = 0;
};
