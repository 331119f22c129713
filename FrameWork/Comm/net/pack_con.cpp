// Packets and their frames, and the packet connection's send step and frame
// parser over the connection core.
#include "FrameWork/Comm/net/pack_con.h"

#include <cstdlib>
#include <cstring>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/filetypes/zlib_wrapper.h"
#include "Platform/win_error.h"

namespace {

// Frame layout: byte 0 holds the header length, byte 1 is zero, bytes 2 to 5 the total length,
// byte 6 the flags, bytes 7 and 8 the type. A compressed frame adds four bytes for the
// uncompressed size before its payload.
constexpr uint32_t HEADER = 9;

// Lowest byte first, whatever the machine's own order: bytes 44, 1, 0, 0 read as 44 + 256 = 300.
uint32_t read32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void write32(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
  p[2] = uint8_t(v >> 16);
  p[3] = uint8_t(v >> 24);
}

}  // namespace

// ---- sock_packet ----

sock_packet::sock_packet() = default;

// Copies the bytes; a null pointer with a size gives a payload of zeros. The size is set only once
// the block exists, so a failed allocation leaves an empty packet.
sock_packet::sock_packet(const unsigned char* bytes, uint32_t size) {
  if (size == 0) return;
  data = static_cast<uint8_t*>(std::calloc(size, 1));
  if (data == nullptr) return;
  if (bytes) std::memcpy(data, bytes, size);
  data_size = size;
}

sock_packet::~sock_packet() { std::free(data); }

// Takes ownership of the block, which must come from malloc or calloc because it is released with
// free.
void sock_packet::replace_payload(uint8_t* block, uint32_t size) {
  std::free(data);
  data = block;
  data_size = size;
}

// Takes everything but the payload. The flags and uncompressed size describe the payload's form,
// so they fit only a packet holding the same bytes.
void sock_packet::copy_info(const sock_packet* other) {
  if (other == nullptr) return;
  type = other->type;
  flags = other->flags;
  uncompressed_size = other->uncompressed_size;
  source_ip = other->source_ip;
  destination_ip = other->destination_ip;
  source_port = other->source_port;
  destination_port = other->destination_port;
  time_info[0] = other->time_info[0];
  time_info[1] = other->time_info[1];
}

sock_packet* sock_packet::copy() const {
  auto* made = new sock_packet(data, data_size);
  made->copy_info(this);
  return made;
}

// Returns 0 also when there is nothing to do. On an error the packet keeps its old payload and
// flags.
int sock_packet::deflate() {
  if ((flags & FLAG_COMPRESSED) || data == nullptr || data_size == 0) return 0;
  // Spare room for data that grows under compression: 1000 bytes get a block of 1128. The call
  // then sets `size` to the length really used.
  int size = static_cast<int>(data_size + 128);
  auto* block = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(size)));
  if (block == nullptr) return ERROR_MEMORY;
  int result = zlib::compress(block, &size, data, static_cast<int>(data_size), 6);
  if (result < 0) {
    std::free(block);
    return result;
  }
  // Must come before replace_payload, which overwrites data_size with the compressed length.
  uncompressed_size = data_size;
  replace_payload(block, static_cast<uint32_t>(size));
  flags |= FLAG_COMPRESSED;
  return 0;
}

int sock_packet::inflate() {
  if (!(flags & FLAG_COMPRESSED) || data == nullptr || data_size == 0) return 0;
  // The size may come straight from a received frame, so it is checked before it decides how much
  // memory is allocated.
  if (uncompressed_size == 0 || uncompressed_size > INFLATE_LIMIT) return ZLIB_DATA_DAMAGED;
  int size = static_cast<int>(uncompressed_size);
  auto* block = static_cast<uint8_t*>(std::malloc(uncompressed_size));
  if (block == nullptr) return ERROR_MEMORY;
  int result = zlib::uncompress(block, &size, data, static_cast<int>(data_size));
  if (result < 0) {
    std::free(block);
    return result;
  }
  replace_payload(block, static_cast<uint32_t>(size));
  uncompressed_size = 0;
  flags &= static_cast<uint8_t>(~FLAG_COMPRESSED);
  return 0;
}

