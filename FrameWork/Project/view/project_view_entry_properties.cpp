// The entry property pages: "File" (name, status and the four texts, each
// an edit or a host's drop-down list), "Publish" (membership and switches)
// and "Upload" (the last upload), over one record that stands for a file
// being added, one entry, or several entries at once with "(mixed)" where
// their values differ.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/Frame/views/edit_manager.h"
#include "FrameWork/Project/database/pdb_class.h"
#include "FrameWork/Project/interface/project_interface.h"
#include "FrameWork/Project/interface/project_record.h"
#include "FrameWork/Project/view/project_view.h"
#include "FrameWork/Project/view/project_view_entry_props.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/date_format.h"
#include "FrameWork/Support/strings/xstring_byte_units.h"
#include "FrameWork/Support/ui/dialog.h"
#include "FrameWork/Support/ui/dialog_page.h"
#include "Platform/win/controls.h"
#include "Platform/win/message.h"

namespace {

constexpr int PROPS_TIME_FORMAT = 0x02000000;
// The command the Edit Status list posts itself once an item is chosen.
constexpr int PROPS_TRIM_STATUS = 0x7F15;
constexpr int PROPS_NAME_LIMIT = 4095;

bool props_is_mixed(const char* text) {
  if (text == nullptr) return false;
  const char* mixed = PV_PROPS_MIXED_TEXT;
  for (; *text && *mixed; ++text, ++mixed) {
    char c = *text;
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != *mixed) return false;
  }
  return *text == 0 && *mixed == 0;
}

const char* props_text(const char* text) { return text != nullptr ? text : ""; }

template <size_t N>
void props_copy(char (&out)[N], const char* text) {
  std::snprintf(out, N, "%s", props_text(text));
}

void props_time_text(const FILETIME& time, char* out) {
  out[0] = 0;
  if (time.dwLowDateTime != 0 || time.dwHighDateTime != 0) date::file_time_to_string(time, out, PROPS_TIME_FORMAT);
}

int32_t* props_member(pv_entry_props_s* r, int which) {
  int32_t* members[] = {&r->member_web,     &r->member_book,   &r->member_help,  &r->member_edgar,
                        &r->member_support, &r->member_user_a, &r->member_user_b};
  return members[which];
}
constexpr uint32_t PROPS_MEMBER_BITS[] = {PDB_MEMBER_WEB,     PDB_MEMBER_BOOK,   PDB_MEMBER_HELP, PDB_MEMBER_EDGAR,
                                          PDB_MEMBER_SUPPORT, PDB_MEMBER_USER_A, PDB_MEMBER_USER_B};

