// Adding files to the project: from the file dialog, a command's
// parameters, a drop or an edit window; linked where they are, or copied or
// moved into the project folder with the graphics their pages use; named
// relative to the base folder, typed, given their first properties and put
// before the caret entry. Problems with single files go to the "Add
// File(s)" tab; problems that stop the add are message boxes.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/Dialog/controls/browse.h"
#include "FrameWork/Dialog/grid/dc_ctrl.h"
#include "FrameWork/Frame/views/edit_manager.h"
#include "FrameWork/InfoView/log/info_view_log.h"
#include "FrameWork/Project/database/pdb_class.h"
#include "FrameWork/Project/interface/project_interface.h"
#include "FrameWork/Project/interface/project_record.h"
#include "FrameWork/Project/validation/project_validation.h"
#include "FrameWork/Project/view/project_view.h"
#include "FrameWork/Project/view/project_view_entry_props.h"
#include "FrameWork/SGML/html/html_file_scan.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/function_response.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/result_text_data.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/files/file_copy.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/files/file_lock_status.h"
#include "FrameWork/Support/files/file_names.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/filetypes/file_type_codes.h"
#include "FrameWork/Support/filetypes/file_types.h"
#include "FrameWork/Support/strings/date_format.h"
#include "FrameWork/Support/ui/dialog.h"
#include "FrameWork/Support/ui/dialog_page.h"
#include "FrameWork/Support/ui/progress.h"
#include "Platform/win/message.h"

// The resources of project_view_entries.rc.
int register_project_view_entry_resources(HINSTANCE module);

