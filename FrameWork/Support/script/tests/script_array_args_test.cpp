// Array arguments through a filled call record: whole lists into buffers,
// elements by key, read and write pointers, and CSV, text and pointer tables.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "FrameWork/Support/core/mem_object.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/script/tests/script_call_fixture.h"
#include "FrameWork/Support/core/tests/test_support.h"
#include "FrameWork/Support/script/variable_pool.h"
#include "Platform/win_error.h"
#include "FrameWork/Support/script/tests/subscripts.h"

using script_testing::at;

namespace {

// The expected text with the pool's own line ending for "\r\n".
std::string with_line_end(std::string text, const char* line_end) {
  // The search resumes one past the match, so when the line ending is itself "\r\n" the text just
  // put in is not found again, which would keep the loop from ending.
  for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 1))
    text.replace(at, 2, line_end);
  return text;
}

// Arrays are declared in the script's global pool, filled through set_value, and passed as
// variable slots of the call record in f, after which the readers are called on f.s with that
// record. GoogleTest builds a new fixture for each test, so entries, names and slots start afresh.
struct ArrayArgs : public ::testing::Test {
  call_fixture f;
  // Bound to the pool inside f, so it has to stay declared after f: members are initialized in
  // declaration order.
  variable_pool& pool = *f.s.global_pool();
  // Counts the arrays declared so far, which gives each its own name in the pool: a0, a1 and so
  // on.
  int names = 0;

  // A size of 0 declares the axis with empty brackets (growing).
  int array(int type, std::initializer_list<int> sizes) {
    std::string name = "a" + std::to_string(names++);
    int entry = pool.add(name.c_str(), type);
    vp_subscript_s shape{};
    for (int size : sizes) {
      // The flag goes to the axis at count before the next line moves count on, so {3, 4} ends
      // with count 2 and sizes 3 and 4, and {0, 0} with two growing axes.
      shape.axis_flags[shape.count] = size ? VP_AXIS_SIZED : VP_AXIS_GROWING;
      shape.index[shape.count++] = size;
    }
    // EXPECT and not ASSERT, because ASSERT returns without a value and this function has one to
    // give.
    EXPECT_EQ(pool.create_array(pool.get_record(entry), &shape), 0);
    return entry;
  }

  // Both axes grow, so the used shape comes from the cells set: {{"a", "bc"}} sets (0, 0) and (0,
  // 1), which makes one row of two columns.
  int table(const std::vector<std::vector<const char*>>& rows) {
    int entry = array(VP_TYPE_STRING, {0, 0});
    for (size_t r = 0; r < rows.size(); ++r)
      for (size_t c = 0; c < rows[r].size(); ++c) {
        vp_subscript_s s = at({int(r), int(c)});
        EXPECT_GE(pool.set_value(entry, &s, rows[r][c], -1), 0);
      }
    return entry;
  }

  // The argument as the executor passes a variable (with its subscripts).
  sp_parameter_s& variable(int entry, vp_subscript_s subscript = {}) {
    sp_parameter_s& slot = f.next(variable_pool::get_base_type(pool.get_variable_native_type(entry)));
    // The array bit follows the declared axes, not the subscripts, so an element such as texts[0]
    // is passed as an array too and is told apart by its subscript alone.
    slot.kind = SP_KIND_VARIABLE | (pool.get_array_axes(entry) > 0 ? SP_KIND_ARRAY : 0);
    slot.pool = &pool;
    slot.variable_index = entry;
    slot.subscript = subscript;
    return slot;
  }

  // What a fresh pool writes as its line ending.
  std::string line_end() {
    // The ending is taken from a pool instead of being written here, so the expected tables hold
    // whichever ending the pool writes.
    xStringPool scratch;
    scratch.init_pool(16);
    scratch.append_string_line_ending();
    return pool_text(scratch);
  }

