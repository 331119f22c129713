// The system and user functions of group 2, compared with what the system's
// own tools say: hostname, dnsdomainname, id, getent and env.
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/sysman.h"
#include "FrameWork/Support/fn_general/tests/script_functions_fixture.h"
#include "FrameWork/Support/script/script_call.h"

namespace {

// The command's standard output with its last line end cut.
std::string command_output(const char* command) {
  std::string text;
  FILE* pipe = popen(command, "r");
  if (pipe == nullptr) return text;
  char block[4096];
  size_t got;
  while ((got = std::fread(block, 1, sizeof block, pipe)) > 0) text.append(block, got);
  pclose(pipe);
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

std::string field(const std::string& line, int index, char delimiter) {
  size_t start = 0;
  for (int i = 0; i < index; ++i) {
    start = line.find(delimiter, start);
    if (start == std::string::npos) return "";
    ++start;
  }
  return line.substr(start, line.find(delimiter, start) - start);
}

class SystemFunctions : public functions_test {
 public:
  // Runs the handler with a mode and gives its text.
  // A fresh call record and no last error, as the engine gives each call.
  functions_test& fresh() {
    s.last_error_code = 0;
    return start();
  }
  std::string with_mode(handler h, int mode) {
    fresh().integer(mode);
    EXPECT_EQ(run(h), 0);
    return text();
  }
};

TEST_F(SystemFunctions, ComputerNamesByMode) {
  std::string full = command_output("hostname -f");
  std::string domain = command_output("dnsdomainname");
  EXPECT_EQ(with_mode(&script::get_computer_name, 0), command_output("hostname -s"));
  EXPECT_EQ(with_mode(&script::get_computer_name, 1), domain);
  EXPECT_EQ(with_mode(&script::get_computer_name, 2), full);
  fresh();
  EXPECT_EQ(run(&script::get_computer_name), 0);
  EXPECT_EQ(text(), command_output("hostname -s")) << "no mode is mode 0";
}

TEST_F(SystemFunctions, UserNamesByMode) {
  std::string login = command_output("id -un");
  std::string entry = command_output(("getent passwd " + login).c_str());
  std::string gecos = field(entry, 4, ':');
  EXPECT_EQ(with_mode(&script::get_user_name, 0), login);
  EXPECT_EQ(with_mode(&script::get_user_name, 1), command_output("hostname -s"));
  EXPECT_EQ(with_mode(&script::get_user_name, 2), gecos.substr(0, gecos.find(',')));
}

TEST_F(SystemFunctions, BadModesAndParameters) {
  for (handler h : {&script::get_computer_name, &script::get_user_name}) {
    for (int mode : {3, -1}) {
      fresh().integer(mode);
      EXPECT_EQ(run(h), 0) << "a mode out of range does not fail the call";
      EXPECT_EQ(text(), "");
      EXPECT_EQ(last_error(), 0x87000000u);
    }
    // A mode of the wrong type is not taken and is then one too many.
    fresh().astring("2");
    EXPECT_EQ(run(h), SP_ERROR_EXTRA);
    EXPECT_STREQ(s.extended_error_text, "Parameter 1, must be compatible integer (int).");
    fresh().integer(0).integer(1);
    EXPECT_EQ(run(h), SP_ERROR_EXTRA);
  }
}

TEST_F(SystemFunctions, SystemReportAndItsFirstLine) {
  fresh();
  ASSERT_EQ(run(&script::get_system_information), 0);
  std::string report = text();
  fresh();
  ASSERT_EQ(run(&script::get_operating_system_name), 0);
  std::string name = text();
  ASSERT_FALSE(name.empty());
  EXPECT_EQ(name.find('\r'), std::string::npos);
  EXPECT_EQ(report.compare(0, name.size() + 2, name + "\r\n"), 0);
  EXPECT_NE(name.find(command_output("uname -r")), std::string::npos);
  fresh().integer(1);
  EXPECT_EQ(run(&script::get_system_information), SP_ERROR_EXTRA);
}

TEST_F(SystemFunctions, FixedAnswers) {
  std::string machine = command_output("uname -m");
  support::get_os_version(support::app());  // as the program's start does
  fresh();
  ASSERT_EQ(run(&script::get_platform_type), 0);
  if (machine == "x86_64") { EXPECT_EQ(text(), "x64"); }
  struct Case {
    handler h;
    int64_t expected;
  } cases[] = {
      {&script::is_windows_64_bit, 1},
      {&script::get_operating_system_version, sysman::SYSMAN_WINDOWS_CLASS},
      {&script::is_process_administrator, command_output("id -u") == "0" ? 1 : 0},
      {&script::is_process_elevated, command_output("id -u") == "0" ? 1 : 0},
  };
  for (const Case& c : cases) {
    fresh();
    ASSERT_EQ(run(c.h), 0);
    EXPECT_EQ(number(), c.expected);
  }
}

TEST_F(SystemFunctions, TranslatedErrors) {
  struct Case {
    int code;
    const char* text;
  } cases[] = {
      {0, "Unknown error (code 0)"},
      {static_cast<int>(0x83000000u), "Operation resulted in an overflow"},
      {12345, "Windows code 12345"},
  };
  for (const Case& c : cases) {
    fresh().integer(c.code);
    ASSERT_EQ(run(&script::translate_windows_error), 0);
    EXPECT_EQ(text(), c.text) << c.code;
  }
  fresh().integer(2);
  ASSERT_EQ(run(&script::translate_windows_error), 0);
  EXPECT_NE(text().find("(code 2)"), std::string::npos);
  fresh();
  EXPECT_EQ(run(&script::translate_windows_error), SP_ERROR_MISSING);
}

TEST_F(SystemFunctions, OwnGroupsAndAStrangersGroup) {
  std::string groups = command_output("id -Gn");
  std::string first = field(groups, 0, ' ');
  // Every group that id lists is the caller's own, with or without a
  // password given for an empty user name.
  for (size_t at = 0; at < groups.size();) {
    size_t end = groups.find(' ', at);
    if (end == std::string::npos) end = groups.size();
    fresh().astring(groups.substr(at, end - at));
    ASSERT_EQ(run(&script::is_user_in_group), 0);
    EXPECT_EQ(number(), 1) << groups.substr(at, end - at);
    at = end + 1;
  }
  fresh().astring(first).astring("").astring("secret");
  ASSERT_EQ(run(&script::is_user_in_group), 0);
  EXPECT_EQ(number(), 1);
  EXPECT_EQ(last_error(), 0u);
  // A group the caller is not in, when the system has one.
  std::string all = command_output("getent group | cut -d: -f1");
  std::set<std::string> mine;
  for (size_t at = 0; at <= groups.size();) {
    size_t end = groups.find(' ', at);
    if (end == std::string::npos) end = groups.size();
    mine.insert(groups.substr(at, end - at));
    at = end + 1;
  }
  for (size_t at = 0; at < all.size();) {
    size_t end = all.find('\n', at);
    if (end == std::string::npos) end = all.size();
    std::string group = all.substr(at, end - at);
    at = end + 1;
    if (mine.count(group)) continue;
    fresh().astring(group);
    ASSERT_EQ(run(&script::is_user_in_group), 0);
    EXPECT_EQ(number(), 0) << group;
    break;
  }
  // No such group, a password log-on, a group of the wrong type.
  fresh().astring("no-such-group-xq");
  ASSERT_EQ(run(&script::is_user_in_group), 0);
  EXPECT_EQ(number(), 0);
  EXPECT_EQ(last_error() & 0xFF000000u, 0xC5000000u);
  fresh().astring(first).astring("someone").astring("secret");
  ASSERT_EQ(run(&script::is_user_in_group), 0);
  EXPECT_EQ(last_error(), 0xC5000032u) << "password log-ons are not supported";
  fresh().integer(1);
  EXPECT_EQ(run(&script::is_user_in_group), SP_ERROR_TYPE);
  EXPECT_STREQ(s.extended_error_text, "Parameter 1, must be compatible 8-bit (ANSI) string.");
  fresh().astring(first).astring(std::string(4096, 'u'));
  EXPECT_EQ(run(&script::is_user_in_group), SP_ERROR_TOO_LONG);
}

TEST_F(SystemFunctions, SecurityIdentifiersRoundTrip) {
  std::string login = command_output("id -un");
  std::string host = command_output("hostname -s");
  std::string uid = command_output("id -u");
  std::string group = field(command_output("id -Gn"), 0, ' ');
  std::string gid = field(command_output("id -G"), 0, ' ');
  struct Case {
    std::string name, sid;
  } cases[] = {{login, "S-1-22-1-" + uid}, {group, "S-1-22-2-" + gid}, {host + "\\" + login, "S-1-22-1-" + uid}};
  for (const Case& c : cases) {
    if (c.name == group && group == login) continue;  // a user's own group shares the name
    fresh().astring(c.name);
    ASSERT_EQ(run(&script::get_sid_for_name), 0);
    EXPECT_EQ(text(), c.sid) << c.name;
    fresh().astring(c.sid);
    ASSERT_EQ(run(&script::get_name_for_sid), 0);
    EXPECT_EQ(text(), host + "\\" + field(c.name, c.name.find('\\') == std::string::npos ? 0 : 1, '\\'));
  }
  struct Failure {
    handler h;
    const char* text;
    uint32_t error;
  } failures[] = {
      {&script::get_sid_for_name, "no-such-account-xq", 0x81000000u | 1332},
      {&script::get_name_for_sid, "not a sid", 0xC5000000u | 1337},
      {&script::get_name_for_sid, "S-1-22-1-4000000000", 0x81000000u | 1332},
  };
  for (const Failure& f : failures) {
    fresh().astring(f.text);
    ASSERT_EQ(run(f.h), 0);
    EXPECT_EQ(text(), "");
    EXPECT_EQ(last_error(), f.error) << f.text;
  }
}

TEST_F(SystemFunctions, EnvironmentAsRows) {
  setenv("CADREL_ENV_EQUALS", "a=b", 1);
  setenv("CADREL_ENV_EMPTY", "", 1);
  fresh();
  ASSERT_EQ(run(&script::get_environment_strings), 0);
  std::string table = cluster();
  for (size_t at; (at = table.find('\r')) != std::string::npos;) table.erase(at, 1);
  unsetenv("CADREL_ENV_EQUALS");
  unsetenv("CADREL_ENV_EMPTY");
  EXPECT_NE(table.find("Name:\"CADREL_ENV_EQUALS\",Value:\"a=b\""), std::string::npos) << table.substr(0, 300);
  EXPECT_NE(table.find("Name:\"CADREL_ENV_EMPTY\",Value:\"\""), std::string::npos);
  // The same names as env lists (the shell adds PWD and may reorder them).
  std::string listed = command_output("env -0 | tr '\\0' '\\n' | cut -d= -f1 | sort");
  std::string names;
  for (size_t at = 0; (at = table.find("Name:\"", at)) != std::string::npos; at += 6)
    names += table.substr(at + 6, table.find('"', at + 6) - at - 6) + "\n";
  auto without_pwd = [](std::string text) {
    std::set<std::string> kept;
    for (size_t at = 0; at < text.size();) {
      size_t end = text.find('\n', at);
      if (end == std::string::npos) end = text.size();
      std::string line = text.substr(at, end - at);
      if (line != "PWD" && line.rfind("CADREL_ENV_", 0) != 0) kept.insert(line);
      at = end + 1;
    }
    return kept;
  };
  EXPECT_EQ(without_pwd(names), without_pwd(listed));
}

}  // namespace
