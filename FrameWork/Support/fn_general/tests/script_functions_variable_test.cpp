// The variable functions of the scripts: pool export, strings without
// storage, storage addresses and sizes, wiping, and the working pool.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Support/fn_general/tests/script_functions_array_fixture.h"

namespace {

TEST(ScriptVariableExport, GlobalOrLocalPoolToAFile) {
  std::string path = ::testing::TempDir() + "export_pool.txt";
  struct row {
    std::string file;
    int mode;  // -1: not given
    bool locals;
    uint32_t result;
  } rows[] = {
      {path, -1, false, 0},
      {path + " \t", 1, false, 0},  // trailing white space is not part of the name
      {path, 0, false, 0},
      {path, 2, false, 0x87000000u},
      {path, 0x20001, true, 0},
      {path, 0x20001, false, 0x86000000u},  // no local function
  };
  for (const row& r : rows) {
    array_fixture f;
    f.string_variable("visible_name", "value text");
    variable_pool locals;
    locals.add_variable("local_only", 5);
    f.again();
    if (r.locals) f.call->result.local_pool = &locals;
    f.astring(r.file);
    if (r.mode != -1) f.integer(r.mode);
    std::remove(path.c_str());
    ASSERT_EQ(f.s.export_variable_pool(f.call.get()), 0) << r.mode;
    EXPECT_EQ(f.code(), r.result) << r.mode;
    EXPECT_EQ(f.last_error(), r.result) << r.mode;
    std::string written = array_fixture::read_file(path);
    if (r.result == 0 && (r.mode & 1)) {
      EXPECT_NE(written.find(r.locals ? "local_only" : "visible_name"), std::string::npos) << written;
      EXPECT_EQ(written.find(r.locals ? "visible_name" : "local_only"), std::string::npos) << written;
    } else if (r.result == 0) {
      EXPECT_EQ(written, "");
    }
  }
  std::remove(path.c_str());

  array_fixture blank;
  blank.astring("  \t");
  EXPECT_EQ(blank.s.export_variable_pool(blank.call.get()), SP_ERROR_MISSING);
  EXPECT_EQ(blank.extended(), "Parameter 1, expected ANSI data in string.");
}

TEST(ScriptVariableNullString, NeverGivenTextOrOutsideTheArray) {
  array_fixture f;
  f.variable("never", VP_TYPE_STRING);
  ASSERT_EQ(f.s.is_null_string(f.call.get()), 0);
  EXPECT_EQ(f.result(), 1);

  array_fixture given;
  given.string_variable("given", "");
  ASSERT_EQ(given.s.is_null_string(given.call.get()), 0);
  EXPECT_EQ(given.result(), 0);

  array_fixture list;
  int entry = list.shaped("list", VP_TYPE_STRING, {0});
  vp_subscript_s at{1, {}, 0, {1, 0, 0}};
  list.pool()->set_value(entry, &at, "x", 1);
  auto element = [&](int index) {
    list.again();
    list.with_subscripts(entry, {index});
    EXPECT_EQ(list.s.is_null_string(list.call.get()), 0);
    return list.result();
  };
  EXPECT_EQ(element(1), 0);
  EXPECT_EQ(element(0), 1);  // below the depth, never written
  EXPECT_EQ(element(7), 1);
  EXPECT_EQ(list.last_error(), 0x87000000u);
  EXPECT_EQ(list.last_text(), "Subscript out of range");

  array_fixture number;
  number.variable("n", VP_TYPE_INT);
  EXPECT_LT(number.s.is_null_string(number.call.get()), 0);
}

TEST(ScriptVariableStorage, AddressAndSizeOfVariablesAndArrays) {
  array_fixture f;
  int entry = f.shaped("grid", VP_TYPE_INT, {10});
  ASSERT_EQ(f.s.get_variable_size(f.call.get()), 0);
  EXPECT_EQ(f.result(), 40);
  f.again();
  f.pass_array(entry, nullptr);
  ASSERT_EQ(f.s.get_variable_pointer(f.call.get()), 0);
  EXPECT_EQ(reinterpret_cast<void*>(static_cast<uintptr_t>(f.call->result.integer_result)),
            f.pool()->get_array_item_pointer(entry, nullptr));

  array_fixture real;
  real.variable("r", VP_TYPE_FLOAT);
  ASSERT_EQ(real.s.get_variable_size(real.call.get()), 0);
  EXPECT_EQ(real.result(), 8);

  array_fixture value;
  value.integer(5);
  EXPECT_EQ(value.s.get_variable_pointer(value.call.get()), SP_ERROR_TYPE);
  EXPECT_EQ(value.extended(), "Parameter 1, expected variable as buffer.");

  // A string never given text has no storage to give out: reported, not failed.
  array_fixture empty;
  empty.variable("s", VP_TYPE_STRING);
  ASSERT_EQ(empty.s.get_variable_pointer(empty.call.get()), 0);
  EXPECT_EQ(empty.result(), 0);
  EXPECT_EQ(empty.last_error(), static_cast<uint32_t>(SP_ERROR_ADDRESS));
  EXPECT_EQ(empty.last_text(), "Unable to resolve pointer");
}

TEST(ScriptVariableSecureClear, StorageZeroedAndVariablesMarked) {
  array_fixture f;
  int text = f.string_variable("secret", "password123");
  vp_string_s before{};
  f.pool()->get_value(text, nullptr, &before);
  ASSERT_EQ(f.s.secure_clear(f.call.get()), 0);
  EXPECT_EQ(f.call->result.variables_changed, 1);
  const char* storage = f.pool()->get_string_pointer(before.offset);
  EXPECT_EQ(std::string(storage, static_cast<size_t>(before.allocated)), std::string(before.allocated, '\0'));
  char* now = nullptr;
  int length = -1;
  f.pool()->get_value(text, nullptr, &now, &length);
  EXPECT_EQ(length, 0);

  array_fixture number;
  int n = number.variable("n", VP_TYPE_INT);
  number.pool()->set_value(n, nullptr, int64_t(1234));
  ASSERT_EQ(number.s.secure_clear(number.call.get()), 0);
  int64_t value = -1;
  number.pool()->get_value(n, nullptr, &value);
  EXPECT_EQ(value, 0);

  array_fixture list;
  int entry = list.shaped("list", VP_TYPE_INT, {0});
  list.set(entry, {0}, 7);
  list.set(entry, {2}, 9);
  list.again();
  list.with_subscripts(entry, {2});
  ASSERT_EQ(list.s.secure_clear(list.call.get()), 0);
  vp_subscript_s at{1, {}, 0, {2, 0, 0}};
  list.pool()->get_value(entry, &at, &value);
  EXPECT_EQ(value, 0);
  at.index[0] = 0;
  list.pool()->get_value(entry, &at, &value);
  EXPECT_EQ(value, 7);  // only the element named
  list.again();
  list.pass_array(entry, nullptr);
  ASSERT_EQ(list.s.secure_clear(list.call.get()), 0);
  list.pool()->get_value(entry, &at, &value);
  EXPECT_EQ(value, 0);
}

TEST(ScriptVariableWorkingPool, SizesByModeAndRelease) {
  array_fixture f;
  std::string big(200000, 'x');
  f.astring(big);
  auto size = [&](int mode) {
    f.again();
    f.integer(mode);
    EXPECT_EQ(f.s.get_working_pool_size(f.call.get()), 0);
    return f.result();
  };
  int64_t allocated = size(0), used = size(1);
  EXPECT_GE(used, 200000);
  EXPECT_GE(allocated, used);
  EXPECT_EQ(size(2), size(0) - size(1));
  EXPECT_EQ(size(3), -1);

  // Grow the pool well past its use, then give the room back.
  f.s.working_pool()->pool_realloc(static_cast<int>(allocated) * 4);
  EXPECT_GT(size(0), allocated);
  f.again();
  ASSERT_EQ(f.s.release_working_pool_space(f.call.get()), 0);
  EXPECT_EQ(f.code(), 0u);
  used = size(1);
  int64_t after = size(0);
  EXPECT_GE(after, used);
  EXPECT_LE(after, used + 4094 + 4096);

  f.again();
  f.integer(1);
  EXPECT_EQ(f.s.release_working_pool_space(f.call.get()), SP_ERROR_EXTRA);
}

}  // namespace
