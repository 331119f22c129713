// The converter over real fonts: the 'CFF ' table of every fonts-urw-base35
// OpenType font (taken out by python3-fonttools) converted and checked by
// fontTools (every table checksum, the file checksum 0xB1B0AFBA, glyph
// names equal to the CFF charset, widths equal to the charstrings' own and
// to the source's hmtx, whose .notdef differs in two fonts), read
// by fc-scan for its family and installed through the window layer; and
// the CFF programs embedded in Debian's TeX manuals (Type 1C and CID Type
// 0C fonts, taken out by mutool), which fontTools reads back with the same
// glyph names and checksums, and whose names as the PDF reader installs
// them equal pdffonts' list.
// Skipped without fontTools, the fonts, the manuals or the tools.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "FrameWork/Support/core/mem.h"
#include "FrameWork/Support/filetypes/tests/peer_tools.h"
#include "FrameWork/Translate/conversion/cff_to_otf_converter.h"
#include "Platform/win/gdi.h"

namespace {

constexpr char URW_FOLDER[] = "/usr/share/fonts/opentype/urw-base35";

std::vector<std::string> urw_fonts() {
  std::vector<std::string> fonts;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(URW_FOLDER, error))
    if (entry.path().extension() == ".otf") fonts.push_back(entry.path().string());
  std::sort(fonts.begin(), fonts.end());
  return fonts;
}

std::string file_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(CffToOtfFonts, EveryUrwFontConvertsAsFontToolsReadsIt) {
  const std::vector<std::string> fonts = urw_fonts();
  if (fonts.empty()) GTEST_SKIP() << "fonts-urw-base35 is not installed";
  if (peer::python("import fontTools\nprint('ok')\n").value_or("") != "ok\n")
    GTEST_SKIP() << "python3-fonttools is not installed";
  peer::scratch_folder folder;
  ASSERT_FALSE(folder.path().empty());
  std::string list;
  for (const std::string& font : fonts) list += font + "\n";
  // Each font's CFF table into <folder>/<n>.cff.
  const std::optional<std::string> taken = peer::python(
      "import sys\n"
      "from fontTools.ttLib import TTFont\n"
      "for n, path in enumerate(sys.stdin.read().split()):\n"
      "    open('" + folder.path() + "/%d.cff' % n, 'wb').write(TTFont(path).reader['CFF '])\n"
      "print('taken')\n",
      list);
  ASSERT_EQ(taken.value_or(""), "taken\n");
  for (size_t n = 0; n < fonts.size(); ++n) {
    const std::string cff = file_bytes(folder.file(std::to_string(n) + ".cff"));
    mem_acd_s source{};
    source.pointer = const_cast<char*>(cff.data());
    source.used = static_cast<int32_t>(cff.size());
    cff_to_otf_converter converter;
    mem_object out;
    ASSERT_EQ(converter.convert(&source, &out), 0) << fonts[n];
    const std::string otf(static_cast<const char*>(out.acd.pointer), static_cast<size_t>(out.acd.used));
    out.release();
    std::ofstream(folder.file(std::to_string(n) + ".otf"), std::ios::binary) << otf;
    DWORD faces = 0;
    HANDLE added = win::AddFontMemResourceEx(otf.data(), static_cast<DWORD>(otf.size()), nullptr, &faces);
    EXPECT_NE(added, nullptr) << fonts[n];
    EXPECT_EQ(faces, 1u) << fonts[n];
    if (added) win::RemoveFontMemResourceEx(added);
  }
  // fontTools against the source font; one line per font that differs.
  const std::optional<std::string> checked = peer::python(
      "import sys, struct\n"
      "from fontTools.ttLib import TTFont\n"
      "from fontTools.pens.basePen import NullPen\n"
      "bad = []\n"
      "for n, path in enumerate(sys.stdin.read().split()):\n"
      "    ours = '" + folder.path() + "/%d.otf' % n\n"
      "    data = open(ours, 'rb').read()\n"
      "    total = sum(struct.unpack('>%dI' % (len(data) // 4), data + b'\\0' * (-len(data) % 4))) & 0xFFFFFFFF\n"
      "    try:\n"
      "        font = TTFont(ours, checkChecksums=2)\n"
      "        for tag in font.keys():\n"
      "            font[tag]\n"
      "    except Exception as error:\n"
      "        bad.append('%s: %s' % (path, error)); continue\n"
      "    source = TTFont(path)\n"
      "    if total != 0xB1B0AFBA: bad.append('%s: file checksum %08X' % (path, total))\n"
      "    if font.getGlyphOrder() != source.getGlyphOrder(): bad.append(path + ': glyph names')\n"
      "    widths = [font['hmtx'][g][0] for g in font.getGlyphOrder()]\n"
      "    top = source['CFF '].cff.topDictIndex[0]\n"
      "    own = []\n"
      "    for g in source.getGlyphOrder():\n"
      "        top.CharStrings[g].draw(NullPen())\n"
      "        own.append(top.CharStrings[g].width)\n"
      "    if widths != own: bad.append(path + ': widths')\n"
      "    # The source's hmtx gives .notdef another width in two fonts.\n"
      "    other = [g for g in source.getGlyphOrder() if source['hmtx'][g][0] != font['hmtx'][g][0]]\n"
      "    if other not in ([], ['.notdef']): bad.append('%s: hmtx %s' % (path, other[:5]))\n"
      "    if font['CFF '].cff.fontNames != source['CFF '].cff.fontNames: bad.append(path + ': font name')\n"
      "print('%d fonts' % (n + 1))\n"
      "print('\\n'.join(bad))\n",
      list);
  ASSERT_TRUE(checked.has_value());
  EXPECT_EQ(*checked, std::to_string(fonts.size()) + " fonts\n\n");
  // fc-scan reads each family as the CFF's FamilyName.
  int status = -1;
  const std::string fc = peer::output("command -v fc-scan >/dev/null 2>&1 && echo yes", &status);
  if (fc.find("yes") == std::string::npos) return;
  const std::optional<std::string> families = peer::python(
      "import sys, subprocess\n"
      "from fontTools.ttLib import TTFont\n"
      "bad = []\n"
      "for n, path in enumerate(sys.stdin.read().split()):\n"
      "    ours = '" + folder.path() + "/%d.otf' % n\n"
      "    top = TTFont(path)['CFF '].cff.topDictIndex[0]\n"
      "    want = getattr(top, 'FamilyName', None) or getattr(top, 'FullName', None)\n"
      "    got = subprocess.run(['fc-scan', '--format', '%{family}', ours], capture_output=True, text=True).stdout\n"
      "    if got.split(',')[0] != want: bad.append('%s: %r %r' % (path, got, want))\n"
      "print('\\n'.join(bad))\n",
      list);
  ASSERT_TRUE(families.has_value());
  EXPECT_EQ(*families, "\n");
}

