// Comment-coded fields: escapes, reading with damage flags, writing, the
// parameter table's limits, finding closes and enclosing fields, deletion
// and the table of Set fields.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_field.h"
#include "FrameWork/Support/core/mem_object.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"

namespace {

// Returns the comment text as a string. The checks use EXPECT because ASSERT may only stand in a
// function that returns void, so a failed write still goes on to return whatever the buffer holds.
std::string written(const sgml_field& f) {
  char text[8192];
  EXPECT_EQ(f.field_to_string(text, sizeof text), 0);
  return text;
}

// Each value makes a full trip: set_parameter stores it, field_to_string escapes it,
// string_to_field reads the text into a second field, and get_parameter decodes it. The second
// object matters, since reading back from the writer could return the value that was never parsed.
TEST(Field, EscapedValuesReadBack) {
  struct row {
    const char* value;
    const char* escaped;  // as written
    const char* read;     // as read back
  };
  // The bytes escaped here are ";", "-", "<", ">", "%", the tab and 0xE9, each as "%" and two
  // upper-case hex digits. Escaping "%" itself is what lets text that already looks escaped
  // survive: "%2D" is written as "%252D", and one decoding gives "%2D" again, not "-".
  const row rows[] = {
      {"a;b-c", "a%3Bb%2Dc", "a;b-c"},
      {"<x> 100%", "%3Cx%3E 100%25", "<x> 100%"},
      {"tab\there\xE9", "tab%09here%E9", "tab\there\xE9"},
      {"ends in blanks  ", "ends in blanks  ", "ends in blanks"},  // the reader trims a value's end
      // Quotes are not escaped, and the reader takes them as plain characters.
      {"He said \"no\"", "He said \"no\"", "He said \"no\""},
      {"it's", "it's", "it's"},
      {"\"no\"", "\"no\"", "\"no\""},
      {"'a;b'", "'a%3Bb'", "'a;b'"},
      {"\"unbalanced", "\"unbalanced", "\"unbalanced"},
      {"'", "'", "'"},
      {"x-->y", "x%2D%2D%3Ey", "x-->y"},
      {"100% %25 %2D", "100%25 %2525 %252D", "100% %25 %2D"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.value);
    sgml_field f;
    f.reset(SGML_FIELD_NAME_SET);
    ASSERT_EQ(f.set_parameter(SGML_FIELD_PROP_VALUE, r.value), 0);
    const std::string text = written(f);
    EXPECT_EQ(text, std::string("<!-- Field: Set; Value: ") + r.escaped + " -->");
    sgml_field back;
    ASSERT_EQ(back.string_to_field(text.c_str(), 0, 0), 0);
    char value[256];
    // The result is the slot number on success, so any value from 0 up is good and only a negative
    // one is an error.
    EXPECT_GE(back.get_parameter(SGML_FIELD_PROP_VALUE, value, sizeof value), 0);
    EXPECT_STREQ(value, r.read);
    // Trimmed blanks and unpaired quotes are normal input to the reader, so none of these rows may
    // raise a damage bit.
    EXPECT_EQ(back.flags & FIELD_RESULT_ERROR_MASK, 0u);
  }
  // A quote opening one value does not swallow the next parameter.
  {
    // If quotes were paired, the one before "a" would run on over "; Value:" to the quote that
    // ends the second value, and the two parameters would read back as one.
    sgml_field f;
    f.reset(SGML_FIELD_NAME_SET);
    ASSERT_EQ(f.set_parameter(SGML_FIELD_PROP_NAME, "\"a"), 0);
    ASSERT_EQ(f.set_parameter(SGML_FIELD_PROP_VALUE, "b' c\""), 0);
    sgml_field back;
    ASSERT_EQ(back.string_to_field(written(f).c_str(), 0, 0), 0);
    char value[64];
    EXPECT_GE(back.get_parameter(SGML_FIELD_PROP_NAME, value, sizeof value), 0);
    EXPECT_STREQ(value, "\"a");
    EXPECT_GE(back.get_parameter(SGML_FIELD_PROP_VALUE, value, sizeof value), 0);
    EXPECT_STREQ(value, "b' c\"");
  }
  // A "%" without two hex digits reads back unchanged.
  sgml_field f;
  // The first "%" is followed by "x" and the second by a single digit before the blank, so neither
  // is an escape and both stay in the value.
  ASSERT_EQ(f.string_to_field("<!-- Field: Set; Value: 5%x%4 -->", 0, 0), 0);
  char value[64];
  f.get_parameter(SGML_FIELD_PROP_VALUE, value, sizeof value);
  EXPECT_STREQ(value, "5%x%4");
}

// Damage inside a field comment does not make the read fail: rc stays 0 and the flags tell what
// was wrong. ERROR_EOD is kept for text that holds no comment field at all, as the "<b>" row
// shows.
TEST(Field, ReadingNamesKeysAndDamage) {
  struct row {
    const char* text;
    int rc;
    uint32_t name;
    uint32_t flags;
    const char* errors;
  };
  // Flags are compared whole, so a row also proves that no other bit is set. Rule-Page is a
  // container and waits for its close; Set is not, hence FIELD_RESULT_SELF_CLOSE. A close carries
  // SGML_FIELD_CLOSE on top of the name's token.
  const row rows[] = {
      {"<!-- Field: Rule-Page; Name: a -->", 0, SGML_FIELD_NAME_RULE_PAGE, FIELD_RESULT_DATA, ""},
      {"<!-- Field: /Rule-Page -->", 0, SGML_FIELD_NAME_RULE_PAGE | SGML_FIELD_CLOSE, FIELD_RESULT_DATA, ""},
      {"<!-- Field: Set; Name: a -->", 0, SGML_FIELD_NAME_SET, FIELD_RESULT_DATA | FIELD_RESULT_SELF_CLOSE, ""},
      {"<!-- Field: Bogus; Name: a -->", 0, SGML_FIELD_NAME_INVALID, FIELD_RESULT_DATA | FIELD_RESULT_UNKNOWN_FIELD_NAME,
       "unknown field name"},
      {"<!-- Field: Set; Color: red; Name: a -->", 0, SGML_FIELD_NAME_SET,
       FIELD_RESULT_DATA | FIELD_RESULT_SELF_CLOSE | FIELD_RESULT_UNKNOWN_PROPERTY, "unknown property"},
      {"<!-- Field: Set; Name: 'a<b' -->", 0, SGML_FIELD_NAME_SET,
       FIELD_RESULT_DATA | FIELD_RESULT_SELF_CLOSE | FIELD_RESULT_VALUE_SYNTAX, "parameter value syntax"},
      {"<b>", ERROR_EOD, 0, 0, ""},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.text);
    sgml_field f;
    EXPECT_EQ(f.string_to_field(r.text, 0, 0), r.rc);
    EXPECT_EQ(f.name_token, r.name);
    EXPECT_EQ(f.flags, r.flags);
    char errors[128];
    f.field_errors_to_string(errors);
    EXPECT_STREQ(errors, r.errors);
  }
  // The unknown name is kept under "Field:", the other keys stay.
  sgml_field f;
  // The unknown name takes slot 0 as a parameter of its own, marked by slot flag 0x1, which pushes
  // Name to slot 1. With a known field name, Name would be in slot 0.
  ASSERT_EQ(f.string_to_field("<!-- Field: Bogus; Name: a -->", 0, 0), 0);
  char value[64];
  EXPECT_EQ(f.get_parameter(SGML_FIELD_PROP_FIELD, value, sizeof value), 0);
  EXPECT_STREQ(value, "Bogus");
  EXPECT_EQ(uint32_t{f.parameters[0].flags}, 0x1u);
  EXPECT_EQ(f.get_parameter(SGML_FIELD_PROP_NAME, value, sizeof value), 1);
  EXPECT_STREQ(value, "a");
}

