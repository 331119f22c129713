// Preparing a document for Inline XBRL: the conversion to XHTML under the
// default namespace list.
#include <gtest/gtest.h>

#include <string>

#include "FrameWork/SGML/ixbrl/ixbrl_support.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/user_interface.h"

namespace {

std::string converted(const char* html, class log* messages, int* result) {
  mapped_data document;
  uint64_t flags = 0;
  EXPECT_EQ(document.map_string(html, &flags, nullptr), 0);
  xStringPool pool;
  *result = ixbrl_support::make_xhtml(&document, &pool, messages, 0);
  if (pool.get_pool_size() == 0) return "";
  pool.terminate();
  return pool.get_string_pointer(0);
}

TEST(IxbrlMakeXhtml, ConvertsUnderTheDefaultNamespaces) {
  platform::ui_set_quiet(true);
  class log messages;
  int result = 0;
  const std::string text = converted(
      "<html xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><head><title>Cover</title></head><body>"
      "<center><font color=red>Annual report</font></center>"
      "<p><ix:nonFraction name=\"us-gaap:Revenues\" contextRef=\"c\" unitRef=\"u\" xsi:nil=\"true\"/></p>"
      "</body></html>",
      &messages, &result);
  EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"utf-8\"?>", 0), 0u) << text;
  // The default list (ISO 4217 and the SEC transformations included), and
  // the document's own declaration for what the body uses besides.
  for (const char* ns : {"xmlns=\"http://www.w3.org/1999/xhtml\"", "xmlns:iso4217=", "xmlns:ixt-sec=",
                         "xmlns:ix=\"http://www.xbrl.org/2013/inlineXBRL\"",
                         "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""})
    EXPECT_NE(text.find(ns), std::string::npos) << ns << "\n" << text;
  EXPECT_EQ(text.find("<!DOCTYPE"), std::string::npos);
  EXPECT_NE(text.find("<div style=\"text-align: center\"><span style=\"color: red\">Annual report</span></div>"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("<ix:nonFraction name=\"us-gaap:Revenues\""), std::string::npos);
  // Without messages the answer is 0; the log's answer otherwise.
  EXPECT_EQ(result, messages.has_messages(0));
  converted("<html><body><p>x</p></body></html>", nullptr, &result);
  EXPECT_EQ(result, 0);
  xStringPool pool;
  EXPECT_EQ(ixbrl_support::make_xhtml(nullptr, &pool, nullptr, 0), ERROR_PARAMETER);
}

}  // namespace
