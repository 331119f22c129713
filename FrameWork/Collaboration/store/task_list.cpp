// The task list handed out as the named datum "TaskList": one HTML table of
// the enterprise, user and project tasks, two rows of the built-in row
// template per task.
#include <vector>

#include "FrameWork/Collaboration/core/collaboration.h"
#include "FrameWork/SGML/html/html_writer.h"

namespace {

constexpr int ROW_BUFFER_SIZE = 128 * 1024;

// The part of writing that can fail, so that the object is always dropped.
int write_table(collaboration* object, html_code* writer) {
  if (const int r = writer->table_open(0, 0, 0); r < 0) return r;
  int written = 0;
  std::vector<char> row(ROW_BUFFER_SIZE);
  for (int location = CM_LOCATION_GLOBAL; location <= CM_LOCATION_PROJECT_ENTRY; ++location) {
    for (const cm_c_task_s& task : object->data_store(location)->tasks) {
      if (task.task_id[0] == 0) continue;
      row[0] = 0;
      collaboration::task_data_to_html(&task, row.data(), nullptr);
      if (const int r = writer->write_string(row.data()); r < 0) return r;
      ++written;
    }
  }
  if (written == 0) {
    if (const int r = writer->table_row_open(0, nullptr, 0, 0, 0, 0); r < 0) return r;
    if (const int r = writer->table_cell_write("(No Entries)", 0, 0, 0); r < 0) return r;
    if (const int r = writer->table_row_close(); r < 0) return r;
  }
  return writer->table_close();
}

}  // namespace

int collaboration::get_task_list_as_html(xStringPool* pool, const char*) {
  // The request's keys (Columns, Size, Mask, Class) change nothing here.
  auto object = std::make_unique<collaboration>();
  object->data_store_open(CM_LOCATION_GLOBAL, 0);
  object->data_store_open(CM_LOCATION_USER, 0);
  if (is_project_open()) object->data_store_open(CM_LOCATION_PROJECT, 0);
  html_code writer;
  if (const int r = writer.default_html_setup(pool); r < 0) return r;
  html_code::set_bottom_border(&writer.cell_style, 1, "black", 0);
  const int result = write_table(object.get(), &writer);
  return result < 0 ? result : 0;
}
