// The web session against a Python HTTP server on 127.0.0.1: get, post,
// multipart uploads (their bodies byte-exact for the upload cases and
// parsed by Python's email package on the server), reading the last page
// with its size rules, a log-in form filled, clicked and submitted with its
// cookie kept, a slow page that keeps the session busy, and showing.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>
#include <string>
#include <vector>

#include "FrameWork/Objects/AFXViewer/afx_view_dll.h"
#include "FrameWork/Objects/AFXViewer/ole_ie.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/script/tests/script_host.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/filetypes/tests/peer_tools.h"

namespace {

const char* const SERVER = R"(
import email.parser, email.policy, http.server, sys, threading, time
LOGIN = """<html><body><h1 id="title">Log in</h1>
<form id="login" action="/session" method="post">
<input type="hidden" name="token" value="t&amp;1">
<input id="user" name="login"><input type="password" name="pw">
<input type="checkbox" name="keep" checked><input type="radio" name="mode" value="a" checked>
<input type="radio" name="mode" value="b" id="mode-b">
<select name="lang"><option>en<option selected>fr</select>
<input type="submit" name="go" value="Go"></form>
<form name="search" action="find"><input name="q" value="caf\u00e9 au lait"></form>
<form id="files" action="/upload" method="post" enctype="multipart/form-data">
<input name="title" value="Report"><input type="file" name="doc"></form>
<a id="next" href="/page?n=2">next</a></body></html>"""
class Handler(http.server.BaseHTTPRequestHandler):
    def log_message(self, *a): pass
    def answer(self, text, type='text/plain'):
        data = text.encode('utf-8') if isinstance(text, str) else text
        self.send_response(200)
        self.send_header('Content-Type', type)
        self.send_header('Content-Length', str(len(data)))
        self.end_headers()
        self.wfile.write(data)
    def do_GET(self):
        if self.path.startswith('/big/'):
            self.answer('x' * int(self.path[5:]))
        elif self.path == '/utf8':
            self.answer('caf\u00e9', 'text/html; charset=utf-8')
        elif self.path == '/login':
            self.answer(LOGIN, 'text/html; charset=utf-8')
        elif self.path == '/whoami':
            self.answer('cookie ' + str(self.headers.get('Cookie')))
        elif self.path == '/slow':
            self.send_response(200)
            self.send_header('Content-Type', 'text/plain')
            self.send_header('Content-Length', '9')
            self.end_headers()
            self.wfile.flush()
            time.sleep(0.8)
            self.wfile.write(b'slow done')
        elif self.path == '/cut':
            self.send_response(200)
            self.send_header('Content-Type', 'text/plain')
            self.send_header('Content-Length', '100')
            self.end_headers()
            self.wfile.write(b'short')
            self.close_connection = True
        elif self.path == '/quit':
            self.answer('bye')
            threading.Thread(target=self.server.shutdown).start()
        else:
            self.answer('GET ' + self.path)
    def do_POST(self):
        body = self.rfile.read(int(self.headers['Content-Length']))
        kind = self.headers['Content-Type']
        if kind.startswith('multipart/form-data'):
            message = email.parser.BytesParser(policy=email.policy.HTTP).parsebytes(
                b'Content-Type: ' + kind.encode() + b'\r\n\r\n' + body)
            lines = ['parts %d' % len(message.get_payload())]
            for part in message.get_payload():
                payload = part.get_payload(decode=True)
                lines.append('%s|%s|%s' % (part.get_param('name', header='content-disposition'),
                                           part.get_param('filename', header='content-disposition'),
                                           payload.hex()))
            self.answer('\n'.join(lines))
        elif self.path == '/session':
            data = ('POST ' + kind + ' ' + body.decode('latin-1')).encode('utf-8')
            self.send_response(200)
            self.send_header('Content-Type', 'text/plain')
            self.send_header('Set-Cookie', 'sid=s3; Path=/')
            self.send_header('Content-Length', str(len(data)))
            self.end_headers()
            self.wfile.write(data)
        else:
            self.answer('POST ' + kind + ' ' + body.decode('latin-1'))
server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), Handler)
print(server.server_address[1], flush=True)
server.serve_forever()
)";

