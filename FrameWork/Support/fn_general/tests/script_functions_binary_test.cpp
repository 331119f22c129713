// The binary block functions: comparing, scanning, copying and putting
// segments, and binary records over variables and Data Objects.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "FrameWork/Support/fn_general/script_general.h"
#include "FrameWork/Support/fn_general/tests/script_functions_binary_fixture.h"

namespace {

// Expected when a record write gets position -1 and its target is a plain variable or a whole text
// array. A position that runs past the end gives 0x83000000 with the same message, so the code
// alone tells the two apart.
constexpr uint32_t RANGE = 0x87000000u;

using handler = int (script::*)(sp_call_s*);

// On success the compare leaves the number of bytes it compared in the last error, so 3 there is
// no fault. A refused size puts one code in both the result and the last error.
TEST(ScriptBinaryCompare, StringValuesAndSizes) {
  struct row {
    const char* a;
    const char* b;
    // The omitted marker is -2 because -1 is itself a value under test: it is passed on and must
    // behave like no size at all.
    int64_t size;  // -2: omitted
    bool no_case;
    // Fault codes go through int32_t because the 32-bit result arrives sign-extended: 0x87000002
    // is expected as -2030043134, not as 2264924162. The no_case row with "[" and "{" expects the
    // byte difference, 91 - 123 = -32, while the case-sensitive rows expect -1 or 1.
    int64_t result;
    uint32_t last_error;
  } rows[] = {
      {"abc", "abd", -2, false, -1, 3},
      {"abd", "abc", -2, false, 1, 3},
      {"abc", "abd", 0, false, 0, 0},
      {"abc", "abcdef", -2, false, 0, 3},         // the shorter length
      {"abc", "abd", -1, false, -1, 3},           // -1 counts as omitted
      {"abcdef", "abc", 4, false, int32_t(0x87000002u), 0x87000002u},
      {"ab", "abc", 4, false, int32_t(0x87000002u), 0x87000002u},  // the second area first
      {"ab", "abc", 3, false, int32_t(0x87000001u), 0x87000001u},
      {"abc", "abc", -5, false, int32_t(0x87000003u), 0x87000003u},
      {"ABC", "abc", -2, true, 0, 3},
      {"[", "{", -2, true, '[' - '{', 1},          // no folding outside A to Z
      {"ABC", "abc", -2, false, -1, 3},
      {"\xff", "a", -2, false, 1, 1},              // unsigned bytes
  };
  for (const row& r : rows) {
    // A new fixture for each row keeps the arguments and the last error of one call out of the
    // next.
    binary_fixture f;
    f.astring(r.a).astring(r.b);
    if (r.size != -2) f.integer(r.size);
    int status = r.no_case ? f.s.binary_compare_no_case(f.call.get()) : f.s.binary_compare(f.call.get());
    EXPECT_EQ(status, 0) << r.a << " " << r.b;
    EXPECT_EQ(f.result(), r.result) << r.a << " " << r.b << " " << r.size;
    EXPECT_EQ(f.last_error(), r.last_error) << r.a << " " << r.b << " " << r.size;
  }
}

// Memory order decides here, not numeric order: 258 is stored as 02 01 and 513 as 01 02, so the
// smaller number compares as greater. The last error of 8 shows that the whole stored integer was
// taken.
TEST(ScriptBinaryCompare, IntegersCompareTheirEightBytesAndParameterFaults) {
  binary_fixture f;
  f.integer(0x0102).integer(0x0201);
  EXPECT_EQ(f.s.binary_compare(f.call.get()), 0);
  EXPECT_EQ(f.result(), 1);  // little-endian: 0x02 against 0x01 first
  EXPECT_EQ(f.last_error(), 8u);

  binary_fixture g;
  g.astring("a");
  EXPECT_EQ(g.s.binary_compare(g.call.get()), SP_ERROR_MISSING);
  // The refused call keeps its first argument, so these three make four, one more than two areas
  // and a size. Both count faults come back as the status, not as a result code.
  g.astring("b").integer(1).integer(2);
  EXPECT_EQ(g.s.binary_compare(g.call.get()), SP_ERROR_EXTRA);
}

// A hit returns the zero-based offset from the start of the data, even when a start is given: "o"
// from 5 is found at 7. A failure puts its code in both the result and the last error.
TEST(ScriptBinaryScan, MatchesAndFailures) {
  struct row {
    const char* data;
    const char* pattern;
    // The end is exclusive: "lo" occupies bytes 3 and 4 of "hello world", so an end of 5 finds it
    // and an end of 4 does not. The start must also leave room for the pattern: 4 + 2 exceeds the
    // 5 bytes of "hello", which is a start fault and not a failed search.
    int start, end, length;  // -9: omitted
    uint32_t result;
    uint32_t last_error;
  } rows[] = {
      {"hello world", "world", -9, -9, -9, 6, 0},        // ends at the end of the data
      {"hello world", "lo", -9, 5, -9, 3, 0},            // ends at the given end
      {"hello world", "lo", -9, 4, -9, 0x81000000u, 0x81000000u},
      {"hello world", "o", 5, -9, -9, 7, 0},
      {"hello world", "xyz", -9, -9, -9, 0x81000000u, 0x81000000u},
      {"hello world", "wx", -9, -9, 1, 6, 0},            // the first byte of the pattern only
      {"hello", "he", 5, -9, -9, 0x87000003u, 0x87000003u},  // start at the length
      {"hello", "he", -9, -9, 3, 0x87000005u, 0x87000005u},  // longer than the pattern
      {"hello", "he", 2, 2, -9, 0x87000004u, 0x87000004u},   // end not above start
      {"hello", "he", -9, 6, -9, 0x87000004u, 0x87000004u},
      {"hi", "hello", -9, -9, -9, 0x87000005u, 0x87000005u},
      {"hello", "lo", 4, -9, -9, 0x87000003u, 0x87000003u},
      {"hello", "he", -1, -9, -9, 0x87000003u, 0x87000003u},  // negative start
      {"hello", "he", -9, -9, -1, 0x87000005u, 0x87000005u},  // negative length
  };
  for (const row& r : rows) {
    binary_fixture f;
    f.astring(r.data).astring(r.pattern);
    // Arguments are positional, so a later one forces the earlier ones to be present, with 0 in
    // place of those omitted. The "wx" row is called with 0, 0, 1 and still matches at 6, which
    // shows that an end of 0 does not limit the scan.
    if (r.start != -9 || r.end != -9 || r.length != -9) f.integer(r.start == -9 ? 0 : r.start);
    if (r.end != -9 || r.length != -9) f.integer(r.end == -9 ? 0 : r.end);
    if (r.length != -9) f.integer(r.length);
    // A success row expects 0 in the last error, so it is set beforehand instead of resting on the
    // state the fixture starts with.
    f.s.set_last_error(0);
    EXPECT_EQ(f.s.binary_scan(f.call.get()), 0);
    EXPECT_EQ(f.code(), r.result) << r.data << "/" << r.pattern << " " << r.start << " " << r.end;
    EXPECT_EQ(f.last_error(), r.last_error) << r.data << "/" << r.pattern;
  }
}

// The destination comes first and the source second, the reverse of the copy function. Without a
// size the text goes in without its NUL, so "abc" at 3 just fills six bytes and at 4 would need
// seven. A given size may be 1 to length + 1, here 1 to 4.
TEST(ScriptBinaryPutSegment, IntoAByteArray) {
  struct row {
    const char* source;
    int offset;
    int size;  // -1: omitted
    uint32_t result;
    const char* text;
    const char* expect;  // the array's first 6 bytes
  } rows[] = {
      {"abc", 0, -1, 0, "", "abc\0\0\0"},
      {"abc", 3, -1, 0, "", "\0\0\0abc"},                  // ends at the last byte
      {"abc", 4, -1, 0x87000003u, "Overlaps end of destination area.", "\0\0\0\0\0\0"},
      {"abc", 2, 4, 0, "", "\0\0abc\0"},                   // length + 1 copies the NUL
      {"abc", 0, 5, 0x87000004u, "Range error in requested size.", "\0\0\0\0\0\0"},
      {"abc", 0, 0, 0x87000004u, "Range error in requested size.", "\0\0\0\0\0\0"},
      {"abc", -1, -1, 0x87000003u, "Overlaps end of destination area.", "\0\0\0\0\0\0"},
  };
  for (const row& r : rows) {
    binary_fixture f;
    int entry = f.array("buffer", VP_TYPE_BYTE, 6);
    // Known zeros make the refused rows meaningful: the final comparison then shows that a fault
    // wrote nothing, not even the part that would have fitted.
    std::memset(f.bytes(entry), 0, 6);
    f.astring(r.source).integer(r.offset);
    if (r.size != -1) f.integer(r.size);
    EXPECT_EQ(f.s.binary_put_segment(f.call.get()), 0);
    EXPECT_EQ(f.code(), r.result) << r.offset << " " << r.size;
    EXPECT_EQ(f.last_text(), r.text) << r.offset << " " << r.size;
    // The comparison covers a fixed six bytes because the expected data contains NULs, at which a
    // string comparison would stop.
    EXPECT_EQ(std::memcmp(f.bytes(entry), r.expect, 6), 0) << r.offset << " " << r.size;
  }
}

TEST(ScriptBinaryPutSegment, SameVariableAndBadHandle) {
  binary_fixture f;
  int entry = f.array("buffer", VP_TYPE_BYTE, 4);
  // Copying the slot makes source and destination name one pool variable. That is refused by
  // identity, before any question of whether the bytes would overlap.
  f.call->parameter[1] = f.call->parameter[0];
  // The slot was filled by hand, so the count is moved past it by hand too; the offset then goes
  // into the third parameter.
  f.used = 2;
  f.integer(0);
  (void)entry;
  EXPECT_EQ(f.s.binary_put_segment(f.call.get()), 0);
  EXPECT_EQ(f.code(), 0x87000003u);
  EXPECT_EQ(f.last_text(), "Cannot be same variable.");

  binary_fixture g;
  g.array("buffer", VP_TYPE_BYTE, 4);
  // The address of a local int is a handle that belongs to no known object.
  int other = 0;
  g.handle(&other).integer(0);
  EXPECT_EQ(g.s.binary_put_segment(g.call.get()), 0);
  // A bad handle leaves the result at 0 here and shows in the last error alone, so a caller who
  // checks just the result would miss it. The copy function returns the same code as its result.
  EXPECT_EQ(g.code(), 0u);
  EXPECT_EQ(g.last_error(), 0x80000006u);

  binary_fixture h;
  // A string value has no storage to write to, so this is a type fault reported as the status,
  // with its message in the extended text.
  h.astring("abc").astring("x").integer(0);
  EXPECT_EQ(h.s.binary_put_segment(h.call.get()), SP_ERROR_TYPE);
  EXPECT_NE(h.extended().find("expected variable as buffer"), std::string::npos);
}

TEST(ScriptBinaryCopySegment, IntoADataObjectGrowsIt) {
  binary_fixture f;
  f.astring("hello");
  mem_acd_s* object = f.object("ab", 4);
  int64_t before = sl_binary::object_capacity(object);
  // The target lies two bytes beyond the current capacity, so the copy can succeed only if the
  // object grows first.
  int at = static_cast<int>(before) + 2;
  f.integer(1).integer(at).integer(3);
  EXPECT_EQ(f.s.binary_copy_segment(f.call.get()), 0);
  EXPECT_EQ(f.code(), 0u);
  // Growth must leave at least ten bytes to spare beyond the new end, so asking for exactly at + 3
  // bytes would fail here.
  EXPECT_GE(sl_binary::object_capacity(object), at + 3 + 10);
  // The size in use follows the end of the write, and it is read through the pointer taken before
  // the growth: the object's descriptor has to stay where it is.
  EXPECT_EQ(object->used, at + 3);
  EXPECT_EQ(f.object_bytes().substr(at), "ell");
}

TEST(ScriptBinaryCopySegment, IntoAByteArrayRaisesItsDepth) {
  binary_fixture f;
  f.astring("hello");
  int entry = f.array("buffer", VP_TYPE_BYTE, 10);
  // The depth starts at 0 so that the rise can be seen. Writing five bytes at offset 4 must bring
  // it to 9, one past the highest byte written.
  f.pool()->array_set_axis_depth(entry, 0, 0);
  f.integer(0).integer(4).integer(5);
  EXPECT_EQ(f.s.binary_copy_segment(f.call.get()), 0);
  EXPECT_EQ(f.code(), 0u);
  EXPECT_EQ(std::memcmp(f.bytes(entry) + 4, "hello", 5), 0);
  EXPECT_EQ(f.pool()->array_get_axis_depth(entry, 0), 9);
}

// Source faults and target faults have separate codes, and a size below 1 shares the target's. The
// source is the five characters without the terminator: offset 1 with size 5 needs six bytes and
// is refused.
TEST(ScriptBinaryCopySegment, RangeFaultsAndHandles) {
  struct row {
    int source_offset, target_offset, size;
    uint32_t result;
  } rows[] = {
      {0, 0, 5, 0},
      {1, 0, 5, 0x87000003u},   // past the source
      {-1, 0, 1, 0x87000003u},
      {0, 6, 5, 0x87000004u},   // past the destination
      {0, -1, 1, 0x87000004u},
      {0, 0, 0, 0x87000004u},   // size below 1
  };
  for (const row& r : rows) {
    binary_fixture f;
    f.astring("hello");
    f.array("buffer", VP_TYPE_BYTE, 10);
    f.integer(r.source_offset).integer(r.target_offset).integer(r.size);
    EXPECT_EQ(f.s.binary_copy_segment(f.call.get()), 0);
    EXPECT_EQ(f.code(), r.result) << r.source_offset << " " << r.target_offset << " " << r.size;
  }
  int other = 0;
  binary_fixture f;
  // Offsets and size are left out in both handle calls, so the handle itself is what gets refused.
  // The message tells source from destination.
  f.handle(&other);
  f.array("buffer", VP_TYPE_BYTE, 10);
  EXPECT_EQ(f.s.binary_copy_segment(f.call.get()), 0);
  EXPECT_EQ(f.code(), 0x80000006u);
  EXPECT_EQ(f.last_text(), "Bad source handle");
  binary_fixture g;
  g.astring("x").handle(&other);
  EXPECT_EQ(g.s.binary_copy_segment(g.call.get()), 0);
  EXPECT_EQ(g.last_text(), "Bad destination handle");
}

// Fields are packed without alignment: INT takes bytes 0 to 3, BYTE takes byte 4 and the QWORD
// array starts at 5. The return value is the record's total size, 4 + 1 + 16 = 21.
TEST(ScriptBinaryRecord, MapsFieldsBackToBack) {
  binary_fixture f;
  f.astring("source").integer(0);
  int a = f.variable("a", VP_TYPE_INT);
  int b = f.variable("b", VP_TYPE_BYTE);
  int c = f.array("c", VP_TYPE_QWORD, 2);
  sl_map_var_s map[SL_MAP_VARIABLES];
  // This goes in as the index of the first field parameter, after buffer and position, and comes
  // out as the index past the last one: 2 + 3 = 5.
  int n = 2;
  EXPECT_EQ(f.s.map_binary_variables(f.call.get(), &n, map), 21);
  EXPECT_EQ(n, 5);
  EXPECT_EQ(map[0].offset, 0);
  EXPECT_EQ(map[1].offset, 4);
  EXPECT_EQ(map[2].offset, 5);
  EXPECT_EQ(map[2].size, 16);
  EXPECT_EQ(map[0].index, a);
  EXPECT_EQ(map[1].index, b);
  EXPECT_EQ(map[2].index, c);
  // The entry after the last field has a null data pointer, which marks the end of the map.
  EXPECT_EQ(map[3].data, nullptr);
}

// Both refusals are type faults with the same status, so the message is what shows which rule
// applied. They come from the shared field mapping rules, not from the buffer, which would be
// large enough.
TEST(ScriptBinaryRecord, RefusedFields) {
  struct row {
    int kind;  // 0 string variable, 1 constant
    const char* text;
  } rows[] = {{0, "string, wstring not allowed"}, {1, "expected a variable"}};
  for (const row& r : rows) {
    binary_fixture f;
    f.array("buffer", VP_TYPE_BYTE, 8);
    f.integer(0);
    if (r.kind == 0) f.string_variable("s", "x");
    else f.integer(5);
    EXPECT_EQ(f.s.binary_write_record(f.call.get()), SP_ERROR_TYPE);
    EXPECT_NE(f.extended().find(r.text), std::string::npos) << f.extended();
  }
}

TEST(ScriptBinaryRecord, WriteThenReadThroughAByteArray) {
  binary_fixture f;
  int buffer = f.array("buffer", VP_TYPE_BYTE, 8);
  // Position 1 is not a multiple of either field's size, so the test also covers unaligned fields.
  // The record is 4 + 2 bytes and the depth becomes 1 + 6 = 7.
  f.integer(1);
  int a = f.variable("a", VP_TYPE_INT);
  int b = f.variable("b", VP_TYPE_WORD);
  f.pool()->set_value(a, nullptr, int64_t(0x11223344));
  f.pool()->set_value(b, nullptr, int64_t(0xAABB));
  EXPECT_EQ(f.s.binary_write_record(f.call.get()), 0);
  EXPECT_EQ(f.result(), 6);
  EXPECT_EQ(std::memcmp(f.bytes(buffer) + 1, "\x44\x33\x22\x11\xBB\xAA", 6), 0);
  EXPECT_EQ(f.pool()->array_get_axis_depth(buffer, 0), 7);

  // Read the same bytes back into the variables, swapped in order.
  f.reset();
  // The array already exists in the pool, so its slot is rebuilt by hand; asking the fixture for
  // an array again would not refer to the bytes just written.
  f.call->parameter[0].type = VP_BASE_ASTRING;
  f.call->parameter[0].kind = SP_KIND_VARIABLE | SP_KIND_ARRAY;
  f.call->parameter[0].pool = f.pool();
  f.call->parameter[0].variable_index = buffer;
  f.used = 1;
  f.integer(1);
  // The slots name the existing entries, a first and then b, which gives the layout used for the
  // write: a takes bytes 1 to 4 and b takes bytes 5 and 6.
  for (int entry : {a, b}) {
    sp_parameter_s& slot = f.next(VP_BASE_INTEGER);
    slot.kind = SP_KIND_VARIABLE;
    slot.pool = f.pool();
    slot.variable_index = entry;
  }
  // Both variables still hold the written values, so without clearing them the checks below would
  // pass even if the read stored nothing.
  f.pool()->set_value(a, nullptr, int64_t(0));
  f.pool()->set_value(b, nullptr, int64_t(0));
  EXPECT_EQ(f.s.binary_read_record(f.call.get()), 0);
  EXPECT_EQ(f.result(), 6);
  int64_t value = 0;
  f.pool()->get_value(a, nullptr, &value);
  EXPECT_EQ(value, 0x11223344);
  f.pool()->get_value(b, nullptr, &value);
  EXPECT_EQ(value, 0xAABB);
}

TEST(ScriptBinaryRecord, ReadsIntoDeclaredVariablesWithoutValues) {
  binary_fixture f;
  f.astring("\x01\x02\x03").integer(0);
  variable_pool* pool = f.pool();
  // These entries are declared but never given a value. The read has to supply one, and get_value
  // must then succeed: bytes 01 02 become 0x0201 and byte 03 becomes 3.
  int fields[2] = {pool->add("w", VP_TYPE_WORD), pool->add("b", VP_TYPE_BYTE)};
  for (int entry : fields) {
    sp_parameter_s& slot = f.next(VP_BASE_INTEGER);
    slot.kind = SP_KIND_VARIABLE;
    slot.pool = pool;
    slot.variable_index = entry;
  }
  EXPECT_EQ(f.s.binary_read_record(f.call.get()), 0);
  EXPECT_EQ(f.result(), 3);
  int64_t value = 0;
  EXPECT_EQ(pool->get_value(fields[0], nullptr, &value), 0);
  EXPECT_EQ(value, 0x0201);
  EXPECT_EQ(pool->get_value(fields[1], nullptr, &value), 0);
  EXPECT_EQ(value, 3);
}

// The DWORD needs four of the five characters. Position 1 ends exactly at 5, while 2 would end at
// 6; the string's terminator is not part of the readable area, or that row would pass.
TEST(ScriptBinaryRecord, ReadPositionFaults) {
  struct row {
    int position;
    // One value serves two purposes: the number of bytes read on success and the fault code
    // otherwise.
    uint32_t result;
    const char* text;
  } rows[] = {
      {0, 4, ""},
      {1, 4, ""},  // ends at the string's last byte
      {2, 0x83000000u, "Record plus position exceeds buffer size"},
      {-1, 0x87000002u, "Invalid position, must be 0 or larger"},
  };
  for (const row& r : rows) {
    binary_fixture f;
    f.astring("abcde").integer(r.position);
    f.variable("a", VP_TYPE_DWORD);
    EXPECT_EQ(f.s.binary_read_record(f.call.get()), 0);
    EXPECT_EQ(f.code(), r.result) << r.position;
    EXPECT_EQ(f.last_text(), r.text) << r.position;
  }
}

TEST(ScriptBinaryRecord, DataObjectAppendAndBounds) {
  binary_fixture f;
  mem_acd_s* object = f.object("xyz", 3);
  // For a Data Object, position -1 means append at the size in use. The two bytes go to offsets 3
  // and 4, low byte 0x41 first, so "AB" follows "xyz".
  f.integer(-1);
  int a = f.variable("a", VP_TYPE_WORD);
  f.pool()->set_value(a, nullptr, int64_t(0x4241));
  EXPECT_EQ(f.s.binary_write_record(f.call.get()), 0);
  EXPECT_EQ(f.result(), 2);
  EXPECT_EQ(f.object_bytes(), "xyzAB");
  EXPECT_GE(sl_binary::object_capacity(object), 3 + 2 + 10);

  // Reading past the size in use.
  f.reset();
  // Five bytes are now in use, and a WORD at 4 would end at 6. The capacity is at least 15 by
  // then, so the refusal shows that reads are bounded by the size in use and not by the storage.
  f.handle(object).integer(4);
  sp_parameter_s& slot = f.next(VP_BASE_INTEGER);
  slot.kind = SP_KIND_VARIABLE;
  slot.pool = f.pool();
  slot.variable_index = a;
  EXPECT_EQ(f.s.binary_read_record(f.call.get()), 0);
  EXPECT_EQ(f.code(), 0x87000002u);
  EXPECT_EQ(f.last_text(), "Outside of Data Object last position");

  int other = 0;
  binary_fixture g;
  g.handle(&other).integer(0);
  g.variable("a", VP_TYPE_WORD);
  EXPECT_EQ(g.s.binary_read_record(g.call.get()), 0);
  EXPECT_EQ(g.code(), 0x80000006u);
  EXPECT_EQ(g.last_text(), "Handle must be Data or File Object");
}

// Position -1 does not append to a plain variable and is refused even though the QWORD has room
// for a WORD. In the second call 3 + 2 = 5 bytes exceed the DWORD's four. The message is the same
// but the code differs.
TEST(ScriptBinaryRecord, WritePositionFaults) {
  binary_fixture f;
  f.variable("target", VP_TYPE_QWORD);
  f.integer(-1);
  f.variable("a", VP_TYPE_WORD);
  EXPECT_EQ(f.s.binary_write_record(f.call.get()), 0);
  EXPECT_EQ(f.code(), RANGE);
  EXPECT_EQ(f.last_text(), "Record plus position exceeds buffer size");

  binary_fixture g;
  g.variable("target", VP_TYPE_DWORD);
  g.integer(3);
  g.variable("a", VP_TYPE_WORD);
  EXPECT_EQ(g.s.binary_write_record(g.call.get()), 0);
  EXPECT_EQ(g.code(), 0x83000000u);
}

// A whole string or wstring array's storage is its texts' descriptors: the
// block writers take it as an area of no bytes (a copy without a size once
// wrote as far as the first zero byte of the first text's offset), and the
// texts stay as set.
TEST(ScriptBinaryBlocks, WholeTextArraysAreNoDestination) {
  // Each row's arguments, the array of three texts of the type among them.
  using arguments = int (*)(binary_fixture&, int type);
  struct row {
    const char* name;
    handler function;
    // Fills the call and returns the array's pool entry. It has to do both because the array is
    // the second argument of a copy but the first of a put or a record write.
    arguments given;
    // An area of no bytes fails each function's own bounds check, so the codes are those of an
    // ordinary overrun and no special code exists for text arrays.
    uint32_t result;
    const char* text;
  } rows[] = {
      {"copy, no size", &script::binary_copy_segment,
       [](binary_fixture& f, int type) {
         f.astring("zzzzzzzz");
         return f.array("texts", type, 3);
       },
       0x87000004u, ""},
      {"copy 2 at 0", &script::binary_copy_segment,
       [](binary_fixture& f, int type) {
         f.astring("zzzzzzzz");
         int entry = f.array("texts", type, 3);
         f.integer(0).integer(0).integer(2);
         return entry;
       },
       0x87000004u, ""},
      {"copy 4 at 16", &script::binary_copy_segment,
       [](binary_fixture& f, int type) {
         f.astring("zzzzzzzz");
         int entry = f.array("texts", type, 3);
         f.integer(0).integer(16).integer(4);
         return entry;
       },
       0x87000004u, ""},
      {"put at 0", &script::binary_put_segment,
       [](binary_fixture& f, int type) {
         int entry = f.array("texts", type, 3);
         f.astring("zzzzzzzz").integer(0);
         return entry;
       },
       0x87000003u, "Overlaps end of destination area."},
      {"put 2 at 4", &script::binary_put_segment,
       [](binary_fixture& f, int type) {
         int entry = f.array("texts", type, 3);
         f.astring("zzzzzzzz").integer(4).integer(2);
         return entry;
       },
       0x87000003u, "Overlaps end of destination area."},
      {"record at 0", &script::binary_write_record,
       [](binary_fixture& f, int type) {
         int entry = f.array("texts", type, 3);
         f.integer(0);
         f.variable("field", VP_TYPE_DWORD);
         return entry;
       },
       0x83000000u, "Record plus position exceeds buffer size"},
      {"record appended", &script::binary_write_record,
       [](binary_fixture& f, int type) {
         int entry = f.array("texts", type, 3);
         f.integer(-1);
         f.variable("field", VP_TYPE_DWORD);
         return entry;
       },
       RANGE, "Record plus position exceeds buffer size"},
  };
  for (int type : {VP_TYPE_STRING, VP_TYPE_WSTRING}) {
    for (const row& r : rows) {
      binary_fixture f;
      const int entry = r.given(f, type);
      // The descriptors are taken after the texts are set and before the call, as the reference
      // for the checks below. The order matters because the array does not exist until the row's
      // function has built the arguments.
      vp_string_s before[3];
      for (int i = 0; i < 3; ++i) {
        vp_subscript_s at{};
        at.count = 1;
        at.index[0] = i;
        if (type == VP_TYPE_STRING) f.pool()->set_value(entry, &at, "one", 3);
        else f.pool()->set_value(entry, &at, u"one", 3);
        f.pool()->get_value(entry, &at, &before[i]);
      }
      // The refusal is a result code, so the status stays 0 and a script would carry on after it.
      EXPECT_EQ((f.s.*r.function)(f.call.get()), 0) << r.name;
      EXPECT_EQ(f.code(), r.result) << type << " " << r.name;
      EXPECT_EQ(f.last_text(), r.text) << type << " " << r.name;
      for (int i = 0; i < 3; ++i) {
        vp_subscript_s at{};
        at.count = 1;
        at.index[0] = i;
        vp_string_s after{};
        f.pool()->get_value(entry, &at, &after);
        // Offset and allocated size must both be unchanged. A stray write over the descriptors
        // would alter them even if the characters themselves survived.
        EXPECT_EQ(after.offset, before[i].offset) << type << " " << r.name << " " << i;
        EXPECT_EQ(after.length, 3) << type << " " << r.name << " " << i;
        EXPECT_EQ(after.allocated, before[i].allocated) << type << " " << r.name << " " << i;
      }
    }
  }
}

TEST(ScriptBinaryDispatch, TheGroupTableServesTheHandlers) {
  for (uint32_t code : {0x1000B9u, 0x1000BEu, 0x1000BFu, 0x1000C1u, 0x1000D9u, 0x1000DCu}) {
    sl_general_handler handler = nullptr;
    // ASSERT ends the test at the first code that is not found. Finding an entry is not enough,
    // since it may hold general_not_built, so the handler is checked as well.
    ASSERT_TRUE(sl_general::find(code, &handler)) << std::hex << code;
    EXPECT_TRUE(handler != nullptr && handler != &script::general_not_built) << std::hex << code;
  }
}

}  // namespace

