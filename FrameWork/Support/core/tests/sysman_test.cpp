// System identification: names and ids against what the platform reports,
// account-name splitting, identifiers of local accounts, group membership.
#include "FrameWork/Support/core/sysman.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/accounts.h"

namespace {

// Checks what the system calls report about version, user, computer and accounts by asking the
// platform layer the same question and comparing the two answers. os_login and os_host supply the
// expected texts, so the tests need no fixed machine or user names. Work on plain text, such as
// versions, account names, the service configuration and account-file entries, runs from tables of
// inputs and results instead. Several tests put old text into the output buffers first, which
// shows up a call that leaves them untouched. The tests share no data of their own and need no
// order among themselves.
std::string os_login() {
  std::string login;
  platform::user_of_id(platform::real_user_id(), &login, nullptr);
  return login;
}

// The host's own name ends at the first dot. Without a dot, find gives npos and substr keeps the
// whole name.
std::string os_host() {
  std::string host;
  platform::host_name(&host);
  return host.substr(0, host.find('.'));
}

// Digits form the parts and any other text only separates them: in "6.8.0-45-generic" the 45 after
// the dash becomes the revision. Once four parts are filled the rest is ignored, so the 2 of
// "WSL2" has no effect. A part too big for 32 bits stops at 0xFFFFFFFF; wrapped, 99999999999 would
// come out as 1215752191.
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
    // Starting at 7 proves that a missing part is written as 0: "6.1" must turn the last two
    // sevens into zeros.
    uint32_t v[4] = {7, 7, 7, 7};
    sysman::split_version_text(c.text, &v[0], &v[1], &v[2], &v[3]);
    EXPECT_EQ(c.major, v[0]) << c.text;
    EXPECT_EQ(c.minor, v[1]) << c.text;
    EXPECT_EQ(c.build, v[2]) << c.text;
    EXPECT_EQ(c.revision, v[3]) << c.text;
  }
  uint32_t major = 0;
  // Null is accepted for the text and for each output the caller does not want.
  sysman::split_version_text(nullptr, &major, nullptr, nullptr, nullptr);
  EXPECT_EQ(0u, major);
}

TEST(SysmanVersion, KernelVersionAndWindowsClass) {
  std::string release;
  ASSERT_TRUE(platform::kernel_release(nullptr, &release, nullptr));
  uint32_t major = 0, minor = 0;
  EXPECT_EQ(0, sysman::get_kernel32_version(&major, &minor, nullptr, nullptr));
  // Only the major number is compared, as the text before the first dot of the release:
  // "6.8.0-45-generic" gives "6".
  EXPECT_EQ(release.substr(0, release.find('.')), std::to_string(major));

  dll_control_s* record = new dll_control_s();
  // The preset 3 lies below the limit tested afterwards, so the check passes only when the call
  // has replaced it.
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
  // The buffer now holds 256 times 'x' and no terminator, so the comparison works only if the call
  // writes the terminator too.
  EXPECT_EQ(0, sysman::get_user_name(name, nullptr, nullptr));
  EXPECT_EQ(os_login(), name);

  std::string gecos;
  platform::user_of_id(platform::real_user_id(), nullptr, &gecos);
  EXPECT_EQ(0, sysman::get_user_name(name, domain, display));
  EXPECT_EQ(os_login(), name);
  EXPECT_EQ(os_host(), domain);
  // The display buffer has 256 bytes, one of them for the terminator, so a longer text is expected
  // cut to 255 characters.
  EXPECT_EQ(gecos.substr(0, 255), display);
  // With the comparison before it, this holds only when user_of_id gives the text without a comma
  // in that range. account_in_passwd_text, tested further down, hands over the field raw, commas
  // included.
  EXPECT_EQ(std::string::npos, std::string(display).find(','));
  EXPECT_EQ(0, sysman::get_user_name(nullptr, domain, nullptr));
  EXPECT_EQ(os_host(), domain);
}

