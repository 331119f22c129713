// The task editor's pages: "Task" and "Timeline" of the editor's property
// sheet, which rebuild the record's text area on OK, and the read-only
// notice of a function blocked by a task.
#pragma once
#include <cstdint>

#include "FrameWork/Collaboration/core/collaboration.h"
#include "FrameWork/Dialog/controls/time_combo_dlg.h"
#include "FrameWork/Support/ui/dialog_page.h"

class cm_task_page_a : public dialog_page {
 public:
  cm_task_page_a(cm_c_task_s* task, xStringPool* pool, int32_t* shared, int32_t* timeline_loaded,
                 cm_data_store_s* stores);
  int load() override;
  int action() override;
  int validate() override;

  cm_c_task_s* task;
  xStringPool* pool;
  int32_t* shared;
  int32_t* timeline_loaded;
  int32_t block_allowed;
  cm_data_store_s* stores;

 private:
  void load_categories();
};

class cm_task_page_b : public time_combo_dlg {
 public:
  cm_task_page_b(cm_c_task_s* task, xStringPool* pool, int32_t* shared, int32_t* timeline_loaded);
  int load() override;
  int action() override;
  int validate() override;

  cm_c_task_s* task;
  xStringPool* pool;
  int32_t* shared;
  int32_t* timeline_loaded;
};

class cm_task_page_d : public dialog_page {
 public:
  explicit cm_task_page_d(const cm_c_task_s* task) : task(task) {}
  int load() override;

  const cm_c_task_s* task;
};