// The "File" page: the four fields are (label, edit, list) at 204 + 3k.
class pv_entry_a : public dialog_page {
 public:
  pv_entry_a(pv_ep_setup_s* setup, pv_entry_props_s* caller, pv_entry_props_s* work, int no_preprocess)
      : setup_(setup), caller_(caller), work_(work), no_preprocess_(no_preprocess) {
    module = project_view_resources::instance();
    std::snprintf(template_name, sizeof template_name, "%s", "EntryProperties01aDlg");
    if (setup_->dialog_template[0] != 0) {
      module = setup_->instance;
      std::snprintf(template_name, sizeof template_name, "%s", setup_->dialog_template);
    }
  }
  int load() override {
    if (!no_preprocess_ && setup_->preprocess != nullptr) {
      setup_->preprocess(caller_);
      *work_ = *caller_;
    }
    tc_set(201, work_->name);
    tc_set(203, work_->status_text);
    const char* values[] = {work_->document_type, work_->description, work_->comment, work_->edit_status};
    for (int k = 0; k < 4; ++k) {
      const pv_ep_field_s& field = setup_->fields[k];
      const int label = 204 + 3 * k, edit = label + 1, list = label + 2;
      if (field.label != nullptr) tc_set(label, field.label);
      if (has_list(k)) {
        ctrl_hide(edit);
        ctrl_show(list);
        load_list(k, list);
        cb_set_edit_text(list, values[k]);
      } else {
        ctrl_hide(list);
        ctrl_show(edit);
        tc_set(edit, values[k]);
      }
    }
    ctrl_focus(has_list(0) ? 206 : 205);
    if ((work_->flags & PV_PROPS_SEVERAL) == 0) ctrl_hide(216);
    return 0;
  }
  int action() override {
    if (project::edgar_filing_mode()) return 0;
    if (c_id == 215 && c_ac == win::CBN_SELCHANGE) {
      win::PostMessageA(hw_page, win::WM_COMMAND, PROPS_TRIM_STATUS, 0);
      return 0;
    }
    if (c_id == PROPS_TRIM_STATUS) {
      char text[256] = "";
      cb_get_edit_text(215, text, sizeof text);
      std::string status = text;
      if (!status.empty() && status[0] == '-') {
        status.clear();
      } else {
        const size_t bracket = status.find('(');
        if (bracket != std::string::npos) status.erase(bracket);
        while (!status.empty() && status.back() == ' ') status.pop_back();
        while (!status.empty() && status.front() == ' ') status.erase(0, 1);
      }
      cb_set_edit_text(215, status.c_str());
    }
    return 0;
  }
  int validate() override {
    struct field_s {
      const char* name;
      char* out;
      int size;
    } fields[] = {{"Type", work_->document_type, sizeof work_->document_type},
                  {"Description", work_->description, sizeof work_->description},
                  {"Comment", work_->comment, sizeof work_->comment},
                  {"Edit Status", work_->edit_status, sizeof work_->edit_status}};
    for (int k = 0; k < 4; ++k) {
      const int control = has_list(k) ? 206 + 3 * k : 205 + 3 * k;
      std::vector<char> text(static_cast<size_t>(fields[k].size));
      const int read = has_list(k) ? cb_get_field(control, fields[k].name, text.data(), fields[k].size, 0, nullptr)
                                   : tc_get_field(control, fields[k].name, text.data(), fields[k].size, 0, nullptr);
      if (read < 0) return control;
      if (setup_->fields[k].validate != nullptr && setup_->fields[k].validate(text.data()) < 0) {
        ctrl_focus(control);
        return control;
      }
      std::memcpy(fields[k].out, text.data(), static_cast<size_t>(fields[k].size));
    }
    work_->flags &= ~PV_PROPS_REPEAT;
    if ((work_->flags & PV_PROPS_SEVERAL) && bc_get(216)) work_->flags |= PV_PROPS_REPEAT;
    return 0;
  }

 private:
  // The Edit Status field falls back on the set-up's edit-status names.
  const char* list_text(int k) const {
    if (setup_->fields[k].list_text != nullptr) return setup_->fields[k].list_text;
    return k == 3 && setup_->fields[k].list_id == 0 ? setup_->replacement_list : nullptr;
  }
  int list_id(int k) const {
    if (setup_->fields[k].list_id != 0) return setup_->fields[k].list_id;
    return k == 3 && setup_->replacement_list == nullptr ? setup_->first_string_id : 0;
  }
  bool has_list(int k) const { return list_text(k) != nullptr || list_id(k) != 0; }
  void load_list(int k, int control) {
    if (const char* text = list_text(k)) {
      cb_load_list(control, text);
      return;
    }
    HINSTANCE from = setup_->instance != nullptr ? setup_->instance : project::instance();
    cb_load_list(from, control, list_id(k));
  }

  pv_ep_setup_s* setup_;
  pv_entry_props_s* caller_;
  pv_entry_props_s* work_;
  int no_preprocess_;
};