TEST(Field, ParameterTableLimits) {
  sgml_field f;
  f.reset(SGML_FIELD_NAME_SET);
  // Every key differs from the ones before it, so each call needs a new slot; repeating a key
  // would only replace its value and the table would not fill.
  for (int i = 0; i < SGML_FIELD_SLOTS; ++i) ASSERT_EQ(f.set_parameter(0x20001 + i, "v"), 0) << i;
  EXPECT_EQ(f.set_parameter(0x20001 + SGML_FIELD_SLOTS, "v"), ERROR_OVERFLOW);  // the 49th key

  sgml_field g;
  g.reset(SGML_FIELD_NAME_SET);
  ASSERT_EQ(g.set_parameter(SGML_FIELD_PROP_NAME, "long value"), 0);
  // text_used shows whether a new value took fresh room in the text block. "short" fits in the
  // room of "long value", so the count stays; "a longer value now" does not fit there, so it
  // grows.
  const int used = g.text_used;
  EXPECT_EQ(g.set_parameter(SGML_FIELD_PROP_NAME, "short"), 0);  // in place: slot 0
  EXPECT_EQ(g.text_used, used);
  EXPECT_EQ(g.set_parameter(SGML_FIELD_PROP_NAME, "a longer value now"), 0);
  EXPECT_GT(g.text_used, used);
  char value[64];
  // A value too long for the buffer is cut but still terminated: 4 bytes hold "a l" and the zero.
  // The slot number is combined with the error code, here slot 0.
  EXPECT_EQ(g.get_parameter(SGML_FIELD_PROP_NAME, value, 4), ERROR_OVERFLOW | 0);
  EXPECT_STREQ(value, "a l");
  // A missing key also empties the caller's buffer, so the text of the previous call cannot be
  // mistaken for an answer.
  EXPECT_EQ(g.get_parameter(SGML_FIELD_PROP_FILE, value, sizeof value), ERROR_EOD);
  EXPECT_STREQ(value, "");
  // The text block holds 4,096 bytes of values.
  const std::string big(3000, 'x');
  EXPECT_EQ(g.set_parameter(SGML_FIELD_PROP_FILE, big.c_str()), 0);
  // Two values of 3,000 bytes would need 6,000, more than the block has. The refused key takes no
  // slot either: Name is in 0 and File in 1, and the Level set next is deleted from slot 2 below.
  EXPECT_EQ(g.set_parameter(SGML_FIELD_PROP_ID, big.c_str()), ERROR_OVERFLOW);
  g.set_parameter(SGML_FIELD_PROP_LEVEL, 12);
  int number = 0;
  // The integer overload reads the number back from a parameter that was set as a number.
  EXPECT_GE(g.get_parameter(SGML_FIELD_PROP_LEVEL, &number), 0);
  EXPECT_EQ(number, 12);
  // Deleting returns the slot that was freed; once it is gone, the same key is simply not found.
  EXPECT_EQ(g.delete_parameter(SGML_FIELD_PROP_LEVEL), 2);
  EXPECT_EQ(g.delete_parameter(SGML_FIELD_PROP_LEVEL), ERROR_EOD);
  // A full output stops with ERROR_OVERFLOW.
  char small[30];
  EXPECT_EQ(g.field_to_string(small, sizeof small), ERROR_OVERFLOW);
}

