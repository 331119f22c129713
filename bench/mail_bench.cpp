// The communications library's speed: a message with a 20 MB attachment
// encoded as MIME text, 100 MB through one tcp_con to a loopback reader,
// and 1,000 messages queued for the postmaster and delivered to the SMTP
// sink that bench/mail_vs_python.sh starts (MAIL_BENCH_SMTP_PORT, its
// folder MAIL_BENCH_SMTP_FOLDER).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "FrameWork/Comm/mail/mail.h"
#include "FrameWork/Comm/mail/postmaster.h"
#include "FrameWork/Comm/net/tcp_con.h"
#include "Platform/clock.h"
#include "Platform/process.h"
#include "Platform/tcp_socket.h"

namespace {

// Measures three separate paths: building a message in memory, pushing bytes through a connection,
// and queueing mail until it has arrived. The attachment comes from MAIL_BENCH_ATTACHMENT or is
// generated once with a fixed seed, and its stream closes before the path is returned, so readers
// find the whole file. The two transfer benchmarks stop the clock on arrival rather than on
// sending: one joins its reading thread, the other counts the .eml files in the sink's folder.
std::string attachment_file() {
  static const std::string path = [] {
    const char* given = std::getenv("MAIL_BENCH_ATTACHMENT");
    if (given && *given) return std::string(given);
    std::string made = (std::filesystem::temp_directory_path() / "cadrel-mail-bench.bin").string();
    std::ofstream out(made, std::ios::binary);
    std::string block(1 << 20, 0);
    uint32_t x = 12345;
    for (int mb = 0; mb < 20; ++mb) {
      for (char& c : block) c = static_cast<char>((x = x * 1103515245u + 12345u) >> 24);
      out.write(block.data(), static_cast<std::streamsize>(block.size()));
    }
    return made;
  }();
  return path;
}

void BM_mime_20mb_attachment(benchmark::State& state) {
  std::string path = attachment_file();
  for (auto _ : state) {
    mail message;
    message.add_from("ann@example.com");
    message.add_email_to("bob@example.com");
    message.add_subject("Report");
    message.add_attachment(path.c_str());
    message.build_mime_encoded_message(nullptr);
    benchmark::DoNotOptimize(message.get_message_text().size());
  }
  // The rate assumes 20 * 1,048,576 = 20,971,520 bytes, so a file named by MAIL_BENCH_ATTACHMENT
  // must have that size for the figure to hold.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 20 * (1 << 20));
}
BENCHMARK(BM_mime_20mb_attachment)->Unit(benchmark::kMillisecond);

// 100 MB queued in 64 KB blocks and read by a plain socket on the far side.
void BM_tcp_con_100mb(benchmark::State& state) {
  constexpr size_t total = size_t(100) << 20;
  std::string block(65536, 'x');
  for (auto _ : state) {
    platform::socket_handle listener = platform::invalid_socket;
    platform::socket_create(&listener);
    int step = 0;
    // 0x7F000001 is 127.0.0.1. Port 0 lets the system choose a free port, which socket_local_name
    // then reads back for the connection.
    platform::socket_listen(listener, 0x7F000001, 0, &step);
    uint32_t ip = 0;
    uint16_t port = 0;
    platform::socket_local_name(listener, &ip, &port);
    std::atomic<size_t> received{0};
    // The thread captures the listener and the counter by reference, so it has to be joined before
    // either goes away at the end of the pass.
    std::thread reader([&] {
      platform::socket_handle client = platform::invalid_socket;
      uint32_t peer_ip = 0;
      uint16_t peer_port = 0;
      platform::socket_accept(listener, &client, &peer_ip, &peer_port);
      std::string buffer(1 << 20, 0);
      while (received < total) {
        uint32_t error = 0;
        int64_t n = platform::socket_receive(client, buffer.data(), buffer.size(), &error);
        // A closed connection or an error ends the reading early, so the join below does not wait
        // for bytes that will not come.
        if (n <= 0) break;
        received += static_cast<size_t>(n);
      }
      platform::socket_close(client);
    });
    tcp_con connection;
    connection.connect(0x7F000001, port);
    // 104,857,600 bytes divide evenly into 1,600 blocks of 65,536, so the amount sent is exactly
    // what the reader waits for.
    for (size_t sent = 0; sent < total; sent += block.size()) {
      connection.send_data(reinterpret_cast<const uint8_t*>(block.data()), static_cast<uint32_t>(block.size()));
    }
    // Waiting here puts the arrival of the data into the measured time, not just its queueing. The
    // connection is still alive at this point, and the listener is closed only once the reader has
    // finished with it.
    reader.join();
    platform::socket_close(listener);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(total));
}
BENCHMARK(BM_tcp_con_100mb)->Unit(benchmark::kMillisecond)->Iterations(3);

int count_files(const std::string& folder) {
  int n = 0;
  std::error_code ignored;
  // The error code overload makes a folder that cannot be opened count as 0 files instead of
  // throwing.
  for (const auto& entry : std::filesystem::directory_iterator(folder, ignored))
    if (entry.path().extension() == ".eml") ++n;
  return n;
}

void BM_postmaster_1000(benchmark::State& state) {
  const char* port_text = std::getenv("MAIL_BENCH_SMTP_PORT");
  const char* folder = std::getenv("MAIL_BENCH_SMTP_FOLDER");
  if (!port_text || !folder) {
    state.SkipWithError("MAIL_BENCH_SMTP_PORT and MAIL_BENCH_SMTP_FOLDER name the sink");
    return;
  }
  for (auto _ : state) {
    // Files from earlier runs may still be in the folder, so the wait is for 1,000 more than this
    // count: with 250 present it ends at 1,250. The check repeats every 5 ms, which limits how
    // finely the end is seen.
    int before = count_files(folder);
    comm::start_postmaster("127.0.0.1", "", "", static_cast<unsigned short>(std::atoi(port_text)));
    for (int i = 0; i < 1000; ++i) {
      mail message;
      message.add_from("ann@example.com");
      message.add_email_to("bob@example.com");
      message.add_subject("Queued");
      message.add_body("A short notice.\r\n", 1);
      message.queue_message_smtp(nullptr, 0);
    }
    while (count_files(folder) < before + 1000) platform::sleep_milliseconds(5);
    // Called only after the files have appeared, so stopping cannot cut off messages still queued;
    // its own duration is part of the result.
    comm::stop_postmaster();
  }
}
BENCHMARK(BM_postmaster_1000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
