#include "FrameWork/Comm/mail/smtp.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "FrameWork/Comm/net/tests/loopback_peer.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/encoding.h"

namespace {

using comm_test::loopback_peer;

std::string decode64(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  std::vector<uint8_t> bytes(text.size() + 3);
  int count = 0;
  encoding::base64_decode_line(text.c_str(), bytes.data(), &count);
  return std::string(reinterpret_cast<char*>(bytes.data()), static_cast<size_t>(count));
}

// A scripted SMTP server on 127.0.0.1: the script runs on its own thread
// against the accepted client and records every line the client sent.
class fake_server {
 public:
  explicit fake_server(std::function<void(fake_server&)> script) {
    worker_ = std::thread([this, script] {
      if (!peer_.accept()) return;
      script(*this);
    });
  }
  ~fake_server() { finish(); }
  void finish() {
    if (worker_.joinable()) worker_.join();
  }
  uint16_t port() const { return peer_.port(); }

  void say(const std::string& text) { peer_.send(text); }
  // The next line from the client, recorded.
  std::string hear() {
    std::string line = peer_.receive_line();
    heard.push_back(line);
    return line;
  }
  // The message text after DATA, up to and including the final dot line.
  std::string hear_text() {
    std::string text;
    while (text.size() < 5 || text.compare(text.size() - 5, 5, "\r\n.\r\n") != 0) {
      std::string line = peer_.receive_line();
      if (line.empty()) break;
      text += line;
      if (text == ".\r\n") break;
    }
    return text;
  }
  // Reads what comes until the client closes.
  void hear_rest() {
    for (std::string line = peer_.receive_line(); !line.empty(); line = peer_.receive_line()) heard.push_back(line);
  }
  void hang_up() { peer_.close_client(); }

  std::vector<std::string> heard;

