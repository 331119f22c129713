/*
 * Runs serial_port against a real terminal device: socat joins two pseudo-terminals, the port
 * opens one end as COM 7, and the test writes and reads the other as the device would. The fixture
 * maps COM 7 before a test and forgets it afterwards, because device names set with set_device
 * hold for the whole process. Bytes cross the pair asynchronously, so tests either pause briefly
 * before reading or poll until a deadline. One test needs no device and checks only the conversion
 * of settings to termios words and back.
 */
#include "FrameWork/Comm/serial/serial_port.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "Platform/clock.h"
#include "Platform/process.h"

namespace {

namespace fs = std::filesystem;

// Two pseudo-terminals joined by socat: the port under test opens `ours`,
// the test plays the device on `theirs`.
class pty_pair {
 public:
  // Starts socat, waits for both of its links and opens the device end raw, so that no byte is
  // translated or echoed on that side. Nothing is thrown when socat is missing; the peer then
  // stays invalid and ready() tells the fixture.
  pty_pair() {
    // The process id keeps parallel test runs apart, the counter the pairs within one run.
    folder_ = fs::temp_directory_path() / ("cadrel-serial-" + std::to_string(platform::current_process_id()) + "-" +
                                           std::to_string(counter()++));
    fs::create_directories(folder_);
    ours = (folder_ / "ours").string();
    theirs = (folder_ / "theirs").string();
    std::vector<std::string> arguments = {"socat", "pty,raw,echo=0,link=" + ours, "pty,raw,echo=0,link=" + theirs};
    platform::start_process("socat", arguments, INVALID_HANDLE_VALUE, &id_);
    // socat creates the links some time after it starts. 200 rounds of 20 ms give it about four
    // seconds.
    for (int i = 0; i < 200 && !(fs::exists(ours) && fs::exists(theirs)); ++i) platform::sleep_milliseconds(20);
    platform::serial_open(theirs.c_str(), &peer_);
    platform::serial_settings_s raw{9600, 8, 0, 0, 0};
    if (peer_ != platform::invalid_serial) platform::serial_apply(peer_, raw);
  }
  ~pty_pair() {
    platform::serial_close(peer_);
    if (id_) {
      platform::end_process(id_);
      int code = 0;
      platform::wait_process(id_, true, &code);
    }
    // The overload with an error code does not throw on a failed removal, which matters inside a
    // destructor.
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
  bool ready() const { return peer_ != platform::invalid_serial; }
  void send(const std::string& bytes) {
    uint32_t error = 0;
    platform::serial_write(peer_, bytes.data(), bytes.size(), &error);
  }
  // Every byte, as the device end makes room (a pseudo-terminal holds
  // about 4 KB), within five seconds.
  void send_all(const std::string& bytes) {
    size_t done = 0;
    uint64_t deadline = platform::tick_count_ms() + 5000;
    // A write may take only part of the bytes, so each round goes on from `done`. The deadline
    // ends the loop if the other side stops reading.
    while (done < bytes.size() && platform::tick_count_ms() < deadline) {
      uint32_t error = 0;
      int64_t n = platform::serial_write(peer_, bytes.data() + done, bytes.size() - done, &error);
      if (n > 0) done += static_cast<size_t>(n);
      else platform::sleep_milliseconds(2);
    }
  }
  // What reached the device side within the time.
  std::string received(size_t count, uint32_t milliseconds = 3000) {
    std::string got;
    uint64_t deadline = platform::tick_count_ms() + milliseconds;
    // Returns as soon as `count` bytes are there, or with fewer at the deadline. A single read may
    // bring more than `count`, so a comparison with the expected text also notices surplus bytes.
    while (got.size() < count && platform::tick_count_ms() < deadline) {
      char buffer[4096];
      uint32_t error = 0;
      int64_t n = platform::serial_read(peer_, buffer, sizeof buffer, &error);
      if (n > 0) got.append(buffer, static_cast<size_t>(n));
      else platform::sleep_milliseconds(2);
    }
    return got;
  }
  std::string ours, theirs;

 private:
  static int& counter() {
    static int n = 0;
    return n;
  }
  fs::path folder_;
  uint32_t id_ = 0;
  platform::serial_handle peer_ = platform::invalid_serial;
};

// Each test gets its own pair. The assertion in SetUp keeps the test body from running without a
// working one.
class SerialPort : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(pair.ready());
    serial_port::set_device(7, pair.ours.c_str());
  }
  void TearDown() override { serial_port::set_device(7, nullptr); }
  int open(serial_port& port, int duplex = 0) {
    sp_parameters_s p{7, 9600, 8, 0, 0, 0, duplex};
    return port.open_channel(7, &p);
  }
  pty_pair pair;
};

