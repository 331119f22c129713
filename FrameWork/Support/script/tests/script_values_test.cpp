// Variable values: integer stores fitted to their native types, reads in
// every value form with their conversions and type errors, texts stored in
// place or moved, single characters, character arrays, and the pool listing.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/core/tests/test_support.h"
#include "FrameWork/Support/script/variable_pool.h"
#include "FrameWork/Support/script/tests/subscripts.h"

using script_testing::at;

namespace {

// Stores values in a script's variable pool and reads them back through the overloads of set_value
// and get_value, which are chosen by the C++ type of the argument. Tests declare variables with
// scalar or array and then use the entry number these return, with a subscript made by at() where
// an element or character is meant. A declared scalar has no value class until its first
// successful store, and the type checks depend on that state. Negative results are errors, while
// the fitted and cut codes report a store that was made with a changed value. Error texts land in
// the owning script, not in the pool.
class ScriptValues : public ::testing::Test {
 protected:
  script owner;
  // Declared after owner because members are initialized in this order and the reference is taken
  // from owner's own pool.
  variable_pool& pool = *owner.global_pool();

  // Only declares the variable: its class stays VP_CLASS_SYMBOL until a store succeeds.
  int scalar(const char* name, int type) { return pool.add(name, static_cast<uint32_t>(type)); }

  // A size of 0 declares the axis with empty brackets (growing).
  int array(const char* name, int type, std::initializer_list<int> sizes) {
    int entry = pool.add(name, static_cast<uint32_t>(type));
    // The same structure that elsewhere carries positions here carries sizes, one for each axis.
    // The sizes {2, 4} give two sized axes, while a single 0 gives one growing axis.
    vp_subscript_s shape{};
    for (int size : sizes) {
      shape.axis_flags[shape.count] = size ? VP_AXIS_SIZED : VP_AXIS_GROWING;
      shape.index[shape.count++] = size;
    }
    EXPECT_EQ(pool.create_array(pool.get_record(entry), &shape), 0) << name;
    return entry;
  }

  int64_t integer(int entry, vp_subscript_s* s = nullptr) {
    // An odd starting value, so that a call which succeeds without writing cannot pass for a
    // stored 0.
    int64_t value = -999;
    EXPECT_EQ(pool.get_value(entry, s, &value), 0);
    return value;
  }

  std::string text(int entry, vp_subscript_s* s = nullptr) {
    char* address = nullptr;
    int length = -1;
    EXPECT_EQ(pool.get_value(entry, s, &address, &length), 0);
    // The string is built from the reported length and not up to the first NUL, so that embedded
    // and trailing NULs take part in comparisons. A null address becomes "<null>" to keep it apart
    // from an empty text.
    return address ? std::string(address, size_t(length)) : std::string("<null>");
  }

