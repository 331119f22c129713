// The PDF output library's start-up: the module object "PDF Export", its
// string table, and the font files the writer looks faces up in.
#include <cstdio>
#include <mutex>
#include <vector>

#include "FrameWork/Font/tables/font_file_list.h"
#include "FrameWork/PrintPDF/pdf/meta_pdf.h"
#include "FrameWork/PrintPDF/pdf/pdf_export_strings.h"
#include "FrameWork/Support/core/app_control.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/dll_control.h"
#include "FrameWork/Support/core/packed_texts.h"
#include "FrameWork/Support/core/string_table.h"

namespace {

constexpr const char* LIBRARY_FILE_NAME = "qvxpdfprint.dll";
constexpr const char* MODULE_NAME = "PDF Export";
constexpr uint32_t MODULE_VERSION = 0x00620006;

dll_control module_object;
dll_control_s* kept_record = nullptr;
std::mutex font_files_lock;
std::vector<pdf_font_file_s> font_files;
bool font_files_given = false;

// The system's font files from the font library's list, read once when the
// first page needs them.
void load_system_font_files() {
  font_file_list list;
  if (list.load() < 0) return;
  for (int i = 0; i < list.get_count(); ++i) {
    const font_file_entry_s* entry = list.get_entry(i);
    pdf_font_file_s file{};
    std::snprintf(file.family, sizeof file.family, "%s", entry->family);
    std::snprintf(file.path, sizeof file.path, "%s", entry->path);
    std::snprintf(file.style, sizeof file.style, "%s", entry->style);
    font_files.push_back(file);
  }
}

constexpr support::string_table_entry pdf_table_rows[] = {
    {7901, "|X||An error was encountered (ID: 0x%08X - 0x%08X).  The operation will be cancelled."},
};
// Packed: the texts in one block beside the ids, no pointers to relocate.
constexpr auto pdf_table = CADREL_PACKED_ID_TEXTS(pdf_table_rows);

const char module_mark = 0;

}  // namespace

namespace pdf_export_strings {

const char* text(int id) {
  return pdf_table.find(id);
}

HINSTANCE module() {
  register_table();
  return reinterpret_cast<HINSTANCE>(const_cast<char*>(&module_mark));
}

void register_table() {
  static std::once_flag registered;
  std::call_once(registered, [] {
    support::register_string_table(reinterpret_cast<HINSTANCE>(const_cast<char*>(&module_mark)), text);
  });
}

}  // namespace pdf_export_strings

const pdf_font_file_s* pdf_export_font_files(int* count) {
  std::lock_guard guard(font_files_lock);
  if (!font_files_given) {
    font_files_given = true;
    load_system_font_files();
  }
  *count = static_cast<int>(font_files.size());
  return font_files.empty() ? nullptr : font_files.data();
}

namespace pdf_export_dll {

int set_app_data(dll_control_s* record) {
  const int result = module_object.start(record, LIBRARY_FILE_NAME, MODULE_NAME,
                                         reinterpret_cast<const void*>(&pdf_export_dll::set_app_data), MODULE_VERSION);
  if (result < 0) return result;
  kept_record = record;
  pdf_export_strings::register_table();
  module_object.instance = pdf_export_strings::module();
  return 0;
}

void set_font_files(const pdf_font_file_s* files, int count) {
  std::lock_guard guard(font_files_lock);
  font_files.assign(files, files + (files && count > 0 ? count : 0));
  // No list at all: the system's again, read at the next need.
  font_files_given = files != nullptr;
}

HINSTANCE module() { return pdf_export_strings::module(); }

}  // namespace pdf_export_dll