// The "Publish" page: seven three-state membership boxes and the switches.
class pv_entry_b : public dialog_page {
 public:
  pv_entry_b(pv_entry_props_s* caller, pv_entry_props_s* work) : caller_(caller), work_(work) {
    module = project_view_resources::instance();
    std::snprintf(template_name, sizeof template_name, "%s", "EntryProperties01bDlg");
  }
  int load() override {
    for (int k = 0; k < 7; ++k) bc_set(box_of(k), *props_member(work_, k));
    tc_set(209, work_->switches);
    return 0;
  }
  int action() override {
    if (c_id < 201 || c_id > 207 || c_ac != win::BN_CLICKED) return 0;
    const int k = member_of(c_id);
    const int state = bc_get(c_id);
    if (*props_member(caller_, k) == 2)
      bc_set(c_id, (state + 1) % 3);
    else
      bc_set(c_id, state == 1 ? 0 : 1);
    return 0;
  }
  int validate() override {
    for (int k = 0; k < 7; ++k) *props_member(work_, k) = bc_get(box_of(k));
    if (tc_get_field(209, "Switches", work_->switches, sizeof work_->switches, 0, nullptr) < 0) return 209;
    return 0;
  }

 private:
  // Web 201, Help 202, Book 203, Support 204, EDGAR 205, User A 206, User B 207.
  static int box_of(int member) {
    static const int boxes[] = {201, 203, 202, 205, 204, 206, 207};
    return boxes[member];
  }
  static int member_of(int box) {
    for (int k = 0; k < 7; ++k)
      if (box_of(k) == box) return k;
    return 0;
  }
  pv_entry_props_s* caller_;
  pv_entry_props_s* work_;
};

// The "Upload" page: what the primary server last received.
class pv_entry_c : public dialog_page {
 public:
  explicit pv_entry_c(pv_entry_props_s* work) : work_(work) {
    module = project_view_resources::instance();
    std::snprintf(template_name, sizeof template_name, "%s", "EntryProperties01cDlg");
  }
  int load() override {
    char size[64] = "";
    if (work_->upload_size == static_cast<uint64_t>(PV_PROPS_MIXED)) {
      std::snprintf(size, sizeof size, "%s", PV_PROPS_MIXED_TEXT);
    } else {
      xString::int_to_bytes(work_->upload_size, size, 0);
    }
    tc_set(201, size);
    tc_set(202, work_->upload_modified_text);
    tc_set(203, work_->server_time_text);
    return 0;
  }

 private:
  pv_entry_props_s* work_;
};

void props_keep_page(dialog_page*) {}

// Replaces a pooled text of an entry with a new one, blanking the old.
int props_replace_text(pdb_class* project, char** field, const char* text) {
  if (*field != nullptr) {
    if (std::strcmp(*field, text) == 0) return 0;
    project->release_pool_string(*field);
    *field = nullptr;
  }
  char* stored = nullptr;
  const int added = project->add_string_to_pool(text, -1, &stored);
  if (added < 0) return added;
  *field = stored;
  return 0;
}

}  // namespace

int project_view::setup_entry_properties(pv_ep_setup_s* setup) {
  entry_setup = setup;
  return 0;
}

int project_view::entry_properties(pv_entry_props_s* record, int no_preprocess) {
  if (record == nullptr) return ERROR_PARAMETER;
  // 1.
  pv_entry_props_s work = *record;
  // 2.
  static pv_ep_setup_s empty_setup{};
  pv_ep_setup_s* setup = entry_setup != nullptr ? entry_setup : project::entry_properties_setup();
  if (setup == nullptr) setup = &empty_setup;
  pv_entry_a page_a(setup, record, &work, no_preprocess);
  pv_entry_b page_b(record, &work);
  pv_entry_c page_c(&work);
  ::dialog sheet;
  sheet.hinstance = project_view_resources::instance();
  sheet.mode = ::dialog::PROPERTY_SHEET;
  std::snprintf(sheet.caption, sizeof sheet.caption, "%s", "Entry Properties");
  sheet.parent = project::app()->hwFrame;
  page_a.release = page_b.release = page_c.release = props_keep_page;
  sheet.pages[0] = &page_a;
  // 3.
  if (!project::edgar_filing_mode()) {
    sheet.pages[1] = &page_b;
    sheet.pages[2] = &page_c;
  }
  // 4.
  const int answer = sheet.open();
  for (dialog_page*& page : sheet.pages) page = nullptr;
  if (answer < 0) return answer;
  *record = work;
  return 0;
}

