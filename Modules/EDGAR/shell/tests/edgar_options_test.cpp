// The EDGAR settings as settings text and project overrides: defaults,
// each kind of value, protected credentials written and read back, the
// older sections, the one-time flag, logouts on a changed CIK, and the
// reduced mode that leaves the text alone.
#include "Modules/EDGAR/shell/edgar_options.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/strings/tests/system_time.h"
#include "Modules/EDGAR/access/mail_box.h"
#include "Modules/EDGAR/access/protected_text.h"
#include "Modules/EDGAR/access/qss_queue.h"
#include "Modules/EDGAR/access/sec_man.h"

namespace {

// The length comes from the pool and not from a terminating zero. An empty pool is answered
// without asking for its pointer.
std::string text_of(xStringPool& pool) {
  return pool.get_pool_size() > 0 ? std::string(pool.get_string_pointer(0), static_cast<size_t>(pool.get_pool_size()))
                                  : std::string();
}

// The value written for a key in settings text ("" when absent).
std::string written(const std::string& text, const std::string& key) {
  // The line break in front ties the match to a whole key name. Without it "CIK=" would also be
  // found inside "EDGAR Next Agent CIK=".
  const std::string start = "\r\n" + key + "=";
  size_t at = text.find(start);
  // A missing key gives a marker of its own, so that it can be told from an entry written with an
  // empty value.
  if (at == std::string::npos) return "<absent>";
  at += start.size();
  // When no line break follows, find gives npos and the count becomes huge; substr then stops at
  // the end of the text.
  return text.substr(at, text.find("\r\n", at) - at);
}

// Gives the protected form without a prefix, as CIK, CCC and Password carry it. For the other
// protected keys the tests put "enc:" in front themselves.
std::string enc(const std::string& plain) {
  std::string base64;
  edgar_protect::protect_text(plain, &base64);
  return base64;
}

// The settings object and the preferences block are shared by the whole process, so what one test
// stores is still there for the next. SetUp brings both back to the defaults, and a test that runs
// several cases calls set_defaults again where leftovers would matter.
class edgar_options_test : public ::testing::Test {
 protected:
  void SetUp() override {
    options.set_mode(0);
    options.set_defaults();
  }
  // Leaves the reduced mode even when a test has failed midway, so that it cannot reach code that
  // runs later.
  void TearDown() override { options.set_mode(0); }
  // A fresh pool is not set up for items, so get_parameters writes the application form and not a
  // project's.
  std::string save() {
    xStringPool pool;
    EXPECT_EQ(options.get_parameters(&pool), 0);
    return text_of(pool);
  }
  // Both members are references to the shared objects: a test can plant a value directly in the
  // block and see at once what a reading has changed.
  qvxedgar_options& options = qvxedgar_shell::options();
  qvxedgar_pref_s& block = edgar_prefs::preferences();
};

TEST_F(edgar_options_test, Defaults) {
  // Written as the decimal number 787 in the settings text, which the last check of this test
  // compares.
  EXPECT_EQ(options.flags, 0x313u);
  EXPECT_EQ(options.clear_mode, 0);
  EXPECT_EQ(block.save_on_submit, 1);
  EXPECT_EQ(block.refresh_dependencies, 1);
  EXPECT_EQ(block.fix_sec_address_casing, 1);
  EXPECT_EQ(block.use_bg_library_lookups, 1);
  EXPECT_EQ(block.lookup_sc_file_numbers, 1);
  EXPECT_EQ(block.check_delegations, 1);
  EXPECT_EQ(block.qss_wait_after_queue, 1);
  EXPECT_EQ(block.qss_poll_time, 1000);
  EXPECT_EQ(block.api_cache_override, -1);
  EXPECT_EQ(block.api_rate_limit_mode, API_RATE_LOCAL);
  EXPECT_EQ(block.qss_use_mode, 0);
  EXPECT_STREQ(block.cik, "");
  EXPECT_STREQ(block.agent_cik, "");
  EXPECT_STREQ(block.mailbox_path, "");
  // The two modes are numbers in the block but words in the text: 2 appears as "Local" and 0 as
  // "Exclusive".
  const std::string text = save();
  EXPECT_EQ(written(text, "EDGAR Next API Rate Limit Mode"), "Local");
  EXPECT_EQ(written(text, "QSS Use Mode"), "Exclusive");
  EXPECT_EQ(written(text, "Flags"), std::to_string(0x313));
}

// A settings text and the fields it leaves.
struct read_case {
  // Names the case in the trace of a failed check. The first part of each pair in fields is a
  // short name that field() understands, not a key of the settings text.
  const char* name;
  std::string text;
  std::vector<std::pair<const char*, std::string>> fields;
};

// Reads the live value as text, so that strings and numbers can stand in one table. The short
// names are local to this test; "lock" means the submit live lock and not the CIK lock.
std::string field(const char* name) {
  const qvxedgar_pref_s& b = edgar_prefs::preferences();
  const std::string key = name;
  if (key == "cik") return b.cik;
  if (key == "ccc") return b.ccc;
  if (key == "password") return b.password;
  if (key == "mail") return b.mailbox_path;
  if (key == "library") return b.library_path;
  if (key == "username") return b.en_username;
  if (key == "filer_token") return b.filer_token;
  if (key == "user_token") return b.user_token;
  if (key == "filer_description") return b.filer_token_description;
  if (key == "poll") return std::to_string(b.qss_poll_time);
  if (key == "save") return std::to_string(b.save_on_submit);
  if (key == "refresh") return std::to_string(b.refresh_dependencies);
  if (key == "qss_mode") return std::to_string(b.qss_use_mode);
  if (key == "rate_mode") return std::to_string(b.api_rate_limit_mode);
  if (key == "flags") return std::to_string(qvxedgar_shell::options().flags);
  if (key == "pdf") return b.pdf_cusips;
  if (key == "agent_cik") return b.agent_cik;
  if (key == "lock") return b.submit_live_lock;
  // A mistyped short name gives this marker, which matches no expected value, so the case fails
  // and does not pass unnoticed.
  return "<unknown field>";
}

TEST_F(edgar_options_test, ReadsEachKindOfValue) {
  const std::string token = "eyJhbGciOiJIUzI1NiJ9.e30.c2ln";
  // CIK with 10 characters, CCC with 8 and Password with 8 or 12 are taken as plain; at other
  // lengths they have to decode. Further cases cover cutting, where 80 letters shrink to the 63
  // that a field of 64 bytes holds, number reading, where "+5000ms" gives 5000, and checks that
  // empty a field, such as a user name without an at sign. Words that are not known leave the
  // default modes 0 and 2.
  const read_case cases[] = {
      {"plain legacy lengths", "[qvxedgar]\r\nCIK=0000123456\r\nCCC=ab1#cd2$\r\nPassword=Secret12pass\r\n",
       {{"cik", "0000123456"}, {"ccc", "ab1#cd2$"}, {"password", "Secret12pass"}}},
      {"legacy in Base64", "[qvxedgar]\r\nCIK=" + enc("0000654321") + "\r\nPassword=" + enc("pw8chars") + "\r\n",
       {{"cik", "0000654321"}, {"password", "pw8chars"}}},
      {"user name without at sign", "[qvxedgar]\r\nEDGAR Next Username=enc:" + enc("someone") + "\r\n",
       {{"username", ""}}},
      {"user name plain with at sign", "[qvxedgar]\r\nEDGAR Next Username=a@example.com\r\n",
       {{"username", "a@example.com"}}},
      {"poll time 0", "[qvxedgar]\r\nQSS Poll Time=0\r\n", {{"poll", "1000"}}},
      {"poll time with sign and tail", "[qvxedgar]\r\nQSS Poll Time= +5000ms\r\n", {{"poll", "5000"}}},
      {"switch TRUE", "[qvxedgar]\r\nSave on Submit=TRUE\r\nRefresh Dependencies=On\r\n",
       {{"save", "1"}, {"refresh", "1"}}},
      {"switch yes", "[qvxedgar]\r\nSave on Submit=yes\r\nRefresh Dependencies=0\r\n", {{"save", "0"}, {"refresh", "0"}}},
      {"empty mail empties", "[qvxedgar]\r\nMail=\r\n", {{"mail", ""}}},
      {"alias in protected form", "[qvxedgar]\r\nEDGAR Next Default Filer API Token=enc:" + enc(token) + "\r\n",
       {{"filer_token", token}}},
      {"alias description", "[qvxedgar]\r\nedgar next default filer token description=" + std::string(80, 'd') + "\r\n",
       {{"filer_description", std::string(63, 'd')}}},
      {"words any case", "[qvxedgar]\r\nQSS Use Mode=schedule\r\nEDGAR Next API Rate Limit Mode=fileSTORE\r\n",
       {{"qss_mode", "2"}, {"rate_mode", "1"}}},
      {"unknown words leave modes", "[qvxedgar]\r\nQSS Use Mode=Sometimes\r\nEDGAR Next API Rate Limit Mode=SQL\r\n",
       {{"qss_mode", "0"}, {"rate_mode", "2"}}},
      {"ODBC", "[qvxedgar]\r\nEDGAR Next API Rate Limit Mode=ODBC\r\n", {{"rate_mode", "3"}}},
      {"not ASCII becomes empty", "[qvxedgar]\r\nEDGAR Next Agent CIK=enc:" + enc("00001\xC3\xA9") + "\r\n",
       {{"agent_cik", ""}}},
      {"Form 13F after qvxedgar", "[qvxedgar]\r\nMail=/m\r\n[Form 13F Options]\r\nPDF CUSIPs=/c.csv\r\n",
       {{"mail", "/m"}, {"pdf", "/c.csv"}}},
      {"Form 13F before qvxedgar is not read", "[Form 13F Options]\r\nPDF CUSIPs=/c.csv\r\n[qvxedgar]\r\nMail=/m\r\n",
       {{"pdf", ""}}},
      {"unknown keys skipped", "[qvxedgar]\r\nNo Such Key=1\r\nLibrary=/lib\r\n", {{"library", "/lib"}}},
      {"blanks around the equals sign", "[qvxedgar]\r\nLibrary = /lib \r\n", {{"library", "/lib"}}},
  };
  for (const read_case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from the defaults, since keys that its text does not name keep whatever the
    // case before has left.
    options.set_defaults();
    // Gives the mail path a value, so that the empty "Mail=" entry has something to clear. Without
    // it that case would pass even if the entry were ignored.
    std::snprintf(block.mailbox_path, sizeof block.mailbox_path, "/kept");
    EXPECT_EQ(options.set_parameters(c.text.c_str()), 0);
    for (const auto& [name, value] : c.fields) EXPECT_EQ(field(name), value) << name;
  }
}

// An empty plain text clears its field, as "Mail=" does, but an empty credential means no change.
// The same holds for one that does not decode, so a damaged settings text does not wipe a working
// login.
TEST_F(edgar_options_test, EmptyOrUndecodableCredentialsKeepTheirValues) {
  std::snprintf(block.cik, sizeof block.cik, "0000123456");
  std::snprintf(block.filer_token, sizeof block.filer_token, "a.b.c");
  std::snprintf(block.password, sizeof block.password, "keepme12");
  // The password here has 13 characters, so it is not taken as plain and has to decode, which
  // fails. The user token carries the prefix, but the rest does not unprotect, so its field stays
  // as empty as the defaults left it.
  EXPECT_EQ(options.set_parameters("[qvxedgar]\r\nCIK=\r\nEDGAR Next Filer API Token=\r\nPassword=!!notbase64!!\r\n"
                                   "EDGAR Next User API Token=enc:QUJD\r\n"),
            0);
  EXPECT_STREQ(block.cik, "0000123456");
  EXPECT_STREQ(block.filer_token, "a.b.c");
  EXPECT_STREQ(block.password, "keepme12");
  EXPECT_STREQ(block.user_token, "");
}

TEST_F(edgar_options_test, CredentialsAreWrittenProtectedAndReadBack) {
  // Mixes plain legacy values, a prefixed password and a plain text for a protected key, because
  // all of them have to come out protected when the settings are written.
  const std::string input = "[qvxedgar]\r\nCIK=0000123456\r\nCCC=ab1#cd2$\r\nPassword=Secret12pass\r\n"
                            "EDGAR Next Password=enc:" + enc("n3xt!") + "\r\nQSS Poll Time=5000\r\n"
                            "Submit Live Lock=live\r\n";
  EXPECT_EQ(options.set_parameters(input.c_str()), 0);
  const std::string text = save();
  // The equals sign before "live" ties that search to the start of a value, so that the letters
  // elsewhere in the text do not count.
  for (const char* plain : {"0000123456", "ab1#cd2$", "Secret12pass", "n3xt!", "=live"})
    EXPECT_EQ(text.find(plain), std::string::npos) << plain;
  // rfind with position 0 tests only the start: it gives 0 when the text begins with the prefix
  // and npos otherwise. The legacy keys are written as bare Base64.
  EXPECT_EQ(written(text, "CIK").rfind("enc:", 0), std::string::npos);
  EXPECT_EQ(written(text, "EDGAR Next Password").rfind("enc:", 0), 0u);
  EXPECT_EQ(written(text, "Submit Live Lock").rfind("enc:", 0), 0u);
  EXPECT_EQ(written(text, "EDGAR Next Agent CIK").rfind("enc:", 0), 0u);  // empty, protected too
  // Both keys are missing from the application form, so no save writes them, whatever the block
  // holds.
  EXPECT_EQ(written(text, "Hide Graphics on Summary"), "<absent>");
  EXPECT_EQ(written(text, "PDF CUSIPs"), "<absent>");

  // Clears the block first; otherwise the values from the first reading would still be there and
  // the checks below would prove nothing.
  options.set_defaults();
  EXPECT_EQ(options.set_parameters(text.c_str()), 0);
  EXPECT_STREQ(block.cik, "0000123456");
  EXPECT_STREQ(block.ccc, "ab1#cd2$");
  EXPECT_STREQ(block.password, "Secret12pass");
  EXPECT_STREQ(block.en_password, "n3xt!");
  EXPECT_STREQ(block.submit_live_lock, "live");
  EXPECT_EQ(block.qss_poll_time, 5000);
  EXPECT_EQ(written(save(), "QSS Poll Time"), "5000");
}

TEST_F(edgar_options_test, ModesSurviveASave) {
  for (const char* word : {"None", "Filestore", "Local", "ODBC"}) {
    SCOPED_TRACE(word);
    // With the default back in place, a word that was not read would show up as "Local" in the
    // saved text.
    options.set_defaults();
    options.set_parameters(("[qvxedgar]\r\nEDGAR Next API Rate Limit Mode=" + std::string(word) + "\r\n").c_str());
    EXPECT_EQ(written(save(), "EDGAR Next API Rate Limit Mode"), word);
  }
  // Planted directly, because the settings text cannot bring such numbers in: a word that is not
  // known leaves the mode alone. Saving has to fall back to a valid word and not index past its
  // table.
  block.api_rate_limit_mode = 7;
  block.qss_use_mode = 9;
  EXPECT_EQ(written(save(), "EDGAR Next API Rate Limit Mode"), "Local");
  EXPECT_EQ(written(save(), "QSS Use Mode"), "Exclusive");
}

// The reset needs a legacy credential that was not empty before and now differs. It runs at most
// once for each reading and not at all for the older section.
TEST_F(edgar_options_test, ChangedCikLogsOutOnce) {
  struct logout_case {
    const char* name;
    const char* current_cik;
    std::string text;
    int logouts;
  };
  // In the first case the CIK triggers the reset, and the state kept for the reading stops the
  // changed CCC from logging out a second time. An empty current CIK is a first entry and not a
  // change, so it causes no logout.
  const logout_case cases[] = {
      {"all three change", "0000111111",
       "[qvxedgar]\r\nCIK=0000222222\r\nCCC=zz1#zz2$\r\nPassword=another1\r\n", 1},
      {"same values", "0000111111", "[qvxedgar]\r\nCIK=0000111111\r\n", 0},
      {"first value", "", "[qvxedgar]\r\nCIK=0000222222\r\n", 0},
      {"older section never resets", "0000111111", "[XFDL View]\r\nCIK=0000222222\r\n", 0},
  };
  for (const logout_case& c : cases) {
    SCOPED_TRACE(c.name);
    options.set_defaults();
    std::snprintf(block.cik, sizeof block.cik, "%s", c.current_cik);
    std::snprintf(block.ccc, sizeof block.ccc, "old1#ccc");
    // Taken after set_defaults, which can itself log out when it changes the session manager's
    // mode. The count only grows from test to test, so the difference is what matters.
    const int before = sec_man::logout_count();
    the_mail_box().running = 1;  // mail checking on for the current filer
    options.set_parameters(c.text.c_str());
    EXPECT_EQ(sec_man::logout_count() - before, c.logouts);
    // The reset also ends the check.
    EXPECT_EQ(the_mail_box().running.load(), c.logouts ? 0 : 1);
    // The mailbox is shared as well; cases without a reset leave the check marked as running, and
    // it has to be cleared by hand.
    the_mail_box().running = 0;
  }
}

TEST_F(edgar_options_test, AutoFillIsSwitchedOnOnce) {
  struct flag_case {
    const char* flags;
    uint32_t expected;
  };
  // Flags 3 lacks the done bit 0x10000000, so the reading adds it together with 0x100 and gives
  // 0x10000103. The last value is 0x10000003 in decimal: the done bit is already set, so auto-fill
  // stays off for a user who has turned it off.
  const flag_case cases[] = {{"3", 0x10000103u}, {"0", 0x10000100u}, {"268435459", 0x10000003u}};
  for (const flag_case& c : cases) {
    SCOPED_TRACE(c.flags);
    // No defaults are needed between cases, since the Flags entry replaces the whole value before
    // the one-time step looks at it.
    options.set_parameters(("[qvxedgar]\r\nFlags=" + std::string(c.flags) + "\r\n").c_str());
    EXPECT_EQ(options.flags, c.expected);
  }
}

TEST_F(edgar_options_test, OlderSectionAloneFillsTheBasicsAndAnswersEod) {
  const char* text =
      "[XFDL View]\r\nCIK=0000123456\r\nCCC=ab1#cd2$\r\nPassword=pw8chars\r\nMail=/mail\r\nLibrary=/lib\r\nFRT=/frt\r\n"
      "Flags=3\r\nEDGAR Next Username=a@example.com\r\n";
  // The missing "qvxedgar" section gives the answer, but only after the older entries have been
  // stored. A caller therefore cannot read ERROR_EOD as nothing having changed.
  EXPECT_EQ(options.set_parameters(text), ERROR_EOD);
  EXPECT_STREQ(block.cik, "0000123456");
  EXPECT_STREQ(block.ccc, "ab1#cd2$");
  EXPECT_STREQ(block.password, "pw8chars");
  EXPECT_STREQ(block.mailbox_path, "/mail");
  EXPECT_STREQ(block.library_path, "/lib");
  EXPECT_STREQ(block.frt_file, "/frt");
  // Still 3 and not 0x10000103, because the reading returns before the one-time step that switches
  // auto-fill on.
  EXPECT_EQ(options.flags, 3u);
  // The key is known, but it is not among those taken from the older section.
  EXPECT_STREQ(block.en_username, "");
}

TEST_F(edgar_options_test, BrokenTextsAreHarmless) {
  // The explicit length 17 in the last text covers the 16 visible and line-break characters and
  // one zero. Through c_str() the reader sees it end right after "CIK=".
  const std::string cases[] = {"", "no sections at all", "[qvxedgar", "[qvxedgar]\r\n=\r\n==\r\nCIK",
                               "[qvxedgar]\r\nMail=" + std::string(20000, 'm') + "\r\nLibrary=/lib\r\n",
                               std::string("[qvxedgar]\r\nCIK=\0\0\0", 17)};
  for (const std::string& text : cases) {
    options.set_defaults();
    // The result is left unchecked here, because texts without the section answer differently from
    // those that have it. What counts is that the path still ends inside its field.
    options.set_parameters(text.c_str());
    EXPECT_LT(std::strlen(block.mailbox_path), sizeof block.mailbox_path);
  }
  options.set_defaults();
  // The 20000 letters exceed the 16384-byte value buffer and are cut there, then cut again to the
  // field size less one. Library, on the next line, shows that the reader goes on at the right
  // place after a cut entry.
  EXPECT_EQ(options.set_parameters(cases[4].c_str()), 0);
  EXPECT_EQ(std::strlen(block.mailbox_path), sizeof block.mailbox_path - 1);
  EXPECT_STREQ(block.library_path, "/lib");
}

TEST_F(edgar_options_test, ReducedModeLeavesTheTextAlone) {
  // A mode other than 0 makes reading and writing return 0 at once.
  options.set_mode(1);
  EXPECT_EQ(options.set_parameters("[qvxedgar]\r\nMail=/changed\r\nFlags=0\r\n"), 0);
  EXPECT_STREQ(block.mailbox_path, "");
  EXPECT_EQ(options.flags, 0x313u);
  xStringPool pool;
  EXPECT_EQ(options.get_parameters(&pool), 0);
  // Not even the section line is written.
  EXPECT_EQ(pool.get_pool_size(), 0);
  xStringPool project;
  project.item_initialize_pool(8);
  // With mode 0 the same empty project would answer ERROR_EOD, so the 0 shows that the mode is
  // tested before the project is looked at.
  EXPECT_EQ(options.set_project_parameters(&project), 0);
  // Defaults still work.
  block.qss_poll_time = 7;
  // The defaults do not depend on the mode; the planted 7 proves that they were really set again.
  EXPECT_EQ(options.set_defaults(), 0);
  EXPECT_EQ(block.qss_poll_time, 1000);
}

// Writes the block into a project, resets the application, applies the project and compares field
// by field. Along the way it checks that the application's own values are kept aside and that
// settings foreign to a project stay out.
TEST_F(edgar_options_test, ProjectFormRoundTrip) {
  std::snprintf(block.cik, sizeof block.cik, "0000123456");
  std::snprintf(block.ccc, sizeof block.ccc, "ab1#cd2$");
  std::snprintf(block.password, sizeof block.password, "pw8chars");
  std::snprintf(block.en_username, sizeof block.en_username, "filer@example.com");
  std::snprintf(block.en_password, sizeof block.en_password, "n3xt!");
  std::snprintf(block.en_totp, sizeof block.en_totp, "JBSWY3DPEHPK3PXP");
  std::snprintf(block.filer_token, sizeof block.filer_token, "f.f.f");
  std::snprintf(block.user_token, sizeof block.user_token, "u.u.u");
  std::snprintf(block.filer_token_description, sizeof block.filer_token_description, "filer token");
  std::snprintf(block.token_user, sizeof block.token_user, "someone");
  std::snprintf(block.filer_token_expiration, sizeof block.filer_token_expiration, "2027-06-01T00:00:00Z");
  std::snprintf(block.user_token_expiration, sizeof block.user_token_expiration, "2027-02-01T00:00:00Z");
  std::snprintf(block.agent_cik, sizeof block.agent_cik, "0000999999");
  std::snprintf(block.agent_ccc, sizeof block.agent_ccc, "zz9#zz9$");
  std::snprintf(block.agent_transitional_password, sizeof block.agent_transitional_password, "trans!");
  block.lock_cik = 1;
  std::snprintf(block.mailbox_path, sizeof block.mailbox_path, "/not/in/projects");
  // A copy of the whole block, taken because set_defaults below clears the original. It serves as
  // the expected result once the project has been applied.
  const qvxedgar_pref_s project_values = block;

  xStringPool project;
  // Setting the pool up for items is what makes get_parameters choose the project form. The
  // asserts stop the test here, as nothing after them has a meaning without the written project.
  ASSERT_GE(project.item_initialize_pool(32), 0);
  ASSERT_EQ(options.get_parameters(&project), 0);
  EXPECT_EQ(project.item_get_data("Mail"), nullptr);

  options.set_defaults();
  // Gives the application a CIK different from the project's, so that the check on
  // application_values can tell which of the two was put aside.
  std::snprintf(block.cik, sizeof block.cik, "0000555555");
  EXPECT_EQ(options.set_project_parameters(&project), 0);
  EXPECT_STREQ(block.application_values.cik, "0000555555");
  // Stays empty as the defaults left it, since the project form has no entry for the path.
  EXPECT_STREQ(block.mailbox_path, "");
  EXPECT_EQ(block.lock_cik, 1);
  // One loop can cover these three because their arrays have the same type; pointers to members of
  // different array sizes could not share a list.
  for (auto member : {&qvxedgar_pref_s::cik, &qvxedgar_pref_s::ccc, &qvxedgar_pref_s::password})
    EXPECT_STREQ(block.*member, project_values.*member);
  EXPECT_STREQ(block.en_username, project_values.en_username);
  EXPECT_STREQ(block.en_password, project_values.en_password);
  EXPECT_STREQ(block.en_totp, project_values.en_totp);
  EXPECT_STREQ(block.filer_token, project_values.filer_token);
  EXPECT_STREQ(block.user_token, project_values.user_token);
  EXPECT_STREQ(block.filer_token_description, project_values.filer_token_description);
  EXPECT_STREQ(block.token_user, project_values.token_user);
  EXPECT_STREQ(block.filer_token_expiration, project_values.filer_token_expiration);
  EXPECT_STREQ(block.user_token_expiration, project_values.user_token_expiration);
  EXPECT_STREQ(block.agent_cik, project_values.agent_cik);
  EXPECT_STREQ(block.agent_ccc, project_values.agent_ccc);
  EXPECT_STREQ(block.agent_transitional_password, project_values.agent_transitional_password);

  // The project-values store comes back with restore.
  std::snprintf(block.project_values.cik, sizeof block.project_values.cik, "0000777777");
  // The live CIK was still the project's 0000123456. Only the store was given the new number, so
  // finding it in the live field shows that restore copies from there.
  EXPECT_EQ(options.restore_project_settings(), 0);
  EXPECT_STREQ(block.cik, "0000777777");
}

// The answer depends on whether the project brings a CIK, CCC or password. The same pool is used
// for three calls and gains entries in between, so the order of the steps matters.
TEST_F(edgar_options_test, ProjectWithoutLegacyCredentialsAnswersEod) {
  xStringPool project;
  ASSERT_GE(project.item_initialize_pool(8), 0);
  EXPECT_EQ(options.set_project_parameters(&project), ERROR_EOD);
  project.item_set_section("qvxedgar");
  project.item_add_entry("Lock CIK", "1");
  // An entry that is not one of these credentials does not count, although the section now exists.
  EXPECT_EQ(options.set_project_parameters(&project), ERROR_EOD);
  project.item_add_entry("CCC", "");
  // An empty CCC is enough for 0, although it changes no value; an entry that does not decode, as
  // below, is not.
  EXPECT_EQ(options.set_project_parameters(&project), 0);
  xStringPool undecodable;
  undecodable.item_initialize_pool(8);
  undecodable.item_set_section("qvxedgar");
  undecodable.item_add_entry("CIK", "!!bad!!");
  EXPECT_EQ(options.set_project_parameters(&undecodable), ERROR_EOD);
}

}  // namespace