namespace {

const char add_files_module_mark = 0;

constexpr int ADD_COPY_NONE = 0x10, ADD_COPY = 0x20, ADD_MOVE = 0x30;
constexpr int ADD_COPY_DEPENDENCIES = 0x10000000;
constexpr uint32_t ADD_ELEMENT_IMG = 0x1000003C;
constexpr uint32_t ADD_ELEMENT_A = 0x10000001;
constexpr uint32_t ADD_ATTRIBUTE_SRC = 0x30000145;
constexpr uint32_t ADD_ATTRIBUTE_HREF = 0x300000AC;
constexpr uint32_t ADD_PROPERTY_BACKGROUND_IMAGE = 0x70000017;
constexpr uint64_t ADD_SCAN_PROGRESS_LIMIT = 262144;
constexpr int ADD_TIME_FORMAT = 0x02000000;

// The project file of the last dialog (one per process).
std::string add_last_dialog_project;

bool add_is_delimiter(char c) { return c == '/' || c == '\\'; }

std::string add_with_delimiter(std::string folder) {
  if (!folder.empty() && !add_is_delimiter(folder.back())) folder += '/';
  return folder;
}

std::string add_folder_of(const std::string& path) {
  const size_t cut = path.find_last_of("/\\");
  return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

std::string add_file_part(const std::string& path) {
  const size_t cut = path.find_last_of("/\\");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

bool add_same_folder(std::string a, std::string b) {
  a = add_with_delimiter(a);
  b = add_with_delimiter(b);
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (add_is_delimiter(x) && add_is_delimiter(y)) continue;
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

bool add_is_severe(int result) { return static_cast<uint32_t>(result) >= 0xC0000000u; }

bool add_contains_nc(const std::string& text, const char* word) {
  std::string lower = text;
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  std::string wanted = word;
  for (char& c : wanted)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower.find(wanted) != std::string::npos;
}

std::string add_parameter(const char* name) {
  std::vector<char> value(4096);
  if (support::get_function_parameter_string(name, value.data(), static_cast<int>(value.size())) <= 0) return "";
  return value.data();
}

// The names of a list: each ended by a string end, an empty name last.
std::vector<std::string> add_split_list(const char* list) {
  std::vector<std::string> names;
  if (list == nullptr) return names;
  for (const char* at = list; *at != 0; at += std::strlen(at) + 1) names.emplace_back(at);
  return names;
}

// The error text of a failed file operation.
std::string add_error_text(int code) {
  if ((static_cast<uint32_t>(code) & 0xFFFF) != 0) {
    const char* text = support::result_text::system_error_text(static_cast<int>(static_cast<uint32_t>(code) & 0xFFFF));
    if (text != nullptr && text[0] != 0) return text;
  }
  char text[32];
  std::snprintf(text, sizeof text, "Error 0x%08X", static_cast<uint32_t>(code));
  return text;
}

void add_copy_text(char* out, size_t size, const std::string& text) { std::snprintf(out, size, "%s", text.c_str()); }

// The membership bits of a record and back.
uint32_t add_member_bits(const pv_entry_props_s& r) {
  uint32_t bits = 0;
  if (r.member_web == 1) bits |= PDB_MEMBER_WEB;
  if (r.member_book == 1) bits |= PDB_MEMBER_BOOK;
  if (r.member_help == 1) bits |= PDB_MEMBER_HELP;
  if (r.member_edgar == 1) bits |= PDB_MEMBER_EDGAR;
  if (r.member_support == 1) bits |= PDB_MEMBER_SUPPORT;
  if (r.member_user_a == 1) bits |= PDB_MEMBER_USER_A;
  if (r.member_user_b == 1) bits |= PDB_MEMBER_USER_B;
  return bits;
}

void add_set_members(pv_entry_props_s* r, uint32_t bits) {
  r->member_web = (bits & PDB_MEMBER_WEB) ? 1 : 0;
  r->member_book = (bits & PDB_MEMBER_BOOK) ? 1 : 0;
  r->member_help = (bits & PDB_MEMBER_HELP) ? 1 : 0;
  r->member_edgar = (bits & PDB_MEMBER_EDGAR) ? 1 : 0;
  r->member_support = (bits & PDB_MEMBER_SUPPORT) ? 1 : 0;
  r->member_user_a = (bits & PDB_MEMBER_USER_A) ? 1 : 0;
  r->member_user_b = (bits & PDB_MEMBER_USER_B) ? 1 : 0;
}

void add_copy_members(pv_entry_props_s* to, const pv_entry_props_s& from) {
  to->member_web = from.member_web;
  to->member_book = from.member_book;
  to->member_help = from.member_help;
  to->member_edgar = from.member_edgar;
  to->member_support = from.member_support;
  to->member_user_a = from.member_user_a;
  to->member_user_b = from.member_user_b;
}

// The modified time of a file as text, and its size; false when unreadable.
bool add_read_file_data(const std::string& path, char* time_text, int32_t* size) {
  FILETIME modified{};
  if (file::get_modified_time(path.c_str(), &modified) < 0) return false;
  date::file_time_to_string(modified, time_text, ADD_TIME_FORMAT);
  uint64_t bytes = 0;
  if (file::get_size(path.c_str(), &bytes) >= 0) *size = static_cast<int32_t>(std::min<uint64_t>(bytes, INT32_MAX));
  return true;
}

// The project entry of a record; its texts stay the record's until inserted.
pdb_entry_s add_entry_of(pv_entry_props_s& record) {
  pdb_entry_s entry{};
  entry.name = record.name;
  entry.file_type = static_cast<uint32_t>(record.file_type);
  entry.document_type = record.document_type;
  entry.description = record.description;
  entry.comment = record.comment;
  entry.edit_status = record.edit_status;
  entry.switches = record.switches;
  entry.member_flags = add_member_bits(record);
  entry.parent_index = -1;
  entry.dependency_link = -1;
  return entry;
}

// Fills, refreshes and inserts one entry at `position`: 0, or the severe
// or insertion error that ends the add.
int add_insert_record(pdb_class* project, pv_entry_props_s& record, int position) {
  pdb_entry_s entry = add_entry_of(record);
  const int updated = project->update_file_data(&entry, nullptr, 0, 0);
  if (add_is_severe(updated)) return updated;
  if (updated < 0) entry.flags |= PDB_FLAG_REFRESH_FAILED;
  // The refresh may retype a file it cannot read; the record's type holds.
  if (updated < 0) entry.file_type = static_cast<uint32_t>(record.file_type);
  const int inserted = project->insert_entry(&entry, position);
  return inserted < 0 ? inserted : 0;
}

// The copy question's page.
class pv_copy_files : public dialog_page {
 public:
  pv_copy_files() {
    module = project_view_resources::instance();
    std::snprintf(template_name, sizeof template_name, "%s", "CopyFiles01Dlg");
  }
  int load() override {
    bc_set(201, 1);
    bc_set(204, 1);
    ctrl_disable(204);
    update();
    return 1;
  }
  int action() override {
    if (c_id >= 201 && c_id <= 203) update();
    return 0;
  }
  int validate() override {
    mode = bc_get(201) ? ADD_COPY : bc_get(202) ? ADD_MOVE : ADD_COPY_NONE;
    if (mode != ADD_COPY_NONE && bc_get(204)) mode |= ADD_COPY_DEPENDENCIES;
    return 0;
  }
  int mode = ADD_COPY;

 private:
  void update() {
    if (bc_get(203))
      ctrl_disable(204);
    else
      ctrl_enable(204);
  }
};

// The summary of the files added with "Repeat for All Entries".
class pv_add_summary : public dialog_page {
 public:
  pv_add_summary(const pv_entry_props_s* records, int count) : records_(records), count_(count) {
    module = project_view_resources::instance();
    std::snprintf(template_name, sizeof template_name, "%s", "AddFilesSummary01Dlg");
  }
  int load() override {
    static const int positions[] = {60, 120, 260, 0};
    static const char* const headings[] = {"Name", "Type", "Description", nullptr};
    dc_ctrl::set_column_positions(hw_page, 201, positions, 0);
    dc_ctrl::set_column_headings(hw_page, 201, headings);
    std::string list;
    for (int i = 0; i < count_; ++i) {
      list += std::string(records_[i].name) + "\t" + records_[i].document_type + "\t" + records_[i].description;
      list += '\0';
    }
    list += '\0';
    dc_ctrl::load_list(hw_page, 201, list.c_str());
    return 1;
  }

 private:
  const pv_entry_props_s* records_;
  int count_;
};

void add_keep_page(dialog_page*) {}

// One file of a copy: where it comes from, its type, size and times.
struct add_copy_record_s {
  std::string source;
  std::string name;  // as given in the list
  uint32_t type = 0;
  uint64_t size = 0;
  FILETIME created{}, modified{};
  bool done = false;
  bool dependent = false;
};

}  // namespace

namespace project_view_resources {

HINSTANCE instance() {
  static const HINSTANCE kept = [] {
    HINSTANCE mark = reinterpret_cast<HINSTANCE>(const_cast<char*>(&add_files_module_mark));
    register_project_view_entry_resources(mark);
    return mark;
  }();
  return kept;
}

}  // namespace project_view_resources

int project_view::add_file(const char* file_list, const char* given_folder) {
  if (project == nullptr) return ERROR_CONDITION;
  const bool silent = support::is_function_parameter_true("Silent") != 0;
  HINSTANCE strings = project_view_resources::instance();
  const std::string project_file = project->mapped_data::get_filename() ? project->mapped_data::get_filename() : "";
  // 1.
  info_view_log add_log;
  add_log.add_printf("Add File(s) to Project %s", add_file_part(project_file).c_str());
  const int heading_count = add_log.get_message_count();
  // 2.
  if (project::app()->edit_manager == nullptr) {
    if (!silent) mb::internal("project_view::add_file", 1, -1);
    return ERROR_CONDITION;
  }
  // 3.
  if (const int refreshed = update_select_array(); refreshed < 0) return refreshed;
  if (selection.size() >= 2) {
    if (!silent) mb::ok(strings, 2041);
    return ERROR_CANCEL;
  }
  pv_xa_entry_s target{};
  if (selection.size() == 1) {
    target = selection.front();
  } else {
    const int caret = caret_row();
    if (caret >= 0 && static_cast<size_t>(caret) < rows.size())
      target = rows[static_cast<size_t>(caret)];
    else
      target = {project->entry_count(), ROW_CLOSING};
  }
  if ((target.flags & 3) == ROW_DEPENDENCY) {
    if (!silent) mb::ok(strings, 2042);
    return ERROR_CANCEL;
  }
  int position = (target.flags & 3) == ROW_CLOSING || target.index < 0 ? project->entry_count()
                                                                       : std::min(target.index, project->entry_count());
  std::vector<char> base_buffer(2 * PDB_PATH_SIZE);
  project->get_base_path(base_buffer.data());
  const std::string base = base_buffer.data();
  // 4./5.
  std::vector<std::string> names;
  const std::string named = add_parameter("Filename");
  if (!named.empty())
    names.push_back(named);
  else
    names = add_split_list(file_list);
  std::string source_folder;
  if (names.empty()) {
    if (base.empty()) {
      if (!silent) mb::ok(strings, 2044);
      return ERROR_CANCEL;
    }
    std::vector<char> multi(1 << 20);
    file_browse_s request{};
    request.instance = strings;
    request.title_id = 2220;
    request.filter_id = 2221;
    request.owner = project::app()->hwFrame;
    request.scope_mode = BROWSE_OPEN;
    request.multi_list = multi.data();
    request.multi_list_size = static_cast<uint32_t>(multi.size());
    if (given_folder != nullptr && given_folder[0] != 0)
      add_copy_text(request.path, sizeof request.path, given_folder);
    else if (project_file != add_last_dialog_project)
      add_copy_text(request.path, sizeof request.path, add_folder_of(project_file));
    add_last_dialog_project = project_file;
    if (const int chosen = browse::open_file(&request); chosen < 0) return chosen;
    std::vector<std::string> chosen = add_split_list(multi.data());
    if (chosen.size() < 2) {
      mb::internal("project_view::add_file", 1, -1);
      return ERROR_CONDITION;
    }
    source_folder = chosen.front();
    names.assign(chosen.begin() + 1, chosen.end());
  } else if (given_folder != nullptr && given_folder[0] != 0) {
    source_folder = given_folder;
  } else {
    source_folder = add_folder_of(names.front());
    if (source_folder.empty()) source_folder = add_folder_of(project::app()->fnProject);
  }
  source_folder = add_with_delimiter(source_folder);
  // A rooted name stands by itself; the others are relative to the source folder.
  const auto full_path_of = [&](const std::string& folder, const std::string& name) {
    return file::is_path_root(name.c_str()) ? name : folder + name;
  };
  // 6.
  int outside = 0;
  for (const std::string& name : names) {
    std::string full = full_path_of(source_folder, name);
    if (project->is_file_in_scope(full.c_str()) == 0) ++outside;
    if (const auto check = project::hooks().is_valid_filename; check != nullptr && check(full.data(), 0) == 0)
      return ERROR_CANCEL;
  }
  // 7.
  bool copied = false;
  if (outside > 0) {
    const std::string copy_mode = add_parameter("CopyMode");
    int mode = 0;
    if (add_contains_nc(copy_mode, "nocopy") && copy_mode.size() == 6)
      mode = ADD_COPY_NONE;
    else if (copy_mode.size() == 4 && add_contains_nc(copy_mode, "copy"))
      mode = ADD_COPY;
    else if (copy_mode.size() == 4 && add_contains_nc(copy_mode, "move"))
      mode = ADD_MOVE;
    if (mode != 0) {
      if (mode != ADD_COPY_NONE && support::is_function_parameter_true("CopyDependencies")) mode |= ADD_COPY_DEPENDENCIES;
    } else {
      mode = add_files_copy_query();
      if (mode < 0) return mode;
    }
    if ((mode & 0xFF) != ADD_COPY_NONE) {
      // No project folder to copy into: the copies would land in the working folder.
      if (base.empty()) {
        if (!silent) mb::ok(strings, 2044);
        return ERROR_CANCEL;
      }
      std::string list;
      for (const std::string& name : names) list += name + '\0';
      list += '\0';
      const int done = add_files_copy(source_folder.c_str(), list.c_str(), mode);
      if (add_is_severe(done)) return done;
      copied = true;
    }
  }
  // 8./9.
  const size_t count = names.size();
  auto records = std::make_unique<pv_entry_props_s[]>(count);
  std::memset(records.get(), 0, sizeof(pv_entry_props_s) * count);
  std::string prefix;
  if (!copied) {
    std::vector<char> relative(2 * PDB_PATH_SIZE);
    add_copy_text(relative.data(), relative.size(), source_folder);
    if (!base.empty() && file::make_path_relative(base.c_str(), relative.data()) >= 0) {
      prefix = relative.data();
      while (!prefix.empty() && add_is_delimiter(prefix.back())) prefix.pop_back();
      // Stored names keep the project's backslash between folder and file.
      for (char& c : prefix)
        if (c == '/') c = '\\';
      if (!prefix.empty()) prefix += '\\';
    } else {
      prefix = source_folder;
    }
  }
  // 10. Checked whatever the copy did: the copies stay where they went.
  if (!base.empty() && !add_same_folder(source_folder, base)) {
    const bool within = project->is_file_in_scope(source_folder.c_str()) != 0;
    if (project->entry_path_mode == 1 && !within) {
      if (!silent) mb::ok(strings, 2048);
      return ERROR_CANCEL;
    }
    if (project->entry_path_mode == 2) {
      if (!silent) mb::ok(strings, 2049);
      return ERROR_CANCEL;
    }
  }
  // 11.
  const bool no_preprocess = support::is_function_parameter_true("NoPreprocess") != 0;
  bool repeat = false;
  std::vector<std::string> full_paths(count);
  for (size_t i = 0; i < count; ++i) {
    pv_entry_props_s& r = records[i];
    r.flags = count > 1 ? PV_PROPS_SEVERAL : 0;
    const std::string& name = names[i];
    const bool rooted = file::is_path_root(name.c_str()) != 0;
    const std::string entry_name = copied ? add_file_part(name) : rooted ? name : prefix + name;
    // A name too long for an entry (and for any path) is not cut: it would
    // name another file. It keeps its place for the properties that follow.
    const bool too_long = entry_name.size() >= sizeof r.name;
    if (too_long) add_log.add_printf(LOG_ERROR, "Unable to access file: %.200s...", entry_name.c_str());
    add_copy_text(r.name, sizeof r.name, too_long ? std::string() : entry_name);
    full_paths[i] = copied ? base + add_file_part(name) : full_path_of(source_folder, name);
    if (!too_long && !add_read_file_data(full_paths[i], r.modified_text, &r.size))
      add_log.add_printf(LOG_ERROR, "Unable to access file: %s", full_paths[i].c_str());
    uint32_t type = static_cast<uint32_t>(file_types::get_file_type_by_extension(full_paths[i].c_str()));
    if (type == 0 || type == FT_HTML || type == FT_XML) {
      auto* manager = static_cast<edit_manager*>(project::app()->edit_manager);
      const int open = manager != nullptr ? manager->find_entry(full_paths[i].c_str()) : -1;
      mapped_data* document = open >= 0 ? manager->get_mapped_data(open) : nullptr;
      if (document != nullptr && document->file_type != 0) {
        type = document->file_type;
      } else {
        const int by_content = file_types::get_file_type(full_paths[i].c_str(), nullptr);
        if (by_content > 0) type = static_cast<uint32_t>(by_content);
      }
    }
    r.file_type = static_cast<int32_t>(type);
    if (i == 0) {
      add_copy_text(r.document_type, sizeof r.document_type, add_parameter("Type"));
      add_copy_text(r.description, sizeof r.description, add_parameter("Description"));
      add_copy_text(r.comment, sizeof r.comment, add_parameter("Comment"));
      add_copy_text(r.edit_status, sizeof r.edit_status, add_parameter("EditStatus"));
      add_copy_text(r.switches, sizeof r.switches, add_parameter("Switches"));
      const std::string member = add_parameter("Member");
      r.member_web = add_contains_nc(member, "Web");
      r.member_book = add_contains_nc(member, "Book");
      r.member_help = add_contains_nc(member, "Help");
      r.member_edgar = add_contains_nc(member, "EDGAR");
      r.member_support = add_contains_nc(member, "Support");
      r.member_user_a = add_contains_nc(member, "UserA");
      r.member_user_b = add_contains_nc(member, "UserB");
      if (project::edgar_filing_mode()) r.member_edgar = 1;
    } else {
      const pv_entry_props_s& before = records[i - 1];
      add_copy_text(r.document_type, sizeof r.document_type, before.document_type);
      add_copy_text(r.description, sizeof r.description, before.description);
      add_copy_text(r.comment, sizeof r.comment, before.comment);
      add_copy_text(r.edit_status, sizeof r.edit_status, before.edit_status);
      add_copy_text(r.switches, sizeof r.switches, before.switches);
      add_copy_members(&r, before);
    }
    r.flags |= PV_PROPS_ADDING;
    if (too_long) continue;
    if (silent || repeat) {
      pv_ep_setup_s* setup = entry_setup != nullptr ? entry_setup : project::entry_properties_setup();
      if (!no_preprocess && setup != nullptr && setup->preprocess != nullptr) setup->preprocess(&r);
    } else {
      const int edited = entry_properties(&r, no_preprocess ? 1 : 0);
      if (edited < 0) {
        if (copied) mb::ok(strings, 2050);
        return edited;
      }
      if (r.flags & PV_PROPS_REPEAT) repeat = true;
    }
  }
  // 12.
  int added = 0;
  for (size_t i = 0; i < count; ++i) {
    pv_entry_props_s& r = records[i];
    if (r.name[0] == 0) continue;
    const int found = project->find_entry(r.name);
    if (found >= 0 && (project->entry(found)->flags & PDB_FLAG_ALLOW_DUPLICATE) == 0) {
      add_log.add_printf(LOG_ERROR, "Attempt to add duplicate file: %s", r.name);
      continue;
    }
    if (const int inserted = add_insert_record(project, r, position); inserted < 0) return inserted;
    ++position;
    ++added;
  }
  // 13.
  if (project::edgar_filing_mode()) {
    if (count > 1 && repeat) add_files_display_summary(records.get(), static_cast<int>(count));
    // The graphics' scan reads the records up to the first without a name.
    auto listed = std::make_unique<pv_entry_props_s[]>(count + 1);
    std::memcpy(listed.get(), records.get(), sizeof(pv_entry_props_s) * count);
    std::memset(&listed[count], 0, sizeof(pv_entry_props_s));
    if (const int graphics = add_auto_add_graphics(listed.get(), &add_log); graphics < 0) return graphics;
  }
  // 14.
  const int caret = caret_row();
  select_reset();
  update_display_map();
  update_frame_status(0);
  if (caret >= 0 && caret + added < row_count()) set_caret_position(caret + added);
  // 15.
  if (add_log.get_message_count() > heading_count) {
    if (const int shown = project::display_validation_tab(&add_log, "Add File(s)"); shown < 0) return shown;
  }
  return 0;
}

int project_view::add_window(mapped_data* document) {
  if (project == nullptr || document == nullptr) return ERROR_CONDITION;
  const char* name = document->get_filename();
  if (name == nullptr || name[0] == 0 || document->is_untitled()) {
    mb::ok(project_view_resources::instance(), 2046);
    return ERROR_CANCEL;
  }
  std::vector<char> base(2 * PDB_PATH_SIZE);
  if (project->get_base_path(base.data()) < 0 || base[0] == 0) {
    mb::ok(project_view_resources::instance(), 2044);
    return ERROR_CANCEL;
  }
  const std::string path = name;
  std::string list = add_file_part(path);
  list += '\0';
  list += '\0';
  return add_file(list.c_str(), add_folder_of(path).c_str());
}

int project_view::add_folder(const char*) {
  mb::ok("To be completed");
  update_display_map();
  update_frame_status(0);
  return 0;
}

int project_view::add_files_copy_query() {
  ::dialog question;
  question.hinstance = project_view_resources::instance();
  question.mode = ::dialog::MODAL;
  pv_copy_files page;
  page.release = add_keep_page;
  question.pages[0] = &page;
  const int answer = question.open();
  question.pages[0] = nullptr;
  return answer < 0 ? answer : page.mode;
}

int project_view::add_files_copy(const char* given_folder, const char* file_list, int mode) {
  const std::string source_folder = add_with_delimiter(given_folder != nullptr ? given_folder : "");
  std::vector<char> base_buffer(2 * PDB_PATH_SIZE);
  project->get_base_path(base_buffer.data());
  const std::string base = base_buffer.data();
  const bool dependencies = (mode & ADD_COPY_DEPENDENCIES) != 0;
  const bool moving = (mode & 0xFF) == ADD_MOVE;
  // 1.
  progress window;
  window.set_flags(0x101);
  window.create(moving ? "Moving Files" : "Copying Files", 1000, nullptr, nullptr);
  info_view_log copy_log;
  // 2.
  std::vector<add_copy_record_s> records;
  uint64_t total = 0;
  for (const std::string& name : add_split_list(file_list)) {
    add_copy_record_s r;
    r.name = name;
    r.source = file::is_path_root(name.c_str()) ? name : source_folder + name;
    r.type = static_cast<uint32_t>(file_types::get_file_type_by_extension(r.source.c_str()));
    file::get_size(r.source.c_str(), &r.size);
    file::get_create_time(r.source.c_str(), &r.created);
    file::get_modified_time(r.source.c_str(), &r.modified);
    total += r.size;
    records.push_back(std::move(r));
  }
  total = std::max<uint64_t>(total, 1);
  const auto known = [&](const std::string& file) {
    for (const add_copy_record_s& r : records)
      if (add_file_part(r.source) == file) return true;
    return false;
  };
  // 3.
  window.set_message("%s", "Copying...");
  uint64_t done_bytes = 0;
  const size_t listed = records.size();
  for (size_t i = 0; i < listed; ++i) {
    window.set_submessage("%s", records[i].name.c_str());
    window.update(static_cast<int>(done_bytes * 100 / total));
    done_bytes += records[i].size;
    const std::string destination = base + add_file_part(records[i].name);
    const int copied = file::copy_file(records[i].source.c_str(), destination.c_str());
    if (copied < 0) {
      copy_log.add_printf(LOG_ERROR, "%s copying '%s'", add_error_text(copied).c_str(), records[i].name.c_str());
      continue;
    }
    records[i].done = true;
    file::set_file_times(destination.c_str(), &records[i].created, &records[i].modified);
    if (!dependencies || !file_types::is_type_html(records[i].type)) continue;
    // The images the page names by file name alone come along.
    edit_access access;
    int status = 0;
    mapped_data* document = access.access_file(records[i].source.c_str(), &status, 16);
    if (document == nullptr) {
      copy_log.add_printf(LOG_ERROR, "%s acessing '%s'", add_error_text(status < 0 ? status : ERROR_FILE).c_str(),
                          records[i].name.c_str());
      continue;
    }
    html_file_scan scan;
    scan.set_scan_flags(HFS_COLLECT_OBJECTS);
    int scanned = scan.set_mapped_data(document);
    if (scanned >= 0) scanned = scan.scan_section();
    int found = 0;
    const cfs_name_s* objects = scanned >= 0 ? scan.object_get_array(&found) : nullptr;
    for (int k = 0; objects != nullptr && k < found; ++k) {
      if (objects[k].attribute_token != ADD_ATTRIBUTE_SRC || objects[k].name == nullptr) continue;
      const std::string value = objects[k].name;
      if (value.empty() || value.find_first_of("/\\:") != std::string::npos || known(value)) continue;
      add_copy_record_s r;
      r.name = value;
      r.source = source_folder + value;
      r.type = static_cast<uint32_t>(file_types::get_file_type_by_extension(value.c_str()));
      file::get_size(r.source.c_str(), &r.size);
      r.dependent = true;
      records.push_back(std::move(r));
    }
    scan.close(0);
    access.release_file();
  }
  // 4.
  if (dependencies) {
    window.set_message("%s", "Dependencies...");
    for (size_t i = listed; i < records.size(); ++i) {
      window.set_submessage("%s", records[i].name.c_str());
      const std::string destination = base + records[i].name;
      const int copied = file::copy_file(records[i].source.c_str(), destination.c_str());
      if (copied < 0) {
        const char* text =
            support::result_text::system_error_text(static_cast<int>(static_cast<uint32_t>(copied) & 0xFFFF));
        copy_log.add_printf(LOG_ERROR, "%s copying '%s'", text != nullptr ? text : "", records[i].name.c_str());
        continue;
      }
      records[i].done = true;
    }
  }
  // 5. A source goes only once its copy is there.
  if (moving) {
    window.set_message("%s", "Deleting...");
    for (const add_copy_record_s& r : records) {
      if (!r.done) continue;
      if (const int deleted = file::delete_file(r.source.c_str()); deleted < 0)
        copy_log.add_printf(LOG_ERROR, "Error %s deleting '%s'", add_error_text(deleted).c_str(), r.name.c_str());
    }
  }
  window.destroy();
  // 7.
  if (copy_log.get_message_count() > 0) project::display_validation_tab(&copy_log, "File Copy/Move");
  return 0;
}

int project_view::add_auto_add_graphics(pv_entry_props_s* added, info_view_log* log_object) {
  if (project == nullptr || added == nullptr) return ERROR_PARAMETER;
  std::vector<char> base_buffer(2 * PDB_PATH_SIZE);
  project->get_base_path(base_buffer.data());
  const std::string base = base_buffer.data();
  const auto path_of = [&](const char* name) {
    return file::is_path_root(name) ? std::string(name) : base + name;
  };
  // 2.
  uint64_t total = 0;
  for (pv_entry_props_s* r = added; r->name[0] != 0; ++r)
    if (file_types::is_type_html(static_cast<uint32_t>(r->file_type))) total += static_cast<uint32_t>(r->size);
  progress window;
  const bool shown = total > ADD_SCAN_PROGRESS_LIMIT;
  if (shown) {
    if (project::app()->hwFrame != nullptr) win::SendMessageA(project::app()->hwFrame, 2570, 0, 0);
    window.set_flags(0x101);
    window.create("Scanning for Images", 0, nullptr, nullptr);
    window.create_now();
  }
  scan_progress_shown = shown;
  // 3.
  auto_wait_cursor wait;
  std::vector<pv_entry_props_s> graphics;
  graphics.reserve(10);
  const auto collected = [&](const std::string& value) {
    for (const pv_entry_props_s& g : graphics)
      if (value == g.name) return true;
    return false;
  };
  std::vector<std::string> graphic_paths;
  for (pv_entry_props_s* r = added; r->name[0] != 0; ++r) {
    if (!file_types::is_type_html(static_cast<uint32_t>(r->file_type))) continue;
    if (shown) window.set_message("%s", r->name);
    const std::string page = path_of(r->name);
    edit_access access;
    int status = 0;
    mapped_data* document = access.access_file(page.c_str(), &status, 16);
    if (document == nullptr) continue;
    html_file_scan scan;
    scan.set_scan_flags(HFS_COLLECT_OBJECTS);
    if (shown) scan.set_progress_display(&window, nullptr);
    int scanned = scan.set_mapped_data(document);
    if (scanned >= 0) scanned = scan.scan_section();
    if (scanned < 0) {
      scan.close(0);
      access.release_file();
      return scanned;
    }
    int found = 0;
    const cfs_name_s* objects = scan.object_get_array(&found);
    for (int k = 0; objects != nullptr && k < found; ++k) {
      const cfs_name_s& o = objects[k];
      if (o.name == nullptr || o.name[0] == 0) continue;
      const std::string value = o.name;
      bool take = o.element_token == ADD_ELEMENT_IMG || o.attribute_token == ADD_ATTRIBUTE_SRC ||
                  o.attribute_token == ADD_PROPERTY_BACKGROUND_IMAGE;
      if (!take && o.element_token == ADD_ELEMENT_A && o.attribute_token == ADD_ATTRIBUTE_HREF) {
        const std::string extension = value.size() >= 4 ? value.substr(value.size() - 4) : "";
        take = extension == ".gif" || extension == ".jpg";
      }
      if (!take || file::is_path_root(value.c_str()) || collected(value)) continue;
      pv_entry_props_s g{};
      add_copy_text(g.name, sizeof g.name, value);
      const std::string full = add_folder_of(page) + value;
      add_read_file_data(full, g.modified_text, &g.size);
      g.file_type = file_types::get_file_type_by_extension(value.c_str());
      add_copy_text(g.document_type, sizeof g.document_type, "GRAPHIC");
      add_copy_text(g.description, sizeof g.description, "Graphic");
      add_copy_members(&g, *r);
      add_copy_text(g.switches, sizeof g.switches, r->switches);
      graphics.push_back(g);
      graphic_paths.push_back(full);
    }
    scan.close(0);
    access.release_file();
  }
  // 4.
  for (size_t i = 0; i < graphics.size(); ++i) {
    pv_entry_props_s& g = graphics[i];
    if (project->find_entry(g.name) >= 0) continue;
    if (const int inserted = add_insert_record(project, g, -1); inserted < 0) return inserted;
    const int status = file::get_file_open_status(graphic_paths[i].c_str(), 0);
    if (status < 0 && (static_cast<uint32_t>(status) & 0xFFFF) != 32) {
      if (log_object != nullptr)
        log_object->add_printf(LOG_ERROR, "Cannot locate file \"%s\" (%s)", g.name, add_error_text(status).c_str());
    } else if (std::strpbrk(g.name, "/\\") != nullptr && log_object != nullptr) {
      log_object->add_printf(LOG_ERROR, "Image path not allowed for \"%s\"", g.name);
    }
  }
  if (shown) window.destroy();
  return 0;
}

int project_view::add_auto_add_graphics(const char* html_file, const char* image_list) {
  if (!project::edgar_filing_mode()) return 0;
  if (project == nullptr || html_file == nullptr) return ERROR_PARAMETER;
  std::vector<char> base_buffer(2 * PDB_PATH_SIZE);
  project->get_base_path(base_buffer.data());
  std::vector<char> relative(2 * PDB_PATH_SIZE);
  add_copy_text(relative.data(), relative.size(), html_file);
  file::make_path_relative(base_buffer.data(), relative.data());
  const int page = project->find_entry(relative.data());
  if (page < 0) return ERROR_EOD;
  const pdb_entry_s* html = project->entry(page);
  const std::string folder = add_folder_of(html_file);
  for (const std::string& name : add_split_list(image_list)) {
    pv_entry_props_s g{};
    add_copy_text(g.name, sizeof g.name, name);
    add_read_file_data(folder + name, g.modified_text, &g.size);
    g.file_type = file_types::get_file_type_by_extension(name.c_str());
    add_copy_text(g.document_type, sizeof g.document_type, "GRAPHIC");
    add_copy_text(g.description, sizeof g.description, "Graphic");
    add_set_members(&g, html->member_flags);
    std::snprintf(g.switches, sizeof g.switches, "%.255s", html->switches != nullptr ? html->switches : "");
    if (project->find_entry(g.name) >= 0) continue;
    if (const int inserted = add_insert_record(project, g, -1); inserted < 0) return inserted;
    html = project->entry(page);  // the table may have moved
  }
  return 0;
}

int project_view::add_files_display_summary(pv_entry_props_s* added, int count) {
  ::dialog summary;
  summary.hinstance = project_view_resources::instance();
  summary.mode = ::dialog::MODAL;
  pv_add_summary page(added, count);
  page.release = add_keep_page;
  summary.pages[0] = &page;
  summary.open();
  summary.pages[0] = nullptr;
  return 0;
}

int project_view::project_entry_add(char* name) {
  if (name == nullptr || name[0] == 0) return add_file(nullptr, nullptr);
  std::string list = name;
  list += '\0';
  list += '\0';
  return add_file(list.c_str(), nullptr);
}

int project_view::add_dropped_files(xStringPool* names, const char* source_folder) {
  std::string list;
  for (uint32_t at = 0; names != nullptr && static_cast<int>(at) < names->get_pool_size();) {
    const char* name = names->get_string_pointer(at);
    if (name == nullptr || name[0] == 0) break;
    list += name;
    list += '\0';
    at += static_cast<uint32_t>(std::strlen(name)) + 1;
  }
  list += '\0';
  return add_file(list.c_str(), source_folder);
}

int project_view::project_entry_add_window() {
  auto* manager = static_cast<edit_manager*>(project::app()->edit_manager);
  if (manager == nullptr) return ERROR_CONDITION;
  mapped_data* document = manager->get_active_mapped_data();
  if (document == nullptr) return ERROR_EOD;
  if ((document->file_type & 0xF000) == 0x7000) {
    mb::ok(project_view_resources::instance(), 2047);
    return ERROR_CANCEL;
  }
  return add_window(document);
}