struct settings_row {
  int baud, bits, stop, parity, handshaking;
};
const settings_row settings_rows[] = {
    {9600, 8, 0, 0, 0},  {115200, 7, 2, 2, 1}, {12345, 8, 0, 1, 2},
    {300, 5, 1, 0, 0},  // one and a half stop bits with five data bits
    {19200, 8, 0, 3, 0}, {57600, 6, 2, 4, 0},  // mark and space
};

// Every setting survives its termios words.
TEST(SerialSettings, TermiosWordsCarryEverySetting) {
  for (const settings_row& r : settings_rows) {
    platform::serial_settings_s wanted{uint32_t(r.baud), uint32_t(r.bits), uint32_t(r.stop), uint32_t(r.parity),
                                       uint32_t(r.handshaking)};
    platform::serial_settings_s got = platform::serial_decode(platform::serial_encode(wanted));
    EXPECT_EQ(got.baud_rate, wanted.baud_rate);
    EXPECT_EQ(got.bits, wanted.bits);
    EXPECT_EQ(got.stop_bits, wanted.stop_bits) << r.baud;
    EXPECT_EQ(got.parity, wanted.parity) << r.baud;
    EXPECT_EQ(got.handshaking, wanted.handshaking) << r.baud;
  }
}

// A pseudo-terminal keeps the speed (any rate), the stop bits and the flow
// control; its driver forces eight bits without parity.
TEST_F(SerialPort, SettingsAreReadBackThroughTermios) {
  serial_port port;
  ASSERT_EQ(open(port), 0);
  for (const settings_row& r : settings_rows) {
    // Eight bits and no parity are asked for whatever the row says, since the driver would force
    // them anyway. One and a half stop bits belong to five data bits, so the row {300, 5, 1, 0, 0}
    // is sent with 8 bits and stop value 2.
    sp_parameters_s wanted{7, r.baud, 8, r.stop == 1 ? 2 : r.stop, 0, r.handshaking, 1};
    ASSERT_EQ(port.set_parameters(&wanted), 0);
    sp_parameters_s got{};
    ASSERT_EQ(port.get_parameters(&got), 0);
    EXPECT_EQ(got.channel, 7);
    EXPECT_EQ(got.baud_rate, r.baud);
    EXPECT_EQ(got.stop_bits, wanted.stop_bits) << r.baud;
    EXPECT_EQ(got.handshaking, r.handshaking) << r.baud;
    EXPECT_EQ(got.duplex, 1);
  }
}

// Opened without a record, a port keeps the settings its device has, and
// the record it reports is that of its own channel, half duplex.
TEST_F(SerialPort, WithoutARecordThePortKeepsItsDevicesSettings) {
  {
    // The inner scope matters: `first` must release COM 7 before the next open, while the terminal
    // keeps the 19200 baud it was given.
    serial_port first;
    sp_parameters_s p{7, 19200, 8, 2, 0, 2, 1};
    ASSERT_EQ(first.open_channel(7, &p), 0);
  }
  sp_parameters_s defaults{};
  serial_port probe;
  ASSERT_EQ(probe.get_port_settings(7, &defaults), 0);
  EXPECT_EQ(defaults.channel, 7);
  EXPECT_EQ(defaults.baud_rate, 19200);
  // `probe` is still alive here, so this open also shows that get_port_settings does not keep the
  // port occupied.
  serial_port port;
  ASSERT_EQ(port.open_channel(7, nullptr), 0);
  sp_parameters_s got{};
  ASSERT_EQ(port.get_parameters(&got), 0);
  EXPECT_EQ(got.channel, 7);
  EXPECT_EQ(got.baud_rate, 19200);
  EXPECT_EQ(got.stop_bits, 2);
  EXPECT_EQ(got.handshaking, 2);
  // `first` was opened with duplex 1. Echo is no setting of the device, so it does not carry over
  // to a new port.
  EXPECT_EQ(got.duplex, 0);
}

