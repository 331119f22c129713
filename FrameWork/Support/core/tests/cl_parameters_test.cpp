// Command lines: the leading item, switches with quoted and empty values,
// malformed pieces, the 256-switch limit and the Linux '/' rule.
#include "FrameWork/Support/core/cl_parameters.h"

#include <gtest/gtest.h>

#include <new>
#include <string>

#include "FrameWork/Support/core/result_codes.h"

namespace {

// "first|name=value|name|..." with "(null)" for null pointers: one line
// sums up a parse.
std::string summary(const cl_parameters& cl) {
  std::string out = cl.first ? cl.first : "(null)";
  for (const auto& e : cl.entries) {
    if (!e.name) break;
    out += "|";
    out += e.name;
    if (e.value) out += "=" + std::string(e.value);
  }
  return out;
}

}  // namespace

TEST(ClParameters, SplitsCommandLines) {
  struct Case {
    const char* line;
    int result;
    int error_position;
    const char* parsed;
  } cases[] = {
      {"prog.cx /log:out.txt -trace", 0, -1, "prog.cx|log=out.txt|trace"},
      {"\"my file.cx\" /o:'a b'", 0, -1, "my file.cx|o=a b"},
      {"/x: /y", 0, -1, "(null)|x=|y"},
      {"run stray /a", ERROR_SOFT, 4, "run|a"},
      {"a b-c", ERROR_SOFT, 2, "a|c"},
      {"  \t-a:\"x y\" -b:'q\"' -c:", 0, -1, "(null)|a=x y|b=q\"|c="},
      {"p -v:\"unterminated value", 0, -1, "p|v=unterminated value"},
      {"'only quote", 0, -1, "only quote"},
      {"p - /ok", ERROR_SOFT, 3, "p|ok"},  // a dash alone is not stored
      {"p /:v", ERROR_SOFT, 3, "p"},
      {"p -a:'x'tail -b", ERROR_SOFT, 8, "p|a=x|b"},
      {"\x01p\x02 -a", 0, -1, "\x01p\x02|a"},  // control bytes belong to words
  };
  for (const auto& c : cases) {
    cl_parameters cl;
    EXPECT_EQ(cl.load_parameters(c.line), c.result) << c.line;
    EXPECT_EQ(cl.get_error_position(), c.error_position) << c.line;
    EXPECT_EQ(summary(cl), c.parsed) << c.line;
  }
}

TEST(ClParameters, SlashStartsASwitchOnlyWhenItsNameHoldsNoSlash) {
  struct Case {
    const char* line;
    int result;
    const char* parsed;
  } cases[] = {
      {"/log:x.txt", 0, "(null)|log=x.txt"},
      {"/usr/bin/x", 0, "/usr/bin/x"},         // a path as the leading item
      {"/?", 0, "(null)|?"},
      {"/a/b:c", 0, "/a/b:c"},                   // the name "a/b" holds a slash
      {"/log:/var/log/x.txt", 0, "(null)|log=/var/log/x.txt"},  // slashes in a value are fine
      {"/usr/bin/x /v", 0, "/usr/bin/x|v"},
      {"prog /home/me/in.txt /v", ERROR_SOFT, "prog|v"},  // a later path is not a switch
      {"prog dir/sub/f /v", ERROR_SOFT, "prog|v"},        // '/' inside a word starts nothing
      {"//x", 0, "//x"},
      {"/", ERROR_SOFT, "(null)"},
  };
  for (const auto& c : cases) {
    cl_parameters cl;
    EXPECT_EQ(cl.load_parameters(c.line), c.result) << c.line;
    EXPECT_EQ(summary(cl), c.parsed) << c.line;
  }
}

TEST(ClParameters, LooksUpSwitchesWithoutCase) {
  cl_parameters cl;
  ASSERT_EQ(cl.load_parameters("prog.cx /log:out.txt -trace -D:1 -d:2"), 0);
  ASSERT_NE(cl.get_parameter_value("LOG"), nullptr);
  EXPECT_STREQ(cl.get_parameter_value("LOG"), "out.txt");
  EXPECT_EQ(cl.find_parameter("trace", 0), 1);
  EXPECT_EQ(cl.get_parameter_value("trace"), nullptr);
  EXPECT_EQ(cl.get_parameter_value("missing"), nullptr);
  EXPECT_EQ(cl.find_parameter("d", 0), 2);
  EXPECT_EQ(cl.find_parameter("d", 3), 3);
  EXPECT_EQ(cl.find_parameter("d", 4), ERROR_EOD);
  EXPECT_EQ(cl.entries[2].position, 29);
}

TEST(ClParameters, KeepsAtMost256Switches) {
  std::string line = "p";
  for (int i = 0; i < 257; ++i) line += " -s" + std::to_string(i);
  cl_parameters cl;
  EXPECT_EQ(cl.load_parameters(line.c_str()), ERROR_SOFT);
  EXPECT_STREQ(cl.entries[255].name, "s255");
  EXPECT_EQ(cl.find_parameter("s256", 0), ERROR_EOD);
  EXPECT_EQ(cl.get_error_position(), static_cast<int>(line.rfind("s256")));
  // A full table reloaded with one switch keeps none of the others.
  ASSERT_EQ(cl.load_parameters("-x"), 0);
  EXPECT_STREQ(cl.entries[0].name, "x");
  for (int i = 1; i < cl_parameters::MAX_ENTRIES; ++i) {
    EXPECT_EQ(cl.entries[i].name, nullptr) << i;
    EXPECT_EQ(cl.entries[i].value, nullptr) << i;
    EXPECT_EQ(cl.entries[i].position, 0) << i;
  }
  EXPECT_EQ(cl.find_parameter("s255", 0), ERROR_EOD);
}

TEST(ClParameters, ReloadAndResetForgetTheEarlierLine) {
  cl_parameters cl;
  EXPECT_EQ(cl.load_parameters(nullptr), 0);
  EXPECT_EQ(cl.load_parameters(""), 0);
  EXPECT_EQ(cl.line, nullptr);
  ASSERT_EQ(cl.load_parameters("first -a -b -c stray"), ERROR_SOFT);
  ASSERT_EQ(cl.load_parameters("-x"), 0);
  EXPECT_EQ(summary(cl), "(null)|x");
  EXPECT_EQ(cl.find_parameter("b", 0), ERROR_EOD);
  EXPECT_EQ(cl.get_error_position(), -1);
  EXPECT_EQ(cl.reset_class(), 0);
  EXPECT_EQ(cl.find_parameter("x", 0), ERROR_EOD);
  EXPECT_EQ(cl.line, nullptr);
}

TEST(ClParameters, SelfCheckFailsOnADeadObject) {
  alignas(cl_parameters) unsigned char storage[sizeof(cl_parameters)];
  auto* cl = new (storage) cl_parameters;
  EXPECT_EQ(cl->object_size, 6208u);
  EXPECT_EQ(cl_parameters::is_valid_class(cl), 1);
  cl->load_parameters("a -b");
  cl->~cl_parameters();
  EXPECT_EQ(cl_parameters::is_valid_class(reinterpret_cast<cl_parameters*>(storage)), 0);
  EXPECT_EQ(cl_parameters::is_valid_class(nullptr), 0);
}
