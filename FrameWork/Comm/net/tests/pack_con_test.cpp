/*
 * Checks the packet protocol at three levels: single packets and their frames, the parser fed
 * without a socket, and a live connection to a scripted loopback peer. The helpers build packets
 * with predictable payloads and turn them into frame bytes, which the tests compare with literals,
 * with the output of a Python script or with what the peer receives. In the other direction,
 * frames go through the parser and the popped packets are compared with the payloads they were
 * made from. Packets are held in unique_ptr except where send_packet takes them over.
 */
#include "FrameWork/Comm/net/pack_con.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "FrameWork/Comm/net/tests/loopback_peer.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/tests/local_test_server.h"
#include "Platform/process.h"

namespace {

using comm_test::eventually;
using comm_test::loopback;
using comm_test::loopback_peer;

// Byte i is (7 * i + type) % 251, so type 7 starts 7, 14, 21. The pattern repeats only after 251
// bytes, so a lost or shifted piece shows up in a comparison.
std::string payload(int type, size_t size) {
  std::string bytes(size, 0);
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + static_cast<size_t>(type)) % 251);
  return bytes;
}

std::unique_ptr<sock_packet> make(int type, const std::string& bytes) {
  auto packet = std::make_unique<sock_packet>(reinterpret_cast<const unsigned char*>(bytes.data()),
                                              static_cast<uint32_t>(bytes.size()));
  packet->type = static_cast<uint16_t>(type);
  return packet;
}

// A frame that cannot be built gives an empty string, which then fails the caller's size or
// content check.
std::string frame_of(sock_packet* packet) {
  tcppacket_s frame;
  int total = sock_packet::to_data_packet(packet, &frame);
  return total < 0 ? "" : std::string(reinterpret_cast<char*>(frame.bytes), static_cast<size_t>(total));
}

std::string bytes_of(const sock_packet* packet) {
  return packet->data ? std::string(reinterpret_cast<char*>(packet->data), packet->data_size) : "";
}

// Feeds the parser bytes as if receives had brought them.
class pack_con_reader : public pack_con {
 public:
  // Appends to the receive buffer by hand and runs the real parser, so no socket is needed. The
  // result is the parser's: 0 for a frame it refuses, 1 otherwise. A piece must fit the room that
  // make_receive_room provides.
  int feed(const std::string& bytes) {
    if (!make_receive_room()) return 0;
    std::memcpy(receive_buffer + receive_count, bytes.data(), bytes.size());
    receive_count += static_cast<uint32_t>(bytes.size());
    return process_received_data();
  }
};

std::vector<std::unique_ptr<sock_packet>> take_all(pack_con& connection) {
  std::vector<std::unique_ptr<sock_packet>> out;
  // The count is read first because pop_packet also returns null for a dropped type-1 packet, so
  // null cannot mark the end.
  for (size_t n = connection.waiting_packets(); n > 0; --n) out.emplace_back(connection.pop_packet());
  return out;
}

TEST(SockPacket, TheFrameCarriesHeaderSizeAndPayload) {
  auto packet = make(7, payload(7, 100));
  std::string frame = frame_of(packet.get());
  ASSERT_EQ(frame.size(), 109u);
  // The total 109 is 0x6D and is stored as 6D 00 00 00, followed by the flags byte and the type 07
  // 00. The explicit length 9 is needed because the literal contains zero bytes.
  EXPECT_EQ(frame.substr(0, 9), std::string("\x09\x00\x6D\x00\x00\x00\x00\x07\x00", 9));
  EXPECT_EQ(frame.substr(9), payload(7, 100));

  ASSERT_EQ(packet->deflate(), 0);
  EXPECT_EQ(packet->flags & sock_packet::FLAG_COMPRESSED, 1);
  EXPECT_EQ(packet->uncompressed_size, 100u);
  frame = frame_of(packet.get());
  EXPECT_EQ(frame[6], 1);
  // The uncompressed size 100 is 0x64, stored in four bytes right after the header; that makes the
  // fixed part 13 bytes.
  EXPECT_EQ(frame.substr(9, 4), std::string("\x64\x00\x00\x00", 4));
  EXPECT_EQ(frame.size(), 13u + packet->data_size);
  ASSERT_EQ(packet->inflate(), 0);
  EXPECT_EQ(bytes_of(packet.get()), payload(7, 100));
  EXPECT_EQ(packet->flags, 0);

  // Marks and compression need a payload.
  sock_packet empty;
  EXPECT_EQ(empty.encrypt(), 0);
  EXPECT_EQ(empty.deflate(), 0);
  EXPECT_EQ(empty.flags, 0);

  // 8184 payload bytes and 9 header bytes make 8193, one more than a frame can hold.
  auto big = make(3, std::string(8184, 'x'));
  EXPECT_EQ(sock_packet::to_data_packet(big.get(), nullptr), ERROR_PARAMETER);
  tcppacket_s frame_buffer;
  EXPECT_EQ(sock_packet::to_data_packet(big.get(), &frame_buffer), ERROR_OVERFLOW);
}