// The own account is looked up once and kept; others are looked up on each
// call, so a name asked for another account is that account's, never the
// kept one.
TEST(SysmanNames, EachAccountIsAnsweredForItsOwnIdentifier) {
  const uint32_t own = platform::real_user_id();
  // The own id and 0 come round a second time after other accounts were asked for, so an answer
  // kept from one account and given for another fails the comparison below.
  for (uint32_t uid : {own, 0u, 65534u, own, 0u}) {
    std::string name;
    if (!platform::user_of_id(uid, &name, nullptr)) continue;  // no such account here
    // The way back from name to id is compared, not the name itself, since several names may share
    // one id. The preset differs from the ids in the list, so an output left unset cannot pass.
    uint32_t back = 0xFFFFFFFFu;
    ASSERT_TRUE(platform::user_id_of_name(name.c_str(), &back)) << uid << " " << name;
    EXPECT_EQ(back, uid) << name;
  }
  EXPECT_EQ(os_login(), os_login());
  EXPECT_FALSE(platform::user_of_id(0x7FFFFFF0u, nullptr, nullptr));
}

// The first backslash divides the text, so "A\B\c" gives domain "A" and name "B\c". Without a
// backslash everything is the name, and the domain is emptied instead of keeping its old text.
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
  // 600 characters meet a buffer of 256: the name is cut to 255 and terminated, with no overflow
  // into what follows.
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

// Both questions have the same answer here, 1 for effective user 0 and otherwise 0. The two calls
// that would start a program give 0 and null whoever runs the test.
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
  // A user's identifier is the prefix "S-1-22-1-" followed by the user id, so id 1000 gives
  // "S-1-22-1-1000". Groups use "S-1-22-2-" with the group id.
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
    // A name that also belongs to a user would yield the user's identifier and fail the group
    // comparison, so it is passed over. The first group that qualifies is enough.
    if (platform::user_id_of_name(group, nullptr) || !platform::group_id_of_name(group, &gid)) continue;
    ASSERT_EQ(0, sysman::name_to_sid(group, sid, nullptr));
    EXPECT_EQ("S-1-22-2-" + std::to_string(gid), sid);
    break;
  }

  // The computer's own domain is accepted, another is not.
  EXPECT_EQ(0, sysman::name_to_sid((os_host() + "\\" + login).c_str(), sid, nullptr));
  // Both buffers still hold results of earlier successful calls, so the two checks that follow
  // show that a failure empties them. GetErrorClass drops the detail number, leaving the class to
  // compare.
  EXPECT_EQ(ERROR_EOD, GetErrorClass(sysman::name_to_sid(("NOT-" + os_host() + "\\" + login).c_str(), sid, full)));
  EXPECT_STREQ("", sid);
  EXPECT_STREQ("", full);
}

TEST(SysmanAccounts, UnknownAndMalformedIdentifiers) {
  char sid[256] = "old", full[512] = "old";
  EXPECT_EQ(ERROR_EOD, GetErrorClass(sysman::name_to_sid("no-such-account-qv", sid, full)));
  EXPECT_STREQ("", sid);
  EXPECT_STREQ("", full);
  // A name too long for the call is reported as an overflow, distinct from the ERROR_EOD class of
  // a name that is merely unknown.
  EXPECT_EQ(ERROR_OVERFLOW, sysman::name_to_sid(std::string(512, 'a').c_str(), sid, full));

  const char* malformed[] = {"", "S-1-", "S-1-22-1-", "X-1-22-1-0", "S-1-22-1-0x", "S-1-22--1", nullptr};
  // Text that does not parse as an identifier gives 1337, including a missing last number,
  // trailing letters as in "0x", and null. A well-formed one without an account gives 1332 under
  // another error class, so callers can tell the two apart.
  for (const char* text : malformed)
    EXPECT_EQ(ERROR_WINDOWS_API | 1337, sysman::sid_to_name(text, full)) << (text ? text : "(null)");
  // Well-formed but naming nobody here.
  EXPECT_EQ(ERROR_EOD | 1332, sysman::sid_to_name("S-1-5-21-1-2-3-500", full));
  EXPECT_EQ(ERROR_EOD | 1332, sysman::sid_to_name("S-1-22-1-4294967290", full));
}