// One field object read again and again (as the walks over a document do)
// holds only what the last read or set gave it.
TEST(Field, ReusedFieldHoldsOnlyTheLastRead) {
  // Four slots are filled first so that the one-parameter read that follows has something to clear
  // away.
  sgml_field f;
  f.reset(SGML_FIELD_NAME_SET);
  for (const int key : {SGML_FIELD_PROP_NAME, SGML_FIELD_PROP_VALUE, SGML_FIELD_PROP_FILE, SGML_FIELD_PROP_ID})
    ASSERT_EQ(f.set_parameter(key, "v"), 0);
  ASSERT_EQ(f.string_to_field("<!-- Field: Set; Name: a -->", 0, 0), 0);
  char value[64];
  EXPECT_EQ(f.get_parameter(SGML_FIELD_PROP_NAME, value, sizeof value), 0);
  EXPECT_STREQ(value, "a");
  for (const int key : {SGML_FIELD_PROP_VALUE, SGML_FIELD_PROP_FILE, SGML_FIELD_PROP_ID})
    EXPECT_EQ(f.get_parameter(key, value, sizeof value), ERROR_EOD) << key;
  // Looking keys up is not enough to prove the slots empty, so key and flags are checked directly
  // in every slot after the first.
  for (int i = 1; i < SGML_FIELD_SLOTS; ++i) {
    EXPECT_EQ(f.parameters[i].key, 0u) << i;
    EXPECT_EQ(f.parameters[i].flags, 0u) << i;
  }
  // A deleted slot is the first one a new key takes; keys go on after it.
  ASSERT_EQ(f.set_parameter(SGML_FIELD_PROP_VALUE, "b"), 0);
  // This frees slot 0 while Value stays in slot 1. File then lands in slot 0, and Value must still
  // be found at its old place with its text unharmed.
  ASSERT_EQ(f.delete_parameter(SGML_FIELD_PROP_NAME), 0);
  ASSERT_EQ(f.set_parameter(SGML_FIELD_PROP_FILE, "c"), 0);
  EXPECT_EQ(f.get_parameter(SGML_FIELD_PROP_FILE, value, sizeof value), 0);
  EXPECT_EQ(f.get_parameter(SGML_FIELD_PROP_VALUE, value, sizeof value), 1);
  EXPECT_STREQ(value, "b");
  // Read again, then filled to the last slot.
  ASSERT_EQ(f.string_to_field("<!-- Field: Set; Name: a; Value: b; Name: c -->", 0, 0), 0);
  // Counts how many new keys fit before set_parameter refuses one. A slot wrongly left in use by
  // the earlier reads would make the count too small.
  int filled = 0;
  while (f.set_parameter(0x20001 + filled, "v") == 0) ++filled;
  // The comment has three pairs, two of them called Name. The reader gives each pair its own slot
  // and does not merge the repeated key, so 48 - 3 = 45 remain.
  EXPECT_EQ(filled, SGML_FIELD_SLOTS - 3);
}

