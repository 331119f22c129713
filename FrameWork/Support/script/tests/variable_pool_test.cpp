// Variable pool: adding, finding and typing entries, name checks, integer
// widths, name exchange, the unreferenced-name report and re-initialisation.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/core/tests/test_support.h"
#include "FrameWork/Support/script/variable_pool.h"

namespace {

// Returns the newest message of the owner's error log, at index count - 1, or an empty string when
// the log holds none. The class keyword makes the name mean the type even where the maths function
// log is visible.
std::string last_log_line(script& owner) {
  class log* errors = owner.error_log();
  int count = errors->get_message_count(LOG_NONE);
  char text[4096] = "";
  if (count > 0) errors->get_message(count - 1, text, sizeof text);
  return text;
}

}  // namespace

TEST(VariablePool, FindsTheFirstEntryOfANameExactly) {
  variable_pool pool;
  EXPECT_EQ(pool.find("a"), ERROR_EOD);  // empty pool
  EXPECT_EQ(pool.add("alpha", VP_TYPE_INT), 0);
  EXPECT_EQ(pool.add("Beta", VP_TYPE_STRING), 1);
  // add does not look for an existing name: it appends a record and returns its index, so a
  // repeated name gets entry 2 and find goes on answering with entry 0.
  EXPECT_EQ(pool.add("alpha", VP_TYPE_FLOAT), 2);
  EXPECT_EQ(pool.find("alpha"), 0);
  EXPECT_EQ(pool.find("Beta"), 1);
  EXPECT_EQ(pool.find("beta"), ERROR_EOD);  // names are case-sensitive
  EXPECT_EQ(pool.find("missing"), ERROR_EOD);
  EXPECT_EQ(pool.find(nullptr), ERROR_EOD);
  EXPECT_EQ(pool.get_type("Beta"), VP_TYPE_STRING);
  // Lookup by name goes through find: a negative index becomes a null record, which get_type turns
  // into ERROR_EOD. Lookup by index reports ERROR_RANGE instead.
  EXPECT_EQ(pool.get_type("nothing"), ERROR_EOD);
  EXPECT_EQ(pool.get_record("nothing"), nullptr);
}

// Past a few entries names are found through a hash kept beside the table:
// it must answer as a scan in entry order would, across adds between
// look-ups, duplicate names, names too long to store, and a reset.
TEST(VariablePool, LargePoolsFindAsTheScanWould) {
  variable_pool pool;
  for (int n = 0; n < 3000; ++n) {
    ASSERT_EQ(pool.add(("v" + std::to_string(n)).c_str(), VP_TYPE_INT), n);
    // Up to 16 entries are scanned; past that, each look-up first indexes the entries added since
    // the last one. At n = 97 there are 98 entries, so the slot table doubles from 64 to 256 to
    // hold at least twice as many, and v48 must be found. At n = 388 the 1024 slots made at n =
    // 291 still suffice, so only the 97 new entries are hashed in.
    if (n % 97 == 0) { EXPECT_EQ(pool.find(("v" + std::to_string(n / 2)).c_str()), n / 2); }
  }
  EXPECT_EQ(pool.add("v17", VP_TYPE_FLOAT), 3000);  // a second v17: the first is found
  // Indexing entry 3000 meets the slot already held by entry 17 under an equal name and stops
  // without storing, which keeps the first entry as the answer.
  EXPECT_EQ(pool.find("v17"), 17);
  EXPECT_EQ(pool.find("v2999"), 2999);
  EXPECT_EQ(pool.find("v3000"), ERROR_EOD);
  const std::string stored(63, 'n');
  ASSERT_EQ(pool.add((stored + "tail").c_str(), VP_TYPE_INT), 3001);  // kept as its first 63
  EXPECT_EQ(pool.find(stored.c_str()), 3001);
  // Names are compared over 64 bytes. Byte 63 is the terminator in the stored name but 't' in the
  // name looked up, so they differ.
  EXPECT_EQ(pool.find((stored + "tail").c_str()), ERROR_EOD);  // the whole name never matches

  // A reset empties the hash with the table; new names get the old indexes.
  ASSERT_EQ(pool.reinitialize_pool(), 0);
  EXPECT_EQ(pool.find("v5"), ERROR_EOD);
  // Forty entries take the pool past the scan limit again, so these look-ups go through a rebuilt
  // hash. A slot left from before the reset could otherwise answer for v39, whose old index is in
  // use again.
  for (int n = 0; n < 40; ++n) ASSERT_EQ(pool.add(("w" + std::to_string(n)).c_str(), VP_TYPE_INT), n);
  EXPECT_EQ(pool.find("w39"), 39);
  EXPECT_EQ(pool.find("v39"), ERROR_EOD);
}