int sock_packet::encrypt() {
  if (!(flags & FLAG_ENCRYPTED) && data != nullptr && data_size != 0) flags |= FLAG_ENCRYPTED;
  return 0;
}

int sock_packet::decrypt() {
  if ((flags & FLAG_ENCRYPTED) && data != nullptr && data_size != 0) flags &= static_cast<uint8_t>(~FLAG_ENCRYPTED);
  return 0;
}

// A payload of 100 bytes makes a frame of 109, or 113 when compressed.
uint32_t sock_packet::frame_length() const {
  return HEADER + ((flags & FLAG_COMPRESSED) ? 4 : 0) + data_size;
}

int sock_packet::to_data_packet(sock_packet* packet, tcppacket_s* frame) {
  if (packet == nullptr || frame == nullptr) return ERROR_PARAMETER;
  uint32_t total = packet->frame_length();
  // Checked before the first byte is written, so an oversized packet leaves the frame buffer
  // untouched.
  if (total >= FRAME_LIMIT) return ERROR_OVERFLOW;
  uint8_t* out = frame->bytes;
  out[0] = HEADER;
  out[1] = 0;
  write32(out + 2, total);
  // Only these two flags travel; other bits stay local.
  out[6] = packet->flags & (FLAG_COMPRESSED | FLAG_ENCRYPTED);
  out[7] = uint8_t(packet->type);
  out[8] = uint8_t(packet->type >> 8);
  uint32_t at = HEADER;
  if (packet->flags & FLAG_COMPRESSED) {
    write32(out + at, packet->uncompressed_size);
    at += 4;
  }
  if (packet->data_size) std::memcpy(out + at, packet->data, packet->data_size);
  return static_cast<int>(total);
}

// ---- pack_con ----

pack_con::pack_con() : connection_core("pack_con") {}

pack_con::pack_con(uint32_t identity, uint64_t socket, uint32_t ip, uint16_t port)
    : connection_core("pack_con", identity, socket, ip, port) {}

pack_con::~pack_con() { shut_down(); }

// On success the connection owns the packet and the caller's pointer is null; on an error the
// caller still owns it.
int pack_con::send_packet(sock_packet** packet) {
  if (packet == nullptr || *packet == nullptr) return ERROR_PARAMETER;
  // A frame the buffer cannot hold is refused, and no receiver would take it.
  if ((*packet)->frame_length() >= sock_packet::FRAME_LIMIT) return ERROR_OVERFLOW;
  // Held until the packet is queued. clear() needs the same lock, so the queue can't be emptied
  // between the state check and the push.
  auto_mutex state_hold(&state_lock);
  if (state != TCS_CONNECTED) return ERROR_CONDITION;
  {
    auto_mutex send_hold(&send_lock);
    send_queue.push_back(*packet);
  }
  *packet = nullptr;
  state_hold.release();
  wake_worker();
  return 0;
}

// Never blocks: null can also mean that the worker holds the lock just now, so it does not prove
// the queue empty. The caller deletes the packet it gets.
sock_packet* pack_con::pop_packet() {
  auto_mutex hold;
  if (hold.trylock(&receive_lock) != 1) return nullptr;
  if (receive_queue.empty()) return nullptr;
  sock_packet* packet = receive_queue.front();
  receive_queue.pop_front();
  return packet;
}

size_t pack_con::waiting_packets() {
  auto_mutex hold(&receive_lock);
  return receive_queue.size();
}

bool pack_con::send_queue_empty() {
  auto_mutex hold(&send_lock);
  return send_queue.empty();
}

void pack_con::free_queues(bool received) {
  for (sock_packet* packet : send_queue) delete packet;
  send_queue.clear();
  // The frame in progress belongs to the packet just deleted; keeping its offset would send the
  // rest of it ahead of the next packet.
  frame_offset = frame_total = 0;
  if (!received) return;
  for (sock_packet* packet : receive_queue) delete packet;
  receive_queue.clear();
}

void pack_con::push_packet(sock_packet* packet) {
  auto_mutex hold(&receive_lock);
  receive_queue.push_back(packet);
}