  std::string pool_text(xStringPool& out) {
    const char* text = out.get_string_pointer(0);
    // The pool's size sets the length, so a NUL inside the output would show up in a comparison
    // instead of cutting it short.
    return text ? std::string(text, size_t(out.get_pool_size())) : "";
  }
};

// Text sizes include the terminator: u"ab" is three 2-byte units, so 6, and "ab" is 3. A plain
// integer gives all 8 bytes of its value, low byte first.
TEST_F(ArrayArgs, ReadPointerSizes) {
  int texts = array(VP_TYPE_STRING, {0});
  vp_subscript_s first = at({0});
  ASSERT_GE(pool.set_value(texts, &first, "abc", -1), 0);
  f.wstring(u"ab").astring("ab").integer(7);
  variable(texts, first);
  struct row {
    int size;
    // Built with an explicit length, since a plain literal would stop at its first NUL.
    std::string bytes;
  } rows[] = {{6, std::string("a\0b\0\0\0", 6)}, {3, std::string("ab\0", 3)}, {8, std::string("\7\0\0\0\0\0\0\0", 8)},
              {4, std::string("abc\0", 4)}};
  // One cursor runs through all the rows: each successful read moves it on, so it stands at 4,
  // past the last argument, when the loop ends.
  int n = 0;
  for (const row& r : rows) {
    int size = 0;
    void* pointer = f.s.get_parameter_read_pointer(f.call.get(), &n, &size);
    ASSERT_NE(pointer, nullptr) << n;
    EXPECT_EQ(size, r.size) << n;
    EXPECT_EQ(std::string(static_cast<char*>(pointer), size_t(size)), r.bytes) << n;
  }
  // On failure size carries the error code in place of a size, and the cursor stays. Slots count
  // from 0 but messages from 1, so slot 4 is "Parameter 5".
  int size = 0;
  EXPECT_EQ(f.s.get_parameter_read_pointer(f.call.get(), &n, &size), nullptr);
  EXPECT_EQ(size, SP_ERROR_MISSING);
  EXPECT_EQ(n, 4);
  EXPECT_EQ(f.extended(), "Parameter 5, expected parameter.");

  box_counter boxes;
  // The cluster fills slot 4, the one just found missing, so the unmoved cursor now meets an
  // argument that is there but has no bytes to point at.
  f.cluster();
  EXPECT_EQ(f.s.get_parameter_read_pointer(f.call.get(), &n, &size), nullptr);
  EXPECT_EQ(size, ERROR_CONDITION);
  EXPECT_EQ(boxes.count(), 1u);
}

TEST_F(ArrayArgs, WritePointerCoversTheWholeArray) {
  int numbers = array(VP_TYPE_INT, {3, 4});
  variable(numbers);
  f.integer(5);
  int n = 0, size = 0;
  void* pointer = f.s.get_parameter_write_pointer(f.call.get(), &n, &size);
  EXPECT_NE(pointer, nullptr);
  // With no subscript the pointer covers all 12 elements, not the first one or the first row.
  EXPECT_EQ(size, 3 * 4 * variable_pool::get_type_size(VP_TYPE_INT));
  EXPECT_EQ(n, 1);
  // The integer is a plain value with no variable behind it to write to, so it is refused and the
  // cursor stays at 1.
  EXPECT_EQ(f.s.get_parameter_write_pointer(f.call.get(), &n, &size), nullptr);
  EXPECT_EQ(size, SP_ERROR_TYPE);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(f.extended(), "Parameter 2, expected variable as buffer.");
}

