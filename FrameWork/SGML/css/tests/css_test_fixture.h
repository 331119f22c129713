// A DTD of a chosen kind with one element, and readers of what the CSS
// validator stored: the slot's word and flags and the heap text behind it.
#pragma once
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <memory>
#include <string>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/dtd_predef_tables.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/css/css_validate.h"

namespace css_test {

using validator = int (*)(sgml_element*, char*, uint32_t*, char*);

constexpr int fail(int kind) { return static_cast<int>(0x80000000u | (static_cast<uint32_t>(kind) << 22)); }

struct stored_value {
  int rc = 0;
  uint32_t word = 0;
  uint32_t flags = 0;
  std::string text;  // the heap text of a text or error word
};

class CssFixture : public ::testing::Test {
 protected:
  // Kind -1: no DTD; 0: a style sheet; 0x1000 | 11 or 12: SASS or SCSS sheet.
  void use_kind(int kind) {
    e.reset(0x10000055);
    if (kind < 0) {
      e.sgml_dtd = nullptr;
      return;
    }
    d.reset(new dtd());
    if ((kind & 0xFF) == 0) {
      ASSERT_EQ(d->default_css(), 0);
    } else {
      ASSERT_EQ(d->default_html(static_cast<uint32_t>(kind & 0xFF), nullptr), 0);
    }
    if (kind & 0x1000) d->dtd_type = (d->dtd_type & ~0xF0000u) | ((static_cast<uint32_t>(kind >> 8) & 0xF) << 16);
    ASSERT_EQ(e.set_dtd(d.get()), 0);
    e.reset(0x10000055);
  }
  void SetUp() override { use_kind(0); }
  static bool same_name(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b)
      if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b))) return false;
    return !*a && !*b;
  }
  static uint32_t token(const char* name) {
    for (int i = 0; i < predef_css_properties_count; ++i)
      if (same_name(predef_css_properties[i].name, name)) return predef_css_properties[i].token;
    ADD_FAILURE() << "no property " << name;
    return 0;
  }
  std::string heap_text(uint32_t word) {
    const uint32_t position = word & 0x3FFFFF;
    if (static_cast<int>(position) >= e.data.heap_last_position) return "<out of heap>";
    return reinterpret_cast<const char*>(e.data.heap + position);
  }
  // Validates one value into a new slot and reads back what was stored.
  stored_value validate(const char* property, const char* value, uint32_t property_token = 0) {
    e.reset(0x10000055);
    std::string copy = value;
    copy.push_back(0);
    int slot = 0;
    stored_value out;
    const uint32_t t = property_token ? property_token : token(property);
    out.rc = css_validate::validate_value(&e, t, copy.data(), &slot, 3);
    if (out.rc < 0 || e.data.parameter_count == 0) return out;
    const sgml_parameter_s& p = e.data.parameters[slot];
    out.word = p.value;
    out.flags = p.flags;
    const uint32_t kind = p.value & 0xF8000000u;
    if (kind == 0xF8000000u || kind == 0xD8000000u) out.text = heap_text(p.value);
    return out;
  }
  // The live slot of a property after a declaration text was read.
  stored_value slot_of(const char* property) {
    stored_value out;
    const uint32_t t = token(property);
    for (int i = 0; i < e.data.parameter_count; ++i) {
      const sgml_parameter_s& p = e.data.parameters[i];
      if (p.token != t || (p.flags & 0x10)) continue;
      out.word = p.value;
      out.flags = p.flags;
      const uint32_t kind = p.value & 0xF8000000u;
      if (kind == 0xF8000000u || kind == 0xD8000000u) out.text = heap_text(p.value);
      return out;
    }
    out.rc = -1;
    return out;
  }
  std::unique_ptr<dtd> d;
  sgml_element e;
};

}  // namespace css_test
