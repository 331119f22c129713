// The document verbs through the dispatcher on scratch projects: what they
// add, change and refuse, the messages they write, and that a failed verb
// saves nothing.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "FrameWork/Graphics/image/image.h"
#include "Modules/EDGAR/shell/tests/verbs_test_host.h"

namespace verbs_documents_tests {

using namespace verbs_testing;
using document_verbs = verbs_host;

// InFile, Type and Description are matched by position: the first Type goes to the first InFile,
// and entries beyond the end of a shorter list get none. The form type is given in lower case here
// and must be saved as 10-K.
TEST_F(document_verbs, CreateProject) {
  const std::string a = file("a.htm"), b = file("b.htm"), c = file("c.htm");
  const std::string project = folder + "/p.pqp";
  int answer = 0;
  // Three InFiles and two Types: the third entry has no type.
  EXPECT_EQ(run("/CreateProject /project:" + q(project) + " /FormType:10-k /infile:" + q(a) + " /infile:" + q(b) +
                    " /infile:" + q(c) + " /Type:10-K /Type:EX-99 /Description:\"Annual report\"",
                &answer),
            "Message: 001 - a.htm added to project\nMessage: 002 - b.htm added to project\n"
            "Message: 003 - c.htm added to project\nResult: 0x00000000\n");
  // Kept as the reference for the check after the refused commands, which name this same project.
  const std::string saved = read_text(project);
  EXPECT_NE(saved.find("<cor:submissionType>10-K</cor:submissionType>"), std::string::npos);
  const std::string entries = run("/GetEntryProperties /project:" + q(project));
  // The entry name is the bare file name because the file lies in the project's folder; the
  // qualified name keeps the full path.
  EXPECT_NE(entries.find("Entry Name: a.htm\nEntry Qualified Name: " + a + "\n"), std::string::npos) << entries;
  EXPECT_NE(entries.find("Entry Document Type: 10-K\nEntry Description: Annual report\n"), std::string::npos);
  EXPECT_NE(entries.find("Entry Document Type: EX-99\n"), std::string::npos);
  // Two type lines for three entries: an entry without a type gets no line at all, not an empty
  // one.
  EXPECT_EQ(count_of(entries, "Entry Document Type:"), 2u) << entries;

  const struct {
    std::string arguments;
    std::string lines;
  } refused[] = {
      {"/project:" + q(project) + " /outfile:p.pqp /FormType:10-K",
       "Error: Parameter Missing Path 'Project/Output'\nResult: 0x80000000\n"},
      {"/project:" + q(project) + " /Form:10-K /FormType:10-K",
       "Error: Conflicting Parameter 'Form/FormType'\nResult: 0x84000000\n"},
      {"/project:" + q(project), "Error: Missing Parameter 'Form/FormType'\nResult: 0x84000000\n"},
      {"/project:" + q(project) + " /FormType:NOSUCH", "Error: Invalid Value for 'Form/FormType'\nResult: 0x84000000\n"},
      {"/project:" + q(project) + " /FormType:10-K /infile:" + q(a) + " /Type:" + std::string(21, 'T'),
       "Message: Error in 'Type' Parameter   1\nError: 'Type' Parameter Too Large\nResult: 0x84000000\n"},
      {"/project:" + q(project) + " /FormType:10-K /infile:" + q(a) + " /Description:" + std::string(256, 'D'),
       "Message: Error in 'Description'Parameter   1\nError: 'Description' Parameter Too Large\nResult: 0x84000000\n"},
  };
  // The trace is cut to 120 characters because two rows carry long runs of filler that would swamp
  // a failure message.
  for (const auto& r : refused) {
    SCOPED_TRACE(r.arguments.substr(0, 120));
    // The refused rows differ from a valid command in one respect each, and the whole output is
    // compared, so an extra or missing message also fails.
    EXPECT_EQ(run("/CreateProject " + r.arguments, &answer), r.lines);
    EXPECT_LT(answer, 0);
  }
  // A byte comparison, so it would catch a project rewritten by a refused command even if it still
  // opened correctly.
  EXPECT_EQ(read_text(project), saved);  // nothing saved after a failure

  // An image is ignored; a file named twice is a duplicate.
  image picture;
  // A real GIF is written, so the file given to the verb exists and holds a valid image.
  ASSERT_EQ(picture.create(4, 4, 0xFFFFFF), 0);
  ASSERT_GE(picture.export_gif((folder + "/g.gif").c_str(), int(0x10000400u), 0xFFFFFF), 0);
  // The message number follows the position on the command line, not the number of files added:
  // the ignored image still uses up 001, so a.htm is 002 and its repeat 003. Neither an ignored
  // image nor a duplicate makes the command fail.
  EXPECT_EQ(run("/CreateProject /project:" + q(folder + "/q.pqp") + " /FormType:10-K /infile:" + q(folder + "/g.gif") +
                    " /infile:" + q(a) + " /infile:" + q(a),
                &answer),
            "Message: 001 - g.gif Image Ignored\nMessage: 002 - a.htm added to project\n"
            "Message: 003 - a.htm Duplicate File\nResult: 0x00000000\n");
  // A file in another folder keeps its path as its name.
  const std::string other = file("sub/o.htm");
  // Compare a.htm above, which is reported by its bare name: a file in the subfolder is reported
  // by its full path.
  EXPECT_EQ(run("/CreateProject /project:" + q(folder + "/r.pqp") + " /FormType:10-K /infile:" + q(other), &answer),
            "Message: 001 - " + other + " added to project\nResult: 0x00000000\n");
}

// The frame header of a baseline JPEG: its width and height.
bool jpeg_size(const std::string& data, int* width, int* height) {
  // Starts past the two-byte start marker and walks from segment to segment. The bound keeps at +
  // 8, the last byte read for a frame header, inside the data, so a truncated file ends the loop
  // instead of reading past the end.
  for (size_t at = 2; at + 9 < data.size();) {
    // Each segment must begin with 0xFF; anything else means the walk has lost its place, and the
    // search stops.
    if (static_cast<unsigned char>(data[at]) != 0xFF) return false;
    const unsigned char marker = static_cast<unsigned char>(data[at + 1]);
    // The length is big-endian and counts its own two bytes but not the two marker bytes. Bytes 00
    // 10 give 16, so the next segment starts 18 bytes further on, from offset 2 to offset 20.
    const size_t length = (size_t(static_cast<unsigned char>(data[at + 2])) << 8) | static_cast<unsigned char>(data[at + 3]);
    // The three frame headers accepted are baseline, extended sequential and progressive. In each
    // the length is followed by one precision byte, then the height and then the width, two bytes
    // each; that is why the height is read at offset 5 and the width at 7.
    if (marker == 0xC0 || marker == 0xC1 || marker == 0xC2) {
      *height = (static_cast<unsigned char>(data[at + 5]) << 8) | static_cast<unsigned char>(data[at + 6]);
      *width = (static_cast<unsigned char>(data[at + 7]) << 8) | static_cast<unsigned char>(data[at + 8]);
      return true;
    }
    at += 2 + length;
  }
  // No frame header was found; width and height keep the values the caller gave them.
  return false;
}

// The steps build on one project: three documents at first, then pic.jpg as the fourth, t.txt as
// the fifth, and finally h.htm in front of them all. The listed indexes depend on that order.
TEST_F(document_verbs, InsertDocument) {
  const std::string project = make_project("p.pqp", "/infile:" + q(file("a.htm")) + " /infile:" + q(file("b.htm")) +
                                                        " /infile:" + q(file("c.htm")));
  int answer = 0;
  // A white 200 x 50 JPEG made first.
  EXPECT_EQ(run("/InsertDocument /project:" + q(project) + " /infile:pic.jpg /CreateFile:image:200x50", &answer),
            "Message: Created file " + folder + "/pic.jpg\nMessage: pic.jpg added to project\nResult: 0x00000000\n");
  const std::string jpeg = read_text(folder + "/pic.jpg");
  int width = 0, height = 0;
  // Fatal on failure, because the size checks after it would otherwise compare the initial zeros.
  ASSERT_TRUE(jpeg_size(jpeg, &width, &height));
  EXPECT_EQ(width, 200);
  EXPECT_EQ(height, 50);
  // The same frame header read by a small Python check.
  const std::string check =
      "/usr/bin/python3 -c \"import struct,sys; d=open(sys.argv[1],'rb').read(); i=2\n"
      "while d[i]==0xFF and d[i+1] not in (0xC0,0xC1,0xC2): i+=2+struct.unpack('>H',d[i+2:i+4])[0]\n"
      "h,w=struct.unpack('>HH',d[i+5:i+9]); sys.exit(0 if (w,h)==(200,50) else 1)\" " +
      q(folder + "/pic.jpg");
  // The script exits with 0 only for 200 by 50, so a second reader confirms the size apart from
  // jpeg_size. The check needs Python at /usr/bin/python3; without it the command returns non-zero
  // and the test fails.
  EXPECT_EQ(std::system(check.c_str()), 0);
  image back;
  ASSERT_EQ(back.load((folder + "/pic.jpg").c_str(), 0), 0);
  mem_acd_s raw{};
  ASSERT_GE(back.export_raw(&raw, 0), 0);
  const unsigned char* pixels = static_cast<const unsigned char*>(raw.pointer);
  int dark = 0;
  // JPEG is lossy, so white may come back slightly below 255. Every raw byte of 250 or more counts
  // as white, and one byte under that fails the test.
  for (int i = 0; i < raw.used; ++i) dark += pixels[i] < 250;
  EXPECT_EQ(dark, 0);
  // The buffer filled by export_raw belongs to the caller and has to be released here.
  mem::release(&raw);
  // Taken after pic.jpg was added, so the later comparison covers the project with four documents.
  const std::string saved = read_text(project);
  const struct {
    std::string arguments;
    std::string lines;
  } refused[] = {
      {"/infile:pic.png /CreateFile:image:10x10", "Error: 'CreateFile' Bad Image Type\nResult: 0x84000000\n"},
      {"/infile:x.jpg /CreateFile:image:wide", "Message: Bad dimension specification\nError: 'CreateFile' Failed\nResult: 0x84000000\n"},
      {"/infile:x.doc /CreateFile:sound", "Error: Unknown 'CreateFile' type\nResult: 0x84000000\n"},
      {"", "Error: 'InFile' Parameter Required\nResult: 0x84000000\n"},
      {"/infile:a.htm", "Message: a.htm Duplicate File\nResult: 0x80000000\n"},
      {"/infile:n.htm /DocumentNumber:x", "Error: Syntax Error Parameter 'DocumentNumber'\nResult: 0x84000000\n"},
      {"/infile:n.htm /DocumentNumber:0", "Error: Invalid 'DocumentNumber' (out of range)\nResult: 0x84000000\n"},
      {"/infile:n.htm /Type:" + std::string(21, 'T'), "Error: 'Type' Parameter Too Large\nResult: 0x84000000\n"},
  };
  for (const auto& r : refused) {
    SCOPED_TRACE(r.arguments.substr(0, 80));
    // No row may change the project, since all rows use the same one. The a.htm row relies on that
    // document having been there from the start.
    EXPECT_EQ(run("/InsertDocument /project:" + q(project) + " " + r.arguments, &answer), r.lines);
  }
  EXPECT_EQ(read_text(project), saved);
  // A refused image type must be noticed before the file is created, or an unwanted pic.png would
  // be left in the folder.
  EXPECT_FALSE(std::filesystem::exists(folder + "/pic.png"));
  // DocumentNumber past the end appends; a text file made empty.
  EXPECT_EQ(run("/InsertDocument /project:" + q(project) + " /infile:t.txt /CreateFile /DocumentNumber:99", &answer),
            "Message: Created file " + folder + "/t.txt\nMessage: t.txt added to project\nResult: 0x00000000\n");
  // For a text file, /CreateFile without a value gives a file of zero bytes, which is added to the
  // project all the same.
  EXPECT_EQ(std::filesystem::file_size(folder + "/t.txt"), 0u);
  const std::string listed = run("/GetEntryProperties /project:" + q(project));
  // Entry Index counts from 0 while DocumentNumber counts from 1: pic.jpg is document 4 at index
  // 3. The requested number 99 is not kept as a gap; t.txt simply takes the next index, 4.
  EXPECT_NE(listed.find("Entry Index: 3\nEntry Name: pic.jpg\n"), std::string::npos) << listed;
  EXPECT_NE(listed.find("Entry Index: 4\nEntry Name: t.txt\n"), std::string::npos) << listed;
  // Without a template the HTML file is one empty paragraph.
  const std::string made = run("/InsertDocument /project:" + q(project) + " /infile:h.htm /CreateFile /DocumentNumber:1", &answer);
  // The answer and single lines are checked here instead of the whole output, which is printed on
  // failure.
  EXPECT_EQ(answer, 1) << made;
  EXPECT_NE(made.find("Message: Created file " + folder + "/h.htm\n"), std::string::npos) << made;
  // Read in binary, so the paragraph's two trailing CR characters are compared exactly.
  EXPECT_EQ(read_text(folder + "/h.htm"), "<P STYLE=\"margin: 0pt\">&nbsp;</P>\r\r");
  // DocumentNumber 1 places the new entry before the existing ones, so asking for document 1 now
  // finds h.htm.
  EXPECT_NE(run("/GetEntryProperties /DocumentNumber:1 /project:" + q(project)).find("Entry Name: h.htm\n"),
            std::string::npos);
}

// UpdateDocuments, alone and after an insert: the image links counted, the
// project saved with its documents' new data.
TEST_F(document_verbs, UpdateDocuments) {
  const std::string project = make_project("p.pqp", "/infile:" + q(file("a.htm")));
  int answer = 0;
  const std::string text = "<html><body>longer text now <img src=\"g.gif\"></body></html>\n";
  // Rewrites a.htm on disk after the project was made, so the project still holds the old data
  // until the verb runs.
  file("a.htm", text);
  EXPECT_EQ(run("/UpdateDocuments /project:" + q(project), &answer),
            "Message: 1 image links adjusted\nResult: 0x00000000\n");
  const std::string listed = run("/GetEntryProperties /DocumentNumber:1 /project:" + q(project));
  // The listing comes from a separate command that opens the project again, so the new size
  // appears only if UpdateDocuments saved it.
  EXPECT_NE(listed.find("Entry File Size: " + std::to_string(text.size()) + "\n"), std::string::npos) << listed;
  file("b.htm");
  // Two verbs share one command line: the insert's message comes first, then the update's, with
  // one result line for both.
  EXPECT_EQ(run("/InsertDocument /UpdateDocuments /project:" + q(project) + " /infile:b.htm", &answer),
            "Message: b.htm added to project\nMessage: 0 image links adjusted\nResult: 0x00000000\n");  // the link is known now
  EXPECT_NE(run("/GetEntryProperties /project:" + q(project)).find("Entry Name: b.htm\n"), std::string::npos);
  // Only the start of the output is compared, so the lines after the open failure are left free.
  EXPECT_EQ(run("/UpdateDocuments /project:" + q(folder + "/none.pqp"), &answer).find("Message: Unable to Open Project"),
            0u);
}

// All steps share one project and depend on their order: a.htm gets new contents, is then renamed
// to c.htm, and b.htm is deleted, which leaves c.htm alone.
TEST_F(document_verbs, PutDeleteAndRename) {
  const std::string project = make_project("p.pqp", "/infile:" + q(file("a.htm", "old")) + " /infile:" + q(file("b.htm")));
  int answer = 0;
  // A file of the same name from elsewhere is copied over the document.
  const std::string newer = file("in/a.htm", "new text");
  EXPECT_EQ(run("/PutDocument /project:" + q(project) + " /infile:" + q(newer) + " /Description:Fresh", &answer),
            "Message: Copy File '" + newer + "' to '" + folder + "/a.htm'\nResult: 0x00000000\n");
  // The project's own copy must hold the new bytes; the message about the copy alone would not
  // prove it.
  EXPECT_EQ(read_text(folder + "/a.htm"), "new text");
  EXPECT_NE(run("/GetEntryProperties /DocumentNumber:1 /project:" + q(project)).find("Entry Description: Fresh\n"),
            std::string::npos);
  // PutDocument replaces a document that is already there and does not add one, so a name the
  // project lacks is refused.
  EXPECT_EQ(run("/PutDocument /project:" + q(project) + " /infile:zz.htm", &answer),
            "Error: Target file not in project 'InFile'\nResult: 0x80000000\n");

  // The row that succeeds comes last because the rows before it need a.htm under its old name.
  // Both slash styles count as a path in NewName, so a rename cannot move a document to another
  // folder.
  const struct {
    std::string arguments;
    std::string lines;
  } rename_rows[] = {
      {"/ExistingName:a.htm /NewName:sub/a.htm", "Error: New and Existing paths must match\nResult: 0x80000000\n"},
      {"/ExistingName:a.htm /NewName:sub\\a.htm", "Error: New and Existing paths must match\nResult: 0x80000000\n"},
      {"/ExistingName:q.htm /NewName:r.htm", "Error: File Not in Project 'q.htm'\nResult: 0x80000000\n"},
      {"/ExistingName:a.htm /NewName:b.htm", "Error: New file name already exists\nResult: 0x80000000\n"},
      {"/NewName:b.htm", "Error: 'ExistingName' Parameter Required\nResult: 0x84000000\n"},
      {"/ExistingName:a.htm", "Error: 'NewName' Parameter Required\nResult: 0x84000000\n"},
      {"/ExistingName:a.htm /NewName:c.htm", "Result: 0x00000000\n"},
  };
  for (const auto& r : rename_rows) {
    SCOPED_TRACE(r.arguments);
    EXPECT_EQ(run("/RenameDocument /project:" + q(project) + " " + r.arguments, &answer), r.lines);
  }
  // The rename reaches the file on disk as well as the project entry.
  EXPECT_TRUE(std::filesystem::exists(folder + "/c.htm"));
  EXPECT_FALSE(std::filesystem::exists(folder + "/a.htm"));

  // Two documents are left, so number 3 is the first one out of range. The successful row is last,
  // since it takes away b.htm, which the conflict row names. A file that is not in the project
  // ends with 0x84000000 here but with 0x80000000 under RenameDocument.
  const struct {
    std::string arguments;
    std::string lines;
  } delete_rows[] = {
      {"/DocumentNumber:3", "Error: Invalid 'DocumentNumber' (out of range)\nResult: 0x84000000\n"},
      {"/DocumentNumber:1 /infile:b.htm", "Error: Conflict in Parameters\nResult: 0x84000000\n"},
      {"/infile:zz.htm", "Error: File Not in Project 'zz.htm'\nResult: 0x84000000\n"},
      {"", "Error: Must Specify 'DocumentNumber' or 'InFile'\nResult: 0x84000000\n"},
      {"/infile:b.htm", "Message: Removed Entry 'b.htm'\nMessage: Document Position 2\nResult: 0x00000000\n"},
  };
  for (const auto& r : delete_rows) {
    SCOPED_TRACE(r.arguments);
    EXPECT_EQ(run("/DeleteDocument /project:" + q(project) + " " + r.arguments, &answer), r.lines);
  }
  const std::string left = run("/GetEntryProperties /project:" + q(project));
  // The count catches a leftover b.htm entry, and the name check after it shows that the renamed
  // document is the one that stayed.
  EXPECT_EQ(count_of(left, "Entry Name:"), 1u) << left;
  EXPECT_NE(left.find("Entry Name: c.htm\n"), std::string::npos);
}

TEST_F(document_verbs, SetEntryPropertiesAndGetDocument) {
  const std::string project = make_project("p.pqp", "/infile:" + q(file("a.htm", "A")) + " /infile:" + q(file("b.htm")));
  int answer = 0;
  // One file covers several parsing rules: spaces around a value are trimmed, blank lines are
  // skipped, CR LF and LF ends may be mixed, names match in either case, and a repeated name takes
  // its last value, so the comment becomes "second".
  const std::string parameters = file("props.txt",
                                      "  Entry Description: Annual report  \r\n\r\nColour: red\r\n"
                                      "Entry Membership: EDGAR\nentry comment: first\nEntry Comment: second\n");
  // The unknown name is reported and passed over; the remaining parameters are still applied and
  // the command succeeds.
  EXPECT_EQ(run("/SetEntryProperties /project:" + q(project) + " /infile:a.htm /parameterfile:" + q(parameters), &answer),
            "Message: Parameter 'Colour' Ignored\nResult: 0x00000000\n");
  const std::string one = run("/GetEntryProperties /infile:a.htm /project:" + q(project));
  EXPECT_NE(one.find("Entry Index: 0\n"), std::string::npos) << one;
  EXPECT_NE(one.find("Entry Description: Annual report\nEntry Comment: second\n"), std::string::npos) << one;
  // The project was made without a Type, and setting other properties must not bring in a type
  // line.
  EXPECT_EQ(one.find("Entry Document Type:"), std::string::npos);

  // Each row names its verb because the two share the way a document is chosen, by number or by
  // file name but not both. "1x" shows that digits followed by other text are refused, not read as
  // 1. The last row succeeds without an OutFile: it reports the position and copies nothing.
  const struct {
    std::string verb, arguments, lines;
  } rows[] = {
      {"GetDocument", "/DocumentNumber:0", "Error: Invalid Document Number (out of range)\nResult: 0x84000000\n"},
      {"GetDocument", "/DocumentNumber:1 /infile:a.htm", "Error: Conflict in Parameters\nResult: 0x84000000\n"},
      {"GetDocument", "/DocumentNumber:1x", "Error: Syntax Error Parameter DocumentNumber\nResult: 0x84000000\n"},
      {"GetDocument", "/infile:sub/a.htm", "Error: Syntax Error Parameter InFile (path specified)\nResult: 0x84000000\n"},
      {"GetDocument", "/infile:q.htm", "Error: File Not in Project\nResult: 0x84000000\n"},
      {"GetDocument", "", "Error: Must Specify DocumentNumber or InFile\nResult: 0x84000000\n"},
      {"SetEntryProperties", "/DocumentNumber:1", "Error: 'Parameters' or 'ParameterFile' required\nResult: 0x84000000\n"},
      {"SetEntryProperties", "/DocumentNumber:1 /parameters:x /parameterfile:y",
       "Error: Cannot have 'Parameters' and 'ParameterFile' used together\nResult: 0x84000000\n"},
      {"GetDocument", "/DocumentNumber:2", "Message: Document Position 2\nResult: 0x00000000\n"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.verb + " " + r.arguments);
    EXPECT_EQ(run("/" + r.verb + " /project:" + q(project) + " " + r.arguments, &answer), r.lines);
  }
  const std::string copy = folder + "/copy.htm";
  // With an OutFile the position message is followed by a copy message giving both full paths.
  EXPECT_EQ(run("/GetDocument /project:" + q(project) + " /DocumentNumber:1 /outfile:" + q(copy), &answer),
            "Message: Document Position 1\nMessage: Copy File '" + folder + "/a.htm' to '" + copy +
                "'\nResult: 0x00000000\n");
  EXPECT_EQ(read_text(copy), "A");
}

}  // namespace verbs_documents_tests
