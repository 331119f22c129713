// Placeholders in the writers' templates and in process_string, the
// page-total markers and their final values, and the DOCTYPE written over
// the placeholder line.
#include "FrameWork/Print/proof/tests/proof_fixture.h"

#include <cstring>

#include "FrameWork/Support/core/app_settings.h"
#include "FrameWork/Support/core/dll_settings.h"
#include "FrameWork/Support/core/parameter.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/sysman.h"
#include "FrameWork/Support/files/file_io.h"

namespace {

// Answers the environment values "Color" and "Project-Name".
class environment_settings : public dll_settings {
 public:
  environment_settings() { std::strcpy(name, "ProofEnvironment"); }
  int set_defaults() override { return 0; }
  int set_parameters(const char*) override { return 0; }
  int get_parameters(xStringPool*) override { return 0; }
  int get_environment_variable(const char* variable, char* out, int size) override {
    // A known name returns the length that snprintf reports. ERROR_EOD below means that there is
    // no such value, and the placeholder then stays as text.
    if (std::strcmp(variable, "Color") == 0) return std::snprintf(out, static_cast<size_t>(size), "teal");
    if (project_name && std::strcmp(variable, "Project-Name") == 0)
      return std::snprintf(out, static_cast<size_t>(size), "Atlas");
    return ERROR_EOD;
  }
  bool project_name = false;
};

environment_settings& environment() {
  // The settings object is registered once for the process and never deleted, since it stays
  // registered from one test to the next.
  static environment_settings* made = [] {
    auto* settings = new environment_settings;
    app_settings::register_dll(settings);
    return settings;
  }();
  return *made;
}

class Placeholders : public ProofTest {
 protected:
  void SetUp() override {
    ProofTest::SetUp();
    environment();
    // Color has a different value in each source, blue in user_fields, red in extra_fields and
    // teal in the environment, so the result shows which one answered. Size is in user_fields
    // alone, which shows the step from one pool to the next.
    user.item_set_entry("Color", "blue");
    user.item_set_entry("Size", "small");
    extra.item_set_entry("Color", "red");
    run.job = "J-7";
    run.name = "doc.htm";
    // The three counters all differ, so a writer that took the wrong one would show it.
    run.file_page = 3;
    run.file_pages = 5;
    run.proof_page = 9;
    run.user_fields = &user;
    run.extra_fields = &extra;
  }
  std::string expand(const std::string& source, proof::template_writer writer) {
    std::string out;
    run.expand_template(source.c_str(), writer, &out);
    return out;
  }
  std::string process(const std::string& source) {
    char out[8192];
    EXPECT_EQ(run.process_string(source.c_str(), out), 0);
    return out;
  }

