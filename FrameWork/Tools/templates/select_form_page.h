// The template dialog's page: the usable templates of a list, with the title
// and description of the one chosen.
#pragma once
#include <string>
#include <vector>

#include "FrameWork/Support/ui/dialog_page.h"
#include "FrameWork/Tools/templates/file_template.h"

// The page "SelectForm01Dlg".
class select_form_page : public dialog_page {
 public:
  static constexpr int MAX_ENTRIES = 256;

  select_form_page(const char* list_name, const std::vector<file_template_s>* records);
  ~select_form_page() override;
  int load() override;
  int action() override;
  int validate() override;

  // The record chosen, or -1.
  int chosen = -1;

 private:
  void show_entry(int entry);

  std::string list_name, folder;
  const std::vector<file_template_s>* records;
  // List entry n + 1 is the record entries[n]; entry 0 is the prompt.
  std::vector<int> entries;
};
