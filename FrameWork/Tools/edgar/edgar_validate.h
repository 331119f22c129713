// edgar_validate: whether a file may go to the SEC's EDGAR system as an
// ASCII document (its characters, line lengths, EDGAR ASCII tags and the
// NAME, CIK and CCC values), a PDF (encryption, active content, text) or an
// image (camera orientation), with the findings written to an information
// log.
#pragma once
#include <cstdint>

class info_view_log;
class progress;

// The state of one check.
struct ev_control_s {
  uint32_t reserved;
  char field_name[128];  // "Name", "CIK" or "CCC"
  char value[512];       // the value checked (a CIK is zero-padded in place)
  char message[512];     // left by a value check for its caller
  uint32_t severity;     // 1 warning; else error
  uint32_t position;     // 0-based character of the finding
  uint32_t line;         // 0-based line of the finding
  int32_t errors;
  int32_t warnings;
  info_view_log* log;
  const char* document_name;
  uint64_t document_owner;
};

class edgar_validate {
 public:
  // Mode 0: the source is a file name; mode 1: a mapped_data document;
  // modes 2 and 3 do nothing. A null log makes the check's own log, shown
  // as a tab "ASCII Errors %d".
  static int validate_text(int mode, void* source, info_view_log* log, progress* report, uint32_t flags);
  // The PDF check (modes as validate_text; flag 0x40000000 asks for text)
  // and the image check (mode 0 only): tabs "EDGAR PDF Errors %d" and
  // "EDGAR IMG Errors %d" for an own log.
  static int validate_pdf(int mode, void* source, info_view_log* log, progress* report, uint32_t flags);
  static int validate_img(int mode, void* source, info_view_log* log, progress* report, uint32_t flags);
  static int validate_pdf_pages(void* pointer);
  static int is_valid_edgar_char(int character);
  static int is_valid_edgar_tag(const char* text);
  static int validate_module_name(ev_control_s* control);
  static int validate_ccc(ev_control_s* control);
  static int validate_cik(ev_control_s* control);
  static int validate_characters(ev_control_s* control);
  // One finding from the library's string table (with its arguments) or a
  // ready text, with the control's severity, position and line.
  static int write(int id, ev_control_s* control, ...);
  static int write(const char* text, ev_control_s* control);
  // The string-table text of a message id, or null.
  static const char* message_text(int id);
  // How an own log is shown as a tab: the information pane, which takes
  // its messages; replaced in tests.
  static int (*display)(info_view_log* log, const char* tab_name);
  static int show_in_pane(info_view_log* log, const char* tab_name);
  // The 16 x 16 tab icon "EV_TAB_ICON" of an own log, loaded once per
  // process; ERROR_CONDITION when it cannot be loaded.
  static int load_tab_icon(intptr_t* icon);
  // The reason of message 1001 (REASON_...).
  static const char* reason_text(int reason);
  enum { REASON_NAME_START, REASON_NAME_CHARACTERS, REASON_CCC_LENGTH, REASON_CCC_CONTENT, REASON_CIK_LENGTH,
         REASON_CIK_DIGITS };
};
