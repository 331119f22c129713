#include "FrameWork/Comm/net/pack_listener.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FrameWork/Comm/net/pack_con.h"
#include "FrameWork/Comm/net/tests/loopback_peer.h"
#include "FrameWork/Support/core/result_codes.h"

namespace {

using comm_test::eventually;
using comm_test::loopback;

uint16_t free_port() {
  comm_test::loopback_peer probe;
  return probe.port();
}

class local_listener : public pack_listener {
 public:
  explicit local_listener(unsigned short port) : pack_listener(port) { set_bind_address(loopback); }
};

pack_con* wait_for_new(pack_listener& listener) {
  pack_con* connection = nullptr;
  eventually([&] { return (connection = listener.new_queue_pop()) != nullptr; });
  return connection;
}

TEST(PackListener, ConnectionsAreNumberedInTheOrderTheyCame) {
  uint16_t port = free_port();
  local_listener listener(port);
  ASSERT_EQ(listener.open(0), 0);
  EXPECT_EQ(listener.get_port(), port);
  EXPECT_EQ(listener.is_open(), 1);
  EXPECT_EQ(listener.new_queue_pop(), nullptr);
  std::vector<std::unique_ptr<pack_con>> clients;
  std::vector<uint16_t> local_ports;
  for (int i = 0; i < 3; ++i) {
    clients.push_back(std::make_unique<pack_con>());
    ASSERT_EQ(clients.back()->connect(loopback, port), 1);
    char ip[16];
    uint16_t local = 0;
    clients.back()->get_socket_name(ip, &local);
    local_ports.push_back(local);
  }
  for (uint32_t id = 1; id <= 3; ++id) {
    pack_con* accepted = wait_for_new(listener);
    ASSERT_NE(accepted, nullptr);
    EXPECT_EQ(accepted->get_id(), id);
    EXPECT_EQ(accepted->get_remote_port(), local_ports[id - 1]);
    EXPECT_EQ(listener.find_connection(id), accepted);
  }
  EXPECT_EQ(listener.new_queue_pop(), nullptr);
  EXPECT_EQ(listener.open(0), ERROR_CONDITION);
}

TEST(PackListener, OpenTakesANewPortAndListensAgainAfterAClose) {
  uint16_t first = free_port();
  uint16_t second = free_port();
  local_listener listener(first);
  ASSERT_EQ(listener.open(second), 0);
  EXPECT_EQ(listener.get_port(), second);
  listener.close();
  EXPECT_EQ(listener.is_open(), 0);
  // Opened again, it accepts and drives connections as before.
  ASSERT_EQ(listener.open(0), 0);
  pack_con client;
  ASSERT_EQ(client.connect(loopback, second), 1);
  pack_con* accepted = wait_for_new(listener);
  ASSERT_NE(accepted, nullptr);
  sock_packet* packet = new sock_packet(reinterpret_cast<const unsigned char*>("ping"), 4);
  packet->type = 12;
  ASSERT_EQ(client.send_packet(&packet), 0);
  sock_packet* got = nullptr;
  ASSERT_TRUE(eventually([&] { return (got = accepted->pop_packet()) != nullptr; }));
  EXPECT_EQ(got->type, 12);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(got->data), got->data_size), "ping");
  delete got;
}

TEST(PackListener, AReleasedConnectionIsClosedAndDestroyed) {
  uint16_t port = free_port();
  local_listener listener(port);
  ASSERT_EQ(listener.open(0), 0);
  pack_con client;
  ASSERT_EQ(client.connect(loopback, port), 1);
  pack_con* accepted = wait_for_new(listener);
  ASSERT_NE(accepted, nullptr);
  uint32_t id = accepted->get_id();
  EXPECT_EQ(accepted->free(), 0);
  EXPECT_TRUE(eventually([&] { return listener.find_connection(id) == nullptr; }));
  EXPECT_TRUE(eventually([&] { return client.get_state() == TCS_DISCONNECTED; }));
}

// Found by its number while still waiting to be taken, then released: the
// queue does not hand it out after its end.
TEST(PackListener, AConnectionReleasedBeforeItWasTakenLeavesTheQueue) {
  uint16_t port = free_port();
  local_listener listener(port);
  ASSERT_EQ(listener.open(0), 0);
  pack_con client;
  ASSERT_EQ(client.connect(loopback, port), 1);
  pack_con* found = nullptr;
  ASSERT_TRUE(eventually([&] { return (found = listener.find_connection(1)) != nullptr; }));
  found->free();
  EXPECT_TRUE(eventually([&] { return listener.find_connection(1) == nullptr; }));
  EXPECT_EQ(listener.new_queue_pop(), nullptr);
}

TEST(PackListener, ConnectionsStillListedGoWithTheListener) {
  uint16_t port = free_port();
  pack_con client;
  {
    local_listener listener(port);
    ASSERT_EQ(listener.open(0), 0);
    ASSERT_EQ(client.connect(loopback, port), 1);
    ASSERT_NE(wait_for_new(listener), nullptr);
  }
  EXPECT_TRUE(eventually([&] { return client.get_state() == TCS_DISCONNECTED; }));
}

}  // namespace