// Names and numbers as the field text carries them: a list's name of the
// longest length, with "/" before it for a close, and numbers of every sign.
TEST(Field, TokenNamesAndNumbersAsText) {
  // A list ends at the row with token 0 and an empty name. Field names here have type bits 0x40000
  // and keys have 0x20000.
  const sgml_field_token_s mine[] = {{0x40001, "ANamexxxxxxxxxxxxxxxxxxxxxxxxxx"}, {0x20001, "Key:"}, {0, ""}};
  sgml_field f;
  ASSERT_EQ(f.set_token_list(mine), 0);
  // The buffer must hold the longest name, the "/" of a close and the terminating zero, as
  // token_to_string is not told its size.
  char text[40];
  ASSERT_EQ(f.token_to_string(0x40001, text), 0);
  EXPECT_STREQ(text, "ANamexxxxxxxxxxxxxxxxxxxxxxxxxx");
  ASSERT_EQ(f.token_to_string(0x40001 | SGML_FIELD_CLOSE, text), 0);
  EXPECT_STREQ(text, "/ANamexxxxxxxxxxxxxxxxxxxxxxxxxx");
  // Setting a list of one's own does not hide the built-in names: the same object still finds
  // Sequence.
  ASSERT_EQ(f.token_to_string(SGML_FIELD_NAME_SEQUENCE | SGML_FIELD_CLOSE, text), 0);
  EXPECT_STREQ(text, "/Sequence");
  // An unknown token gives an error and an empty string, even though the buffer held "/Sequence"
  // before the call.
  EXPECT_EQ(sgml_field::static_token_to_string(0x7FFF1, text), ERROR_EOD);
  EXPECT_STREQ(text, "");
  // A minus is written escaped, as every "-" of a value is.
  const struct {
    // The smallest int is spelled as -2147483647 - 1 because 2147483648 does not fit an int, and
    // the minus sign is not part of the literal.
    int number;
    const char* written;
  } numbers[] = {{0, "0"}, {7, "7"}, {-1, "%2D1"}, {2147483647, "2147483647"}, {-2147483647 - 1, "%2D2147483648"}};
  for (const auto& n : numbers) {
    sgml_field g;
    g.reset(SGML_FIELD_NAME_PAGE_DATA);
    ASSERT_EQ(g.set_parameter(static_cast<int>(SGML_FIELD_PROP_SEQUENCE), n.number), 0);
    char value[32];
    ASSERT_GE(g.get_parameter(static_cast<int>(SGML_FIELD_PROP_SEQUENCE), value, sizeof value), 0);
    // The stored value is plain, "-1" for -1. Only field_to_string turns it into "%2D1", so the
    // escape never shows to a caller of get_parameter.
    EXPECT_EQ(std::string(value), std::to_string(n.number));
    char written[256];
    ASSERT_EQ(g.field_to_string(written, sizeof written), 0);
    EXPECT_EQ(std::string(written), std::string("<!-- Field: Page; Sequence: ") + n.written + " -->");
  }
}

