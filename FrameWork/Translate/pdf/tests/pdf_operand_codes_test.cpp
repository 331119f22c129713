// The codes of refused operators as a page's 6036 messages give them: a
// list that ends too early, an operand of the wrong kind by position, an
// integer out of range, a path operator without a path, a text object
// opened twice or closed without opening, unsupported colour spaces.
#include <gtest/gtest.h>

#include <string>

#include "FrameWork/Translate/pdf/tests/pdf_interpreter_support.h"

// Runs small page contents through the interpreter and checks the codes that its 6036 messages
// carry. Each case builds a one-page document, runs it in a recorder_run of its own and looks for
// the refusal its table row expects. One table covers operands and operator order, the other what
// the font name of a Tf leads to.
TEST(PdfOperandCodes, RefusedOperators) {
  struct {
    const char* content;
    const char* word;
    // The codes for missing operands come out as if the operator's own word counted as a list
    // element. In "0 m" the word m stands where the second number belongs, which gives 0x81000003,
    // the code of a bad second operand; a bare "m" is too short a list and gives 0x81000001.
    // Likewise the one-component sc gives 3 when "0 0 m" follows it and 1 at the end of the
    // content.
    uint32_t code;
  } cases[] = {
      // Graphics state.
      {"Q", "Q", 0x81000000},
      {"1 0 0 cm", "cm", 0x81000001},
      {"1 0 0 1 0 cm", "cm", 0x81000007},
      {"1 0 0 1 0 /x cm 0 0 m", "cm", 0x81000007},
      {"(a) 0 0 1 0 0 cm", "cm", 0x81000002},
      {"/x w", "w", 0x81000002},
      {"5 J", "J", 0x81000003},
      {"-1 j", "j", 0x81000003},
      {"1.0 J", "J", 0x81000002},
      {"[3 2] 1.5 d", "d", 0x81000003},
      {"3 d", "d", 0x81000002},
      {"/Loud ri", "ri", 0x81000004},
      {"1 ri", "ri", 0x81000002},
      {"/x M", "M", 0x81000002},
      {"/x i", "i", 0x81000002},
      // Colour.
      {"1 0 k", "k", 0x81000001},
      {"1 0 0 k", "k", 0x81000005},
      {"1 0 0 /x K 0 0 m", "K", 0x81000005},
      {"0 RG", "RG", 0x81000001},
      {"0 (x) 0 rg", "rg", 0x81000003},
      {"/x g", "g", 0x81000001},
      {"1 cs", "cs", 0x81000001},
      {"/NoSuchSpace cs", "cs", 0x81000004},
      {"/DeviceRGB cs 0.5 sc 0 0 m", "sc", 0x81000003},
      {"/DeviceRGB cs 0.5 sc", "sc", 0x81000001},
      {"/Pattern cs /P1 scn", "scn", 0x86000000},
      {"/Pattern CS 0.5 SC", "SC", 0x84000000},
      {"/G1 gs", "gs", 0x81000003},
      {"1 gs", "gs", 0x81000002},
      // Paths.
      {"10 0 l", "l", 0x84000001},
      {"1 2 3 4 5 6 c", "c", 0x84000001},
      {"1 2 3 4 v", "v", 0x84000001},
      {"1 2 3 4 y", "y", 0x84000001},
      {"h", "h", 0x84000001},
      {"0 0 m 5 l", "l", 0x81000003},
      {"m", "m", 0x81000001},
      {"0 m", "m", 0x81000003},
      {"(x) 0 m", "m", 0x81000002},
      {"0 0 m 1 2 3 4 5 c", "c", 0x81000007},
      {"0 10 re", "re", 0x81000001},
      {"0 0 10 re", "re", 0x81000005},
      {"0 0 10 (x) re 0 0 m", "re", 0x81000005},
      // Text.
      {"BT BT", "BT", 0x86000001},
      {"ET", "ET", 0x86000001},
      {"BT 0 0 m ET", "ET", 0x86000001},
      {"Td", "Td", 0x81000001},
      {"1 Td", "Td", 0x81000002},
      {"/x 1 Td", "Td", 0x81000002},
      {"1 /x TD", "TD", 0x81000002},
      {"1 0 0 1 0 Tm", "Tm", 0x81000007},
      {"1 0 Tm", "Tm", 0x81000001},
      {"/x Tc", "Tc", 0x81000002},
      {"/x Tw", "Tw", 0x81000002},
      {"/x Tz", "Tz", 0x81000002},
      {"/x TL", "TL", 0x81000002},
      {"/x Ts", "Ts", 0x81000002},
      {"8 Tr", "Tr", 0x81000003},
      {"1.5 Tr", "Tr", 0x81000002},
      {"Tf", "Tf", 0x81000001},
      {"/F1 Tf", "Tf", 0x81000003},
      {"12 /F1 Tf", "Tf", 0x81000002},
      {"/F1 /x Tf", "Tf", 0x81000003},
      {"/F1 12 Tf", "Tf", 0x81000004},
      {"5 Tj", "Tj", 0x81000002},
      {"5 '", "'", 0x81000002},
      {"[(a)] Tj", "Tj", 0x81000002},
      {"(a) TJ", "TJ", 0x81000002},
      {"1 \"", "\"", 0x81000001},
      {"/x 1 (a) \"", "\"", 0x81000002},
      {"1 (a) \"", "\"", 0x81000003},
      {"1 2 3 \"", "\"", 0x81000004},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.content);
    recorder_run run(page_pdf(c.content));
    // A refused operator does not fail the run: the result stays 0 and the refusal shows in the
    // log.
    ASSERT_EQ(run.run(), 0);
    EXPECT_TRUE(run.logged(refusal(c.word, c.code)));
    // Exactly one message also proves that the operators around the refused one, such as a
    // following "0 0 m", raised none.
    EXPECT_EQ(run.count(6036), 1);
  }
}

// Only the /Font dictionary differs between the cases: a name that is absent gives 4, a name that
// leads to no font dictionary gives 5.
TEST(PdfOperandCodes, FontLookups) {
  struct {
    const char* resources;
    uint32_t code;
  } cases[] = {
      {"<< /Font << /F2 5 0 R >> >>", 0x81000004},
      {"<< /Font << /F1 9 0 R >> >>", 0x81000005},
      {"<< /Font << /F1 [1 2] >> >>", 0x81000005},
      {"<< /Font << /F1 5 0 R >> >>", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.resources);
    const std::string content = "BT /F1 12 Tf ET";
    // The references count the objects by their place in this list, 1 to 5, so the 9 0 R of the
    // second case leads nowhere.
    recorder_run run(build_pdf({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                                std::string("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 9 9] /Contents 4 0 R "
                                            "/Resources ") +
                                    c.resources + " >>",
                                "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content +
                                    "\nendstream",
                                "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"},
                               "/Root 1 0 R"));
    ASSERT_EQ(run.run(), 0);
    // Zero is not a code here but marks the case that must log nothing.
    if (c.code)
      EXPECT_TRUE(run.logged(refusal("Tf", c.code)));
    else
      EXPECT_EQ(run.count(6036), 0);
  }
}
