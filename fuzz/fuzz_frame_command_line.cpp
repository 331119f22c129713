// Fuzz target: the command line. The first byte picks the form:
// - even: the rest, split at zero bytes, is a command line and up to three
//   command files ("%0".."%2" in any of them name the files), parsed with
//   every look-up; the recorded values must lie in terminated texts and the
//   error position inside the text it counts in;
// - odd: the rest goes as raw bytes to an instance listener (the hand-over
//   socket), whose handler parses what it accepts; the listener must answer
//   or refuse, never hang or serve a frame it should have refused.
// Nothing creates a result file: a fuzzed /result may name any file.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FrameWork/Frame/frame/command_line.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/instance_channel.h"

namespace {

std::string folder() {
  static std::string name = [] {
    auto made = std::filesystem::temp_directory_path() / ("fuzz_frame_command_line_" + std::to_string(getpid()));
    std::filesystem::create_directories(made);
    return made.string() + "/";
  }();
  return name;
}

std::string with_files(std::string text) {
  for (int i = 0; i < 3; ++i) {
    const std::string mark = "%" + std::to_string(i);
    const std::string name = folder() + "c" + std::to_string(i) + ".txt";
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + name.size()))
      text.replace(at, mark.size(), name);
  }
  return text;
}

void check_line(command_line& line) {
  if (line.error_position < 0) __builtin_trap();
  for (int i = 0; i < line.open_file_count; ++i)
    if (line.open_files[i] == nullptr || std::strlen(line.open_files[i]) > command_line::MAX_COMMAND_FILE + 4096u)
      __builtin_trap();
  if (line.open_files[line.open_file_count] != nullptr) __builtin_trap();
  for (int i = 0; i < line.input_file_count; ++i)
    if (line.input_files[i] == nullptr) __builtin_trap();
  if (line.input_files[line.input_file_count] != nullptr) __builtin_trap();
  for (int i = 0; i < command_line::MAX_PARAMETERS && line.parameters[i].name; ++i) {
    std::strlen(line.parameters[i].name);
    if (line.parameters[i].value) std::strlen(line.parameters[i].value);
    if (line.find_parameter(line.parameters[i].name, 0) > i) __builtin_trap();
  }
  for (const char* value : {line.preferences, line.information_file, line.project, line.script,
                            line.result_file_name, line.output_file, line.parameters_text, line.parameter_file,
                            line.decode, line.script_parameters})
    if (value) std::strlen(value);
  line.get_parameter_value("silent");
  line.is_non_frame_command();
  if (line.is_result_file_open()) __builtin_trap();
}

void parse_with_files(const uint8_t* data, size_t size) {
  std::vector<std::string> pieces(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0 && pieces.size() < 4) pieces.emplace_back();
    else pieces.back() += static_cast<char>(data[i]);
  }
  for (size_t i = 1; i < 4; ++i) {
    std::ofstream out(folder() + "c" + std::to_string(i - 1) + ".txt", std::ios::binary | std::ios::trunc);
    if (i < pieces.size()) out << with_files(pieces[i]);
  }
  command_line line;
  const std::string text = with_files(pieces[0]);
  int result = line.parse_command_line(text.c_str());
  if (result != 0 && result != ERROR_SOFT) __builtin_trap();
  if ((result == ERROR_SOFT) != line.has_error()) __builtin_trap();
  check_line(line);
  line.reset_class();
  check_line(line);
}

int32_t parse_handed_over(void*, uint32_t identifier, const char* text, size_t length) {
  if ((identifier >> 16) != platform::INSTANCE_MARK || length == 0 || length > platform::INSTANCE_TEXT_LIMIT ||
      text[length - 1] != 0)
    __builtin_trap();
  command_line line;
  line.parse_command_line(text);
  check_line(line);
  return 0x12345678;
}

void send_raw(const uint8_t* data, size_t size) {
  static platform::instance_listener listener;
  static const std::string name = "fuzz_frame_command_line_" + std::to_string(getpid());
  if (!listener.is_listening() && listener.start(name.c_str(), parse_handed_over, nullptr) != 0) return;
  const std::string path = platform::instance_socket_path(name.c_str());
  int descriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (descriptor < 0) return;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.data(), path.size());
  if (::connect(descriptor, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
    size_t sent = 0;
    while (sent < size) {
      ssize_t n = ::send(descriptor, data + sent, size - sent, MSG_NOSIGNAL);
      if (n <= 0) break;
      sent += static_cast<size_t>(n);
    }
    ::shutdown(descriptor, SHUT_WR);
    int32_t answer = 0;
    ssize_t got = ::recv(descriptor, &answer, sizeof answer, MSG_WAITALL);
    if (got == sizeof answer && answer != 0x12345678) __builtin_trap();
  }
  ::close(descriptor);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  if (data[0] & 1) send_raw(data + 1, size - 1);
  else parse_with_files(data + 1, size - 1);
  return 0;
}