int project_view::entry_properties() {
  if (project == nullptr) return ERROR_CONDITION;
  // 1.
  if (const int refreshed = update_select_array(); refreshed < 0) return refreshed;
  if (selection.empty()) {
    mb::ok(project::instance(), 2021, "entry properties");
    return ERROR_CANCEL;
  }
  // 2.
  auto* manager = static_cast<edit_manager*>(project::app()->edit_manager);
  if (manager == nullptr) {
    mb::internal("project_view::entry_properties", 1, -1);
    return ERROR_CONDITION;
  }
  // 3.
  auto record = std::make_unique<pv_entry_props_s>();
  std::memset(record.get(), 0, sizeof *record);
  pv_entry_props_s& r = *record;
  std::string names;
  bool first_done = false;
  for (size_t i = 0; i < selection.size(); ++i) {
    const pv_xa_entry_s& row = selection[i];
    if ((row.flags & 1) != 0 || row.index < 0 || row.index >= project->entry_count()) continue;
    const pdb_entry_s* e = project->entry(row.index);
    if ((r.flags & PV_PROPS_NAMES_CUT) == 0) {
      std::string joined = names.empty() ? props_text(e->name) : names + ", " + props_text(e->name);
      if (joined.size() > PROPS_NAME_LIMIT) {
        joined.resize(4091);
        joined += "...";
        r.flags |= PV_PROPS_NAMES_CUT;
      }
      names = joined;
    }
    if (selection.size() == 1) {
      if (e->flags & PDB_FLAG_VIRTUAL) {
        props_copy(r.status_text, "Virtual File (no file)");
      } else {
        char path[PDB_PATH_SIZE] = "";
        project->get_qualified_filename(props_text(e->name), path);
        edit_manager::get_file_status(path, r.status_text);
      }
    } else if (i == 0) {
      props_copy(r.status_text, "...");
    }
    if (!first_done) {
      props_time_text(e->modified_time, r.modified_text);
      props_time_text(e->upload_time, r.upload_modified_text);
      props_time_text(e->server_time, r.server_time_text);
    } else {
      props_copy(r.modified_text, PV_PROPS_MIXED_TEXT);
      props_copy(r.upload_modified_text, PV_PROPS_MIXED_TEXT);
      props_copy(r.server_time_text, PV_PROPS_MIXED_TEXT);
    }
    if (i == 0) {
      r.size = static_cast<int32_t>(e->size);
      r.file_type = static_cast<int32_t>(e->file_type);
      r.entry_flags = static_cast<int32_t>(e->flags);
      props_copy(r.document_type, e->document_type);
      props_copy(r.description, e->description);
      props_copy(r.comment, e->comment);
      props_copy(r.edit_status, e->edit_status);
      for (int k = 0; k < 7; ++k) *props_member(&r, k) = (e->member_flags & PROPS_MEMBER_BITS[k]) ? 1 : 0;
      props_copy(r.switches, e->switches);
      r.upload_size = e->upload_size;
    } else {
      r.size = r.file_type = r.entry_flags = PV_PROPS_MIXED;
      const struct {
        char* mine;
        const char* theirs;
      } texts[] = {{r.document_type, e->document_type},
                   {r.description, e->description},
                   {r.comment, e->comment},
                   {r.edit_status, e->edit_status}};
      for (const auto& t : texts)
        if (std::strcmp(t.mine, props_text(t.theirs)) != 0) std::strcpy(t.mine, PV_PROPS_MIXED_TEXT);
      for (int k = 0; k < 7; ++k) {
        const int bit = (e->member_flags & PROPS_MEMBER_BITS[k]) ? 1 : 0;
        if (*props_member(&r, k) != bit) *props_member(&r, k) = 2;
      }
      r.upload_size = static_cast<uint64_t>(PV_PROPS_MIXED);
    }
    first_done = true;
  }
  props_copy(r.name, names.c_str());
  if (selection.size() > 1) r.flags |= PV_PROPS_SEVERAL;
  // 4.
  if (const int edited = entry_properties(&r, 0); edited < 0) return edited;
  // 5.
  const int64_t room = static_cast<int64_t>(std::strlen(r.document_type) + std::strlen(r.description) +
                                            std::strlen(r.comment) + std::strlen(r.edit_status) +
                                            std::strlen(r.switches) + 5) *
                       static_cast<int64_t>(selection.size());
  (void)room;  // the pool grows as each text is stored
  // 6.
  for (const pv_xa_entry_s& row : selection) {
    if ((row.flags & 1) != 0 || row.index < 0 || row.index >= project->entry_count()) continue;
    const struct {
      const char* value;
      int field;
    } texts[] = {{r.document_type, 0}, {r.description, 1}, {r.comment, 2}, {r.edit_status, 3}, {r.switches, 4}};
    for (const auto& t : texts) {
      if (props_is_mixed(t.value)) continue;
      pdb_entry_s* e = project->entry(row.index);
      char** fields[] = {&e->document_type, &e->description, &e->comment, &e->edit_status, &e->switches};
      if (const int stored = props_replace_text(project, fields[t.field], t.value); stored < 0) return stored;
    }
    pdb_entry_s* e = project->entry(row.index);
    for (int k = 0; k < 7; ++k) {
      const int value = *props_member(&r, k);
      if (value == 1) e->member_flags |= PROPS_MEMBER_BITS[k];
      if (value == 0) e->member_flags &= ~PROPS_MEMBER_BITS[k];
    }
  }
  // 7.
  ++project->change_counter;
  update_display_map();
  update_frame_status(0);
  return 0;
}

