// Font substitution: conforming names, cleaning and splitting them, the
// generic and symbol name tests, and the usage count.
#include "FrameWork/Font/substitution/font_sub_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "FrameWork/Support/core/result_codes.h"

namespace {

// Loads the defaults twice: the second call must also answer 0, and the count must stay at 98
// instead of doubling. The rows then look up names and compare the family list and modifier bits
// of the entry found.
TEST(FontSubTable, DefaultTableHoldsItsEntriesOnce) {
  font_sub_table table;
  ASSERT_EQ(table.load_default_table(), 0);
  EXPECT_EQ(table.get_entry_count(), 98);
  EXPECT_EQ(table.load_default_table(), 0);
  EXPECT_EQ(table.get_entry_count(), 98);
  struct row {
    const char* name;
    const char* family;
    uint32_t modifiers;
  } rows[] = {
      {"Aptos", "Arial, Helvetica, Sans-Serif", 0},
      {"Techno", "Techno, Helvetica, Sans-Serif", 0},
      {"Garamond", "Garamond, Times, Serif", 0},
      {"Lucida Console", "Lucida Console, Monospace", 0},
      {"Palatino", "Palatino Linotype, Palatino, Times, Serif", 0},
      {"Gotham Narrow Medium", "Gotham Narrow Medium Light, Arial Narrow, Sans-Serif", 0},
      {"Gotham XNarrow", "Gotham XNarrow, Arial Narrow, Sans-Serif", 0},
      {"Symbol", "Symbol", FONT_MODIFIER_SYMBOL},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    int index = table.find_name(r.name);
    ASSERT_GE(index, 0);
    EXPECT_EQ(table.get_entry(index)->family, r.family);
    EXPECT_EQ(table.get_entry(index)->modifiers, r.modifiers);
  }
  // An unknown name and a null one give the same answer, ERROR_EOD, so a caller needs no null test
  // before the lookup.
  EXPECT_EQ(table.find_name("Foo"), ERROR_EOD);
  EXPECT_EQ(table.find_name(nullptr), ERROR_EOD);
}

TEST(FontSubTable, ConformNameReplacesOrKeeps) {
  font_sub_table table;
  ASSERT_EQ(table.load_default_table(), 0);
  // Never loaded, this table shows what conform_name does with no entries: "times new roman" is
  // kept, while "mt exrta" is still replaced, because the symbol font list does not depend on the
  // table.
  font_sub_table empty;
  // The result tells whether a replacement took place, not whether the font is known. "wingdings"
  // gives 0 because its case changes, and "Wingdings" gives ERROR_EOD because it already has the
  // listed form, yet both report the symbol bit. "Symbol" gives 0 although its text stays the
  // same, since the table has an entry for it.
  struct row {
    const font_sub_table* table;
    const char* name;
    const char* out;
    uint32_t modifiers;
    int result;
  } rows[] = {
      {&table, "times new roman", "Times New Roman, Times, Serif", 0, 0},
      {&table, "wingdings", "Wingdings", FONT_MODIFIER_SYMBOL, 0},
      {&table, "Wingdings", "Wingdings", FONT_MODIFIER_SYMBOL, ERROR_EOD},
      {&table, "Symbol", "Symbol", FONT_MODIFIER_SYMBOL, 0},
      {&table, "Foo", "Foo", 0, ERROR_EOD},
      {&empty, "times new roman", "times new roman", 0, ERROR_EOD},
      {&empty, "mt exrta", "MT Exrta", FONT_MODIFIER_SYMBOL, 0},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    // Both outputs start with values no row expects, so a call that leaves the destination or the
    // modifiers unwritten fails the row, also when the name is kept.
    char out[128] = "unchanged";
    uint32_t modifiers = 0xDEAD;
    EXPECT_EQ(r.table->conform_name(r.name, out, sizeof out, &modifiers), r.result);
    EXPECT_STREQ(out, r.out);
    EXPECT_EQ(modifiers, r.modifiers);
  }
  // In place, and into a destination too small for the family list.
  char name[64] = "arial";
  // The name is source and destination at once and grows from 5 to 28 characters, so the size
  // passed must be that of the whole buffer, not the length of the name.
  EXPECT_EQ(table.conform_name(name, name, sizeof name, nullptr), 0);
  EXPECT_STREQ(name, "Arial, Helvetica, Sans-Serif");
  // Six bytes take "Arial" and its zero. The cut family list still counts as a replacement and
  // answers 0.
  char small[6];
  EXPECT_EQ(table.conform_name("arial", small, sizeof small, nullptr), 0);
  EXPECT_STREQ(small, "Arial");
  EXPECT_EQ(table.conform_name("Foo", nullptr, 0, nullptr), ERROR_EOD);
}

TEST(FontSubTable, NameCleaningAndModifiers) {
  char name[64] = "  ARIAL   black ";
  EXPECT_EQ(font_sub_table::cleanup_name(name, nullptr), 0);
  EXPECT_STREQ(name, "Arial Black");
  char source[] = "gill SANS mt";
  char out[font_sub_table::CLEAN_SIZE];
  EXPECT_EQ(font_sub_table::cleanup_name(source, out), 0);
  EXPECT_STREQ(out, "Gill Sans Mt");
  EXPECT_STREQ(source, "gill SANS mt");
  // Rewritten in place, a name never grows past its own length.
  char tight[] = "a,b";
  // The array has four bytes with its zero, so a result longer than three characters would be
  // written past its end.
  EXPECT_EQ(font_sub_table::cleanup_name(tight, nullptr), 0);
  EXPECT_LE(std::strlen(tight), 3u);

  // 0x60 is the bold bit 0x20 and the italic bit 0x40 together. The last row shows that whole
  // words are matched: "Boldface" and "Italics" stay and set no bit.
  struct row {
    const char* name;
    const char* left;
    uint32_t bits;
  } rows[] = {
      {"Arial Bold Italic", "Arial", 0x60},
      {"Times BOLD", "Times", 0x20},
      {"Verdana", "Verdana", 0},
      {"Boldface Italics", "Boldface Italics", 0},
  };
  for (const row& r : rows) {
    char text[64];
    // adjust_modifiers edits its argument, so each row works on a copy and not on the string
    // literal.
    std::strcpy(text, r.name);
    EXPECT_EQ(font_sub_table::adjust_modifiers(text), r.bits) << r.name;
    EXPECT_STREQ(text, r.left);
  }
  char list[] = "  Arial Narrow , Helvetica, Sans-Serif";
  EXPECT_EQ(font_sub_table::adjust_to_single_name(list), 0);
  EXPECT_STREQ(list, "Arial Narrow");
}

TEST(FontSupport, GenericAndSymbolNamesInLists) {
  // The two list tests read a list differently. The generic test looks at the last item, so
  // "sans-serif, Arial" gives 0; the symbol test goes from the front and ends at the first empty
  // item, so "Arial, , Wingdings" gives 0.
  struct row {
    const char* list;
    int generic;
    int symbol;
  } rows[] = {
      {"Arial, sans-serif", 1, 0},
      {"sans-serif, Arial", 0, 0},
      {", serif", 0, 0},
      {"SERIF", 1, 0},
      {"Arial, Wingdings", 0, 1},
      {", Wingdings", 0, 0},
      {"Arial, , Wingdings", 0, 0},
      {"Zapf dingbats", 0, 1},
      {"", 0, 0},
      {nullptr, 0, 0},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.list ? r.list : "(null)");
    EXPECT_EQ(font_support::has_generic_font_name(r.list), r.generic);
    EXPECT_EQ(font_support::has_symbol_font_name(r.list), r.symbol);
  }
  EXPECT_EQ(font_support::is_generic_font_name("fantasy"), 1);
  EXPECT_EQ(font_support::is_symbol_font_name("MT Extra"), 0);
  EXPECT_EQ(font_support::is_symbol_font_name("webdings"), 1);
}