// One server and one scratch folder serve the whole suite through static members, while each test
// gets a new fixture object and so a new session. An empty base means that the server is not
// running.
class OleIe : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder = new peer::scratch_folder;
    peer::write_file(folder->file("server.py"), SERVER);
    // The pipe carries the server's output to the test, and the server runs as long as the suite
    // does.
    server = popen(("/usr/bin/python3 '" + folder->file("server.py") + "'").c_str(), "r");
    char line[32] = {};
    if (server != nullptr && std::fgets(line, sizeof line, server) != nullptr) base = "http://127.0.0.1:" + std::string(line, std::strcspn(line, "\n"));
  }
  static void TearDownTestSuite() {
    // The server has to be told to stop before pclose, which waits for the process to end and
    // would otherwise wait forever. The folder goes last, because the server's script lies in it.
    if (!base.empty()) {
      ole_ie session;
      session.open();
      session.get((base + "/quit").c_str());
    }
    if (server != nullptr) pclose(server);
    delete folder;
  }
  void SetUp() override {
    // A skip in SetUp also keeps the test's body from running, so tests may use base without
    // checking it.
    if (base.empty()) GTEST_SKIP() << "python3's HTTP server did not start";
    ASSERT_EQ(session.open(), 0);
  }
  std::string page() {
    // One mebibyte is far more than the pages read through this helper need. Tests of the size
    // rules call read_contents themselves.
    std::vector<char> buffer(1 << 20);
    uint32_t length = 0;
    EXPECT_EQ(session.read_contents(buffer.data(), static_cast<uint32_t>(buffer.size()), &length), 0);
    // Building the string from the length, and not from the terminator, leaves out the rest of the
    // buffer. Each call reads the current page again, so it can be compared after every step.
    return std::string(buffer.data(), length);
  }
  std::string url(const char* path) { return base + path; }

  static inline peer::scratch_folder* folder = nullptr;
  static inline FILE* server = nullptr;
  static inline std::string base;
  ole_ie session;
};

TEST_F(OleIe, GetAndPost) {
  // For paths it does not know the server echoes the method and the path, query included, so the
  // answer shows what was really sent.
  ASSERT_EQ(session.get(url("/page?x=1").c_str()), 0);
  EXPECT_EQ(page(), "GET /page?x=1");
  ASSERT_EQ(session.post(url("/form").c_str(), "a=1&b=two"), 0);
  // The caller gives no content type; the form type is the default for a post.
  EXPECT_EQ(page(), "POST application/x-www-form-urlencoded a=1&b=two");
}

TEST_F(OleIe, ThePageIsReadInTheAnsiCodePage) {
  ASSERT_EQ(session.get(url("/utf8").c_str()), 0);
  // The server sends the accented letter as the two UTF-8 bytes C3 A9, and the reader gets the one
  // byte E9 of code page 1252.
  EXPECT_EQ(page(), "caf\xE9");
}

TEST_F(OleIe, ReadingNeedsTheLengthAndTwoBytes) {
  ASSERT_EQ(session.get(url("/big/5000").c_str()), 0);
  // The filler makes any write visible: the failed read has to leave it in place, and the good
  // read has to overwrite it.
  std::vector<char> buffer(5002, '-');
  uint32_t length = 0;
  // A page of 5000 bytes needs a buffer of 5002, so 5001 is one short. The length is reported even
  // on this failure, so a caller can learn the size and try again with length + 2.
  EXPECT_EQ(session.read_contents(buffer.data(), 5001, &length), ERROR_OVERFLOW);
  EXPECT_EQ(length, 5000u);
  EXPECT_EQ(buffer[0], '-') << "the buffer stays untouched";
  EXPECT_EQ(session.read_contents(buffer.data(), 5002, &length), 0);
  // The string is built without a length here, so it equals 5000 characters only if the read put a
  // terminator right after the page.
  EXPECT_EQ(std::string(buffer.data()), std::string(5000, 'x'));
}