TEST(VariablePool, EntriesSurviveTheBlockGrowing) {
  variable_pool pool;
  // add grows the table whenever fewer than three records are free, by half its size or at least
  // two records, so 500 adds cross several growths and the indexes must stay consecutive.
  for (int n = 0; n < 500; ++n) ASSERT_EQ(pool.add(("v" + std::to_string(n)).c_str(), VP_TYPE_INT), n);
  EXPECT_EQ(pool.get_entry_count(), 500);
  EXPECT_EQ(pool.find("v0"), 0);
  EXPECT_EQ(pool.find("v499"), 499);
  vp_entry_s copy;
  ASSERT_EQ(pool.get_record(250, &copy), 0);
  EXPECT_STREQ(copy.name, "v250");
  // add zeroes the record and then sets only its name and type, so a fresh entry has the class
  // that a zero class word stands for.
  EXPECT_EQ(copy.class_word, VP_CLASS_SYMBOL);
  // Valid indexes run from 0 to 499; the entry count itself is already out of range.
  EXPECT_EQ(pool.get_record(500, &copy), ERROR_RANGE);
  // The high byte of a reference selects the pool; the pool ignores it.
  EXPECT_EQ(pool.get_type(0x02000000 | 250), VP_TYPE_INT);
}

TEST(VariablePool, AddVariableSetsTypeClassAndValue) {
  variable_pool pool;
  // The cast selects the char overload, which keeps 8 bits. A plain -1 would go to the int
  // overload and be stored as 0xFFFF.
  int small = pool.add_variable("c", static_cast<char>(-1));
  int wide = pool.add_variable("i", 0x12345);
  int object_marker = 0;
  // This pool has no owner, so destroying it leaves the handle alone. With an owner,
  // destroy_objects would pass the address of this local to release_handle_object.
  int handle = pool.add_variable("h", static_cast<void*>(&object_marker));
  int text = pool.add_variable("s", "hello", 0);
  // A positive reserve counts characters without the terminator, so 40 gives 41 bytes. It is
  // raised to the text's own length plus one when smaller, and 0 means just that length, as for
  // "hello" with 6 bytes.
  int reserved = pool.add_variable("r", "hi", 40);

  // Record pointers are taken after the last add, because an add can reallocate the table they
  // point into.
  vp_entry_s* entry = pool.get_record(small);
  EXPECT_EQ(entry->native_type, uint32_t(VP_TYPE_INT));
  EXPECT_EQ(entry->class_word, VP_CLASS_INTEGER);
  EXPECT_EQ(entry->value.integer, 0xFF);  // the low 8 bits, zero-extended
  EXPECT_EQ(pool.get_record(wide)->value.integer, 0x2345);  // the low 16 bits
  entry = pool.get_record(handle);
  EXPECT_EQ(entry->native_type, uint32_t(VP_TYPE_HANDLE));
  EXPECT_EQ(entry->class_word, VP_CLASS_HANDLE);
  EXPECT_EQ(entry->value.handle.object, &object_marker);

  entry = pool.get_record(text);
  EXPECT_EQ(entry->class_word, VP_CLASS_STRING);
  EXPECT_EQ(entry->value.string.length, 5);
  EXPECT_EQ(entry->value.string.allocated, 6);
  // Offset 0 belongs to a reserved string stored when the text is first allocated, so a stored
  // value has a nonzero offset.
  EXPECT_NE(entry->value.string.offset, 0);
  EXPECT_STREQ(pool.get_string_pointer(entry->value.string.offset), "hello");
  entry = pool.get_record(reserved);
  EXPECT_EQ(entry->value.string.allocated, 41);
  EXPECT_STREQ(pool.get_string_pointer(entry->value.string.offset), "hi");
}

