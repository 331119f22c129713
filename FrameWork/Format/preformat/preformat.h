// `preformat`: the tools of a text window for preformatted (print image)
// text: the text properties and their twenty reflow styles, paragraph reflow
// with rolling indents, alignment, leader fill and rule lines. One object
// lives with each text window; every command is one edit transaction.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "FrameWork/Format/preformat/p_format_prop.h"
#include "FrameWork/Support/core/string_pool.h"
#include "Platform/win_types.h"

class edit_data_exchange;
class mapped_data;
class progress;
namespace win {
struct POINT;
}

// The settings of one reflow, laid out like a style entry.
struct reflow_set_s {
  int32_t key;
  char description[16];
  int32_t first_indent;
  int32_t left_indent;
  int32_t right_margin;
  int32_t justify;
};

// Quick keys of the reflow styles.
constexpr int PF_KEY_CTRL_0 = 16070;
constexpr int PF_KEY_CTRL_9 = 16079;
constexpr int PF_KEY_ALT_0 = 16090;
constexpr int PF_KEY_ALT_9 = 16099;
// Relay codes PSEUDO_REFLOW_01 to _20.
constexpr int PF_RELAY_FIRST = 16551;
constexpr int PF_RELAY_LAST = 16570;

// Commands of the text window.
constexpr int PF_CMD_ALIGN_NUMBERS = 14302;
constexpr int PF_CMD_ALIGN_CENTER = 14303;
constexpr int PF_CMD_ALIGN_JUSTIFY = 14304;
constexpr int PF_CMD_ALIGN_LEFT = 14305;
constexpr int PF_CMD_ALIGN_RIGHT = 14306;
constexpr int PF_CMD_LEADER_FILL = 14341;
constexpr int PF_CMD_FILL_SETTINGS = 14343;
constexpr int PF_CMD_AS_INDENTED = 14352;
constexpr int PF_CMD_AS_FLUSH = 14353;
constexpr int PF_CMD_AS_HANGING = 14354;
constexpr int PF_CMD_AS_LEGAL = 14355;
constexpr int PF_CMD_CUSTOM_POPUP = 14356;
constexpr int PF_CMD_AS_SPECIFIED = 14357;
constexpr int PF_CMD_REMOVE_LINES = 14361;

// The widest right margin of the properties.
constexpr int PF_MARGIN_LIMIT = 2048;

// Roll patterns.
constexpr int PF_ROLL_INDENTED = 0;
constexpr int PF_ROLL_FLUSH = 1;
constexpr int PF_ROLL_HANGING = 2;
constexpr int PF_ROLL_LEGAL = 3;

// Rule types of insert_line.
constexpr int PF_RULE_ASK = 0;
constexpr int PF_RULE_FOOTNOTE_CUTOFF = 1;
constexpr int PF_RULE_PARAGRAPH_CUTOFF = 2;
constexpr int PF_RULE_SINGLE_FULL = 3;
constexpr int PF_RULE_DOUBLE_FULL = 4;
constexpr int PF_RULE_TEXT_UNDERLINE = 5;
constexpr int PF_RULE_WORDS_UNDERLINE = 6;
constexpr int PF_RULE_HEADING_UNDERLINE = 7;
constexpr int PF_RULE_SUBTOTAL = 8;
constexpr int PF_RULE_TOTAL = 9;

// The remove dialog's options, remembered for the process.
struct pf_remove_options_s {
  int32_t remove_all;
  int32_t remove_blank_lines;
  int32_t make_default;
};

class preformat {
 public:
  preformat();
  ~preformat();
  preformat(const preformat&) = delete;
  preformat& operator=(const preformat&) = delete;

  // ---- Properties ----
  // The application's defaults, which the format module keeps and saves.
  static p_format_prop_s& application_defaults();
  static int initialize_text_props(p_format_prop_s* props);
  int set_to_application_defaults();
  int set_preformatted_props(const p_format_prop_s* props);
  int get_preformatted_props(p_format_prop_s* props);
  static int get_key_description(int key, char* out, int size = 16);
  int preformatted_props_dialog(p_format_prop_s* props);

  // ---- Reflow ----
  int reflow_popup(const win::POINT* point);
  int reflow_custom_popup(const win::POINT* point);
  int reflow_custom(edit_data_exchange* exchange, int code);
  int reflow_roll(edit_data_exchange* exchange, int pattern);
  int reflow_linear(edit_data_exchange* exchange, xStringPool* pool, const reflow_set_s* settings, int first_line,
                    int end_line);

  // ---- Alignment ----
  int align_popup(const win::POINT* point);
  int quad(edit_data_exchange* exchange, int mode);
  int quad(edit_data_exchange* exchange, int mode, int line);

  // ---- Leader fill ----
  int fill_area(edit_data_exchange* exchange);
  int fill_props_dialog(p_format_prop_s* props);

  // ---- Rule lines ----
  int insert_line(edit_data_exchange* exchange, int type);
  int table_create_rules(char rule, std::string* out);
  int remove_lines(edit_data_exchange* exchange);
  // The process-wide remembered choices of the rule dialogs.
  static int& remembered_rule_type();
  static pf_remove_options_s& remembered_remove_options();

  // ---- State, in order ----
  uint32_t size_stamp;
  edit_data_exchange* exchange = nullptr;  // of the running tool, not owned
  mapped_data* document = nullptr;
  p_format_prop_s props;
  xStringPool word_pool;  // the words of the paragraph being reflowed
  struct paragraph_s {
    int32_t start_line;
    int32_t end_line;  // exclusive
    int32_t spare[2];
  };
  std::vector<paragraph_s> paragraphs;
  int32_t paragraph_count = 0;
  int32_t roll_level = 0;
  HWND roll_window = nullptr;
  int32_t roll_place[4] = {-1, -1, -1, -1};  // start column, start line, end column, end line
  int32_t roll_pattern = -1;

 private:
  int find_paragragh_end_points(int caret_line, int* first, int* end);
  int find_paragraghs();
  int load_paragragh_text(int first, int end);
  int reflow_buffer(const reflow_set_s* settings, xStringPool* pool);
  int run_reflow(edit_data_exchange* given, const reflow_set_s* settings, bool rolling);
  int align_line(int mode, int line);
  int fill_line(int line, int left, int right, bool block, const std::string& fill, bool* ended);
  int build_rule(int type, const std::string& caret_text, std::string* rule);
  // The dialogs of the rule tools: the chosen type, or the dialog's result;
  // 0 after OK with the options remembered.
  int ask_rule_type(bool blank_template);
  int ask_remove_options();
  bool is_blank(int line);
  int read_line(int line, std::string* text);
  int read_expanded(int line, std::string* text, int* native_length);
  int replace_line(int line, int native_length, const std::string& text);
  int tab_width() const;
  std::vector<char> line_buffer;
  std::vector<char> expand_buffer;
};