// Every name's kinds found by its token, closes with them; tokens outside
// the table (other bits, other types, numbers no name has) are none of
// them. Names are found up to the longest one's length.
TEST(Field, KindsOfEveryNameByItsToken) {
  // container, block, inline, static, nestable
  const struct {
    uint32_t token;
    // One letter for each kind in the order given above, "_" where the kind does not apply.
    // "c_isn" is a container, inline, static and nestable, but not a block.
    const char* kinds;
  } rows[] = {
      {SGML_FIELD_NAME_ANNOTATION, "___s_"},   {SGML_FIELD_NAME_COMMENT, "___s_"},
      {SGML_FIELD_NAME_CONDITIONAL, "c_isn"},  {SGML_FIELD_NAME_LINK, "___s_"},
      {SGML_FIELD_NAME_INCLUDE_TEXT, "cb__n"}, {SGML_FIELD_NAME_INSERT, "c_i__"},
      {SGML_FIELD_NAME_NAMED_AREA, "cb_s_"},   {SGML_FIELD_NAME_SET, "___s_"},
      {SGML_FIELD_NAME_SPLIT_SEGMENT, "_____"}, {SGML_FIELD_NAME_DATE_TIME, "c_i__"},
      {SGML_FIELD_NAME_DOC_INFO, "___s_"},     {SGML_FIELD_NAME_DOC_DEFAULT, "___s_"},
      {SGML_FIELD_NAME_AUTO_INDEX, "cb___"},   {SGML_FIELD_NAME_AUTO_TOC, "cb___"},
      {SGML_FIELD_NAME_LIST, "cb__n"},         {SGML_FIELD_NAME_PAGE_DATA, "cb___"},
      {SGML_FIELD_NAME_PSEUDO_TAG, "c____"},   {SGML_FIELD_NAME_RULE_PAGE, "cb___"},
      {SGML_FIELD_NAME_RULE_TABLE, "cb___"},   {SGML_FIELD_NAME_SEQUENCE, "c_i__"},
      {SGML_FIELD_NAME_SYMBOL, "c_i__"},       {SGML_FIELD_NAME_TABLE, "c____"},
      {SGML_FIELD_NAME_MARK, "c_i__"},         {SGML_FIELD_NAME_MERGE_FIELD, "c____"},
      {SGML_FIELD_NAME_MERGE_RECORD, "c____"}, {SGML_FIELD_NAME_XDATA, "___s_"},
      // Not names of the table: a container by default, nothing else.
      {SGML_FIELD_NAME_INVALID, "c____"},      {0x300FFu, "c____"},
      {SGML_FIELD_NAME_LIST | 0x00100000u, "c____"}, {0x40061u, "c____"},
      {SGML_FIELD_PROP_NAME, "_____"},  // a key of the table: of no kind
  };
  sgml_field f;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.token);
    // Block and inline are asked with the close bit set as well, since a closing comment must be
    // classed like the one that opens it.
    const uint32_t close = row.token | SGML_FIELD_CLOSE;
    EXPECT_EQ(sgml_field::is_field_container(row.token), row.kinds[0] == 'c' ? 1 : 0);
    EXPECT_EQ(sgml_field::is_field_block(row.token), row.kinds[1] == 'b' ? 1 : 0);
    EXPECT_EQ(sgml_field::is_field_block(close), row.kinds[1] == 'b' ? 1 : 0);
    EXPECT_EQ(sgml_field::is_field_inline(close), row.kinds[2] == 'i' ? 1 : 0);
    EXPECT_EQ(sgml_field::is_field_static(row.token), row.kinds[3] == 's' ? 1 : 0);
    EXPECT_EQ(f.is_field_nestable(row.token), row.kinds[4] == 'n' ? 1 : 0);
    char name[40] = {};
    // Tokens outside the table have no name and skip the round trip. For the others, turning the
    // name back into a token must give the same row, which would fail if two rows shared a name.
    if (sgml_field::static_token_to_string(row.token, name) == 0) {
      EXPECT_EQ(sgml_field::property_to_static_token(name), static_cast<int>(row.token)) << name;
    }
  }
  EXPECT_EQ(sgml_field::property_to_static_token("split-segment"), static_cast<int>(SGML_FIELD_NAME_SPLIT_SEGMENT));
  // One letter more than the longest name, then thousands more: both must be refused whole. A
  // lookup that cut its input to the longest length would wrongly find Split-Segment here.
  EXPECT_EQ(sgml_field::property_to_static_token("Split-Segments"), ERROR_EOD);
  EXPECT_EQ(sgml_field::property_to_static_token(("Split-Segment" + std::string(5000, 's')).c_str()), ERROR_EOD);
}