TEST_F(OleIe, UploadsAreParsedByTheServer) {
  // The explicit 6 keeps the leading NUL byte, at which a plain literal would be taken as empty.
  const std::string bytes("\x00\x01\xFFzip", 6);
  // The file field is found without regard to case: upload matches Upload. The file replaces the
  // value written there, and the part keeps the name as spelled in the list.
  ASSERT_EQ(session.post_file(url("/upload").c_str(), "title=Report&Upload=ignored&note=", "r.bin", bytes.data(),
                              static_cast<int>(bytes.size()), "upload"),
            0);
  // Payloads are printed in hexadecimal: 5265706f7274 is Report. A filename of None means an
  // ordinary field, and the empty value of note still makes a part.
  EXPECT_EQ(page(), "parts 3\ntitle|None|5265706f7274\nUpload|r.bin|0001ff7a6970\nnote|None|");
  const char* names[] = {"one.txt"};
  const char* datas[] = {"1"};
  const int sizes[] = {1};
  // There are two file fields but one file. The first field takes it, and the second is sent with
  // an empty filename and no data; its listed value b is dropped as well.
  ASSERT_EQ(session.post_files(url("/upload").c_str(), "file[]=a&file[]=b", names, datas, sizes, 1, nullptr), 0);
  EXPECT_EQ(page(), "parts 2\nfile[]|one.txt|31\nfile[]||");
}

TEST_F(OleIe, Failures) {
  // Nothing is expected to listen on port 1, so the connection is refused. The wrapper returns its
  // own code, while the error text carries the system's code from the 0x8007 range.
  EXPECT_EQ(static_cast<uint32_t>(session.get("http://127.0.0.1:1/")), 0xC4000001u);
  EXPECT_NE(std::string(session.error_text).find("(Code: 0x8007"), std::string::npos) << session.error_text;
  // No page yet: the element actions find no document.
  EXPECT_EQ(static_cast<uint32_t>(session.set_control("user", "me")), 0xC4000001u);
  EXPECT_EQ(static_cast<uint32_t>(session.control_click("go")), 0xC4000001u);
  EXPECT_EQ(static_cast<uint32_t>(session.submit_form("login")), 0xC4000001u);
  // A value of 513 characters is refused with an overflow code; it is not cut to fit. The digit in
  // the error text belongs to this case.
  const std::string long_field = "name=" + std::string(513, 'v');
  EXPECT_EQ(session.post_file(url("/upload").c_str(), long_field.c_str(), "f", "", 0, nullptr), ERROR_OVERFLOW);
  EXPECT_STREQ(session.error_text, "Internal Error: \"post_file\", 1");
  ole_ie closed;  // never opened: every operation does nothing
  // A 0 from a session that was never opened does not mean that a request was made. The null
  // buffer and null length show that nothing is written through them either.
  EXPECT_EQ(closed.get(url("/x").c_str()), 0);
  EXPECT_EQ(closed.read_contents(nullptr, 0, nullptr), 0);
  EXPECT_EQ(closed.set_control("user", "me"), 0);
  EXPECT_EQ(closed.show(), 0);
  EXPECT_EQ(closed.is_busy(), 0);
}