  xStringPool user, extra;
  proof run;
};

TEST_F(Placeholders, TheWritersTable) {
  // The limit counts the braces: 125 letters and two braces make a group of 127, which is looked
  // up. One letter more makes 128, which stays as text even though the pool has an entry for it.
  const std::string name127(125, 'n');
  extra.item_set_entry(name127.c_str(), "found");
  extra.item_set_entry((name127 + "n").c_str(), "too far");
  // The writers differ in their counters. A cover has no page, so they are empty; a file header
  // stands on page 1 of its file; a page header uses file_page, here 3. {ProofPage} is one more
  // than proof_page, so 9 gives 10.
  const struct {
    const char* label;
    std::string source;
    std::string cover, file_header, page_header;
  } cases[] = {
      {"known placeholders in any case", "{Job}/{job}/{NAME}", "J-7/J-7/doc.htm", "J-7/J-7/doc.htm", "J-7/J-7/doc.htm"},
      {"counters by writer", "{Page} of {TotalPages}, {ProofPage}", " of , ", "1 of 5, 10", "3 of 5, 10"},
      {"unknown groups stay", "{Unknown} {} {", "{Unknown} {} {", "{Unknown} {} {", "{Unknown} {} {"},
      {"the pools, extra_fields first", "{Color} {Size}", "red small", "red small", "red small"},
      {"line feeds dropped in headers only", "a\r\nb\n", "a\r\nb\n", "a\rb", "a\rb"},
      {"a group of 127 is looked up", "{" + name127 + "}", "found", "found", "found"},
      {"a group of 128 is text", "{" + name127 + "n}", "{" + name127 + "n}", "{" + name127 + "n}",
       "{" + name127 + "n}"},
      {"absent texts are empty", "[{Client}{Agent}{Period}{SectionName}]", "[]", "[]", "[]"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(expand(c.source, proof::TW_COVER), c.cover) << c.label;
    EXPECT_EQ(expand(c.source, proof::TW_FILE_HEADER), c.file_header) << c.label;
    EXPECT_EQ(expand(c.source, proof::TW_PAGE_HEADER), c.page_header) << c.label;
  }
}

TEST_F(Placeholders, SystemNamesAndMarkers) {
  char user_name[1024] = {}, computer[1024] = {};
  // The expected names come from the same system calls, so the test does not depend on the machine
  // it runs on.
  sysman::get_user_name_basic(user_name);
  sysman::get_computer_name_basic(computer);
  EXPECT_EQ(expand("{UserName}@{ComputerName}", proof::TW_PAGE_HEADER), std::string(user_name) + "@" + computer);
  // Expanding a total leaves a marker, because the total is not known until the run ends, and sets
  // the marker's bit in total_markers. The bits add up over all expansions and later tell
  // write_total_proof_pages what to look for. Both markers have 17 characters.
  EXPECT_EQ(run.total_markers, 0u);
  EXPECT_EQ(expand("{TotalProofContentPages}", proof::TW_PAGE_HEADER), "<!-- PQPRFTP  -->");
  EXPECT_EQ(run.total_markers, PRF_MARKER_CONTENT_PAGES);
  EXPECT_EQ(expand("{totalproofpages}", proof::TW_COVER), "<!-- PQPRFTPC -->");
  EXPECT_EQ(run.total_markers, PRF_MARKER_CONTENT_PAGES | PRF_MARKER_PROOF_PAGES);
}

TEST_F(Placeholders, ProcessString) {
  run.section_name = "Part I";
  // The limit is the same as in the templates: with its braces the first name makes 127 characters
  // and is found, the second makes 128 and stays as text. The counters differ: process_string
  // turns all five page placeholders into nothing and leaves no marker.
  const std::string name125(125, 'x'), name126(126, 'x');
  user.item_set_entry(name125.c_str(), "long");
  user.item_set_entry(name126.c_str(), "longer");
  const struct {
    const char* source;
    std::string expected;
  } cases[] = {
      {"{Page}{TotalPages}{ProofPage}{TotalProofPages}{TotalProofContentPages}", ""},
      {"{JOB} {job}", "J-7 J-7"},
      {"{SectionName}", "Part I"},
      {"{Nobody} knows", "{Nobody} knows"},
      {"a { b", "a { b"},
      {"{", "{"},
      {"", ""},
      {"{Color}", "red"},
      {"{Size}", "small"},
      {"{Project-Name}", "{Project-Name}"},
  };
  for (const auto& c : cases) EXPECT_EQ(process(c.source), c.expected) << c.source;
  EXPECT_EQ(process("{" + name125 + "}"), "long");
  EXPECT_EQ(process("{" + name126 + "}"), "{" + name126 + "}");
  // With the pools in place {Color} was red; without them the lookup goes on to the environment,
  // which therefore comes last.
  run.extra_fields = nullptr;
  run.user_fields = nullptr;
  EXPECT_EQ(process("{Color}"), "teal");  // an environment value
}

// The file holding that text, then the totals written into it.
class Totals : public ProofTest {
 protected:
  std::string totals(const std::string& text, uint32_t markers, int pages, uint64_t options) {
    proof run;
    open_output(&run);
    file::write(run.output_file, text.data(), static_cast<int>(text.size()));
    // The run is set up by hand as if it had ended: the marker bits, the pages counted so far and
    // the options that add pages.
    run.total_markers = markers;
    run.proof_page = pages;
    run.options = options;
    EXPECT_EQ(run.write_total_proof_pages(), 0);
    // write_total_proof_pages also changes proof_page, adding the extra pages to it, so the new
    // value is kept for the test to look at.
    final_pages = run.proof_page;
    return close_output(&run);
  }
  int final_pages = 0;
};

TEST_F(Totals, MarkersKeepTheFileLength) {
  // Three documents of 2, 1 and 4 pages with a cover page: 7 content pages.
  const std::string text = "a<!-- PQPRFTP  -->b<!-- PQPRFTPC -->c<!-- PQPRFTP  -->";
  // The 3 sets both marker bits. The content total stays 7, and the cover makes the proof total 8.
  const std::string out = totals(text, 3, 7, PRF_ADD_COVER_PAGE);
  EXPECT_EQ(out, "a7<!--         -->b8<!--         -->c7<!--         -->");
  EXPECT_EQ(out.size(), text.size());
  EXPECT_EQ(final_pages, 8);
  // The cover and the summary add two pages, so 11 becomes 13. Each extra digit takes one blank
  // from the filler, which keeps the length at 17.
  EXPECT_EQ(totals(text, 3, 11, PRF_ADD_COVER_PAGE | PRF_ADD_SUMMARY),
            "a11<!--        -->b13<!--        -->c11<!--        -->");
  // Only the markers whose bit is set are replaced.
  EXPECT_EQ(totals(text, PRF_MARKER_PROOF_PAGES, 4, 0), "a<!-- PQPRFTP  -->b4<!--         -->c<!-- PQPRFTP  -->");
}

TEST_F(Totals, NoMarkersLeaveTheFileAlone) {
  const std::string text = "x<!-- PQPRFTPC -->";
  // The text contains a marker, yet with no bit set it is left as it is.
  EXPECT_EQ(totals(text, 0, 3, 0), text);
  EXPECT_EQ(final_pages, 3);
}

class DoctypeLine : public ProofTest {
 protected:
  std::string wrapped(const std::string& start, uint32_t kind, const std::string& doctype) {
    proof run;
    open_output(&run);
    // The start has to be 108 characters long, so that the rest begins where the two size checks
    // below expect it. No marker bits are set, so the DOCTYPE is the only thing that wrap_up can
    // change here.
    const std::string text = start + "\r\n<HTML>rest";
    file::write(run.output_file, text.data(), static_cast<int>(text.size()));
    run.doctype_kind = kind;
    std::snprintf(run.doctype_text, sizeof run.doctype_text, "%s", doctype.c_str());
    EXPECT_EQ(run.wrap_up(), 0);
    const std::string out = close_output(&run);
    EXPECT_EQ(out.size(), text.size());
    EXPECT_EQ(out.substr(108), text.substr(108));  // only the first 108 bytes change
    return out.substr(0, 108);
  }
  // The text may have at most 108 characters; a longer one would make the unsigned subtraction
  // wrap around.
  static std::string padded(const std::string& text) { return text + std::string(108 - text.size(), ' '); }
};

TEST_F(DoctypeLine, EachCase) {
  const std::string transitional = "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">";
  const std::string strict = "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Strict//EN\">";
  // The fixed parts come to 60 characters, so 60 more make 120, which does not fit into the 108 of
  // the placeholder.
  const std::string long_text = "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" \"" +
                                std::string(120 - 60, 'x') + "\">";
  ASSERT_EQ(long_text.size(), 120u);
  const std::string placeholder = PROOF_DOCTYPE_PLACEHOLDER;
  // The low value of kind selects the case: 0 gives the transitional DOCTYPE, 1 gives blanks, and
  // 2 and 3 keep the document's own text if it fits, or else the standard one for strict or
  // transitional mode. Documents whose texts differ but whose modes agree get the standard text of
  // that mode; once the modes differ too, the line is left blank.
  const struct {
    const char* label;
    uint32_t kind;
    std::string doctype, expected;
  } cases[] = {
      {"no HTML document", 0, "", padded(transitional)},
      {"a strict document", 2, strict, padded(strict)},
      {"a document without DOCTYPE", 1, "", std::string(108, ' ')},
      {"the html5 form", 2, "<!DOCTYPE html>", padded("<!DOCTYPE html>")},
      {"120 characters, strict mode", 2, long_text, padded(strict)},
      {"120 characters, transitional mode", 3, long_text, padded(transitional)},
      {"texts differ, same mode", 2 | PRF_DOCTYPE_TEXT_DIFFERS, strict, padded(strict)},
      {"texts and modes differ", 2 | PRF_DOCTYPE_TEXT_DIFFERS | PRF_DOCTYPE_MODE_DIFFERS, strict,
       std::string(108, ' ')},
  };
  for (const auto& c : cases) EXPECT_EQ(wrapped(placeholder, c.kind, c.doctype), c.expected) << c.label;
  // A file that does not start with the placeholder keeps its start.
  const std::string other = "<HTML>" + std::string(102, '-');
  EXPECT_EQ(wrapped(other, 2, strict), other);
}

}  // namespace
