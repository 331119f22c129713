// The raw TCP connection: blocks out, chunks in, over the connection core.
#include "FrameWork/Comm/net/tcp_con.h"

#include <cstdlib>
#include <cstring>

#include "FrameWork/Support/core/result_codes.h"
#include "Platform/clock.h"
#include "Platform/win_error.h"

namespace {

// Copies the bytes into a record of its own. Null means memory ran out, and nothing stays
// allocated then.
tcpdata_s* make_record(const uint8_t* data, uint32_t size) {
  auto* record = static_cast<tcpdata_s*>(std::malloc(sizeof(tcpdata_s)));
  if (record == nullptr) return nullptr;
  record->size = size;
  // malloc(0) may return null, so an empty block asks for one byte and null keeps meaning failure.
  record->data = static_cast<uint8_t*>(std::malloc(size ? size : 1));
  if (record->data == nullptr) {
    std::free(record);
    return nullptr;
  }
  if (size) std::memcpy(record->data, data, size);
  return record;
}

void free_record(tcpdata_s* record) {
  std::free(record->data);
  std::free(record);
}

}  // namespace

tcp_con::tcp_con() : connection_core("tcp_con") {}

tcp_con::tcp_con(uint32_t identity, uint64_t socket, uint32_t ip, uint16_t port)
    : connection_core("tcp_con", identity, socket, ip, port) {}

tcp_con::~tcp_con() {
  // The shutdown runs here because the queues and this class's overrides are gone by the time the
  // base destructor runs.
  shut_down();
}

int tcp_con::send_data(const uint8_t* data, uint32_t size) {
  // state_lock is held until the record is queued, so a state change made under it cannot slip in
  // after the check. The order is state_lock, then send_lock.
  auto_mutex state_hold(&state_lock);
  if (state != TCS_CONNECTED) return ERROR_CONDITION;
  if (size && data == nullptr) return ERROR_PARAMETER;
  tcpdata_s* record = make_record(data, size);
  if (record == nullptr) return ERROR_MEMORY;
  {
    auto_mutex send_hold(&send_lock);
    send_queue.push_back(record);
  }
  state_hold.release();
  wake_worker();
  return 0;
}

int tcp_con::read_data(uint8_t** data, uint32_t* size) {
  *data = nullptr;
  *size = 0;
  auto_mutex hold;
  // The caller does not wait for a busy lock, so ERROR_EOD does not prove that the queue is empty.
  if (hold.trylock(&receive_lock) != 1) return ERROR_EOD;
  if (receive_queue.empty()) return ERROR_EOD;
  tcpdata_s* record = receive_queue.front();
  receive_queue.pop_front();
  *data = record->data;
  *size = record->size;
  // Only the record itself is freed; its data block now belongs to the caller.
  std::free(record);
  return 0;
}

bool tcp_con::send_queue_empty() {
  auto_mutex hold(&send_lock);
  return send_queue.empty();
}

void tcp_con::free_queues(bool received) {
  for (tcpdata_s* record : send_queue) free_record(record);
  send_queue.clear();
  // The offset belongs to the head block. Left over, it would skip the first bytes of the next
  // block queued.
  send_offset = 0;
  if (!received) return;
  for (tcpdata_s* record : receive_queue) free_record(record);
  receive_queue.clear();
}

// Makes at most one socket send per call. The result is 0 only for a socket error other than
// would-block, and `sent` becomes 1 only when a whole block is finished.
int tcp_con::send_step(int& sent) {
  sent = 0;
  auto_mutex hold(&send_lock);
  if (send_queue.empty() || socket() == platform::invalid_socket) return 1;
  tcpdata_s* head = send_queue.front();
  uint32_t error = 0;
  int64_t taken = socket_send(head->data + send_offset, head->size - send_offset, &error);
  if (taken < 0) {
    if (error == win_error::wsa_would_block) return 1;
    // send_data takes state_lock before send_lock, so send_lock is dropped here first; holding
    // both in the opposite order could deadlock.
    hold.release();
    auto_mutex state_hold(&state_lock);
    if (state == TCS_DISCONNECTING) state = TCS_DISCONNECTED;
    return 0;
  }
  // A partial send keeps only the unsent rest at the head of the queue.
  send_offset += static_cast<uint32_t>(taken);
  // If 600 of 1000 bytes were taken, the block stays at the head with offset 600 and the next call
  // offers the last 400.
  if (send_offset < head->size) return 1;
  send_queue.pop_front();
  send_offset = 0;
  free_record(head);
  sent = 1;
  note_send_time();
  return 1;
}

int tcp_con::wait_for_chunk(uint8_t** data, uint32_t* size, uint32_t timeout,
                            const std::function<int()>& interrupt) {
  uint32_t start = static_cast<uint32_t>(platform::tick_count_ms());
  uint32_t send_time = get_last_send_time();
  uint64_t seen = 0;
  // Chunks that came before a close are still handed out.
  while (read_data(data, size) != 0) {
    if (!check_net_active()) return ERROR_EOD;
    // The worker announces every chunk; 100 ms stays the longest pause.
    wait_for_news(&seen, 100);
    if (interrupt) {
      int stop = interrupt();
      if (stop != 0) return stop;
    }
    uint32_t sent = get_last_send_time();
    uint32_t now = static_cast<uint32_t>(platform::tick_count_ms());
    // A completed send restarts the timeout, so a long upload is not taken for silence.
    if (sent != send_time) {
      send_time = sent;
      start = now;
    }
    // Unsigned subtraction survives the wrap of the 32-bit tick count: from 0xFFFFFFF0 to 0x10
    // gives 32 ms.
    if (now - start > timeout) return ERROR_TIME_OUT;
  }
  return 0;
}

void tcp_con::push_data(tcpdata_s* record) {
  {
    auto_mutex hold(&receive_lock);
    receive_queue.push_back(record);
  }
}

int tcp_con::process_received_data() {
  uint32_t position = 0;
  bool queued = false;
  // With 1200 bytes buffered and max_read at 512, the chunks are 512, 512 and 176 bytes.
  while (position < receive_count) {
    uint32_t length = receive_count - position;
    if (length > max_read) length = max_read;
    tcpdata_s* record = make_record(receive_buffer + position, length);
    if (record == nullptr) return 0;
    push_data(record);
    queued = true;
    position += length;
  }
  receive_count = 0;
  // One announcement covers all chunks of this pass and comes after they are queued.
  if (queued) announce();
  return 1;
}

int tcp_con::receive_step() {
  // A close asked for since the pass began is no failure: the next pass
  // sends what is queued.
  if (get_state() != TCS_CONNECTED) return 1;
  return receive_into_buffer() ? process_received_data() : 0;
}