TEST_F(OleIe, ALogInFormIsFilledClickedAndItsCookieKept) {
  ASSERT_EQ(session.get(url("/login").c_str()), 0);
  EXPECT_EQ(session.set_control("user", "me"), 0) << "by id";
  // This control has a name but no id. The byte E9 is in code page 1252, while the blank and the
  // ampersand need encoding when the form is sent.
  EXPECT_EQ(session.set_control("pw", "p w&\xE9"), 0) << "by name";
  // Setting 0 clears the checkbox the page had checked, and a cleared box sends nothing: keep is
  // missing from the body expected below.
  EXPECT_EQ(session.set_control("keep", 0), 0);
  // Checking one radio button has to clear the other of the same name, so mode is sent once, as b.
  EXPECT_EQ(session.set_control("mode-b", 1), 0);
  // The options have no value attribute, so the text en selects the option, replacing the
  // preselected fr.
  EXPECT_EQ(session.set_control("lang", "en"), 0);
  // The edits are made in the document the session holds, and reading the page shows its current
  // state, not the bytes the server sent.
  EXPECT_NE(page().find("value=\"me\""), std::string::npos) << "the page holds the value";
  struct {
    const char* name;
    uint32_t code;
  } failures[] = {{"missing", 0xC4000001u}, {"title", 0xC4000002u}};
  // No element is called missing, while title does name something on the page and still cannot be
  // set. The two situations must keep different codes.
  for (const auto& k : failures) EXPECT_EQ(static_cast<uint32_t>(session.set_control(k.name, 1)), k.code) << k.name;
  EXPECT_EQ(static_cast<uint32_t>(session.submit_form("nothing")), 0xC4000005u);

  ASSERT_EQ(session.control_click("go"), 0) << session.error_text;
  // Fields come in document order, in the page's UTF-8: the typed byte E9 becomes %C3%A9, and a
  // blank becomes a plus sign. The entity in the hidden token is decoded before it is encoded
  // again, so t&amp;1 is sent as t%261. The button go is there because it was the one clicked.
  EXPECT_EQ(page(),
            "POST application/x-www-form-urlencoded "
            "token=t%261&login=me&pw=p+w%26%C3%A9&mode=b&lang=en&go=Go");
  // The cookie was set by the answer to the form with Path=/, so a later request to another path
  // has to carry it.
  ASSERT_EQ(session.get(url("/whoami").c_str()), 0);
  EXPECT_EQ(page(), "cookie sid=s3");
}

TEST_F(OleIe, FormsAndLinksGoWhereTheirPageSays) {
  ASSERT_EQ(session.get(url("/login").c_str()), 0);
  // This form has a name but no id, and no method, so it is sent with GET. Its relative action,
  // find, is resolved against /login and gives /find.
  ASSERT_EQ(session.submit_form("search"), 0);
  EXPECT_EQ(page(), "GET /find?q=caf%C3%A9+au+lait") << "a GET form in the page's UTF-8";
  // Submitting leaves the log-in page for the answer, so the page is loaded again before each
  // further action.
  ASSERT_EQ(session.get(url("/login").c_str()), 0);
  ASSERT_EQ(session.submit_form("files"), 0);
  // No file was chosen, but the file field still sends its part, with an empty filename and no
  // data.
  EXPECT_EQ(page(), "parts 2\ntitle|None|5265706f7274\ndoc||") << "multipart with an empty file part";
  ASSERT_EQ(session.get(url("/login").c_str()), 0);
  // A click on a link follows its href, which is resolved against the server's address.
  ASSERT_EQ(session.control_click("next"), 0);
  EXPECT_EQ(page(), "GET /page?n=2");
  ASSERT_EQ(session.get(url("/login").c_str()), 0);
  EXPECT_EQ(session.control_click("0"), 0) << "an element by index that does nothing when clicked";
}

TEST_F(OleIe, TheSessionIsBusyUntilThePageHasArrived) {
  ASSERT_EQ(session.get(url("/slow").c_str()), 0);
  // get returns once the headers are there; the body comes 0.8 seconds later, which leaves time to
  // see the busy state.
  EXPECT_EQ(session.is_busy(), 1);
  int polls = 0;
  // At most 100 waits of 50 milliseconds, about 5 seconds, so a session that never gets ready
  // fails the test and does not hang it.
  while (session.is_busy() != 0 && polls < 100) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ++polls;
  }
  EXPECT_EQ(session.is_busy(), 0);
  EXPECT_EQ(page(), "slow done");
  // A body cut short leaves no page, and says why.
  ASSERT_EQ(session.get(url("/login").c_str()), 0);
  // The request itself succeeds, since the headers were good. The loss shows only when the page is
  // read, and the log-in page loaded before must not be handed out in its place.
  ASSERT_EQ(session.get(url("/cut").c_str()), 0);
  uint32_t length = 0;
  char buffer[64];
  EXPECT_EQ(static_cast<uint32_t>(session.read_contents(buffer, sizeof buffer, &length)), 0xC4000001u);
  EXPECT_NE(std::string(session.error_text).find("(Code: 0x8007"), std::string::npos) << session.error_text;
  // Reading at once waits for the body.
  ASSERT_EQ(session.get(url("/slow").c_str()), 0);
  // There is no polling here, so read_contents itself has to wait until the body is complete.
  EXPECT_EQ(page(), "slow done");
  // A session destroyed while the body is on the way stops its reader.
  ole_ie leaving;
  // This session goes out of scope at the end of the test, while the server is still sleeping
  // before it sends the body.
  leaving.open();
  EXPECT_EQ(leaving.get(url("/slow").c_str()), 0);
}

