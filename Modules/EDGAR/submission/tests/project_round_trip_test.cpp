// Projects saved and read back: every writer kind with every value set,
// saved as submission XML, compressed project and project file, loads
// without a message into a model that saves to the same text and reads
// back to the same model (field by field, lists in order); a plain 10-K
// reads back into the very model that was saved. The documents are real
// files of a real project database beside the saved file.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "FrameWork/Collaboration/core/collaboration.h"
#include "FrameWork/Frame/views/edit_manager.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/string_pool.h"
#include "Modules/EDGAR/submission/submission_xml.h"
#include "Modules/EDGAR/submission/tests/reader_test_support.h"
#include "Modules/EDGAR/submission/tests/submission_fill.h"
#include "Platform/user_interface.h"
#include "Platform/win/controls.h"
#include "Platform/win/dialog.h"
#include "Platform/win/message.h"
#include "Platform/win/tests/modal_steps.h"
#include "Platform/win/window.h"

namespace {

using namespace reader_testing;

// Stands in for the message box dialog: it shows nothing and answers OK, so a box raised during a
// save or a load cannot stop the run to wait for a user.
int round_trip_answer_ok(mb::mb_control_s*) { return mb::IDOK; }

// The model as text, one line per field and list entry.
std::string dump(const qvxedgar& m) {
  std::ostringstream out;
// The included field list is a series of macro calls, and these definitions turn each call into
// one key=value line. A field added to the list shows up in the dump by itself, but a new macro
// kind needs its own definition here and an #undef below. The limits, list names and the e and g
// arguments are ignored.
#define TEXT(key, n, e, g) out << #key << "=" << m.key << "\n";
#define FLAG(key, e, g) out << #key << "=" << m.key << "\n";
#define ANSWER(key, e, g) out << #key << "=" << m.key << "\n";
#define CODE(key, list, e, g) out << #key << "=" << m.key << "\n";
// A set goes on one line with a comma after each value, so 1 and 3 print as "key=1,3,". Order
// counts: the same values in another order give a different line.
#define CODE_SET(key, list, n, e, g) \
  out << #key << "=";                \
  for (int v : m.key) out << v << ",";  \
  out << "\n";
#define FORM(key, e, g) out << #key << "=" << m.key << "\n";
#include "Modules/EDGAR/submission/edgar_model_fields.inc"
#undef FORM
#undef CODE_SET
#undef CODE
#undef ANSWER
#undef FLAG
#undef TEXT
  // The lists are not in the field list above, so they are written out by hand. A field added to
  // one of these structures is compared only once it is added here too.
  const auto filer = [&](const char* list, const qvxedgar_filer_s& f) {
    out << list << ": " << f.sCIK << "|" << f.sCCC << "|" << f.sNum << "|" << f.siaNum << "|" << f.fFormType << "|"
        << f.fFormType2 << "|" << f.bDuty << "|" << f.sName << "|" << f.sSIC << "|" << f.bEmerging << "|"
        << f.bExTransition << "\n";
  };
  filer("oFiler", m.oFiler);
  for (const auto& f : m.CoReg) filer("CoReg", f);
  for (const auto& f : m.ABSCo) filer("ABSCo", f);
  // Each entry gets its own line behind the list's label. An empty list leaves no line at all, so
  // a lost entry shows up as the following lines moving up.
  const auto texts = [&](const char* list, const std::vector<qvxedgar_text_s>& v) {
    for (const auto& t : v) out << list << ": " << t.text << "\n";
  };
  texts("429", m.List429);
  texts("Groups", m.Groups);
  texts("SN", m.SN);
  texts("Emails", m.Emails);
  texts("Access", m.Access);
  for (const auto& r : m.Mods)
    out << "Mods: " << r.bModule << "|" << r.sName << "|" << r.sCIK << "|" << r.sCCC << "|" << r.sType << "|"
        << r.sLongName << "\n";
  for (const auto& o : m.Offsets)
    out << "Offsets: " << o.sCIK << "|" << o.fFormType << "|" << o.sFileNum << "|" << o.dDate << "|" << o.sAmount << "\n";
  for (const auto& o : m.Offers)
    out << "Offers: " << o.sSecName << "|" << o.sOffering << "|" << o.sAmntPerShare << "|" << o.sPrice << "|"
        << o.fTypePayment << "\n";
  for (const auto& s : m.Shares)
    out << "Shares: " << s.sSeries << "|" << s.sSalesProceeds << "|" << s.sRedeemedVal << "|" << s.sRedeemedValCur
        << "|" << s.sRedeemedValPri << "|" << s.sRedeemedValCrd << "|" << s.sNetValue << "|" << s.sFeeAmount << "\n";
  // The five bUse and bAll flags are printed side by side without a bar between them, so a set
  // first and last flag reads 10001. One lambda serves all three series lists, and only the label
  // tells their lines apart.
  const auto series = [&](const char* list, const std::vector<qvxedgar_series_s>& v) {
    for (const auto& s : v)
      out << list << ": " << s.sSeriesName << "|" << s.sClassName << "|" << s.sSeriesID << "|" << s.sClassID << "|"
          << s.sGroupID << "|" << s.bUseSeriesForClass << s.bUseCompanyForClass << s.bUseCompanyForSeries
          << s.bAllSeries << s.bAllClass << "|" << s.fAcqInvComp << "|" << s.sAcqCIK << "|" << s.fTarInvComp << "|"
          << s.sTarCIK << "|" << s.sTarSeriesID << "|" << s.sTarClassID << "|" << s.sTarSeriesName << "|"
          << s.sTarClassName << "\n";
  };
  series("NewSer", m.NewSer);
  series("ExSer", m.ExSer);
  series("MerSer", m.MerSer);
  return out.str();
}

// The first line where two texts differ, with its neighbours; empty when
// they are equal.
// A project file's signature line (it carries the time of the save) is
// left out.
std::string first_difference(const std::string& a, const std::string& b) {
  if (a == b) return {};
  std::vector<std::string> x = text_lines(a), y = text_lines(b);
  // Both sides are masked in place, in the split copies, so that two saves made at different times
  // can still compare equal.
  for (auto* v : {&x, &y})
    for (std::string& line : *v)
      if (line.rfind("<!-- Signature: ", 0) == 0) line = "(signature)";
  // Compared again because the masked line may have been the only difference. Without this the
  // search below would run to the end and report a difference that is not there.
  if (x == y) return {};
  // Stops at the first unequal line, or at the end of the shorter text when one is the beginning
  // of the other.
  size_t i = 0;
  while (i < x.size() && i < y.size() && x[i] == y[i]) ++i;
  std::string out = "line " + std::to_string(i + 1) + ":\n";
  for (size_t k = i; k < i + 3; ++k) {
    out += "  - " + (k < x.size() ? x[k] : std::string("(end)")) + "\n";
    out += "  + " + (k < y.size() ? y[k] : std::string("(end)")) + "\n";
  }
  return out;
}

// Holds the state that the tests share: an edit manager installed in the application record, a
// scratch folder, and the log lines of the latest load. The forms library is loaded once for the
// whole suite, while the application's pointers and flags are swapped and put back around every
// test.
class RoundTrip : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The last argument of 0 keeps a platform that is already set in the environment, and
    // otherwise the tests run without a display.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Builds one form per writer kind, named "F-" plus the kind. The first test composes the same
    // name for set_form_name, so the two spellings must stay in step.
    std::string forms = "v\nskip\n";
    for (const char* kind : submission_fill::kinds)
      forms += submission_fill::form_section(std::string("F-") + kind, kind, true);
    forms += "[10-K]\nTemplate=CoReg\nDescription=Annual\n"
             "oDocs_sType=R\noDocs_sName=R\noDocs_sDesc=O\noFiler_sCIK=R\noFiler_sCCC=R\nbRetCopy=O\n"
             "sConName=O\nsConPhone=O\ndPeriod=R\nfAct=O\nsConEmail=O\n";
    ASSERT_EQ(qvxedgar_man::instance().load_forms_text(forms.data(), int(forms.size())), 0);
  }
  // The library belongs to a process-wide instance, so it is emptied here to keep these made-up
  // forms from reaching other suites in the same program.
  static void TearDownTestSuite() { qvxedgar_man::instance().clear_forms_library(); }

  void SetUp() override {
    platform::ui_set_quiet(true);
    values().values.clear();
    folder = scratch("rt");
    ASSERT_EQ(manager.init(), 0);
    // The old manager and flags are kept before they are overwritten, because TearDown puts back
    // exactly these values.
    saved_manager = support::app()->edit_manager;
    support::app()->edit_manager = &manager;
    saved_flags = support::app()->flags;
    support::app()->flags &= ~mb::FLAG_CONSOLE;
    mb::set_dialog_runner(round_trip_answer_ok);
  }
  void TearDown() override {
    mb::set_dialog_runner(nullptr);
    support::app()->edit_manager = saved_manager;
    support::app()->flags = saved_flags;
    platform::ui_set_quiet(false);
  }

  // A project database in the folder with one document.
  void start_project(pdb_class& pdb) {
    pdb.set_project_filename((folder + "/p.pqp").c_str());
    pdb.set_base_path((folder + "/").c_str());
    write_file(folder + "/annual.htm", "<html><body>Annual report &amp; more</body></html>\n");
    pdb_entry_s entry{};
    entry.name = const_cast<char*>("annual.htm");
    entry.file_type = 6401;
    entry.document_type = const_cast<char*>("10-K");
    entry.description = const_cast<char*>("Annual report");
    entry.member_flags = 8;
    entry.parent_index = -1;
    entry.dependency_link = -1;
    entry.switches = const_cast<char*>("");  // as a project file's list reads back
    ASSERT_GE(pdb.insert_entry(&entry, -1), 0);
  }

  // Loads a saved file (a compressed project decompressed first) into a
  // fresh model; the log's lines in `logged`.
  int load(qvxedgar& model, const std::string& path) {
    const int type = qvxedgar::save_file_type(path.c_str());
    std::string read_path = path;
    if (type == EDGAR_FT_XML_COMPRESSED) {
      read_path = path + ".txt";
      EXPECT_EQ(qvxedgar::decompress_eis(path.c_str(), read_path.c_str(), nullptr, 1), 0);
    }
    mapped_data document;
    EXPECT_EQ(document.map_file(read_path.c_str(), MD_MAP_READ_ONLY), 0);
    // The mapped document keeps the type of the saved file even when the text is the unpacked
    // copy. The reader goes by this type, for one when it decides whether a missing XML
    // declaration is reported.
    document.file_type = uint32_t(type);
    info_view_log log;
    const int result = model.load_eis_file(&document, &log, nullptr);
    logged = lines(log);
    return result;
  }

  edit_manager manager;
  void* saved_manager = nullptr;
  uint64_t saved_flags = 0;
  std::string folder;
  std::vector<std::string> logged;
};

