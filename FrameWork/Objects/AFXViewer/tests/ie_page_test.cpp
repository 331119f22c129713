// The session's page model: the page given back unchanged, controls found
// by id, name or index, values and states written into the tags, and the
// data sets and requests of submitted forms as browsers build them.
#include <gtest/gtest.h>

#include <string>

#include "FrameWork/Objects/AFXViewer/ie_page.h"
#include "FrameWork/Support/core/result_codes.h"

namespace {

const char* const LOGIN = R"(<html><head><title>Log in</title></head>
<body>
<p>Welcome &amp; hello</p>
<form id="login" action="/session?old=1" method="POST">
<input type="hidden" name="token" value="a&amp;b">
<input id="user" name="login" value="">
<input type="password" name="pw">
<input type="checkbox" name="keep" checked>
<input type="checkbox" name="news" value="yes">
<input type="radio" name="mode" value="fast" checked>
<input type="radio" name="mode" value="safe">
<select name="lang"><option value="en">English<option selected>Deutsch</select>
<select name="size"><option>Small</option><option>Large</option></select>
<textarea name="note">first &lt;line&gt;</textarea>
<input type="text" name="off" value="x" disabled>
<input type="submit" name="go" value="Log in">
<input type="submit" name="other" value="Other">
<button name="b" value="1">Press</button>
</form>
<form name="search" action="find#top"><input name="q" value="a b+c"></form>
<input name="outside" form="login" value="o">
<a id="next" href="../next.html?p=2">next</a>
</body></html>
)";

class IePage : public testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(page.load("http://127.0.0.1:9/app/login.html", LOGIN, true), 0); }
  std::string data(int form, int submitter = -1) {
    std::string out;
    for (const ie_page::field& f : page.form_data(form, submitter)) out += f.name + "=" + f.value + ";";
    return out;
  }
  ie_page page;
};

TEST_F(IePage, TheTextComesBackUnchangedUntilAControlIsSet) { EXPECT_EQ(page.text(), LOGIN); }

TEST_F(IePage, ElementsAreFoundByIdNameOrIndex) {
  struct {
    const char* name;
    bool found;
  } cases[] = {{"user", true}, {"login", true}, {"pw", true}, {"next", true}, {"0", true}, {"nothing", false},
               {"100000", false}, {"", false}};
  for (const auto& k : cases) EXPECT_EQ(page.find_element(k.name) >= 0, k.found) << k.name;
  EXPECT_EQ(page.find_element("user") + 1, page.find_element("pw")) << "by id, then by name";
  EXPECT_EQ(page.find_element("login"), page.find_element("0") + 5) << "the form comes before the field named so";
  EXPECT_EQ(page.find_form("login"), 0);
  EXPECT_EQ(page.find_form("search"), 1);
  EXPECT_EQ(page.find_form("1"), 1);
  EXPECT_EQ(page.find_form("user"), -1) << "an input is no form";
}

TEST_F(IePage, TheDataSetFollowsTheBrowsersRules) {
  EXPECT_EQ(data(0), "token=a&b;login=;pw=;keep=on;mode=fast;lang=Deutsch;size=Small;note=first <line>;outside=o;");
  EXPECT_EQ(data(0, page.find_element("other")),
            "token=a&b;login=;pw=;keep=on;mode=fast;lang=Deutsch;size=Small;note=first <line>;other=Other;outside=o;");
  EXPECT_EQ(data(1), "q=a b+c;");
}

TEST_F(IePage, SettingControlsRewritesThePage) {
  ASSERT_EQ(page.set_value(page.find_element("user"), "me \"quoted\""), 0);
  ASSERT_EQ(page.set_value(page.find_element("pw"), "s3cr&t"), 0);
  ASSERT_EQ(page.set_checked(page.find_element("news"), 1), 0);
  ASSERT_EQ(page.set_checked(page.find_element("keep"), 0), 0);
  ASSERT_EQ(page.set_value(page.find_element("lang"), "en"), 0);
  ASSERT_EQ(page.set_value(page.find_element("note"), "a < b"), 0);
  // The second option button of the group: the first one is cleared.
  const int safe = page.find_element("mode") + 1;
  ASSERT_EQ(page.set_checked(safe, 1), 0);
  EXPECT_EQ(data(0), "token=a&b;login=me \"quoted\";pw=s3cr&t;news=yes;mode=safe;lang=en;size=Small;note=a < b;outside=o;");
  const std::string text = page.text();
  EXPECT_NE(text.find("a &lt; b</textarea>"), std::string::npos) << text;
  // The changed page reads back into the same elements.
  ie_page again;
  ASSERT_EQ(again.load(page.url(), text, true), 0);
  std::string reread;
  for (const ie_page::field& f : again.form_data(0, -1)) reread += f.name + "=" + f.value + ";";
  EXPECT_EQ(reread, data(0));
}

