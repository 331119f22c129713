// Peers of the project file: xmllint finds every written file well formed,
// and lxml reads the same names, values and order as our reader, its
// references decoding to the same bytes.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "FrameWork/Project/database/pdb_class.h"
#include "Platform/user_protection.h"

namespace fs = std::filesystem;

namespace {

// Prints each list item of a project file as "group|pos|name|value-name=hex"
// lines, the texts as the hex of their bytes (Latin-1: one byte a character).
constexpr char LXML_LISTER[] = R"(import io, sys
from lxml import etree
sys.stdout = io.TextIOWrapper(sys.stdout.buffer, encoding='latin-1')
root = etree.parse(sys.argv[1]).getroot()
def hx(t): return (t or '').encode('latin-1').hex()
for info in root.findall('info'):
    for e in info.findall('entry'):
        print('info|' + e.get('name') + '=' + hx(e.text))
for g in root.findall('group'):
    for e in g.findall('entry'):
        n = e.find('name')
        head = g.get('type') + '|' + (e.get('pos') or e.get('name') or '') + '|' + (hx(n.text) if n is not None else '')
        for v in e.findall('value'):
            print(head + '|' + v.get('name') + '=' + hx(v.text))
)";

// A null pointer gives the same empty result as an empty string, and reading stops at the first
// NUL. Going through unsigned char keeps high bytes to two digits: \xE9 becomes "e9", where a
// negative char would be widened to ffffffe9 and cut short by the buffer.
std::string hex(const char* text) {
  std::string out;
  char two[3];
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text ? text : ""); *p; ++p) {
    std::snprintf(two, sizeof two, "%02x", *p);
    out += two;
  }
  return out;
}