TEST_F(OleIe, ShowingHandsACopyOfThePageToTheDesktop) {
  const std::string seen = folder->file("seen.txt");
  const std::string viewer = folder->file("viewer.sh");
  peer::write_file(viewer, "#!/bin/sh\ncat \"$1\" > '" + seen + ".part' && mv '" + seen + ".part' '" + seen + "'\n");
  ASSERT_EQ(std::system(("chmod +x '" + viewer + "'").c_str()), 0);
  // The viewer has to be set before show, which starts it.
  session.viewer = viewer;
  ASSERT_EQ(session.get(url("/login").c_str()), 0);
  ASSERT_EQ(session.show(), 0);
  EXPECT_EQ(session.shown, 1);
  std::string copy;
  // The viewer runs as a process of its own and may finish after show has returned, so the file is
  // polled for up to about 5 seconds.
  for (int i = 0; i < 100 && copy.empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    copy = peer::read_file(seen);
  }
  // The viewer opens a local copy, where relative addresses such as find would point into the
  // local folder. The BASE element at the very start makes them resolve against the page's own
  // address.
  EXPECT_EQ(copy.rfind("<BASE href=\"" + url("/login") + "\">", 0), 0u) << copy.substr(0, 80);
  EXPECT_NE(copy.find("id=\"user\""), std::string::npos);
}

TEST_F(OleIe, TheAutomationSettingsCanShowTheSessionFromTheStart) {
  const char* saved = std::getenv("XDG_CONFIG_HOME");
  // The old value is copied before the environment changes, because the pointer from getenv may
  // not survive setenv.
  const std::string before = saved != nullptr ? saved : "";
  std::filesystem::create_directories(folder->file("config/Quorvane"));
  peer::write_file(folder->file("config/Quorvane/Automation.ini"), "[Debug]\r\nShow IE=1\r\n");
  // The folder must be in place before open, which is where the settings take effect. A new
  // session is needed because the fixture's own was opened in SetUp, before this change.
  setenv("XDG_CONFIG_HOME", folder->file("config").c_str(), 1);
  ole_ie shown_one;
  EXPECT_EQ(shown_one.open(), 0);
  EXPECT_EQ(shown_one.shown, 1);
  // The variable is put back as it was, set or unset, so later tests do not show their sessions.
  if (saved != nullptr) setenv("XDG_CONFIG_HOME", before.c_str(), 1);
  else unsetenv("XDG_CONFIG_HOME");
  // This checks the fixture's session, opened in SetUp before the settings file was written.
  EXPECT_EQ(session.shown, 0) << "by default the session starts unseen";
}

// The session's functions from a script: the file data of OLEIEPostFile
// is the parameter's bytes as the engine gives them, and OLEIERead grows
// its buffer for a page longer than its first read.
TEST_F(OleIe, ScriptsDriveTheSession) {
  // The static makes the registration run once in the process, even if the test is repeated, and
  // keeps its result for the assertion.
  static const int started = afx_view_dll::set_app_data(support::app());
  ASSERT_EQ(started, 0);
  // The server's address is known only at run time, so the script is put together from raw
  // literals with the addresses spliced in between quotes.
  const std::string out = script_testing::run_script(R"(int main() {
  handle ie;
  string s;
  int r;
  ie = OLEGetObject("Internet Explorer");
  r = OLEIEGet(ie, ")" + url("/big/6000") + R"(");
  s = OLEIERead(ie);
  printf("get %d, read %d\n", r, GetStringLength(s));
  r = OLEIEPost(ie, ")" + url("/form") + R"(", "k=v");
  printf("post %d %s\n", r, OLEIERead(ie));
  r = OLEIEPostFile(ie, ")" + url("/up") + R"(", "f=x&n=1", "a.txt", "abc", "F");
  printf("post file %d %s\n", r, ReplaceInString(OLEIERead(ie), "\n", " / "));
  r = OLEIEGet(ie, "http://127.0.0.1:1/");
  printf("refused %08X %08X\n", r, GetLastError());
  return 0;
}
)");
  // The page of 6000 bytes shows that OLEIERead returned it whole. The field is asked for as F and
  // sent as f, the spelling in the list. After the refused connection, the result and GetLastError
  // have to agree.
  EXPECT_EQ(out,
            "get 0, read 6000\n"
            "post 0 POST application/x-www-form-urlencoded k=v\n"
            // The engine gives a text parameter's bytes with its terminator.
            "post file 0 parts 2 / f|a.txt|61626300 / n|None|31\n"
            "refused C4000001 C4000001\n");
}

