// The six document property pages a host may assemble into a document
// property sheet: Resources, Meta Data, Links, Background, Style and Web.
// Each has a static `create_page` and the shared `delete_page`; the Meta
// Data page is the one the head tool shows.
#pragma once
#include <memory>
#include <string>

#include "FrameWork/Support/ui/dialog_page.h"

class html_file_scan;
class html_header;
class mapped_data;

// The deleting routine every page stores as its release function: deletes
// the page, ignores a null one; always 0.
int doc_props_delete_page(dialog_page* page);

// Resources ("DocProps01aDlg"): what the document refers to.
class doc_props_page_a : public dialog_page {
 public:
  static doc_props_page_a* create_page(const char* file_name, mapped_data* document);
  static int delete_page(dialog_page* page) { return doc_props_delete_page(page); }
  ~doc_props_page_a() override;
  int load() override;
  int action() override;

  int load_list();
  int set_url_heading();
  int set_class_heading();
  int set_namespace_heading();

  std::string file_name;
  mapped_data* document;
  std::unique_ptr<mapped_data> own_document;
  std::unique_ptr<html_file_scan> scan;

 private:
  doc_props_page_a(const char* name, mapped_data* given);
};

// Meta Data ("DocProps01bDlg"): the META entries of the head in a grid.
class doc_props_page_b : public dialog_page {
 public:
  static doc_props_page_b* create_page(const char* file_name, mapped_data* document);
  static int delete_page(dialog_page* page) { return doc_props_delete_page(page); }
  ~doc_props_page_b() override;
  int load() override;
  int action() override;
  int validate() override;

  // The row text of an entry: the keywords, a tab, the values.
  int load_create_row(int index, std::string* out);
  int set_state();
  int new_entry();
  int edit_entry();

  mapped_data* document;
  std::unique_ptr<html_header> header;

 private:
  explicit doc_props_page_b(mapped_data* given);
  int copy_item_into(int index, const struct meta_item_s& item);
  int selected_entry(int* row);
};

// Links, Background, Style and Web: their templates, and the Links page's
// "Not complete" answers.
class doc_props_page_c : public dialog_page {
 public:
  static doc_props_page_c* create_page(const char* file_name, mapped_data* document);
  static int delete_page(dialog_page* page) { return doc_props_delete_page(page); }
  ~doc_props_page_c() override;
  int action() override;
  int set_state() { return 0; }
  mapped_data* document;
  html_header* header = nullptr;

 private:
  explicit doc_props_page_c(mapped_data* given);
};

class doc_props_page_d : public dialog_page {
 public:
  static doc_props_page_d* create_page(const char* file_name, mapped_data* document);
  static int delete_page(dialog_page* page) { return doc_props_delete_page(page); }
  ~doc_props_page_d() override;
  int set_state() { return 0; }
  mapped_data* document;
  html_header* header = nullptr;

 private:
  explicit doc_props_page_d(mapped_data* given);
};

class doc_props_page_e : public dialog_page {
 public:
  static doc_props_page_e* create_page(const char* file_name, mapped_data* document);
  static int delete_page(dialog_page* page) { return doc_props_delete_page(page); }
  ~doc_props_page_e() override;
  int set_state() { return 0; }
  mapped_data* document;
  html_header* header = nullptr;

 private:
  explicit doc_props_page_e(mapped_data* given);
};

class doc_props_page_f : public dialog_page {
 public:
  static doc_props_page_f* create_page(const char* file_name, mapped_data* document);
  static int delete_page(dialog_page* page) { return doc_props_delete_page(page); }
  ~doc_props_page_f() override;
  int set_state() { return 0; }
  mapped_data* document;
  html_header* header = nullptr;

 private:
  explicit doc_props_page_f(mapped_data* given);
};
