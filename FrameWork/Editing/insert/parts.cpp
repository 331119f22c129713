// Quick parts and big parts: pieces of text kept in comma-separated lists in
// the template folders. A quick part is a text held in the list "QuickParts"
// and inserted at the caret; a big part is a file named by a list, inserted
// as it is or, in HTML, spliced in at a valid insert point with its code
// conformed to the document's DTD.
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Editing/editing/editing.h"
#include "FrameWork/SGML/html/html_file_scan.h"
#include "FrameWork/SGML/structure/sgml_tools.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mem_object.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/core/template_data.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/filetypes/file_type_codes.h"
#include "FrameWork/Support/strings/csv_string.h"
#include "FrameWork/Support/strings/xstring_copy.h"
#include "FrameWork/Support/ui/menu_support.h"
#include "Platform/win/menu.h"
#include "Platform/win/window.h"

namespace {

constexpr int PARTS_FIRST_COMMAND = 100;
constexpr char QUICK_PARTS_LIST[] = "QuickParts";
constexpr char PARTS_SUFFIX[] = ".csv";

bool is_trailing_blank(char c) { return c == ' ' || c == '\t' || c == '\f' || c == '\v'; }

bool filled(const char* field) { return field != nullptr && field[0] != 0; }

// The entry's text for a field (1 to 4).
const char* field_of(const parts_entry_s& entry, int field) { return entry.field[field - 1]; }

bool is_html_document(const mapped_data* document) { return document->file_type == FT_HTML; }

}  // namespace

int editing::load_parts_index(xStringPool* list, mem_object* index, int quick) {
  if (list == nullptr || index == nullptr) return ERROR_PARAMETER;
  if (index->is_allocated()) {
    index->reset(1);
  } else if (const int rc = index->alloc(sizeof(parts_entry_s), "parts", "editing", 16); rc < 0) {
    return rc;
  }
  index->acd.used = 0;
  if (list->get_pool_size() <= 0) return 0;
  char* text = list->get_string_pointer(0);
  char* const end = text + std::strlen(text);
  int count = 0;
  for (char* line = text; line < end;) {
    // One entry per line: the line ends become the record's terminator.
    char* stop = line;
    while (stop < end && *stop != '\r' && *stop != '\n') ++stop;
    char* next = stop;
    if (next < end && *next == '\r') ++next;
    if (next < end && *next == '\n') ++next;
    *stop = 0;
    char* last = stop;
    while (last > line && is_trailing_blank(last[-1])) --last;
    *last = 0;
    char* record = line;
    line = next;
    if (*record == 0 || std::strstr(record, "--") != nullptr) continue;
    // Fields beyond the fourth are read and dropped.
    char* fields[16] = {};
    csvString reader;
    reader.set_record(record);
    const int read = reader.translate_fields(fields, 16, -1);
    (void)read;  // the fields found are set, the rest stay null
    parts_entry_s entry{};
    for (int f = 0; f < 4; ++f) entry.field[f] = fields[f] != nullptr ? fields[f] : last;  // `last` is a NUL
    if (!(filled(entry.field[0]) || (quick && filled(entry.field[1])))) continue;
    void* block = nullptr;
    index->acd.used = count;
    if (const int rc = index->auto_realloc(&block, 0); rc < 0) return rc;
    static_cast<parts_entry_s*>(block)[count++] = entry;
    index->acd.used = count;
  }
  return count;
}