namespace {

// The object is both source and target: bytes 0 to 3 go to 2 to 5. A plain forward byte loop would
// read back what it had just written and give "ababab".
TEST(ScriptBinaryCopySegment, OverlappingWithinOneDataObject) {
  binary_fixture f;
  mem_acd_s* object = f.object("abcdef");
  f.handle(object).integer(0).integer(2).integer(4);
  EXPECT_EQ(f.s.binary_copy_segment(f.call.get()), 0);
  EXPECT_EQ(f.code(), 0u);
  EXPECT_EQ(f.object_bytes(), "ababcd");  // as if through a temporary
}

TEST(ScriptBinaryCompare, StringVariableStopsAtItsText) {
  binary_fixture f;
  f.string_variable("text", "abc");
  f.astring("abc");
  // The last error must be 3, the length of the text. A count of 4 would mean that the terminators
  // were compared too.
  EXPECT_EQ(f.s.binary_compare(f.call.get()), 0);
  EXPECT_EQ(f.result(), 0);
  EXPECT_EQ(f.last_error(), 3u);  // the storage beyond the terminator is not compared
}

TEST(ScriptBinaryWords, DataObjectSourcesUseTheSizeInUse) {
  binary_fixture f;
  // The object is made with 64 but holds three bytes. A word at 1 ends at 3 and is read; at 2 it
  // would end at 4 and is refused, although the storage could serve it.
  f.object("\x01\x02\x03", 64);
  f.integer(1);
  EXPECT_EQ(f.s.get_16_word(f.call.get()), 0);
  EXPECT_EQ(f.result(), 0x0302);
  // The position is changed in place, so the same call runs again on the same object. The last
  // error then separates this failing 0 from a word that really is 0.
  f.call->parameter[1].integer_value = 2;
  EXPECT_EQ(f.s.get_16_word(f.call.get()), 0);
  EXPECT_EQ(f.result(), 0);
  EXPECT_EQ(f.last_error(), 0x87000000u);
  f.call->parameter[1].integer_value = 0;
  EXPECT_EQ(f.s.get_8_string(f.call.get()), 0);
  EXPECT_EQ(f.string_result(), "\x01\x02\x03");
}

}  // namespace
