// Fuzzes the files another computer or an earlier run leaves beside the
// mailbox: the pending entry files of filings the Get Mail thread merges,
// and the API backlog of accession numbers still to ask about. The input is
// cut at "\n--next--\n": the first parts become pending entry files (the
// last part, when there are several, the backlog). A pending file is merged
// and deleted only when it holds an entry with an accession number in the
// EDGAR form, else it stays as it was; the backlog keeps only numbers that
// are whole lines of the file (up to a CR or NUL) and saves back to the same
// numbers. Nothing
// is written outside the mailbox folder.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "FrameWork/Support/core/mb.h"
#include "Modules/EDGAR/access/edgar_preferences.h"
#include "Modules/EDGAR/access/mail_box.h"
#include "Modules/EDGAR/access/qss_queue.h"
#include "Platform/user_interface.h"
#include "fuzz/fuzz_require.h"

namespace {

constexpr char kPendingCik[] = "0000123456";

std::filesystem::path pending_root() {
  static const std::filesystem::path root = [] {
    auto path = std::filesystem::temp_directory_path() / ("fuzz-edgar-pending-" + std::to_string(::getpid()));
    std::filesystem::create_directories(path / "Pending");
    qvxedgar_pref_s& settings = edgar_prefs::preferences();
    std::snprintf(settings.mailbox_path, sizeof settings.mailbox_path, "%s", path.string().c_str());
    std::snprintf(settings.cik, sizeof settings.cik, "%s", kPendingCik);
    return path;
  }();
  return root;
}

// A fixed day in 2027, so that backlog numbers of "-27-" count as current.
SYSTEMTIME pending_clock() {
  SYSTEMTIME t{};
  t.wYear = 2027;
  t.wMonth = 3;
  t.wDay = 15;
  t.wHour = 12;
  return t;
}

unsigned pending_flags() { return MAIL_FLAG_GLOBAL_MAILBOX; }

// The question whether to make a new inbox is answered yes, others OK.
int pending_answers(mb::mb_control_s* box) { return box->button_kind == 2 ? mb::IDYES : mb::IDOK; }

std::string read_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> split_parts(const std::string& bytes) {
  static const std::string mark = "\n--next--\n";
  std::vector<std::string> parts;
  size_t at = 0;
  while (parts.size() < 8) {
    const size_t next = bytes.find(mark, at);
    if (next == std::string::npos) break;
    parts.push_back(bytes.substr(at, next - at));
    at = next + mark.size();
  }
  parts.push_back(bytes.substr(at));
  return parts;
}

// The lines of a text (ended by LF), each up to its first CR or NUL.
std::set<std::string> whole_lines(const std::string& text) {
  std::set<std::string> lines;
  size_t at = 0;
  while (at <= text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(at, end - at);
    lines.insert(line.substr(0, line.find_first_of(std::string("\r\0", 2))));
    at = end + 1;
  }
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool set_up = [] {
    platform::ui_set_quiet(true);
    mail_box_detail::set_mail_clock(pending_clock);
    sec_man::qss_set_flags_function(pending_flags);
    mb::set_dialog_runner(pending_answers);
    return true;
  }();
  (void)set_up;
  const std::filesystem::path root = pending_root();
  const std::vector<std::string> parts = split_parts(std::string(reinterpret_cast<const char*>(data), size));
  const size_t pending_count = parts.size() > 1 ? parts.size() - 1 : 1;

  std::vector<std::filesystem::path> pending;
  for (size_t i = 0; i < pending_count; ++i) {
    char name[64];
    std::snprintf(name, sizeof name, "%s - 0000777777-27-%06zu.bin", kPendingCik, i);
    pending.push_back(root / "Pending" / name);
    std::ofstream(pending.back(), std::ios::binary) << parts[i];
  }
  const bool has_backlog = parts.size() > 1;
  const std::filesystem::path backlog_file = root / (std::string("api backlog ") + kPendingCik + ".dat");
  if (has_backlog) std::ofstream(backlog_file, std::ios::binary) << parts.back();

  std::vector<std::string> kept_numbers;
  {
    mail_box box;
    std::strcpy(box.cik, kPendingCik);
    require(box.open(1, 1, 1) == 0);
    // The backlog: numbers in the EDGAR form, each a whole line of the file.
    if (has_backlog) {
      const std::set<std::string> lines = whole_lines(parts.back());
      for (const std::string& number : box.backlog) {
        require(mail_box_detail::is_accession_number(number.c_str()));
        require(lines.count(number) == 1);
      }
    } else {
      require(box.backlog.empty());
    }
    kept_numbers = box.backlog;
    require(box.process_pending() == 0);
    for (const mail_entry_s& e : box.entries) require(mail_box_detail::is_accession_number(e.accession));
    for (size_t i = 0; i < pending.size(); ++i) {
      if (std::filesystem::exists(pending[i])) {
        require(read_bytes(pending[i]) == parts[i]);  // left as it was
        continue;
      }
      // Merged: its entry is in the list.
      require(parts[i].size() >= 8 + sizeof(mail_entry_s));
      // The field's last byte is always its end.
      char accession[sizeof(mail_entry_s::accession)] = {};
      std::memcpy(accession, parts[i].data() + 8 + offsetof(mail_entry_s, accession), sizeof accession - 1);
      require(box.find_accession(accession) >= 0);
    }
    box.changed = 1;
    require(box.save() == 0);
  }
  if (!kept_numbers.empty()) {
    mail_box again;
    std::strcpy(again.cik, kPendingCik);
    require(again.open(1, 0, 1) == 0);
    require(again.backlog == kept_numbers);
    again.save();
  }

  std::error_code ec;
  for (const auto& p : pending) std::filesystem::remove(p, ec);
  std::filesystem::remove(backlog_file, ec);
  std::filesystem::remove(root / (std::string(kPendingCik) + ".dat"), ec);
  size_t files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root, ec)) {
    (void)entry;
    ++files;
  }
  require(files <= 3);  // the Pending folder and what the list keeps beside it
  return 0;
}
