// Fuzzes the ZIP functions as scripts call them: any bytes as an archive
// are opened, listed and extracted into a scratch folder. Every call ends
// with a result, and nothing appears outside the scratch folder.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "fuzz/fuzz_require.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "Platform/user_interface.h"

namespace fs = std::filesystem;

namespace {

// Hand-builds script calls and sends them straight to the ZIP handlers of one script object. A
// single call record is reused: start() clears it, text(), handle() and integer() append
// parameters in order, and run() passes it to a handler. The handle from zip_open feeds the later
// calls, until the last extraction names the archive by path instead. Each handler must return 0
// whatever the bytes are.
struct harness {
  script s;
  std::unique_ptr<sp_call_s> call = std::make_unique<sp_call_s>();
  int used = 0;
  harness& start() {
    std::memset(call.get(), 0, sizeof(sp_call_s));
    used = 0;
    return *this;
  }
  harness& text(const std::string& value) {
    sp_parameter_s& slot = call->parameter[used++];
    slot.type = VP_BASE_ASTRING;
    // The slot carries the string's pool index and length, not its characters.
    s.working_pool()->put_string(value.c_str(), -1, &slot.string_index);
    slot.string_length = static_cast<int>(value.size());
    return *this;
  }
  harness& handle(void* value) {
    sp_parameter_s& slot = call->parameter[used++];
    slot.type = VP_BASE_HANDLE;
    slot.handle_value = value;
    return *this;
  }
  harness& integer(int64_t value) {
    sp_parameter_s& slot = call->parameter[used++];
    slot.type = VP_BASE_INTEGER;
    slot.integer_value = value;
    return *this;
  }
  int run(int (script::*h)(sp_call_s*)) { return (s.*h)(call.get()); }
};

fs::path scratch() {
  // Chosen and created on the first call only, so all inputs of a run share one folder; an empty
  // TMPDIR counts as unset.
  static const fs::path path = [] {
    const char* folder = std::getenv("TMPDIR");
    fs::path p = fs::path(folder && *folder ? folder : "/tmp") / ("qvx_fuzz_zipfn_" + std::to_string(std::rand()));
    fs::create_directories(p);
    return p;
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::ui_set_quiet(true);
  if (size > (1u << 20)) return 0;
  fs::path root = scratch();
  fs::path box = root / "box";
  // Files extracted for the previous input must go, or they would mix with this one's.
  fs::remove_all(box);
  fs::create_directories(box / "out");
  std::string archive = (box / "in.zip").string();
  // The temporary stream closes at the end of this statement, so the bytes are on disk before
  // zip_open runs.
  std::ofstream(archive, std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));

  harness h;
  h.start().text(archive);
  require(h.run(&script::zip_open) == 0);
  // Copied out now, because the next start() zeroes the result too.
  void* zip = h.call->result.handle_result;
  using handler = int (script::*)(sp_call_s*);
  for (handler listing : {&script::zip_get_entry_count, &script::zip_enumerate_entries, &script::zip_enumerate_files,
                          &script::zip_enumerate_folders, &script::zip_get_folder_count}) {
    h.start().handle(zip);
    require(h.run(listing) == 0);
  }
  // -1 is never a valid index, and 0 and 1 are out of range in an empty archive.
  for (int index : {0, 1, -1}) {
    h.start().handle(zip).integer(index);
    require(h.run(&script::zip_get_entry_props) == 0);
    h.start().handle(zip).integer(index);
    require(h.run(&script::zip_extract_to_string) == 0);
  }
  h.start().handle(zip).text((box / "out").string()).integer(1);
  require(h.run(&script::zip_extract_to_folder) == 0);
  h.start().text(archive).text((box / "out").string()).integer(0).text("*");
  require(h.run(&script::zip_extract_to_folder) == 0);
  // Only the archive and the output folder may be in the box, and the box
  // alone in the scratch folder.
  for (const auto& entry : fs::directory_iterator(box))
    require(entry.path().filename() == "in.zip" || entry.path().filename() == "out");
  // From out, an entry written to ../x lands in box and fails the loop above; ../../x lands here,
  // beside box.
  for (const auto& entry : fs::directory_iterator(root)) require(entry.path().filename() == "box");
  return 0;
}
