// rtf_support: the RTF token reader and table store that the RTF converters
// share. It splits the input into tokens (braces, control words with their
// parameters, control symbols, text and spaces), maps control words to codes
// through one process-wide map, and parses the font table, the colour table,
// the stylesheet and the document information.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "FrameWork/Support/strings/token_table.h"

class iStream;

// Token kinds.
constexpr int RTF_TOKEN_NONE = 0;
constexpr int RTF_TOKEN_TEXT = 1;
constexpr int RTF_TOKEN_SPACE = 2;
constexpr int RTF_TOKEN_CONTROL = 3;
constexpr int RTF_TOKEN_GROUP_OPEN = 4;
constexpr int RTF_TOKEN_GROUP_CLOSE = 5;

// Token flags.
constexpr uint32_t RTF_TF_MALFORMED_CONTROL = 0x1;
constexpr uint32_t RTF_TF_UNKNOWN_WORD = 0x2;
constexpr uint32_t RTF_TF_MALFORMED_PARAMETER = 0x4;
constexpr uint32_t RTF_TF_DELIMITER_CONSUMED = 0x10000;

constexpr int32_t RTF_NO_PARAMETER = INT32_MIN;
constexpr int RTF_TOKEN_TEXT_SIZE = 1024;
constexpr int RTF_WORD_LETTER_LIMIT = 48;
constexpr int RTF_PARAMETER_DIGIT_LIMIT = 31;

// Group of a code (bits 16 to 23).
constexpr int rtf_code_group(uint32_t code) { return static_cast<int>((code >> 16) & 0xFF); }

// Control symbols: fixed codes, above every word of their group.
constexpr uint32_t RTF_SYM_HEX_CHAR = 0x00040101u;
constexpr uint32_t RTF_SYM_OPTIONAL_HYPHEN = 0x00040102u;
constexpr uint32_t RTF_SYM_SUBENTRY = 0x00040103u;
constexpr uint32_t RTF_SYM_BACKSLASH = 0x00040104u;
constexpr uint32_t RTF_SYM_NB_HYPHEN = 0x00040105u;
constexpr uint32_t RTF_SYM_OPEN_BRACE = 0x00040106u;
constexpr uint32_t RTF_SYM_CLOSE_BRACE = 0x00040107u;
constexpr uint32_t RTF_SYM_FORMULA = 0x00040108u;
constexpr uint32_t RTF_SYM_NB_SPACE = 0x00040109u;
constexpr uint32_t RTF_SYM_DESTINATION = 0x000D0101u;

// Answers of split_control_word.
constexpr int RTF_SPLIT_WORD = 5001;
constexpr int RTF_SPLIT_GRAVE = 5002;

struct rtf_font_s {
  int32_t number;
  int32_t family;
  int32_t charset;
  char name[256];
  uint32_t flags;  // bit 0: \fttruetype
};

struct rtf_color_s {
  uint32_t color;  // 0x00BBGGRR
  int32_t standard_index;
  uint32_t flags;
};

struct rtf_style_s {
  char name[256];
  int32_t number;
  int32_t first_indent;
  int32_t left_indent;
  int32_t right_indent;
  int32_t space_before;
  int32_t space_after;
  int32_t scheme;
};

// Slots of the document information, in record order.
enum rtf_doc_info_slot {
  RDI_AUTHOR,
  RDI_COMMENT,
  RDI_DOC_COMMENT,
  RDI_CATEGORY,
  RDI_COMPANY,
  RDI_KEYWORDS,
  RDI_HLINK_BASE,
  RDI_MANAGER,
  RDI_OPERATOR,
  RDI_SUBJECT,
  RDI_TITLE,
  RDI_BACKUP_TIME,
  RDI_CREATION_TIME,
  RDI_PRINT_TIME,
  RDI_REVISION_TIME,
  RDI_CHARACTERS,
  RDI_WORDS,
  RDI_RESERVED,
  RDI_PAGES,
  RDI_SLOT_COUNT
};

constexpr int RTF_DOC_INFO_AREA = 1024;

// The document information: each slot the offset of its string in the area
// (0, the "--" placeholder, when the item was not given).
struct rtf_doc_info_s {
  int32_t slots[RDI_SLOT_COUNT];
  char area[RTF_DOC_INFO_AREA];
  // The string of a slot, or null when the slot is empty.
  const char* text(int slot) const;
};

class rtf_support {
 public:
  // The word list sorted when the program is compiled, and its length.
  static const gtm::sorted_image_s& control_word_image();
  static const int control_word_count;

  rtf_support();
  ~rtf_support();
  rtf_support(const rtf_support&) = delete;
  rtf_support& operator=(const rtf_support&) = delete;

  // Binds the reader to its input and the shared map.
  int create(iStream* input);
  int load_control_words();
  // The code of a word as the map holds it ("\par", "\b"; no backslash for
  // field-instruction keywords), 0 when unknown.
  static uint32_t code_of(const char* word);
  // The shared map, built on first use.
  static gtm* control_word_map();

  int get_token();
  int inject_text(const char* text, int length = -1);
  int skip_group();
  int split_control_word();
  int font_table_processor();
  int color_table_processor();
  int style_table_processor();
  int find_font(int number) const;
  int info_processor(rtf_doc_info_s* info);
  // Whether the current token came from injected input.
  bool token_injected() const { return injected_token; }
  // The input position of the current token's first character.
  int token_position() const { return token_start; }

  // The current token.
  int kind = RTF_TOKEN_NONE;
  uint32_t flags = 0;
  char text[RTF_TOKEN_TEXT_SIZE + 1] = {};
  int length = 0;
  uint32_t code = 0;
  int32_t parameter = RTF_NO_PARAMETER;

  std::vector<rtf_font_s> fonts;
  std::vector<rtf_color_s> colors;
  std::vector<rtf_style_s> styles;

 private:
  int read_char(char* c);
  void push_back();
  void append(char c) {
    if (length < RTF_TOKEN_TEXT_SIZE) text[length++] = c;
    text[length] = 0;
  }
  int read_control();

  iStream* input = nullptr;
  gtm* map = nullptr;
  std::string injected;
  size_t injected_position = 0;
  // Where the last character came from, for a push back.
  bool last_from_injected = false;
  int last_position = 0;
  bool injected_token = false;
  int token_start = 0;
};
