// "ConvertCFFtoOTF" checked by python3-fonttools: the wrapped font opens as
// an OpenType font with CFF outlines ('OTTO'), ttx lists its tables, and
// the glyph names and advances are the CFF program's own.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "FrameWork/Support/filetypes/tests/peer_tools.h"
#include "FrameWork/Support/script/tests/script_host.h"
#include "FrameWork/Translate/exchange/translate.h"
#include "tests/support/scratch_folder.h"

namespace {

bool have_fonttools() {
  return peer::python("import fontTools\nprint('ok')\n").value_or("") == "ok\n";
}

TEST(ConvertCffToOtfPeer, FontToolsReadsTheWrappedFont) {
  if (!have_fonttools()) GTEST_SKIP() << "python3-fonttools is not installed";
  translate::script_register();  // once per program; a second call changes nothing
  const std::string folder = test_support::scratch_folder("cff_to_otf_peer_").string();
  const std::string program = folder + "/test.cff", font = folder + "/wrapped.otf";
  std::filesystem::copy_file(std::string(CADREL_TEST_DATA) + "/cff/cadrel_test.cff", program,
                             std::filesystem::copy_options::overwrite_existing);
  std::filesystem::remove(font);
  ASSERT_EQ(script_testing::run_script("int main() {\n  printf(\"%08X\", ConvertCFFtoOTF(\"" + program + "\", \"" +
                                       font + "\"));\n  return 0;\n}\n"),
            "00000000");
  // ttx's table listing loads the font's directory.
  int status = -1;
  const std::string listing =
      peer::output("/usr/bin/python3 -m fontTools.ttx -l '" + font + "' 2>/dev/null", &status);
  EXPECT_EQ(status, 0) << listing;
  for (const char* table : {"CFF ", "cmap", "head", "hhea", "hmtx", "maxp", "name", "OS/2", "post"})
    EXPECT_NE(listing.find(table), std::string::npos) << table << " missing from\n" << listing;
  // The font's version tag, and its glyphs against the CFF program read alone.
  const std::optional<std::string> compared = peer::python(
      "from fontTools.ttLib import TTFont\n"
      "from fontTools.cffLib import CFFFontSet\n"
      "font = TTFont('" + font + "')\n"
      "print(font.sfntVersion.decode() if isinstance(font.sfntVersion, bytes) else font.sfntVersion)\n"
      "cff = CFFFontSet()\n"
      "cff.decompile(open('" + program + "', 'rb'), None)\n"
      "top = cff[cff.fontNames[0]]\n"
      "order = top.getGlyphOrder()\n"
      "print(font.getGlyphOrder() == order, cff.fontNames[0] == font['CFF '].cff.fontNames[0])\n"
      "from fontTools.pens.basePen import NullPen\n"
      "widths = []\n"
      "for name in order:\n"
      "    cs = top.CharStrings[name]\n"
      "    cs.draw(NullPen())\n"
      "    widths.append(cs.width)\n"
      "print(all(font['hmtx'][n][0] == w for n, w in zip(order, widths)))\n");
  ASSERT_TRUE(compared.has_value());
  EXPECT_EQ(*compared, "OTTO\nTrue True\nTrue\n");
}

}  // namespace