TEST_F(IePage, ClicksToggleSubmitAndFollow) {
  ie_page::request request;
  EXPECT_EQ(page.click(page.find_element("news"), &request), 0);
  EXPECT_EQ(data(0).find("news=yes;") != std::string::npos, true);
  EXPECT_EQ(page.click(page.find_element("news"), &request), 0);
  EXPECT_EQ(data(0).find("news="), std::string::npos);
  EXPECT_EQ(page.click(page.find_element("pw"), &request), 0) << "a text field does nothing";

  ASSERT_EQ(page.click(page.find_element("go"), &request), 1);
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.url, "http://127.0.0.1:9/session?old=1");
  EXPECT_EQ(request.content_type, "Content-Type: application/x-www-form-urlencoded");
  EXPECT_EQ(request.body,
            "token=a%26b&login=&pw=&keep=on&mode=fast&lang=Deutsch&size=Small&note=first+%3Cline%3E&go=Log+in&outside=o");

  ASSERT_EQ(page.click(page.find_element("next"), &request), 1);
  EXPECT_EQ(request.method, "GET");
  EXPECT_EQ(request.url, "http://127.0.0.1:9/next.html?p=2");

  ASSERT_EQ(page.submit(1, -1, &request), 0);
  EXPECT_EQ(request.method, "GET");
  EXPECT_EQ(request.url, "http://127.0.0.1:9/app/find?q=a+b%2Bc") << "the query replaces any other, the fragment goes";
  EXPECT_EQ(page.submit(5, -1, &request), ERROR_PARAMETER);
}

TEST(IePageForms, MultipartBodiesAndEncodings) {
  ie_page page;
  ASSERT_EQ(page.load("http://h/u/",
                      "<form action=up method=post enctype=\"multipart/form-data\">"
                      "<input name=\"t\" value=\"caf\xE9\"><input type=file name=f><input name='a\"b' value=1></form>",
                      true),
            0);
  page.boundary_override = "XyZ";
  ie_page::request request;
  ASSERT_EQ(page.submit(0, -1, &request), 0);
  EXPECT_EQ(request.url, "http://h/u/up");
  EXPECT_EQ(request.content_type, "Content-Type: multipart/form-data; boundary=XyZ");
  EXPECT_EQ(request.body,
            "--XyZ\r\nContent-Disposition: form-data; name=\"t\"\r\n\r\ncaf\xC3\xA9\r\n"
            "--XyZ\r\nContent-Disposition: form-data; name=\"f\"; filename=\"\"\r\n"
            "Content-Type: application/octet-stream\r\n\r\n\r\n"
            "--XyZ\r\nContent-Disposition: form-data; name=\"a%22b\"\r\n\r\n1\r\n--XyZ--\r\n");
  EXPECT_EQ(ie_page::url_encode("a b&c=d/\xE9~*-._"), "a+b%26c%3Dd%2F%E9%7E*-._");
}

TEST(IePageForms, HostilePagesReadWithoutElementsOrCrash) {
  const char* pages[] = {"", "<", "<form", "<form action=\"", "</form></select></textarea><option>",
                         "<textarea name=t>never closed", "<select name=s><option>only", "<<<>>>&&&;;"};
  for (const char* text : pages) {
    ie_page page;
    ASSERT_EQ(page.load("http://h/", text, false), 0) << text;
    EXPECT_EQ(page.text(), text);
    ie_page::request request;
    for (int e = 0; e < 4; ++e) {
      page.set_value(e, "v");
      page.set_checked(e, 1);
      page.click(e, &request);
    }
    page.submit(0, -1, &request);
  }
}

}  // namespace