// Manuals whose fonts pdffonts lists as Type 1C or CID Type 0C: pdfTeX's
// through dvipdfmx and Ghostscript, and LuaTeX's OpenType mathematics.
constexpr const char* CFF_MANUALS[] = {
    "/usr/share/doc/texlive-doc/fonts/amsfonts/cmmib57.pdf",
    "/usr/share/doc/texlive-doc/support/makeindex/makeindex.pdf",
    "/usr/share/doc/texlive-doc/generic/hyph-utf8/hyph-utf8.pdf",
    "/usr/share/doc/texlive-doc/dvipdfmx/dvipdfmx.pdf",
    "/usr/share/doc/texlive-doc/luatex/base/luatex.pdf",
};

// pdffonts' embedded CFF fonts of a file, one "name|kind" line each, sorted.
std::vector<std::string> sorted_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.push_back(line);
  std::sort(lines.begin(), lines.end());
  return lines;
}

TEST(CffToOtfFonts, TheCffProgramsOfTexManualsConvertAsFontToolsAndPdffontsReadThem) {
  std::vector<std::string> manuals;
  for (const char* path : CFF_MANUALS)
    if (std::filesystem::exists(path)) manuals.push_back(path);
  if (manuals.empty()) GTEST_SKIP() << "texlive-doc's manuals are not installed";
  int status = -1;
  if (peer::output("command -v mutool >/dev/null 2>&1 && command -v pdffonts >/dev/null 2>&1 && echo yes", &status)
          .find("yes") == std::string::npos)
    GTEST_SKIP() << "mutool or pdffonts is missing";
  if (peer::python("import fontTools\nprint('ok')\n").value_or("") != "ok\n")
    GTEST_SKIP() << "python3-fonttools is not installed";
  peer::scratch_folder folder;
  ASSERT_FALSE(folder.path().empty());
  std::string list;
  int programs = 0;
  for (size_t m = 0; m < manuals.size(); ++m) {
    SCOPED_TRACE(manuals[m]);
    // The names the reader installs against pdffonts' embedded CFF fonts.
    const std::string installed = peer::output(std::string(CADREL_PDF_PEER) + " installed '" + manuals[m] + "'", &status);
    std::vector<std::string> ours;
    for (const std::string& line : sorted_lines(installed)) {
      ASSERT_EQ(line.rfind("installed ", 0), 0u) << line;
      const std::string fields = line.substr(10);
      const size_t bar = fields.rfind('|');
      // A Type 0 font's BaseFont is its CIDFont's name, which the CFF
      // program carries, joined to its CMap's by a hyphen.
      const std::string base = fields.substr(0, fields.find('|')), wrapped = fields.substr(bar + 1);
      const bool cid = fields.find("|CID ") != std::string::npos;
      EXPECT_TRUE(base == wrapped || (cid && base.rfind(wrapped + "-", 0) == 0)) << line;
      ours.push_back(fields.substr(0, bar));
    }
    std::sort(ours.begin(), ours.end());
    ours.erase(std::unique(ours.begin(), ours.end()), ours.end());
    const std::string theirs_text = peer::output(
        "pdffonts '" + manuals[m] + "' | awk 'NR > 2 && /Type 1C|Type 0C/ && / yes +(yes|no) +(yes|no) / "
        "{ kind = ($2 == \"CID\") ? $2 \" \" $3 \" \" $4 : $2 \" \" $3; print $1 \"|\" kind }' | sort -u",
        &status);
    EXPECT_EQ(ours, sorted_lines(theirs_text));
    // The programs themselves through the converter.
    const std::string into = folder.file("m" + std::to_string(m));
    std::filesystem::create_directories(into);
    peer::output("cd '" + into + "' && mutool extract '" + manuals[m] + "' >/dev/null 2>&1", &status);
    std::vector<std::string> taken;
    for (const auto& entry : std::filesystem::directory_iterator(into))
      if (entry.path().extension() == ".cff" || entry.path().extension() == ".cid") taken.push_back(entry.path());
    std::sort(taken.begin(), taken.end());
    EXPECT_FALSE(taken.empty());
    for (const std::string& program : taken) {
      const std::string cff = file_bytes(program);
      mem_acd_s source{};
      source.pointer = const_cast<char*>(cff.data());
      source.used = static_cast<int32_t>(cff.size());
      cff_to_otf_converter converter;
      mem_object out;
      ASSERT_EQ(converter.convert(&source, &out), 0) << program;
      std::ofstream(program + ".otf", std::ios::binary)
          << std::string(static_cast<const char*>(out.acd.pointer), static_cast<size_t>(out.acd.used));
      out.release();
      list += program + "\n";
      ++programs;
    }
  }
  // fontTools: every table and its checksum, the file's checksum, the glyph
  // order as the CFF program's charset and the CFF font name.
  const std::optional<std::string> checked = peer::python(
      "import sys, struct\n"
      "from fontTools.ttLib import TTFont\n"
      "from fontTools.cffLib import CFFFontSet\n"
      "bad = []\n"
      "paths = sys.stdin.read().split()\n"
      "for path in paths:\n"
      "    data = open(path + '.otf', 'rb').read()\n"
      "    total = sum(struct.unpack('>%dI' % (len(data) // 4), data + b'\\0' * (-len(data) % 4))) & 0xFFFFFFFF\n"
      "    if total != 0xB1B0AFBA: bad.append('%s: file checksum %08X' % (path, total))\n"
      "    try:\n"
      "        font = TTFont(path + '.otf', checkChecksums=2)\n"
      "        for tag in font.keys():\n"
      "            font[tag]\n"
      "    except Exception as error:\n"
      "        bad.append('%s: %s' % (path, error)); continue\n"
      "    source = CFFFontSet()\n"
      "    source.decompile(open(path, 'rb'), None)\n"
      "    if font.getGlyphOrder() != list(source[source.fontNames[0]].charset): bad.append(path + ': glyph names')\n"
      "    if font['CFF '].cff.fontNames != source.fontNames: bad.append(path + ': font name')\n"
      "print('%d programs' % len(paths))\n"
      "print('\\n'.join(bad))\n",
      list);
  ASSERT_TRUE(checked.has_value());
  EXPECT_EQ(*checked, std::to_string(programs) + " programs\n\n");
}

}  // namespace
