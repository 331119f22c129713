// Whether a frame runs: a listening instance counts, a socket file that a
// killed frame left behind does not (the start after a crash must offer
// the recovery list).
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "Platform/instance_channel.h"
#include "Platform/process.h"

namespace {

TEST(InstanceProbe, ListeningInstancesAndLeftSockets) {
  const std::string name = "cadrel_probe_" + std::to_string(std::random_device{}());
  EXPECT_FALSE(platform::instance_is_listening(name.c_str()));
  {
    platform::instance_listener listener;
    ASSERT_EQ(0u, listener.start(name.c_str(), nullptr, nullptr));
    EXPECT_TRUE(platform::instance_is_listening(name.c_str()));
    listener.stop();
  }
  EXPECT_FALSE(platform::instance_is_listening(name.c_str()));
  // A socket bound and never listened on, left behind as a killed frame's is.
  const std::string path = platform::instance_socket_path(name.c_str());
  ASSERT_FALSE(path.empty());
  uint32_t id = 0;
  ASSERT_TRUE(platform::start_process(
      "python3", {"python3", "-c", "import socket,sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])", path},
      nullptr, &id));
  int exit_code = -1;
  ASSERT_EQ(1, platform::wait_process(id, true, &exit_code));
  ASSERT_EQ(0, exit_code);
  ASSERT_TRUE(std::filesystem::exists(path));
  EXPECT_FALSE(platform::instance_is_listening(name.c_str()));
  // The next frame takes the name over.
  platform::instance_listener next;
  EXPECT_EQ(0u, next.start(name.c_str(), nullptr, nullptr));
  EXPECT_TRUE(platform::instance_is_listening(name.c_str()));
  next.stop();
}

}  // namespace