// Each round saves a filled model as a, loads it as b, saves b over the same file and loads that
// as c. The texts of the two saves are compared, and then the models of the two loads.
TEST_F(RoundTrip, EveryKindInEveryFormReadsBackToItsOwnText) {
  for (const char* kind : submission_fill::kinds) {
    for (const char* extension : {".xml", ".eis", ".pqp"}) {
      SCOPED_TRACE(std::string(kind) + extension);
      pdb_class pdb;
      project_scope scope(&pdb);
      start_project(pdb);
      const std::string path = folder + "/" + kind + extension;
      std::string first, second;
      {
        qvxedgar a;
        a.set_project(&pdb, 0);
        ASSERT_EQ(a.set_form_name((std::string("F-") + kind).c_str()), 0);
        submission_fill::fill(a);
        std::strcpy(a.sConPhone, "510-271-7000");  // a number the reader keeps as it is
        // Sorted before the first save because the texts are compared line by line, so the order
        // of the list entries matters.
        a.sort_series_lists();
        ASSERT_EQ(a.save_file(path.c_str(), 0), 0);
        // Read now, since b is saved to the same path further down and replaces this text.
        first = read_file(path);
      }
      qvxedgar b;
      ASSERT_EQ(load(b, path), 0);
      EXPECT_TRUE(logged.empty()) << joined(logged);
      // The document was already in the database when the file was loaded, and it must not be
      // listed a second time.
      EXPECT_EQ(pdb.entry_count(), 1);
      ASSERT_EQ(b.save_file(path.c_str(), 0), 0);
      second = read_file(path);
      // Compressed files are compared by their unpacked text. The second text goes to ".2.txt" so
      // that it does not overwrite the first, and ".txt" has to be read before c is loaded,
      // because that load unpacks over it.
      if (std::strcmp(extension, ".eis") == 0) {
        first = read_file(path + ".txt");  // the first text, decompressed by the load
        EXPECT_EQ(qvxedgar::decompress_eis(path.c_str(), (path + ".2.txt").c_str(), nullptr, 1), 0);
        second = read_file(path + ".2.txt");
      }
      EXPECT_EQ(first_difference(first, second), "");
      qvxedgar c;
      ASSERT_EQ(load(c, path), 0);
      EXPECT_EQ(first_difference(dump(b), dump(c)), "");
    }
  }
}