// A whole string or wstring array's storage is its texts' descriptors: no
// writer of bytes is given it (HexToBuffer and EncryptAsRC4 wrote their
// bytes over them), while an element gives its text and the storage
// pointer, for the variable's address and size, still gives the whole.
TEST_F(ArrayArgs, WritePointerRefusesWholeTextArrays) {
  for (int type : {VP_TYPE_STRING, VP_TYPE_WSTRING}) {
    int texts = array(type, {3});
    vp_subscript_s second = at({1});
    if (type == VP_TYPE_STRING) ASSERT_GE(pool.set_value(texts, &second, "abc", 3), 0);
    else ASSERT_GE(pool.set_value(texts, &second, u"abc", 3), 0);
    // Both rounds share one record. Without clearing it and setting used back to 0, the second
    // round's arguments would land in slots 3 to 5 while the cursor starts at 0 again.
    std::memset(f.call.get(), 0, sizeof(sp_call_s));
    f.used = 0;
    variable(texts);
    variable(texts, second);
    variable(texts);
    int n = 0, size = 0;
    EXPECT_EQ(f.s.get_parameter_write_pointer(f.call.get(), &n, &size), nullptr) << type;
    EXPECT_EQ(size, SP_ERROR_TYPE) << type;
    // This refusal moves the cursor, unlike that of a plain value in the test above, so the next
    // call reads the element in slot 1.
    EXPECT_EQ(n, 1) << type;
    EXPECT_EQ(f.extended(), "Parameter 1, incompatible data type.") << type;
    void* element = f.s.get_parameter_write_pointer(f.call.get(), &n, &size);
    ASSERT_NE(element, nullptr) << type;
    // Three characters and a terminator: 4 bytes as char, 8 as 16-bit units.
    EXPECT_EQ(size, type == VP_TYPE_STRING ? 4 : 8) << type;
    // The pointer is the element's own text in the pool and not a copy, so what is written through
    // it changes the variable.
    EXPECT_EQ(element, pool.get_array_item_pointer(texts, &second)) << type;
    EXPECT_NE(f.s.get_parameter_storage_pointer(f.call.get(), &n, &size), nullptr) << type;
    // Three elements of 16 bytes each, the same for both types, because the size is that of the
    // descriptors and not of the texts.
    EXPECT_EQ(size, 3 * 16) << type;
    // (Refused, nothing written: the text stays as set.)
    vp_string_s after{};
    pool.get_value(texts, &second, &after);
    EXPECT_EQ(after.length, 3) << type;
  }
}

TEST_F(ArrayArgs, WholeListsIntoBuffers) {
  int texts = array(VP_TYPE_STRING, {0});
  const char* values[] = {"v0", "v1", "v2", "v3", "v4"};
  for (int i = 0; i < 5; ++i) {
    vp_subscript_s s = at({i});
    ASSERT_GE(pool.set_value(texts, &s, values[i], -1), 0);
  }
  // The array is passed twice because the read that fails for size moves the cursor as well; the
  // second slot serves the read that fits.
  variable(texts);
  variable(texts);
  char* list[5] = {};
  int n = 0;
  EXPECT_EQ(f.s.get_parameter(f.call.get(), &n, list, 4), SP_ERROR_TOO_LONG);
  EXPECT_EQ(f.extended(), "Parameter 1, array exceeds expected size.");
  EXPECT_EQ(n, 1);
  // The result is the number of elements, and the list receives a pointer to each text.
  EXPECT_EQ(f.s.get_parameter(f.call.get(), &n, list, 5), 5);
  EXPECT_STREQ(list[0], "v0");
  EXPECT_STREQ(list[4], "v4");

  int numbers = array(VP_TYPE_QWORD, {0});
  for (int i = 0; i < 3; ++i) {
    vp_subscript_s s = at({i});
    // Each value has a bit above the low 32, so element 2 is 0x100000002 and a read into int has
    // to drop the upper half to give 2.
    ASSERT_GE(pool.set_value(numbers, &s, int64_t(0x100000000) + i), 0);
  }
  variable(numbers);
  int low[3] = {};
  EXPECT_EQ(f.s.get_parameter(f.call.get(), &n, low, 3), 3);
  EXPECT_EQ(low[2], 2);  // the low 32 bits
  // A plain value where a whole list is wanted is reported as missing, not as a wrong type. It is
  // slot 3, hence "Parameter 4".
  f.integer(1);
  EXPECT_EQ(f.s.get_parameter(f.call.get(), &n, low, 3), SP_ERROR_MISSING);
  EXPECT_EQ(f.extended(), "Parameter 4, expected variable.");
}

