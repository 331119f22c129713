// Page breaks as the library writes them, for the page tests: the text of a
// break record through create_break_string, its CRs made "\n" and its last
// line ends dropped, and a break whose header and footer are free HTML.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/html/html_page_break.h"

inline std::string break_string_of(const hpb_entry_s& record, sgml_access& holder) {
  html_page_break writer;
  writer.set_sgml_access(&holder);
  writer.flags |= HPB_FREE_FORM;
  std::string out(HPB_TEXT_SIZE + 1, '\0');
  EXPECT_EQ(writer.create_break_string(&record, out.data(), static_cast<int>(out.size())), 0);
  out = out.c_str();
  for (char& c : out)
    if (c == '\r') c = '\n';
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

// A break record whose footer and header are the free HTML given.
inline hpb_entry_s free_record(const char* footer, const char* header) {
  hpb_entry_s record{};
  html_page_break::html_pba_group_default(&record.footer);
  html_page_break::html_pba_group_default(&record.header);
  record.sequence = 1;
  record.footer.format = record.header.format = HPB_FORMAT_FREE;
  record.footer.text_free = const_cast<char*>(footer);
  record.header.text_free = const_cast<char*>(header);
  return record;
}

inline std::string free_form_break(const char* footer, const char* header) {
  const hpb_entry_s record = free_record(footer, header);
  sgml_access holder;
  holder.set_string("");
  return break_string_of(record, holder);
}