TEST(Field, NamesTokensAndKinds) {
  // Names of one first letter and several lengths.
  for (const char* other : {"Nam", "Name", "Name:x", "Names:", "N", ""})
    EXPECT_EQ(sgml_field::property_to_static_token(other), ERROR_EOD) << other;
  // Case is ignored. The colon is part of a key's name, so "NAME:" is found while plain "Name",
  // tried above, is neither a key nor a field name.
  EXPECT_EQ(sgml_field::property_to_static_token("rule-page"), static_cast<int>(SGML_FIELD_NAME_RULE_PAGE));
  EXPECT_EQ(sgml_field::property_to_static_token("NAME:"), static_cast<int>(SGML_FIELD_PROP_NAME));
  EXPECT_EQ(sgml_field::property_to_static_token("Nope"), ERROR_EOD);
  char text[40];
  EXPECT_EQ(sgml_field::static_token_to_string(SGML_FIELD_NAME_LIST | SGML_FIELD_CLOSE, text), 0);
  EXPECT_STREQ(text, "/List");
  const sgml_field_token_s mine[] = {{0x40001, "Mine"}, {0x20001, "Key:"}, {0, ""}};
  sgml_field f;
  ASSERT_EQ(f.set_token_list(mine), 0);
  // A name from the list just set is found without regard to case, as the built-in ones are.
  EXPECT_EQ(f.property_to_token("mine"), 0x40001);
  const sgml_field_token_s bad[] = {{0x40001, "Mine"}, {0x30001, "Wrong"}, {0, ""}};
  // The second row has type bits 0x30000, which a caller's list may not use, so the list is
  // refused although its first row is good.
  EXPECT_EQ(f.set_token_list(bad), ERROR_PARAMETER | 1);
  EXPECT_EQ(sgml_field::is_field("<!-- Field: Set -->"), 1);
  EXPECT_EQ(sgml_field::is_field("<!-- Field: Set"), 0);
  EXPECT_EQ(sgml_field::is_field("<!--Field: Set -->"), 0);
  EXPECT_EQ(sgml_field::is_field_container(SGML_FIELD_NAME_SET), 0);
  EXPECT_EQ(sgml_field::is_field_container(0x40001), 1);  // not in the table
  EXPECT_EQ(sgml_field::is_field_block(SGML_FIELD_NAME_LIST | SGML_FIELD_CLOSE), 1);
  // Page is not nestable and List is, which decides the two pairs of equal names. Mark and
  // Sequence are not nestable either, but they differ, and Mark is a container; Comment is not
  // one.
  EXPECT_EQ(sgml_field::is_field_legal_nest(SGML_FIELD_NAME_PAGE_DATA, SGML_FIELD_NAME_PAGE_DATA), 0);
  EXPECT_EQ(sgml_field::is_field_legal_nest(SGML_FIELD_NAME_LIST, SGML_FIELD_NAME_LIST), 1);
  EXPECT_EQ(sgml_field::is_field_legal_nest(SGML_FIELD_NAME_COMMENT, SGML_FIELD_NAME_SEQUENCE), 0);
  EXPECT_EQ(sgml_field::is_field_legal_nest(SGML_FIELD_NAME_MARK, SGML_FIELD_NAME_SEQUENCE), 1);
  EXPECT_EQ(sgml_field::get_sequence_type_ordinal("upperroman"), 3);
  // Options match as whole words without regard to case: "keep" finds "Keep" but not the start of
  // "keeper".
  EXPECT_EQ(sgml_field::is_option_on("bold Keep italic", "keep"), 1);
  EXPECT_EQ(sgml_field::is_option_on("bold keeper", "keep"), 0);
  // Sets the name used by the next call, which passes no token and so converts the field's own
  // one.
  f.reset(SGML_FIELD_NAME_RULE_PAGE);
  EXPECT_EQ(f.field_token_to_sgml_token(), 0x10030091u);
  // The low part 0x30091 is the same for both forms; the top digit is 1 for an opening and 2 for a
  // close, and the conversion back turns that 2 into SGML_FIELD_CLOSE.
  EXPECT_EQ(f.field_token_to_sgml_token(SGML_FIELD_NAME_RULE_PAGE | SGML_FIELD_CLOSE), 0x20030091u);
  EXPECT_EQ(sgml_field::sgml_token_to_field_token(0x20030091u), SGML_FIELD_NAME_RULE_PAGE | SGML_FIELD_CLOSE);
  // This is an element's token without the 0x30000 field bits, so it maps to a special value
  // instead of some field's name.
  EXPECT_EQ(sgml_field::sgml_token_to_field_token(0x10000055u), 0xF0000001u);
  // A key is not accepted as a field's name, even though both come from the same table.
  EXPECT_EQ(f.set_field_name_token(static_cast<int>(SGML_FIELD_PROP_NAME)), ERROR_PARAMETER | 1);
}

class FieldDocument : public ::testing::Test {
 protected:
  // Binds in order of dependence: the text into the document, the document into the exchange, the
  // exchange into the field. A failed ASSERT only leaves this function, so the calling test would
  // go on.
  void map(const char* text) {
    uint64_t flags = MD_MAP_KEEP_TABS;
    ASSERT_EQ(doc.map_string(text, &flags, nullptr), 0);
    ASSERT_EQ(exchange.setup_from_mapped_data(&doc), 0);
    ASSERT_EQ(f.set_edit_data_exchange(&exchange), 0);
  }
  // Joins the document's lines with line feeds so that a test can compare the whole text after an
  // edit. read_line is not told the buffer's size, so no test line may be longer than the 65,536
  // bytes given here.
  std::string text_of() {
    std::string all;
    std::vector<char> line(1 << 16);
    for (int y = 0; y < doc.get_total_lines(); ++y) {
      int length = 0;
      doc.read_line(y, line.data(), &length);
      if (y) all += '\n';
      all.append(line.data(), static_cast<size_t>(length));
    }
    return all;
  }
  // The order of these three matters: members are destroyed last to first, so the field goes
  // before the exchange it points to, and the exchange before the document.
  mapped_data doc;
  edit_data_exchange exchange;
  sgml_field f;
};

