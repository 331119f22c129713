// The character-set translator: set choice, one character, the three string
// forms with their logs and overflow, the set text format and the charset
// names.
#include "FrameWork/Font/charset/charset.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"

namespace {

// Selects a built-in set by its name.
void select(charset& translator, const char* set_name) {
  for (int i = 0; i < charset::get_set_count(); ++i)
    if (std::strcmp(charset::get_set(i)->set_name, set_name) == 0) {
      // A failed assertion here or below leaves only this helper; the calling test goes on.
      ASSERT_EQ(translator.set_current_set(i), 0);
      return;
    }
  FAIL() << "no set " << set_name;
}

// Each row is one telling record of a built-in set. A target of 0 goes with a replacement text
// such as "(euro)", and 0x003F is the question mark that stands in for a character without an
// equivalent.
TEST(CharsetTables, TellingRowsOfTheBuiltInSets) {
  struct row {
    const char* set;
    uint16_t source;
    uint16_t target;
    const char* text;
    char klass;
    const char* description;
  } rows[] = {
      {"ANSI to UNICODE", 0x80, 0x20AC, "", 'E', "Euro Sign"},
      {"ANSI to UNICODE", 0x81, 0x003F, "", 'N', "Not Defined"},
      {"UNICODE to ASCII", 0x0080, 0, "(euro)", 'A', "Euro Sign"},
      {"UNICODE to ASCII", 0x2122, 0, "(tm)", 'A', "Trade Mark Sign"},
      {"UNICODE to ANSI", 0x2122, 0x99, "", 'E', "Trade Mark Sign"},
      {"Mac ASCII to UNICODE", 0xA5, 0x2022, "", 'E', "Bullet"},
      {"Symbol to UNICODE", 0x61, 0x03B1, "", 'E', "Greek Small Letter Alpha"},
      {"Windows Greek to UNICODE", 0xE1, 0x03B1, "", 'E', "Greek Small Letter Alpha"},
      {"Webdings to UNICODE", 0x21, 0x003F, "(spider)", 'P', "Spider"},
      {"Wingdings 3 to UNICODE", 0x21, 0x2190, "", 'A', "Arrow West"},
      {"Wingdings to UNICODE", 0x4A, 0x263A, "", 'E', "White Smiling Face"},
      {"Wingdings 2 to UNICODE", 0x52, 0x2611, "", 'E', "Ballot Box With Check"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(std::string(r.set) + " " + std::to_string(r.source));
    charset translator;
    select(translator, r.set);
    // Starts at a value no row expects, so a target of 0 proves that it was written.
    uint16_t target = 0xFFFF;
    char text[24], klass = 0, description[charset::DESCRIPTION_SIZE];
    // The result is the record's position in its set, which differs from row to row, so only its
    // sign is tested.
    EXPECT_GE(translator.translate_char(r.source, &target, text, &klass, description), 0);
    EXPECT_EQ(target, r.target);
    EXPECT_STREQ(text, r.text);
    EXPECT_EQ(klass, r.klass);
    EXPECT_STREQ(description, r.description);
  }
}

// Font names match without regard to case, and -1 accepts any character set. A null name with 161
// finds the set by character set alone. A name with the wrong character set, such as "Symbol" with
// 0, finds nothing.
TEST(CharsetTables, SetFontChoosesByFontNameAndCharacterSet) {
  struct row {
    const char* font;
    int character_set;
    int result;
    const char* set_name;
  } rows[] = {
      {"Symbol", 2, 0, "Symbol to UNICODE"},
      {"SYMBOL", -1, 0, "Symbol to UNICODE"},
      {"Symbol", 0, ERROR_EOD, ""},
      {"Wingdings", 2, 0, "Wingdings to UNICODE"},
      {"Wingdings", 0, ERROR_EOD, ""},
      {"wingdings 3", 2, 0, "Wingdings 3 to UNICODE"},
      {"Webdings", -1, 0, "Webdings to UNICODE"},
      {"ansi_to_unicode", -1, 0, "ANSI to UNICODE"},
      {nullptr, 161, 0, "Windows Greek to UNICODE"},
      {"", -1, 0, "Windows Greek to UNICODE"},
      {"No Such Font", -1, ERROR_EOD, ""},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.font ? r.font : "(null)");
    charset translator;
    // A set is selected first to show that a failed set_font drops it instead of leaving it in
    // force.
    select(translator, "UNICODE to ASCII");
    EXPECT_EQ(translator.set_font(r.font, r.character_set), r.result);
    EXPECT_STREQ(translator.get_set_name(), r.set_name);
    if (r.result < 0) {
      EXPECT_EQ(translator.get_current_set(), -1);
    }
  }
}

// The index -1 is valid and means no set, so the first refused value below the table is -2.
TEST(CharsetTables, SetCurrentSetRefusesIndexesOutsideTheTable) {
  charset translator;
  EXPECT_EQ(translator.set_current_set(charset::get_set_count()), ERROR_PARAMETER | 1);
  EXPECT_EQ(translator.set_current_set(-2), ERROR_PARAMETER | 1);
  EXPECT_EQ(translator.set_current_set(0), 0);
  EXPECT_EQ(translator.set_current_set(-1), 0);
  // With no set selected the character set reads as -1 in unsigned form.
  EXPECT_EQ(translator.get_set_charset(), 0xFFFFFFFFu);
}

// Both cases return ERROR_EOD but differ in the target: without a set the character itself comes
// back, while a set that lacks it gives the replacement character.
TEST(CharsetTranslate, CharacterWithoutASetOrMissingFromTheSet) {
  charset translator;
  uint16_t target = 0;
  char klass = 0;
  EXPECT_EQ(translator.translate_char(0x41, &target, nullptr, &klass, nullptr), ERROR_EOD);
  EXPECT_EQ(target, 0x41);
  EXPECT_EQ(klass, 'N');
  select(translator, "ANSI to UNICODE");
  translator.set_replacement_char('#');
  EXPECT_EQ(translator.translate_char(0x41, &target, nullptr, &klass, nullptr), ERROR_EOD);
  EXPECT_EQ(target, '#');
  char description[charset::DESCRIPTION_SIZE];
  // Character 13 is translated to itself although this set does not hold it.
  EXPECT_EQ(translator.translate_char(13, &target, nullptr, &klass, description), 0);
  EXPECT_EQ(target, 13);
  EXPECT_EQ(klass, 'E');
  EXPECT_STREQ(description, "New Line");
  // translate_char reports a miss by its result and class only; the two misses above logged
  // nothing.
  EXPECT_EQ(translator.get_error_count(), 0);
}

TEST(CharsetTranslate, AnsiBytesToEightBitsLogTheUndefinedOne) {
  charset translator;
  select(translator, "ANSI to UNICODE");
  const char source[] = "\x80\x81";
  char out[16];
  // The result counts the terminating zero: two characters and one.
  EXPECT_EQ(translator.translate_string(source, out, sizeof out), 3);
  // The set gives U+20AC for byte 0x80, and the 8-bit output keeps the low byte 0xAC. That cut is
  // not logged, so the only error below is the one for 0x81.
  EXPECT_EQ(static_cast<unsigned char>(out[0]), 0xAC);
  EXPECT_EQ(out[1], '?');
  EXPECT_EQ(out[2], 0);
  ASSERT_EQ(translator.get_error_count(), 1);
  EXPECT_EQ(translator.get_error(0)->character, 0x81u);
  EXPECT_EQ(translator.get_error(0)->level, LOG_ERROR);
  EXPECT_EQ(translator.get_error(0)->source_position, 1);
  EXPECT_EQ(translator.get_error(0)->output_position, 1);
  EXPECT_STREQ(translator.get_error_message(0), "Error: Character 129 (U+0081, Not Defined) was not translated");
}

// Without a set other characters are copied and logged as errors; the carriage return is the
// exception in all three string forms.
TEST(CharsetTranslate, CarriageReturnPassesEveryFormWithoutAnError) {
  for (bool with_set : {false, true}) {
    SCOPED_TRACE(with_set ? "UNICODE to ASCII" : "no set");
    charset translator;
    if (with_set) select(translator, "UNICODE to ASCII");
    char narrow[8];
    char16_t wide[8];
    EXPECT_EQ(translator.translate_string("\r", narrow, sizeof narrow), 2);
    EXPECT_EQ(translator.translate_string(u"\r", narrow, sizeof narrow), 2);
    EXPECT_STREQ(narrow, "\r");
    // The size of a wide output is given in characters, not in bytes.
    EXPECT_EQ(translator.translate_string(u"\r", wide, 8), 2);
    EXPECT_EQ(wide[0], u'\r');
    EXPECT_EQ(translator.get_error_count(), 0);
  }
}

TEST(CharsetTranslate, WideToEightBitsReplacesAndOverflows) {
  charset translator;
  select(translator, "UNICODE to ASCII");
  char out[32];
  // U+2122 becomes its text, U+00E9 its letter, U+4E00 the replacement.
  EXPECT_EQ(translator.translate_string(u"a\u2122\u00E9\u4E00", out, sizeof out), 8);
  // One letter, four for "(tm)", then "e" and "?" make seven characters, and the zero brings the
  // result to 8.
  EXPECT_STREQ(out, "a(tm)e?");
  ASSERT_EQ(translator.get_error_count(), 1);
  EXPECT_EQ(translator.get_error(0)->source_position, 3);
  // The positions drift apart because the trade mark took four output characters: 1 + 4 + 1 = 6
  // precede the replacement, against 3 in the source.
  EXPECT_EQ(translator.get_error(0)->output_position, 6);

  // Size 3 holds one byte: the output ends after it.
  std::memset(out, 'x', sizeof out);
  // The filled buffer shows that the zero is written on overflow as well.
  EXPECT_EQ(translator.translate_string(u"ab", out, 3), ERROR_OVERFLOW);
  EXPECT_STREQ(out, "a");
  // One character fills size 3 exactly, so the usable length is the size less 2 and this is no
  // overflow.
  EXPECT_EQ(translator.translate_string(u"a", out, 3), 2);
  // A replacement text that does not fit is cut where the output ends.
  EXPECT_EQ(translator.translate_string(u"\u2122", out, 4), ERROR_OVERFLOW);
  // Size 4 leaves room for two characters of "(tm)".
  EXPECT_STREQ(out, "(t");
}

TEST(CharsetTranslate, EightBitFormTakesAnOutputSize) {
  charset translator;
  select(translator, "UNICODE to ASCII");
  // Every byte 0x99 (read as U+0099, the Windows trade mark) expands to four.
  std::string source(10, '\x99');
  char out[16];
  EXPECT_EQ(translator.translate_string(source.c_str(), out, sizeof out), ERROR_OVERFLOW);
  // Size 16 leaves room for 14 characters: three whole "(tm)" make 12, and the fourth is cut to
  // "(t".
  EXPECT_EQ(std::strlen(out), 14u);
}

// The two forms with 8-bit output add to the log, so it holds two errors after them. The wide form
// starts a new log, which then holds only its own error for 0x81.
TEST(CharsetTranslate, LogsAccumulateExceptWideToWide) {
  charset translator;
  select(translator, "ANSI to UNICODE");
  char narrow[8];
  char16_t wide[8];
  translator.translate_string("\x81", narrow, sizeof narrow);
  translator.translate_string(u"\x81", narrow, sizeof narrow);
  EXPECT_EQ(translator.get_error_count(), 2);
  EXPECT_EQ(translator.translate_string(u"\x80\x81", wide, 8), 3);
  // The wide output keeps the whole code point, where the 8-bit forms keep its low byte.
  EXPECT_EQ(wide[0], 0x20AC);
  EXPECT_EQ(wide[1], u'?');
  EXPECT_EQ(translator.get_error_count(), 1);
  EXPECT_EQ(translator.reset_error_data(), 0);
  EXPECT_EQ(translator.get_error_count(), 0);
}

// Without a set even "b", which is copied unchanged, counts as not translated and is logged.
TEST(CharsetTranslate, NoSetCopiesAndLogsEveryCharacter) {
  charset translator;
  char out[8];
  EXPECT_EQ(translator.translate_string(u"\u0141b", out, sizeof out), 3);
  EXPECT_EQ(out[0], 0x41);  // the low byte
  EXPECT_EQ(out[1], 'b');
  ASSERT_EQ(translator.get_error_count(), 2);
  // No record means no description, so the message gives the code point alone.
  EXPECT_STREQ(translator.get_error_message(0), "Error: Character 321 (U+0141) was not translated");
}

// Classes E and A count as translated and leave no entry. P is logged as a warning and N as an
// error, and the call returns 0 in each case.
TEST(CharsetErrors, AddCharacterErrorLogsOnlyPoorAndMissing) {
  charset translator;
  EXPECT_EQ(translator.add_character_error(0x41, 'E', "Exact", 0, 0), 0);
  EXPECT_EQ(translator.add_character_error(0x42, 'A', nullptr, 0, 0), 0);
  EXPECT_EQ(translator.add_character_error(0x43, 'P', "Poor One", 5, 7), 0);
  EXPECT_EQ(translator.add_character_error(0x44, 'N', nullptr, 6, 9), 0);
  ASSERT_EQ(translator.get_error_count(), 2);
  EXPECT_STREQ(translator.get_error_message(0), "Warning: Character 67 (U+0043, Poor One) was poorly translated");
  EXPECT_EQ(translator.get_error(0)->level, LOG_WARNING);

  class log target;
  // The entry is a template: its id goes into the log entries, while type, sx and sy come from
  // each error's level, source position and output position.
  log_entry_s entry{};
  std::strcpy(entry.id, "XL");
  // The result is the number of errors handed over.
  EXPECT_EQ(translator.errors_to_log(&target, &entry), 2);
  ASSERT_EQ(target.get_message_count(0), 2);
  log_entry_s stored{};
  ASSERT_GE(target.get_message_entry(1, &stored), 0);
  EXPECT_EQ(stored.type, static_cast<uint32_t>(LOG_ERROR));
  EXPECT_EQ(stored.sx, 6);
  EXPECT_EQ(stored.sy, 9);
  EXPECT_STREQ(stored.id, "XL");
  EXPECT_STREQ(target.get_message_pointer(1), "Error: Character 68 (U+0044) was not translated");
  // A level counts only the entries of that level, while 0 above counted both.
  EXPECT_EQ(target.get_message_count(LOG_WARNING), 1);
}

// Header labels match in any case, and their values are trimmed. In a record a single bar
// separates fields and a doubled one stands for a bar in the text, so "a||b" is read as "a|b". The
// line with a fifth single bar is expected to lose its description.
TEST(CharsetSetText, HeaderFieldsSeparatorsAndReplacement) {
  const char text[] =
      "default quality: Poor\r\n"
      "CHARACTER SET: 240\r\n"
      "Font Name:  Test Font \r\n"
      "Set Name: Test Set\r\n"
      "0x41|0x2200|  a long replacement text cut at twenty-three  |A|With A Description\r\n"
      "66| | |P|Pipe || Inside\r\n"
      "0x43|0x44| |E|Five|Separators\r\n"
      "\r\n"
      "0x45|0x46|a||b|A\r\n"
      "0x47|0x48| ||x|| |A\r\n";
  // The length leaves out the literal's terminating zero.
  ASSERT_EQ(charset::load_table_set_text(text, static_cast<int>(sizeof text - 1)), 0);
  charset translator;
  ASSERT_EQ(translator.set_font("test font", 240), 0);
  EXPECT_STREQ(translator.get_set_name(), "Test Set");
  // The quality word "Poor" is kept as its class letter.
  EXPECT_EQ(charset::get_set(translator.get_current_set())->default_quality, 'P');
  // Six lines follow the header, the empty one among them. The line end after the last record does
  // not start a seventh.
  EXPECT_EQ(translator.get_set_char_count(), 6);  // the empty line is a record

  struct row {
    uint16_t source;
    int position;
    uint16_t target;
    const char* text;
    char klass;
    const char* description;
  } rows[] = {
      {0x41, 0, 0x2200, "a long replacement text", 'A', "With A Description"},
      {0x42, 1, 0, "", 'P', "Pipe | Inside"},
      {0x43, 2, 0x44, "", 'E', ""},
      {0, 3, 0, "", 0, ""},
      {0x45, 4, 0x46, "a|b", 'A', ""},
      {0x47, 5, 0x48, "|x|", 'A', ""},
  };
  // Position is the record's place counted from 0, and the empty line takes place 3 as a record
  // with source 0. The outputs start with other values to show that this record clears them too.
  // The long replacement text is trimmed first and then cut to 23 characters, which with the zero
  // fill the 24 bytes.
  for (const row& r : rows) {
    SCOPED_TRACE(r.source);
    uint16_t target = 0xFFFF;
    char replacement[24], klass = 'x', description[charset::DESCRIPTION_SIZE];
    EXPECT_EQ(translator.translate_char(r.source, &target, replacement, &klass, description), r.position);
    EXPECT_EQ(target, r.target);
    EXPECT_STREQ(replacement, r.text);
    EXPECT_EQ(klass, r.klass);
    EXPECT_STREQ(description, r.description);
  }

  // Loading a set of the same font and character set again replaces it.
  const char again[] = "Font Name: TEST FONT\nCharacter Set: 0xF0\nSet Name: Again\n0x41|0x42||E|\n";
  // The new text writes the same key differently, "TEST FONT" and 0xF0 for 240, so an unchanged
  // count proves that the set was replaced and not added.
  int sets = charset::get_set_count();
  ASSERT_EQ(charset::load_table_set_text(again, static_cast<int>(sizeof again - 1)), 0);
  EXPECT_EQ(charset::get_set_count(), sets);
  charset second;
  ASSERT_EQ(second.set_font("Test Font", 240), 0);
  EXPECT_STREQ(second.get_set_name(), "Again");
  // One record, not seven: the records of the replaced set are gone.
  EXPECT_EQ(second.get_set_char_count(), 1);
}

// Both records stay valid lines of the set, but the lookup for 0x41 stops at position 0 and gives
// 0x31.
TEST(CharsetSetText, FirstRecordOfARepeatedSourceWins) {
  const char text[] = "Font Name: Repeats\nCharacter Set: 241\n0x41|0x31||E|First\n0x41|0x32||E|Second\n";
  ASSERT_EQ(charset::load_table_set_text(text, static_cast<int>(sizeof text - 1)), 0);
  charset translator;
  ASSERT_EQ(translator.set_font("Repeats", 241), 0);
  uint16_t target = 0;
  // Outputs that the caller does not need may be null.
  EXPECT_EQ(translator.translate_char(0x41, &target, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(target, 0x31);
}

TEST(CharsetSetText, PoolAndFileLoaders) {
  charset translator;  // the first translator builds the tables
  xStringPool pool;
  ASSERT_GE(pool.append_string("Font Name: From Pool\nCharacter Set: 242\n0x41|0x5A||E|\n"), 0);
  EXPECT_EQ(charset::load_table_set(&pool), 0);
  EXPECT_EQ(translator.set_font("From Pool", 242), 0);
  // The cast picks the pool form, since a plain nullptr would fit the file name form equally well.
  EXPECT_EQ(charset::load_table_set(static_cast<xStringPool*>(nullptr)), ERROR_CONDITION);
  // A file that cannot be read gives the same error as a missing pool.
  EXPECT_EQ(charset::load_table_set("/nonexistent/charset set.txt"), ERROR_CONDITION);
}

// Codes without a name, here 200 and -1, give "Unknown" and still return 0, so the result does not
// tell whether a code is known.
TEST(CharsetNames, WindowsCharacterSetDescriptions) {
  struct row {
    int code;
    const char* name;
  } rows[] = {{0, "ANSI"}, {2, "Symbol"}, {77, "Macintosh"}, {134, "Guojia Biaozhun"}, {161, "Greek"},
              {238, "Eastern European"}, {255, "OEM"}, {200, "Unknown"}, {-1, "Unknown"}};
  for (const row& r : rows) {
    char text[64];
    EXPECT_EQ(charset::get_windows_charset_description(r.code, text), 0);
    EXPECT_STREQ(text, r.name);
  }
}

}  // namespace