  std::string extended() const { return owner.extended_error_text; }
};

// ---- Integers ----

TEST_F(ScriptValues, IntegerStoresFitTheNativeType) {
  // BYTE, CHAR and WCHAR keep the low bits, so 300 becomes 300 - 256 = 44, while BOOL and SHORT
  // stop at their limits, so 40000 becomes 32767. WORD and DWORD accept a negative number that
  // fits their width as its unsigned form without a flag: -1 in a WORD is 65535 with result 0. INT
  // likewise takes 3000000000 whole, although that is above the signed 32-bit maximum.
  struct Case {
    int type;
    int64_t value;
    int64_t stored;
    int result;
  } cases[] = {
      {VP_TYPE_BYTE, 300, 44, VP_STORE_FITTED},
      {VP_TYPE_BYTE, 255, 255, 0},
      {VP_TYPE_CHAR, -1, 255, VP_STORE_FITTED},
      {VP_TYPE_BOOL, 200, 127, VP_STORE_FITTED},
      {VP_TYPE_BOOL, -200, -128, VP_STORE_FITTED},
      {VP_TYPE_WCHAR, 65536 + 65, 65, VP_STORE_FITTED},
      {VP_TYPE_SHORT, 40000, 32767, VP_STORE_FITTED},
      {VP_TYPE_SHORT, -40000, -32768, VP_STORE_FITTED},
      {VP_TYPE_WORD, -1, 65535, 0},
      {VP_TYPE_WORD, -65536, 0, 0},
      {VP_TYPE_WORD, -65537, 65535, VP_STORE_FITTED},
      {VP_TYPE_WORD, 70000, 4464, VP_STORE_FITTED},
      {VP_TYPE_INT, 3000000000LL, 3000000000LL, 0},
      {VP_TYPE_INT, 4294967296LL + 5, 5, VP_STORE_FITTED},
      {VP_TYPE_INT, -2147483648LL, -2147483648LL, 0},
      {VP_TYPE_INT, -2147483649LL, -1, VP_STORE_FITTED},
      {VP_TYPE_DWORD, -1, 4294967295LL, 0},
      {VP_TYPE_DWORD, 4294967296LL, 0, VP_STORE_FITTED},
      {VP_TYPE_DWORD, -4294967297LL, 4294967295LL, VP_STORE_FITTED},
      {VP_TYPE_LONG, INT64_MIN, INT64_MIN, 0},
      {VP_TYPE_QWORD, -1, -1, 0},
  };
  for (const Case& c : cases) {
    int entry = scalar("v", c.type);
    EXPECT_EQ(pool.set_value(entry, nullptr, c.value), c.result) << c.type << " " << c.value;
    EXPECT_EQ(pool.get_record(entry)->class_word, VP_CLASS_INTEGER);
    EXPECT_EQ(integer(entry), c.stored) << c.type << " " << c.value;
  }
}

TEST_F(ScriptValues, FloatsReadAsIntegersTruncateToThirtyTwoBits) {
  // The fraction is dropped toward zero, so -3.9 reads as -3. A value outside 32 bits reads as
  // INT32_MIN whichever its sign, as both 1e12 and -1e12 show. 2147483647.5 is still in range
  // because its whole part is the maximum.
  struct Case {
    double value;
    int64_t read;
  } cases[] = {{3.9, 3}, {-3.9, -3}, {1e12, INT32_MIN}, {-1e12, INT32_MIN}, {2147483647.5, 2147483647}};
  for (const Case& c : cases) {
    int entry = scalar("f", VP_TYPE_FLOAT);
    ASSERT_EQ(pool.set_value(entry, nullptr, c.value), 0);
    EXPECT_EQ(integer(entry), c.read) << c.value;
  }
}

TEST_F(ScriptValues, IntegersReadAsDoublesByNativeType) {
  // The declared type decides the sign: the same stored -1 is 4294967295.0 from a DWORD and, from
  // a QWORD, the double nearest to the largest unsigned 64-bit number.
  struct Case {
    int type;
    int64_t value;
    double read;
  } cases[] = {
      {VP_TYPE_WORD, 65535, 65535.0},   {VP_TYPE_SHORT, -2, -2.0},    {VP_TYPE_DWORD, -1, 4294967295.0},
      {VP_TYPE_INT, -7, -7.0},          {VP_TYPE_BYTE, 300, 44.0},    {VP_TYPE_LONG, -5000000000LL, -5e9},
      {VP_TYPE_QWORD, -1, 18446744073709551615.0},
  };
  for (const Case& c : cases) {
    int entry = scalar("i", c.type);
    // The result is not checked because the BYTE case stores 300, which reports VP_STORE_FITTED
    // and not 0.
    pool.set_value(entry, nullptr, c.value);
    double read = 0;
    EXPECT_EQ(pool.get_value(entry, nullptr, &read), 0);
    EXPECT_EQ(read, c.read) << c.type;
  }
}

TEST_F(ScriptValues, IntegerArrayElementsKeepTheirWidthAndSign) {
  struct Case {
    int type;
    int64_t value;
    int64_t read;
  } cases[] = {
      {VP_TYPE_BYTE, -1, 255},          {VP_TYPE_SHORT, -2, -2},        {VP_TYPE_WORD, -2, 65534},
      {VP_TYPE_INT, -3, -3},            {VP_TYPE_DWORD, -3, 4294967293LL}, {VP_TYPE_LONG, INT64_MIN, INT64_MIN},
  };
  for (const Case& c : cases) {
    int entry = array("list", c.type, {4});
    vp_subscript_s s = at({2});
    // A fitted store, such as -1 into a BYTE, may return a positive code, so anything not negative
    // counts as success here.
    EXPECT_GE(pool.set_value(entry, &s, c.value), 0);
    EXPECT_EQ(integer(entry, &s), c.read) << c.type;
    // Neighbours are untouched by the element's width.
    vp_subscript_s before = at({1}), after = at({3});
    // A store wider than the element would spill into element 3, and a wrong offset could hit
    // element 1. Both were never written, so they must still read 0.
    EXPECT_EQ(integer(entry, &before), 0);
    EXPECT_EQ(integer(entry, &after), 0);
    double as_double = 0;
    EXPECT_EQ(pool.get_value(entry, &s, &as_double), 0);
    EXPECT_EQ(as_double, static_cast<double>(c.read));
  }
}

TEST_F(ScriptValues, UnwrittenElementsReadAsZeroButDescriptorsAreChecked) {
  int numbers = array("numbers", VP_TYPE_INT, {10});
  vp_subscript_s far = at({7});
  // Index 7 is inside the declared size of 10 but was never written; a number can be read as 0
  // without any storage behind it.
  EXPECT_EQ(integer(numbers, &far), 0);

  int names = array("names", VP_TYPE_STRING, {10});
  vp_subscript_s first = at({0}), later = at({5});
  ASSERT_EQ(pool.set_value(names, &first, "a", -1), 0);
  vp_string_s descriptor{};
  // Index 5 is within the declared ten, yet only element 0 was stored. A descriptor has no
  // harmless default as a number has, so the read is refused with ERROR_RANGE.
  EXPECT_EQ(pool.get_value(names, &later, &descriptor), ERROR_RANGE);
  EXPECT_EQ(pool.get_value(names, &first, &descriptor), 0);
  EXPECT_EQ(descriptor.length, 1);
}

TEST_F(ScriptValues, GrowingArraysGrowOnStore) {
  int list = array("list", VP_TYPE_LONG, {0});
  vp_subscript_s s = at({500});
  EXPECT_EQ(pool.set_value(list, &s, int64_t(77)), 0);
  EXPECT_EQ(integer(list, &s), 77);
  // The depth is the highest index used plus one, so a store at 500 gives 501.
  EXPECT_EQ(pool.array_get_axis_depth(list, 0), 501);
}

// ---- Type errors ----

TEST_F(ScriptValues, MismatchesNameTheVariable) {
  int number = scalar("count", VP_TYPE_INT);
  int real = scalar("ratio", VP_TYPE_FLOAT);
  int words = scalar("words", VP_TYPE_STRING);
  int object = scalar("object", VP_TYPE_HANDLE);
  int list = array("list", VP_TYPE_INT, {4});
  int function = scalar("helper", VP_TYPE_INT);
  pool.get_record(function)->class_word = VP_CLASS_FUNCTION;
  // The variables need values first, because a mismatch on an unset variable gives other codes. In
  // this table a wrong store into a scalar with a value gives VP_ERROR_MUST_BE_INTEGER whatever
  // the variable's type, while a wrong read names the form that was asked for.
  pool.set_value(number, nullptr, int64_t(1));
  pool.set_value(real, nullptr, 1.5);
  pool.set_value(words, nullptr, "text", -1);
  pool.set_value(object, nullptr, reinterpret_cast<void*>(0x10), 1);

  int64_t i = 0;
  double d = 0;
  char* a = nullptr;
  int length = 0;
  void* h = nullptr;
  // All these calls run while the table is being built, in the order written, and the loop
  // afterwards only compares their results. By then the script's error text holds whatever the
  // last of them left.
  struct Case {
    const char* what;
    int result;
    int expected;
    const char* name;
  } cases[] = {
      {"string into int", pool.set_value(number, nullptr, "x", -1), VP_ERROR_MUST_BE_INTEGER, "count"},
      {"double into int", pool.set_value(number, nullptr, 2.0), VP_ERROR_MUST_BE_INTEGER, "count"},
      {"int into string", pool.set_value(words, nullptr, int64_t(3)), VP_ERROR_MUST_BE_INTEGER, "words"},
      {"handle into float", pool.set_value(real, nullptr, h, 0), VP_ERROR_MUST_BE_INTEGER, "ratio"},
      {"array without subscript", pool.set_value(list, nullptr, int64_t(3)), VP_ERROR_NEEDS_SUBSCRIPT, "list"},
      {"store into function", pool.set_value(function, nullptr, int64_t(3)), VP_ERROR_FUNCTION_AS_VARIABLE,
       "helper"},
      {"string as int", pool.get_value(words, nullptr, &i), VP_ERROR_MUST_BE_INTEGER, "words"},
      {"handle as int", pool.get_value(object, nullptr, &i), VP_ERROR_MUST_BE_INTEGER, "object"},
      {"function as int", pool.get_value(function, nullptr, &i), VP_ERROR_FUNCTION_AS_VARIABLE, "helper"},
      {"string as double", pool.get_value(words, nullptr, &d), VP_ERROR_MUST_BE_FLOAT, "words"},
      {"int as string", pool.get_value(number, nullptr, &a, &length), VP_ERROR_MUST_BE_STRING, "count"},
      {"int array as string", pool.get_value(list, nullptr, &a, &length), VP_ERROR_NEEDS_SUBSCRIPT, "list"},
      {"float as handle", pool.get_value(real, nullptr, &h), VP_ERROR_MUST_BE_HANDLE, "ratio"},
      {"array as handle", pool.get_value(list, nullptr, &h), VP_ERROR_NEEDS_SUBSCRIPT, "list"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.result, c.expected) << c.what;
  // The last error's text names its variable.
  owner.extended_error_text[0] = 0;
  // The error text was emptied just before, so the name found in it can come only from this call.
  EXPECT_EQ(pool.set_value(number, nullptr, "x", -1), VP_ERROR_MUST_BE_INTEGER);
  EXPECT_EQ(extended(), "[Variable: 'count']");
  // Nothing changed in the variables.
  EXPECT_EQ(integer(number), 1);
  EXPECT_EQ(text(words), "text");
}

TEST_F(ScriptValues, FirstIntegerStoreIntoAnotherTypeIsAMismatch) {
  struct Case {
    int type;
    int expected;
  } cases[] = {
      {VP_TYPE_FLOAT, VP_ERROR_MUST_BE_FLOAT},
      {VP_TYPE_STRING, VP_ERROR_MUST_BE_STRING},
      {VP_TYPE_HANDLE, VP_ERROR_MUST_BE_HANDLE},
  };
  for (const Case& c : cases) {
    int entry = scalar("fresh", c.type);
    EXPECT_EQ(pool.set_value(entry, nullptr, int64_t(9)), c.expected) << c.type;
    // A refused first store must not give the variable a class; it stays as unset as it was
    // declared.
    EXPECT_EQ(pool.get_record(entry)->class_word, VP_CLASS_SYMBOL) << c.type;
  }
}

TEST_F(ScriptValues, SubscriptsOnScalars) {
  int number = scalar("n", VP_TYPE_INT);
  pool.set_value(number, nullptr, int64_t(5));
  vp_subscript_s s = at({1});
  int64_t i = 0;
  owner.extended_error_text[0] = 0;
  // The integer read is the strict one: a subscript on a plain number is an error with its own
  // text.
  EXPECT_EQ(pool.get_value(number, &s, &i), VP_ERROR_NOT_SUPPORTED);
  EXPECT_EQ(extended(), "[Unsupported Dimensional Reference]");
  // The double and handle paths ignore them.
  double d = 7;
  EXPECT_EQ(pool.get_value(number, &s, &d), 0);
  // The call reported success but wrote nothing, so d keeps its 7. A caller cannot take 0 from
  // this path as proof that a value was read.
  EXPECT_EQ(d, 7);
  // Without the subscript this store would be a type mismatch. With it the call returns 0 and
  // stores nothing, so the variable still holds 5.
  EXPECT_EQ(pool.set_value(number, &s, 2.0), 0);
  EXPECT_EQ(integer(number), 5);
}

TEST_F(ScriptValues, StaleElementTypesAreInternalErrors) {
  box_counter boxes;
  int numbers = array("numbers", VP_TYPE_INT, {4});
  vp_subscript_s s = at({1});
  // An element type that does not match is reported as ERROR_CONDITION with a message box, unlike
  // the VP_ERROR codes scalars give, and the element keeps its 0.
  EXPECT_EQ(pool.set_value(numbers, &s, 1.5), ERROR_CONDITION);
  EXPECT_EQ(pool.set_value(numbers, &s, static_cast<void*>(nullptr), 0), ERROR_CONDITION);
  EXPECT_EQ(pool.set_value(numbers, &s, "x", -1), ERROR_CONDITION);
  EXPECT_GE(boxes.count(), 1u);
  EXPECT_EQ(integer(numbers, &s), 0);
}

// ---- Texts ----

TEST_F(ScriptValues, ShorterTextsStayInPlace) {
  int entry = scalar("s", VP_TYPE_STRING);
  ASSERT_EQ(pool.set_value(entry, nullptr, "abcdef", -1), 0);
  // The offset is copied out before the second store, since the record is changed in place and a
  // reference to it would show the new state.
  int offset = pool.get_record(entry)->value.string.offset;
  ASSERT_EQ(pool.set_value(entry, nullptr, "xy", -1), 0);
  const vp_string_s& string = pool.get_record(entry)->value.string;
  EXPECT_EQ(string.offset, offset);
  EXPECT_EQ(string.length, 2);
  EXPECT_EQ(text(entry), "xy");
  vp_subscript_s fourth = at({4});
  // The storage held "abcdef", so position 4 was 'e'. It lies past the new length of 2 and must
  // read 0, not the old character.
  EXPECT_EQ(integer(entry, &fourth), 0);
  // A part of its own text moves within its storage.
  ASSERT_EQ(pool.set_value(entry, nullptr, "0123456", -1), 0);
  char* own = pool.get_string_pointer(pool.get_record(entry)->value.string.offset);
  // Source and target overlap: three characters from offset 2 of "0123456" are moved to the front.
  // The copy must cope with that, and the storage must not be moved or released before the source
  // has been read.
  ASSERT_EQ(pool.set_value(entry, nullptr, own + 2, 3), 0);
  EXPECT_EQ(text(entry), "234");
}

TEST_F(ScriptValues, RefusedReferences) {
  int entry = scalar("s", VP_TYPE_STRING);
  pool.set_value(entry, nullptr, "abc", -1);
  vp_subscript_s below = at({-1});
  // A store below position 0 is refused with an error, while the read that follows succeeds and
  // gives 0.
  EXPECT_EQ(pool.set_value(entry, &below, int64_t('x')), VP_ERROR_SUBSCRIPT_RANGE);
  EXPECT_EQ(integer(entry, &below), 0);
  EXPECT_EQ(text(entry), "abc");
  // A character-array row has no descriptor.
  int table = array("table", VP_TYPE_CHAR, {2, 4});
  vp_subscript_s row = at({1});
  // Filled with ones so that the check of offset shows the descriptor is cleared even when the
  // call fails.
  vp_string_s descriptor{1, 1, 1, 1, 1};
  EXPECT_EQ(pool.get_value(table, &row, &descriptor), VP_ERROR_MUST_BE_STRING);
  EXPECT_EQ(descriptor.offset, 0);
  // Integer conversions to doubles are for integer types only.
  double out = 0;
  EXPECT_EQ(pool.base_int_to_float(entry, 5, &out), VP_ERROR_MUST_BE_FLOAT);
  EXPECT_EQ(pool.get_value(999, nullptr, &out), ERROR_RANGE);
}

TEST_F(ScriptValues, LongerTextsMoveAndCount) {
  int entry = scalar("s", VP_TYPE_STRING);
  ASSERT_EQ(pool.set_value(entry, nullptr, "ab", -1), 0);
  ASSERT_EQ(pool.set_value(entry, nullptr, "abc", -1), 0);  // fits the reserve: grows in place
  EXPECT_EQ(pool.get_record(entry)->value.string.growth_count, 1);
  std::string big(1000, 'q');
  ASSERT_EQ(pool.set_value(entry, nullptr, big.c_str(), -1), 0);
  EXPECT_EQ(text(entry), big);
  // A thousand characters and the closing NUL need at least 1001 bytes.
  EXPECT_GE(pool.get_record(entry)->value.string.allocated, 1001);
  // A length counts bytes, even past a NUL; null is the empty text.
  ASSERT_EQ(pool.set_value(entry, nullptr, "a\0b", 3), 0);
  EXPECT_EQ(text(entry), std::string("a\0b", 3));
  ASSERT_EQ(pool.set_value(entry, nullptr, static_cast<const char*>(nullptr), 5), 0);
  EXPECT_EQ(text(entry), "");
}

TEST_F(ScriptValues, WideTexts) {
  int entry = scalar("w", VP_TYPE_WSTRING);
  ASSERT_EQ(pool.set_value(entry, nullptr, u"h\u00e9llo", -1), 0);
  char16_t* address = nullptr;
  int length = 0;
  ASSERT_EQ(pool.get_value(entry, nullptr, &address, &length), 0);
  // For a wide string variable the length counts characters, here 5. A WCHAR array reports bytes
  // instead, so the two lengths cannot be used alike.
  EXPECT_EQ(std::u16string(address, size_t(length)), u"h\u00e9llo");
  vp_subscript_s second = at({1});
  // A subscript counts 16-bit units, so position 1 gives the whole accented letter and not half of
  // it.
  EXPECT_EQ(integer(entry, &second), 0xE9);
  // An ANSI text is not a wide one.
  int ansi = scalar("a", VP_TYPE_STRING);
  EXPECT_EQ(pool.set_value(ansi, nullptr, u"x", -1), VP_ERROR_MUST_BE_STRING);
  EXPECT_EQ(pool.set_value(entry, nullptr, "x", -1), VP_ERROR_MUST_BE_STRING);
}

TEST_F(ScriptValues, CharactersOfAStringVariable) {
  int entry = scalar("s", VP_TYPE_STRING);
  ASSERT_EQ(pool.set_value(entry, nullptr, "abc", -1), 0);
  vp_subscript_s one = at({1}), six = at({6});
  EXPECT_EQ(pool.set_value(entry, &one, int64_t('Z')), 0);
  // 0x141 loses its high bit and is stored as 0x41, the letter A. Writing at position 6 of a
  // three-character text extends it to length 7, with positions 3 to 5 filled with NULs.
  EXPECT_EQ(pool.set_value(entry, &six, int64_t(0x141)), VP_STORE_FITTED);  // the low 8 bits
  EXPECT_EQ(text(entry), std::string("aZc\0\0\0A", 7));
  // Far beyond the storage: it grows.
  vp_subscript_s far = at({5000});
  EXPECT_EQ(pool.set_value(entry, &far, int64_t('!')), 0);
  // The length follows the highest position written: index 5000 gives 5001.
  EXPECT_EQ(pool.get_record(entry)->value.string.length, 5001);
  EXPECT_EQ(integer(entry, &far), '!');
  // A shorter text then leaves no old characters behind a new last one.
  ASSERT_EQ(pool.set_value(entry, nullptr, "abcdef", -1), 0);
  ASSERT_EQ(pool.set_value(entry, nullptr, "ab", -1), 0);
  vp_subscript_s four = at({4});
  // Storing at 4 extends "ab" over positions 2 and 3, which held 'c' and 'd' from the longer text.
  // They must be cleared, or the old characters would become part of the value again.
  ASSERT_EQ(pool.set_value(entry, &four, int64_t('X')), 0);
  EXPECT_EQ(text(entry), std::string("ab\0\0X", 5));
}

TEST_F(ScriptValues, CharactersOfStringElements) {
  int list = array("list", VP_TYPE_STRING, {0});
  vp_subscript_s element = at({2});
  ASSERT_EQ(pool.set_value(list, &element, "abc", -1), 0);
  // On an array of strings the second subscript is a character position. Position 3 is just past
  // the end of "abc", so the store appends to the element.
  vp_subscript_s character = at({2, 3});
  ASSERT_EQ(pool.set_value(list, &character, int64_t('d')), 0);
  EXPECT_EQ(text(list, &element), "abcd");
  EXPECT_EQ(integer(list, &character), 'd');
  vp_subscript_s beyond = at({2, 9});
  // Position 9 is past the end of "abcd"; the read gives 0 and does not lengthen the element.
  EXPECT_EQ(integer(list, &beyond), 0);
  // An element never written takes a character too.
  vp_subscript_s fresh = at({4, 0});
  ASSERT_EQ(pool.set_value(list, &fresh, int64_t('q')), 0);
  vp_subscript_s four = at({4});
  EXPECT_EQ(text(list, &four), "q");
}

TEST_F(ScriptValues, StringElementsReuseTheirStorage) {
  int list = array("list", VP_TYPE_STRING, {3});
  vp_subscript_s s = at({1});
  ASSERT_EQ(pool.set_value(list, &s, "hello", -1), 0);
  vp_string_s first{};
  // The descriptor is copied out, so first keeps the old offset for comparison after the next
  // store.
  ASSERT_EQ(pool.get_value(list, &s, &first), 0);
  ASSERT_EQ(pool.set_value(list, &s, "hi", -1), 0);
  vp_string_s second{};
  ASSERT_EQ(pool.get_value(list, &s, &second), 0);
  EXPECT_EQ(second.offset, first.offset);
  EXPECT_EQ(text(list, &s), "hi");
  std::string longer(300, 'z');
  // Three hundred characters cannot be expected to fit where "hello" was, so only the text is
  // checked here and not its offset.
  ASSERT_EQ(pool.set_value(list, &s, longer.c_str(), -1), 0);
  EXPECT_EQ(text(list, &s), longer);
}

// A descriptor's nul_free may say "no NUL within the length" only when
// that is so: after each way of writing a text, set it where the writer
// knew the text, cleared where bytes may be written otherwise.
TEST_F(ScriptValues, NulFreeMarkFollowsEveryWrite) {
  int s = scalar("s", VP_TYPE_STRING);
  int list = array("list", VP_TYPE_STRING, {4});
  int wide = scalar("w", VP_TYPE_WSTRING);
  vp_subscript_s one = at({1}), cell = at({1, 2}), third = at({3});
  const std::string big(300, 'q');
  std::string big_nul = big;
  big_nul[200] = 0;
  // Passes the exact size, so a NUL inside the text is stored as a character. A length of -1 would
  // stop at it and the unmarked cases could not be set up.
  auto store = [&](int entry, vp_subscript_s* where, const std::string& t) {
    ASSERT_EQ(pool.set_value(entry, where, t.data(), static_cast<int>(t.size())), 0);
  };
  // The cases run in order on shared variables, and some depend on what the one before left:
  // "element character" changes the text put by "element put", and the expand_string_slot and
  // add_string cases work on s as it stands. Reordering them changes the expected lengths.
  struct Case {
    const char* name;
    std::function<void()> write;
    int entry;
    vp_subscript_s* where;
    bool marked;
    size_t up_to_nul;  // the text's length up to its first NUL
  } cases[] = {
      {"measured put", [&] { store(s, nullptr, "abcdefghijklmnopqrstu"); }, s, nullptr, true, 21},
      {"put with a NUL", [&] { store(s, nullptr, std::string("ab\0cd", 5)); }, s, nullptr, false, 2},
      {"in place again", [&] { store(s, nullptr, "abcdefghijklmnopq"); }, s, nullptr, true, 17},
      {"short", [&] { store(s, nullptr, "xyz"); }, s, nullptr, true, 3},
      {"long, moved", [&] { store(s, nullptr, big); }, s, nullptr, true, 300},
      {"long with a NUL", [&] { store(s, nullptr, big_nul); }, s, nullptr, false, 200},
      {"character NUL in the middle",
       [&] {
         store(s, nullptr, "abcdefghijklmnopqrst");
         vp_subscript_s fifth = at({4});
         ASSERT_EQ(pool.set_value(s, &fifth, int64_t(0)), 0);
       },
       s, nullptr, false, 4},
      {"character past the end",
       [&] {
         store(s, nullptr, "abcdefghijklmnopqrst");
         // The text ends at 20 and the character goes to 25, so positions 20 to 24 become NULs
         // inside the length. The first NUL is therefore at 20 and the mark has to go.
         vp_subscript_s past = at({25});
         ASSERT_EQ(pool.set_value(s, &past, int64_t('x')), 0);
       },
       s, nullptr, false, 20},
      {"written through get_value",
       [&] {
         store(s, nullptr, "abcdefghijklmnopqrst");
         char* text = nullptr;
         int length = 0;
         // The pool cannot see a write made through a returned pointer, so the mark must already
         // be cleared when a writable address is handed out.
         ASSERT_EQ(pool.get_value(s, nullptr, &text, &length), 0);
         text[1] = 0;
       },
       s, nullptr, false, 1},
      {"written through get_value_pointer",
       [&] {
         store(s, nullptr, "abcdefghijklmnopqrst");
         static_cast<char*>(pool.get_value_pointer(s, nullptr))[2] = 0;
       },
       s, nullptr, false, 2},
      {"element put", [&] { store(list, &one, "element of 20 chars"); }, list, &one, true, 19},
      {"element character",
       [&] { ASSERT_EQ(pool.set_value(list, &cell, int64_t(0)), 0); }, list, &one, false, 2},
      {"element through its pointer",
       [&] {
         store(list, &one, "abcdefghijklmnopqrst");
         static_cast<char*>(pool.get_array_item_pointer(list, &one))[3] = 0;
       },
       list, &one, false, 3},
      {"element through get_value",
       [&] {
         store(list, &third, "abcdefghijklmnopqrst");
         char* text = nullptr;
         int length = 0;
         ASSERT_EQ(pool.get_value(list, &third, &text, &length), 0);
         text[0] = 0;
       },
       list, &third, false, 0},
      {"whole array handed out",
       [&] {
         // No byte is changed in this case and the text still has its 20 characters. A pointer to
         // the whole array reaches every element, so the marks must be cleared just in case.
         store(list, &one, "abcdefghijklmnopqrst");
         (void)pool.get_array_item_pointer(list, nullptr);
       },
       list, &one, false, 20},
      {"whole array handed out by get_value_pointer",
       [&] {
         store(list, &one, "abcdefghijklmnopqrst");
         (void)pool.get_value_pointer(list, nullptr);
       },
       list, &one, false, 20},
      {"room kept by expand_string_slot",
       [&] {
         store(s, nullptr, "abcdefghijklmnopq");
         // The text stays where it is and its bytes remain known, so the mark may stay. The next
         // case asks for 5000, which moves the text and loses it.
         ASSERT_EQ(pool.expand_string_slot(s, 40, nullptr, 0), 0);
       },
       s, nullptr, true, 17},
      // (Moved: the length is the caller's to write, the bytes past the old
      // text are not known.)
      {"moved by expand_string_slot",
       [&] { ASSERT_EQ(pool.expand_string_slot(s, 5000, nullptr, 0), 0); }, s, nullptr, false, SIZE_MAX},
      {"add_string of a text",
       [&] { ASSERT_EQ(pool.add_string(&pool.get_record(s)->value.string, "abc", 3, 0), 0); }, s, nullptr, false,
       3},
      {"read only", [&] {
         store(s, nullptr, "abcdefghijklmnopqrstuvwxyz");
         // The pointer to const selects a read-only overload. It promises that nothing is written,
         // so the mark survives, unlike with the char pointer above.
         const char* text = nullptr;
         int length = 0;
         ASSERT_EQ(pool.get_value(s, nullptr, &text, &length), 0);
       }, s, nullptr, true, 26},
      {"wide put", [&] { ASSERT_EQ(pool.set_value(wide, nullptr, u"abc", -1), 0); }, wide, nullptr, false, 3},
  };
  for (const Case& c : cases) {
    c.write();
    vp_string_s string{};
    // Read through the descriptor overload, which leaves the mark as it is; fetching a writable
    // text address here would clear the very thing being tested.
    ASSERT_EQ(pool.get_value(c.entry, c.where, &string), 0) << c.name;
    EXPECT_EQ(bool(string.nul_free), c.marked) << c.name;
    if (c.entry == wide || c.up_to_nul == SIZE_MAX) continue;
    const char* text = pool.get_string_pointer(string.offset);
    ASSERT_NE(text, nullptr) << c.name;
    // The search is bounded by the stored length, so a text without a NUL gives its full length
    // and the search never runs on into neighbouring storage.
    EXPECT_EQ(strnlen(text, size_t(string.length)), c.up_to_nul) << c.name;
  }
}

// Texts stored once slots given back are reused: each mark is its own
// text's, whatever the storage held before.
TEST_F(ScriptValues, NulFreeMarkOfReusedSlots) {
  int list = array("list", VP_TYPE_STRING, {0});
  char name[16];
  for (int n = 0; n < 2400; ++n) {
    vp_subscript_s element = at({n});
    std::snprintf(name, sizeof name, "%c%05d", n % 2 ? 'n' : 'p', n);
    std::string t = name;
    // Odd elements get a NUL at position 2 and even ones have none, so the storage given back
    // later has held both kinds.
    if (n % 2) t[2] = 0;
    ASSERT_EQ(pool.set_value(list, &element, t.data(), static_cast<int>(t.size())), 0);
  }
  // Every other one given back, then longer texts take the freed slots.
  for (int n = 0; n < 2400; n += 2) {
    vp_subscript_s element = at({n});
    ASSERT_EQ(pool.set_value(list, &element, std::string(40, 'g').c_str(), -1), 0);
  }
  // Guards the test itself: with fewer slots than SLOT_REUSE_START the stores below would prove
  // nothing about reused storage.
  ASSERT_GE(pool.get_string_slot_count(), variable_pool::SLOT_REUSE_START);
  for (int n = 1; n < 2400; n += 2) {
    vp_subscript_s element = at({n});
    // Half of the odd elements get a NUL again (n = 1, 5, 9) and half do not (n = 3, 7, 11). The
    // latter must gain the mark although their earlier text had a NUL.
    const bool nul = n % 4 == 1;
    // Lengths run from 17 to 23, longer than the six characters these elements held, so the texts
    // cannot simply stay in place.
    std::string t(size_t(17 + n % 7), 'r');
    if (nul) t[3] = 0;
    ASSERT_EQ(pool.set_value(list, &element, t.data(), static_cast<int>(t.size())), 0);
    vp_string_s string{};
    ASSERT_EQ(pool.get_value(list, &element, &string), 0);
    EXPECT_EQ(bool(string.nul_free), !nul) << n;
  }
}

TEST_F(ScriptValues, CharacterArraysTakeTextsUpToTheirSize) {
  // The array has five positions. "abc" and its NUL use 4 and "abcd" uses 5, while "abcdefgh" is
  // cut to "abcde" with no room for a NUL. Code reading such an array must therefore go by length
  // and not look for an end mark.
  struct Case {
    const char* text;
    int result;
    std::string stored;
    int depth;
  } cases[] = {
      {"abc", 0, std::string("abc\0", 4), 4},
      {"abcd", 0, std::string("abcd\0", 5), 5},
      {"abcdefgh", VP_STORE_CUT, "abcde", 5},
  };
  for (const Case& c : cases) {
    int chars = array("chars", VP_TYPE_CHAR, {5});
    EXPECT_EQ(pool.set_value(chars, nullptr, c.text, -1), c.result) << c.text;
    EXPECT_EQ(pool.array_get_axis_depth(chars, 0), c.depth) << c.text;
    std::string read = text(chars);
    // The text read back is the full declared size, however short the stored text was; only the
    // part up to the NUL is compared with what was stored.
    EXPECT_EQ(read.size(), 5u);
    EXPECT_EQ(read.substr(0, c.stored.size()), c.stored) << c.text;
  }
  int wide = array("wide", VP_TYPE_WCHAR, {5});
  EXPECT_EQ(pool.set_value(wide, nullptr, u"0123456789", -1), VP_STORE_CUT);
  EXPECT_EQ(pool.array_get_axis_depth(wide, 0), 5);  // depth 4: five positions used
  char16_t* address = nullptr;
  int length = 0;
  ASSERT_EQ(pool.get_value(wide, nullptr, &address, &length), 0);
  EXPECT_EQ(length, 10);  // bytes
  // Built from the five positions and not from length, which is in bytes here and would run past
  // the array.
  EXPECT_EQ(std::u16string(address, 5), u"01234");
  // Byte and word arrays are not texts; larger arrays need subscripts.
  int bytes = array("bytes", VP_TYPE_BYTE, {5});
  EXPECT_EQ(pool.set_value(bytes, nullptr, "a", -1), VP_ERROR_MUST_BE_INTEGER);
  int table = array("table", VP_TYPE_CHAR, {2, 5});
  // With two axes a text belongs to a row, so storing one without saying which row is refused.
  EXPECT_EQ(pool.set_value(table, nullptr, "a", -1), VP_ERROR_NEEDS_SUBSCRIPT);
  // Without directly addressable storage a character array is no text.
  int hidden = array("hidden", VP_TYPE_CHAR, {5});
  pool.get_record(hidden)->value.array.axis_byte |= VP_AXIS_NO_POINTER;
  EXPECT_EQ(pool.set_value(hidden, nullptr, "a", -1), VP_SYNTAX_NO_ACCESS);
  // Starts as a non-null address to show that a refused read sets the caller's pointer to null.
  char* none = reinterpret_cast<char*>(1);
  EXPECT_EQ(pool.get_value(hidden, nullptr, &none, &length), VP_SYNTAX_NO_ACCESS);
  EXPECT_EQ(none, nullptr);
}

// ---- Handles ----

TEST_F(ScriptValues, Handles) {
  int entry = scalar("h", VP_TYPE_HANDLE);
  int marker = 0;
  ASSERT_EQ(pool.set_value(entry, nullptr, static_cast<void*>(&marker), 1), 0);
  void* read = nullptr;
  EXPECT_EQ(pool.get_value(entry, nullptr, &read), 0);
  EXPECT_EQ(read, &marker);
  // Once a handle, no integer; before, zero is the only one it takes.
  EXPECT_EQ(pool.set_value(entry, nullptr, int64_t(0)), VP_ERROR_MUST_BE_INTEGER);
  int fresh = scalar("g", VP_TYPE_HANDLE);
  EXPECT_EQ(pool.set_value(fresh, nullptr, int64_t(5)), VP_ERROR_MUST_BE_HANDLE);
  // The integer zero serves as the null handle: the class becomes VP_CLASS_HANDLE with no object,
  // and not_owned is set.
  EXPECT_EQ(pool.set_value(fresh, nullptr, int64_t(0)), 0);
  EXPECT_EQ(pool.get_record(fresh)->class_word, VP_CLASS_HANDLE);
  EXPECT_EQ(pool.get_record(fresh)->value.handle.object, nullptr);
  EXPECT_EQ(pool.get_record(fresh)->value.handle.not_owned, 1);

  int handles = array("handles", VP_TYPE_HANDLE, {3});
  vp_subscript_s s = at({2});
  ASSERT_EQ(pool.set_value(handles, &s, static_cast<void*>(&marker), 1), 0);
  EXPECT_EQ(pool.get_value(handles, &s, &read), 0);
  EXPECT_EQ(read, &marker);
}

// ---- Addresses and the listing ----

TEST_F(ScriptValues, ValuePointersAndSizes) {
  int number = scalar("n", VP_TYPE_SHORT);
  pool.set_value(number, nullptr, int64_t(9));
  // A number lives in the record itself, so its address is that of the record's value field, while
  // the size is the declared type's 2 bytes for a SHORT.
  EXPECT_EQ(pool.get_value_pointer(number, nullptr), &pool.get_record(number)->value);
  EXPECT_EQ(pool.get_value_size(number, nullptr), 2);
  int words = scalar("w", VP_TYPE_WSTRING);
  pool.set_value(words, nullptr, u"ab", -1);
  // allocated counts characters, so a wide string takes two bytes for each of them.
  EXPECT_EQ(pool.get_value_size(words, nullptr), pool.get_record(words)->value.string.allocated * 2);
  int list = array("list", VP_TYPE_INT, {4});
  EXPECT_NE(pool.get_value_pointer(list, nullptr), nullptr);
  EXPECT_EQ(pool.get_value_size(list, nullptr), 16);
  vp_subscript_s s = at({1});
  // These two calls serve the whole array only: with a subscript they give null and 0, and an
  // element's address comes from get_array_item_pointer instead.
  EXPECT_EQ(pool.get_value_pointer(list, &s), nullptr);
  EXPECT_EQ(pool.get_value_size(list, &s), 0);
  pool.get_record(list)->value.array.axis_byte |= 0x10;
  // With that bit set in axis_byte the array's address is withheld, though the same call gave one
  // a few lines earlier.
  EXPECT_EQ(pool.get_value_pointer(list, nullptr), nullptr);
  int symbol = scalar("unset", VP_TYPE_INT);
  EXPECT_EQ(pool.get_value_pointer(symbol, nullptr), nullptr);
}

TEST_F(ScriptValues, ListingOneLinePerEntry) {
  int number = scalar("count", VP_TYPE_INT);
  pool.set_value(number, nullptr, int64_t(-2));
  int words = scalar("name", VP_TYPE_STRING);
  pool.set_value(words, nullptr, "Ada", -1);
  scalar("unset", VP_TYPE_FLOAT);
  xStringPool out("test");
  // With this setting the listing's lines end in a bare line feed, as the expected text has them;
  // the file written by export_pool ends its lines with CR LF.
  out.set_new_lines_flag(2);
  ASSERT_EQ(pool.export_pool_text(&out), 0);
  std::string listing(out.get_string_pointer(0), size_t(out.get_pool_size()));
  char expected[512];
  // Where the text lies and how much room it got are the pool's choice, so the expected line takes
  // both from the record instead of fixing them.
  int offset = pool.get_record(words)->value.string.offset;
  int allocated = pool.get_record(words)->value.string.allocated;
  // An integer shows its 64 bits as two hex halves, so -2 is FFFFFFFF FFFFFFFE, followed by the
  // decimal. A string shows its offset, its length of 3, its allocation and its text. An unset
  // variable ends after the double colon.
  std::snprintf(expected, sizeof expected,
                "  1 : %-32s : %-12s : 10000000 %-16s :: FFFFFFFF FFFFFFFE    : -2\n"
                "  2 : %-32s : %-12s : 30000000 %-16s :: %08X     3 %5d : Ada\n"
                "  3 : %-32s : %-12s : 00000000 %-16s :: \n",
                "count", "int", "Local Integer", "name", "string", "String Pool", offset, allocated, "unset",
                "-real-", "Symbol");
  EXPECT_EQ(listing, expected);
}

TEST_F(ScriptValues, ExportWritesTheListingOrAnEmptyFile) {
  scalar("count", VP_TYPE_INT);
  std::string file = ::testing::TempDir() + "script_values_export.txt";
  auto read = [&]() {
    // Opened in binary so that the CR LF pairs checked below arrive unchanged on platforms that
    // translate line ends.
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  ASSERT_EQ(pool.export_pool(file.c_str(), 1), 0);
  std::string listing = read();
  EXPECT_EQ(listing.substr(0, 10), "  1 : coun");
  EXPECT_EQ(listing.substr(listing.size() - 2), "\r\n");
  // The file still holds the listing from the call before, so an empty result shows that mode 0
  // empties an existing file and does not just skip writing.
  ASSERT_EQ(pool.export_pool(file.c_str(), 0), 0);
  EXPECT_EQ(read(), "");
  // Only 0 and 1 are tested as valid modes, and 2 is already out of range.
  EXPECT_EQ(pool.export_pool(file.c_str(), 2), ERROR_RANGE);
  EXPECT_EQ(pool.export_pool(nullptr, 1), ERROR_PARAMETER);
  std::remove(file.c_str());
}

}  // namespace
