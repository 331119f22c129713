// The Section 16 import: each chosen document through the application's
// converter into one CSV table, then the owner import of that table.
#include "Modules/EDGAR/shell/libraries/ro_section16_import.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/Dialog/controls/browse.h"
#include "FrameWork/InfoView/log/info_view_log.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/strings/xstring_segment.h"
#include "FrameWork/Support/ui/progress.h"
#include "Modules/EDGAR/shell/libraries/ro_library.h"
#include "Platform/win/message.h"

namespace {

// Room for one chooser result of 1,048,575 bytes, holding the folder and the names picked together
// with their separators.
constexpr size_t RO_NAME_LIST_SIZE = 0xFFFFF;

// "Section 16 Files (*.xml)|*.xml|All Files (*.*)|*.*|" with each bar a NUL.
char ro_section16_filters[] = "Section 16 Files (*.xml)\0*.xml\0All Files (*.*)\0*.*\0";

// Counts a leading slash, a leading backslash or a colon in second place as rooted, so "C:a.xml"
// passes as well as "C:/a.xml". An empty name is not rooted.
bool ro_rooted(const std::string& name) {
  return !name.empty() && (name[0] == '/' || name[0] == '\\' || (name.size() > 1 && name[1] == ':'));
}

// One document through the converter: false when the handler could not
// read it (or the path does not fit the request).
bool ro_convert_document(const std::string& path, xStringPool* rows) {
  // The limit leaves one byte for the terminating NUL: a path of 4095 characters is accepted and
  // one of 4096 is refused.
  if (path.size() >= static_cast<size_t>(ro_section16::PATH_SIZE)) return false;
  auto request = std::make_unique<ro_section16::request_s>();
  // Zeroing supplies the NUL after the copied path, the reserved 0, and a result that stays
  // non-negative unless the handler sets an error.
  std::memset(request.get(), 0, sizeof *request);
  std::memcpy(request->path, path.data(), path.size());
  request->rows = rows;
  HWND frame = support::app()->hwFrame;
  // SendMessageA returns after the handler has finished, so the request can be owned by this
  // function and its result read straight afterwards.
  if (frame != nullptr)
    win::SendMessageA(frame, win::WM_COMMAND, ro_section16::CONVERT_COMMAND, reinterpret_cast<LPARAM>(request.get()));
  return request->result >= 0;
}

}  // namespace

int ro_section16::import_files(ro_library* lib, int replace) {
  // The trailing parentheses zero the buffer, so the chooser starts from an empty list.
  std::unique_ptr<char[]> list(new char[RO_NAME_LIST_SIZE]());
  file_browse_s request{};
  request.title = const_cast<char*>("Import From Section 16 Document(s)");
  request.filters = ro_section16_filters;
  request.multi_list = list.get();
  request.multi_list_size = static_cast<uint32_t>(RO_NAME_LIST_SIZE);
  if (const int code = browse::open_file(&request); code < 0) return code;
  return import_chosen(lib, list.get(), replace);
}

int ro_section16::import_chosen(ro_library* lib, const char* list, int replace) {
  // The folder, then the names.
  std::vector<char> segment(PATH_SIZE);
  // next_segment moves this position along, so the folder has to be read before the loop below can
  // reach the names.
  int position = 0;
  if (list == nullptr || xString::next_segment(list, segment.data(), &position, PATH_SIZE) <= 0) {
    mb::internal("ro_man_dlg::import_files", 1, -1);
    return ERROR_CONDITION;
  }
  std::string folder = segment.data();
  if (folder.back() != '/' && folder.back() != '\\') folder.push_back('/');
  std::vector<std::string> names;
  for (;;) {
    const int got = xString::next_segment(list, segment.data(), &position, PATH_SIZE);
    if (got == ERROR_EOD || got == 0) break;
    if (got < 0) continue;  // a name too long for a path cannot be opened
    names.push_back(segment.data());
  }
  // A list of one name holds the document's full path alone.
  if (names.empty()) {
    // Drops the slash added above and splits at the last separator. "C:/docs/a.xml" has become
    // "C:/docs/a.xml/"; the cut at index 7 gives the name "a.xml" and the folder "C:/docs/".
    std::string single = folder.substr(0, folder.size() - 1);
    const size_t cut = single.find_last_of("/\\");
    if (cut != std::string::npos) {
      names.push_back(single.substr(cut + 1));
      folder = single.substr(0, cut + 1);
    }
  }
  const int count = static_cast<int>(names.size());
  info_view_log& log_lines = *lib->new_import_log();
  log_lines.add_printf(IV_TYPE_INFO, replace == 1 ? "Importing %d file(s)..." : "Merging %d file(s)...", count);
  auto_wait_cursor waiting;
  waiting.set_wait();
  progress meter;
  meter.create(replace == 1 ? "Importing Data..." : "Merging Data...", 2000, nullptr, nullptr);
  meter.set_number_of_phases(2);
  meter.set_message("Preparing Data...");
  xStringPool rows("RO16");
  for (int n = 1; n <= count; ++n) {
    meter.set_submessage("File %d of %d", n, count);
    // Shows the share of files already finished: with four files the values are 0, 25, 50 and 75.
    // The division is not reached when count is 0.
    meter.update((n - 1) * 100 / count);
    const std::string& name = names[static_cast<size_t>(n - 1)];
    // A rooted name stands by itself; the folder is put before the others.
    const std::string path = ro_rooted(name) ? name : folder + name;
    // A document that fails is logged and passed over, so the remaining ones still reach the
    // import.
    if (!ro_convert_document(path, &rows))
      log_lines.add_printf(IV_TYPE_ERROR, "  Error: Could not open file \"%s\"", path.c_str());
  }
  meter.set_message(replace == 1 ? "Importing Data..." : "Merging Data...");
  meter.set_phase(-1);
  // The documents append to one pool, so it is terminated once, after the last of them and before
  // the import reads it.
  rows.terminate();
  // On failure the meter has to be destroyed here, and the result summary is skipped.
  if (const int code = lib->import_csv_internal(&rows, &log_lines, &meter, replace); code < 0) {
    meter.destroy();
    return code;
  }
  ro_library::show_import_results(&log_lines, replace);
  meter.destroy();
  return 0;
}
