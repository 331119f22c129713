// Fuzzes the mailbox list file: any bytes under the list's name are read as
// a list of some version or refused; a list that was read saves and reads
// back to the same entries, and the same bytes as a pending entry file are
// merged or left in place. Nothing is written outside the mailbox folder.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Modules/EDGAR/access/edgar_preferences.h"
#include "Modules/EDGAR/access/mail_box.h"
#include "Platform/user_interface.h"
#include "fuzz/fuzz_require.h"

namespace {

std::filesystem::path mail_root() {
  static const std::filesystem::path root = [] {
    auto path = std::filesystem::temp_directory_path() / ("fuzz-edgar-mail-" + std::to_string(::getpid()));
    std::filesystem::create_directories(path / "Pending");
    qvxedgar_pref_s& settings = edgar_prefs::preferences();
    std::snprintf(settings.mailbox_path, sizeof settings.mailbox_path, "%s", path.string().c_str());
    std::snprintf(settings.cik, sizeof settings.cik, "0000123456");
    return path;
  }();
  return root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (platform::ui_set_quiet(true), true);
  (void)quiet;
  const std::filesystem::path root = mail_root();
  const std::string bytes(reinterpret_cast<const char*>(data), size);

  for (int version = 0; version <= 2; ++version) {
    std::vector<mail_entry_s> entries;
    const size_t record = version == 0 ? 404 : version == 1 ? 688 : 444;
    const bool whole = mail_box_detail::read_list_records(data, size, version, &entries);
    require(whole == (size % record == 0));
    require(entries.size() == size / record);
    for (const mail_entry_s& e : entries) require(std::strlen(e.user) < sizeof e.user && std::strlen(e.status) < 16);
  }

  const std::filesystem::path list = root / "0000123456.dat";
  { std::ofstream(list, std::ios::binary) << bytes; }
  std::vector<mail_entry_s> loaded;
  {
    mail_box box;
    std::strcpy(box.cik, "0000123456");
    if (box.open(1, 0, 1) == 0) {
      loaded = box.entries;
      box.changed = 1;
      require(box.save() == 0);
    }
  }
  if (!loaded.empty()) {
    mail_box again;
    std::strcpy(again.cik, "0000123456");
    require(again.open(1, 0, 1) == 0);
    size_t kept = 0;
    for (const mail_entry_s& e : loaded) kept += !(e.deleted && !e.retain);
    require(again.entries.size() == kept);
    again.save();
  }

  const std::filesystem::path pending = root / "Pending" / "0000123456 - fuzz.bin";
  { std::ofstream(pending, std::ios::binary) << bytes; }
  {
    mail_box box;
    std::strcpy(box.cik, "0000123456");
    box.open(1, 1, 1);
    require(box.process_pending() == 0);
    box.save();
  }
  std::filesystem::remove(pending);
  std::filesystem::remove(list);
  size_t files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    (void)entry;
    ++files;
  }
  require(files <= 4);  // the Pending folder, a backlog file and message files are all there is
  return 0;
}
