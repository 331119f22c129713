// Word, Excel and CSV files included through the Office servers on headless
// LibreOffice, in a program of its own with the office back end beside it.
// Without LibreOffice or python3-docx the test skips.
#include <cstdlib>
#include <fstream>
#include <string>

#include "FrameWork/Format/fields/tests/field_fixture.h"

namespace {

// Makes a Word, a CSV and an Excel file in a fresh temporary folder and updates an Include-Text
// field for each in turn. field_of wraps a file name in a small HTML document, update_alone loads
// it and runs the field tool, and content_of cuts out what then stands between the field's two
// comments. The folder must be set before update_alone, which builds the document's path from it.
void write_file(const std::string& name, const std::string& text) { std::ofstream(name, std::ios::binary) << text; }

std::string field_of(const std::string& file) {
  return "<HTML><BODY>\n<!-- Field: Include-Text; File: " + file +
         " -->\n<P>old content</P>\n<!-- Field: /Include-Text -->\n</BODY></HTML>\n";
}

std::string content_of(const std::string& text) {
  const size_t open = text.find("<!-- Field: Include-Text");
  const size_t open_end = text.find("-->", open);
  const size_t close = text.find("<!-- Field: /Include-Text -->");
  // A missing opening comment makes open_end npos as well, and npos also fails the order test when
  // the opening comment has no end.
  if (open == std::string::npos || close == std::string::npos || open_end > close) return "<no field>";
  // With open_end at 50 and close at 80 this is the 27 characters from 53, past the three that end
  // the comment.
  return text.substr(open_end + 3, close - open_end - 3);
}

}  // namespace

class IncludeOffice : public FieldTool {
 public:
  int update_alone(const std::string& document) {
    load(document, (folder + "doc.htm").c_str());
    caret("<!-- Field: Include-Text", 0, 1);
    html_field tool;
    return tool.update_field(&exchange, -1, -1);
  }
  std::string folder;
};

TEST_F(IncludeOffice, WordExcelAndCsvConvertThroughTheFrontEnd) {
  // mkdtemp writes the name it made into this array, so it has to be writable.
  char name[] = "/tmp/field_office_XXXXXX";
  folder = std::string(mkdtemp(name)) + "/";
  if (std::system("command -v soffice >/dev/null 2>&1") != 0) GTEST_SKIP() << "LibreOffice is not installed";
  if (std::system("/usr/bin/python3 -c 'import docx' 2>/dev/null") != 0) GTEST_SKIP() << "python3-docx missing";
  const std::string make = "/usr/bin/python3 -c \"import docx; d = docx.Document(); d.add_paragraph('Quarterly words'); "
                           "d.save('" + folder + "memo.docx')\"";
  ASSERT_EQ(std::system(make.c_str()), 0);
  write_file(folder + "figures.csv", "Item,Amount\nRevenue,1234\n");
  // A workbook made by LibreOffice's own command line from the CSV file.
  write_file(folder + "book.csv", "Segment,Sales\nCleaning,4321\n");
  // A profile inside the test folder keeps this run apart from a LibreOffice profile already in
  // use.
  const std::string convert = "soffice -env:UserInstallation=file://" + folder + "profile --headless --norestore "
                              "--convert-to xlsx --outdir '" + folder + "' '" + folder + "book.csv' >/dev/null 2>&1";
  ASSERT_EQ(std::system(convert.c_str()), 0);
  // None of the expected words occurs in the old content, so finding one shows that the field was
  // replaced.
  struct case_s {
    const char* file;
    const char* expected;
  } cases[] = {
      {"memo.docx", "Quarterly words"},
      {"figures.csv", "Revenue"},
      {"book.xlsx", "Cleaning"},
  };
  for (const case_s& c : cases) {
    SCOPED_TRACE(c.file);
    ASSERT_EQ(update_alone(field_of(c.file)), 0);
    const std::string body = content_of(text());
    EXPECT_NE(body.find(c.expected), std::string::npos) << body;
    EXPECT_EQ(body.find("Could not"), std::string::npos) << body;
  }
}
