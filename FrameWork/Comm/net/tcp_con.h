// One IPv4 TCP connection whose socket work is done by a worker thread:
// the owner queues blocks to send and polls received chunks.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>

#include "FrameWork/Comm/net/connection_core.h"

struct tcpdata_s {
  uint32_t size;
  uint8_t* data;  // malloc'ed, owned by the record
};

class tcp_con : public connection_core {
 public:
  // Outgoing: owns its worker thread and can connect.
  tcp_con();
  // Accepted over a connected socket; driven by a listener through process.
  tcp_con(uint32_t id, uint64_t socket, uint32_t ip, uint16_t port);
  ~tcp_con() override;

  // Copies the bytes into the send queue; ERROR_CONDITION unless connected.
  int send_data(const uint8_t* data, uint32_t size);
  // The oldest received chunk, which the caller frees with std::free;
  // ERROR_EOD when there is none or the queue is busy.
  int read_data(uint8_t** data, uint32_t* size);
  uint32_t get_max_read() const { return max_read; }
  // Chunks are at least one byte long.
  void set_max_read(uint32_t size) { max_read = size ? size : 1; }

  // Waits for the next chunk (the caller frees it with std::free): 0 with
  // it; ERROR_EOD once the connection no longer stands and nothing is left;
  // ERROR_TIME_OUT after `timeout` ms without a chunk and without a
  // completed send; or whatever non-zero `interrupt` answers, asked every
  // 100 ms at most.
  int wait_for_chunk(uint8_t** data, uint32_t* size, uint32_t timeout, const std::function<int()>& interrupt);

  // Cuts what is buffered into chunks without receiving.
  int process_received_data();

 protected:
  int send_step(int& sent) override;
  int receive_step() override;
  bool send_queue_empty() override;
  void free_queues(bool received) override;
  void push_data(tcpdata_s* record);

 private:
  std::deque<tcpdata_s*> receive_queue;
  std::deque<tcpdata_s*> send_queue;
  // Bytes of the head block already taken by the socket.
  uint32_t send_offset = 0;
  uint32_t max_read = 512;
};
