// Hostile MIME messages through the script functions: "MIMEOpen" over the
// message text, then for every part its properties, its text and
// "MIMEItemToFile" into a private folder, once under the part's own name
// and once under a name from the input made into one inside the folder. Every call ends with a result, and
// nothing is ever written outside the folder, which goes when the run ends.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "FrameWork/SGML/script/sgml_function_codes.h"
#include "FrameWork/SGML/script/sgml_script.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/script/script_names.h"
#include "Platform/user_interface.h"
#include "fuzz/fuzz_require.h"

namespace {

constexpr char FOLDER_PREFIX[] = "fuzz_mime_script_";

// This run's private folder (the folders of dead runs are swept first),
// removed with everything in it when the run ends.
struct work_folder {
  std::filesystem::path root;
  work_folder() {
    const auto temp = std::filesystem::temp_directory_path();
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(temp, ec)) {
      const std::string name = entry.path().filename().string();
      if (name.rfind(FOLDER_PREFIX, 0) != 0) continue;
      const std::string pid = name.substr(sizeof FOLDER_PREFIX - 1);
      if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos) continue;
      if (!std::filesystem::exists("/proc/" + pid, ec)) std::filesystem::remove_all(entry.path(), ec);
    }
    root = temp / (FOLDER_PREFIX + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "out");
  }
  ~work_folder() {
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
};

const std::filesystem::path& work_root() {
  static const work_folder folder;
  return folder.root;
}

struct runner {
  script s;
  sl_dll_session_s session{};
  runner() { session.owner = &s; }

  void put_text(sp_parameter_s& slot, const std::string& text) {
    slot.type = VP_BASE_ASTRING;
    s.working_pool()->put_string(text.c_str(), static_cast<int>(text.size()), &slot.string_index);
    slot.string_length = static_cast<int>(text.size());
  }

  // One call of a handle (when given), an index (when not negative) and a
  // text (when given); the record comes back for its result.
  std::unique_ptr<sp_call_s> call(uint32_t code, void* handle, int index, const std::string* text) {
    auto record = std::make_unique<sp_call_s>();
    std::memset(record.get(), 0, sizeof(sp_call_s));
    int n = 0;
    if (handle != nullptr) {
      record->parameter[n].type = VP_BASE_HANDLE;
      record->parameter[n++].handle_value = handle;
    }
    if (index >= 0) {
      record->parameter[n].type = VP_BASE_INTEGER;
      record->parameter[n++].integer_value = index;
    }
    if (text != nullptr) put_text(record->parameter[n++], *text);
    s.clear_last_error();
    const int result = sgml::script_function_dispatch(&session, code, record.get());
    require(result == 0 || (static_cast<uint32_t>(result) & 0x80000000u));
    return record;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = (platform::ui_set_quiet(true), sgml::set_app_data(support::app()), true);
  (void)ready;
  if (size < 2 || size > 64 * 1024) return 0;
  // The first byte's length of name, then the message.
  const size_t name_length = data[0] % 24;
  if (size < 1 + name_length + 1) return 0;
  const std::string name(reinterpret_cast<const char*>(data + 1), name_length);
  std::string message(reinterpret_cast<const char*>(data + 1 + name_length), size - 1 - name_length);
  if (message.find('\0') != std::string::npos || name.find('\0') != std::string::npos) return 0;
  // A text without a line break would be a file name.
  if (message.find_first_of("\r\n") == std::string::npos) message += "\r\n";
  runner r;
  const std::filesystem::path out = work_root() / "out";
  const std::string folder = out.string() + "/";
  auto opened = r.call(sgml_fn::MIMEOpen, nullptr, -1, &message);
  void* handle = opened->result.handle_result;
  if (handle == nullptr) return 0;
  r.call(sgml_fn::MIMEEnumerateItems, handle, -1, nullptr);
  r.call(sgml_fn::MIMEGetProperties, handle, -1, nullptr);
  for (int i = 0; i < 64; ++i) {
    auto properties = r.call(sgml_fn::MIMEGetItemProperties, handle, i, nullptr);
    if (r.s.last_error_code != 0) break;
    r.call(sgml_fn::MIMEItemToString, handle, i, nullptr);
    r.call(sgml_fn::MIMEItemToFile, handle, i, &folder);
    // A path the caller names is written as named: the input's name is made
    // one inside the folder.
    std::string leaf = name;
    for (char& c : leaf)
      if (c == '/' || c == '\\') c = '_';
    if (leaf == "." || leaf == "..") continue;
    const std::string named = folder + leaf;
    r.call(sgml_fn::MIMEItemToFile, handle, i, &named);
  }
  // Whatever was written is inside the folder.
  for (const auto& entry : std::filesystem::directory_iterator(work_root())) require(entry.path() == out);
  std::error_code ec;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(out, ec)) {
    const auto relative = std::filesystem::relative(entry.path(), out, ec);
    require(!relative.empty() && *relative.begin() != "..");
  }
  std::filesystem::remove_all(out, ec);
  std::filesystem::create_directories(out, ec);
  return 0;
}