TEST_F(RoundTrip, APlainAnnualReportReadsBackAsSaved) {
  pdb_class pdb;
  project_scope scope(&pdb);
  start_project(pdb);
  qvxedgar a;
  a.set_project(&pdb, 0);
  ASSERT_EQ(a.set_form_name("10-K"), 0);
  std::strcpy(a.oFiler.sCIK, "0000021076");
  std::strcpy(a.oFiler.sCCC, "x1y2z3@a");
  std::strcpy(a.oFiler.sName, "The Clorox Company");
  std::strcpy(a.dPeriod, "2026-06-30");
  std::strcpy(a.sConName, "Ann Smith");
  std::strcpy(a.sConPhone, "510-271-7000");  // the form the load normalises numbers to
  a.bRetCopy = 1;
  a.fAct = 1;
  // The same model is saved three times and the database is shared by all rounds, so this also
  // checks that neither a save nor a load changes them.
  for (const char* extension : {".xml", ".eis", ".pqp"}) {
    SCOPED_TRACE(extension);
    const std::string path = folder + "/annual" + extension;
    ASSERT_EQ(a.save_file(path.c_str(), 0), 0);
    qvxedgar b;
    ASSERT_EQ(load(b, path), 0);
    EXPECT_TRUE(logged.empty()) << joined(logged);
    EXPECT_EQ(first_difference(dump(a), dump(b)), "");
    ASSERT_EQ(pdb.entry_count(), 1);
    EXPECT_STREQ(pdb.entry(0)->name, "annual.htm");
    EXPECT_STREQ(pdb.entry(0)->document_type, "10-K");
    EXPECT_STREQ(pdb.entry(0)->description, "Annual report");
  }
}

