// Include-Text fields: what each loader puts between the field's comments,
// the error marks of failed loads, the images an HTML include brings along
// (and those it refuses to), scripts and application data.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "FrameWork/Format/fields/tests/field_fixture.h"
#include "FrameWork/Format/module/format.h"
#include "FrameWork/Support/core/app_control.h"
#include "FrameWork/Support/core/dll_control.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/files/file_path.h"
#include "Platform/non_regular_files.h"

namespace include_test {

// The result ends in a slash, so callers append a file name directly. mkdtemp writes the chosen
// name over the X characters, which is why the template is a writable array and not a pointer to a
// literal. If no folder can be made, the shared /tmp/ is returned.
std::string temp_folder() {
  char name[] = "/tmp/field_include_XXXXXX";
  const char* made = mkdtemp(name);
  return made ? std::string(made) + "/" : std::string("/tmp/");
}

// The temporary stream is destroyed at the end of the statement, so the bytes are on disk before
// the caller goes on. Binary mode keeps the length exact, which the Size check of the
// InhibitUpdate test relies on.
void write_file(const std::string& name, const std::string& text) { std::ofstream(name, std::ios::binary) << text; }

// stat follows links, so a file reached through a linked folder counts as existing and a dangling
// link does not.
bool exists(const std::string& name) {
  struct stat info{};
  return ::stat(name.c_str(), &info) == 0;
}

// The extra parameters are pasted straight behind the file name and so must bring their own
// leading "; ". The old paragraph shows whether the content was replaced, the one after the field
// whether the update ran past its close.
std::string field_of(const std::string& file, const std::string& more = "") {
  return "<HTML><BODY>\n<P>before</P>\n<!-- Field: Include-Text; File: " + file + more +
         " -->\n<P>old content</P>\n<!-- Field: /Include-Text -->\n<P>after</P>\n</BODY></HTML>\n";
}

// The text between the field's comments after an update.
std::string content_of(const std::string& text) {
  // A failed search gives npos, which later searches accept as a start and answer with npos again,
  // so the checks can wait until all three are done. A missing end of the opening comment is
  // caught too, since npos is greater than any position of the close.
  const size_t open = text.find("<!-- Field: Include-Text");
  const size_t open_end = text.find("-->", open);
  const size_t close = text.find("<!-- Field: /Include-Text -->");
  if (open == std::string::npos || close == std::string::npos || open_end > close) return "<no field>";
  // The 3 is the length of the comment end: with open_end at 40 and close at 60, the 17 characters
  // from 43 on are taken. Only line breaks are trimmed afterwards, so spaces and tags at the edges
  // still count in comparisons.
  std::string body = text.substr(open_end + 3, close - open_end - 3);
  while (!body.empty() && (body.front() == '\n' || body.front() == '\r')) body.erase(body.begin());
  while (!body.empty() && (body.back() == '\n' || body.back() == '\r')) body.pop_back();
  return body;
}

// The title and the body tags are there to be found missing after an include, the intro and outro
// to show that the whole body came. The area with the Ignore option is expected to give empty
// content when asked for by name.
const char* source_html =
    "<HTML><HEAD><TITLE>Source</TITLE></HEAD><BODY>\n"
    "<P>intro</P>\n"
    "<!-- Field: Named-Area; Name: First -->\n<P>first area</P>\n<!-- Field: /Named-Area -->\n"
    "<!-- Field: Named-Area; Name: Skip; Options: Ignore -->\n<P>ignored area</P>\n<!-- Field: /Named-Area -->\n"
    "<P>outro</P>\n</BODY></HTML>\n";

// A module that publishes one named data item.
class data_module : public dll_control {
 public:
  data_module() {
    std::strcpy(file_name, "fields_data.so");
    set_version(DLL_VERSION_WORD);
  }
  // The item is the field's Name and the request its Data, so "quarter" with "Q3" gives a
  // paragraph reading "quarter: Q3". Without a pool nothing is written and the call still
  // succeeds.
  int get_named_data(int, const char* item, char* request, xStringPool* pool) override {
    if (pool) pool->print("<P>%s: %s</P>", item, request);
    return 0;
  }
};
// The table is handed over as a bare pointer with no count, so the entry with the empty name marks
// its end.
const dll_named_data_s data_names[] = {{"quarter", {}}, {"", {}}};


// Works in a folder of its own per test, with src.htm already in it. A test writes further files
// there, calls update_alone with a document text, then reads the outcome from text(), error_text
// and record.
class IncludeText : public FieldTool {
 public:
  void SetUp() override {
    FieldTool::SetUp();
    // The module's script group goes in before the first script of the
    // process closes the name table, as at the application's start-up.
    format::script_register();
    folder = temp_folder();
    write_file(folder + "src.htm", source_html);
  }
  // The field at "Include-Text" updated alone.
  int update_alone(const std::string& document) {
    // The document is named inside the folder, so a relative File value such as "src.htm" is
    // resolved there.
    load(document, (folder + "doc.htm").c_str());
    caret("<!-- Field: Include-Text", 0, 1);
    html_field tool;
    tool.error_log = &record;
    // No position is passed, only -1 twice, so the caret set above is what picks the field.
    const int rc = tool.update_field(&exchange, -1, -1);
    // Copied into the fixture because the tool, a local, is gone once this method returns.
    error_text = tool.field_error_text();
    tool.error_log = nullptr;
    return rc;
  }
  std::string folder;
  std::string error_text;
  // The class keyword is needed because a function called log, the one from the C math header, can
  // hide the type's plain name. The object lives as long as the fixture, so messages of several
  // updates add up in it.
  class log record;
};

// Each row updates one field and expects a return of 0 even when the load fails: a failure shows
// only in the content and in the error text, not in the result code.
TEST_F(IncludeText, LoadersFillTheFieldOrMarkWhyNot) {
  // The ampersand shows that plain text is escaped on its way into HTML.
  write_file(folder + "notes.txt", "plain words & more\n");
  write_file(folder + "paper.pdf", "%PDF-1.4\n");
  ::mkdir((folder + "sub.htm").c_str(), 0700);
  // Opening a pipe for reading normally blocks until a writer appears. A loader that tried it
  // would hang the run, so the pipe has to be turned down like the folder named sub.htm.
  platform::make_fifo((folder + "pipe.htm").c_str());
  struct case_s {
    const char* file;
    const char* more;
    const char* expected;  // a part of the content; "" for empty content
    bool mark;             // the content is a block error mark
  } cases[] = {
      {"src.htm", "", "<P>first area</P>", false},
      {"src.htm", "; Name: First", "<P>first area</P>", false},
      {"src.htm", "; Name: Skip", "", false},
      {"src.htm", "; Name: First; Options: XMLPreprocess", "first area</p>", false},
      {"src.htm", "; Name: Absent", "Name Absent not found: src.htm", true},
      {"missing.htm", "", "Could not open \"missing.htm\": ", true},
      {"sub.htm", "", "Could not open \"sub.htm\": ", true},
      {"pipe.htm", "", "Could not open \"pipe.htm\": ", true},
      {"src.htm", "; Options: EmptyContent", "", false},
      {"paper.pdf", "", "", false},
      {"notes.txt", "", "plain words &amp; more", false},
      // Options from "Data:": a text, or a file named with ".dat".
      {"notes.txt", "; Data: TabSize: 4", "plain words &amp; more", false},
      {"notes.txt", "; Data: gone.dat", "Could not open options \"", true},
  };
  for (const case_s& c : cases) {
    SCOPED_TRACE(std::string(c.file) + c.more);
    ASSERT_EQ(update_alone(field_of(c.file, c.more)), 0);
    const std::string body = content_of(text());
    // Empty content needs an exact comparison, since a search for an empty string succeeds in any
    // text.
    if (!c.expected[0]) {
      EXPECT_EQ(body, "");
    } else {
      EXPECT_NE(body.find(c.expected), std::string::npos) << body;
    }
    // Holds for failed and empty loads as well: the old content goes in each row.
    EXPECT_EQ(body.find("old content"), std::string::npos);
    if (c.mark) {
      std::string lowered = body;
      // Only the ASCII capitals are moved, by 32 ('P' is 80, 'p' is 112), so the mark is
      // recognised whichever case its tag is written in.
      for (char& ch : lowered) ch = static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch + 32 : ch);
      // Searching backwards from position 0 can match only at the very start, so the mark must
      // open the content and not just occur in it.
      EXPECT_EQ(lowered.rfind("<p style=\"margin: 0; font-weight: bold; color: red\">", 0), 0u) << body;
      EXPECT_NE(std::string(error_text).find(c.expected), std::string::npos) << error_text;
    }
    EXPECT_NE(text().find("<P>after</P>"), std::string::npos);
  }
  // The whole body stops at its end and leaves out the head.
  ASSERT_EQ(update_alone(field_of("src.htm")), 0);
  const std::string whole = content_of(text());
  // Without a Name the text runs from the first paragraph to the one behind both areas.
  EXPECT_EQ(whole.rfind("<P>intro</P>", 0), 0u) << whole;
  EXPECT_NE(whole.find("<P>outro</P>"), std::string::npos);
  EXPECT_EQ(whole.find("BODY"), std::string::npos);
  EXPECT_EQ(whole.find("Source"), std::string::npos);
  // No intermediate conversion file is left behind.
  ASSERT_EQ(update_alone(field_of("notes.txt")), 0);
  std::vector<std::string> names;
  if (FILE* list = ::popen(("ls " + folder).c_str(), "r")) {
    char line[512];
    while (std::fgets(line, sizeof line, list)) names.emplace_back(line);
    ::pclose(list);
  }
  // The listing lines still end in a line break, which does not matter to a search within them.
  for (const std::string& name : names) EXPECT_EQ(name.find("~qvx_import_"), std::string::npos) << name;
}