int project_view::entry_properties(int index) {
  if (project == nullptr) return ERROR_CONDITION;
  if (index < 0 || index >= project->entry_count()) return ERROR_EOD;
  auto record = std::make_unique<pv_entry_props_s>();
  std::memset(record.get(), 0, sizeof *record);
  pv_entry_props_s& r = *record;
  const pdb_entry_s* e = project->entry(index);
  props_copy(r.name, e->name);
  props_time_text(e->modified_time, r.modified_text);
  r.size = static_cast<int32_t>(e->size);
  r.file_type = static_cast<int32_t>(e->file_type);
  r.entry_flags = PV_PROPS_MIXED;
  props_copy(r.document_type, e->document_type);
  props_copy(r.description, e->description);
  props_copy(r.comment, e->comment);
  props_copy(r.edit_status, e->edit_status);
  for (int k = 0; k < 7; ++k) *props_member(&r, k) = (e->member_flags & PROPS_MEMBER_BITS[k]) ? 1 : 0;
  props_copy(r.switches, e->switches);
  r.upload_size = e->upload_size;
  props_time_text(e->upload_time, r.upload_modified_text);
  props_time_text(e->server_time, r.server_time_text);
  if (const int edited = entry_properties(&r, 0); edited < 0) return edited;
  pdb_entry_s* target = project->entry(index);
  const char* values[] = {r.document_type, r.description, r.comment, r.edit_status, r.switches};
  for (int k = 0; k < 5; ++k) {
    target = project->entry(index);
    char** now[] = {&target->document_type, &target->description, &target->comment, &target->edit_status,
                    &target->switches};
    if (const int stored = props_replace_text(project, now[k], values[k]); stored < 0) return stored;
  }
  target = project->entry(index);
  for (int k = 0; k < 7; ++k) {
    if (*props_member(&r, k) == 1)
      target->member_flags |= PROPS_MEMBER_BITS[k];
    else
      target->member_flags &= ~PROPS_MEMBER_BITS[k];
  }
  ++project->change_counter;
  update_display_map();
  update_frame_status(0);
  return 0;
}

int project_view::project_entry_properties(int value) {
  if (value != -1) return select_area();
  return entry_properties();
}