TEST(SockPacket, PacketsOrderByTheirTimeWords) {
  // time_info[1] is the high word: early is 2^32 + 5 and late is 2^33. The value is signed, so a
  // high word of 0x80000000 sorts before both.
  sock_packet early, late, negative;
  early.set_time_info(5, 1);
  late.set_time_info(0, 2);
  negative.set_time_info(0, 0x80000000u);
  EXPECT_TRUE(early < late);
  EXPECT_FALSE(late < early);
  EXPECT_TRUE(negative < early);
  auto source = make(4, "abc");
  source->set_src_info(1, 2);
  source->set_time_info(9, 8);
  source->encrypt();
  std::unique_ptr<sock_packet> copy(source->copy());
  EXPECT_EQ(bytes_of(copy.get()), "abc");
  EXPECT_EQ(copy->type, 4);
  EXPECT_EQ(copy->flags, sock_packet::FLAG_ENCRYPTED);
  EXPECT_EQ(copy->source_port, 2);
  EXPECT_EQ(copy->time_info[0], 9u);
}

// Frames from an independent model (Python's struct and zlib) equal ours,
// and parse back into the same packets however the bytes are split.
TEST(PackCon, FramesEqualAnIndependentModelAndParseInAnySplit) {
  // The process id in the name keeps test runs at the same time from sharing a file.
  std::string file = (std::filesystem::temp_directory_path() /
                      ("cadrel-packets-" + std::to_string(platform::current_process_id()))).string();
  std::string script = local_test_server::script_path("packet_model.py", "FrameWork/Comm/net/tests");
  uint32_t id = 0;
  ASSERT_TRUE(platform::start_process("/usr/bin/python3", {"/usr/bin/python3", script, file}, INVALID_HANDLE_VALUE, &id));
  int code = -1;
  // The file is read only after the script has ended with code 0, so a half-written model is never
  // compared.
  ASSERT_EQ(platform::wait_process(id, true, &code), 1);
  ASSERT_EQ(code, 0);
  std::ifstream in(file, std::ios::binary);
  std::stringstream read;
  read << in.rdbuf();
  std::string model = read.str();
  std::filesystem::remove(file);

  // The rows must match the script's packets in content and order, since the joined frames are
  // compared as one string. Type 300 needs both type bytes, type 1 is dropped on receipt, and the
  // last row has no payload.
  struct row {
    int type;
    bool compress, encrypt;
    size_t size;
  } rows[] = {{7, false, false, 100}, {7, true, false, 100}, {9, false, true, 40},
              {1, false, false, 5},   {300, true, true, 3000}, {2, false, false, 0}};
  std::string ours;
  for (const row& r : rows) {
    auto packet = make(r.type, payload(r.type, r.size));
    if (r.compress) {
      ASSERT_EQ(packet->deflate(), 0);
    }
    if (r.encrypt) packet->encrypt();
    ours += frame_of(packet.get());
  }
  // The sizes are compared first, and EXPECT_TRUE keeps binary data out of the failure message.
  ASSERT_EQ(ours.size(), model.size());
  EXPECT_TRUE(ours == model);

  // The fixed seed gives the same splits on every run, so a failure can be repeated.
  std::mt19937 random(12345);
  for (int round = 0; round < 50; ++round) {
    pack_con_reader reader;
    size_t at = 0;
    while (at < model.size()) {
      // Pieces are 1 to 700 bytes long, so cuts can fall inside a header, a size word or a
      // payload, and one piece can hold several frames.
      size_t piece = 1 + random() % 700;
      if (piece > model.size() - at) piece = model.size() - at;
      ASSERT_EQ(reader.feed(model.substr(at, piece)), 1);
      at += piece;
    }
    std::vector<std::unique_ptr<sock_packet>> got = take_all(reader);
    // The dropped type-1 packet still has its entry, so all six rows line up with the results by
    // index.
    ASSERT_EQ(got.size(), 6u);
    for (size_t i = 0; i < got.size(); ++i) {
      if (rows[i].type == 1) {
        EXPECT_EQ(got[i], nullptr);
        continue;
      }
      ASSERT_NE(got[i], nullptr);
      EXPECT_EQ(got[i]->type, rows[i].type);
      EXPECT_EQ(got[i]->flags, 0) << "compression undone, mark cleared";
      EXPECT_EQ(bytes_of(got[i].get()), payload(rows[i].type, rows[i].size));
    }
  }
}

