#include "FrameWork/Comm/mail/postmaster.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "FrameWork/Comm/mail/mail.h"
#include "FrameWork/Comm/mail/postmaster_settings.h"
#include "FrameWork/Comm/mail/tests/smtp_sink_server.h"
#include "FrameWork/Comm/net/tests/loopback_peer.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/clock.h"

namespace {

using comm_test::eventually;

std::mutex log_lock;
std::vector<std::string> log_lines;

void observe(const char* line) {
  std::lock_guard<std::mutex> hold(log_lock);
  log_lines.emplace_back(line);
}

int lines_starting(const std::string& start) {
  std::lock_guard<std::mutex> hold(log_lock);
  int count = 0;
  for (const std::string& line : log_lines)
    if (line.rfind(start, 0) == 0) ++count;
  return count;
}

class Postmaster : public ::testing::Test {
 protected:
  void SetUp() override {
    {
      std::lock_guard<std::mutex> hold(log_lock);
      log_lines.clear();
    }
    comm::set_postmaster_log_observer(observe);
    comm::set_postmaster_retry_hold(100);
    postmaster_settings::set_postmaster_address("");
  }
  void TearDown() override {
    comm::stop_postmaster();
    comm::set_postmaster_log_observer(nullptr);
    comm::set_postmaster_retry_hold(postmaster::RETRY_HOLD_MS);
    postmaster_settings::set_message_id_format("");
    postmaster_settings::set_postmaster_address("");
  }
  static int queue(const char* to, const char* queue_id, int hold_ms, const char* subject = "queued") {
    mail message;
    message.add_from("Ann <ann@example.com>");
    message.add_email_to(to);
    message.add_subject(subject);
    message.add_body("text", 1);
    return message.queue_message_smtp(queue_id, hold_ms);
  }
};

TEST_F(Postmaster, WithoutAPostmasterNothingIsQueued) {
  EXPECT_EQ(queue("bob@example.com", "A", 0), 0);
  EXPECT_EQ(comm::postmaster_has_messages(), 0);
  EXPECT_EQ(mail::remove_queued_message("A"), 0);
  EXPECT_EQ(comm::stop_postmaster(), 0);
}

TEST_F(Postmaster, MessagesOfAPassShareOneConnectionInQueueOrder) {
  smtp_sink_server server("plain");
  ASSERT_TRUE(server.ready());
  ASSERT_EQ(comm::start_postmaster("127.0.0.1", "tim", "tanstaaftanstaaf", uint16_t(server.port)), 0);
  // Held briefly, so that all three wait for the same pass.
  for (const char* subject : {"first", "second", "third"})
    ASSERT_EQ(queue("bob@example.com", nullptr, 1000, subject), 0);
  // Running once the thread has set itself up.
  EXPECT_TRUE(eventually([] { return comm::postmaster_has_messages() == 1; }, 900));
  ASSERT_TRUE(eventually([&] { return server.count() == 3; }, 15000));
  std::string peer;
  for (int n = 1; n <= 3; ++n) {
    std::string envelope = server.envelope(n);
    std::string this_peer = envelope.substr(envelope.find("\"peer\""));
    if (n == 1) peer = this_peer;
    EXPECT_EQ(this_peer, peer) << "message " << n << " came over another connection";
    EXPECT_NE(envelope.find("\"from\": \"ann@example.com\""), std::string::npos);
  }
  EXPECT_NE(server.message(1).find("Subject: first"), std::string::npos);
  EXPECT_NE(server.message(3).find("Subject: third"), std::string::npos);
  EXPECT_TRUE(eventually([] { return comm::postmaster_has_messages() == 0; }));
  EXPECT_EQ(lines_starting("Postmaster Error"), 0);
}

TEST_F(Postmaster, AHeldMessageCanBeWithdrawn) {
  smtp_sink_server server("plain");
  ASSERT_TRUE(server.ready());
  ASSERT_EQ(comm::start_postmaster("127.0.0.1", "", "", uint16_t(server.port)), 0);
  ASSERT_EQ(queue("bob@example.com", "0000ABCD-0001", 10000), 0);
  ASSERT_EQ(queue("carl@example.com", "0000ABCD-0002", 0), 0);
  EXPECT_EQ(mail::remove_queued_message("0000abcd-0001"), 0);  // ids compare with case
  EXPECT_EQ(mail::remove_queued_message("0000ABCD-0001"), 1);
  EXPECT_EQ(mail::remove_queued_message("0000ABCD-0001"), 0);
  EXPECT_EQ(mail::remove_queued_message("no such id"), 0);
  ASSERT_TRUE(eventually([&] { return server.count() == 1; }, 15000));
  EXPECT_NE(server.envelope(1).find("carl@example.com"), std::string::npos);
  EXPECT_TRUE(eventually([] { return comm::postmaster_has_messages() == 0; }));
  EXPECT_EQ(server.count(), 1);
}

TEST_F(Postmaster, ARefusedRecipientIsTriedSixTimesThenLoggedWhole) {
  smtp_sink_server server("plain", "", "nobody@example.com");
  ASSERT_TRUE(server.ready());
  ASSERT_EQ(comm::start_postmaster("127.0.0.1", "", "", uint16_t(server.port)), 0);
  ASSERT_EQ(queue("nobody@example.com", nullptr, 0, "never delivered"), 0);
  ASSERT_TRUE(eventually([] { return lines_starting("====  END MESSAGE  ====") == 1; }, 30000));
  EXPECT_EQ(lines_starting("Postmaster Error Couldn't send message"), 6);
  EXPECT_EQ(lines_starting("  Extended Message: 550 5.1.1 No such user here"), 6);
  EXPECT_EQ(lines_starting("Postmaster Failed to Send Message"), 1);
  EXPECT_EQ(lines_starting("==== BEGIN MESSAGE ===="), 1);
  EXPECT_EQ(comm::postmaster_has_messages(), 0);
  EXPECT_EQ(server.count(), 0);
}

TEST_F(Postmaster, AnUnreachableServerKeepsTheMessagesQueued) {
  uint16_t free_port;
  {
    comm_test::loopback_peer closed_again;
    free_port = closed_again.port();
  }
  ASSERT_EQ(comm::start_postmaster("127.0.0.1", "", "", free_port), 0);
  ASSERT_EQ(queue("bob@example.com", nullptr, 0), 0);
  ASSERT_TRUE(eventually([] { return lines_starting("Postmaster Error Connection failed") >= 1; }));
  EXPECT_EQ(lines_starting("  Extended Message: Could not establish a connection."), lines_starting("Postmaster Error"));
  EXPECT_EQ(comm::postmaster_has_messages(), 1);
  EXPECT_EQ(lines_starting("Postmaster Failed"), 0);
}

TEST_F(Postmaster, MoreRecipientsThanARecordHoldsAreRefused) {
  ASSERT_EQ(comm::start_postmaster("127.0.0.1", "", "", 1), 0);
  mail message;
  for (int i = 0; i < 600; ++i) {
    std::string address = "r" + std::to_string(i) + "@example.com";
    ASSERT_EQ(i < 256 ? message.add_email_to(address.c_str())
                      : i < 512 ? message.add_email_cc(address.c_str()) : message.add_email_bcc(address.c_str()),
              0);
  }
  message.add_body("x", 1);
  EXPECT_EQ(message.queue_message_smtp(nullptr, 10000), ERROR_OVERFLOW);
  EXPECT_EQ(comm::postmaster_has_messages(), 0);
}

TEST_F(Postmaster, TheFirstStartSetsTheIdentity) {
  postmaster_settings::set_postmaster_address("Post <post@mail.example.org>");
  ASSERT_EQ(comm::start_postmaster("127.0.0.1", "", "", 1), 0);
  std::string format = postmaster_settings::message_id_format();
  EXPECT_EQ(format.substr(format.size() - 20), "-%s@mail.example.org");
  // A second start keeps the running postmaster; a new address changes the
  // sender but not the Message-ID domain.
  EXPECT_EQ(comm::start_postmaster("other.example", "", "", 2), 0);
  comm::set_postmaster_address("post@elsewhere.example");
  EXPECT_EQ(postmaster_settings::message_id_format(), format);
  mail message;
  message.add_email_to("bob@example.com");
  EXPECT_EQ(message.envelope_sender(), "post@elsewhere.example");
}

// An idle thread sleeps for 30 seconds between passes; a stop does not wait
// that out.
TEST_F(Postmaster, StoppingAnIdleQueueDoesNotWaitOutItsSleep) {
  ASSERT_EQ(comm::start_postmaster("127.0.0.1", "", "", 1), 0);
  platform::sleep_milliseconds(50);
  uint64_t start = platform::tick_count_ms();
  EXPECT_EQ(comm::stop_postmaster(), 0);
  EXPECT_LT(platform::tick_count_ms() - start, 5000u);
  EXPECT_EQ(comm::stop_postmaster(), 0);
}

}  // namespace