namespace {

// A project's plain texts keep to one line: written into the application's
// settings text they cannot add keys of their own.
TEST_F(edgar_options_test, ProjectTextsCannotAddLines) {
  // The first three are cut at the carriage return, line feed or form feed. The last has no line
  // break: its blanks at both ends and the trailing control character are dropped, so all four end
  // as "token".
  const char* values[] = {"token\r\nMail=/injected", "token\nMail=/injected", "token\fMail=/injected",
                          "  token \x08"};
  for (const char* value : values) {
    SCOPED_TRACE(value);
    options.set_defaults();
    xStringPool project;
    ASSERT_GE(project.item_initialize_pool(8), 0);
    project.item_set_section("qvxedgar");
    // Without a legacy credential the project would answer ERROR_EOD and the assert below would
    // stop the test.
    project.item_add_entry("CIK", "0000123456");
    project.item_add_entry("EDGAR Next Filer Token Description", value);
    ASSERT_EQ(options.set_project_parameters(&project), 0);
    EXPECT_STREQ(block.filer_token_description, "token");
    // The check goes through a full save and reading, because an added line would only turn into a
    // "Mail" key when the text is parsed again.
    const std::string text = save();
    options.set_defaults();
    EXPECT_EQ(options.set_parameters(text.c_str()), 0);
    EXPECT_STREQ(block.mailbox_path, "");
    EXPECT_STREQ(block.filer_token_description, "token");
  }
}

}  // namespace