TEST_F(IncludeText, InhibitUpdateKeepsContentAndRefreshesTheStamp) {
  // The Date and Size given here are stale on purpose, so that a refreshed stamp can be told from
  // one left alone.
  ASSERT_EQ(update_alone(field_of("src.htm", "; Date: old; Size: 1; Options: InhibitUpdate")), 0);
  EXPECT_EQ(content_of(text()), "<P>old content</P>");
  EXPECT_EQ(text().find("Date: old"), std::string::npos) << text();
  EXPECT_EQ(text().find("Size: 1 "), std::string::npos);
  // The size is the byte count of src.htm. Matching it together with the option behind it shows
  // that the value was replaced in place and that the option survived.
  EXPECT_NE(text().find("Size: " + std::to_string(std::strlen(source_html)) + "; Options: InhibitUpdate -->"),
            std::string::npos)
      << text();
  // Updated again, it stays as it is.
  const std::string once = text();
  // The text from the first update goes in again. With the stamp now matching the source, the
  // document must come out identical to the byte.
  ASSERT_EQ(update_alone(once), 0);
  EXPECT_EQ(text(), once);
}

// The source page and the document sit in sibling folders, so a relative image path is valid for
// the document only once the file has been copied beside it.
TEST_F(IncludeText, ImagesComeAlongUnderTheDocumentsFolder) {
  const std::string source_folder = folder + "site/";
  const std::string document_folder = folder + "doc/";
  ::mkdir(source_folder.c_str(), 0700);
  ::mkdir(document_folder.c_str(), 0700);
  ::mkdir((source_folder + "images").c_str(), 0700);
  ::mkdir((folder + "outside").c_str(), 0700);
  write_file(source_folder + "images/a.png", "png a");
  write_file(source_folder + "images/b.gif", "gif b");
  write_file(folder + "secret.png", "secret");
  write_file(folder + "outside/evil.png", "evil");
  // A link inside the source folder that leads out of it.
  ::symlink((folder + "outside").c_str(), (source_folder + "away").c_str());
  // A link in the document's folder that leads out of it.
  ::symlink((folder + "outside").c_str(), (document_folder + "exit").c_str());
  // Two references, a.png and b.gif, are to be copied. The ones through "..", "away" and "exit"
  // are to be refused with a message. The absolute path, the web address and the link of the page
  // to itself must not add to that count.
  write_file(source_folder + "page.htm",
             "<HTML><BODY>\n<P><IMG SRC=\"images/a.png\"><A HREF=\"images/b.gif\">b</A>"
             "<IMG SRC=\"/abs/c.png\"><IMG SRC=\"http://host/d.png\"><IMG SRC=\"../secret.png\">"
             "<IMG SRC=\"away/evil.png\"><IMG SRC=\"exit/evil.png\"><A HREF=\"page.htm\">self</A></P>\n</BODY></HTML>\n");
  load("<HTML><BODY>\n<!-- Field: Include-Text; File: ../site/page.htm -->\n<!-- Field: /Include-Text -->\n</BODY></HTML>",
       (document_folder + "doc.htm").c_str());
  caret("<!-- Field: Include-Text", 0, 1);
  // The steps of update_alone are repeated here because that helper names the document in the
  // parent folder, while this one has to lie in doc/.
  html_field tool;
  tool.error_log = &record;
  ASSERT_EQ(tool.update_field(&exchange, -1, -1), 0);
  tool.error_log = nullptr;
  // The reference keeps its relative form, which now points at the copy.
  EXPECT_NE(content_of(text()).find("<IMG SRC=\"images/a.png\">"), std::string::npos) << text();
  // Copied, the folder made.
  EXPECT_TRUE(exists(document_folder + "images/a.png"));
  // This image is only linked to, not shown, and is still brought along.
  EXPECT_TRUE(exists(document_folder + "images/b.gif"));
  // Left alone or refused: nothing lands outside the document's folder.
  EXPECT_FALSE(exists(folder + "secret.png.copy"));
  EXPECT_FALSE(exists(document_folder + "secret.png"));
  EXPECT_FALSE(exists(document_folder + "away/evil.png"));
  EXPECT_FALSE(exists(folder + "outside/exit"));
  struct stat info{};
  ASSERT_EQ(::stat((folder + "outside/evil.png").c_str(), &info), 0);
  EXPECT_EQ(info.st_size, 4);  // not overwritten through the link
  // Three refusals logged like failed copies: ../, the source link, the destination link.
  int refused = 0;
  for (int i = 0; i < record.get_message_count(0); ++i) {
    char message[1024] = {};
    record.get_message(i, message, sizeof message);
    // Only the start of the message is compared, since the code that follows can vary. Other
    // messages in the log are not counted.
    if (std::string(message).rfind("Unable to copy file (code ", 0) == 0) ++refused;
  }
  EXPECT_EQ(refused, 3);
  // NoResources copies nothing.
  ::unlink((document_folder + "images/a.png").c_str());
  load("<HTML><BODY>\n<!-- Field: Include-Text; File: ../site/page.htm; Options: NoResources -->\n"
       "<!-- Field: /Include-Text -->\n</BODY></HTML>",
       (document_folder + "doc.htm").c_str());
  caret("<!-- Field: Include-Text", 0, 1);
  html_field plain;
  ASSERT_EQ(plain.update_field(&exchange, -1, -1), 0);
  // The first update had copied this file, so it was deleted beforehand. Its absence now shows
  // that the second update made no copy.
  EXPECT_FALSE(exists(document_folder + "images/a.png"));
}

