// Font substitution: a table from font names to CSS font-family lists with
// modifier bits, the tests of generic and symbol font names, name
// cleaning, and the count of the fonts and sizes a document uses.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Modifier bits of a substitution entry and of adjust_modifiers.
constexpr uint32_t FONT_MODIFIER_SYMBOL = 0x10000;
constexpr uint32_t FONT_MODIFIER_BOLD = 0x20;
constexpr uint32_t FONT_MODIFIER_ITALIC = 0x40;

class font_sub_table {
 public:
  static constexpr int CAPACITY = 100;
  static constexpr int NAME_SIZE = 64;  // a usage record's name, zero included
  static constexpr int CLEAN_SIZE = 257;  // a cleaned name, zero included

  struct entry_s {
    std::string name;
    uint32_t modifiers;
    std::string family;
  };
  struct usage_s {
    char name[NAME_SIZE];
    uint32_t size;
    int32_t count;
  };

  font_sub_table();
  ~font_sub_table();
  font_sub_table(const font_sub_table&) = delete;
  font_sub_table& operator=(const font_sub_table&) = delete;

  // Fills the table from the built-in 98 entries once.
  int load_default_table();
  int get_entry_count() const { return static_cast<int>(entries.size()); }
  const entry_s* get_entry(int index) const;
  // The index of the entry of this name (case ignored), else ERROR_EOD.
  int find_name(const char* name) const;

  // Conforms a name to the table and the symbol font list: 0 when the
  // name was replaced (by its family list or the listed form of a symbol
  // font), ERROR_EOD when it was kept. The destination (size bytes; may be
  // null or the name itself) takes the result.
  int conform_name(const char* name, char* destination, int size, uint32_t* modifiers) const;

  // Rewrites a name word by word, each word lower case with an upper-case
  // first letter, joined by single spaces (at most 256 characters); into
  // the destination (CLEAN_SIZE bytes) or, without one, the name itself.
  static int cleanup_name(char* name, char* destination);
  // Cuts the name at its first comma and trims it.
  static int adjust_to_single_name(char* name);
  // Removes the words "bold" and "italic" and returns their bits.
  static uint32_t adjust_modifiers(char* name);

  // Counts one use of a font name and one of a size.
  int default_add_item(const char* name, uint32_t size);
  // The most used name (first on a tie) into the destination (NAME_SIZE
  // bytes): its record index, ERROR_EOD when none or the name is empty.
  int default_get_best_font_name(char* destination) const;
  int default_get_best_font_size(uint32_t* size) const;
  int default_font_dump() const;
  int get_usage_count() const { return static_cast<int>(usage.size()); }
  int get_no_name_count() const { return no_name_count; }
  int get_no_size_count() const { return no_size_count; }

 private:
  std::vector<entry_s> entries;
  std::vector<usage_s> usage;
  int32_t no_name_count = 0;
  int32_t no_size_count = 0;
};

namespace font_support {

// 1 when the last item of a comma-separated list is a generic family name.
int has_generic_font_name(const char* list);
int is_generic_font_name(const char* name);
// 1 when an item before the first empty one is a symbol font name.
int has_symbol_font_name(const char* list);
int is_symbol_font_name(const char* name);
// The listed form of a symbol font name, or null.
const char* find_symbol_font_name(const char* name);

}  // namespace font_support