TEST_F(SerialPort, ASecondOpenOfThePortIsRefusedAsBusy) {
  serial_port first, second;
  ASSERT_EQ(open(first), 0);
  EXPECT_EQ(static_cast<uint32_t>(open(second)), 0x80000020u);  // sharing violation
  serial_port none;
  serial_port::set_device(8, "/nonexistent/tty");
  // The low word is the Windows error number: 2 for a file not found, as 0x20 above is for
  // sharing.
  EXPECT_EQ(static_cast<uint32_t>(none.open_channel(8, nullptr)), 0x80000002u);
  serial_port::set_device(8, nullptr);
}

TEST_F(SerialPort, LinesEndAtCarriageReturnsAndSurviveTimeOuts) {
  serial_port port;
  ASSERT_EQ(open(port), 0);
  char line[8192];
  pair.send("OK\r\n");
  platform::sleep_milliseconds(50);
  EXPECT_EQ(port.receive_line(line), 13);
  EXPECT_STREQ(line, "OK");
  pair.send("AB");
  platform::sleep_milliseconds(50);
  EXPECT_EQ(port.receive_line(line), ERROR_TIME_OUT);  // the LF was dropped, AB waits
  EXPECT_STREQ(line, "");
  pair.send("C\r");
  platform::sleep_milliseconds(50);
  // The timed-out call handed out an empty line but kept AB inside the port, so C and the CR
  // complete it to ABC.
  EXPECT_EQ(port.receive_line(line), 13);
  EXPECT_STREQ(line, "ABC");
  EXPECT_EQ(port.receive_get_char(20), ERROR_TIME_OUT);
}

// A device that never sends CR fills a line to 8190 characters, which is
// handed out with ERROR_OVERFLOW; control characters never enter a line,
// and the rest goes on into the next one.
TEST_F(SerialPort, ALineWithoutEndIsCutAt8190Characters) {
  serial_port port;
  ASSERT_EQ(open(port), 0);
  std::string stream;
  // Every hundredth character is a line feed, 83 in all, which leaves 8217 letters. With the xy
  // that follows, 8219 characters are kept: 8190 in the first line and 29 in the second.
  for (int i = 0; i < 8300; ++i) stream += (i % 100 == 99) ? '\n' : static_cast<char>('a' + i % 26);
  stream += "\x01xy\r";
  std::string kept;
  for (char c : stream)
    if (static_cast<unsigned char>(c) >= 32) kept += c;
  // The stream is larger than a pseudo-terminal holds, so it must be sent while this thread reads.
  std::thread device([&] { pair.send_all(stream); });
  static char line[8192];
  std::vector<std::pair<int, std::string>> lines;
  uint64_t deadline = platform::tick_count_ms() + 10000;
  while (lines.size() < 2 && platform::tick_count_ms() < deadline) {
    int result = port.receive_line(line);
    // A time-out only means that the line is still incomplete; the part collected so far stays in
    // the port.
    if (result != ERROR_TIME_OUT) lines.emplace_back(result, line);
  }
  // Joined before the assertions, because a failed ASSERT returns at once and destroying a
  // joinable thread ends the program.
  device.join();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].first, ERROR_OVERFLOW);
  EXPECT_EQ(lines[0].second, kept.substr(0, 8190));
  EXPECT_EQ(lines[1].first, 13);
  EXPECT_EQ(lines[1].second, kept.substr(8190));
}

TEST_F(SerialPort, AWantedStringIsFoundBeforeTheLineEnds) {
  serial_port port;
  ASSERT_EQ(open(port), 0);
  char line[8192];
  pair.send("noise\rREADY for more");
  EXPECT_EQ(port.receive_match_string(line, "READY", 2000), 0);
  // rfind with position 0 tests only the start of the line; how much of the text after READY has
  // arrived is left open.
  EXPECT_EQ(std::string(line).rfind("READY", 0), 0u);
  pair.send("xx CONNECT 9600\r");
  // The result is the offset of the match in its line, 3 for "xx CONNECT". Had " for more" still
  // stood in front, it would be 12.
  EXPECT_EQ(port.receive_match_string(line, "CONNECT", 2000), 3);
  EXPECT_EQ(port.receive_match_string(line, "NEVER", 100), ERROR_EOD);
}