TEST_F(IncludeText, ScriptsRunByTheEngine) {
  // The Name picks the function to call, and without one main runs. Range and Data arrive as the
  // third and fourth arguments, so A1 and B2 come back from echo as "A1/B2". An integer result is
  // turned into text.
  write_file(folder + "answer.cx",
             "int answer(string document, string options, string range, string data) {\n return 42;\n}\n"
             "string echo(string document, string options, string range, string data) {\n"
             " return range + \"/\" + data;\n}\n"
             "int main() {\n return 7;\n}\n");
  // The parameter list is left open, so the file is found but cannot run. That gives another
  // message than a script that does not exist, as the last two updates show.
  write_file(folder + "broken.cx", "int answer( {\n");
  struct case_s {
    const char* more;
    const char* expected;
  } cases[] = {
      {"; Name: answer", "42"},
      {"; Name: echo; Range: A1; Data: B2", "A1/B2"},
      {"", "7"},
  };
  for (const case_s& c : cases) {
    SCOPED_TRACE(c.more);
    ASSERT_EQ(update_alone(field_of("answer.cx", c.more)), 0);
    // An exact comparison: the script's result stands alone in the field, with no markup around
    // it.
    EXPECT_EQ(content_of(text()), c.expected);
  }
  ASSERT_EQ(update_alone(field_of("broken.cx", "; Name: answer")), 0);
  // The check stops at "0x", leaving the error code itself open.
  EXPECT_NE(content_of(text()).find("Error running script 'broken.cx': 0x"), std::string::npos) << text();
  ASSERT_EQ(update_alone(field_of("nowhere.cx", "; Name: answer")), 0);
  EXPECT_NE(content_of(text()).find("Could not process 'nowhere.cx': 0x"), std::string::npos) << text();
}

