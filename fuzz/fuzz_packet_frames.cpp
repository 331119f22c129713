// Packet frames: arbitrary bytes, split at points the input chooses, go
// through the packet connection's frame parser; whatever it accepts must be
// a packet whose frame it can write again.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "FrameWork/Comm/net/pack_con.h"

namespace {

class frame_reader : public pack_con {
 public:
  int feed(const uint8_t* bytes, size_t size) {
    while (size > 0) {
      if (!make_receive_room()) return 0;
      size_t room = receive_capacity - receive_count;
      size_t take = size < room ? size : room;
      std::memcpy(receive_buffer + receive_count, bytes, take);
      receive_count += static_cast<uint32_t>(take);
      bytes += take;
      size -= take;
      if (!process_received_data()) return 0;
    }
    return 1;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  // The first byte chooses the split length.
  size_t piece = 1 + data[0] % 97;
  frame_reader reader;
  for (size_t at = 1; at < size; at += piece) {
    size_t take = size - at < piece ? size - at : piece;
    if (!reader.feed(data + at, take)) break;
  }
  for (size_t n = reader.waiting_packets(); n > 0; --n) {
    std::unique_ptr<sock_packet> packet(reader.pop_packet());
    if (!packet) continue;
    tcppacket_s frame;
    sock_packet::to_data_packet(packet.get(), &frame);
    packet->deflate();
    packet->inflate();
  }
  return 0;
}
