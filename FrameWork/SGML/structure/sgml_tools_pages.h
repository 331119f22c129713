// The option pages of the HTML code tools: `st_tidy_query_page` on
// "HTMLTidy01Dlg" over the tidy's HTC_ word, `st_xhtml_query_page` on
// "HTMLtoXHTML01Dlg" over the XHTML conversion's HTX_ word. Each loads its
// check boxes from the word, keeps them consistent while the user clicks,
// and on OK rebuilds the word from them; an error report chosen without the
// log keeps the page open with message 1116.
#pragma once
#include <cstdint>

#include "FrameWork/Support/ui/dialog_page.h"

class st_tidy_query_page : public dialog_page {
 public:
  explicit st_tidy_query_page(uint32_t* options);
  int load() override;
  int action() override;
  int validate() override;

 private:
  void apply_enable_rule();
  uint32_t* options_;
};

class st_xhtml_query_page : public dialog_page {
 public:
  explicit st_xhtml_query_page(uint32_t* options);
  int load() override;
  int action() override;
  int validate() override;

 private:
  uint32_t* options_;
};