// The lock of a project file: a hard lock whose time has not come refuses
// the load after its notice; one that has passed, or a lock that is not
// hard, lets it load.
TEST_F(RoundTrip, AHardLockRefusesTheLoad) {
  pdb_class pdb;
  project_scope scope(&pdb);
  start_project(pdb);
  const std::string path = folder + "/locked.pqp";
  {
    qvxedgar a;
    a.set_project(&pdb, 0);
    ASSERT_EQ(a.set_form_name("10-K"), 0);
    std::strcpy(a.dPeriod, "2026-06-30");
    ASSERT_EQ(a.save_file(path.c_str(), 0), 0);
  }
  struct Case {
    int hard;
    const char* until;
    int expected;
  };
  // An empty Until on a hard lock refuses like a date still to come, while a text that is no date
  // lets the load through. The first case holds as long as the clock stands before 2099.
  const Case cases[] = {{1, "2099-01-01T00:00:00Z", int(0x82100000u)},
                        {1, "", int(0x82100000u)},
                        {1, "2001-01-01T00:00:00Z", 0},
                        {1, "not a date", 0},
                        {0, "", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.until) + (c.hard ? " hard" : " soft"));
    cm_lock_info_s lock{};
    lock.hard = c.hard;
    std::strcpy(lock.Action, "EDGAR_SUBMIT_LIVE");
    std::strcpy(lock.Until, c.until);
    std::strcpy(lock.LockedBy, "Ann");
    ASSERT_EQ(collaboration::data_store_lock_save(&lock), 0);
    qvxedgar b;
    if (c.expected) {
      // The notice is shown, and whatever it answers the load is refused.
      std::string notice;
      // The load blocks inside the notice, so the step that answers it runs while the notice is
      // open. It posts the OK command rather than sending it, which lets the step return before
      // the dialog closes.
      EXPECT_EQ(modal_steps::run("Function Locked",
                                 {[&](HWND w) {
                                   notice = "shown";
                                   win::PostMessageA(w, win::WM_COMMAND, win::IDOK, 0);
                                 }},
                                 [&] { return load(b, path); }),
                c.expected);
      EXPECT_EQ(notice, "shown");
    } else {
      EXPECT_EQ(load(b, path), 0);
    }
    // A refused load must leave the fresh model empty, not half filled.
    EXPECT_STREQ(b.dPeriod, c.expected ? "" : "2026-06-30");
  }
}

}  // namespace
