/*
 * Runs the pop3 client against two kinds of server: a full test server with a mailbox, and
 * scripted loopback peers that give replies such a server would not. A scripted peer runs on its
 * own thread while the test thread drives the client, so each script has to receive and send in
 * the order the client speaks: greeting, CAPA, APOP, then the commands. The client disconnects
 * before the thread is joined, since the scripts wait for its last lines or for it to close. What
 * a script recorded is read after the join.
 */
#include "FrameWork/Comm/mail/pop3.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "FrameWork/Comm/mail/tests/test_certificates.h"
#include "FrameWork/Comm/mail/tests/pop3_test_server.h"
#include "FrameWork/Comm/net/tests/loopback_peer.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/process.h"

namespace {

using comm_test::loopback_peer;

// Holds the lines that are hard to transfer: one of two dots and one that begins with a dot, which
// travel with an extra dot in front, and one of 600 characters.
const std::string first_message =
    "From: a@example.com\r\nSubject: one\r\n\r\nfirst line\r\n..\r\n.hidden\r\n" + std::string(600, 'w') + "\r\nlast\r\n";
const std::string second_message = "From: b@example.com\r\nSubject: two\r\n\r\nbody two\r\nmore\r\n";

// Moves on by one character after a match, so overlapping matches count too: "aa" is found twice
// in "aaa".
int count_of(const std::string& text, const std::string& part) {
  int count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

using comm_test::certificate_folder;

// The whole mailbox through a server that sends its replies whole, and
// through one that cuts them anywhere.
TEST(Pop3, ReadsAndDeletesTheMailbox) {
  for (bool split : {false, true}) {
    pop3_test_server server("plain", split);
    server.add_message("m1", first_message);
    server.add_message("m2", second_message);
    server.run();
    ASSERT_TRUE(server.ready());
    pop3 client;
    ASSERT_EQ(client.connect("127.0.0.1", "mrose", "tanstaaf", uint16_t(server.port)), 0) << client.get_error_text();
    int size = 0;
    // The second figure is the size of the whole mailbox, the sum of both messages without any
    // dot-stuffing.
    EXPECT_EQ(client.get_message_count(&size), 2);
    EXPECT_EQ(size, int(first_message.size() + second_message.size()));
    std::string list;
    EXPECT_EQ(client.get_message_list(&list), 2);
    EXPECT_EQ(list, "1 " + std::to_string(first_message.size()) + "\r\n2 " + std::to_string(second_message.size()) + "\r\n");
    std::string ids;
    EXPECT_EQ(client.get_message_ids(&ids), 2);
    EXPECT_EQ(ids, "1 uid-m1\r\n2 uid-m2\r\n");
    char id[pop3::ID_SIZE];
    EXPECT_EQ(client.get_message_id(2, id), 0);
    EXPECT_STREQ(id, "uid-m2");
    // Stuffed dots come off, a 600-byte line is kept whole.
    std::string text;
    EXPECT_EQ(client.get_message(1, &text), 0);
    EXPECT_EQ(text, first_message);
    std::string headers;
    // A negative line count asks for the headers alone and goes out as TOP 2 0, which the log
    // check below confirms; 1 adds the first body line.
    EXPECT_EQ(client.get_message_headers(2, &headers, -1), 0);
    EXPECT_EQ(headers, "From: b@example.com\r\nSubject: two\r\n\r\n");
    EXPECT_EQ(client.get_message_headers(2, &headers, 1), 0);
    EXPECT_EQ(headers, "From: b@example.com\r\nSubject: two\r\n\r\nbody two\r\n");
    EXPECT_EQ(client.delete_message(1), 0);
    // The server refuses a message that is already marked as deleted, which comes back as
    // ERROR_CANCEL like a number that does not exist.
    EXPECT_EQ(client.delete_message(1), ERROR_CANCEL);
    EXPECT_STREQ(client.get_error_text(), "Command refused.");
    EXPECT_EQ(client.get_message(7, &text), ERROR_CANCEL);
    // In POP3 deletions take effect at QUIT, so the mailbox is examined after this call and not
    // before.
    EXPECT_EQ(client.disconnect(), 0);
    EXPECT_FALSE(server.has_message("m1"));
    EXPECT_TRUE(server.has_message("m2"));
    std::string log = server.log();
    // The digest is the MD5 of the greeting's stamp followed by the password, so the password
    // itself does not cross the connection.
    EXPECT_NE(log.find("APOP mrose c4c9334bac560ecc979e58001b3e22fb\r\n"), std::string::npos) << log;
    EXPECT_NE(log.find("TOP 2 0\r\n"), std::string::npos);
    EXPECT_EQ(count_of(log, "QUIT\r\n"), 1);  // the server closes after the first
  }
}

TEST(Pop3, AnEmptyMailboxListsNothing) {
  pop3_test_server server("plain", false);
  server.run();
  ASSERT_TRUE(server.ready());
  pop3 client;
  ASSERT_EQ(client.connect("127.0.0.1", "mrose", "tanstaaf", uint16_t(server.port)), 0);
  // Both outputs start with leftover values to show that an empty mailbox still overwrites them.
  std::string list = "old";
  EXPECT_EQ(client.get_message_list(&list), 0);
  EXPECT_EQ(list, "");
  int size = -1;
  EXPECT_EQ(client.get_message_count(&size), 0);
  EXPECT_EQ(size, 0);
}

TEST(Pop3, SignInFailuresAreNamed) {
  pop3_test_server server("plain", false);
  server.run();
  ASSERT_TRUE(server.ready());
  pop3 client;
  EXPECT_EQ(client.connect("127.0.0.1", "mrose", "wrong", uint16_t(server.port)), ERROR_CANCEL);
  EXPECT_STREQ(client.get_error_text(), "Command refused.");
  // A refused sign-in leaves the connection open but not signed in, and mailbox commands then
  // answer ERROR_CONDITION.
  EXPECT_EQ(client.get_protocol_state(), pop3::STATE_CONNECTED);
  EXPECT_EQ(client.get_message_count(nullptr), ERROR_CONDITION);
  client.disconnect();

  uint16_t free_port;
  {
    // Binding a listener and closing it again yields a port on which nothing should be listening
    // by the time the client tries it.
    loopback_peer closed_again;
    free_port = closed_again.port();
  }
  EXPECT_EQ(static_cast<uint32_t>(client.connect("127.0.0.1", "mrose", "tanstaaf", free_port)), 0xC500274Du);
  EXPECT_STREQ(client.get_error_text(), "Could not connect to server.");
}

// A scripted server for what the real one does not do: odd greetings,
// long ids.
void scripted(loopback_peer& peer, const std::string& greeting, std::function<void(loopback_peer&)> rest) {
  // Takes one client, greets it and refuses its first command, CAPA, so the client has to go on
  // without a list of capabilities. The function passed in starts at the next line, normally APOP,
  // and must answer each command the client waits on.
  if (!peer.accept()) return;
  peer.send(greeting);
  std::string capa = peer.receive_line();
  peer.send("-ERR no CAPA here\r\n");
  rest(peer);
}

// The digest comes out right only if the stamp is taken with both its brackets and without the
// words that follow it.
TEST(Pop3, TheApopStampEndsAtTheFirstClosingBracket) {
  loopback_peer peer;
  std::string apop;
  std::thread server([&] {
    scripted(peer, "+OK ready <1896.697170952@dbc.mtview.ca.us> and more text\r\n", [&](loopback_peer& p) {
      apop = p.receive_line();
      p.send("+OK in\r\n");
      p.receive_line();
      p.send("+OK bye\r\n");
    });
  });
  pop3 client;
  EXPECT_EQ(client.connect("127.0.0.1", "mrose", "tanstaaf", peer.port()), 0);
  client.disconnect();
  server.join();
  // The script's thread wrote this variable; the join before makes reading it here free of a race.
  EXPECT_EQ(apop, "APOP mrose c4c9334bac560ecc979e58001b3e22fb\r\n");
}

// The APOP digest is made from the stamp, so without one the client gives up with ERROR_CONDITION.
TEST(Pop3, AGreetingWithoutStampCannotSignIn) {
  loopback_peer peer;
  std::thread server([&] { scripted(peer, "+OK plain greeting\r\n", [](loopback_peer& p) { p.client_closed(); }); });
  pop3 client;
  EXPECT_EQ(client.connect("127.0.0.1", "mrose", "tanstaaf", peer.port()), ERROR_CONDITION);
  client.disconnect();
  server.join();
}

TEST(Pop3, UniqueIdsAreKeptToSeventyCharacters) {
  loopback_peer peer;
  const std::string long_id(90, 'q');
  std::string quits;
  std::thread server([&] {
    scripted(peer, "+OK <a@b>\r\n", [&](loopback_peer& p) {
      p.receive_line();
      p.send("+OK in\r\n");
      p.receive_line();
      p.send("+OK 2 " + long_id + "\r\n");
      p.receive_line();
      // The client skips the status and message number to reach the id, so a reply that ends
      // before that point must be answered with ERROR_SYNTAX and not read past its end.
      p.send("+OK\r\n");  // shorter than "+OK 3 "
      // Collects and answers whatever still comes until an empty line shows that the client has
      // closed.
      for (std::string line = p.receive_line(); !line.empty(); line = p.receive_line()) {
        quits += line;
        p.send("+OK bye\r\n");
      }
    });
  });
  pop3 client;
  ASSERT_EQ(client.connect("127.0.0.1", "u", "p", peer.port()), 0);
  char id[pop3::ID_SIZE];
  EXPECT_EQ(client.get_message_id(2, id), 0);
  EXPECT_EQ(std::string(id), long_id.substr(0, 70));
  EXPECT_EQ(client.get_message_id(3, id), ERROR_SYNTAX);
  client.disconnect();
  server.join();
  // A signed-in client says QUIT twice.
  EXPECT_EQ(quits, "QUIT\r\nQUIT\r\n");
}

TEST(Pop3, StlsIsTakenWhenOffered) {
  pop3_test_server server("starttls", false, certificate_folder());
  server.add_message("m1", second_message);
  server.run();
  ASSERT_TRUE(server.ready());
  pop3 client;
  client.ca_file = certificate_folder() + "/ca.pem";
  ASSERT_EQ(client.connect("127.0.0.1", "mrose", "tanstaaf", uint16_t(server.port)), 0) << client.get_error_text();
  EXPECT_EQ(client.is_secure(), 1);
  std::string text;
  EXPECT_EQ(client.get_message(1, &text), 0);
  EXPECT_EQ(text, second_message);
  client.disconnect();
  std::string log = server.log();
  // If STLS was not sent, find gives npos, the largest value, so this fails for a missing command
  // as well as for a late one.
  EXPECT_LT(log.find("STLS\r\n"), log.find("APOP"));
}

// Checks that the server's certificate is verified in both ways of starting TLS: with the wrong CA
// the connection fails and no APOP has been sent, so the sign-in data stays with the client.
TEST(Pop3, ImplicitTlsAndAnUnknownSigner) {
  struct row {
    const char* mode;
    const char* ca;
    int result;
  } rows[] = {{"implicit", "/ca.pem", 0}, {"implicit", "/rogue-ca.pem", ERROR_CANCEL}, {"starttls", "/rogue-ca.pem", ERROR_CANCEL}};
  for (const row& r : rows) {
    pop3_test_server server(r.mode, false, certificate_folder());
    server.run();
    ASSERT_TRUE(server.ready());
    pop3 client;
    client.ca_file = certificate_folder() + r.ca;
    // The client has to be told about TLS from the first byte; STLS it finds out from the server.
    client.implicit_tls = std::string(r.mode) == "implicit";
    EXPECT_EQ(client.connect("127.0.0.1", "mrose", "tanstaaf", uint16_t(server.port)), r.result)
        << r.mode << r.ca << ": " << client.get_error_text();
    if (r.result < 0) {
      EXPECT_EQ(std::string(client.get_error_text()).rfind("Could not establish a secure connection.", 0), 0u);
      EXPECT_EQ(server.log().find("APOP"), std::string::npos);
    }
    client.disconnect();
  }
}

}  // namespace

// A count too large for an int is an error, since 4294967295 would otherwise turn into -1 and look
// like an error code; the 20-digit number does not even fit 64 bits. The size is treated more
// gently: 5000000000 is cut to 2147483647 and the count still stands. After a refused count the
// caller's size keeps its -1.
TEST(Pop3, StatCountsBeyondTheRangeAreRefused) {
  struct stat_case {
    const char* reply;
    int count;
    int size;
  };
  const stat_case cases[] = {
      {"+OK 3 1200\r\n", 3, 1200},
      {"+OK 4294967295 100\r\n", ERROR_OVERFLOW, -1},
      {"+OK 99999999999999999999 100\r\n", ERROR_OVERFLOW, -1},
      {"+OK 2147483647 5000000000\r\n", 2147483647, 2147483647},
  };
  for (const stat_case& c : cases) {
    SCOPED_TRACE(c.reply);
    loopback_peer peer;
    std::thread server([&] {
      scripted(peer, "+OK <a@b>\r\n", [&](loopback_peer& p) {
        p.receive_line();
        p.send("+OK in\r\n");
        p.receive_line();
        p.send(c.reply);
        for (std::string line = p.receive_line(); !line.empty(); line = p.receive_line()) p.send("+OK bye\r\n");
      });
    });
    pop3 client;
    ASSERT_EQ(client.connect("127.0.0.1", "u", "p", peer.port()), 0);
    int size = -1;
    EXPECT_EQ(client.get_message_count(&size), c.count);
    EXPECT_EQ(size, c.size);
    if (c.count < 0) {
      EXPECT_STREQ(client.get_error_text(), "The server reported more messages than can be counted.");
    }
    client.disconnect();
    server.join();
  }
}

TEST(Pop3, ASlowReplyEndsAtTheReplyDeadline) {
  // Every byte comes well within the wait for one chunk, the whole greeting
  // not within the reply's deadline; nor a body sent the same way.
  for (const bool slow_greeting : {true, false}) {
    SCOPED_TRACE(slow_greeting ? "greeting" : "body");
    loopback_peer peer;
    std::thread server([&] {
      // Sends one byte every 150 ms and stops as soon as a send fails, so the thread ends soon
      // after the client has hung up.
      auto drip = [&](const std::string& text) {
        for (char c : text) {
          if (!peer.send(std::string(1, c))) return;
          std::this_thread::sleep_for(std::chrono::milliseconds(150));
        }
      };
      if (slow_greeting) {
        // These 16 bytes take about 2.4 seconds and the 13 of the body below about 2, both beyond
        // the deadline of 1 second set for the client.
        if (peer.accept()) drip("+OK slow <a@b>\r\n");
        return;
      }
      scripted(peer, "+OK <a@b>\r\n", [&](loopback_peer& p) {
        p.receive_line();
        p.send("+OK in\r\n");
        p.receive_line();
        p.send("+OK here it comes\r\n");
        drip("line one\r\n.\r\n");
      });
    });
    pop3 client;
    // The deadline applies to one reply and not to the session, so in the body case the quick
    // replies before it do not use it up.
    client.reply_deadline_ms = 1000;
    const uint64_t start = platform::tick_count_ms();
    int result = client.connect("127.0.0.1", "u", "p", peer.port());
    if (!slow_greeting) {
      ASSERT_EQ(result, 0);
      std::string text;
      result = client.get_message(1, &text);
    }
    EXPECT_EQ(result, ERROR_TIME_OUT);
    // The upper bound leaves room for a slow machine while still showing that the client did not
    // wait out its much longer default deadline.
    EXPECT_LT(platform::tick_count_ms() - start, 3000u);
    client.disconnect();
    server.join();
  }
}
