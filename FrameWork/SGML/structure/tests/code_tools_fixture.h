// What the code tools' tests share: a page mapped from a string, one tool
// run over it into a pool, the pool's text and the log's messages.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "FrameWork/SGML/structure/sgml_tools.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/documents/mapped_data.h"

struct tool_run {
  int result;
  std::string text;
  std::vector<std::pair<int, std::string>> messages;  // level, text
};

// `tool` (tools, document, pool) returns the tool's result.
template <typename Tool>
tool_run run_code_tool(const std::string& html, bool with_log, Tool tool) {
  mapped_data document;
  uint64_t flags = MD_MAP_KEEP_TABS;
  EXPECT_EQ(document.map_string(html.c_str(), &flags, nullptr), 0);
  sgml_tools tools;
  class log messages;
  if (with_log) tools.set_log(&messages);
  xStringPool pool;
  tool_run out;
  out.result = tool(tools, &document, &pool);
  pool.terminate();
  out.text = pool.get_pool_size() ? pool.get_string_pointer(0) : "";
  for (int i = 0;; ++i) {
    const char* text = messages.get_message_pointer(i);
    if (!text) break;
    log_entry_s entry{};
    messages.get_message_entry(i, &entry);
    out.messages.emplace_back(static_cast<int>(entry.type), text);
  }
  return out;
}
