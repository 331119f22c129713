// Fuzz target: a request file of the batch folder mode. The input is the
// file's text; the mode reads it from "In/", parses each line as a command
// line and hands it to a recording verb module (no real verb runs). When the
// mode first goes idle, instead of sleeping, a "quitams" file is dropped (a
// line of the input may have ended the mode before). The mode must then end,
// with the request and its log moved into "Out/" and nothing else written
// in the root.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "Applications/IDE/batch_folder.h"
#include "FrameWork/Frame/frame/command_line.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/files/file_io.h"

namespace fs = std::filesystem;

namespace {

int verbs_seen = 0;

fs::path root();

// The idle wait: the quit file, at once.
void drop_quit_file(uint32_t) {
  if (!fs::exists(root() / "In" / "quitams")) std::ofstream(root() / "In" / "quitams").put('\n');
}

// Answers by the line's first free parameter: an error, unknown, or done.
int record_verb(command_line* line) {
  ++verbs_seen;
  const char* name = line->parameters[0].name;
  if (name == nullptr) return 2;
  switch (name[0] % 3) {
    case 0: return static_cast<int>(0x80000000u | static_cast<uint8_t>(name[0]));
    case 1: return 2;
    default: return 1;
  }
}

fs::path root() {
  static fs::path made = fs::temp_directory_path() / ("fuzz_ide_batch_" + std::to_string(getpid()));
  return made;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fs::remove_all(root());
  fs::create_directories(root() / "In");
  fs::create_directories(root() / "Out");
  {
    std::ofstream out(root() / "In" / "request.txt", std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  ide::set_batch_hooks({drop_quit_file, record_verb});
  static dll_control_s record;
  command_line line;
  const std::string result_name = (root() / "result.txt").string();
  HANDLE result = file::create(result_name.c_str(), file::FO_WRITE);
  if (result == INVALID_HANDLE_VALUE) std::abort();
  ide::batch_folder batch(line, record);
  const std::string in = (root() / "In").string() + "/", out = (root() / "Out").string() + "/";
  if (batch.process_batch_folder(result, in, out) != 0) std::abort();
  file::close(result);
  if (!fs::exists(root() / "Out" / "request.txt") || !fs::exists(root() / "Out" / "request.log")) std::abort();
  if (fs::exists(root() / "In" / "request.txt")) std::abort();
  // The quit file, when it was needed, went the way of every request.
  if (fs::exists(root() / "In" / "quitams")) std::abort();
  for (const auto& entry : fs::directory_iterator(root()))
    if (entry.path().filename() != "In" && entry.path().filename() != "Out" &&
        entry.path().filename() != "result.txt")
      std::abort();
  return 0;
}