// One frame a step; a frame the socket takes in part goes on from where it
// stopped on the next step.
int pack_con::send_step(int& sent) {
  sent = 0;
  auto_mutex hold(&send_lock);
  if (send_queue.empty() || socket() == platform::invalid_socket) return 1;
  // Zero means no frame is under way. A frame is built once and kept in frame_buffer until it has
  // left completely.
  if (frame_total == 0) {
    int total = sock_packet::to_data_packet(send_queue.front(), reinterpret_cast<tcppacket_s*>(frame_buffer));
    if (total < 0) {
      // Refused at send_packet already; a packet changed since is dropped.
      delete send_queue.front();
      send_queue.pop_front();
      return 1;
    }
    frame_total = static_cast<uint32_t>(total);
    frame_offset = 0;
  }
  uint32_t error = 0;
  int64_t taken = socket_send(frame_buffer + frame_offset, frame_total - frame_offset, &error);
  if (taken < 0) {
    if (error == win_error::wsa_would_block) return 1;
    // send_packet takes the state lock and then the send lock; holding this one while asking for
    // the other could block both threads for good.
    hold.release();
    auto_mutex state_hold(&state_lock);
    if (state == TCS_DISCONNECTING) state = TCS_DISCONNECTED;
    return 0;
  }
  // If the socket takes 120 bytes of a 300 byte frame, the next step sends the remaining 180 from
  // offset 120.
  frame_offset += static_cast<uint32_t>(taken);
  if (frame_offset < frame_total) return 1;
  delete send_queue.front();
  send_queue.pop_front();
  frame_offset = frame_total = 0;
  // Set only when a whole frame has left, not for a part of one.
  sent = 1;
  note_send_time();
  return 1;
}

// Complete frames become packets; a partial one waits for its rest. A frame
// that cannot be sound (shorter than its header, 8192 bytes or more, or
// announcing more than a payload can inflate to) ends the connection.
int pack_con::process_received_data() {
  uint32_t at = 0;
  bool queued = false;
  int result = 1;
  while (receive_count - at >= HEADER) {
    const uint8_t* frame = receive_buffer + at;
    uint32_t total = read32(frame + 2);
    uint8_t frame_flags = frame[6];
    bool compressed = frame_flags & sock_packet::FLAG_COMPRESSED;
    // Judged before waiting for the rest: a length below the header would never move the parser
    // properly forward, and a huge one would keep it waiting.
    if (total >= sock_packet::FRAME_LIMIT || total < HEADER + (compressed ? 4 : 0)) {
      result = 0;
      break;
    }
    // The frame is not complete yet; its bytes stay in the buffer for the next receive.
    if (receive_count - at < total) break;
    uint32_t start = HEADER + (compressed ? 4 : 0);
    auto* packet = new sock_packet(frame + start, total - start);
    packet->type = static_cast<uint16_t>(frame[7] | frame[8] << 8);
    packet->flags = frame_flags;
    if (compressed) {
      packet->uncompressed_size = read32(frame + HEADER);
      if (packet->uncompressed_size > sock_packet::INFLATE_LIMIT) {
        delete packet;
        result = 0;
        break;
      }
      // A payload that does not inflate stays compressed.
      packet->inflate();
    }
    packet->decrypt();
    if (packet->type == 1) {
      delete packet;
      packet = nullptr;
    }
    push_packet(packet);
    queued = true;
    at += total;
  }
  // Moves the unparsed rest to the front. With 25 bytes holding frames of 10 and 12, `at` is 22
  // and 3 bytes move. The areas may overlap, which memcpy does not allow.
  std::memmove(receive_buffer, receive_buffer + at, receive_count - at);
  receive_count -= at;
  // Readers are told once for the whole batch, also when a bad frame followed good ones.
  if (queued) announce();
  return result;
}

int pack_con::receive_step() {
  // A closing connection reads no more, but that is no failure, so its queued packets can still go
  // out.
  if (get_state() != TCS_CONNECTED) return 1;
  return receive_into_buffer() ? process_received_data() : 0;
}
