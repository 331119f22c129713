// The three dialogs that edit one META entry of the Meta Data page: New Meta
// Item, General Meta Entry and Meta Search Keywords. Each fills a
// `meta_item_s`; the Meta Data page copies the record into its head map.
#pragma once
#include <cstdint>

#include "FrameWork/Format/head/meta_keywords.h"
#include "FrameWork/Support/ui/dialog_page.h"

// The record the dialogs fill: five texts (an absent value is an empty
// text) and the area that holds the texts the dialog wrote.
struct meta_item_s {
  const char* http_equiv;
  const char* name;
  const char* property;
  const char* content;
  const char* scheme;
  char text[META_CONTENT_SIZE];
  int used;  // bytes of `text` in use

  meta_item_s() { clear(); }
  // All five fields the empty text again.
  void clear();
  // `value` copied into the text area and `*field` pointed at it; false
  // (the field left empty) when the area is full.
  bool store(const char** field, const char* value);
};

// Messages of the New Meta Item dialog.
constexpr int MSG_META_ONE_KEYWORD = 3531;
constexpr int MSG_META_ONE_KEYWORD_EDGAR = 3532;
constexpr int MSG_META_NO_VALUE = 3533;
constexpr int MSG_META_NO_VALUE_EDGAR = 3534;
// The help text of a keyword the table does not know.
constexpr int META_HELP_UNKNOWN = 3700;
// The Tools popup of the keyword list and its functions.
constexpr char META_KEYWORD_TOOLS_MENU[] = "MetaKeywordTools";
constexpr int DOCUMENT_META_TOOLS_CASE = 10714;
constexpr int DOCUMENT_META_TOOLS_CLEAR = 10715;
constexpr int DOCUMENT_META_TOOLS_DUPLICATES = 10716;
constexpr int DOCUMENT_META_TOOLS_SORT = 10718;

// New Meta Item ("Meta01aDlg", "Meta01bDlg" in EDGAR mode).
class doc_props_page_b1 : public dialog_page {
 public:
  explicit doc_props_page_b1(meta_item_s* record);
  ~doc_props_page_b1() override;
  int load() override;
  int action() override;
  int validate() override;

  meta_item_s* item;

 private:
  void refresh();
};

// General Meta Entry ("Meta02Dlg").
class doc_props_page_b2 : public dialog_page {
 public:
  doc_props_page_b2(meta_item_s* record, int help_text, int keyword_list, int content_list, int keyword_kind);
  ~doc_props_page_b2() override;
  int load() override;
  int validate() override;

  meta_item_s* item;
  int help_id;
  int keyword_list_id;
  int content_list_id;
  int kind;
};

// Meta Search Keywords ("Meta03Dlg").
class doc_props_page_b3 : public dialog_page {
 public:
  explicit doc_props_page_b3(meta_item_s* record);
  ~doc_props_page_b3() override;
  int load() override;
  int action() override;
  int validate() override;
  // One function of the Tools popup applied (DOCUMENT_META_TOOLS_...);
  // afterwards nothing is selected and the edit is empty.
  int apply_tool(int function);

  meta_item_s* item;
  int selected = -1;
  // The items as the list shows them (the list box mirrors it).
  meta_keyword_list keywords;
  // The tools' case rotation and sort direction: the process-wide ones
  // unless a caller lends its own.
  meta_keyword_tools_s* tools;

 private:
  void refresh();
  void show_list();
  void show_selected();
  int checked_edit_text(char* text, int size);
  int tools_popup();
};

// The three dialogs shown modally over `item`; the dialog's result (1 OK,
// negative when cancelled).
int show_new_meta_item(meta_item_s* item);
int show_general_meta_entry(meta_item_s* item, const char* caption, int help_text, int kind);
int show_meta_keywords(meta_item_s* item);
