/*
 * Checks the mail class from both ends: the exact text it builds, and what reaches a receiver. The
 * Mime tests run with a fixed clock and Message-ID format, so a whole message can be compared byte
 * for byte; each fills a mail object through its add_ methods, lets encode() build it and looks at
 * the text. Attachments are also read back by two outside programs, Python and munpack. The
 * MailDirect tests send over SMTP to a local server or a closed port, and the MailClient tests
 * replace xdg-email through PATH. The settings, clock seam and environment used here belong to the
 * whole process, so tests that change them have to put them back.
 */
#include "FrameWork/Comm/mail/mail.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "FrameWork/Comm/mail/postmaster_settings.h"
#include "FrameWork/Comm/mail/tests/smtp_sink_server.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/filetypes/md5.h"
#include "FrameWork/Support/strings/date_format.h"
#include "Platform/clock_seam.h"
#include "Platform/process.h"

namespace {

namespace fs = std::filesystem;

// The low half turns up in the expected texts in two notations: decimal 305441741 in the
// Message-ID and hexadecimal 1234ABCD at the end of the multipart boundary. Changing this value
// means changing both.
constexpr uint64_t fixed_tick = 0x71234ABCDull;  // low 32 bits 0x1234ABCD = 305441741
// SYSTEMTIME puts the day of the week third, before the day: 2026, month 12, weekday 6 (Saturday),
// day 19, then 10:05:09 and 0 milliseconds. It has to agree with the date written out in SetUp.
const SYSTEMTIME fixed_local = {2026, 12, 6, 19, 10, 5, 9, 0};

// The clock and generator fixed for byte-exact texts, the Message-ID format
// set so that ids do not depend on the application's name.
class Mime : public ::testing::Test {
 protected:
  // Runs before each test of the fixture, so a postmaster address or id format that an earlier
  // Mime test set does not carry over into the next one.
  void SetUp() override {
    platform::seam_fix(fixed_tick, &fixed_local, 7);
    postmaster_settings::set_message_id_format("Cadrel-%s@example.com");
    postmaster_settings::set_postmaster_address("");
    // The zone offset depends on the machine the test runs on, so it is taken from the date
    // formatter and not written as a constant; the rest of the Date line is fixed.
    char offset[16] = {};
    date::date_to_string(fixed_local, "O", offset);
    date_line = std::string("Date: Sat, 19 Dec 2026 10:05:09 ") + offset + "\r\n";
  }
  // Gives the clock back to the system, so that later tests that need running time do not see the
  // fixed tick.
  void TearDown() override {
    platform::seam_release();
    postmaster_settings::set_message_id_format("");
  }
  // Builds without a queue id and returns a copy of the text. A failed build is recorded with
  // EXPECT because googletest's ASSERT macros can only return from void functions; the caller then
  // goes on to compare whatever text there is.
  std::string encode(mail& message) {
    EXPECT_EQ(message.build_mime_encoded_message(nullptr), 0);
    return message.get_message_text();
  }
  // The header lines every message starts with, up to and including To.
  std::string head(const std::string& from, const std::string& to) {
    return date_line + "Message-ID: <Cadrel-305441741@example.com>\r\nFrom: " + from + "\r\nTo: " + to + "\r\n";
  }
  // Set by SetUp with its line end included, ready to be the first line of a message.
  std::string date_line;
};

TEST_F(Mime, APlainMessageIsTheHeaderAndTheBody) {
  mail message;
  ASSERT_EQ(message.add_from("Ann Example <ann@example.com>"), 0);
  ASSERT_EQ(message.add_email_to("bob@example.com"), 0);
  ASSERT_EQ(message.add_subject("Quarterly figures"), 0);
  // The body has no line end after its last line; the expected text below shows that the builder
  // adds one.
  ASSERT_EQ(message.add_body("Line one\r\nLine two", 1), 0);
  EXPECT_EQ(encode(message), head("Ann Example <ann@example.com>", "<bob@example.com>") +
                                 "Subject: Quarterly figures\r\nMIME-Version: 1.0\r\n"
                                 "Content-type: text/plain; charset=utf-8\r\n\r\nLine one\r\nLine two\r\n");
}

// Kind 1 forces plain text and kind 2 forces HTML whatever the body holds, while kind 0 decides
// from the content. The rows therefore pair each forced kind with a body that looks like the other
// one.
TEST_F(Mime, TheBodyKindChoosesTheContentLine) {
  struct row {
    const char* body;
    int kind;
    const char* line;
  } rows[] = {
      {"plain words", 2, "Content-type: text/html; charset=utf-8"},
      {"<html><body><p>hi</p></body></html>", 0, "Content-type: text/html; charset=utf-8"},
      {"plain words", 0, "Content-type: text/plain; charset=utf-8"},
      {"<html><body><p>hi</p></body></html>", 1, "Content-type: text/plain; charset=utf-8"},
  };
  for (const row& r : rows) {
    mail message;
    message.add_email_to("bob@example.com");
    message.add_body(r.body, r.kind);
    // The blank line is part of the search, so the content line must also be the last header line,
    // directly before the body.
    EXPECT_NE(encode(message).find(std::string("\r\n") + r.line + "\r\n\r\n"), std::string::npos) << r.body;
  }
}

// Covers how address lists are written: a bare address gets angle brackets, one with a display
// name stays as it is, and further entries go on a continuation line after a comma, indented by
// two blanks.
TEST_F(Mime, CopiesAreFoldedAndBlindCopiesWrittenNowhere) {
  mail message;
  message.add_from("ann@example.com");
  message.add_email_to("bob@example.com");
  message.add_email_to("carl@example.com");
  message.add_email_cc("Dora <dora@example.com>");
  message.add_email_cc("eve@example.com");
  message.add_email_bcc("hidden@example.com");
  message.add_body("x", 1);
  std::string text = encode(message);
  EXPECT_EQ(text, head("<ann@example.com>", "<bob@example.com>,\r\n  <carl@example.com>") +
                      "CC: Dora <dora@example.com>,\r\n  <eve@example.com>\r\nMIME-Version: 1.0\r\n"
                      "Content-type: text/plain; charset=utf-8\r\n\r\nx\r\n");
  EXPECT_EQ(text.find("hidden"), std::string::npos);

  // A Bcc recipient alone is enough for the build to succeed. The To line is still written, with
  // nothing after it, and with neither body nor attachment the header ends after MIME-Version
  // without a content line.
  mail blind;
  blind.add_from("ann@example.com");
  blind.add_email_bcc("hidden@example.com");
  EXPECT_EQ(encode(blind), head("<ann@example.com>", "") + "MIME-Version: 1.0\r\n\r\n");
}

TEST_F(Mime, AttachmentsMakeAMultipartMessage) {
  // The two sizes sit on either side of the base64 line length. 45 bytes are 15 groups of three
  // and fill one line of 60 characters; the 46th byte of the second attachment goes on a line of
  // its own as Yg==.
  const std::string first(45, 'a');
  const std::string second(46, 'b');
  mail message;
  message.add_from("ann@example.com");
  message.add_email_to("bob@example.com");
  // The first attachment has a name and no type, the second a type and no name, so the part
  // headers show both the default application/x-binary and the omitted name parameter.
  ASSERT_EQ(message.add_attachment(reinterpret_cast<const unsigned char*>(first.data()), 45, "a.bin", ""), 0);
  ASSERT_EQ(message.add_attachment(reinterpret_cast<const unsigned char*>(second.data()), 46, "", "image/png"), 0);
  const std::string boundary = "QVS_778AF654B7A91_1234ABCD";
  EXPECT_EQ(encode(message),
            head("<ann@example.com>", "<bob@example.com>") + "MIME-Version: 1.0\r\n" +
                "Content-Type: multipart/mixed;\r\n\tboundary=\"" + boundary + "\"\r\n\r\n" +  //
                "--" + boundary + "\r\nContent-Type: application/x-binary; name=\"a.bin\"\r\n" +
                "Content-Transfer-Encoding: base64\r\n\r\n" +
                "YWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFh\r\n\r\n" +  //
                "--" + boundary + "\r\nContent-Type: image/png\r\nContent-Transfer-Encoding: base64\r\n\r\n" +
                "YmJiYmJiYmJiYmJiYmJiYmJiYmJiYmJiYmJiYmJiYmJiYmJiYmJiYmJiYmJi\r\nYg==\r\n\r\n" +  //
                "\r\n--" + boundary + "--\r\n");
}

// When a message has both, the body is written as a simple text message and the attachment is left
// out: neither its boundary nor its name may appear.
TEST_F(Mime, ABodyWinsOverAttachments) {
  mail message;
  message.add_email_to("bob@example.com");
  message.add_body("see attached", 1);
  const char data[] = "attached words";
  message.add_attachment(reinterpret_cast<const unsigned char*>(data), 14, "a.txt", "text/plain");
  std::string text = encode(message);
  EXPECT_EQ(text.find("QVS_778AF654B7A91_"), std::string::npos);
  EXPECT_EQ(text.find("a.txt"), std::string::npos);
  // The tail is 18 characters: 4 for the blank line, 12 for the words and 2 for the closing line
  // end.
  EXPECT_EQ(text.substr(text.size() - 18), "\r\n\r\nsee attached\r\n");
}

// A given type is used unchanged, even against the content. Without one, and with length 0, the
// data is read as text up to its terminator and its type is taken from what it holds; the three
// raw bytes with an explicit length come out as application/x-binary. A null type counts as not
// given.
TEST_F(Mime, InMemoryAttachmentsTakeTheirType) {
  struct row {
    const char* data;
    int length;
    const char* type;
    const char* expected;
  } rows[] = {
      {"<html><body>hi</body></html>", 0, "", "text/html"},
      {"<html><body>hi</body></html>", 0, "text/x-mine", "text/x-mine"},
      {"just words", 0, nullptr, "text/plain"},
      {"\x01\x02\x03", 3, "", "application/x-binary"},
      {"\x01\x02\x03", 3, "image/gif", "image/gif"},
  };
  for (const row& r : rows) {
    mail message;
    message.add_email_to("bob@example.com");
    ASSERT_EQ(message.add_attachment(reinterpret_cast<const unsigned char*>(r.data), r.length, "x", r.type), 0);
    EXPECT_NE(encode(message).find(std::string("Content-Type: ") + r.expected + "; name=\"x\"\r\n"), std::string::npos)
        << r.data << " / " << (r.type ? r.type : "null");
  }
}

TEST_F(Mime, RecipientListsAreCutAtCommasAndSemicolons) {
  // The second entry is 255 + 12 = 267 characters long, which makes it too long for an address
  // although its form is valid.
  const std::string too_long = "a@example.com;" + std::string(255, 'x') + "@example.com";
  struct row {
    const char* list;
    int result;
    std::vector<std::string> stored;
  } rows[] = {
      {"a@example.com; b@example.com,,c@example.com", 0, {"a@example.com", "b@example.com", "c@example.com"}},
      {"a@example.com, not an address", ERROR_SYNTAX, {"a@example.com"}},
      {"", 0, {}},
      {" ;, ", 0, {}},
      {too_long.c_str(), ERROR_RANGE, {"a@example.com"}},
  };
  // Blanks around entries and empty entries are skipped, so a list of separators alone is no
  // error. A bad entry ends the call with its error, but the addresses before it stay stored; a
  // caller cannot take an error to mean that nothing was added.
  for (const row& r : rows) {
    mail message;
    EXPECT_EQ(message.add_email_to_list(r.list), r.result) << r.list;
    EXPECT_EQ(message.to(), r.stored) << r.list;
  }
  // Each kind of recipient has its own limit of LIST_SIZE entries. With the Bcc list full, one
  // more valid address there overflows, while the To list still answers for the address itself.
  mail full;
  for (int i = 0; i < mail::LIST_SIZE; ++i) ASSERT_EQ(full.add_email_bcc("x@example.com"), 0);
  EXPECT_EQ(full.add_email_bcc("x@example.com"), ERROR_OVERFLOW);
  EXPECT_EQ(full.add_email_to("not an address"), ERROR_SYNTAX);
}

// Control characters would end a header line and begin another.
TEST_F(Mime, ControlCharactersInHeaderTextsAreRefused) {
  mail message;
  EXPECT_EQ(message.add_from("ann@example.com\r\nBcc: x@evil.example"), ERROR_SYNTAX);
  EXPECT_EQ(message.add_subject("hi\nthere"), ERROR_SYNTAX);
  EXPECT_EQ(message.add_email_cc("a@example.com\r\nX: y"), ERROR_SYNTAX);
  // A tab is refused too, although it could not end the line.
  EXPECT_EQ(message.add_email_bcc("a@example.com\t"), ERROR_SYNTAX);
  EXPECT_EQ(message.add_attachment(reinterpret_cast<const unsigned char*>("x"), 1, "a\r\nb", ""), ERROR_SYNTAX);
  // A refused text does not spoil the object; a good subject is still accepted afterwards.
  EXPECT_EQ(message.add_subject("fine"), 0);
}

// With the fixture's format cleared, the domain after the @ is the sender's, and a queue id, if
// passed, is inserted between the tick and the domain.
TEST_F(Mime, TheMessageIdTakesItsDomainFromTheSender) {
  postmaster_settings::set_message_id_format("");
  struct row {
    const char* from;
    const char* queue_id;
    std::string domain_and_id;
  } rows[] = {
      {"Ann <ann@example.com>", nullptr, "-305441741@example.com>"},
      {"ann@mail.example.org", "0A0B0C0D-0001", "-305441741-0A0B0C0D-0001@mail.example.org>"},
  };
  for (const row& r : rows) {
    mail message;
    message.add_from(r.from);
    message.add_email_to("bob@example.com");
    message.add_subject("s");
    ASSERT_EQ(message.build_mime_encoded_message(r.queue_id), 0);
    const std::string& text = message.get_message_text();
    size_t line = text.find("Message-ID: <");
    ASSERT_NE(line, std::string::npos);
    std::string id = text.substr(line, text.find("\r\n", line) - line);
    // Only the end of the id is compared, because what comes before the tick is not fixed by this
    // test.
    EXPECT_EQ(id.substr(id.size() - r.domain_and_id.size()), r.domain_and_id);
    // The header name "Message-ID:" takes up indexes 0 to 10 and its blank is at 11, so a search
    // from 12 covers just the id.
    EXPECT_EQ(id.find(' ', 12), std::string::npos) << "no blanks in the local part: " << id;
  }
}

// Without add_from the postmaster takes the sender's place, in the From line with any display name
// and in the envelope as the bare address. The first half checks just the local part, since no
// address is set and the domain is not known here.
TEST_F(Mime, WithoutSenderThePostmasterSigns) {
  mail message;
  message.add_email_to("bob@example.com");
  message.add_subject("s");
  std::string text = encode(message);
  EXPECT_NE(text.find("\r\nFrom: <postmaster@"), std::string::npos);
  EXPECT_EQ(message.envelope_sender().rfind("postmaster@", 0), 0u);

  postmaster_settings::set_postmaster_address("Post <post@example.com>");
  mail queued;
  queued.add_email_to("bob@example.com");
  queued.add_subject("s");
  EXPECT_NE(encode(queued).find("\r\nFrom: Post <post@example.com>\r\n"), std::string::npos);
  EXPECT_EQ(queued.envelope_sender(), "post@example.com");
}

// A sender alone is not enough: without a recipient both builders answer ERROR_EOD and leave an
// empty result. The buffer starts as "old" to show that it is really cleared.
TEST_F(Mime, NothingAddressedNothingToWrite) {
  mail message;
  message.add_from("ann@example.com");
  EXPECT_EQ(message.build_mime_encoded_message(nullptr), ERROR_EOD);
  EXPECT_EQ(message.get_message_text(), "");
  char url[64] = "old";
  EXPECT_EQ(message.build_mailto_url(url, sizeof url), ERROR_EOD);
  EXPECT_STREQ(url, "");
}

// Characters with a meaning in a URL are percent-encoded inside the values: @ becomes %40, a blank
// %20 and & becomes %26, so the & between fields stays unambiguous. Several To addresses are
// joined with a semicolon that is left unencoded.
TEST_F(Mime, TheMailtoTextJoinsFieldsWithAmpersands) {
  mail message;
  message.add_email_to("bob@example.com");
  message.add_subject("Two words");
  char url[256];
  ASSERT_EQ(message.build_mailto_url(url, sizeof url), 0);
  EXPECT_STREQ(url, "mailto:bob%40example.com&subject=Two%20words");
  message.add_email_to("c@example.com");
  message.add_email_bcc("d@example.com");
  message.add_body("a&b", 1);
  ASSERT_EQ(message.build_mailto_url(url, sizeof url), 0);
  EXPECT_STREQ(url, "mailto:bob%40example.com;c%40example.com&bcc=d%40example.com&subject=Two%20words&body=a%26b");
  // The first address alone already needs 24 characters with "mailto:", so 20 bytes cannot hold
  // the text.
  EXPECT_EQ(message.build_mailto_url(url, 20), ERROR_OVERFLOW);
}

TEST_F(Mime, ModesWithoutASenderAnswerNotSupported) {
  for (int mode : {0, 3, 4, 5, 9}) {
    mail::set_global_email_parameters(mode, "", "127.0.0.1", "u", "p", 25, "");
    mail message;
    message.add_email_to("bob@example.com");
    message.add_body("x", 1);
    EXPECT_EQ(message.send_message(1), ERROR_FUNCTION_NOT_SUPPORTED) << mode;
  }
  // The parameters are global and the loop leaves mode 9 behind; this keeps it from reaching later
  // tests.
  mail::set_global_email_parameters(0, "", "", "", "", 0, "");
}

// ---- peers ----

std::string scratch_folder(const char* name) {
  // The process id keeps test programs running at the same time apart. A folder left over under
  // the same name is removed first, so a test does not read old results.
  fs::path folder = fs::temp_directory_path() / ("cadrel-mime-" + std::to_string(platform::current_process_id()) + "-" + name);
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder.string();
}

void write_file(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string md5_hex(const std::string& bytes) {
  unsigned char digest[16];
  // The length is passed along because the data may hold zero bytes.
  md5::digest_string(bytes.data(), digest, static_cast<int>(bytes.size()));
  char text[33];
  // Each step writes two digits and a terminator, and the next step overwrites that terminator;
  // the last one lands in text[32], which is why the array has 33 places.
  for (int i = 0; i < 16; ++i) std::snprintf(text + 2 * i, 3, "%02x", digest[i]);
  return text;
}

// Waits for the program to end; true means that it started, was waited for and left with exit code
// 0.
bool run(const std::vector<std::string>& arguments) {
  uint32_t id = 0;
  if (!platform::start_process(arguments[0].c_str(), arguments, INVALID_HANDLE_VALUE, &id)) return false;
  int code = -1;
  return platform::wait_process(id, true, &code) == 1 && code == 0;
}

std::string peer_script() { return local_test_server::script_path("mime_peer.py", "FrameWork/Comm/mail/tests"); }

// The attachments as Python's email package and munpack read them back.
TEST_F(Mime, PeersReadTheAttachmentsBack) {
  std::string folder = scratch_folder("peers");
  std::string binary;
  // 31 is odd, so any 256 bytes in a row contain each byte value once, zero, CR and LF among them.
  // That shows up any step that would treat the attachment as text.
  for (int i = 0; i < 70000; ++i) binary += static_cast<char>((i * 31 + 7) & 0xFF);
  std::string on_disk = folder + "/report.pdf";
  write_file(on_disk, "%PDF-1.4\n" + binary);
  mail message;
  message.add_from("ann@example.com");
  message.add_email_to("bob@example.com");
  ASSERT_EQ(message.add_attachment(on_disk.c_str()), 0);
  ASSERT_EQ(message.add_attachment(reinterpret_cast<const unsigned char*>(binary.data()), int(binary.size()),
                                   "data.bin", ""), 0);
  // Length 0 makes the attachment run to the string's terminator, line end included, as the
  // checksum below confirms.
  ASSERT_EQ(message.add_attachment(reinterpret_cast<const unsigned char*>("plain text\r\n"), 0, "notes.txt", ""), 0);
  std::string eml = folder + "/message.eml";
  write_file(eml, encode(message));

  std::string listing = folder + "/parts.txt";
  ASSERT_TRUE(run({"/usr/bin/python3", peer_script(), eml, listing}));
  // The script's listing has one line per part, in the order they were attached: type, name and
  // MD5 of the decoded bytes.
  EXPECT_EQ(read_file(listing), "application/pdf report.pdf " + md5_hex("%PDF-1.4\n" + binary) + "\n" +
                                    "application/x-binary data.bin " + md5_hex(binary) + "\n" +
                                    "text/plain notes.txt " + md5_hex("plain text\r\n") + "\n");

  std::string unpacked = folder + "/unpacked";
  fs::create_directories(unpacked);
  ASSERT_TRUE(run({"/usr/bin/munpack", "-q", "-C", unpacked, eml}));
  EXPECT_EQ(read_file(unpacked + "/report.pdf"), "%PDF-1.4\n" + binary);
  EXPECT_EQ(read_file(unpacked + "/data.bin"), binary);
  fs::remove_all(folder);
}

TEST(MailDirect, MissingSettingsAreNamed) {
  struct row {
    const char* host;
    const char* user;
    const char* text;
  } rows[] = {{"", "u", "SMTP Hostname required"}, {"127.0.0.1", "", "SMTP User ID required"}};
  // Each row leaves out one setting. The result code is the same for both, so it is the text that
  // tells the user which one is needed.
  for (const row& r : rows) {
    mail message;
    message.set_class_mail_settings(1, "", r.host, r.user, "pw", 25, "");
    message.add_email_to("bob@example.com");
    message.add_body("x", 1);
    EXPECT_EQ(message.send_message_smtp_no_queue(), ERROR_PARAMETER);
    EXPECT_STREQ(message.get_result_text(), r.text);
  }
}

TEST(MailDirect, ARefusedConnectionIsReportedWithTheClientsText) {
  mail message;
  message.set_class_mail_settings(1, "", "127.0.0.1", "u", "pw", 1, "");
  message.add_email_to("bob@example.com");
  message.add_body("x", 1);
  // The code is negative as an int; the cast lets it be compared with its unsigned hexadecimal
  // form.
  EXPECT_EQ(static_cast<uint32_t>(message.send_message_smtp_no_queue()), 0xC500274Du);
  EXPECT_STREQ(message.get_result_text(), "Connection failed - Could not establish a connection.");
}

// Delivered through aiosmtpd: the envelope carries bare addresses, Bcc
// recipients get the message without appearing in it.
TEST(MailDirect, DeliversToTheSink) {
  smtp_sink_server server("plain");
  ASSERT_TRUE(server.ready());
  mail message;
  // The loopback address matters: it is the host to which the SMTP client authenticates without
  // encryption unless told otherwise.
  message.set_class_mail_settings(1, "", "127.0.0.1", "tim", "tanstaaftanstaaf", uint16_t(server.port), "");
  message.add_from("Ann Example <ann@example.com>");
  message.add_email_to("bob@example.com");
  message.add_email_cc("Carl <carl@example.com>");
  message.add_email_bcc("dora@example.com");
  message.add_subject("Figures");
  // A line holding a single dot would end the SMTP message early and a leading dot would be lost,
  // unless the client doubles them in transit.
  message.add_body(".starts with a dot\r\n.\r\nend", 1);
  ASSERT_EQ(message.send_message_smtp_no_queue(), 0) << message.get_result_text();
  EXPECT_STREQ(message.get_result_text(), "");
  ASSERT_EQ(server.count(), 1);
  // Searching backwards from position 0 makes this a test for the beginning of the string, so
  // further fields in the record do not matter.
  EXPECT_EQ(server.envelope(1).rfind(
                "{\"from\": \"ann@example.com\", \"to\": [\"bob@example.com\", \"carl@example.com\", \"dora@example.com\"], ",
                0),
            0u)
      << server.envelope(1);
  std::string text = server.message(1);
  // The sink keeps the text as sent, with the dot-stuffing undone.
  EXPECT_EQ(text, message.get_message_text());
  EXPECT_EQ(text.find("dora"), std::string::npos);
}

}  // namespace

namespace {

// A recording stand-in for xdg-email first on PATH.
class mail_client_stub {
 public:
  // Writes a shell script that saves its arguments, one per line, and ends with the given code,
  // then puts its folder in front of PATH. The rest of PATH is kept because the sending code may
  // need other programs.
  explicit mail_client_stub(int exit_code) {
    folder_ = scratch_folder(("client-" + std::to_string(exit_code)).c_str());
    write_file(folder_ + "/xdg-email",
               "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" + folder_ + "/args\"\nexit " +
                   std::to_string(exit_code) + "\n");
    fs::permissions(folder_ + "/xdg-email", fs::perms::owner_all);
    const char* path = std::getenv("PATH");
    saved_ = path ? path : "";
    setenv("PATH", (folder_ + ":" + saved_).c_str(), 1);
  }
  // The path is restored before the folder goes, so PATH does not point to a removed folder.
  ~mail_client_stub() {
    setenv("PATH", saved_.c_str(), 1);
    fs::remove_all(folder_);
  }
  std::string arguments() const { return read_file(folder_ + "/args"); }