TEST(VariablePool, SettersRefuseIndexesOutsideTheTable) {
  variable_pool pool;
  int entry = pool.add("x", VP_TYPE_INT);
  EXPECT_EQ(pool.set_type(entry, 0x7F000D, nullptr), 0);
  EXPECT_EQ(pool.get_variable_native_type(entry), 0xD);  // the low 16 bits
  // State 0x12 is binary 10010: the mask keeps the 2 and drops the 0x10. The bits are ORed into
  // the class word, so a second call adds to the earlier state and does not replace it.
  EXPECT_EQ(pool.set_line_defined(entry, 17, 0x12), 0);
  EXPECT_EQ(pool.get_record(entry)->definition, 17);
  EXPECT_EQ(pool.get_record(entry)->class_word, 2u);  // only state bits 0-2
  EXPECT_EQ(pool.mark_as_referenced(entry), 0);
  EXPECT_EQ(pool.get_record(entry)->class_word & VP_REFERENCED, VP_REFERENCED);
  EXPECT_EQ(pool.set_type(5, VP_TYPE_INT, nullptr), ERROR_RANGE);
  EXPECT_EQ(pool.set_line_defined(5, 1, 2), ERROR_RANGE);
  // The masked value is 16777215, the largest index that fits below the pool byte, and far past
  // the single entry here.
  EXPECT_EQ(pool.get_type(-1 & 0xFFFFFF), ERROR_RANGE);
}

TEST(VariablePool, TypeTableAnswersForEveryCode) {
  struct row {
    int type;
    const char* name;
    // A size or sign of -1 is also what the queries return for an unknown code, so -1 alone does
    // not tell the two apart.
    int base, size, is_signed, is_unsigned;
  } rows[] = {
      {VP_TYPE_ERROR, "-error-", 0, -1, -1, -1},     {VP_TYPE_CLASS, "object", 0, -1, -1, -1},
      {VP_TYPE_BOOL, "bool", 0x10000, 1, 1, 0},      {VP_TYPE_STRING, "string", 0x50000, 16, 0, 0},
      {VP_TYPE_WSTRING, "wstring", 0x60000, 16, 0, 0}, {VP_TYPE_SHORT, "short", 0x10000, 2, 1, 0},
      {VP_TYPE_DWORD, "dword", 0x10000, 4, 0, 1},    {VP_TYPE_QWORD, "qword", 0x10000, 8, 0, 1},
      {VP_TYPE_FLOAT, "-real-", 0x30000, 8, 0, 0},   {VP_TYPE_DECIMAL, "-decimal-", 0x40000, -1, -1, -1},
      {VP_TYPE_DATE, "-date-", 0x20000, -1, -1, -1}, {VP_TYPE_HANDLE, "handle", 0x70000, 8, 0, 0},
      {VP_TYPE_VOID, "void", 0x90000, -1, -1, -1},
  };
  for (const row& r : rows) {
    // type_to_string is given no buffer size, so the caller must provide room for the longest type
    // name and its terminator.
    char name[16];
    EXPECT_EQ(variable_pool::type_to_string(r.type, name), 0) << r.type;
    EXPECT_STREQ(name, r.name);
    EXPECT_EQ(variable_pool::get_base_type(r.type), r.base) << r.type;
    EXPECT_EQ(variable_pool::get_type_size(r.type), r.size) << r.type;
    EXPECT_EQ(variable_pool::is_signed_type(r.type), r.is_signed) << r.type;
    EXPECT_EQ(variable_pool::is_unsigned_type(r.type), r.is_unsigned) << r.type;
  }
  char name[16];
  // An unknown code still fills the buffer, with the name of VP_TYPE_ERROR, while the result
  // reports the range error.
  EXPECT_EQ(variable_pool::type_to_string(21, name), ERROR_RANGE);
  EXPECT_STREQ(name, "-error-");
  EXPECT_EQ(variable_pool::get_base_type(21), 0);
  EXPECT_EQ(variable_pool::is_complex_type(VP_TYPE_STRING), 1);
  EXPECT_EQ(variable_pool::is_complex_type(VP_TYPE_WCHAR), 0);
}