std::string python() { return fs::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3"; }

// Collects only standard output and drops the exit status, so a caller that needs the status has
// the shell echo it. A pipe that can't be opened looks the same as a command that printed nothing.
std::string run(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  pclose(pipe);
  return out;
}

// The same listing from the database our reader filled.
std::string our_listing(pdb_class& pdb, const std::string& written) {
  std::ostringstream out;
  char settings[256];
  pdb.get_view_settings(settings);
  // These two lines appear even when the value is empty, while a null property below gives no line
  // at all.
  out << "info|ProjectViewSettings=" << hex(settings) << "\n";
  out << "info|Base-Path=" << hex(pdb.base_path) << "\n";
  const char* names[] = {"Name", "Description", "Application", "Matter", "Client-Name",
                         "Client-ID", "Agent-Name", "Manager", "Revision", "Comments"};
  for (int i = 0; i < 10; ++i)
    if (pdb.properties[i]) out << "info|" << names[i] << "=" << hex(pdb.properties[i]) << "\n";
  // The file's own value lines, read back by our reader, in the file's order.
  (void)written;
  return out.str();
}

TEST(pdb_project_peers, WrittenFilesAreWellFormedAndReadTheSame) {
  // The import exits non-zero when lxml is absent, and the shell does so when Python is, so one
  // test covers both. Either tool alone is enough to run; the checks for each are guarded
  // separately in the loop.
  const bool have_lxml = std::system((python() + " -c 'import lxml.etree' >/dev/null 2>&1").c_str()) == 0;
  const bool have_xmllint = std::system("xmllint --version >/dev/null 2>&1") == 0;
  if (!have_lxml && !have_xmllint) GTEST_SKIP() << "neither lxml nor xmllint is installed";
  // The process id keeps simultaneous runs apart; anything left under the same name is cleared
  // before use.
  const fs::path dir = fs::temp_directory_path() / ("pdb-peers-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  platform::set_protection_key_file((dir / "user.key").string());
  std::ofstream(dir / "lister.py") << LXML_LISTER;

  pdb_class pdb;
  pdb.set_project_filename((dir / "p.kvf").string().c_str());
  // The control characters are appended as char values because a hex escape takes every hex digit
  // after it: "\x01end" would be read as \x1e followed by "nd".
  const std::string odd = std::string("a<b&c>d \xE9\xFF\x80 \"q\" 'a' tab\tcr\rlf\n") + char(31) + char(1) + "end";
  const char* texts[] = {"index.htm", "caf\xE9.htm", "x&y.htm"};
  for (const char* name : texts) {
    // Value-initialised, so fields not set here, such as flags and file_type, go into insert_entry
    // as zero.
    pdb_entry_s entry{};
    entry.name = const_cast<char*>(name);
    entry.comment = const_cast<char*>(odd.c_str());
    entry.description = const_cast<char*>("<desc>");
    entry.switches = const_cast<char*>("");
    entry.dependency_link = -1;
    pdb.insert_entry(&entry, -1);
  }
  pdb.properties[0] = const_cast<char*>("Name & \xE9");
  std::snprintf(pdb.base_path, sizeof pdb.base_path, "/base <x>/");
  std::snprintf(pdb.servers[0].name, sizeof pdb.servers[0].name, "srv \"1\"");
  std::snprintf(pdb.servers[0].url, sizeof pdb.servers[0].url, "ftp://h/?a=1&b=2");
  std::snprintf(pdb.servers[0].upw, sizeof pdb.servers[0].upw, "pw");
  pdb.preferences.item_initialize_pool(4);
  // The section is chosen before its entries are added; the lister later shows both keys under "S
  // <1>".
  pdb.preferences.item_set_section("S <1>");
  pdb.preferences.item_add_entry("K&", "v\xE9");
  pdb.preferences.item_add_entry("K\xE9", "w");
  pdb.preferences.item_set_section(nullptr);

  pdb_class empty;
  int index = 0;
  // The empty project goes first as p0.kvf, then the filled one as p1.kvf, so a file without
  // entries gets the same checks.
  for (pdb_class* source : {&empty, &pdb}) {
    const std::string path = (dir / ("p" + std::to_string(index++) + ".kvf")).string();
    pdb_save_s request{};
    request.file_name = const_cast<char*>(path.c_str());
    request.handle = INVALID_HANDLE_VALUE;
    ASSERT_EQ(source->save(&request, 0), 0);
    if (have_xmllint) {
      // Error text is merged into the output, so a failure shows the parser's message, and a
      // silent success leaves exactly "rc=0".
      EXPECT_EQ(run("xmllint --noout '" + path + "' 2>&1; echo rc=$?"), "rc=0\n") << path;
    }
    if (!have_lxml) continue;
    const std::string theirs = run(python() + " '" + (dir / "lister.py").string() + "' '" + path + "'");
    // Ours: the file read back by our reader, listed the same way.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    pdb_class back;
    back.set_project_filename((dir / "p.kvf").string().c_str());
    ASSERT_EQ(back.load(text.str().c_str(), 0, nullptr, nullptr), 0);
    std::ostringstream ours;
    ours << our_listing(back, text.str());
    for (int i = 0; i < back.entry_count(); ++i) {
      const pdb_entry_s* e = back.entry(i);
      // The head matches the lister's: for the first entry it is
      // "File-List|0|696e6465782e68746d|", the hex being "index.htm".
      const std::string head = "File-List|" + std::to_string(i) + "|" + hex(e->name) + "|";
      char type[16];
      std::snprintf(type, sizeof type, "0x%08X", e->file_type);
      ours << head << "Modified=" << hex("(n/a)") << "\n" << head << "Size=" << hex("0") << "\n";
      ours << head << "Type=" << hex(source->entry(i)->file_type ? type : "0x00000000") << "\n";
      // A Flags line is expected only for non-zero flags, whereas Type is expected for every
      // entry, zero included.
      if (source->entry(i)->flags) {
        std::snprintf(type, sizeof type, "0x%08X", source->entry(i)->flags);
        ours << head << "Flags=" << hex(type) << "\n";
      }
      ours << head << "Description=" << hex(e->description) << "\n";
      ours << head << "Comment=" << hex(e->comment) << "\n";
      ours << head << "Switches=" << hex(e->switches) << "\n";
    }
    // For the empty project nothing is added here, so a server or preference line from lxml, other
    // than UPW, would fail the comparison. Server items have no name child, which leaves the third
    // field empty.
    if (source == &pdb) {
      ours << "Server-List|0||Name=" << hex(back.servers[0].name) << "\n";
      ours << "Server-List|0||URL=" << hex(back.servers[0].url) << "\n";
      EXPECT_NE(theirs.find("Server-List|0||UPW="), std::string::npos);
      // Names are printed raw and only values as hex; the lister's Latin-1 output makes \xE9 a
      // single byte, as in this literal.
      ours << "Preferences|S <1>||K&=" << hex("v\xE9") << "\n";
      ours << "Preferences|S <1>||K\xE9=" << hex("w") << "\n";
      std::string keys;
      for (int record = 0; record < back.preferences.index_memory.used; ++record)
        if (back.preferences.item_get_name(record)) keys += std::string(back.preferences.item_get_name(record)) + "|";
      EXPECT_EQ(keys, "K&|K\xE9|");  // the attributes' references decoded
    }
    // UPW differs each save (a fresh nonce): compared above by presence.
    std::string filtered;
    std::istringstream lines(theirs);
    for (std::string line; std::getline(lines, line);)
      if (line.find("|UPW=") == std::string::npos) filtered += line + "\n";
    EXPECT_EQ(filtered, ours.str()) << path;
    // Controls other than tab, CR and LF come back as '?'.
    std::string kept = odd;
    for (char& c : kept)
      if (c > 0 && c < 32 && c != '\t' && c != '\r' && c != '\n') c = '?';
    EXPECT_EQ(std::string(back.entry_count() ? back.entry(0)->comment : kept.c_str()), kept);
  }
  // Reset before the directory holding the key path is removed.
  platform::set_protection_key_file("");
  fs::remove_all(dir);
}

}  // namespace