// Names that share their first letters, in any case, each find their own
// row; a comment is a field only with "<!--", "Field:" and a later "-->" as
// words of their own.
TEST(Field, NamesSharingFirstLettersAndFieldComments) {
  // "Sequence:" and "sequence" differ only in the colon yet are a key and a field name with
  // different tokens, so a match on the first letters cannot settle the row.
  const struct {
    const char* name;
    uint32_t token;
  } names[] = {
      {"Sequence:", SGML_FIELD_PROP_SEQUENCE}, {"sequence", SGML_FIELD_NAME_SEQUENCE},
      {"SET", SGML_FIELD_NAME_SET},            {"Split-Segment", SGML_FIELD_NAME_SPLIT_SEGMENT},
      {"status:", SGML_FIELD_PROP_STATUS},     {"Doc-Default", SGML_FIELD_NAME_DOC_DEFAULT},
      {"DATE:", SGML_FIELD_PROP_DATE},         {"date-time", SGML_FIELD_NAME_DATE_TIME},
      {"XDATA", SGML_FIELD_NAME_XDATA},        {"Version:", SGML_FIELD_PROP_VERSION},
  };
  for (const auto& n : names)
    EXPECT_EQ(sgml_field::property_to_static_token(n.name), static_cast<int>(n.token)) << n.name;
  // Covers an empty name, prefixes of real names, one with an extra colon, and first bytes that
  // are no ASCII letter, including ones above 0x7F.
  for (const char* unknown : {"", "S", "Seq", "Sequence::", "-Field:", "9", "\xC9t\xE9:"})
    EXPECT_EQ(sgml_field::property_to_static_token(unknown), ERROR_EOD) << unknown;
  // Tabs and line ends count as blanks between the words, and a field name is not required. Case
  // does count for "Field:", unlike for the names after it.
  const struct {
    const char* text;
    int field;
  } comments[] = {
      {"<!-- Field: -->", 1},
      {"\t<!--\r\nField:\tPage;\n-->", 1},
      {"<!-- Field: Set --> tail", 1},
      {"<!-- Field: Set-->", 0},
      {"<!-- -->", 0},
      {"<!-- Field:-->", 0},
      {"<!-- field: Set -->", 0},
      {"", 0},
  };
  for (const auto& c : comments) EXPECT_EQ(sgml_field::is_field(c.text), c.field) << c.text;
}

TEST_F(FieldDocument, ClosesOfNestedFields) {
  // Columns:  0         10        20        30        40        50        60        70
  map("<!-- Field: List -->a<!-- Field: List -->b<!-- Field: /List -->c<!-- Field: /List -->\n"
      "<!-- Field: Page -->x<!-- Field: Page -->y<!-- Field: /Page -->");
  edit_area_s area{};
  char content[256];
  // The opening comment takes columns 0 to 19 and the inner List 21 to 62, so the content is
  // columns 20 to 63 and the outer close starts at 64. Taking the first close found would give 42.
  ASSERT_EQ(f.get_field_close(0, 0, &area, content, sizeof content), 0);
  EXPECT_EQ(area.start_x, 64);  // the outer close, past the inner one
  EXPECT_STREQ(content, "a<!-- Field: List -->b<!-- Field: /List -->c");
  // Page may not nest, so a second opening before any close means that the first one has no close,
  // although a "/Page" follows later.
  EXPECT_EQ(f.get_field_close(0, 1, &area, nullptr, 0), ERROR_EOD);  // a second Page opens first
  // Column 5 lies inside the opening comment, which serves as well as its start. The content is 44
  // characters long, too much for the 10 offered.
  EXPECT_EQ(f.get_field_close(5, 0, &area, content, 10), ERROR_OVERFLOW);

  xStringPool pool;
  EXPECT_EQ(f.get_field_content(21, 0, &pool), 0);
  EXPECT_EQ(std::string(pool.get_string_pointer(0), static_cast<size_t>(pool.get_pool_size())), "b");

  // The field that encloses a position, and the closing comment at one.
  EXPECT_EQ(f.get_field_open(41, 0, &area, 0), 0);  // on "b": the inner List
  EXPECT_EQ(area.start_x, 21);
  // The error means that no opening field was found at this place, but the close that was read
  // stays in the field, as the next check shows.
  EXPECT_EQ(f.get_field(43, 0), ERROR_EOD);  // on the inner close
  EXPECT_EQ(f.name_token, SGML_FIELD_NAME_LIST | SGML_FIELD_CLOSE);
  // With a name given, only a field of that name counts: a List is open here, but no Page.
  EXPECT_EQ(f.get_field_open(64, 0, &area, SGML_FIELD_NAME_PAGE_DATA), ERROR_EOD);

  sgml_field_stk_s stack{};
  // Column 42 is where the inner close begins, and the inner List still counts as open there. At
  // the start of the second line both Lists are closed and the Page has only just begun, so the
  // stack is empty.
  EXPECT_EQ(f.get_field_stack(42, 0, &stack), 2);
  EXPECT_STREQ(stack.entries[1].name, "List");
  EXPECT_EQ(f.get_field_stack(0, 1, &stack), 0);
}

TEST_F(FieldDocument, WalkingAndStopping) {
  map("<p><!-- Field: Set; Name: a --><table><!-- Field: Mark --></table>");
  EXPECT_EQ(f.get_next_field(0, 0), static_cast<int>(SGML_FIELD_NAME_SET));
  // Passing -1, -1 goes on after the field last read, so these calls depend on the one before. At
  // the end start_x becomes -1, and no place is left to go on from.
  EXPECT_EQ(f.get_next_field(-1, -1), static_cast<int>(SGML_FIELD_NAME_MARK));
  EXPECT_EQ(f.get_next_field(-1, -1), ERROR_EOD);
  EXPECT_EQ(f.start_x, -1);
  const uint32_t stops[] = {0x1000006D, 0};  // TABLE
  // The stop list ends with 0. TABLE opens at column 31, before the Mark, so the search ends there
  // with ERROR_SOFT and leaves that place in the field; without a list it passes the tag and finds
  // the Mark.
  EXPECT_EQ(f.find_field(SGML_FIELD_NAME_MARK, 0, 0, stops), ERROR_SOFT);
  EXPECT_EQ(f.flags, FIELD_RESULT_STOPPED);
  EXPECT_EQ(f.start_x, 31);
  EXPECT_EQ(f.find_field(SGML_FIELD_NAME_MARK, 0, 0, nullptr), static_cast<int>(SGML_FIELD_NAME_MARK));
}