int editing::present_parts_popup(mem_object* index, const win::POINT* point, int quick) {
  // 1.
  auto* menus = static_cast<menu_support*>(app()->menu);
  if (menus == nullptr) {
    mb::internal("editing::present_parts_popup", 1, -1);
    return ERROR_CONDITION;
  }
  if (index == nullptr || point == nullptr) return ERROR_PARAMETER;
  win::HMENU popup = win::CreatePopupMenu();
  if (popup == nullptr) {
    const uint32_t error = win::GetLastError();
    mb::internal("editing::present_parts_popup", 2, static_cast<int>(error));
    return static_cast<int>(ERROR_WINDOWS_API | error);
  }
  // 2.
  const int count = index->is_allocated() ? index->acd.used : 0;
  const auto* entries = static_cast<const parts_entry_s*>(index->get_pointer());
  win::HMENU current = popup;
  for (int i = 0; i < count; ++i) {
    const parts_entry_s& entry = entries[i];
    const int command = PARTS_FIRST_COMMAND + i;
    if (!quick) {
      if (filled(field_of(entry, 1))) menu_support::append_item(popup, command, field_of(entry, 1), 0);
      continue;
    }
    if (filled(field_of(entry, 1))) {
      win::HMENU group = win::CreatePopupMenu();
      if (group != nullptr &&
          win::AppendMenuA(popup, win::MF_POPUP, reinterpret_cast<win::UINT_PTR>(group), field_of(entry, 1)))
        current = group;
      else if (group != nullptr)
        win::DestroyMenu(group);
    }
    if (filled(field_of(entry, 2))) menu_support::append_item(current, command, field_of(entry, 2), 0);
  }
  // 3.
  const int chosen = menus->track_popup_return_code(popup, point);
  win::DestroyMenu(popup);
  if (chosen < 0) return chosen;
  if (chosen == 0) return ERROR_CANCEL;
  if (chosen < PARTS_FIRST_COMMAND || chosen >= PARTS_FIRST_COMMAND + count) {
    mb::internal("editing::present_parts_popup", 3, chosen);
    return ERROR_CONDITION;
  }
  return chosen - PARTS_FIRST_COMMAND;
}

int editing::choose_part(const char* list_name, int quick, const win::POINT* point, xStringPool* list,
                         mem_object* index) {
  if (const int rc = template_data::load_pool(list_name, list, PARTS_SUFFIX, 1); rc < 0) return rc;
  if (const int rc = load_parts_index(list, index, quick); rc < 0) return rc;
  return present_parts_popup(index, point, quick);
}

int editing::read_part_file(const char* name, const char* operation, int step, xStringPool* text) {
  char file_name[template_data::PATH_SIZE];
  if (const int rc = template_data::get_filename(name, file_name, nullptr, 0); rc < 0) {
    if (!IsSevere(rc)) mb::internal(operation, step, rc);
    return rc;
  }
  if (const int rc = text->append_from_file(file_name); rc < 0) {
    if (!IsSevere(rc)) mb::internal(operation, step + 2, rc);
    return rc;
  }
  return 0;
}

int editing::write_at_caret(const char* text) {
  if (const int opened = exchange->transaction_open(1); opened < 0) return opened;
  md_segment_s segment{};
  const int x = exchange->caret_column, y = exchange->caret_line;
  segment.region = {x, y, x, y};
  segment.text = const_cast<char*>(text);
  if (const int rc = exchange->write_segment(&segment); rc < 0) return abandon_transaction(rc);
  exchange->transaction_close();
  exchange->set_caret_position(segment.end_column_after, segment.end_line_after);
  exchange->update_window_as_required(0);
  return 0;
}

int editing::insert_quick_parts(edit_data_exchange* given, const win::POINT* point) {
  if (given == nullptr || given->document == nullptr) return ERROR_PARAMETER;
  exchange = given;
  document = given->document;
  // 1.
  xStringPool list;
  mem_object index;
  const int chosen = choose_part(QUICK_PARTS_LIST, 1, point, &list, &index);
  if (chosen < 0) return chosen;
  // 2.
  const parts_entry_s& entry = static_cast<const parts_entry_s*>(index.get_pointer())[chosen];
  const char* text = filled(field_of(entry, 3)) ? field_of(entry, 3) : field_of(entry, 2);
  if (is_html_document(document) && filled(field_of(entry, 4))) text = field_of(entry, 4);
  if (!filled(text)) return ERROR_CANCEL;
  // 3. A text with an escape the library does not know stays as it is.
  std::vector<char> inserted(text, text + std::strlen(text) + 1);
  xString::copy_from_escape_characters(inserted.data(), nullptr);
  return write_at_caret(inserted.data());
}