 private:
  loopback_peer peer_;
  std::thread worker_;
};

// Greets, answers EHLO with `ehlo`, then plays `rest`.
std::function<void(fake_server&)> session(const std::string& ehlo, std::function<void(fake_server&)> rest) {
  return [ehlo, rest](fake_server& s) {
    s.say("220 test ESMTP\r\n");
    s.hear();
    s.say(ehlo);
    rest(s);
  };
}

// Answers every further command with 250 and every DATA with 354 and text.
void answer_everything(fake_server& s) {
  for (;;) {
    std::string line = s.hear();
    if (line.empty()) return;
    if (line == "DATA\r\n") {
      s.say("354 go on\r\n");
      s.heard.push_back(s.hear_text());
      s.say("250 queued\r\n");
    } else if (line == "QUIT\r\n") {
      s.say("221 bye\r\n");
      s.hear_rest();
      return;
    } else {
      s.say("250 ok\r\n");
    }
  }
}

TEST(Smtp, TheFirstOfferedMechanismInTheClientsOrderIsUsed) {
  struct row {
    const char* ehlo;
    const char* user;
    const char* first_command;  // what follows EHLO
  } rows[] = {
      {"250-test\r\n250 AUTH LOGIN PLAIN CRAM-MD5\r\n", "tim", "AUTH CRAM-MD5\r\n"},
      {"250-test\r\n250-AUTH LOGIN PLAIN\r\n250 SIZE 100\r\n", "tim", "AUTH PLAIN"},
      {"250-test\r\n250 auth LOGIN\r\n", "tim", "AUTH LOGIN\r\n"},
      // The mechanism names are matched with their case.
      {"250-test\r\n250 AUTH login plain\r\n", "tim", "MAIL FROM: a@b\r\n"},
      {"250-test\r\n250 SIZE 100\r\n", "tim", "MAIL FROM: a@b\r\n"},
      {"250-test\r\n250 AUTH CRAM-MD5\r\n", "", "MAIL FROM: a@b\r\n"},
  };
  for (const row& r : rows) {
    fake_server server(session(r.ehlo, [](fake_server& s) {
      std::string line = s.hear();
      if (line.rfind("AUTH CRAM-MD5", 0) == 0) {
        s.say("334 PDE4OTYuNjk3MTcwOTUyQHBvc3RvZmZpY2UucmVzdG9uLm1jaS5uZXQ+\r\n");
        s.hear();
        s.say("235 fine\r\n");
      } else if (line.rfind("AUTH LOGIN", 0) == 0) {
        s.say("334 VXNlcm5hbWU6\r\n");
        s.hear();
        s.say("334 UGFzc3dvcmQ6\r\n");
        s.hear();
        s.say("235 fine\r\n");
      } else if (line.rfind("AUTH PLAIN", 0) == 0) {
        s.say("235 fine\r\n");
      } else {
        s.say("250 ok\r\n");
      }
      answer_everything(s);
    }));
    smtp client;
    ASSERT_EQ(client.connect("127.0.0.1", r.user, "tanstaaftanstaaf", server.port()), 0) << r.ehlo;
    EXPECT_EQ(client.get_protocol_state() & smtp::STATE_MASK, smtp::STATE_READY);
    EXPECT_EQ(client.message_start("a@b"), 0);
    client.disconnect();
    server.finish();
    ASSERT_GE(server.heard.size(), 2u);
    EXPECT_EQ(server.heard[0].rfind("EHLO ", 0), 0u);
    EXPECT_EQ(server.heard[1].rfind(r.first_command, 0), 0u) << r.ehlo << " gave " << server.heard[1];
  }
}

// The three answers as the mechanisms' own documents give them.
TEST(Smtp, AuthenticationAnswersAreThoseOfTheMechanisms) {
  struct row {
    const char* ehlo;
    std::vector<std::string> decoded;  // the client's answers, Base64-decoded
  } rows[] = {
      {"250 AUTH CRAM-MD5\r\n", {"tim b913a602c7eda7a495b4e6e7334d3890"}},
      {"250 AUTH PLAIN\r\n", {std::string("tim\0tim\0tanstaaftanstaaf", 24)}},
      {"250 AUTH LOGIN\r\n", {"tim", "tanstaaftanstaaf"}},
  };
  for (const row& r : rows) {
    std::vector<std::string> answers;
    fake_server server(session(r.ehlo, [&answers](fake_server& s) {
      std::string line = s.hear();
      if (line == "AUTH CRAM-MD5\r\n") {
        s.say("334 PDE4OTYuNjk3MTcwOTUyQHBvc3RvZmZpY2UucmVzdG9uLm1jaS5uZXQ+  \r\n");
        answers.push_back(decode64(s.hear()));
      } else if (line.rfind("AUTH PLAIN ", 0) == 0) {
        answers.push_back(decode64(line.substr(11)));
      } else {
        s.say("334 VXNlcm5hbWU6\r\n");
        answers.push_back(decode64(s.hear()));
        s.say("334 UGFzc3dvcmQ6\r\n");
        answers.push_back(decode64(s.hear()));
      }
      s.say("235 fine\r\n");
      answer_everything(s);
    }));
    smtp client;
    EXPECT_EQ(client.connect("127.0.0.1", "tim", "tanstaaftanstaaf", server.port()), 0);
    client.disconnect();
    server.finish();
    EXPECT_EQ(answers, r.decoded) << r.ehlo;
  }
}

TEST(Smtp, RefusedAuthenticationLeavesTheDialogueConnected) {
  fake_server server(session("250 AUTH PLAIN\r\n", [](fake_server& s) {
    s.hear();
    s.say("535 5.7.8 credentials invalid\r\n");
    s.hear_rest();
  }));
  smtp client;
  EXPECT_EQ(client.connect("127.0.0.1", "tim", "wrong", server.port()), ERROR_CANCEL);
  EXPECT_STREQ(client.get_error_text(), "535 5.7.8 credentials invalid\r\n");
  EXPECT_EQ(client.get_protocol_state() & smtp::STATE_MASK, smtp::STATE_CONNECTED);
  EXPECT_EQ(client.send_message("x@y", "a@b", "text"), ERROR_CONDITION);
  client.disconnect();
  server.finish();
  // A client that never became ready says QUIT once.
  EXPECT_EQ(server.heard.back(), "QUIT\r\n");
  EXPECT_EQ(server.heard[server.heard.size() - 2].rfind("AUTH PLAIN", 0), 0u);
}

// Replies come split over chunks or several in one; each is read whole and
// what follows it stays for the next.
TEST(Smtp, RepliesAreCutIntoLinesWhateverTheChunks) {
  fake_server server([](fake_server& s) {
    for (const char* piece : {"2", "20 gre", "eting\r", "\n"}) {
      s.say(piece);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    s.hear();
    s.say("250-first\r\n250-SIZE 1000\r");
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    s.say("\n250 last\r\n");
    s.hear();
    // The replies to MAIL FROM and RCPT TO in one block.
    s.say("250 sender ok\r\n250 recipient ok\r\n");
    s.hear();
    s.hear();
    s.say("354 go\r\n");
    s.heard.push_back(s.hear_text());
    s.say("250\r\n");  // a last line that is the code alone
    answer_everything(s);
  });
  smtp client;
  ASSERT_EQ(client.connect("127.0.0.1", "", "", server.port()), 0);
  EXPECT_EQ(client.send_message("x@y", "a@b", "Hello\r\n"), 0);
  EXPECT_EQ(client.send_message("x@y", "a@b", "Again\r\n"), 0);
  client.disconnect();
  server.finish();
  ASSERT_GE(server.heard.size(), 4u);
  EXPECT_EQ(server.heard[1], "MAIL FROM: a@b\r\n");
  EXPECT_EQ(server.heard[2], "RCPT TO: x@y\r\n");
  EXPECT_EQ(server.heard[3], "DATA\r\n");
}

TEST(Smtp, MessageTextIsDotStuffedAndCutInto990CharacterLines) {
  struct row {
    std::string text;
    std::string sent;
  } rows[] = {
      {".hidden\r\n.\r\nplain\r\n", "..hidden\r\n..\r\nplain\r\n.\r\n"},
      {"no line end", "no line end\r\n.\r\n"},
      {"", ".\r\n"},
      {"lf only\nnext\n", "lf only\r\nnext\r\n.\r\n"},
      {std::string(990, 'a') + "bb\r\n", std::string(990, 'a') + "\r\nbb\r\n.\r\n"},
      {std::string(989, 'a') + ".\r\n", std::string(989, 'a') + ".\r\n.\r\n"},
  };
  for (const row& r : rows) {
    fake_server server(session("250 ok\r\n", answer_everything));
    smtp client;
    ASSERT_EQ(client.connect("127.0.0.1", "", "", server.port()), 0);
    EXPECT_EQ(client.send_message("x@y", "a@b", r.text.c_str()), 0);
    client.disconnect();
    server.finish();
    ASSERT_GE(server.heard.size(), 5u);
    EXPECT_EQ(server.heard[4], r.sent) << r.text.substr(0, 40);
  }
}

TEST(Smtp, AFailingRecipientStopsTheMessage) {
  fake_server server(session("250 ok\r\n", [](fake_server& s) {
    s.hear();
    s.say("250 ok\r\n");
    s.hear();
    s.say("550 5.1.1 no such user\r\n");
    answer_everything(s);
  }));
  smtp client;
  ASSERT_EQ(client.connect("127.0.0.1", "", "", server.port()), 0);
  EXPECT_EQ(client.send_message("nobody@y", "a@b", "text"), ERROR_CANCEL);
  EXPECT_STREQ(client.get_error_text(), "550 5.1.1 no such user\r\n");
  client.disconnect();
  server.finish();
  for (const std::string& line : server.heard) EXPECT_NE(line, "DATA\r\n");
}

TEST(Smtp, AClearedRunFlagStopsAfterTheSenderReply) {
  fake_server server(session("250 ok\r\n", answer_everything));
  smtp client;
  ASSERT_EQ(client.connect("127.0.0.1", "", "", server.port()), 0);
  std::atomic<uint32_t> run{0};
  client.keep_running = &run;
  EXPECT_EQ(client.send_message("x@y", "a@b", "text"), 0);
  client.disconnect();
  server.finish();
  for (const std::string& line : server.heard) EXPECT_EQ(line.rfind("RCPT", 0), std::string::npos);
}

TEST(Smtp, DisconnectingAReadyClientSaysQuitTwice) {
  fake_server server(session("250 ok\r\n", answer_everything));
  smtp client;
  ASSERT_EQ(client.connect("127.0.0.1", "", "", server.port()), 0);
  EXPECT_EQ(client.disconnect(), 0);
  EXPECT_EQ(client.get_protocol_state(), 0u);
  server.finish();
  std::vector<std::string> expected = {"QUIT\r\n", "QUIT\r\n"};
  ASSERT_GE(server.heard.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(server.heard.end() - 2, server.heard.end()), expected);
  // Closed: the message operations refuse.
  EXPECT_EQ(client.message_start("a@b"), ERROR_CONDITION);
  EXPECT_EQ(client.reset(), ERROR_CONDITION);
}

TEST(Smtp, ConnectionFailuresAreReported) {
  uint16_t free_port;
  {
    loopback_peer closed_again;
    free_port = closed_again.port();
  }
  smtp client;
  EXPECT_EQ(static_cast<uint32_t>(client.connect("127.0.0.1", "", "", free_port)), 0xC500274Du);
  EXPECT_STREQ(client.get_error_text(), "Could not establish a connection.");

  // The server hangs up after its greeting.
  fake_server server([](fake_server& s) {
    s.say("220 hello\r\n");
    s.hear();
    s.hang_up();
  });
  EXPECT_EQ(client.connect("127.0.0.1", "", "", server.port()), ERROR_EOD);
  EXPECT_STREQ(client.get_error_text(), "Connection to server lost.");
  client.disconnect();
}

// A hostile server: lines and replies beyond every buffer are cut or given
// up without writing past them.
TEST(Smtp, OverlongRepliesAreBounded) {
  std::string long_line = "250-" + std::string(3000, 'x') + "\r\n";
  std::string many_lines;
  for (int i = 0; i < 200; ++i) many_lines += "250-line " + std::to_string(i) + "\r\n";
  fake_server server(session(long_line + many_lines + "250 AUTH PLAIN\r\n", [](fake_server& s) {
    s.hear();
    s.say("250 ok\r\n");
    // A reply line that never ends.
    std::string endless(4096, 'z');
    for (int i = 0; i < 40; ++i) s.say(endless);
    s.hear_rest();
  }));
  smtp client;
  ASSERT_EQ(client.connect("127.0.0.1", "", "", server.port()), 0);
  EXPECT_EQ(client.message_start("a@b"), 0);
  EXPECT_EQ(client.message_add_to("x@y"), ERROR_EOD);
  client.disconnect();
  server.finish();
}

TEST(Smtp, ArgumentsThatWouldBreakTheCommandAreRefused) {
  fake_server server(session("250 ok\r\n", answer_everything));
  smtp client;
  ASSERT_EQ(client.connect("127.0.0.1", "", "", server.port()), 0);
  EXPECT_EQ(client.message_start("a@b\r\nRCPT TO: evil@x"), ERROR_SYNTAX);
  EXPECT_EQ(client.message_start(std::string(600, 'a').c_str()), ERROR_OVERFLOW);
  client.disconnect();
  server.finish();
  for (const std::string& line : server.heard) EXPECT_EQ(line.rfind("MAIL", 0), std::string::npos);
}

}  // namespace

namespace {

// Sends text one byte at a time, `gap_ms` apart, until it is sent or the
// client has gone.
void drip(fake_server& s, const std::string& text, int gap_ms) {
  for (char c : text) {
    s.say(std::string(1, c));
    std::this_thread::sleep_for(std::chrono::milliseconds(gap_ms));
  }
}

}  // namespace

TEST(Smtp, ASlowReplyEndsAtTheReplyDeadline) {
  // Each byte comes well within the wait for one chunk; the whole reply does
  // not come within the deadline: the greeting, and the answer to MAIL FROM.
  struct slow_case {
    const char* name;
    bool slow_greeting;
  };
  for (const slow_case& c : {slow_case{"greeting", true}, slow_case{"mail from", false}}) {
    SCOPED_TRACE(c.name);
    const bool slow_greeting = c.slow_greeting;
    fake_server server([slow_greeting](fake_server& s) {
      if (slow_greeting) {
        drip(s, "220 slow one\r\n", 150);
        return;
      }
      s.say("220 test ESMTP\r\n");
      s.hear();
      s.say("250 ok\r\n");
      s.hear();
      drip(s, "250 slow one\r\n", 150);
    });
    smtp client;
    client.reply_deadline_ms = 1000;
    const uint64_t start = platform::tick_count_ms();
    int result = client.connect("127.0.0.1", "", "", server.port());
    if (!slow_greeting) {
      ASSERT_EQ(result, 0);
      result = client.message_start("a@b");
    }
    EXPECT_EQ(result, ERROR_TIME_OUT);
    EXPECT_STREQ(client.get_error_text(), "Connection to server lost.");
    EXPECT_LT(platform::tick_count_ms() - start, 3000u);
    client.disconnect();
    server.finish();
  }
}