// The own account is read from the account file when the service
// configuration reads that file first; anything the file service could read
// otherwise is left to the service.
TEST(SysmanAccounts, ConfigurationSendsPasswdToTheFilesFirst) {
  // The answer is true only for a single "passwd:" line, followed by white space, whose first
  // source is "files" and which has no bracketed action. Comments are dropped first, so "# passwd:
  // ldap" does not count as a second line. Whatever is in doubt answers false, which merely leaves
  // the lookup to the service.
  struct Case {
    const char* text;
    bool files_first;
  } cases[] = {
      {"passwd:         files systemd\ngroup:          files systemd\n", true},
      {"# passwd: ldap\npasswd: files\n", true},
      {"passwd:\tfiles # then nothing\r\n", true},
      {"group: files\n", false},                       // no passwd line: the service's default
      {"passwd: systemd files\n", false},
      {"passwd: compat\n", false},
      {"passwd: files [NOTFOUND=return] ldap\n", false},
      {"passwd: files\npasswd: ldap\n", false},       // two lines: left to the service
      {"passwd : files\n", false},
      {"passwd:files\n", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.files_first, platform::passwd_files_come_first(c.text)) << c.text;
}

TEST(SysmanAccounts, AccountFileEntries) {
  const char* file =
      "# local accounts\n"
      "\n"
      "root:x:0:0:root:/root:/bin/bash\n"
      "toor:x:0:0:second root:/root:/bin/sh\n"
      "ann:x:1000:1000:Ann Example,Room 4,,:/home/ann:/bin/bash\n"
      "bob:x:1001:1001::/home/bob:\n";
  struct Case {
    uint32_t uid;
    bool found;
    const char* name;
    const char* gecos;
  } cases[] = {
      {0, true, "root", "root"},  // the first entry of the id
      {1000, true, "ann", "Ann Example,Room 4,,"},
      {1001, true, "bob", ""},
      {1002, false, "", ""},
  };
  // Id 0 has two entries, and "root" must win over "toor" because it stands first. The entry of
  // "bob" ends in an empty shell field and still counts, since its seven fields are all there.
  for (const Case& c : cases) {
    std::string name, gecos;
    EXPECT_EQ(c.found, platform::account_in_passwd_text(file, c.uid, &name, &gecos)) << c.uid;
    EXPECT_EQ(c.name, name) << c.uid;
    EXPECT_EQ(c.gecos, gecos) << c.uid;
  }
  // A line before the entry that the file service could read otherwise.
  const char* stops[] = {
      "+nis::::::\nann:x:1000:1000::/home/ann:/bin/sh\n",
      "-bob::::::\nann:x:1000:1000::/home/ann:/bin/sh\n",
      " bob:x:1001:1001::/home/bob:/bin/sh\nann:x:1000:1000::/home/ann:/bin/sh\n",
      "bob:x:1001:1001:/home/bob:/bin/sh\nann:x:1000:1000::/home/ann:/bin/sh\n",
      "bob:x:1001:1001::/home/bob:/bin/sh:extra\nann:x:1000:1000::/home/ann:/bin/sh\n",
      "bob:x:10x1:1001::/home/bob:/bin/sh\nann:x:1000:1000::/home/ann:/bin/sh\n",
      "bob:x::1001::/home/bob:/bin/sh\nann:x:1000:1000::/home/ann:/bin/sh\n",
      ":x:1001:1001::/home/bob:/bin/sh\nann:x:1000:1000::/home/ann:/bin/sh\n",
      "bob:x:99999999999:1001::/home/bob:/bin/sh\nann:x:1000:1000::/home/ann:/bin/sh\n",
  };
  // The entry for id 1000 is intact in each text, yet the line before it must end the search.
  // Those lines begin with a plus, a minus or a space, have six or eight fields, or carry an empty
  // name or an id that is empty, not a number or beyond 32 bits. The name stays "kept", so a
  // refusal leaves the output as it was.
  for (const char* text : stops) {
    std::string name = "kept", gecos;
    EXPECT_FALSE(platform::account_in_passwd_text(text, 1000, &name, &gecos)) << text;
    EXPECT_EQ("kept", name) << text;
  }
  // An entry after such a line is the service's; one before it is the file's.
  std::string name, gecos;
  // The search ends at the matching entry, so the plus line behind it has no say.
  EXPECT_TRUE(platform::account_in_passwd_text("ann:x:1000:1000::/home/ann:/bin/sh\n+::::::\n", 1000, &name, &gecos));
  EXPECT_EQ("ann", name);
}

// Every account of this machine's file is named as the service names it.
TEST(SysmanAccounts, AccountsOfTheFileMatchTheService) {
  std::ifstream in("/etc/passwd");
  std::stringstream text;
  text << in.rdbuf();
  std::istringstream lines(text.str());
  int checked = 0;
  for (std::string line; std::getline(lines, line);) {
    size_t first = line.find(':'), second = line.find(':', first + 1), third = line.find(':', second + 1);
    if (line.empty() || line[0] == '#' || third == std::string::npos) continue;
    // The id is the text between the second and third colons. In "root:x:0:0:..." they stand at 6
    // and 8, so one character is taken from position 7.
    uint32_t uid = static_cast<uint32_t>(std::stoul(line.substr(second + 1, third - second - 1)));
    std::string name;
    ASSERT_TRUE(platform::user_of_id(uid, &name, nullptr)) << line;
    uint32_t back = 0xFFFFFFFFu;
    // Comparing ids allows two entries to share one, where the service may name the first for
    // both.
    ASSERT_TRUE(platform::user_id_of_name(name.c_str(), &back)) << name;
    EXPECT_EQ(uid, back) << name;
    ++checked;
  }
  // An account file that could not be read would run the loop no times and pass unnoticed without
  // this check.
  EXPECT_GT(checked, 0);
}

TEST(SysmanAccounts, GroupMembership) {
  std::string group;
  ASSERT_TRUE(platform::group_of_id(0, &group));  // root's group
  // The expected answer depends on who runs the test, so it is taken from the platform for group
  // 0, whose name was just looked up.
  int expected = platform::caller_in_group(0) ? 1 : 0;
  EXPECT_EQ(expected, sysman::is_user_in_group(group.c_str(), nullptr, nullptr));
  // An empty user tests the caller, even with a password.
  EXPECT_EQ(expected, sysman::is_user_in_group(group.c_str(), "", "secret"));
  // A user named without a password gets the caller's answer as well; only a name together with a
  // password is taken as a log-on.
  EXPECT_EQ(expected, sysman::is_user_in_group(group.c_str(), "someone", nullptr));
  // A password log-on is refused plainly.
  EXPECT_EQ(ERROR_WINDOWS_API | 50, sysman::is_user_in_group(group.c_str(), "someone", "secret"));
  EXPECT_EQ(ERROR_WINDOWS_API | 1332, sysman::is_user_in_group("no-such-group-qv", nullptr, nullptr));
  // The three refusals differ: 1332 for a group that does not exist, overflow for a name too long,
  // and 87 for no name at all.
  EXPECT_EQ(ERROR_OVERFLOW, sysman::is_user_in_group(std::string(600, 'g').c_str(), nullptr, nullptr));
  EXPECT_EQ(ERROR_WINDOWS_API | 87, sysman::is_user_in_group(nullptr, nullptr, nullptr));
}

}  // namespace
