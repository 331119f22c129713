// Renaming a picture: the image file of the IMG at the caret renamed (never
// over an existing file) and every SRC and HREF that names it rewritten, in
// the document alone or in the HTML files of its folder and its project.
// Files open in edit windows change through their windows; others are
// saved at once through the document's one save routine.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "FrameWork/Format/images/html_image.h"
#include "FrameWork/Format/images/image_tokens.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/Frame/views/edit_manager.h"
#include "FrameWork/InfoView/log/info_view_log.h"
#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/result_text.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/files/file_copy.h"
#include "FrameWork/Support/files/file_edgar.h"
#include "FrameWork/Support/files/file_lock_status.h"
#include "FrameWork/Support/files/file_object.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/files/file_uri.h"
#include "FrameWork/Support/files/folder_list.h"
#include "FrameWork/Support/filetypes/file_types.h"
#include "FrameWork/Support/strings/xstring_copy.h"
#include "FrameWork/Support/strings/xstring_shorten.h"
#include "FrameWork/Support/ui/control_wrappers.h"
#include "FrameWork/Support/ui/dialog.h"
#include "FrameWork/Support/ui/progress.h"
#include "Platform/file_save.h"
#include "Platform/settings_storage.h"

namespace it = image_tokens;

namespace {

constexpr int RENAME_DETAIL = static_cast<int>(0x82100000u);

struct rename_options_s {
  bool used = false;
  int search_project = 0, search_folder = 0, do_not_rename = 0;
};
rename_options_s& rename_options() {
  static rename_options_s kept;
  return kept;
}

void copy_rename_text(char* out, size_t size, const std::string& text) { std::snprintf(out, size, "%s", text.c_str()); }

std::string rename_error_text(int code) {
  char text[1024] = "";
  support::translate_windows_error(code, text, 0);
  return text;
}

// A reference on a web server or under a scheme (the web's "//" and "/"
// roots among them).
bool is_remote_reference(const char* reference) {
  return file::get_uri_scheme(reference, nullptr) != 0 || file::is_path_web_root(reference);
}

// A document that lies on a web server: its name carries a scheme or the
// web's "//". A local name beginning with "/" is this system's own path.
bool is_remote_document(const char* name) {
  return file::get_uri_scheme(name, nullptr) != 0 || (name[0] == '/' && name[1] == '/');
}

std::string folder_of(const std::string& name) {
  const size_t slash = name.find_last_of("/\\");
  return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

std::string relative_to(const std::string& folder, const std::string& name) {
  return name.compare(0, folder.size(), folder) == 0 ? name.substr(folder.size()) : name;
}

// Whether a file on disk may hold a tag whose SRC or HREF reads as the
// reference: 0 only when its bytes show that none can. The walk compares
// each value as the tokenizer reads it: the five XML references decoded
// (&amp; &lt; &gt; &quot; &apos;), a line end read as a CR, a form feed's
// line joined to the lines beside it, a NUL read as "~", wide text made
// narrow. A reference of plain characters without '&', '<', '>', quotes
// and '~' therefore equals a value only where the file holds its bytes as
// they stand, unless the file is wide text or holds a form feed. The file
// is opened as the document's mapping would open it, so a file that cannot
// be opened so is left to the mapping, which reports it.
bool rename_reference_is_plain(const char* reference) {
  if (reference[0] == 0) return false;
  for (const char* p = reference; *p; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    if (c < 0x20 || c > 0x7E || std::strchr("&<>\"'~", c) != nullptr) return false;
  }
  return true;
}

int rename_file_may_hold(const char* file, const char* reference) {
  constexpr size_t SCANNED_AT_MOST = size_t(64) << 20;
  if (!rename_reference_is_plain(reference)) return 1;
  // The bytes are read plainly first: a file that shows the reference is
  // mapped next, and the mapping's open answers for it.
  std::string bytes;
  if (!platform::read_whole_file(file, &bytes, SCANNED_AT_MOST)) return 1;
  if (bytes.size() >= 2 && ((bytes[0] == '\xFF' && bytes[1] == '\xFE') || (bytes[0] == '\xFE' && bytes[1] == '\xFF')))
    return 1;
  if (bytes.size() >= 8 && std::memcmp(bytes.data(), "\xFF\x5E\x5F\x5EQVX^", 8) == 0) return 1;
  if (bytes.find('\f') != std::string::npos) return 1;
  if (bytes.find(reference) != std::string::npos) return 1;
  // None can match: the file is passed over once it opens as the mapping
  // would open it, so that one the mapping cannot open is still reported.
  file_object probe;
  int result = 0;
  if (probe.open(file, 0x11, &result, "image_rename.scan") != 0) return 1;
  probe.close();
  return 0;
}

// The document of a file and how it is changed: through its edit window's
// exchange, through the caller's own exchange, or mapped here and saved.
struct file_document_s {
  edit_access access;
  edit_data_exchange window_exchange;
  edit_data_exchange* exchange = nullptr;
  mapped_data* document = nullptr;
  bool in_window = false;
};

int rewrite_references(file_document_s& target, const char* file, const char* old_reference,
                       const char* new_reference, class log* entries) {
  // 2. A document read without its DTD would lose the attributes the
  // parser cannot name when a tag is rewritten.
  dtd::set_edit_file_dtd(target.document, 0, 0);
  sgml_access access;
  if (const int result = access.setup(target.document, -1, -1, -1, -1); result < 0) return result;
  sgml_parse& parse = access.parse;
  sgml_element& element = access.element;
  // Lines are read where the document keeps them: after each tag written
  // back the walk sets its position again before it reads on.
  sgml_parse_reads_in_place in_place(&parse);
  // A plain reference (rename_file_may_hold) can be a value only where a
  // tag's text holds its bytes: tags are read for their names alone, and a
  // tag whose text shows the reference (or was cut) is read again in full.
  const bool plain = rename_reference_is_plain(old_reference);
  const size_t reference_length = std::strlen(old_reference);
  if (plain) parse.set_tag_names_only(1);
  // 3. to 4.
  int changed = 0;
  std::vector<char> value(4097, 0), tag(4097, 0);
  for (;;) {
    const int read = parse.next_element();
    if (read < 0) {
      if (it::severe(read)) return read;
      break;
    }
    if (parse.item_type != SPI_TYPE_TAG) continue;
    if (plain) {
      const char* text = parse.item_buffer != nullptr ? parse.item_buffer : "";
      const bool cut = (parse.item_result & SPI_RC_OVERFLOW) != 0 || parse.item_buffer == nullptr;
      if (!cut && std::string_view(text, static_cast<size_t>(std::max(parse.item_length, 0))).find(
                      std::string_view(old_reference, reference_length)) == std::string_view::npos)
        continue;
      parse.set_tag_names_only(0);
      const int again = parse.next_element(nullptr, 0, parse.item_start_x, parse.item_start_y);
      parse.set_tag_names_only(1);
      if (again < 0) {
        if (it::severe(again)) return again;
        break;
      }
    }
    bool hit = false;
    for (uint32_t token : {it::A_SRC, it::A_HREF}) {
      if (element.get_parameter(token, value.data(), static_cast<int>(value.size())) < 0) continue;
      if (std::strcmp(value.data(), old_reference) != 0) continue;
      element.set_parameter(token, new_reference);
      hit = true;
    }
    if (!hit) continue;
    const int start_x = parse.item_start_x, start_y = parse.item_start_y;
    xString::copy_no_codes(parse.item_buffer != nullptr ? parse.item_buffer : "", tag.data(), 4096);
    xString::trail_off(tag.data(), 128);
    element.start_column = start_x;
    element.start_line = start_y;
    element.end_column = parse.item_end_x;
    element.end_line = parse.item_end_y;
    const int written = target.exchange != nullptr ? element.write_tag(target.exchange)
                                                   : element.write_tag(target.document, nullptr);
    if (written < 0) return written;
    // Read on after the rewritten tag.
    parse.set_data_range(start_x, start_y, -1, -1);
    parse.next_element();
    ++changed;
    if (entries != nullptr) {
      log_entry_s entry{};
      entry.sx = entry.ex = start_x;
      entry.sy = entry.ey = start_y;
      entries->set_target(&entry, file);
      entries->add_message(&entry, "Change tag: %s", tag.data());
    }
  }
  // 5.
  if (changed > 0 && !target.in_window && target.exchange == nullptr) {
    // A save that fails is the log's error entry; without a log it is the
    // result, so that a file left as it was is not counted as changed.
    const int saved = target.document->save(nullptr, static_cast<int>(format::app()->save_flags), nullptr);
    if (saved < 0) {
      if (entries == nullptr) return saved;
      entries->add_message(4, "Error saving file: %s", rename_error_text(saved).c_str());
    }
  }
  return changed;
}

// rename_resource with the command's own document, which changes through
// the command's exchange when no edit window holds it.
int rename_in_file(const char* file, const char* old_reference, const char* new_reference, class log* entries,
                   edit_data_exchange* own) {
  file_document_s target;
  // 1.
  if (target.access.manager != nullptr && target.access.is_file_open(file)) {
    const int got = target.access.get_edx(file, &target.window_exchange);
    if (got < 0 || target.window_exchange.document == nullptr) {
      if (entries == nullptr) return got < 0 ? got : ERROR_CONDITION;
      entries->add_message(4, "Error access file: %s", rename_error_text(got).c_str());
      return 0;
    }
    target.exchange = &target.window_exchange;
    target.document = target.window_exchange.document;
    target.in_window = true;
  } else if (own != nullptr && own->document != nullptr && std::strcmp(own->document->get_filename(), file) == 0) {
    target.exchange = own;
    target.document = own->document;
  } else {
    // A file whose save is still held by a group of saves is put in place
    // first, so that it is read as it was saved.
    if (platform::grouped_saves* group = platform::grouped_saves::active(); group != nullptr && group->holds(file))
      group->put_in_place();
    // A file whose bytes cannot show the reference is not read as a document.
    if (rename_file_may_hold(file, old_reference) == 0) return 0;
    int status = 0;
    target.document = target.access.manager != nullptr ? target.access.access_file(file, &status, MD_MAP_KEEP_TABS) : nullptr;
    std::unique_ptr<mapped_data> mapped;
    if (target.access.manager == nullptr) {
      mapped = std::make_unique<mapped_data>();
      status = mapped->map_file(file, MD_MAP_KEEP_TABS);
      if (status >= 0) target.document = mapped.get();
    }
    if (target.document == nullptr) {
      if (entries == nullptr) return status < 0 ? status : ERROR_FILE;
      entries->add_message(4, "Error opening file: %s", rename_error_text(status).c_str());
      return 0;
    }
    return rewrite_references(target, file, old_reference, new_reference, entries);
  }
  return rewrite_references(target, file, old_reference, new_reference, entries);
}

// The files of a group of saves that kept their old versions, each as the
// error entry of a failed save with the file as its target.
void log_saves_left_out(const platform::grouped_saves& group, class log* entries) {
  if (group.failures().empty()) return;
  entries->indent += 5;
  for (const platform::grouped_saves::failure& left : group.failures()) {
    log_entry_s entry{};
    entry.type = 4;
    entry.sx = entry.sy = entry.ex = entry.ey = -1;
    entries->set_target(&entry, left.name.c_str());
    entries->add_message(&entry, "Error saving file: %s",
                         rename_error_text(static_cast<int>(ERROR_FILE_IO | left.error)).c_str());
  }
  entries->indent -= 5;
}

}  // namespace

void image_rename::forget() { rename_options() = rename_options_s{}; }

std::string& image_rename::last_log() {
  static std::string kept;
  return kept;
}

int html_image::rename_resource(const char* file, const char* old_reference, const char* new_reference,
                                class log* entries) {
  if (file == nullptr || old_reference == nullptr || new_reference == nullptr) return ERROR_PARAMETER;
  return rename_in_file(file, old_reference, new_reference, entries, nullptr);
}

// ---- The command ----

int html_image::rename(edit_data_exchange* exchange, const char* project_list, hi_rename_s* record_out) {
  // 1.
  if (exchange == nullptr) return ERROR_PARAMETER;
  const bool object_selected = exchange->select_mode == 4 && exchange->select_sub_mode == it::OBJECT_KIND_IMAGE;
  if (exchange->select_mode != 0 && !object_selected) {
    mb::ok(format::instance(), exchange->select_mode == 4 ? it::MSG_OBJECT_KIND : it::MSG_SELECTED);
    return ERROR_CANCEL;
  }
  // 2.
  if (const int result = setup_sgml_stuff(exchange); result < 0) return result;
  const bool has_project = project_list != nullptr && project_list[0] != 0;
  rename_options_s& options = rename_options();
  if (!options.used) {
    options = rename_options_s{true, has_project ? 1 : 0, has_project ? 0 : 1, 0};
  }
  auto record = std::make_unique<hi_rename_s>();
  record->search_project = options.search_project;
  record->search_folder = options.search_folder;
  record->do_not_rename = options.do_not_rename;
  record->project_list = project_list;
  const std::string document_name = document->get_filename();
  copy_rename_text(record->document_folder, sizeof record->document_folder, folder_of(document_name));
  // 3.
  const int read = access.parse.get_tag_at_position(exchange->edit_column, exchange->edit_line);
  if (it::severe(read)) return read;
  if (read < 0 || access.element.data.element != it::IMG) {
    mb::ok(format::instance(), it::MSG_NO_IMAGE);
    return ERROR_CANCEL;
  }
  // 4.
  if (access.element.get_parameter(it::A_SRC, record->old_reference, sizeof record->old_reference) < 0) {
    mb::ok(format::instance(), it::MSG_NO_SRC);
    return RENAME_DETAIL;
  }
  // 5.
  if (is_remote_document(document_name.c_str())) {
    mb::ok(format::instance(), it::MSG_REMOTE_DOCUMENT);
    return RENAME_DETAIL;
  }
  // 6.
  if (is_remote_reference(record->old_reference)) {
    const int answer = mb::ok_cancel(format::instance(), it::MSG_REMOTE_IMAGE);
    if (answer != 1) return answer;
    record->source_not_accessible = 1;
    copy_rename_text(record->source_location, sizeof record->source_location, "(remote URI)");
  } else {
    int flags = 0;
    if (file::qualify_url(document, record->old_reference, record->source_location, &flags) < 0 ||
        (flags & QU_ERROR)) {
      mb::ok(format::instance(), it::MSG_QUALIFY);
      return RENAME_DETAIL;
    }
    const int status = file::get_file_open_status(record->source_location, 1);
    if (status < 0) {
      const std::string reason = rename_error_text(status);
      if ((status & 0xFFFF) == 32) {
        mb::ok(format::instance(), it::MSG_ACCESS, reason.c_str());
        return RENAME_DETAIL;
      }
      const int answer = mb::ok_cancel(format::instance(), it::MSG_ACCESS, reason.c_str());
      if (answer != 1) return answer;
      record->source_not_accessible = 1;
      copy_rename_text(record->source_location, sizeof record->source_location, "(" + reason + ")");
    }
  }
  // 7.
  copy_rename_text(record->new_reference, sizeof record->new_reference, record->old_reference);
  {
    auto* page = new hi_rename_page;
    page->record = *record;
    dialog sheet;
    sheet.hinstance = format::instance();
    sheet.mode = dialog::MODAL;
    sheet.pages[0] = page;
    const int opened = sheet.open();
    if (opened < 0) return opened;
    *record = page->record;
  }
  options.search_project = record->search_project;
  options.search_folder = record->search_folder;
  if (!record->source_not_accessible) options.do_not_rename = record->do_not_rename;
  // 8.
  progress shown;
  shown.set_flags(256);
  shown.create("Rename Image...", 500, nullptr, nullptr);
  // 9.
  std::string scope;
  if (record->search_project) {
    const std::string project = format::app()->fnProject;
    scope = "project '" + project.substr(project.find_last_of("/\\") == std::string::npos
                                             ? 0
                                             : project.find_last_of("/\\") + 1) + "'";
  }
  if (record->search_project && record->search_folder) scope += " and ";
  if (record->search_folder) scope += std::string("HTML files in '") + record->document_folder + "'";
  class log entries;
  entries.add_message("Rename Image from '%s' to '%s' for %s", record->old_reference, record->new_reference,
                      scope.c_str());
  entries.indent += 5;
  // 10.
  if (!record->source_not_accessible && !record->do_not_rename) {
    const int renamed = file::rename_file(record->source_location, record->new_location, 0);
    if (renamed < 0) {
      mb::ok(format::instance(), it::MSG_RENAME_FAILED, rename_error_text(renamed).c_str());
      return renamed;
    }
    entries.add_message("Source image renamed '%s' to '%s'", record->source_location, record->new_location);
  }
  // 11. The document alone.
  if (!record->search_project && !record->search_folder) {
    const int count = rename_in_file(document_name.c_str(), record->old_reference, record->new_reference, nullptr,
                                     exchange);
    if (it::severe(count)) return count;
    if (count < 0) {
      mb::internal("html_image::rename", 1, -1);
      return count;
    }
    if (count > 1) mb::ok(format::instance(), it::MSG_RENAMED_COUNT, count);
    if (record_out != nullptr) *record_out = *record;
    return 0;
  }
  // 12. The file set, in list order, each name once.
  std::vector<std::string> files;
  auto add_once = [&files](const std::string& name) {
    for (const std::string& held : files)
      if (held == name) return;
    files.push_back(name);
  };
  if (record->search_folder) {
    folder listing;
    const std::string pattern = std::string(record->document_folder) + "*.htm*";
    const int listed = listing.append_to_list(pattern.c_str(), -1, 0, 0);
    if (listed < 0 && listed != static_cast<int>(0x80000002u)) return listed;
    for (int i = 0; i < listing.count(); ++i) {
      char name[4096] = "";
      if (listing.get_qualified_filename(i, name) >= 0 && !listing.is_folder(i)) add_once(name);
    }
  }
  if (record->search_project && has_project) {
    const std::string base = folder_of(format::app()->fnProject);
    const char* line = project_list;
    while (*line) {
      const char* end = std::strpbrk(line, "\r\n");
      const size_t length = end != nullptr ? static_cast<size_t>(end - line) : std::strlen(line);
      if (length == 0) break;
      if (length <= 512) {
        const std::string name(line, length);
        add_once(name[0] == '/' ? name : base + name);
      }
      if (end == nullptr) break;
      line = end + (end[0] == '\r' && end[1] == '\n' ? 2 : 1);
    }
  }
  add_once(document_name);
  // 13.
  const int n = static_cast<int>(files.size());
  int total = 0, changed_files = 0;
  // The changed files are put in place in groups, each group flushed to the
  // disk together; a file that fails then keeps its old version and its
  // error is logged with its name once the last group is in place.
  platform::grouped_saves saved_files;
  for (int i = 0; i < n; ++i) {
    shown.set_message("File %d of %d", i + 1, n);
    shown.set_submessage("%s", files[static_cast<size_t>(i)].c_str());
    shown.update(i, n);
    entries.add_message("Scanning HTML File: %s",
                        relative_to(record->document_folder, files[static_cast<size_t>(i)]).c_str());
    entries.indent += 5;
    const int count = rename_in_file(files[static_cast<size_t>(i)].c_str(), record->old_reference,
                                     record->new_reference, &entries, exchange);
    entries.indent -= 5;
    if (it::severe(count)) return count;
    if (count >= 0) total += count;
    if (count > 0) ++changed_files;
  }
  saved_files.put_in_place();
  log_saves_left_out(saved_files, &entries);
  // 14.
  entries.indent -= 5;
  entries.add_message("%d total files, %d reference(s) renamed, %d file(s) changed", n, total, changed_files);
  image_rename::last_log() = std::string();
  for (int i = 0; entries.get_message_pointer(i) != nullptr; ++i) {
    image_rename::last_log() += entries.get_message_pointer(i);
    image_rename::last_log() += "\n";
  }
  info_view_log pane;
  if (pane.import_log(&entries, nullptr, 0, nullptr) >= 0) pane.display_tab("Rename Image", nullptr);
  if (record_out != nullptr) *record_out = *record;
  return 0;
}

// ---- hi_rename_page ----

hi_rename_page::hi_rename_page() {
  std::snprintf(template_name, sizeof template_name, "%s", "ImageRename01Dlg");
  module = format::instance();
  release = [](dialog_page* page) { delete page; };
}
hi_rename_page::~hi_rename_page() = default;

int hi_rename_page::load() {
  tc::set(hw_page, 201, record.old_reference);
  tc::set(hw_page, 202, record.source_location);
  tc::set(hw_page, 203, record.new_reference);
  const bool has_project = record.project_list != nullptr && record.project_list[0] != 0;
  bc::set(hw_page, 204, has_project && record.search_project ? 1 : 0);
  if (!has_project) ctrl_disable(204);
  bc::set(hw_page, 205, record.search_folder ? 1 : 0);
  bc::set(hw_page, 206, record.do_not_rename ? 1 : 0);
  if (record.source_not_accessible) {
    bc::set(hw_page, 206, 1);
    ctrl_disable(206);
  }
  return 0;
}

int hi_rename_page::validate() {
  // 1.
  record.search_project = bc::get(hw_page, 204) ? 1 : 0;
  record.search_folder = bc::get(hw_page, 205) ? 1 : 0;
  record.do_not_rename = bc::get(hw_page, 206) ? 1 : 0;
  // 2.
  char name[4096] = "";
  if (tc_get_field(203, "New Name", name, sizeof name, static_cast<int>(0x80000000u), nullptr) != 0)
    return static_cast<int>(ERROR_SOFT | 203);
  copy_rename_text(record.new_reference, sizeof record.new_reference, name);
  // 3.
  if (std::strcmp(record.new_reference, record.old_reference) == 0) {
    mb::ok(format::instance(), it::MSG_SAME_NAME);
    return static_cast<int>(0x800000CBu);
  }
  const bool edgar = format::is_edgar_mode();
  const bool schemed = file::get_uri_scheme(record.new_reference, nullptr) != 0;
  // 4.
  if (edgar && !schemed) {
    char reason[1024] = "";
    if (file::check_edgar_file_name(record.new_reference, reason, 1) < 0 &&
        mb::ok_cancel(format::instance(), it::MSG_EDGAR_NAME_QUERY, record.new_reference, reason) != 1)
      return static_cast<int>(0x800000CBu);
  }
  // 5. The new file's place: its folder must exist, no file may be there.
  if (!record.do_not_rename && !record.source_not_accessible) {
    if (file::is_path_root(record.new_reference)) {
      copy_rename_text(record.new_location, sizeof record.new_location, record.new_reference);
    } else {
      int flags = 0;
      if (file::qualify_url(record.document_folder, record.new_reference, record.new_location, &flags,
                            sizeof record.new_location) < 0 ||
          (flags & QU_ERROR)) {
        mb::ok(format::instance(), it::MSG_QUALIFY);
        return static_cast<int>(0x800000CBu);
      }
    }
    const std::string place = folder_of(record.new_location);
    if (place.empty() || !file::is_folder(place.c_str())) {
      mb::ok(format::instance(), it::MSG_NO_FOLDER);
      return static_cast<int>(0x800000CBu);
    }
    if (file::is_file(record.new_location)) {
      mb::ok(format::instance(), it::MSG_EXISTS);
      return static_cast<int>(0x800000CBu);
    }
  }
  // 6.
  if (file_types::get_file_type_by_extension(record.old_reference) !=
          file_types::get_file_type_by_extension(record.new_reference) &&
      mb::ok_cancel(format::instance(), it::MSG_EXTENSION) != 1)
    return static_cast<int>(ERROR_SOFT);
  // 7.
  if (edgar && !schemed && file::is_path(record.new_reference)) {
    mb::ok(format::instance(), it::MSG_EDGAR_PATH_NAME);
    return static_cast<int>(0x800000CBu);
  }
  // 8. Folders compare as the file system does, with case.
  if (record.search_project && folder_of(format::app()->fnProject) != record.document_folder) {
    mb::ok(format::instance(), it::MSG_PROJECT_PATH);
    return static_cast<int>(0x800000CCu);
  }
  // 9.
  if ((record.search_project || record.search_folder) && mb::ok_cancel(format::instance(), it::MSG_ALTERS_FILES) != 1)
    return static_cast<int>(ERROR_SOFT);
  return 0;
}
