// System identification: names and ids against what the platform reports,
// account-name splitting, identifiers of local accounts, group membership.
#include "FrameWork/Support/core/sysman.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/accounts.h"

namespace {

std::string os_login() {
  std::string login;
  platform::user_of_id(platform::real_user_id(), &login, nullptr);
  return login;
}

std::string os_host() {
  std::string host;
  platform::host_name(&host);
  return host.substr(0, host.find('.'));
}

TEST(SysmanVersion, SplitsVersionTexts) {
  struct Case {
    const char* text;
    uint32_t major, minor, build, revision;
  } cases[] = {
      {"10.0.22621.2506", 10, 0, 22621, 2506},
      {"6.8.0-45-generic", 6, 8, 0, 45},
      {"5.15.153.1-microsoft-standard-WSL2", 5, 15, 153, 1},
      {"6.1", 6, 1, 0, 0},
      {"", 0, 0, 0, 0},
      {"99999999999.1", 0xFFFFFFFFu, 1, 0, 0},
  };
  for (const Case& c : cases) {
    uint32_t v[4] = {7, 7, 7, 7};
    sysman::split_version_text(c.text, &v[0], &v[1], &v[2], &v[3]);
    EXPECT_EQ(c.major, v[0]) << c.text;
    EXPECT_EQ(c.minor, v[1]) << c.text;
    EXPECT_EQ(c.build, v[2]) << c.text;
    EXPECT_EQ(c.revision, v[3]) << c.text;
  }
  uint32_t major = 0;
  sysman::split_version_text(nullptr, &major, nullptr, nullptr, nullptr);
  EXPECT_EQ(0u, major);
}

TEST(SysmanVersion, KernelVersionAndWindowsClass) {
  std::string release;
  ASSERT_TRUE(platform::kernel_release(nullptr, &release, nullptr));
  uint32_t major = 0, minor = 0;
  EXPECT_EQ(0, sysman::get_kernel32_version(&major, &minor, nullptr, nullptr));
  EXPECT_EQ(release.substr(0, release.find('.')), std::to_string(major));

  dll_control_s* record = new dll_control_s();
  record->win_major = 3;
  EXPECT_EQ(0, support::get_os_version(record));
  EXPECT_GT(record->win_major, 8);
  delete record;
  EXPECT_EQ(ERROR_PARAMETER, support::get_os_version(nullptr));
}

TEST(SysmanNames, UserNamesMatchThePlatform) {
  char name[256], domain[256], display[256];
  EXPECT_EQ(0, sysman::get_user_name_basic(name));
  EXPECT_EQ(os_login(), name);
  EXPECT_EQ(0, sysman::get_user_name_basic(nullptr));

  // Only the name wanted: the basic form.
  std::memset(name, 'x', sizeof name);
  EXPECT_EQ(0, sysman::get_user_name(name, nullptr, nullptr));
  EXPECT_EQ(os_login(), name);

  std::string gecos;
  platform::user_of_id(platform::real_user_id(), nullptr, &gecos);
  EXPECT_EQ(0, sysman::get_user_name(name, domain, display));
  EXPECT_EQ(os_login(), name);
  EXPECT_EQ(os_host(), domain);
  EXPECT_EQ(gecos.substr(0, 255), display);
  EXPECT_EQ(std::string::npos, std::string(display).find(','));
  EXPECT_EQ(0, sysman::get_user_name(nullptr, domain, nullptr));
  EXPECT_EQ(os_host(), domain);
}

// The own account is looked up once and kept; others are looked up on each
// call, so a name asked for another account is that account's, never the
// kept one.
TEST(SysmanNames, EachAccountIsAnsweredForItsOwnIdentifier) {
  const uint32_t own = platform::real_user_id();
  for (uint32_t uid : {own, 0u, 65534u, own, 0u}) {
    std::string name;
    if (!platform::user_of_id(uid, &name, nullptr)) continue;  // no such account here
    uint32_t back = 0xFFFFFFFFu;
    ASSERT_TRUE(platform::user_id_of_name(name.c_str(), &back)) << uid << " " << name;
    EXPECT_EQ(back, uid) << name;
  }
  EXPECT_EQ(os_login(), os_login());
  EXPECT_FALSE(platform::user_of_id(0x7FFFFFF0u, nullptr, nullptr));
}

TEST(SysmanNames, SplitsAccountTexts) {
  struct Case {
    const char* account;
    const char* name;
    const char* domain;
  } cases[] = {
      {"OFFICE\\clerk", "clerk", "OFFICE"},
      {"clerk", "clerk", ""},
      {"A\\B\\c", "B\\c", "A"},
      {"\\clerk", "clerk", ""},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    char name[256] = "old", domain[256] = "old";
    sysman::split_account_name(c.account, name, domain);
    EXPECT_STREQ(c.name, name) << c.account;
    EXPECT_STREQ(c.domain, domain) << c.account;
  }
  std::string long_name(600, 'n');
  char name[256], domain[256];
  sysman::split_account_name(("D\\" + long_name).c_str(), name, domain);
  EXPECT_EQ(255u, std::strlen(name));
}

TEST(SysmanNames, ComputerNamesMatchThePlatform) {
  char name[256], dns_domain[256], dns_name[256];
  EXPECT_EQ(0, sysman::get_computer_name_basic(name));
  EXPECT_EQ(os_host(), name);
  EXPECT_EQ(0, sysman::get_computer_name(name, dns_domain, dns_name));
  EXPECT_EQ(os_host(), name);
  std::string full;
  ASSERT_TRUE(platform::host_dns_name(&full));
  EXPECT_EQ(full, dns_name);
  // The domain is what follows the host's own name in its DNS name.
  std::string expected_domain = full.find('.') == std::string::npos ? "" : full.substr(full.find('.') + 1);
  EXPECT_EQ(expected_domain, dns_domain);
}

TEST(SysmanElevation, AnswersFromTheEffectiveUser) {
  int root = platform::effective_user_id() == 0 ? 1 : 0;
  EXPECT_EQ(root, sysman::is_elevated());
  EXPECT_EQ(root, sysman::is_administrator());
  EXPECT_EQ(0, sysman::runelevated(nullptr, "/bin/true", nullptr, nullptr, 0));
  EXPECT_EQ(nullptr, sysman::getelevatedprocess(nullptr, "/bin/true", nullptr, nullptr, 0));
}

TEST(SysmanAccounts, IdentifiersOfLocalAccounts) {
  char sid[256], full[512];
  std::string login = os_login();
  ASSERT_EQ(0, sysman::name_to_sid(login.c_str(), sid, full));
  EXPECT_EQ("S-1-22-1-" + std::to_string(platform::real_user_id()), sid);
  EXPECT_EQ(os_host() + "\\" + login, full);

  char back[512];
  ASSERT_EQ(0, sysman::sid_to_name(sid, back));
  EXPECT_EQ(os_host() + "\\" + login, back);

  // A name that is a user and a group names the user; groups have their own
  // kind ("root" is user 0 and group 0 on every system).
  ASSERT_EQ(0, sysman::name_to_sid("root", sid, nullptr));
  EXPECT_STREQ("S-1-22-1-0", sid);
  ASSERT_EQ(0, sysman::sid_to_name("S-1-22-2-0", back));
  EXPECT_EQ(os_host() + "\\root", back);
  for (const char* group : {"tty", "disk", "adm", "nogroup"}) {
    uint32_t gid = 0;
    if (platform::user_id_of_name(group, nullptr) || !platform::group_id_of_name(group, &gid)) continue;
    ASSERT_EQ(0, sysman::name_to_sid(group, sid, nullptr));
    EXPECT_EQ("S-1-22-2-" + std::to_string(gid), sid);
    break;
  }

  // The computer's own domain is accepted, another is not.
  EXPECT_EQ(0, sysman::name_to_sid((os_host() + "\\" + login).c_str(), sid, nullptr));
  EXPECT_EQ(ERROR_EOD, GetErrorClass(sysman::name_to_sid(("NOT-" + os_host() + "\\" + login).c_str(), sid, full)));
  EXPECT_STREQ("", sid);
  EXPECT_STREQ("", full);
}

TEST(SysmanAccounts, UnknownAndMalformedIdentifiers) {
  char sid[256] = "old", full[512] = "old";
  EXPECT_EQ(ERROR_EOD, GetErrorClass(sysman::name_to_sid("no-such-account-qv", sid, full)));
  EXPECT_STREQ("", sid);
  EXPECT_STREQ("", full);
  EXPECT_EQ(ERROR_OVERFLOW, sysman::name_to_sid(std::string(512, 'a').c_str(), sid, full));

  const char* malformed[] = {"", "S-1-", "S-1-22-1-", "X-1-22-1-0", "S-1-22-1-0x", "S-1-22--1", nullptr};
  for (const char* text : malformed)
    EXPECT_EQ(ERROR_WINDOWS_API | 1337, sysman::sid_to_name(text, full)) << (text ? text : "(null)");
  // Well-formed but naming nobody here.
  EXPECT_EQ(ERROR_EOD | 1332, sysman::sid_to_name("S-1-5-21-1-2-3-500", full));
  EXPECT_EQ(ERROR_EOD | 1332, sysman::sid_to_name("S-1-22-1-4294967290", full));
}

TEST(SysmanAccounts, GroupMembership) {
  std::string group;
  ASSERT_TRUE(platform::group_of_id(0, &group));  // root's group
  int expected = platform::caller_in_group(0) ? 1 : 0;
  EXPECT_EQ(expected, sysman::is_user_in_group(group.c_str(), nullptr, nullptr));
  // An empty user tests the caller, even with a password.
  EXPECT_EQ(expected, sysman::is_user_in_group(group.c_str(), "", "secret"));
  EXPECT_EQ(expected, sysman::is_user_in_group(group.c_str(), "someone", nullptr));
  // A password log-on is refused plainly.
  EXPECT_EQ(ERROR_WINDOWS_API | 50, sysman::is_user_in_group(group.c_str(), "someone", "secret"));
  EXPECT_EQ(ERROR_WINDOWS_API | 1332, sysman::is_user_in_group("no-such-group-qv", nullptr, nullptr));
  EXPECT_EQ(ERROR_OVERFLOW, sysman::is_user_in_group(std::string(600, 'g').c_str(), nullptr, nullptr));
  EXPECT_EQ(ERROR_WINDOWS_API | 87, sysman::is_user_in_group(nullptr, nullptr, nullptr));
}

}  // namespace
