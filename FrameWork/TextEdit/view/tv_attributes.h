// The character attribute word of documents as painting reads it (the SDK's
// TA names) and the document's line flag bits the sidebar shows.
#pragma once
#include <cstdint>

constexpr uint32_t TA_CI_MASK = 0x1F;
constexpr uint32_t TA_BOLD = 0x20, TA_ITALIC = 0x40;
constexpr uint32_t TA_UL_MASK = 0x700, TA_UL_SINGLE = 0x100, TA_UL_DOUBLE = 0x200, TA_UL_THICK = 0x300,
                   TA_UL_DOTTED = 0x400, TA_UL_DASHED = 0x500, TA_UL_WAVE = 0x600, TA_UL_OVERLINE = 0x700;
constexpr uint32_t TA_LT_MASK = 0x1800, TA_LT_SINGLE = 0x800, TA_LT_DOUBLE = 0x1000, TA_LT_LINE_OVER = 0x1800;
constexpr uint32_t TA_TC_MASK = 0xE000, TA_TC_CAPITALIZE = 0x2000, TA_TC_UPPER = 0x4000, TA_TC_LOWER = 0x6000,
                   TA_TC_SMALL_CAPS = 0x8000;
// The bits that choose one of the eight text fonts.
constexpr uint32_t TA_FS_MASK = 0x8060;
constexpr uint32_t TA_VP_SUPER = 0x10000, TA_VP_SUB = 0x20000;
constexpr uint32_t TA_RT_MASK = 0x600000, TA_RT_ADDED = 0x200000, TA_RT_DELETED = 0x400000, TA_RT_ALTERED = 0x600000;
constexpr uint32_t TA_DC_MASK = 0x3F800000;
// The class index (bits 23 to 27) that picks a colour_classes entry.
constexpr uint32_t TA_DC_CLASS_MASK = 0x0F800000;
constexpr uint32_t TA_DC_ERROR = 0x00800000, TA_DC_ELEMENT = 0x02000000, TA_DC_ELEMENT_NAMESPACE = 0x03000000,
                   TA_DC_ATTRIBUTE_ERROR = 0x04800000, TA_DC_ENTITY = 0x07000000, TA_DC_CHARACTER = 0x08000000,
                   TA_DC_SGML_COMMENT = 0x09000000, TA_DC_SGML_DIRECTIVE = 0x0A000000;
// The bits a colour map word replaces (24 to 27).
constexpr uint32_t TA_COLOUR_MAP_BITS = 0x0F000000;
constexpr uint32_t TA_DC_SPELL_ERROR = 0x10000000;
constexpr uint32_t TA_NULL = 0x40000000;
constexpr uint32_t TA_ERROR_FLAG = 0x80000000;

// A word with the top bit keeps only its class bits, or becomes TA_NULL.
constexpr uint32_t normalize_attribute(uint32_t word) {
  if (!(word & TA_ERROR_FLAG)) return word;
  return (word & TA_DC_MASK) ? (word & TA_DC_MASK) : TA_NULL;
}

// Line flags of the document (its own flag word; the low byte is the user's).
constexpr uint16_t MD_LINE_FLAG_OVERFLOW = 0x0200;
constexpr uint16_t MD_LINE_FLAG_SAVED_CHANGE = 0x4000;
constexpr uint16_t MD_LINE_FLAG_CHANGED = 0x8000;
