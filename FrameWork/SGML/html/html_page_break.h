// `html_page_break`: the page breaks of an HTML document. A break is written
// as a comment-coded Page field around the footer of the page that ends and
// the header of the page that begins. This holds the break record and the
// writing of its field text; finding, reading and renumbering breaks build
// on the same object.
#pragma once
#include <cstdint>
#include <string>

class sgml_access;
class sgml_element;

// One border of a header or footer style.
struct hpb_border_s {
  char color[64];  // a colour name or "#RRGGBB"; empty: none
  uint32_t style;  // border-style keyword word; 0 or -1: none given
  uint32_t width;
};

// The text style of a header or footer block or of one of its cells.
struct hpb_style_s {
  char font_family[128];
  uint32_t font_size;  // -1: default
  int32_t bold;
  int32_t italic;
  uint32_t padding_top, padding_right, padding_bottom, padding_left;
  hpb_border_s borders[4];  // top, right, bottom, left
  char background_color[64];
};

// Layout codes of a header or footer.
constexpr int HPB_FORMAT_CENTER = 0;
constexpr int HPB_FORMAT_LEFT = 1;
constexpr int HPB_FORMAT_RIGHT = 2;
constexpr int HPB_FORMAT_LEFT_RIGHT = 3;
constexpr int HPB_FORMAT_THREE = 4;
constexpr int HPB_FORMAT_FREE = 5;

// One header or footer.
struct hpb_group_s {
  hpb_style_s style_default;
  hpb_style_s style_left;
  hpb_style_s style_center;
  hpb_style_s style_right;
  int32_t format;
  char* text_free;
  char* text_a;
  char* text_b;
  char* text_c;
  uint32_t space;  // before a footer, after a header
};

// The properties of one page break.
struct hpb_entry_s {
  int32_t first_flag;
  int32_t last_flag;
  int32_t sequence;
  char section[64];
  int32_t sns_flag;
  int32_t spb_flag;
  int32_t sbb_flag;
  int32_t page_no;
  hpb_group_s footer;
  hpb_group_s header;
};

// Bits of html_page_break::flags.
constexpr uint32_t HPB_OWN_ACCESS = 0x1;
constexpr uint32_t HPB_FREE_FORM = 0x1000;

// Page-field texts are at most this long.
constexpr int HPB_TEXT_SIZE = 0xFFFFF;

class html_page_break {
 public:
  html_page_break();
  ~html_page_break();
  html_page_break(const html_page_break&) = delete;
  html_page_break& operator=(const html_page_break&) = delete;

  // The bundle becomes the caller's (not owned); an owned one is deleted.
  int set_sgml_access(sgml_access* bundle);
  // An owned bundle with the built-in DTD of that kind.
  int set_up_local_sgml(int dtd_kind);
  int release_local_parse_resources();
  sgml_access* get_sgml_access() const { return access; }

  // The Page field text of a record (null: the current entry) into out,
  // which holds HPB_TEXT_SIZE + 1 bytes.
  int create_break_string(const hpb_entry_s* record, char* out);

  // The entry written when no record is given; all zero at construction.
  hpb_entry_s current{};
  uint32_t flags = 0;

 private:
  int write_block(const hpb_group_s* group, bool header, bool page_break, std::string* out);
  int code_segment(const hpb_group_s* group, std::string* out);
  int add_style_properties(sgml_element* record, const hpb_style_s* style);
  int append_tag(std::string* out);

  sgml_access* access = nullptr;
};
