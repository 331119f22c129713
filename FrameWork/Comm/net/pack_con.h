// The framed packet protocol over TCP: sock_packet (a typed payload,
// optionally zlib-compressed or marked as encrypted), its wire frame (a
// 9-byte header, the uncompressed size when compressed, the payload), and
// pack_con, a connection that sends and receives whole packets.
#pragma once
#include <cstdint>
#include <deque>

#include "FrameWork/Comm/net/connection_core.h"

// The frame header, little-endian, no padding.
struct tcppacket_s {
  uint8_t bytes[8192];
};

class sock_packet {
 public:
  static constexpr uint8_t FLAG_COMPRESSED = 1;
  static constexpr uint8_t FLAG_ENCRYPTED = 2;
  static constexpr uint32_t FRAME_LIMIT = 8192;
  // The most a frame's payload may inflate to: zlib's best ratio times the
  // largest compressed payload.
  static constexpr uint32_t INFLATE_LIMIT = 1032u * 8191u;

  sock_packet();
  sock_packet(const unsigned char* data, uint32_t size);
  virtual ~sock_packet();
  sock_packet(const sock_packet&) = delete;
  sock_packet& operator=(const sock_packet&) = delete;

  bool operator<(const sock_packet& other) const { return time_value() < other.time_value(); }
  void set_src_info(uint32_t ip, uint16_t port) {
    source_ip = ip;
    source_port = port;
  }
  void set_dst_info(uint32_t ip, uint16_t port) {
    destination_ip = ip;
    destination_port = port;
  }
  void set_time_info(uint32_t first, uint32_t second) {
    time_info[0] = first;
    time_info[1] = second;
  }
  void copy_info(const sock_packet* other);
  sock_packet* copy() const;
  int deflate();
  int inflate();
  int encrypt();
  int decrypt();
  // The frame's total length (9, 4 more when compressed, the payload).
  uint32_t frame_length() const;
  // Writes the frame into `frame` (which holds FRAME_LIMIT bytes) and
  // returns its total length; ERROR_OVERFLOW for a frame that does not fit.
  static int to_data_packet(sock_packet* packet, tcppacket_s* frame);

  uint16_t type = 0;
  uint32_t uncompressed_size = 0;
  uint8_t flags = 0;
  uint8_t* data = nullptr;
  uint32_t data_size = 0;
  uint32_t source_ip = 0;
  uint32_t destination_ip = 0;
  uint16_t source_port = 0;
  uint16_t destination_port = 0;
  uint32_t time_info[2] = {0, 0};

 private:
  int64_t time_value() const {
    return static_cast<int64_t>((static_cast<uint64_t>(time_info[1]) << 32) | time_info[0]);
  }
  void replace_payload(uint8_t* block, uint32_t size);
};

class pack_con : public connection_core {
 public:
  pack_con();
  pack_con(uint32_t id, uint64_t socket, uint32_t ip, uint16_t port);
  ~pack_con() override;

  // Takes the packet (and nulls *packet) unless the connection is not
  // connected (ERROR_CONDITION) or the frame would be 8192 bytes or more
  // (ERROR_OVERFLOW); in both cases the packet stays with the caller.
  int send_packet(sock_packet** packet);
  // The oldest received packet, or null (nothing there, the queue busy, or
  // a dropped type-1 packet). The caller owns it.
  sock_packet* pop_packet();
  // Entries waiting in the receive queue (dropped packets count).
  size_t waiting_packets();
  int process_received_data();

 protected:
  int send_step(int& sent) override;
  int receive_step() override;
  bool send_queue_empty() override;
  void free_queues(bool received) override;
  void push_packet(sock_packet* packet);

 private:
  std::deque<sock_packet*> receive_queue;
  std::deque<sock_packet*> send_queue;
  uint8_t frame_buffer[8192] = {};
  // Bytes of the head frame already taken by the socket (0: none yet).
  uint32_t frame_offset = 0;
  uint32_t frame_total = 0;
};
