// The SMTP and POP3 clients' reply readers: a peer on 127.0.0.1 answers a
// client's whole dialogue with the input, cut into pieces of a size the
// first byte chooses, and hangs up; the client reads until the replies run
// out. The second byte chooses the client.
#include <cstddef>
#include <cstdint>
#include <string>
#include <thread>

#include "FrameWork/Comm/mail/pop3.h"
#include "FrameWork/Comm/mail/smtp.h"
#include "Platform/process.h"
#include "Platform/tcp_socket.h"

namespace {

struct listener {
  platform::socket_handle socket = platform::invalid_socket;
  uint16_t port = 0;
  listener() {
    platform::socket_create(&socket);
    int step = 0;
    platform::socket_listen(socket, 0x7F000001, 0, &step);
    uint32_t ip = 0;
    platform::socket_local_name(socket, &ip, &port);
  }
};

listener& shared_listener() {
  static listener l;
  return l;
}

void serve(const uint8_t* data, size_t size, size_t piece) {
  platform::socket_handle client = platform::invalid_socket;
  uint32_t ip = 0;
  uint16_t port = 0;
  if (platform::socket_accept(shared_listener().socket, &client, &ip, &port) != 0) return;
  for (size_t at = 0; at < size; at += piece) {
    size_t take = size - at < piece ? size - at : piece;
    uint32_t error = 0;
    if (platform::socket_send(client, data + at, take, &error) < 0) break;
  }
  platform::socket_shutdown(client);
  platform::socket_close(client);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2 || size > 65536) return 0;
  size_t piece = 1 + data[0] % 61;
  bool use_pop3 = data[1] & 1;
  std::thread peer(serve, data + 2, size - 2, piece);
  unsigned short port = shared_listener().port;
  if (use_pop3) {
    pop3 client;
    if (client.connect("127.0.0.1", "user", "password", port) == 0) {
      int mailbox = 0;
      std::string text;
      char id[pop3::ID_SIZE];
      client.get_message_count(&mailbox);
      client.get_message_list(&text);
      client.get_message_ids(&text);
      client.get_message(1, &text);
      client.get_message_headers(1, &text, 3);
      client.get_message_id(1, id);
      client.delete_message(1);
    }
    client.disconnect();
  } else {
    smtp client;
    if (client.connect("127.0.0.1", "user", "password", port) == 0) {
      client.send_message("b@example.com", "a@example.com", "Subject: x\r\n\r\n.body\r\n");
      client.reset();
    }
    client.disconnect();
  }
  peer.join();
  return 0;
}