TEST_F(ArrayArgs, ElementsByKey) {
  int numbers = array(VP_TYPE_QWORD, {0});
  // Asking the pool for the index of a key it does not hold adds the key, and the value is then
  // set at the position returned.
  int position = pool.array_key_get_index(numbers, 0, "width");
  ASSERT_GE(position, 0);
  vp_subscript_s s = at({position});
  ASSERT_GE(pool.set_value(numbers, &s, int64_t(42)), 0);
  variable(numbers);
  uint64_t value = 99;
  // An unknown key is no error: the call returns 0 and leaves the output alone, so 99 stays. A
  // caller has to preset the value to notice the absence.
  EXPECT_EQ(f.s.get_array_parameter(f.call.get(), 0, &value, "height", nullptr, nullptr), 0);
  EXPECT_EQ(value, 99u);
  EXPECT_EQ(f.s.get_array_parameter(f.call.get(), 0, &value, "width", nullptr, nullptr), 0);
  EXPECT_EQ(value, 42u);
  int by_position = 0;
  EXPECT_EQ(f.s.get_array_parameter(f.call.get(), 0, &by_position, position, -1, -1), 0);
  EXPECT_EQ(by_position, 42);

  int shape = 0;
  EXPECT_EQ(f.s.get_array_dimensions(f.call.get(), 0, &shape), 0);
  EXPECT_EQ(shape, 1);
  // The count runs to the last used position, so it is one more than the position of "width".
  EXPECT_EQ(f.s.get_array_elements(f.call.get(), 0, 0), position + 1);
  f.integer(3);
  // For an argument that is not an array the shape is set to 0 as well, replacing the 1 left by
  // the call before.
  EXPECT_EQ(f.s.get_array_dimensions(f.call.get(), 1, &shape), ERROR_CONTEXT);
  EXPECT_EQ(shape, 0);

  int texts = table({{"a", "bc"}});
  variable(texts);
  // Two bytes hold one character and the terminator, so "bc" is cut to "b". The message counts
  // characters without the terminator, 1 here, while get_parameter's message for a plain text
  // buffer gives the buffer's size.
  char buffer[2] = "x";
  EXPECT_EQ(f.s.get_array_parameter(f.call.get(), 2, buffer, sizeof buffer, 0, 1, -1), SP_ERROR_TOO_LONG);
  EXPECT_STREQ(buffer, "b");
  EXPECT_EQ(f.extended(), "Parameter 3, maximum of 1 characters.");
  EXPECT_STREQ(f.s.get_array_parameter_as_astring(f.call.get(), 2, 0, 0, -1), "a");
  vp_axes_s axes{1, 0, -1};  // innermost first: column 1 of row 0
  EXPECT_STREQ(f.s.get_array_parameter_as_astring(f.call.get(), 2, &axes), "bc");
  // A failing element read leaves its code as the thread's last error.
  win_error::set_last(0);
  // The table has two axes and only the row is given, so no single element is named and the read
  // fails.
  EXPECT_EQ(f.s.get_array_parameter_as_astring(f.call.get(), 2, 0, -1, -1), nullptr);
  EXPECT_NE(win_error::get_last(), 0u);

  // Two misuses, each counted once: a text read from the QWORD array in slot 0, and an element
  // count of the plain integer in slot 1.
  box_counter boxes;
  EXPECT_EQ(f.s.get_array_parameter_as_astring(f.call.get(), 0, 0, -1, -1), nullptr);
  EXPECT_EQ(f.s.get_array_elements(f.call.get(), 1, 0), ERROR_CONDITION);
  EXPECT_EQ(boxes.count(), 2u);
}

