#include "FrameWork/Comm/net/tcp_con.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Comm/net/tests/loopback_peer.h"
#include "FrameWork/Support/core/result_codes.h"

namespace {

using comm_test::eventually;
using comm_test::loopback;
using comm_test::loopback_peer;

// Takes every chunk waiting now.
std::vector<std::string> take_chunks(tcp_con& connection) {
  std::vector<std::string> chunks;
  uint8_t* data = nullptr;
  uint32_t size = 0;
  while (connection.read_data(&data, &size) == 0) {
    chunks.emplace_back(reinterpret_cast<char*>(data), size);
    std::free(data);
  }
  return chunks;
}

// Reads chunks until `count` bytes came or the time ran out.
std::string take_bytes(tcp_con& connection, size_t count) {
  std::string got;
  eventually([&] {
    for (const std::string& chunk : take_chunks(connection)) got += chunk;
    return got.size() >= count;
  });
  return got;
}

// Lets a test hand the cutting step bytes as if one receive brought them.
class cutting_con : public tcp_con {
 public:
  void buffer(const std::string& bytes) {
    ASSERT_TRUE(make_receive_room());
    ASSERT_LE(bytes.size(), receive_capacity);
    std::memcpy(receive_buffer, bytes.data(), bytes.size());
    receive_count = static_cast<uint32_t>(bytes.size());
    process_received_data();
  }
};

TEST(TcpCon, ReceivedBytesAreCutIntoChunksOfMaxRead) {
  struct row {
    size_t received;
    uint32_t max_read;
    std::vector<size_t> chunks;
  } rows[] = {
      {1300, 512, {512, 512, 276}},
      {1, 512, {1}},
      {512, 512, {512}},
      {700, 512, {512, 188}},
      {5, 2, {2, 2, 1}},
      {3, 0, {1, 1, 1}},  // a chunk holds at least one byte
  };
  for (const row& r : rows) {
    cutting_con connection;
    connection.set_max_read(r.max_read);
    std::string bytes(r.received, 'x');
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>('a' + i % 26);
    connection.buffer(bytes);
    std::vector<std::string> chunks = take_chunks(connection);
    std::vector<size_t> sizes;
    std::string joined;
    for (const std::string& chunk : chunks) {
      sizes.push_back(chunk.size());
      joined += chunk;
    }
    EXPECT_EQ(sizes, r.chunks) << r.received << " bytes, max " << r.max_read;
    EXPECT_EQ(joined, bytes);
  }
}

TEST(TcpCon, NothingIsQueuedBeforeTheConnectionStands) {
  tcp_con connection;
  const uint8_t bytes[] = {'h', 'i'};
  EXPECT_EQ(connection.send_data(bytes, 2), ERROR_CONDITION);
  EXPECT_EQ(connection.get_state(), TCS_IDLE);
  EXPECT_EQ(connection.connect_ready(), 1);
  uint8_t* data = reinterpret_cast<uint8_t*>(1);
  uint32_t size = 7;
  EXPECT_EQ(connection.read_data(&data, &size), ERROR_EOD);
  EXPECT_EQ(data, nullptr);
  EXPECT_EQ(size, 0u);
  char ip[16];
  uint16_t port = 0;
  EXPECT_EQ(connection.get_socket_name(ip, &port), ERROR_CONDITION);
}

TEST(TcpCon, RefusedConnectAnswersTheWinsockCodeAndStaysReady) {
  uint16_t free_port;
  {
    loopback_peer closed_again;
    free_port = closed_again.port();
  }
  tcp_con connection;
  EXPECT_EQ(static_cast<uint32_t>(connection.connect(loopback, free_port)), 0xC500274Du);
  EXPECT_EQ(connection.get_state(), TCS_IDLE);
  EXPECT_EQ(connection.connect_ready(), 1);
  // An unknown name fails in the resolver, before any socket.
  EXPECT_EQ(static_cast<uint32_t>(connection.connect("", free_port)), 0xC5000000u | 11001u);
}

TEST(TcpCon, ExchangesBytesBothWays) {
  loopback_peer peer;
  tcp_con connection;
  ASSERT_EQ(connection.connect(loopback, peer.port()), 1);
  ASSERT_TRUE(peer.accept());
  EXPECT_EQ(connection.is_connected(), 1);
  EXPECT_EQ(connection.check_net_active(), 1);
  EXPECT_EQ(connection.connect_ready(), 0);
  EXPECT_EQ(connection.get_remote_ip(), loopback);
  EXPECT_EQ(connection.get_remote_port(), peer.port());
  char ip[16] = {};
  uint16_t local_port = 0;
  EXPECT_EQ(connection.get_socket_name(ip, &local_port), 0);
  EXPECT_STREQ(ip, "127.0.0.1");
  EXPECT_NE(local_port, 0);

  const std::string hello = "EHLO there\r\n";
  ASSERT_EQ(connection.send_data(reinterpret_cast<const uint8_t*>(hello.data()), hello.size()), 0);
  EXPECT_EQ(peer.receive(hello.size()), hello);
  ASSERT_TRUE(peer.send("250 fine\r\n"));
  EXPECT_EQ(take_bytes(connection, 10), "250 fine\r\n");
  // A second connect while connected is refused as in progress.
  EXPECT_EQ(connection.connect(loopback, peer.port()), ERROR_CANCEL);
}

// Blocks far larger than the socket takes at once arrive whole, in order,
// with no byte sent twice.
TEST(TcpCon, LargeBlocksArriveWholeAndInOrder) {
  loopback_peer peer;
  tcp_con connection;
  ASSERT_EQ(connection.connect(loopback, peer.port()), 1);
  ASSERT_TRUE(peer.accept());
  std::string sent;
  for (int block = 0; block < 8; ++block) {
    std::string bytes(1 << 20, 0);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 7 + block) & 0xFF);
    ASSERT_EQ(connection.send_data(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0);
    sent += bytes;
  }
  std::string got = peer.receive(sent.size(), 20000);
  ASSERT_EQ(got.size(), sent.size());
  EXPECT_TRUE(got == sent);
}