TEST_F(IncludeText, ScriptsAreLookedForInTheExtensionFoldersInOrder) {
  // These settings belong to the whole process. Both paths are copied to strings first, because
  // the buffers are overwritten below, and are put back at the end for the tests that follow.
  dll_control_s* app = support::app();
  std::string saved_program = app->app_path, saved_data = app->uad_path;
  const std::string program = temp_folder(), data = temp_folder();
  std::snprintf(app->app_path, sizeof app->app_path, "%s", program.c_str());
  std::snprintf(app->uad_path, sizeof app->uad_path, "%s", data.c_str());
  char data_folder[4096] = {};
  // Asked for only after both paths were redirected, so that the answer can follow them and not
  // the real user's data.
  ASSERT_GE(file::get_application_data_path(data_folder, 0), 0);
  std::string extensions = data_folder;
  if (extensions.back() != '/') extensions += '/';
  ::mkdir((extensions + "Extensions").c_str(), 0700);
  ::mkdir((program + "Scripts").c_str(), 0700);
  ::mkdir((program + "Scripts/Extensions").c_str(), 0700);
  // Listed in the order of the search: the user's extensions, the program's extensions, then the
  // program's scripts.
  const std::string places[] = {extensions + "Extensions/where.cx", program + "Scripts/Extensions/where.cx",
                                program + "Scripts/where.cx"};
  // Each copy returns its own rank, so the number in the field tells which file was run.
  for (int i = 0; i < 3; ++i) write_file(places[i], "int main() {\n return " + std::to_string(i + 1) + ";\n}\n");
  // The first round has all three files and must give 1. The file just used is then deleted, so
  // the next place answers with 2 and the last with 3. The document's own folder holds no where.cx
  // that could answer instead.
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(places[i]);
    ASSERT_EQ(update_alone(field_of("where.cx")), 0);
    EXPECT_EQ(content_of(text()), std::to_string(i + 1));
    ::unlink(places[i].c_str());
  }
  std::snprintf(app->app_path, sizeof app->app_path, "%s", saved_program.c_str());
  std::snprintf(app->uad_path, sizeof app->uad_path, "%s", saved_data.c_str());
}

TEST_F(IncludeText, ApplicationDataComesFromTheModuleThatNamesIt) {
  // Modules stay registered for the process.
  static data_module module;
  // A static initialiser runs once, so repeating the test in one process does not register the
  // module again. The table is attached before registration, so the module is complete when it is
  // handed over.
  static const int registered = [] {
    module.named_data = data_names;
    return app_control::register_dll(&module);
  }();
  ASSERT_GE(registered, 0);
  // The special file name stands for the registered modules: Name chooses the item and with it the
  // module, and Data is passed on as the request.
  ASSERT_EQ(update_alone(field_of("~application", "; Name: quarter; Data: Q3")), 0);
  EXPECT_EQ(content_of(text()), "<P>quarter: Q3</P>");
  // The name is in no entry of the table, so the field gets a message in place of data, and the
  // update still returns 0.
  ASSERT_EQ(update_alone(field_of("~application", "; Name: nobody")), 0);
  EXPECT_NE(content_of(text()).find("Application data \"nobody\" is not available"), std::string::npos) << text();
}

}  // namespace include_test