TEST(FontSubTable, UsageCountFindsTheMostUsedNameAndSize) {
  font_sub_table table;
  char best[font_sub_table::NAME_SIZE];
  uint32_t size = 0;
  EXPECT_EQ(table.default_get_best_font_name(best), ERROR_EOD);
  EXPECT_EQ(table.default_get_best_font_size(&size), ERROR_EOD);
  ASSERT_EQ(table.default_add_item("Arial", 10), 0);
  // Blanks around the name and its case do not count, so this is a second use of "Arial". That
  // makes two uses against one of "Times", and two of size 10 against one of 12.
  ASSERT_EQ(table.default_add_item(" arial ", 10), 0);
  ASSERT_EQ(table.default_add_item("Times", 12), 0);
  EXPECT_GE(table.default_get_best_font_name(best), 0);
  EXPECT_STREQ(best, "Arial");
  EXPECT_GE(table.default_get_best_font_size(&size), 0);
  EXPECT_EQ(size, 10u);
  EXPECT_EQ(table.get_no_name_count(), 0);
  EXPECT_EQ(table.get_no_size_count(), 0);

  // Names and sizes that are no real data are counted apart.
  font_sub_table blanks;
  blanks.default_add_item(nullptr, 0);
  blanks.default_add_item("   ", 0xFFFFFFFE);
  // With 100 characters the name is longer than a record's 64 bytes can hold.
  blanks.default_add_item(std::string(100, 'x').c_str(), 0xFFFFFFFC);
  EXPECT_EQ(blanks.get_no_name_count(), 1);  // null; the blank one is data
  EXPECT_EQ(blanks.get_no_size_count(), 3);
  EXPECT_GE(blanks.default_get_best_font_name(best), 0);
  EXPECT_STREQ(best, "(default)");
  EXPECT_GE(blanks.default_get_best_font_size(&size), 0);
  // Sizes 0, 0xFFFFFFFE and 0xFFFFFFFC are each counted as no size, and none of them comes back as
  // itself: the best size is 0xFFFFFFFF.
  EXPECT_EQ(size, 0xFFFFFFFFu);
  EXPECT_EQ(blanks.default_font_dump(), 0);
}

}  // namespace