int editing::insert_big_parts(edit_data_exchange* given, const win::POINT* point, const char* list_name) {
  if (given == nullptr || given->document == nullptr) return ERROR_PARAMETER;
  exchange = given;
  document = given->document;
  // 1.
  xStringPool list;
  mem_object index;
  const int chosen = choose_part(list_name, 0, point, &list, &index);
  if (chosen < 0) return chosen;
  // 2.
  const parts_entry_s& entry = static_cast<const parts_entry_s*>(index.get_pointer())[chosen];
  const char* name = field_of(entry, 2);
  if (is_html_document(document) && filled(field_of(entry, 3))) name = field_of(entry, 3);
  if (!filled(name)) return ERROR_CANCEL;
  // 3.
  xStringPool part;
  if (const int rc = read_part_file(name, "editing::insert_big_parts", 2, &part); rc < 0) return rc;
  // 4.
  const char* text = part.get_pool_size() > 0 ? part.get_string_pointer(0) : "";
  return write_at_caret(text);
}

int editing::html_insert_big_parts(edit_data_exchange* given, const win::POINT* point, const char* list_name) {
  if (given == nullptr || given->document == nullptr) return ERROR_PARAMETER;
  // 1.
  if (given->select_mode != 0 && given->select_mode != 4 && given->select_count > 0) {
    exchange = given;
    parameters.set_parameter_string(app() != nullptr ? app()->c_function_params : nullptr);
    if (parameters.is_silent()) silent = 1;
    say(editing_messages::PARTS_DESELECT);
    return editing_messages::PARTS_REFUSED;
  }
  // 2.
  if (const int rc = setup_sgml_stuff(given); rc < 0) return rc;
  xStringPool list;
  mem_object index;
  const int chosen = choose_part(list_name, 0, point, &list, &index);
  if (chosen < 0) return chosen;
  // 3.
  html_file_scan scan;
  if (const int rc = scan.find_insert_point(document, exchange->edit_column, exchange->edit_line, 1); rc < 0)
    return rc;
  int table = -1;
  if ((app()->flags & 0x1000000u) != 0 && scan.stack_find_table(&table) >= 0) {
    say(editing_messages::PARTS_TABLE_IN_TABLE);
    return editing_messages::PARTS_REFUSED;
  }
  // 4.
  edit_area_s area{};
  std::vector<char> before(HFS_SPLICE_TEXT_SIZE), after(HFS_SPLICE_TEXT_SIZE);
  if (const int rc = scan.get_splice_strings(&area, before.data(), after.data(), 0); rc < 0) return rc;
  // 5.
  const parts_entry_s& entry = static_cast<const parts_entry_s*>(index.get_pointer())[chosen];
  const bool html = document->file_type == FT_HTML || document->file_type == FT_IXBRL;
  const char* name = html && filled(field_of(entry, 3)) ? field_of(entry, 3) : field_of(entry, 2);
  if (!filled(name)) return ERROR_CANCEL;
  xStringPool part;
  if (const int rc = read_part_file(name, "editing::html_insert_big_parts", 5, &part); rc < 0) return rc;
  // 6. Code that cannot be conformed goes in as it was read.
  std::string code = part.get_pool_size() > 0 ? part.get_string_pointer(0) : "";
  if (const int kind = parser.get_dtd_type(nullptr); kind > 0 && !code.empty()) {
    sgml_tools conformer;
    xStringPool conformed;
    if (conformer.conform_code_to_dtd(&conformed, kind, 0, code.c_str()) >= 0 && conformed.get_pool_size() > 0)
      code = conformed.get_string_pointer(0);
  }
  // 7.
  if (const int opened = exchange->transaction_open(1); opened < 0) return opened;
  md_segment_s closing{};
  closing.region = area;
  closing.text = before.data();
  if (const int rc = exchange->write_segment(&closing); rc < 0) return abandon_transaction(rc);
  md_segment_s body{};
  body.region = {closing.end_column_after, closing.end_line_after, closing.end_column_after, closing.end_line_after};
  body.text = code.data();
  if (const int rc = exchange->write_segment(&body); rc < 0) return abandon_transaction(rc);
  int caret_x = body.end_column_after, caret_y = body.end_line_after;
  if (after[0] != 0) {
    md_segment_s opening{};
    opening.region = {body.end_column_after, body.end_line_after, body.end_column_after, body.end_line_after};
    opening.text = after.data();
    if (const int rc = exchange->write_segment(&opening); rc < 0) return abandon_transaction(rc);
  }
  exchange->transaction_close();
  exchange->set_caret_position(caret_x, caret_y);
  exchange->update_window_as_required(0);
  return 0;
}