TEST_F(ArrayArgs, CsvAndTextTables) {
  // The cells cover the quoting cases: a quote inside, plain text, a comma inside, and an empty
  // text.
  int entry = table({{"say \"hi\"", "abc"}, {"x,y", ""}});
  variable(entry);
  struct row {
    // As the rows show, with 0x2 only cells that need quotes get them, with 0x0 every cell does,
    // and 0x1 asks for a line of key names. Inner quotes are doubled, and the last row has no line
    // ending after it.
    uint32_t flags;
    bool csv;
    std::string expected;
  } rows[] = {
      {0x2, true, "\"say \"\"hi\"\"\",abc\r\n\"x,y\","},
      {0x0, true, "\"say \"\"hi\"\"\",\"abc\"\r\n\"x,y\",\"\""},
      {0x3, true, "\"say \"\"hi\"\"\",abc\r\n\"x,y\","},  // no key names: no header
      {0x4, false, "\xEF\xBB\xBFsay \"hi\"\tabc\r\nx,y\t"},
  };
  for (const row& r : rows) {
    xStringPool out;
    out.init_pool(256);
    int count_rows = 0, count_columns = 0;
    int result = r.csv ? f.s.get_parameter_as_csv_table(f.call.get(), 0, &out, &count_rows, &count_columns, r.flags)
                       : f.s.get_parameter_as_text_table(f.call.get(), 0, &out, &count_rows, &count_columns, r.flags);
    EXPECT_EQ(result, 0) << r.flags;
    EXPECT_EQ(pool_text(out), with_line_end(r.expected, line_end().c_str())) << r.flags;
    EXPECT_EQ(count_rows, 2);
    EXPECT_EQ(count_columns, 2);
  }
  // A new key takes the next column, which becomes part of the used table.
  ASSERT_EQ(pool.array_key_get_index(entry, 1, "Name"), 2);
  xStringPool out;
  out.init_pool(256);
  ASSERT_EQ(f.s.get_parameter_as_csv_table(f.call.get(), 0, &out, nullptr, nullptr, 0x3), 0);
  // The comparison is cut to 10 characters because the header's line ending may be one or two
  // characters long; either way it reaches into the first cell. The two unnamed columns leave
  // their header cells empty.
  EXPECT_EQ(pool_text(out).substr(0, 10), with_line_end(",,Name\r\n\"sa", line_end().c_str()).substr(0, 10));
}

TEST_F(ArrayArgs, PointerTableLeavesLeadingSlots) {
  std::vector<std::vector<const char*>> cells = {
      {"r0c0", "r0c1", "r0c2", "r0c3"}, {"r1c0", "r1c1", "r1c2", "r1c3"}, {"r2c0", "r2c1", "r2c2", "r2c3"}};
  variable(table(cells));
  mem_object out;
  int rows = 0, columns = 0;
  ASSERT_EQ(f.s.get_parameter_as_pointer_table(f.call.get(), 0, &out, &rows, &columns, 2), 0);
  EXPECT_EQ(rows, 3);
  EXPECT_EQ(columns, 4);
  // Each row has 2 free slots before its 4 cells, so 3 rows take 3 * 6 = 18 slots. Cell (r, c)
  // lies at r * 6 + 2 + c: r1c0 at 8 and r2c3 at 17.
  EXPECT_GE(out.acd.allocated, 18);
  auto** table = static_cast<char**>(out.get_pointer());
  EXPECT_STREQ(table[8], "r1c0");
  EXPECT_STREQ(table[17], "r2c3");

  box_counter boxes;
  // A mem_object that already holds a table is refused, so the missing argument in slot 5 is tried
  // with a fresh one to reach its own error.
  EXPECT_EQ(f.s.get_parameter_as_pointer_table(f.call.get(), 0, &out, &rows, &columns, 2), ERROR_PARAMETER | 3);
  mem_object fresh;
  EXPECT_EQ(f.s.get_parameter_as_pointer_table(f.call.get(), 5, &fresh, &rows, &columns, 0), ERROR_CONDITION);
  EXPECT_EQ(boxes.count(), 2u);
}

}  // namespace
