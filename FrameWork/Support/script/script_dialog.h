// Dialog and image resources of scripts: the reading state of a resource
// definition, the control being parsed, and the tables of style terms,
// class names and keywords that dialog definitions are written with.
#pragma once
#include <cstdint>

#include "FrameWork/Support/script/script_preprocess.h"

// Message numbers of the dialog, image and resource-value readers' errors.
constexpr int SL_RES_M_OCTAL = 4115;
constexpr int SL_RES_M_HEX = 4116;
constexpr int SL_RES_M_ESCAPE = 4117;
constexpr int SL_RES_M_EXPECTED = 5001;
constexpr int SL_RES_M_TOO_LARGE = 5002;
constexpr int SL_RES_M_MISSING = 5003;
constexpr int SL_RES_M_UNKNOWN = 5004;
constexpr int SL_RES_M_EXTRA = 5005;
constexpr int SL_RES_M_SYNTAX = 5006;
constexpr int SL_RES_M_CONTEXT = 5008;
constexpr int SL_RES_M_OPERATOR = 5009;
constexpr int SL_RES_M_NOT_STRING = 5010;
constexpr int SL_RES_M_STRING_OVERFLOW = 5011;
constexpr int SL_RES_M_NOT_FOUND = 5012;
constexpr int SL_RES_M_DUPLICATE_NAME = 5013;
constexpr int SL_RES_M_NEGATIVE = 5015;
constexpr int SL_RES_M_RANGE = 5016;
constexpr int SL_RES_M_UNKNOWN_TERM = 5017;
constexpr int SL_RES_M_DUPLICATE_ID = 5018;
constexpr int SL_RES_M_CONFLICT = 5019;
constexpr int SL_RES_M_ACCESS = 5021;
constexpr int SL_RES_M_CONTENT = 5022;
constexpr int SL_RES_M_BEGIN = 5023;
constexpr int SL_RES_M_DUPLICATE = 5025;

// Contexts of style terms, as bits: the control styles (context 0 of the
// table) take bit 1 so that an allowed-context mask can name them.
constexpr uint32_t SL_DLG_CONTEXT_CONTROLS = 0x001;
constexpr uint32_t SL_DLG_CONTEXT_DIALOG = 0x100;   // DS_
constexpr uint32_t SL_DLG_CONTEXT_COMMAND = 0x200;  // IDOK ...
constexpr uint32_t SL_DLG_CONTEXT_WINDOW = 0x400;   // WS_
constexpr uint32_t SL_DLG_CONTEXT_EXTENDED = 0x800; // WS_EX_, TCS_EX_
constexpr uint32_t SL_DLG_CONTEXT_ANY = 0xF01;

// Flags of the value readers: a "," comes first; a minus sign is allowed.
constexpr uint32_t SL_DLG_COMMA = 0x10000;
constexpr uint32_t SL_DLG_MINUS = 0x20000;

// Text field sizes in bytes; the text between the quotes must be shorter
// than half of it.
constexpr int SL_DLG_TEXT_SIZE = 1024;
constexpr int SL_DLG_CLASS_SIZE = 128;
constexpr int SL_DLG_FACE_SIZE = 64;

// Image definitions: a file name and the bytes of one data line.
constexpr int SL_IMAGE_NAME_SIZE = 4096;
constexpr int SL_IMAGE_LINE_BYTES = 4096;

// Source-map mark of the lines that hold an in-script image's data; the
// aggregate writer leaves them out and dumps the stored bytes instead.
constexpr uint32_t SEP_RESOURCE_DATA = 0x00000800;

// The tables hold their texts in the rows, so that they need no relocation
// when the program is loaded; a longer text stops the build.
struct sl_dlg_term_s {
  char name[32];
  uint32_t value;
  uint32_t mask;
  uint32_t context;  // one SL_DLG_CONTEXT_ bit
};

struct sl_dlg_name_s {
  char name[24];
  char class_name[24];
};

// A control keyword: its window class (empty: named in the statement),
// initial style and whether a text comes before the id.
struct sl_dlg_kind_s {
  char keyword[16];
  char class_name[16];
  uint32_t style;
  bool has_text;
};

extern const sl_dlg_term_s sl_dlg_terms[];
extern const int sl_dlg_term_count;
extern const sl_dlg_name_s sl_dlg_class_constants[];
extern const int sl_dlg_class_constant_count;
extern const sl_dlg_name_s sl_dlg_class_aliases[];
extern const int sl_dlg_class_alias_count;
extern const sl_dlg_kind_s sl_dlg_kinds[];
extern const int sl_dlg_kind_count;
constexpr int SL_DLG_KEYWORD_SIZE = 16;
extern const char sl_dlg_keywords[][SL_DLG_KEYWORD_SIZE];
extern const int sl_dlg_keyword_count;

// The control being parsed, in the order of the dialog item template.
struct sl_dlg_control_s {
  uint32_t style = 0;
  uint32_t ex_style = 0;
  uint16_t x = 0, y = 0, cx = 0, cy = 0;
  uint16_t id = 0;
};

// The lines of one resource definition: the header's statement and file,
// the statement read last and the scanner over its text.
struct sl_resource_reader_s {
  int header = 0;
  int file = 0;
  int statement = 0;
  sl_resource_scan_s scan;
};

// The script dialogs' events, in the order of a page's links: the event
// function of a page is its prefix followed by one of these names.
constexpr int SL_DIALOG_EVENT_COUNT = 29;
enum sl_dialog_event : int {
  SL_EVENT_LOAD, SL_EVENT_DESTROY, SL_EVENT_NEXT_PAGE, SL_EVENT_PREVIOUS_PAGE, SL_EVENT_CAN_FINISH,
  SL_EVENT_ALLOW_NEXT, SL_EVENT_TOOLS_BUTTON, SL_EVENT_BUTTON_A, SL_EVENT_BUTTON_B, SL_EVENT_OK, SL_EVENT_CANCEL,
  SL_EVENT_HELP, SL_EVENT_ACTION, SL_EVENT_NOTIFY, SL_EVENT_VALIDATE, SL_EVENT_WRAP_UP, SL_EVENT_ENTER_PAGE,
  SL_EVENT_EXIT_PAGE, SL_EVENT_FINISH, SL_EVENT_CTLCOLORDLG, SL_EVENT_PAINT, SL_EVENT_CONTROL_MEASURE,
  SL_EVENT_DRAW_CONTROL, SL_EVENT_TIMER, SL_EVENT_PRE_MESSAGE, SL_EVENT_SIZE_CHANGING, SL_EVENT_SIZE_CHANGED,
  SL_EVENT_THEME_CHANGED, SL_EVENT_CLIPBOARD_CHANGE
};

class script;

// The link record of one script dialog page: whose functions are called, at
// which call depth, and the entry of each event's function (0: none).
struct sl_dialog_s {
  script* owner;
  uint32_t call_depth;
  int32_t links[SL_DIALOG_EVENT_COUNT];
};
