// Real filings saved as submissions: the Clorox 2022 10-K (its Inline XBRL
// document, extension schema and four linkbases) and the Workiva 2023 8-K
// exhibit set (tests/data/ixbrl, public EDGAR filings; see
// tests/data/README.md), each saved as ".xml", ".eis" and ".pqp" with the
// shipped forms data file. lxml reads every ".xml" without recovery,
// xmllint agrees, every embedded document decodes with Python's base64 to
// its file, and the compressed project holds exactly the ".xml" text.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FrameWork/Frame/views/edit_manager.h"
#include "FrameWork/Project/database/pdb_class.h"
#include "FrameWork/Project/filelist/open_project.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/tests/test_files.h"
#include "FrameWork/Support/files/file_io.h"
#include "Modules/EDGAR/submission/qvxedgar.h"
#include "Modules/EDGAR/submission/qvxedgar_man.h"
#include "Platform/user_interface.h"

namespace {

using test_files::read_file;

int answer_ok(mb::mb_control_s*) { return mb::IDOK; }

struct Filing {
  const char* name;
  const char* form;
  const char* folder;
  std::vector<std::pair<const char*, const char*>> documents;  // file, document type
};

const Filing filings[] = {
    {"clorox-10-K", "10-K", "clorox-2022-10-K",
     {{"clx-20220630_d2.htm", "10-K"},
      {"clx-20220630.xsd", "EX-101.SCH"},
      {"clx-20220630_cal.xml", "EX-101.CAL"},
      {"clx-20220630_def.xml", "EX-101.DEF"},
      {"clx-20220630_lab.xml", "EX-101.LAB"},
      {"clx-20220630_pre.xml", "EX-101.PRE"}}},
    {"workiva-8-K", "8-K", "workiva-2023-8-K",
     {{"ixbrl-viewer.htm", "8-K"},
      {"exhibit31abylawsofworkivai.htm", "EX-3.1"},
      {"exhibit31bbylawsofworkivai.htm", "EX-3.2"},
      {"wk-20230109.xsd", "EX-101.SCH"},
      {"wk-20230109_lab.xml", "EX-101.LAB"},
      {"wk-20230109_pre.xml", "EX-101.PRE"}}},
};

TEST(RealFilings, SaveAsSubmissionCompressedProjectAndProjectFile) {
  if (std::system("/usr/bin/python3 -c 'import lxml.etree' 2>/dev/null") != 0 ||
      std::system("xmllint --version >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "python3-lxml or xmllint missing";
  platform::ui_set_quiet(true);
  ASSERT_EQ(qvxedgar_man::instance().load_forms_library(EDGAR_FORMS_FILE), 0);
  edit_manager manager;
  ASSERT_EQ(manager.init(), 0);
  void* saved_manager = support::app()->edit_manager;
  support::app()->edit_manager = &manager;
  const uint64_t saved_flags = support::app()->flags;
  support::app()->flags &= ~mb::FLAG_CONSOLE;
  mb::set_dialog_runner(answer_ok);
  const std::string out = ::testing::TempDir() + "real_filings";
  ASSERT_EQ(std::system(("rm -rf '" + out + "' && mkdir -p '" + out + "'").c_str()), 0);

  for (const Filing& filing : filings) {
    SCOPED_TRACE(filing.name);
    pdb_class pdb;
    // The save opens every document for exclusive access and refuses one
    // that another process holds (0x82100000 after the open-files report).
    // Other test programs read the shared filings while this one runs (ctest
    // -j), so the project names a private copy; the originals stay held
    // open here the way those readers do, sharing read and write.
    const std::string shared = std::string(EDGAR_REAL_FILINGS) + "/" + filing.folder + "/";
    const std::string folder = out + "/" + filing.folder + "/";
    std::filesystem::create_directories(folder);
    std::vector<HANDLE> readers;
    for (const auto& [file, type] : filing.documents) {
      std::filesystem::copy_file(shared + file, folder + file, std::filesystem::copy_options::overwrite_existing);
      int opened = 0;
      readers.push_back(file::open((shared + file).c_str(), file::FO_READ | file::FO_SHARE_READ | file::FO_SHARE_WRITE, &opened));
    }
    struct release_readers {
      std::vector<HANDLE>& handles;
      ~release_readers() {
        for (HANDLE reader : handles)
          if (reader != INVALID_HANDLE_VALUE) file::close(reader);
      }
    } release{readers};
    pdb.set_project_filename((out + "/" + filing.name + ".pqp").c_str());
    pdb.set_base_path(folder.c_str());
    for (const auto& [file, type] : filing.documents) {
      pdb_entry_s entry{};
      entry.name = const_cast<char*>(file);
      entry.file_type = 6401;
      entry.document_type = const_cast<char*>(type);
      entry.member_flags = 8;
      ASSERT_GE(pdb.insert_entry(&entry, -1), 0);
    }
    pdb_class* saved_project = project::set_pdb_class(&pdb);
    qvxedgar model;
    model.set_project(&pdb, 0);
    ASSERT_EQ(model.set_form_name(filing.form), 0);
    ASSERT_NE(model.fSubmissionType, -1);
    std::strcpy(model.oFiler.sCIK, "0000021076");
    std::strcpy(model.oFiler.sCCC, "x1y2z3@a");
    std::strcpy(model.oFiler.sNum, "001-07151");
    std::strcpy(model.dPeriod, "06-30-2022");
    std::strcpy(model.sConName, "Filing Agent");
    std::strcpy(model.sConPhone, "510-271-7000");
    model.Emails = {{"filings@example.com"}};

    const std::string base = out + "/" + filing.name;
    ASSERT_EQ(model.save_file((base + ".xml").c_str(), 0), 0);
    ASSERT_EQ(model.save_file((base + ".eis").c_str(), 0), 0);
    ASSERT_EQ(model.save_file((base + ".pqp").c_str(), 0), 0);
    project::set_pdb_class(saved_project);
    EXPECT_EQ(model.document_count, int(filing.documents.size()));

    // The compressed project holds the submission's text exactly.
    ASSERT_EQ(qvxedgar::decompress_eis((base + ".eis").c_str(), (base + ".eis.xml").c_str(), nullptr, 1), 0);
    EXPECT_TRUE(read_file(base + ".eis.xml") == read_file(base + ".xml"));
    const std::string check =
        "/usr/bin/python3 -c \"import base64, os, re, sys\n"
        "from lxml import etree\n"
        "doc = etree.parse(sys.argv[1], etree.XMLParser(recover=False, huge_tree=True))\n"
        "seen = 0\n"
        "for d in doc.iter('{*}document'):\n"
        "  name = [c.text for c in d.iter(etree.Comment) if 'ID: Full Name' in c.text][0]\n"
        "  path = re.sub('%([0-9A-F]{2})', lambda m: chr(int(m.group(1), 16)), name.split('Data: ', 1)[1][:-1])\n"
        "  data = base64.b64decode(''.join(d.find('{*}contents').text.split()), validate=True)\n"
        "  assert data == open(path, 'rb').read(), path\n"
        "  seen += 1\n"
        "assert seen == int(sys.argv[2]), seen\n\" '" +
        base + ".xml' " + std::to_string(filing.documents.size());
    EXPECT_EQ(std::system(check.c_str()), 0);
    EXPECT_EQ(std::system(("xmllint --noout --huge '" + base + ".xml'").c_str()), 0);
    // The project file names the documents and leaves their contents out.
    const std::string project_text = read_file(base + ".pqp");
    EXPECT_NE(project_text.find(filing.documents[0].first), std::string::npos);
    EXPECT_EQ(project_text.find("<com:contents>"), std::string::npos);
    std::printf("%s: .xml %zu bytes, .eis %zu bytes, .pqp %zu bytes\n", filing.name, read_file(base + ".xml").size(),
                read_file(base + ".eis").size(), project_text.size());
  }
  mb::set_dialog_runner(nullptr);
  support::app()->edit_manager = saved_manager;
  support::app()->flags = saved_flags;
  qvxedgar_man::instance().clear_forms_library();
  platform::ui_set_quiet(false);
}

}  // namespace
