#include "FrameWork/Comm/net/telnet.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Comm/net/tests/loopback_peer.h"
#include "FrameWork/Support/core/result_codes.h"

namespace {

using comm_test::eventually;
using comm_test::loopback_peer;

TEST(Telnet, TextPassesThroughUnchanged) {
  loopback_peer peer;
  telnet client;
  char buffer[600];
  std::strcpy(buffer, "untouched");
  EXPECT_EQ(client.read_line(buffer), ERROR_EOD);
  EXPECT_STREQ(buffer, "untouched");
  EXPECT_EQ(client.connect("127.0.0.1", peer.port()), 0);
  // Before the worker has connected nothing can be sent.
  if (!client.is_connected()) {
    EXPECT_EQ(client.send_line("early"), ERROR_CONDITION);
  }
  ASSERT_TRUE(eventually([&] { return client.is_connected() == 1; }));
  ASSERT_TRUE(peer.accept());
  EXPECT_EQ(client.send_line("no line end"), 0);
  EXPECT_EQ(peer.receive(11), "no line end");
  EXPECT_EQ(client.send_line("\xFF\xFB\x01 as is\r\n"), 0);
  EXPECT_EQ(peer.receive(11), "\xFF\xFB\x01 as is\r\n");

  // 700 bytes sent at once arrive at once on the loopback address, and are
  // handed out as a chunk of 512 and one of 188.
  std::string reply(700, 0);
  for (size_t i = 0; i < reply.size(); ++i) reply[i] = static_cast<char>('A' + i % 26);
  ASSERT_TRUE(peer.send(reply));
  std::string got;
  std::vector<size_t> chunks;
  ASSERT_TRUE(eventually([&] {
    while (client.read_line(buffer) == 0) {
      chunks.push_back(std::strlen(buffer));
      got += buffer;
    }
    return got.size() >= reply.size();
  }));
  EXPECT_EQ(got, reply);
  EXPECT_EQ(chunks, (std::vector<size_t>{512, 188}));
}

TEST(Telnet, SendingWithoutAConnectionIsRefused) {
  telnet client;
  EXPECT_EQ(client.send_line("x"), ERROR_CONDITION);
  EXPECT_EQ(client.is_connected(), 0);
}

}  // namespace