 private:
  std::string folder_;
  std::string saved_;
};

// To addresses come last and without an option. The $(no shell) in the body arrives unchanged, so
// no shell expands the arguments, and the blank in the file name does not split it. Only the
// attachment that is a file is handed over; the one in memory has no path to give.
TEST(MailClient, TheMessageGoesToXdgEmailAsArguments) {
  mail_client_stub stub(0);
  mail message;
  message.add_email_to("bob@example.com");
  message.add_email_to("carl@example.com");
  message.add_email_cc("dora@example.com");
  message.add_email_bcc("eve@example.com");
  message.add_subject("Two words");
  message.add_body("Body; with $(no shell)", 1);
  message.add_attachment("/tmp/report one.pdf");
  message.add_attachment(reinterpret_cast<const unsigned char*>("in memory"), 0, "m.txt", "");
  EXPECT_EQ(message.send_message_outlook(), 0);
  EXPECT_EQ(stub.arguments(),
            "--cc\ndora@example.com\n--bcc\neve@example.com\n--subject\nTwo words\n--body\nBody; with $(no shell)\n"
            "--attach\n/tmp/report one.pdf\nbob@example.com\ncarl@example.com\n");
}

TEST(MailClient, AFailingOrMissingClientIsReported) {
  {
    // The inner block ends the stub's life, which restores PATH before the second half saves and
    // replaces it.
    mail_client_stub stub(3);
    mail message;
    message.add_email_to("bob@example.com");
    EXPECT_EQ(message.send_message_outlook(), ERROR_WINDOWS_API);
  }
  const char* path = std::getenv("PATH");
  std::string saved = path ? path : "";
  // With no xdg-email to be found, the answer is the same as for a client that ran and failed.
  setenv("PATH", "/nonexistent", 1);
  mail message;
  message.add_email_to("bob@example.com");
  EXPECT_EQ(message.send_message_outlook(), ERROR_WINDOWS_API);
  setenv("PATH", saved.c_str(), 1);
}

}  // namespace