TEST_F(SerialPort, EscapedTextsSendControlCharactersAndPause) {
  serial_port port;
  ASSERT_EQ(open(port), 0);
  struct row {
    const char* text;
    // A caret and a letter send the letter's low five bits: M is 0x4D and gives 0x0D, z is 0x7A
    // and gives 0x1A. A tilde is a pause and sends nothing, a caret before a digit drops both, and
    // a caret at the end is dropped.
    std::string sent;
  } rows[] = {{"AT^M", "AT\r"}, {"^z", "\x1A"}, {"A~BC", "AC"}, {"^1X", "X"}, {"end^", "end"}};
  for (const row& r : rows) {
    ASSERT_EQ(port.transmit_with_delay(r.text, 0), 0);
    EXPECT_EQ(pair.received(r.sent.size()), r.sent) << r.text;
  }
  EXPECT_EQ(port.transmit_with_delay("", 0), 0);
}

TEST_F(SerialPort, BlocksGoOutWholeAndFullDuplexEchoes) {
  serial_port port;
  ASSERT_EQ(open(port, 1), 0);
  // 5000 bytes exceed both OUTPUT_QUEUE and what one pseudo-terminal holds, and the test reads
  // only after transmit has returned.
  std::string block(5000, 0);
  for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>('a' + i % 26);
  EXPECT_EQ(port.transmit(block.data(), static_cast<int>(block.size())), 0);
  EXPECT_EQ(pair.received(block.size()), block);
  pair.send("x");
  platform::sleep_milliseconds(50);
  EXPECT_EQ(port.get_receive_queue_count(), 1);
  EXPECT_EQ(port.receive_get_char(-1), 'x');
  EXPECT_EQ(pair.received(1), "x");  // echoed
}

TEST_F(SerialPort, ClosedPortsAnswerWithoutTouchingADevice) {
  serial_port port;
  // Sixteen characters suffice only because the port is closed; on an open port a line can take
  // 8190 characters and its terminator.
  char line[16] = "old";
  EXPECT_EQ(port.receive_line(line), 0);
  EXPECT_STREQ(line, "");
  EXPECT_EQ(port.transmit("x", 1), 0);
  EXPECT_EQ(port.transmit_with_delay("x", 0), ERROR_CONDITION);
  EXPECT_EQ(port.transmit_purge(), ERROR_CONDITION);
  EXPECT_EQ(port.receive_purge(), 0);
  EXPECT_EQ(port.get_receive_queue_count(), 0);
  EXPECT_EQ(port.receive_get_char(-1), ERROR_TIME_OUT);
  EXPECT_EQ(port.get_link_status(), 0x00050000);
}

TEST_F(SerialPort, ThePortListStopsAtItsRoom) {
  // An empty name hides whatever device the settings or the default map give, so the list holds
  // just the ports named below, whatever the machine has.
  for (int n = 1; n <= 255; ++n) serial_port::set_device(n, "");
  serial_port::set_device(1, pair.ours.c_str());
  serial_port::set_device(3, pair.theirs.c_str());
  serial_port::set_device(4, pair.ours.c_str());
  int ports[8];
  // The list ends with a 0 that needs room too: three slots hold two ports and the 0, so the third
  // port overflows.
  EXPECT_EQ(serial_port::get_port_list(ports, 3), ERROR_OVERFLOW);
  EXPECT_EQ(std::vector<int>(ports, ports + 3), (std::vector<int>{1, 3, 0}));
  EXPECT_EQ(serial_port::get_port_list(ports, 8), 3);
  EXPECT_EQ(std::vector<int>(ports, ports + 4), (std::vector<int>{1, 3, 4, 0}));
  for (int n = 1; n <= 255; ++n) serial_port::set_device(n, nullptr);
}

}  // namespace