TEST(VariablePool, ReferencePredicatesFollowTheNativeType) {
  variable_pool pool;
  int s = pool.add("s", VP_TYPE_SHORT), d = pool.add("d", VP_TYPE_DWORD), f = pool.add("f", VP_TYPE_FLOAT);
  int a = pool.add("a", VP_TYPE_STRING), w = pool.add("w", VP_TYPE_WSTRING);
  // Only short, int and long count as signed here. The type table marks bool as signed too, so
  // is_signed_type and this predicate differ for it.
  EXPECT_EQ(pool.is_reference_signed(s), 1);
  EXPECT_EQ(pool.is_reference_signed(d), 0);
  EXPECT_EQ(pool.is_reference_integer(d), 1);
  EXPECT_EQ(pool.is_reference_integer(f), 0);
  EXPECT_EQ(pool.is_reference_float(f), 1);
  EXPECT_EQ(pool.is_reference_astring(a), 1);
  EXPECT_EQ(pool.is_reference_astring(w), 0);
  // For a missing entry get_type gives an error code instead of a type, and the predicate answers
  // 0 and passes no error on.
  EXPECT_EQ(pool.is_reference_integer(99), 0);
}

TEST(VariablePool, ScalarBaseTypeBySubscriptCount) {
  variable_pool pool;
  int text = pool.add("t", VP_TYPE_STRING);
  int number = pool.add("n", VP_TYPE_INT);
  EXPECT_EQ(pool.get_variable_base_type(text, 0), VP_BASE_ASTRING);
  EXPECT_EQ(pool.get_variable_base_type(text, 1), VP_BASE_INTEGER);  // one character
  // A plain string takes one subscript at most, so a second lies outside its space. A plain number
  // takes none and gets a different code, the one for a variable without dimensions.
  EXPECT_EQ(pool.get_variable_base_type(text, 2), result_code(0x84001054u));
  EXPECT_EQ(pool.get_variable_base_type(number, 0), VP_BASE_INTEGER);
  EXPECT_EQ(pool.get_variable_base_type(number, 1), result_code(0x84001053u));
}

