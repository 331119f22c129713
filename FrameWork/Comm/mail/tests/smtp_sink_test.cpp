// The SMTP client against a real server: aiosmtpd on 127.0.0.1, plain, with
// STARTTLS and with TLS from the first byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "FrameWork/Comm/mail/smtp.h"
#include "FrameWork/Comm/mail/tests/test_certificates.h"
#include "FrameWork/Comm/mail/tests/smtp_sink_server.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/process.h"

namespace {

// One folder of test certificates for the whole run.
using comm_test::certificate_folder;

const char* const message_text =
    "From: a@example.com\r\nTo: c@example.com\r\nSubject: test\r\n\r\n.leading dot\r\nbody\r\n";

TEST(SmtpSink, DeliversWithEachWayOfSigningIn) {
  smtp_sink_server server("plain");
  ASSERT_TRUE(server.ready());
  struct row {
    const char* user;
    const char* password;
    int result;
  } rows[] = {
      {"tim", "tanstaaftanstaaf", 0},
      {"", "", 0},
      {"tim", "wrong", ERROR_CANCEL},
  };
  int delivered = 0;
  for (const row& r : rows) {
    smtp client;
    int result = client.connect("127.0.0.1", r.user, r.password, static_cast<unsigned short>(server.port));
    EXPECT_EQ(result, r.result) << r.user << "/" << r.password << ": " << client.get_error_text();
    if (result < 0) {
      EXPECT_EQ(std::string(client.get_error_text()).rfind("535", 0), 0u) << client.get_error_text();
      continue;
    }
    // The sink offers all three: CRAM-MD5 comes first.
    EXPECT_TRUE(client.get_protocol_state() & smtp::OFFERS_CRAM_MD5);
    ASSERT_EQ(client.send_message("<c@example.com>", "<a@example.com>", message_text), 0) << client.get_error_text();
    ++delivered;
    client.disconnect();
    EXPECT_EQ(server.message(delivered), message_text);
    EXPECT_NE(server.envelope(delivered).find("\"to\": [\"c@example.com\"]"), std::string::npos);
  }
  EXPECT_NE(server.envelope(1).find("\"user\": \"tim\""), std::string::npos);
  EXPECT_NE(server.envelope(2).find("\"user\": null"), std::string::npos);
}

TEST(SmtpSink, StartTlsIsTakenWhenOffered) {
  smtp_sink_server server("starttls", certificate_folder());
  ASSERT_TRUE(server.ready());
  smtp client;
  client.ca_file = certificate_folder() + "/ca.pem";
  ASSERT_EQ(client.connect("127.0.0.1", "tim", "tanstaaftanstaaf", static_cast<unsigned short>(server.port)), 0)
      << client.get_error_text();
  EXPECT_EQ(client.is_secure(), 1);
  ASSERT_EQ(client.send_message("<c@example.com>", "<a@example.com>", message_text), 0);
  client.disconnect();
  EXPECT_EQ(server.message(1), message_text);
}

TEST(SmtpSink, ImplicitTlsSpeaksTlsFromTheStart) {
  smtp_sink_server server("implicit", certificate_folder());
  ASSERT_TRUE(server.ready());
  smtp client;
  client.ca_file = certificate_folder() + "/ca.pem";
  client.implicit_tls = true;
  ASSERT_EQ(client.connect("127.0.0.1", "tim", "tanstaaftanstaaf", static_cast<unsigned short>(server.port)), 0)
      << client.get_error_text();
  EXPECT_EQ(client.is_secure(), 1);
  ASSERT_EQ(client.send_message("<c@example.com>", "<a@example.com>", std::string(200000, 'x').c_str()), 0);
  client.disconnect();
  std::string expected;
  for (int i = 0; i < 200000 / 990; ++i) expected.append(990, 'x').append("\r\n");
  expected.append(200000 % 990, 'x').append("\r\n");
  EXPECT_EQ(server.message(1), expected);
}

// A certificate that no trusted CA signed ends the dialogue before anything
// else is said, on either way into TLS.
TEST(SmtpSink, AnUnknownSignerIsRefused) {
  for (const char* mode : {"starttls", "implicit"}) {
    smtp_sink_server server(mode, certificate_folder());
    ASSERT_TRUE(server.ready());
    smtp client;
    client.ca_file = certificate_folder() + "/rogue-ca.pem";
    client.implicit_tls = std::string(mode) == "implicit";
    EXPECT_EQ(client.connect("127.0.0.1", "tim", "tanstaaftanstaaf", static_cast<unsigned short>(server.port)),
              ERROR_CANCEL)
        << mode;
    EXPECT_EQ(std::string(client.get_error_text()).rfind("Could not establish a secure connection.", 0), 0u)
        << client.get_error_text();
    EXPECT_NE(std::string(client.get_error_text()).find("certificate"), std::string::npos) << client.get_error_text();
    EXPECT_EQ(client.is_secure(), 0);
    client.disconnect();
    EXPECT_EQ(server.count(), 0);
  }
}

}  // namespace