TEST(TcpCon, DisconnectSendsWhatIsQueuedThenCloses) {
  loopback_peer peer;
  tcp_con connection;
  ASSERT_EQ(connection.connect(loopback, peer.port()), 1);
  ASSERT_TRUE(peer.accept());
  std::string all;
  for (const char* line : {"one\r\n", "two\r\n", "three\r\n"}) {
    ASSERT_EQ(connection.send_data(reinterpret_cast<const uint8_t*>(line), std::strlen(line)), 0);
    all += line;
  }
  connection.disconnect();
  EXPECT_EQ(peer.receive(all.size()), all);
  EXPECT_TRUE(peer.client_closed());
  EXPECT_TRUE(eventually([&] { return connection.get_state() == TCS_DISCONNECTED; }));
  EXPECT_EQ(connection.connect_ready(), 1);
  // Disconnecting a closed connection leaves it closed; free does nothing
  // to an outgoing one.
  connection.disconnect();
  EXPECT_EQ(connection.get_state(), TCS_DISCONNECTED);
  EXPECT_EQ(connection.free(), 0);
  EXPECT_EQ(connection.get_state(), TCS_DISCONNECTED);
  EXPECT_EQ(connection.is_free(), 0);
}

// What the peer sent before closing is still there to read.
TEST(TcpCon, PeerCloseKeepsTheUnreadChunks) {
  loopback_peer peer;
  tcp_con connection;
  ASSERT_EQ(connection.connect(loopback, peer.port()), 1);
  ASSERT_TRUE(peer.accept());
  ASSERT_TRUE(peer.send("221 closing\r\n"));
  peer.close_client();
  EXPECT_TRUE(eventually([&] { return connection.get_state() == TCS_DISCONNECTED; }));
  EXPECT_EQ(connection.is_connected(), 0);
  EXPECT_EQ(connection.check_net_active(), 0);
  std::string got;
  for (const std::string& chunk : take_chunks(connection)) got += chunk;
  EXPECT_EQ(got, "221 closing\r\n");
  uint8_t* data = nullptr;
  uint32_t size = 0;
  EXPECT_EQ(connection.read_data(&data, &size), ERROR_EOD);
  const uint8_t byte = 'x';
  EXPECT_EQ(connection.send_data(&byte, 1), ERROR_CONDITION);
}

TEST(TcpCon, ConnectsAgainAfterAClose) {
  loopback_peer first;
  loopback_peer second;
  tcp_con connection;
  ASSERT_EQ(connection.connect(loopback, first.port()), 1);
  ASSERT_TRUE(first.accept());
  connection.disconnect();
  ASSERT_TRUE(eventually([&] { return connection.get_state() == TCS_DISCONNECTED; }));
  ASSERT_EQ(connection.connect(loopback, second.port()), 1);
  ASSERT_TRUE(second.accept());
  const uint8_t ping[] = {'p', 'i', 'n', 'g'};
  ASSERT_EQ(connection.send_data(ping, 4), 0);
  EXPECT_EQ(second.receive(4), "ping");
}

TEST(TcpCon, AsyncConnectByNameConnectsOnTheWorker) {
  loopback_peer peer;
  tcp_con connection;
  char host[] = "127.0.0.1";
  EXPECT_EQ(connection.async_connect(host, peer.port()), 0);
  EXPECT_TRUE(eventually([&] { return connection.is_connected() == 1; }));
  ASSERT_TRUE(peer.accept());
  EXPECT_EQ(connection.get_remote_ip(), loopback);
  // Connected: no further asynchronous connect.
  EXPECT_EQ(connection.async_connect(loopback, peer.port()), ERROR_CONDITION);
}

TEST(TcpCon, AsyncConnectThatFailsLeavesTheConnectionIdle) {
  uint16_t free_port;
  {
    loopback_peer closed_again;
    free_port = closed_again.port();
  }
  tcp_con connection;
  EXPECT_EQ(connection.async_connect(loopback, free_port), 0);
  // Failed: back to idle, and a new request may be made.
  EXPECT_TRUE(eventually([&] {
    return connection.get_state() == TCS_IDLE && connection.async_connect(loopback, free_port) == 0;
  }));
}

TEST(TcpCon, AcceptedConnectionCannotConnect) {
  tcp_con accepted(3, static_cast<uint64_t>(platform::invalid_socket), loopback, 1234);
  EXPECT_EQ(accepted.get_state(), TCS_CONNECTED);
  EXPECT_EQ(accepted.get_id(), 3u);
  EXPECT_EQ(accepted.connect_ready(), 0);
  EXPECT_EQ(accepted.connect(loopback, 1), ERROR_CONDITION);
  EXPECT_EQ(accepted.async_connect(loopback, 1), ERROR_CONDITION);
  EXPECT_EQ(accepted.free(), 0);
  EXPECT_EQ(accepted.is_free(), 1);
  EXPECT_EQ(accepted.get_state(), TCS_DISCONNECTING);
}

}  // namespace