TEST_F(FieldDocument, Deleting) {
  map("a<!-- Field: Set; Name: x -->b<!-- Field: Mark -->c<b>d</b><!-- Field: /Mark -->e");
  // The low bits tell the two failures apart: 0x1003 for a field without a close, 0x1002 for a
  // position that no field encloses. Neither changes the document.
  EXPECT_EQ(f.delete_field(2, 0), ERROR_EOD | 0x1003);  // a Set field has no close
  EXPECT_EQ(text_of(), "a<!-- Field: Set; Name: x -->b<!-- Field: Mark -->c<b>d</b><!-- Field: /Mark -->e");
  EXPECT_EQ(f.delete_field(0, 0), ERROR_EOD | 0x1002);  // nothing encloses "a"
  // Column 55 is in "</b>", within the Mark that runs from column 30 to 79. All of that is
  // removed, both comments included.
  EXPECT_EQ(f.delete_field(55, 0), 0);  // inside: the enclosing Mark goes with its content
  EXPECT_EQ(text_of(), "a<!-- Field: Set; Name: x -->be");
  sgml_field unbound;
  // A field with no exchange set has no document to work on, and both calls report that instead of
  // reading.
  EXPECT_EQ(unbound.delete_field(0, 0), ERROR_CONDITION);
  EXPECT_EQ(unbound.get_next_field(0, 0), ERROR_CONDITION);
}

TEST_F(FieldDocument, WritingOverTheComment) {
  map("x<!-- Field: Set; Name: a -->y");
  // Reading the field also records where its comment stands. write_field_tag replaces just that
  // stretch, so the read must come before the write, and the text on both sides stays.
  ASSERT_GT(f.get_next_field(0, 0), 0);
  ASSERT_GE(f.set_parameter(SGML_FIELD_PROP_VALUE, "1;2"), 0);
  // The cast picks the overload that takes an exchange. With a null one, the write goes to the
  // document the field is already bound to.
  ASSERT_EQ(f.write_field_tag(static_cast<edit_data_exchange*>(nullptr)), 0);
  EXPECT_EQ(text_of(), "x<!-- Field: Set; Name: a; Value: 1%3B2 -->y");
}

TEST_F(FieldDocument, SetFieldsAsATable) {
  map("<!-- Field: Set; Name: a; Value: 1 -->\n<p>\n<!-- Field: Set; Name: b; File: f.htm -->");
  mem_object table;
  xStringPool pool;
  ASSERT_EQ(f.set_map_fields(&table, &pool, nullptr), 0);
  ASSERT_EQ(table.acd.used, 2);
  // The table's memory is read as an array of rows, one for each Set field in document order.
  auto* rows = static_cast<sgml_field_map_s*>(table.get_pointer());
  EXPECT_STREQ(rows[0].name, "a");
  EXPECT_STREQ(rows[0].value, "1");
  EXPECT_STREQ(rows[1].file, "f.htm");
  // A parameter the comment does not have is an empty string in its row, not a null pointer.
  EXPECT_STREQ(rows[1].value, "");
  EXPECT_EQ(rows[1].start_y, 2);

  sgml_field other;
  mapped_data plain;
  uint64_t flags = MD_MAP_KEEP_TABS;
  ASSERT_EQ(plain.map_string("<p>no fields</p>", &flags, nullptr), 0);
  ASSERT_EQ(other.set_mapped_data(&plain), 0);
  // A field that already has its document refuses a second one, even the same.
  EXPECT_EQ(other.set_mapped_data(&plain), ERROR_CONTEXT);
  // The table still holds two rows from the first document; a document without Set fields must
  // leave it with none.
  ASSERT_EQ(other.set_map_fields(&table, &pool, nullptr), 0);
  EXPECT_EQ(table.acd.used, 0);
  EXPECT_STREQ(pool.get_string_pointer(0), "--");

  // Starting from zeroed memory leaves the other members as empty strings, and field parameters
  // are made only for the two that are filled in.
  sgml_field_set_s set{};
  std::strcpy(set.name, "n");
  std::strcpy(set.version, "2");
  ASSERT_EQ(other.set_field_set(&set), 0);
  EXPECT_EQ(written(other), "<!-- Field: Set; Name: n; Version: 2 -->");
}

}  // namespace
