// The state of one save of the submission XML, passed to every section
// writer, and the element tokens the writers name (the EDGAR submission
// vocabulary's, tests/edgar check them against the loaded DTD).
#pragma once
#include <cstdint>
#include <string>

#include "FrameWork/SGML/core/sgml_element.h"

class oStream;
class progress;

// File types of the three saves.
constexpr int EDGAR_FT_XML = 11026;
constexpr int EDGAR_FT_XML_COMPRESSED = 8979;
constexpr int EDGAR_FT_PROJECT = 30981;

// Flags of qvxedgar::sf_data_tag.
constexpr int SF_TAG_INDENT_MASK = 0xFFF;
constexpr int SF_TAG_EMPTY = 0x10000000;
constexpr int SF_TAG_LINE_BEFORE = 0x40000000;
constexpr int SF_TAG_LINE_AFTER = int(0x80000000u);

// A comment-coded line holds at most this many characters.
constexpr int SF_COMMENT_LIMIT = 4095;

struct qvxedgar_save_data_s {
  qvxedgar_save_data_s();
  sgml_element element;      // its token names the element, its namespace the prefix
  uint32_t name_space = 0;   // the current prefix's token (0: none, Section 16)
  uint32_t context = 0;      // the section being written, 0 outside sections
  int item_index = -1;       // 0 and 1 in the two rule13P1ItemPeriod blocks
  int indent = 0;
  oStream* stream = nullptr;
  int file_type = EDGAR_FT_XML;
  int write_all = 0;         // 1: no field filter (Section 16)
  std::string file_name;
  progress* progress_window = nullptr;
  uint64_t bytes_done = 0;
  uint64_t bytes_total = 1;
  std::string escaped;       // the reusable character-data buffer
};

// Namespace tokens of the prefixes.
namespace elo_ns {
constexpr uint32_t xsi = 0x60000004u;
constexpr uint32_t abs = 0x60000006u;
constexpr uint32_t com = 0x60000008u;
constexpr uint32_t comf = 0x60000009u;
constexpr uint32_t comsc = 0x6000000Au;
constexpr uint32_t cor = 0x6000000Bu;
constexpr uint32_t corf = 0x6000000Cu;
constexpr uint32_t corsc = 0x6000000Du;
constexpr uint32_t corfsc = 0x6000000Eu;
constexpr uint32_t corser = 0x6000000Fu;
constexpr uint32_t corresp = 0x60000010u;
constexpr uint32_t mod = 0x60000011u;
constexpr uint32_t own = 0x60000012u;
constexpr uint32_t sdf = 0x60000013u;
constexpr uint32_t sf = 0x60000014u;
constexpr uint32_t sfsc = 0x60000015u;
constexpr uint32_t sfscf = 0x60000016u;
constexpr uint32_t sub = 0x60000018u;
constexpr uint32_t subf = 0x60000019u;
constexpr uint32_t subsc = 0x6000001Au;
constexpr uint32_t subcor = 0x6000001Bu;
constexpr uint32_t subgrp = 0x6000001Cu;
constexpr uint32_t subgrpf = 0x6000001Du;
constexpr uint32_t subgrpsc = 0x6000001Eu;
}  // namespace elo_ns

// Element start tokens; the end token of each is elo_tag::end_of(token).
namespace elo_tag {
constexpr uint32_t end_of(uint32_t token) { return (token & 0x0FFFFFFFu) | 0x20000000u; }
#define ELO_TAG(name, token) constexpr uint32_t name = token;
#include "Modules/EDGAR/submission/elo_tags.inc"
#undef ELO_TAG
}  // namespace elo_tag