TEST(VariablePool, IntegerWidthChecksAndTruncation) {
  struct row {
    int type;
    int64_t value;
    // Overflow and truncation are separate questions: 4000000000 passes the check for int, yet
    // truncate_value still clamps it to 2147483647.
    int overflow;
    // Byte, word and dword keep their low bits, so 300 becomes 300 - 256 = 44, except that -1
    // stays -1. Short and int clamp to the nearest limit, and bool gives 0 whatever the value.
    int64_t truncated;
  } rows[] = {
      {VP_TYPE_BYTE, 300, 1, 44},
      {VP_TYPE_BYTE, -5, 0, 251},  // negative values never count as overflow
      {VP_TYPE_CHAR, -1, 0, -1},
      {VP_TYPE_WORD, 70000, 1, 4464},
      {VP_TYPE_WCHAR, 65535, 0, 65535},
      {VP_TYPE_DWORD, 4294967296LL + 7, 1, 7},
      {VP_TYPE_SHORT, 40000, 1, 32767},
      {VP_TYPE_SHORT, -40000, 1, -32768},
      {VP_TYPE_INT, 4000000000LL, 0, 2147483647},  // the dword range is accepted
      {VP_TYPE_INT, 5000000000LL, 1, 2147483647},
      {VP_TYPE_INT, -3000000000LL, 1, -2147483648LL},
      {VP_TYPE_LONG, 5000000000LL, 0, 5000000000LL},
      {VP_TYPE_BOOL, 7, 0, 0},
  };
  for (const row& r : rows) {
    EXPECT_EQ(variable_pool::is_base_int_overflow(r.type, r.value), r.overflow) << r.type << " " << r.value;
    EXPECT_EQ(variable_pool::truncate_value(r.type, r.value), r.truncated) << r.type << " " << r.value;
  }
}

TEST(VariablePool, NameSegmentsAndKeyNames) {
  // A stored name holds 63 characters and a terminator. The length test comes before the character
  // test at each position, so the 64th character gives the too-long code.
  const std::string name63(63, 'a'), name64(64, 'a');
  struct row {
    std::string name;
    int result;
  } segments[] = {
      {"total", 1},
      {"_x$#@9", 1},
      {"", 1},
      {"9lives", result_code(0x80001019u)},
      {"a-b", result_code(0x80001019u)},
      {"caf\xE9", result_code(0x80001019u)},  // plain ASCII letters only
      {name63, 1},
      {name64, result_code(0x8000101Au)},
  };
  for (const row& r : segments) EXPECT_EQ(variable_pool::is_valid_name_segment(r.name.c_str()), r.result) << r.name;

  // Keys have their own limit: 79 characters pass, and a key with no terminator within its first
  // 80 bytes is refused.
  const std::string key79(79, 'k'), key80(80, 'k');
  struct key_row {
    std::string key;
    int valid;
  } keys[] = {
      {"Net Sales", 1}, {"", 0}, {" lead", 0}, {"trail ", 0}, {"tab\tinside", 0},
      {"\blead", 0},    {key79, 1}, {key80, 0},
  };
  // Spaces are allowed inside a key but not at either end, and a byte below 32 is refused
  // anywhere, which rules out the inner tab.
  for (const key_row& r : keys) EXPECT_EQ(variable_pool::is_valid_key_name(r.key.c_str()), r.valid) << r.key;
  EXPECT_EQ(variable_pool::is_valid_key_name(nullptr), 0);

  EXPECT_EQ(variable_pool::is_key_name_alpha("Grand-Total"), 1);
  // With no characters to object to, the empty key passes here although is_valid_key_name refuses
  // it.
  EXPECT_EQ(variable_pool::is_key_name_alpha(""), 1);
  EXPECT_EQ(variable_pool::is_key_name_alpha("Q1"), 0);
  EXPECT_EQ(variable_pool::is_key_name_alpha("a b"), 0);
}

TEST(VariablePool, ExportAndImportNames) {
  variable_pool pool;
  pool.add("first", 0);
  pool.add("second", 0);
  pool.add("third", 0);
  char out[256];
  // Size 0 switches the room check off, so the buffer must hold the whole list, here 18 characters
  // and the terminator.
  EXPECT_EQ(pool.export_names(out, 0), 0);
  EXPECT_STREQ(out, "first second third");
  // Too small for the next name: what fits stays.
  EXPECT_EQ(pool.export_names(out, 66 + 5), ERROR_OVERFLOW);
  // Each name needs 66 bytes free beyond those used. With 71, "first" passes since 0 + 66 is below
  // 71, but then 5 + 66 reaches it. The check precedes the separator, so no trailing space is
  // left.
  EXPECT_STREQ(out, "first");

  variable_pool copy;
  const std::string long_word(130, 'w');
  std::string text = "  alpha\tbeta \r\n" + long_word + " ";
  EXPECT_EQ(copy.import_names(text.c_str()), 5);  // 130 characters are three pieces of 62, 62 and 6
  EXPECT_EQ(copy.find("alpha"), 0);
  EXPECT_EQ(copy.find("beta"), 1);
  // Pieces 2 and 3 are the same 62 characters, and find returns the first.
  EXPECT_EQ(copy.find(std::string(62, 'w').c_str()), 2);
  EXPECT_EQ(copy.find("wwwwww"), 4);
  EXPECT_EQ(copy.get_type(2), VP_TYPE_ERROR);
}

