// The CFF reader and the CFF-to-OpenType writer: a bare CFF font (as PDF
// files embed them) read for its names, bounding box, glyph metrics and
// glyph names, each glyph given a character code, and the font wrapped
// unchanged as an "OTTO" font with ten tables. It is the converter the PDF
// reader and "ConvertCFFtoOTF" make through cff_to_otf::create.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "FrameWork/Translate/pdf/pdf_to_pdf_image.h"

// One DICT operand: an integer or a single-precision real.
struct cff_operand_s {
  uint8_t kind;  // CFF_OPERAND_INTEGER or CFF_OPERAND_REAL
  union {
    int32_t integer;
    float real;
  };
  double number() const { return kind == 1 ? static_cast<double>(real) : static_cast<double>(integer); }
};
constexpr uint8_t CFF_OPERAND_INTEGER = 0, CFF_OPERAND_REAL = 1;
constexpr int CFF_MAX_OPERANDS = 48;

// One DICT entry: its operator (0 to 21, or 1200 + the second byte of an
// escaped one; -1 when the data ended before an operator) and operands.
struct cff_dict_entry_s {
  int op;
  int count;
  cff_operand_s operands[CFF_MAX_OPERANDS];
};

// An INDEX read at the read position: item i runs from data_base +
// offsets[i] to data_base + offsets[i + 1].
struct cff_index_s {
  uint32_t count = 0;
  int32_t data_base = 0;
  std::vector<uint32_t> offsets;
  int32_t item_start(uint32_t i) const { return data_base + static_cast<int32_t>(offsets[i]); }
  int32_t item_length(uint32_t i) const { return static_cast<int32_t>(offsets[i + 1] - offsets[i]); }
};

// A Top or Private DICT value that may be absent.
struct cff_value_s {
  bool set = false;
  cff_operand_s value{CFF_OPERAND_INTEGER, {0}};
  double number(double fallback) const { return set ? value.number() : fallback; }
};

constexpr int32_t CFF_NONE = 2147483647;
constexpr int CFF_MAX_GLYPHS = 65535;
constexpr int CFF_GLYPH_NAME_SIZE = 32;

struct cff_glyph_name_s {
  char name[CFF_GLYPH_NAME_SIZE];
  uint16_t code;
};
static_assert(sizeof(cff_glyph_name_s) == 34);

// Glyph-name list B (cff_glyph_lists.cpp): names outside the standard
// strings, the dingbat names among them, with their characters.
struct cff_named_code_s {
  const char* name;
  uint16_t code;
};
// Entry `index` of list B (0 to cff_glyph_list_b_count - 1); a null name
// for any other index.
cff_named_code_s cff_glyph_list_b(int index);
extern const int cff_glyph_list_b_count;

class cff_to_otf_converter : public cff_to_otf {
 public:
  cff_to_otf_converter();
  ~cff_to_otf_converter() override;

  int parse_cff() override;
  int build_glyph_table() override;
  int convert(const mem_acd_s* program, mem_object* out) override;

  // ---- Reading ----
  int read_index(cff_index_s* index);
  // The item's length, or ERROR_OVERFLOW + its length when only `size`
  // bytes of it fit.
  int get_index_item(const cff_index_s& index, uint32_t item, uint8_t* buffer, int size) const;
  int parse_top_dict(const uint8_t* data, int length);
  int parse_private_dict(const uint8_t* data, int length);
  // Operands up to the next operator from *position; 0 or ERROR_SYNTAX.
  static int read_dict_entry(const uint8_t* data, int length, int* position, cff_dict_entry_s* entry);
  // One operand (0, the value in *value) or operator (1, its code in *value:
  // 0 to 31, or 1200 + the second byte) of a charstring; ERROR_EOD at its end.
  static int read_charstring_token(const uint8_t* charstring, int length, int* position, int32_t* value);
  // The width (the extra first operand) and the smallest x of a glyph; each
  // CFF_NONE when it has none.
  static int measure_charstring(const uint8_t* charstring, int length, int32_t* width, int32_t* smallest_x);
  static int compare_glyph_names(const void* a, const void* b);

  // ---- Writing ----
  int write_u16(uint32_t value);
  int write_u32(uint32_t value);
  int write_u64(uint64_t value);
  int write_u16_array(const uint16_t* values, int count);
  int write_bytes(const void* bytes, int count);
  int align_table();
  int write_table_entry(const char* tag);
  static uint32_t checksum(const uint8_t* bytes, size_t length);
  int write_head();
  int write_hhea();
  int write_maxp();
  int write_os2();
  int write_name();
  int write_name_record(int platform, int encoding, int language, int name_id, int length, int offset);
  int write_cmap();
  int write_post();
  int write_cff();
  int write_gdef();
  int write_hmtx();

  // ---- What the reading found ----
  const uint8_t* source = nullptr;
  int32_t source_length = 0;
  int32_t position = 0;
  int major_version = 0, minor_version = 0, header_size = 0, offset_size = 0;
  uint32_t name_count = 0;
  std::vector<int32_t> widths, smallest_x;
  uint16_t glyph_total = 0;
  int32_t average_width = 0;
  uint16_t largest_width = 0;

  // Top DICT.
  int32_t sid_version = -1, sid_notice = -1, sid_copyright = -1, sid_full_name = -1, sid_family_name = -1,
          sid_weight = -1;
  cff_value_s is_fixed_pitch, italic_angle, underline_position, underline_thickness, paint_type, charstring_type,
      unique_id, stroke_width, synthetic_base, postscript, base_font_name;
  cff_operand_s font_matrix[6]{};
  cff_operand_s font_bbox[4]{};
  int32_t charset_offset = 0, encoding_offset = 0, charstrings_offset = 0, private_size = 0, private_offset = 0;
  std::vector<cff_operand_s> xuid, base_font_blend;
  // CID-keyed fonts: the Font DICT INDEX and the glyphs' Font DICTs, each
  // with its Private DICT's widths.
  int32_t fd_array_offset = 0, fd_select_offset = 0;
  std::vector<uint8_t> glyph_fd;
  std::vector<int32_t> fd_default_width, fd_nominal_width;
  int32_t ros_registry = -1, ros_ordering = -1;
  cff_operand_s ros_supplement{};
  bool cid_font = false;

  // Private DICT.
  std::vector<cff_operand_s> blue_values, other_blues, family_blues, family_other_blues, stem_snap_h, stem_snap_v;
  cff_value_s blue_scale, blue_shift, blue_fuzz, std_hw, std_vw, force_bold, language_group, expansion_factor,
      initial_random_seed, subrs, default_width_x, nominal_width_x;

  std::vector<cff_glyph_name_s> glyph_name_table;
  uint16_t private_use_count = 0;
  std::vector<uint16_t> code_map;  // code 0 to 65534 -> glyph index, 0 for none

 private:
  void reset_reading();
  int read_charset();
  int read_font_dicts(std::vector<cff_index_s>* locals);
  const char* sid_text(int32_t sid) const;

  // The output: the bytes, the next directory record, the current table's
  // start, head.checkSumAdjustment's place, and the derived metrics.
  std::string output;
  size_t next_record = 0;
  size_t table_start = 0;
  size_t checksum_adjustment_at = 0;
  int16_t y_min = 0, y_max = 0, x_min = 0, x_max = 0;
  int16_t min_left_side_bearing = 0, min_right_side_bearing = 0, x_max_extent = 0;
  int32_t fixed_pitch = 1;
  std::vector<int32_t> advance;  // final widths
};

// The converter as the PDF library's makers create it.
cff_to_otf* make_cff_to_otf_converter();
