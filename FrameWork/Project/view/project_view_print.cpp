// Printing the project's files from the project view: the print options
// with the project's range choices, the list of the chosen entries and one
// job over all of them.
#include <cstdio>
#include <vector>

#include "FrameWork/Print/print/print.h"
#include "FrameWork/Print/print/print_records.h"
#include "FrameWork/Print/proof/print_query.h"
#include "FrameWork/Project/database/pdb_class.h"
#include "FrameWork/Project/filelist/pfl_class.h"
#include "FrameWork/Project/interface/project_interface.h"
#include "FrameWork/Project/interface/project_record.h"
#include "FrameWork/Project/view/project_view.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/progress.h"

namespace {

// With entries selected the second range choice, "Selected Files", is
// offered; without, it is shown disabled.
constexpr uint32_t PV_PRINT_QUERY_SELECTED = 527;
constexpr uint32_t PV_PRINT_QUERY_WHOLE = 1551;
// Beyond this many files the user is warned of the module's memory.
constexpr int PV_PRINT_LARGE_LIST = 400;

// The progress window of one job, attached to the print object while the
// job runs.
class pv_print_progress {
 public:
  explicit pv_print_progress(print* printer) : printer_(printer) {
    window_.set_flags(progress::PF_COMPACT);
    printer_->progress_window = &window_;
  }
  ~pv_print_progress() {
    printer_->progress_window = nullptr;
    window_.destroy();
  }
  pv_print_progress(const pv_print_progress&) = delete;
  pv_print_progress& operator=(const pv_print_progress&) = delete;

 private:
  print* printer_;
  progress window_;
};

}  // namespace

int project_view::file_print() {
  // 1.
  auto* printer = static_cast<print*>(project::app()->print);
  if (printer == nullptr) {
    mb::internal("project_view::file_print", 1, -1);
    return ERROR_CONDITION;
  }
  if (project == nullptr) return ERROR_CONDITION;
  if (const int refreshed = update_select_array(); refreshed < 0) return refreshed;
  const int count = project->entry_count();
  bool any_selected = false;
  for (const pv_xa_entry_s& row : selection)
    if (row.index >= 0 && row.index < count) any_selected = true;
  // 2.
  query_options_s request{};
  request.flags = any_selected ? PV_PRINT_QUERY_SELECTED : PV_PRINT_QUERY_WHOLE;
  request.range_caption = "File Range";
  request.all_caption = "Complete Project";
  request.current_caption = "Selected Files";
  if (const int asked = printer->query_options(&request, project::app()->fnProject); asked < 0) return asked;
  // 3.
  pfl_class files;
  files.set_no_open_test_flag();
  int listed = 0;
  if (any_selected && print::po.range_mode == PO_RANGE_CURRENT) {
    std::vector<pv_xa_entry_s> rows;
    for (const pv_xa_entry_s& row : selection)
      if (row.index >= 0 && row.index < count) rows.push_back(row);
    listed = files.create_list(rows.data(), static_cast<int>(rows.size()));
  } else {
    listed = files.create_list();
  }
  if (listed < 0) {
    files.close_all_handles();
    return listed;
  }
  // 4.
  const int total = files.entry_count();
  if (total == 0) {
    mb::ok(project::instance(), 2096);
    return ERROR_CANCEL;
  }
  if (total > PV_PRINT_LARGE_LIST && mb::ok_cancel(project::instance(), 2097) != mb::IDOK) {
    files.close_all_handles();
    return ERROR_CANCEL;
  }
  // 5.
  // An empty name ends the list, so entries without a path are left out.
  std::vector<print_list_s> list(static_cast<size_t>(total) + 1);
  size_t filled = 0;
  for (int at = 0; at < total; ++at) {
    const pfl_entry_s& entry = files.entries[at];
    if (entry.path == nullptr || entry.path[0] == 0) continue;
    std::snprintf(list[filled].file_name, sizeof list[filled].file_name, "%s", entry.path);
    list[filled].file_type = static_cast<int32_t>(entry.file_type);
    ++filled;
  }
  int printed = 0;
  {
    pv_print_progress window(printer);
    printed = printer->print_file_list(list.data(), nullptr);
  }
  files.close_all_handles();
  return printed;
}