TEST(VariablePool, ExportStopsAtTheFirstUnnamedEntry) {
  variable_pool pool;
  pool.add("one", 0);
  // add accepts an empty name, but export treats it as the end of the list and still returns
  // success, so "three" is left out.
  pool.add("", 0);
  pool.add("three", 0);
  char out[64];
  EXPECT_EQ(pool.export_names(out, 0), 0);
  EXPECT_STREQ(out, "one");
}

TEST(VariablePool, TermListsAreCopiedWithTheirTerminator) {
  variable_pool pool;
  vp_term_s terms[] = {{VP_TYPE_INT, 0}, {VP_TYPE_STRING, 1}, {0, 0}};
  // The count leaves out the terminator, yet count + 1 records are copied, so the array must have
  // that extra record.
  int offset = pool.add_term_list(terms, 2);
  // Unlike strings, term lists have no reserved offset: the first list in an unused shared block
  // starts at 0, so only a negative result is an error.
  ASSERT_GE(offset, 0);
  vp_term_s more[] = {{VP_TYPE_FLOAT, 2}, {0, 0}};
  int second = pool.add_term_list(more, 1);
  ASSERT_GT(second, offset);
  // The pointer is fetched after both adds, since an add can reallocate the shared block; offsets
  // stay valid across that.
  vp_term_s* back = pool.get_term_list(offset);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back[1].type, uint32_t(VP_TYPE_STRING));
  EXPECT_EQ(back[1].dimensions, 1u);
  EXPECT_EQ(back[2].type, 0u);
  EXPECT_EQ(pool.get_term_list(second)[0].dimensions, 2u);
  EXPECT_EQ(pool.get_term_list(100000), nullptr);
  EXPECT_EQ(pool.add_term_list(nullptr, 1), ERROR_PARAMETER);
}

TEST(VariablePool, UnreferencedDeclarationsAreReportedOnce) {
  script owner;
  variable_pool& pool = *owner.global_pool();
  int used = pool.add("used", VP_TYPE_INT);
  int idle = pool.add("idle", VP_TYPE_INT);
  int named = pool.add("named", VP_TYPE_INT);
  pool.add("loose", VP_TYPE_INT);  // not declared by a statement
  // State 2 marks an entry as defined by a declaration, which the report requires. The negative
  // statement number makes it log without a statement position.
  for (int entry : {used, idle, named}) pool.set_line_defined(entry, -1, 2);
  pool.mark_as_referenced(used);
  // An entry already flagged this way is skipped like a referenced one, so only "idle" is left to
  // report.
  pool.get_record(named)->class_word |= VP_REPORTED_UNDEFINED;

  int before = owner.error_log()->get_message_count(LOG_NONE);
  EXPECT_EQ(pool.report_unreferenced_variables(), 0);
  EXPECT_EQ(owner.error_log()->get_message_count(LOG_NONE), before + 1);
  std::string line = last_log_line(owner);
  EXPECT_NE(line.find("1220"), std::string::npos) << line;
  EXPECT_NE(line.find("[Variable: 'idle']"), std::string::npos) << line;
  EXPECT_NE(line.find("Item declared but not referenced."), std::string::npos) << line;

  variable_pool orphan;  // no owner: nothing to log to
  orphan.set_line_defined(orphan.add("x", VP_TYPE_INT), -1, 2);
  EXPECT_EQ(orphan.report_unreferenced_variables(), 0);
}