// The bodies of the upload cases, byte for byte, with a fixed boundary.
TEST(OleIeMultipart, BodiesAreExact) {
  // The text is the whole delimiter as it appears in the body, leading dashes included: the
  // expected bodies start with it and add nothing in front.
  const std::string B = "-----------------------------0a1234deadbeef";
  // The length 4 counts the data alone, so the literal's terminator must not appear in the body.
  const ole_ie::upload_file file{"f.txt", "DATA", 4};
  // A field without an equals sign is sent with an empty value. An empty name ends the list at
  // once: the body then finishes with the delimiter and an empty header block, without the closing
  // dashes, so a=1&=2 sends a and nothing of the second pair. In the first case no field is called
  // file, so the file's data is not sent at all.
  struct {
    const char* name;
    const char* fields;
    const char* field_name;
    bool several;
    // The number of files can be smaller than the number of matching fields; a field left over
    // gets an empty filename and no data.
    int files;
    std::string expected;
  } cases[] = {
      {"two pairs, the second without a value", "a=1&b", "file", false, 1,
       B + "\r\nContent-Disposition: form-data; name=\"a\"\r\n\r\n1\r\n" + B +
           "\r\nContent-Disposition: form-data; name=\"b\"\r\n\r\n\r\n" + B + "--\r\n"},
      {"an empty first name", "=x", "file", false, 1, B + "\r\n\r\n"},
      {"an empty list", "", "file", false, 1, B + "\r\n\r\n"},
      {"the file field by name without case", "upload=anything", "Upload", false, 1,
       B + "\r\nContent-Disposition: form-data; name=\"upload\"; filename=\"f.txt\"\r\n"
           "Content-Type: application/octet-stream\r\n\r\nDATA\r\n" + B + "--\r\n"},
      {"the temporary-file value", "x=~_~IEAUTEMPFILE~_~", "file", false, 1,
       B + "\r\nContent-Disposition: form-data; name=\"x\"; filename=\"\"\r\n"
           "Content-Type: application/octet-stream\r\n\r\n\r\n" + B + "--\r\n"},
      {"a second file field after the last file", "file[]=&file[]=", "file[]", true, 1,
       B + "\r\nContent-Disposition: form-data; name=\"file[]\"; filename=\"f.txt\"\r\n"
           "Content-Type: application/octet-stream\r\n\r\nDATA\r\n" + B +
           "\r\nContent-Disposition: form-data; name=\"file[]\"; filename=\"\"\r\n"
           "Content-Type: application/octet-stream\r\n\r\n\r\n" + B + "--\r\n"},
      {"a list stopped by an empty name", "a=1&=2", "file", false, 1,
       B + "\r\nContent-Disposition: form-data; name=\"a\"\r\n\r\n1\r\n" + B + "\r\n\r\n"},
  };
  for (const auto& k : cases) {
    std::string body;
    // build_multipart is static and takes the delimiter as an argument, so these cases need
    // neither the server nor an open session.
    ASSERT_EQ(ole_ie::build_multipart(B, k.fields, k.field_name, &file, k.files, k.several, &body), 0) << k.name;
    EXPECT_EQ(body, k.expected) << k.name;
  }
}

}  // namespace
