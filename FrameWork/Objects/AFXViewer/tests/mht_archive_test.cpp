// Web archives read back by Python's email package: one multipart/related
// message with the page first and every referenced local file as a part of
// its own, bytes intact; and the quoted-printable rules the page relies on.
#include <gtest/gtest.h>

#include <string>

#include "FrameWork/Objects/AFXViewer/mht_archive.h"
#include "FrameWork/Support/filetypes/tests/peer_tools.h"

namespace {

TEST(MhtArchive, PythonEmailReadsThePageAndEveryImage) {
  peer::scratch_folder folder;
  // The length is given because the ninth byte is a NUL, where a plain literal would end the
  // string after 8 bytes. The equals sign and the bytes 0x00 and 0xFF show any damage done by a
  // text encoding.
  const std::string png("\x89PNG\r\n\x1a\n\x00\x01\x02=\xff", 13);
  const std::string jpg(3000, '\xd8');
  peer::write_file(folder.file("index_html_m1.png"), png);
  peer::write_file(folder.file("pic.jpg"), jpg);
  // Only index_html_m1.png and pic.jpg may become parts: missing.gif is never written, the link's
  // href is no image source, and ../outside.png lies above the page's folder. The second tag tests
  // an upper-case attribute with single quotes.
  const std::string page =
      "<html><body><p>caf\xC3\xA9 = 1 and a line longer than seventy-six characters so that it has to be broken "
      "softly</p>\n<img src=\"index_html_m1.png\"><img SRC='pic.jpg'><img src=\"missing.gif\">"
      "<a href=\"https://example.com/x.png\">x</a><img src=\"../outside.png\"></body></html>\n";
  peer::write_file(folder.file("index.html"), page);
  ASSERT_EQ(mht_archive::pack(folder.file("index.html").c_str(), folder.file("out.mht").c_str()), 0);
  std::optional<std::string> report = peer::python(
      "import email, email.policy, hashlib\n"
      "m = email.message_from_bytes(open('" + folder.file("out.mht") + "', 'rb').read(), policy=email.policy.default)\n"
      "print(m.get_content_type(), m.get_param('type'))\n"
      "for p in m.iter_parts():\n"
      "    body = p.get_payload(decode=True)\n"
      "    print(p.get_content_type(), p['Content-Location'], len(body), hashlib.sha256(body).hexdigest()[:16])\n");
  ASSERT_TRUE(report.has_value());
  // A text part's line ends are CR LF.
  std::string canonical;
  // Each of the page's two line feeds grows by one byte, so the expected length is page.size() +
  // 2.
  for (char c : page) canonical += c == '\n' ? std::string("\r\n") : std::string(1, c);
  // The bytes go in on standard input, so binary data needs no quoting inside the script. Python's
  // print adds a line end, which the substr(0, 16) below cuts off again.
  auto digest = [](const std::string& bytes) {
    return peer::python("import hashlib, sys\nprint(hashlib.sha256(sys.stdin.buffer.read()).hexdigest()[:16])", bytes)
        .value_or("?");
  };
  EXPECT_EQ(*report, "multipart/related text/html\n"
                     "text/html index.html " + std::to_string(canonical.size()) + " " + digest(canonical).substr(0, 16) + "\n"
                     "image/png index_html_m1.png 13 " + digest(png).substr(0, 16) + "\n"
                     "image/jpeg pic.jpg 3000 " + digest(jpg).substr(0, 16) + "\n");
}

TEST(MhtArchive, QuotedPrintableRules) {
  // The last case shows the limit: 75 characters and the equals sign of the soft break fill a line
  // of 76, and the other 5 follow. A CR LF already present must not be doubled.
  struct {
    const char* name;
    std::string in, out;
  } cases[] = {
      {"an equals sign and a high byte", "a=b\xE9", "a=3Db=E9"},
      {"line ends become CR LF", "one\ntwo\r\nthree", "one\r\ntwo\r\nthree"},
      {"a blank before a line end", "end \nnext", "end=20\r\nnext"},
      {"a long line breaks softly", std::string(80, 'x'), std::string(75, 'x') + "=\r\n" + std::string(5, 'x')},
  };
  for (const auto& k : cases) EXPECT_EQ(mht_archive::quoted_printable(k.in), k.out) << k.name;
}

}  // namespace