namespace {

// "EDGAR Next Beta" and the defaults move the session manager's mode, with
// a logout when it changes; without a manager they leave it alone.
TEST_F(edgar_options_test, EdgarNextModeFollowsThePeriod) {
  // The other tests do not depend on a manager; this one needs it, because without one both the
  // defaults and the "EDGAR Next Beta" entry leave the mode alone.
  sec_man::create();
  // Starts from a mode other than 2, so that set_defaults makes a real change and the logout can
  // be counted.
  sec_man::set_en_beta_mode(0);
  int before = sec_man::logout_count();
  options.set_defaults();  // outside the transitional period: 2
  EXPECT_EQ(sec_man::get_en_beta_mode(), 2);
  EXPECT_EQ(sec_man::logout_count() - before, 1);
  before = sec_man::logout_count();
  EXPECT_EQ(options.set_parameters("[qvxedgar]\r\nEDGAR Next Beta=1\r\n"), 0);
  EXPECT_EQ(sec_man::get_en_beta_mode(), 2);  // whatever the value, outside the period
  // The entry is turned into mode 2, which is already set, and setting the same mode again does
  // not log out.
  EXPECT_EQ(sec_man::logout_count() - before, 0);
  EXPECT_EQ(written(save(), "EDGAR Next Beta"), "2");

  // During the transitional period (the clock set inside it) the value is
  // the mode.
  sec_man::qss_set_clock_function([](SYSTEMTIME* utc) { *utc = date_testing::system_time(2025, 6, 2, 15); });
  before = sec_man::logout_count();
  EXPECT_EQ(options.set_parameters("[qvxedgar]\r\nEDGAR Next Beta=1\r\n"), 0);
  EXPECT_EQ(sec_man::get_en_beta_mode(), 1);
  // From 2 to 1 is a change, so this time the same settings text causes one logout.
  EXPECT_EQ(sec_man::logout_count() - before, 1);
  options.set_defaults();  // the transitional default: 0
  EXPECT_EQ(sec_man::get_en_beta_mode(), 0);
  // Takes the test's clock away again, so that later tests do not run inside the transitional
  // period.
  sec_man::qss_set_clock_function(nullptr);

  sec_man::shutdown();
  // Saving still works without a manager: the entry is not left out, and the mode is written as 0.
  EXPECT_EQ(written(save(), "EDGAR Next Beta"), "0");
}

}  // namespace
