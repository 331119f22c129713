// The binary word and field functions: values read and written at byte
// positions, strings, and integers built, split and swapped.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "FrameWork/Support/fn_general/tests/script_functions_binary_fixture.h"

namespace {

using handler = int (script::*)(sp_call_s*);

// A byte array of the global pool filled with the bytes, as the next argument.
int byte_array(binary_fixture& f, const char* bytes, int size) {
  // The new array also becomes the call's next argument, so callers must add the buffer before the
  // position. The size is explicit because the data contains NULs; it must not exceed the
  // literal's length, or memcpy reads past it.
  int entry = f.array("buffer", VP_TYPE_BYTE, size);
  std::memcpy(f.bytes(entry), bytes, static_cast<size_t>(size));
  return entry;
}

// A read is valid while position plus width stays within the 12 bytes: a 64-bit word at 5 would
// end at 13. Values come back unsigned and low byte first; swap 1 reverses that, so bytes 34 56 78
// 9A read as 0x3456789A.
TEST(ScriptBinaryWords, ReadingAtEveryWidth) {
  const char bytes[] = "\x12\x34\x56\x78\x9A\xBC\xDE\xF0\xFF\xFF\xFF\xFF";
  struct row {
    handler function;
    int position;
    // Swap 0 is also passed explicitly in one row, so a given argument and an omitted one both get
    // covered.
    int swap;  // -1: omitted
    uint64_t value;
    uint32_t last_error;
  } rows[] = {
      {&script::get_8_word, 0, -1, 0x12, 0},
      {&script::get_8_word, 11, -1, 0xFF, 0},
      {&script::get_8_word, 12, -1, 0, 0x87000000u},
      {&script::get_16_word, 0, -1, 0x3412, 0},
      {&script::get_16_word, 0, 1, 0x1234, 0},
      {&script::get_16_word, 11, 0, 0, 0x87000000u},
      {&script::get_32_word, 8, -1, 4294967295u, 0},  // not -1
      {&script::get_32_word, 1, 1, 0x3456789A, 0},
      {&script::get_32_word, -1, -1, 0, 0x87000000u},
      {&script::get_64_word, 0, -1, 0xF0DEBC9A78563412u, 0},
      {&script::get_64_word, 0, 1, 0x123456789ABCDEF0u, 0},
      {&script::get_64_word, 5, -1, 0, 0x87000000u},
  };
  for (const row& r : rows) {
    binary_fixture f;
    byte_array(f, bytes, 12);
    f.integer(r.position);
    if (r.swap != -1) f.integer(r.swap);
    EXPECT_EQ((f.s.*r.function)(f.call.get()), 0);
    // The result is a signed 64-bit integer, so a word with its top bit set is negative there. The
    // cast compares the bit pattern instead.
    EXPECT_EQ(static_cast<uint64_t>(f.result()), r.value) << r.position << " " << r.swap;
    EXPECT_EQ(f.last_error(), r.last_error) << r.position;
  }
}

// For these readers "AB" is three bytes, unlike in the block compare. Position 2 reads the
// terminator and position 3 is out of range; both return 0, so the last error is the only
// difference.
TEST(ScriptBinaryWords, StringValueCountsItsTerminator) {
  struct row {
    int position;
    uint32_t last_error;
  } rows[] = {{2, 0}, {3, 0x87000000u}};
  for (const row& r : rows) {
    binary_fixture f;
    f.astring("AB").integer(r.position);
    f.s.set_last_error(0);
    EXPECT_EQ(f.s.get_8_word(f.call.get()), 0);
    EXPECT_EQ(f.result(), 0);
    EXPECT_EQ(f.last_error(), r.last_error);
  }
  binary_fixture g;
  g.real(1.5).integer(0);
  EXPECT_EQ(g.s.get_8_word(g.call.get()), SP_ERROR_TYPE);
  EXPECT_NE(g.extended().find("must be compatible 8-bit (ANSI) string"), std::string::npos);
  binary_fixture h;
  // No arguments at all is a missing parameter, a different status from the wrong type above, with
  // its own message.
  EXPECT_EQ(h.s.get_16_word(h.call.get()), SP_ERROR_MISSING);
  EXPECT_NE(h.extended().find("expected ANSI string"), std::string::npos);
}

TEST(ScriptBinaryWords, FloatsAndTheirFailures) {
  binary_fixture f;
  const char bytes[] = "\x00\x00\xC0\x3F\x00\x00\x00\x00\x00\x00\xF8\x3F";  // 1.5f, then 1.5 at 4
  byte_array(f, bytes, 12);
  f.integer(0);
  EXPECT_EQ(f.s.get_32_float(f.call.get()), 0);
  EXPECT_EQ(f.call->result.result_type, static_cast<uint32_t>(VP_BASE_FLOAT));
  EXPECT_DOUBLE_EQ(f.call->result.float_result, 1.5);
  // Only the position changes between these calls. The double takes bytes 4 to 11, the last eight;
  // a float at 9 would end at 13 and fails.
  f.call->parameter[1].integer_value = 4;
  EXPECT_EQ(f.s.get_64_float(f.call.get()), 0);
  EXPECT_DOUBLE_EQ(f.call->result.float_result, 1.5);
  f.call->parameter[1].integer_value = 9;
  EXPECT_EQ(f.s.get_32_float(f.call.get()), 0);
  // A failed float read returns infinity, not 0, and the reason is in the last error. The bad
  // handle below gives the same infinity with a different code.
  EXPECT_EQ(f.call->result.float_result, std::numeric_limits<double>::infinity());
  EXPECT_EQ(f.last_error(), 0x87000000u);

  int other = 0;
  binary_fixture g;
  g.handle(&other).integer(0);
  EXPECT_EQ(g.s.get_64_float(g.call.get()), 0);
  EXPECT_EQ(g.call->result.float_result, std::numeric_limits<double>::infinity());
  EXPECT_EQ(g.last_error(), 0x80000006u);
}

TEST(ScriptBinaryWords, ResultTypeFixedElsewhere) {
  binary_fixture f;
  f.astring("AB").integer(0);
  // With the result type already fixed, the reader cannot set its own and returns a status, even
  // though the position and the source are valid.
  f.call->result.result_type_fixed = 1;
  EXPECT_EQ(f.s.get_8_word(f.call.get()), SP_ERROR_RESULT_TYPE);
  EXPECT_NE(f.extended().find("must resolve to be 'unsigned int' type"), std::string::npos);
}

// Length 0 and an omitted length both read up to the next NUL or the end of the array. Length -1
// returns the same text but also leaves its length in the last error, so the 3 there is no fault.
TEST(ScriptBinaryStrings, Get8String) {
  const char bytes[] = "abc\0def";
  struct row {
    // Position 7 equals the array's size and gives an empty text without a fault, while 8 is out
    // of range. With a length the whole span must fit: 5 + 3 = 8 exceeds 7.
    int position;
    int length;  // -9: omitted
    const char* text;
    uint32_t last_error;
  } rows[] = {
      {0, -1, "abc", 3},
      {0, 0, "abc", 0},
      {0, -9, "abc", 0},
      {4, 0, "def", 0},
      {4, 2, "de", 0},
      {1, 2, "bc", 0},
      {5, 3, "", 0x87000000u},
      {8, 0, "", 0x87000000u},
      {-1, 0, "", 0x87000000u},
      {7, 0, "", 0},          // the end: nothing left
      {4, -1, "def", 3},      // no NUL before the end
  };
  for (const row& r : rows) {
    binary_fixture f;
    byte_array(f, bytes, 7);
    f.integer(r.position);
    if (r.length != -9) f.integer(r.length);
    EXPECT_EQ(f.s.get_8_string(f.call.get()), 0);
    EXPECT_EQ(f.string_result(), r.text) << r.position << " " << r.length;
    EXPECT_EQ(f.last_error(), r.last_error) << r.position << " " << r.length;
  }
}

TEST(ScriptBinaryStrings, Get16String) {
  const char bytes[] = "a\0b\0c\0\0\0d\0";
  struct row {
    // The position is in bytes but the count is in 16-bit units: 4 units at position 4 need bytes
    // up to 12, and there are 10. Count 0 reads to a zero unit or the end.
    int position, count;
    // Odd positions pair bytes across the original units: from 1 the pairs are 00 62 and 00 63,
    // giving 0x6200 and 0x6300. A null text marks the row that must fail.
    const char16_t* text;
    uint32_t last_error;
  } rows[] = {
      {0, 0, u"abc", 0},
      {2, 1, u"b", 0},
      {8, 0, u"d", 0},
      {1, 0, u"\u6200\u6300", 0},  // 9 bytes: 4 units, the odd byte left
      {3, 0, u"\u6300", 0},        // 7 remaining bytes: 3 units read
      {4, 4, nullptr, 0x87000000u},
  };
  for (const row& r : rows) {
    binary_fixture f;
    byte_array(f, bytes, 10);
    f.integer(r.position).integer(r.count);
    EXPECT_EQ(f.s.get_16_string(f.call.get()), 0);
    if (r.text == nullptr) {
      // A failure changes the result's type as well: an empty 8-bit string comes back instead of a
      // wide one.
      EXPECT_EQ(f.call->result.result_type, static_cast<uint32_t>(VP_BASE_ASTRING));
      EXPECT_EQ(f.string_result(), "");
    } else {
      EXPECT_EQ(f.call->result.result_type, static_cast<uint32_t>(VP_BASE_WSTRING));
      // The result holds an index into the working pool, not the text itself, so it is resolved
      // through the pool first.
      EXPECT_EQ(std::u16string(f.s.working_pool()->get_w_string_pointer(f.call->result.string_result_index)),
                r.text)
          << r.position;
    }
    EXPECT_EQ(f.last_error(), r.last_error) << r.position;
  }
}

// Two kinds of failure are kept apart. A value too large for the width or of the wrong type gives
// a non-zero status; a position outside the variable gives status 0 and a result code.
TEST(ScriptBinaryWords, WritingIntoAVariable) {
  struct row {
    handler function;
    int type;
    int position;
    // The widths differ on negative values: a 16-bit write takes -1 as FF FF, while an 8-bit write
    // accepts 0 to 255 and refuses -1.
    int64_t value;
    double real;  // used when the value is a float
    bool is_real;
    int status;
    uint32_t result;
    const char* bytes;
    int width;
  } rows[] = {
      {&script::put_32_word, VP_TYPE_DWORD, 0, 0x11223344, 0, false, 0, 0, "\x44\x33\x22\x11", 4},
      {&script::put_32_word, VP_TYPE_DWORD, 1, 1, 0, false, 0, 0x87000000u, "\0\0\0\0", 4},
      {&script::put_16_word, VP_TYPE_DWORD, 2, -1, 0, false, 0, 0, "\0\0\xFF\xFF", 4},
      {&script::put_16_word, VP_TYPE_DWORD, 0, 65536, 0, false, SP_ERROR_RANGE, 0, "\0\0\0\0", 4},
      {&script::put_8_word, VP_TYPE_DWORD, 3, 255, 0, false, 0, 0, "\0\0\0\xFF", 4},
      {&script::put_8_word, VP_TYPE_DWORD, 0, 256, 0, false, SP_ERROR_RANGE, 0, "\0\0\0\0", 4},
      {&script::put_8_word, VP_TYPE_DWORD, 0, -1, 0, false, SP_ERROR_RANGE, 0, "\0\0\0\0", 4},
      {&script::put_8_word, VP_TYPE_DWORD, 0, 0, 1.0, true, SP_ERROR_TYPE, 0, "\0\0\0\0", 4},
      {&script::put_8_word, VP_TYPE_DWORD, -1, 1, 0, false, 0, 0x87000000u, "\0\0\0\0", 4},
      {&script::put_64_word, VP_TYPE_QWORD, 0, -2, 0, false, 0, 0, "\xFE\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 8},
      {&script::put_32_float, VP_TYPE_DWORD, 0, 0, 1.5, true, 0, 0, "\0\0\xC0\x3F", 4},
      {&script::put_64_float, VP_TYPE_QWORD, 0, 0, 1.5, true, 0, 0, "\0\0\0\0\0\0\xF8\x3F", 8},
      // 16,777,217 goes through single precision: 16,777,216.0.
      {&script::put_64_float, VP_TYPE_QWORD, 0, 16777217, 0, false, 0, 0, "\0\0\0\0\0\0\x70\x41", 8},
  };
  for (const row& r : rows) {
    binary_fixture f;
    int entry = f.variable("target", r.type);
    f.integer(r.position);
    if (r.is_real) f.real(r.real);
    else f.integer(r.value);
    EXPECT_EQ((f.s.*r.function)(f.call.get()), r.status) << r.position << " " << r.value;
    // When the status reports a fault, the row's result is just a filler and is not checked.
    if (r.status == 0) {
      EXPECT_EQ(f.code(), r.result) << r.position << " " << r.value;
    }
    // The bytes are checked for failing rows too, so a refused value or position must leave the
    // variable at its zeros.
    EXPECT_EQ(std::memcmp(f.bytes(entry), r.bytes, static_cast<size_t>(r.width)), 0) << r.position << " " << r.value;
  }
}

TEST(ScriptBinaryWords, WordOverflowText) {
  binary_fixture f;
  f.variable("target", VP_TYPE_DWORD);
  // 65536 is the first value that no longer fits in 16 bits. It must be refused, not cut down to
  // 0.
  f.integer(0).integer(65536);
  EXPECT_EQ(f.s.put_16_word(f.call.get()), SP_ERROR_RANGE);
  EXPECT_NE(f.extended().find("overflow on word value"), std::string::npos);
  binary_fixture g;
  g.astring("value").integer(0).integer(1);
  EXPECT_EQ(g.s.put_8_word(g.call.get()), SP_ERROR_TYPE);
  EXPECT_NE(g.extended().find("expected variable as buffer"), std::string::npos);
}

TEST(ScriptBinaryWords, WritingGrowsDataObjectsAndArrays) {
  binary_fixture f;
  mem_acd_s* object = f.object("ab", 2);
  int64_t capacity = sl_binary::object_capacity(object);
  // Four bytes past the capacity, so growth is unavoidable. The write ends at at + 4, and the
  // capacity must reach at + 40, which leaves at least 36 spare bytes for further writes.
  int at = static_cast<int>(capacity) + 4;
  f.integer(at).integer(0x01020304);
  EXPECT_EQ(f.s.put_32_word(f.call.get()), 0);
  EXPECT_EQ(f.code(), 0u);
  EXPECT_EQ(object->used, at + 4);
  EXPECT_GE(sl_binary::object_capacity(object), at + 40);
  EXPECT_EQ(f.object_bytes().substr(at), "\x04\x03\x02\x01");

  binary_fixture g;
  int entry = g.array("buffer", VP_TYPE_BYTE, 16);
  // The array already has room for 16 bytes, so here it is the depth that rises: one byte at
  // position 10 makes it 11.
  g.pool()->array_set_axis_depth(entry, 0, 0);
  g.integer(10).integer(7);
  EXPECT_EQ(g.s.put_8_word(g.call.get()), 0);
  EXPECT_EQ(g.pool()->array_get_axis_depth(entry, 0), 11);
}

// A whole string or wstring array's storage is its texts' descriptors:
// every writer refuses it as outside the area, and the texts stay as set.
TEST(ScriptBinaryWords, WholeTextArraysAreNoDestination) {
  struct row {
    handler function;
    // The value has to suit the function, or a type fault would come first and the area check
    // would never be reached.
    bool is_text;  // PutString's text, else the integer 100
  } rows[] = {
      {&script::put_8_word, false},  {&script::put_16_word, false}, {&script::put_32_word, false},
      {&script::put_64_word, false}, {&script::put_32_float, false}, {&script::put_64_float, false},
      {&script::put_string, true},
  };
  for (int type : {VP_TYPE_STRING, VP_TYPE_WSTRING}) {
    for (const row& r : rows) {
      // The start of the storage and two places further on are tried, since a check that looked at
      // position 0 alone could let the others through.
      for (int position : {0, 4, 20}) {
        binary_fixture f;
        int entry = f.array("texts", type, 2);
        vp_subscript_s first{};
        first.count = 1;
        // The first text is enough as a witness: its descriptor is recorded before the call and
        // must have the same offset, length and allocated size afterwards.
        if (type == VP_TYPE_STRING) f.pool()->set_value(entry, &first, "one", 3);
        else f.pool()->set_value(entry, &first, u"one", 3);
        vp_string_s before{};
        f.pool()->get_value(entry, &first, &before);
        f.integer(position);
        if (r.is_text) f.astring("ab");
        else f.integer(100);
        EXPECT_EQ((f.s.*r.function)(f.call.get()), 0);
        EXPECT_EQ(f.code(), 0x87000000u) << type << " " << position;
        EXPECT_EQ(f.last_error(), 0x87000000u) << type << " " << position;
        vp_string_s after{};
        f.pool()->get_value(entry, &first, &after);
        EXPECT_EQ(after.offset, before.offset) << type << " " << position;
        EXPECT_EQ(after.length, 3) << type << " " << position;
        EXPECT_EQ(after.allocated, before.allocated) << type << " " << position;
      }
    }
  }
}

// The size may be at most length + 1, so 4 adds the terminator to "abc" and 5 is refused. Without
// a size three bytes are written, and position 4 fails because 4 + 3 exceeds 6.
TEST(ScriptBinaryStrings, PutString) {
  struct row {
    int position;
    int size;  // -9: omitted
    uint32_t result;
    // One literal is split before "ab" because a and b are hex digits and would otherwise be read
    // as part of the \x01 escape.
    const char* bytes;
  } rows[] = {
      {0, -9, 0, "abc\x01\x01\x01"},
      {0, 4, 0, "abc\0\x01\x01"},  // the terminator
      {0, 5, 0x87000004u, "\x01\x01\x01\x01\x01\x01"},
      {0, -1, 0x87000004u, "\x01\x01\x01\x01\x01\x01"},
      {4, -9, 0x87000000u, "\x01\x01\x01\x01\x01\x01"},
      {3, 2, 0, "\x01\x01\x01" "ab\x01"},
      {-1, -9, 0x87000000u, "\x01\x01\x01\x01\x01\x01"},
  };
  for (const row& r : rows) {
    binary_fixture f;
    int entry = f.array("buffer", VP_TYPE_BYTE, 6);
    // Filling with 1 and not 0 makes a written terminator visible: the row with size 4 must show a
    // 0 in the fourth byte and the row without a size must not.
    std::memset(f.bytes(entry), 1, 6);
    f.integer(r.position).astring("abc");
    if (r.size != -9) f.integer(r.size);
    EXPECT_EQ(f.s.put_string(f.call.get()), 0);
    EXPECT_EQ(f.code(), r.result) << r.position << " " << r.size;
    EXPECT_EQ(std::memcmp(f.bytes(entry), r.bytes, 6), 0) << r.position << " " << r.size;
  }
  binary_fixture w;
  int entry = w.array("buffer", VP_TYPE_BYTE, 6);
  // A wide text is stored as its 16-bit units, low byte first, so two characters take four bytes.
  w.integer(0).wstring(u"hi");
  EXPECT_EQ(w.s.put_string(w.call.get()), 0);
  EXPECT_EQ(std::memcmp(w.bytes(entry), "h\0i\0", 4), 0);
  binary_fixture t;
  t.array("buffer", VP_TYPE_BYTE, 6);
  t.integer(0).integer(5);
  EXPECT_EQ(t.s.put_string(t.call.get()), SP_ERROR_TYPE);
  EXPECT_NE(t.extended().find("must be 8- or 16-bit string"), std::string::npos);
}

// Parts are given from the highest to the lowest: 1 and 2 make 1 * 4294967296 + 2 = 4294967298.
// The number of parts sets their width, two or four for 32 bits and two, four or eight for 64; the
// other counts tried give a status fault.
TEST(ScriptBinaryWords, SplitMakeAndSwap) {
  struct row {
    handler function;
    // The lists can be kept in the rows because their backing arrays live as long as the rows
    // array they initialise. Assigning a new braced list to this member later would leave it
    // dangling.
    std::initializer_list<int64_t> parts;
    int status;
    uint64_t value;
  } rows[] = {
      {&script::get_high_byte, {0x12345678}, 0, 0x56},
      {&script::get_low_byte, {0x12345678}, 0, 0x78},
      {&script::get_high_word, {0x12345678}, 0, 0x1234},
      {&script::get_low_word, {0x12345678}, 0, 0x5678},
      {&script::get_low_word, {-1}, 0, 0xFFFF},
      {&script::make_32_word, {0x12, 0x34, 0x56, 0x78}, 0, 0x12345678},
      {&script::make_32_word, {-1, 0}, 0, 0xFFFF0000u},
      {&script::make_32_word, {1, 2, 3}, int(0x80000FF0u), 0},
      {&script::make_32_word, {}, int(0x80000FF0u), 0},
      {&script::make_32_word, {256, 0, 0, 0}, SP_ERROR_RANGE, 0},
      {&script::make_64_word, {1, 2}, 0, 4294967298u},
      {&script::make_64_word, {1, 2, 3, 4}, 0, 0x0001000200030004u},
      {&script::make_64_word, {1, 2, 3, 4, 5, 6, 7, 8}, 0, 0x0102030405060708u},
      {&script::make_64_word, {1, 2, 3}, int(0x80000FF0u), 0},
      {&script::swap_16_word, {0x1234}, 0, 0x3412},
      {&script::swap_16_word, {-1}, 0, 0xFFFF},
      {&script::swap_32_word, {-1}, 0, 4294967295u},
      {&script::swap_32_word, {0x12345678}, 0, 0x78563412},
      {&script::swap_64_word, {0x0102030405060708}, 0, 0x0807060504030201u},
  };
  for (const row& r : rows) {
    binary_fixture f;
    for (int64_t part : r.parts) f.integer(part);
    EXPECT_EQ((f.s.*r.function)(f.call.get()), r.status) << r.parts.size();
    // A refused call has no meaningful result, so the value is compared for successful rows alone.
    if (r.status == 0) {
      EXPECT_EQ(static_cast<uint64_t>(f.result()), r.value) << r.parts.size();
    }
  }
  binary_fixture g;
  // The float is the second argument and the message must say 2, so parameters are counted from 1
  // in the text.
  g.integer(1).real(2.0).integer(3).integer(4);
  EXPECT_EQ(g.s.make_32_word(g.call.get()), SP_ERROR_TYPE);
  EXPECT_NE(g.extended().find("Parameter 2, must be compatible byte/char"), std::string::npos);
}

}  // namespace
