// RunScript: argument limits, file names relative to the caller's own
// source file, the child's result and the logs the caller keeps.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "FrameWork/Support/fn_general/tests/script_functions_array_fixture.h"

namespace {

std::string write_script(const std::string& name, const std::string& text) {
  std::string path = ::testing::TempDir() + name;
  FILE* out = std::fopen(path.c_str(), "wb");
  std::fputs(text.c_str(), out);
  std::fclose(out);
  return path;
}

TEST(ScriptRunScript, NamesArgumentsAndFailuresBeforeTheRun) {
  array_fixture f;
  f.astring("child.cx");  // relative, and the caller has no source file
  ASSERT_EQ(f.s.run_script(f.call.get()), 0);
  EXPECT_EQ(f.code(), 0x84000FEEu);
  EXPECT_EQ(f.last_error(), 0x84000FEEu);

  array_fixture many;
  many.astring("/tmp/child.cx").astring("main");
  for (int n = 0; n < 17; ++n) many.integer(n);
  EXPECT_EQ(many.s.run_script(many.call.get()), static_cast<int>(0x84000FF1u));

  array_fixture long_name;
  long_name.astring("/tmp/child.cx");
  long_name.astring(std::string(257, 'f'));
  EXPECT_EQ(long_name.s.run_script(long_name.call.get()), SP_ERROR_TOO_LONG);

  array_fixture missing;
  missing.astring(::testing::TempDir() + "no such child.cx");
  ASSERT_EQ(missing.s.run_script(missing.call.get()), 0);
  EXPECT_LT(missing.s.last_error_code, 0);
  EXPECT_EQ(missing.code(), static_cast<uint32_t>(missing.s.last_error_code));
}

TEST(ScriptRunScript, ChildResultArgumentsAndKeptLogs) {
  std::string child = write_script("run_script_child.cx",
                                   "int main(int n, string s) {\n"
                                   "  AddMessage(\"got %d %s\", n, s);\n"
                                   "  return n * 3;\n"
                                   "}\n");
  array_fixture f;
  f.astring(child).astring("main").integer(14).astring("words");
  ASSERT_EQ(f.s.run_script(f.call.get()), 0);
  EXPECT_EQ(f.result(), 42);
  EXPECT_EQ(f.last_error(), 0u);
  ASSERT_NE(f.s.functions.last_default_log, nullptr);
  ASSERT_NE(f.s.functions.last_error_log, nullptr);

  std::string failing = write_script("run_script_failing.cx",
                                     "int main() {\n"
                                     "  int zero;\n"
                                     "  return 1 / zero;\n"
                                     "}\n");
  f.again();
  f.astring(failing);
  ASSERT_EQ(f.s.run_script(f.call.get()), 0);
  EXPECT_LT(f.s.last_error_code, 0);
  EXPECT_EQ(f.code(), static_cast<uint32_t>(f.s.last_error_code));
  EXPECT_NE(f.s.functions.last_error_log, nullptr);
  std::remove(child.c_str());
  std::remove(failing.c_str());
}

}  // namespace