TEST(PackCon, FramesThatCannotBeSoundCloseTheConnection) {
  // Builds a 9-byte header of type 5 with the total in little-endian order: 8192 becomes 00 20 00
  // 00.
  auto header = [](uint32_t total, uint8_t flags) {
    std::string h = std::string("\x09\x00", 2);
    for (int i = 0; i < 4; ++i) h += static_cast<char>((total >> (8 * i)) & 0xFF);
    h += static_cast<char>(flags);
    h += std::string("\x05\x00", 2);
    return h;
  };
  // A result of 0 refuses the frame and 1 lets it wait. The total 12 leaves 3 bytes where a
  // compressed frame needs a 4-byte size word. The total 20 is consistent (9 + 4 + 7), but it
  // announces 0x7FFFFFFF bytes, far above INFLATE_LIMIT, which is 8453112.
  struct row {
    const char* why;
    std::string bytes;
    int result;
  } rows[] = {
      {"8192 announced", header(8192, 0), 0},
      {"shorter than the header", header(8, 0), 0},
      {"compressed without its size word", header(12, 1) + "abc", 0},
      {"inflating past the limit", header(20, 1) + std::string("\xFF\xFF\xFF\x7F", 4) + "1234567", 0},
      {"a partial frame waits", header(100, 0) + "abc", 1},
      {"fewer than nine bytes wait", "\x09\x00\x30", 1},
  };
  for (const row& r : rows) {
    pack_con_reader reader;
    EXPECT_EQ(reader.feed(r.bytes), r.result) << r.why;
    EXPECT_EQ(reader.waiting_packets(), 0u) << r.why;
  }
  // A payload that does not inflate stays compressed.
  pack_con_reader reader;
  // The total 17 is 9 + 4 + 4, so the frame itself is well formed and only its content is no zlib
  // stream. The parser still answers 1, and the flag tells the receiver that the payload is raw.
  ASSERT_EQ(reader.feed(header(17, 1) + std::string("\x0A\x00\x00\x00", 4) + "junk"), 1);
  std::unique_ptr<sock_packet> kept(reader.pop_packet());
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->flags, sock_packet::FLAG_COMPRESSED);
  EXPECT_EQ(kept->uncompressed_size, 10u);
  EXPECT_EQ(bytes_of(kept.get()), "junk");
  EXPECT_EQ(reader.pop_packet(), nullptr);
}

TEST(PackCon, PacketsTravelBetweenConnections) {
  loopback_peer peer;
  pack_con connection;
  auto early = make(5, "early");
  // `early` stays the owner and `handed` is only a second pointer to the packet. That works
  // because a refused send takes nothing.
  sock_packet* handed = early.get();
  EXPECT_EQ(connection.send_packet(&handed), ERROR_CONDITION);
  EXPECT_EQ(handed, early.get());  // still the caller's
  // The system completes the handshake for a listening socket, so connect can succeed before the
  // peer accepts on this same thread.
  ASSERT_EQ(connection.connect(loopback, peer.port()), 1);
  ASSERT_TRUE(peer.accept());

  std::vector<std::string> sent;
  for (int type : {4, 1, 6}) {
    sock_packet* packet = make(type, payload(type, 900)).release();
    if (type == 6) packet->deflate();
    // The frame is recorded before sending, because send_packet nulls the pointer and the packet
    // then belongs to the connection.
    sent.push_back(frame_of(packet));
    ASSERT_EQ(connection.send_packet(&packet), 0);
    EXPECT_EQ(packet, nullptr);
  }
  sock_packet* huge = make(3, std::string(8184, 'h')).release();
  EXPECT_EQ(connection.send_packet(&huge), ERROR_OVERFLOW);
  // A refused packet stays with the caller, so the test has to delete it.
  delete huge;
  std::string all = sent[0] + sent[1] + sent[2];
  EXPECT_EQ(peer.receive(all.size()), all);

  // The peer's frames, split over three sends; then it closes.
  std::string reply = sent[2] + sent[0];
  // The first 10 bytes are the header and one byte of the compressed frame's size word. The pauses
  // make it likely that the parts arrive in separate receives.
  peer.send(reply.substr(0, 10));
  platform::sleep_milliseconds(20);
  peer.send(reply.substr(10, 500));
  platform::sleep_milliseconds(20);
  peer.send(reply.substr(510));
  peer.close_client();
  // The peer closes after its last byte, so once the connection is disconnected no more packets
  // will follow and the count taken next is final.
  ASSERT_TRUE(eventually([&] { return connection.get_state() == TCS_DISCONNECTED; }));
  std::vector<std::unique_ptr<sock_packet>> got = take_all(connection);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0]->type, 6);
  EXPECT_EQ(bytes_of(got[0].get()), payload(6, 900));
  EXPECT_EQ(got[1]->type, 4);
  EXPECT_EQ(connection.pop_packet(), nullptr);
}

}  // namespace