TEST(VariablePool, TypeMismatchCodesAndVariableNames) {
  script owner;
  variable_pool& pool = *owner.global_pool();
  struct row {
    int type;
    uint32_t code;
  } rows[] = {
      {VP_TYPE_INT, 0x8000104B},   {VP_TYPE_DATE, 0x8000104C},    {VP_TYPE_FLOAT, 0x8000104D},
      {VP_TYPE_STRING, 0x8000104E}, {VP_TYPE_WSTRING, 0x8000104E}, {VP_TYPE_HANDLE, 0x8000104F},
  };
  for (const row& r : rows) {
    int entry = pool.add(("v" + std::to_string(r.type)).c_str(), r.type);
    // The call first puts the variable's name in the owner's extended text, then picks the code
    // from the base type. String and wstring share one code, and integer is the default, used for
    // a missing entry too.
    EXPECT_EQ(pool.log_add_type_mismatch(entry), result_code(r.code)) << r.type;
    EXPECT_EQ(std::string(owner.extended_error_text), "[Variable: 'v" + std::to_string(r.type) + "']");
  }
  // The text is formatted into 256 bytes first and handed on through "%s", so a percent sign in an
  // inserted name is not read as a format.
  EXPECT_EQ(pool.log_add_extended_data("[Variable '%s', axis %d]", "grid", 2), 0);
  EXPECT_STREQ(owner.extended_error_text, "[Variable 'grid', axis 2]");
}

TEST(VariablePool, ReinitializeEmptiesEverythingForReuse) {
  variable_pool pool;
  EXPECT_EQ(pool.reinitialize_pool(), 0);  // never used: nothing to do
  pool.add_variable("s", "some text", 0);
  vp_term_s terms[] = {{VP_TYPE_INT, 0}, {0, 0}};
  pool.add_term_list(terms, 1);
  // Besides the entries, this zeroes the used part of the shared block, where the term list lies,
  // and wipes the text before putting the reserved string back.
  EXPECT_EQ(pool.reinitialize_pool(), 0);
  EXPECT_EQ(pool.get_entry_count(), 0);
  EXPECT_EQ(pool.find("s"), ERROR_EOD);
  EXPECT_EQ(pool.get_string_free_bytes(), 0);
  // Usable again, and no value lands on the reserved offset 0.
  int entry = pool.add_variable("t", "again", 0);
  ASSERT_GE(entry, 0);
  EXPECT_GT(pool.get_record(entry)->value.string.offset, 0);
  EXPECT_STREQ(pool.get_string_pointer(pool.get_record(entry)->value.string.offset), "again");
}

TEST(VariablePool, ValidClassChecksStampAndName) {
  variable_pool pool;
  EXPECT_EQ(variable_pool::is_valid_class(&pool), 1);
  EXPECT_EQ(variable_pool::is_valid_class(nullptr), 0);
  pool.class_name[0] = 'V';
  EXPECT_EQ(variable_pool::is_valid_class(&pool), 0);
  // The name is restored first, so that the changed size alone makes the next check fail.
  pool.class_name[0] = 'v';
  pool.object_size = 56000;
  EXPECT_EQ(variable_pool::is_valid_class(&pool), 0);
  pool.object_size = variable_pool::OBJECT_SIZE;
}

TEST(VariablePool, TheScriptOwnsItsGlobalPool) {
  script owner;
  ASSERT_NE(owner.global_pool(), nullptr);
  // Reports and extended error texts go through this pointer; without it those methods return 0
  // and log nothing.
  EXPECT_EQ(owner.global_pool()->owner, &owner);
  EXPECT_EQ(variable_pool::is_valid_class(owner.global_pool()), 1);
}
