// The picture tool's source commands over a headless exchange and, where
// a dialog asks, offscreen: the image found at the caret and refused
// around it, the selection rules, the location's schemes and delimiters,
// the clipboard copy by file type, deleting the tag, the description
// texts and the inline frame tool.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "FrameWork/Format/images/image_tokens.h"
#include "FrameWork/Format/images/tests/image_fixture.h"
#include "FrameWork/Support/core/mem_object.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/Frame/frame/frame_window.h"
#include "FrameWork/Support/ui/clipboard.h"

namespace it = image_tokens;
using image_testing::lowered;
using image_testing::scratch_folder;

namespace {

// Each case maps a document, puts the caret or a selection into the shared exchange, runs a
// command of a tool object on it and checks the result, the boxes shown and the text left behind.
// Placing the caret also clears the selection, so a selection is always set after it. The list of
// boxes grows from call to call, so loops clear it before a command whose message they check.
// Commands that open a dialog run inside page_driver::run, whose posted steps fill in the page and
// press its buttons.
class ImageTool : public image_testing::image_test {};

// The bounds are inclusive: here "<img" starts at column 5 and its ">" stands at column 29, so
// columns 5 to 29 must succeed while 4 and 30 must fail. A caret at column 29 still stands before
// the ">", hence inside the tag.
TEST_F(ImageTool, TheImageIsFoundFromItsOpeningBracketToBeforeItsClose) {
  load("<p>x <img src=\"a.png\" alt=\"A\"> y</p>");
  const std::string all = text();
  const int open = static_cast<int>(all.find("<img")), close = static_cast<int>(all.find('>', open));
  for (int x = open; x <= close; ++x) {
    // A new tool for each column, so that nothing an earlier lookup stored in the object can
    // decide the result.
    html_image tool;
    caret_at(x, 0);
    EXPECT_EQ(tool.get_image_url(&exchange, nullptr, nullptr), 0) << "column " << x;
  }
  // Right after the ">" (the text), and before the "<" (the text before it).
  for (int x : {close + 1, open - 1}) {
    html_image tool;
    caret_at(x, 0);
    // Without this, the second column could pass on the box left by the first.
    page_driver::boxes().clear();
    EXPECT_EQ(tool.get_image_url(&exchange, nullptr, nullptr), ERROR_CANCEL) << "column " << x;
    EXPECT_TRUE(last_box_has("Cannot locate an element containing a reference")) << x;
  }
  // Another element at the caret.
  html_image tool;
  // Column 1 lies inside the "<p>" tag, so there is an element at the caret, only not an image.
  caret_at(1, 0);
  EXPECT_EQ(tool.image_delete(&exchange), ERROR_CANCEL);
  // The text checked here is also the beginning of get_image_url's longer message, so this check
  // alone does not tell the two apart. The failure text tests for an empty list first because
  // back() needs an element.
  EXPECT_TRUE(last_box_has("Cannot locate an element")) << (page_driver::boxes().empty() ? "" : page_driver::boxes().back());
}

TEST_F(ImageTool, SelectionsAreRefusedByEveryImageCommand) {
  load("<p><img src=\"a.png\" alt=\"A\"></p>");
  struct row {
    int mode, kind;
    const char* locate_box;  // the delete and description commands
    const char* url_box;     // get_image_url
  } rows[] = {
      {1, 0, "Text cannot be selected", "Text cannot be selected"},
      {2, 0, "Text cannot be selected", "Text cannot be selected"},
      {3, 0, "Text cannot be selected", "Text cannot be selected"},
      {4, 3, "Text cannot be selected", "Incorrect object type for selected mode."},
      {5, 0, "Text cannot be selected", "Text cannot be selected"},
  };
  // Five selections times three commands give fifteen runs. Only mode 4 with kind 3 has a
  // different message for get_image_url than for the other two.
  for (const row& r : rows) {
    for (int command = 0; command < 3; ++command) {
      html_image tool;
      // The caret lies within the image's tag, so the selection is the only ground for a refusal.
      // The order matters: caret() sets the mode back to 0, so mode() has to follow it.
      caret("<img", 2);
      mode(r.mode, r.kind);
      page_driver::boxes().clear();
      // No dialog steps are posted here, so image_description has to refuse before it would show
      // its page.
      const int result = command == 0   ? tool.image_delete(&exchange)
                         : command == 1 ? tool.image_description(&exchange)
                                        : tool.get_image_url(&exchange, nullptr, nullptr);
      EXPECT_EQ(result, ERROR_CANCEL) << r.mode << " " << command;
      EXPECT_TRUE(last_box_has(command == 2 ? r.url_box : r.locate_box)) << r.mode << " " << command;
    }
  }
  // The image selected as an object (mode 4, kind 8) is the image.
  html_image tool;
  caret("<img", 2);
  // The same mode 4 was refused above with kind 3; the kind alone makes the difference.
  mode(4, it::OBJECT_KIND_IMAGE);
  EXPECT_EQ(tool.get_image_url(&exchange, nullptr, nullptr), 0);
  EXPECT_EQ(text(), "<p><img src=\"a.png\" alt=\"A\"></p>");
}

TEST_F(ImageTool, AnImageWithoutSourceIsRefused) {
  load("<p><img alt=\"A\"></p>");
  html_image tool;
  // The caret is inside the image, so the element itself is found and the refusal is about its
  // missing SRC, with a message of its own.
  caret("<img", 1);
  char location[4096] = "";
  EXPECT_EQ(tool.get_image_url(&exchange, location, nullptr), ERROR_CANCEL);
  EXPECT_TRUE(last_box_has("Could not locate an external reference."));
}

// Relative sources come back as full paths in the document's folder, and backslashes turn into
// slashes, in web addresses too. The pictures named are never created, so finding a location does
// not depend on the file being there.
TEST_F(ImageTool, LocationsKeepTheirSchemeAndDelimitersOrAreRefused) {
  scratch_folder folder("image_url");
  struct row {
    const char* source;
    int result;
    std::string location;  // empty: a message
  } rows[] = {
      {"ftp://example.com/a.png", ERROR_CANCEL, ""},
      {"mailto:someone@example.com", ERROR_CANCEL, ""},
      {"http://example.com/pics\\a.png", 0, "http://example.com/pics/a.png"},
      {"https://example.com/a.png", 0, "https://example.com/a.png"},
      {"pics\\a.png", 0, folder.file("pics/a.png")},
      {"a.png", 0, folder.file("a.png")},
  };
  for (const row& r : rows) {
    // The page is written to disk and loaded from there because a relative source needs the
    // document's folder to be resolved against.
    folder.write("page.htm", std::string("<p><img src=\"") + r.source + "\"></p>");
    load_file(folder.file("page.htm"));
    caret("<img", 1);
    html_image tool;
    page_driver::boxes().clear();
    char location[4096] = "";
    EXPECT_EQ(tool.get_image_url(&exchange, location, nullptr), r.result) << r.source;
    if (r.result == 0) {
      EXPECT_EQ(std::string(location), r.location) << r.source;
    } else {
      EXPECT_TRUE(last_box_has("Only an HTTP or HTTPS type (schemes) may be referenced.")) << r.source;
    }
    // Opening and copying refuse the same schemes.
    if (r.result != 0) {
      html_image opener, copier;
      EXPECT_EQ(opener.open_image_reference(&exchange), ERROR_CANCEL) << r.source;
      EXPECT_EQ(copier.image_copy_data(&exchange), ERROR_CANCEL) << r.source;
    }
  }
}

TEST_F(ImageTool, OpeningGoesThroughTheFramesOpenEntry) {
  scratch_folder folder("image_open");
  folder.write("page.htm", "<p><img src=\"a.png\"></p>");
  load_file(folder.file("page.htm"));
  caret("<img", 1);
  // The app record is shared, so its frame is put back at the end. The checks in between are
  // EXPECTs, which carry on after a failure; an ASSERT would return early and leave the record
  // pointing at the local frame below.
  void* saved_frame = support::app()->frame;
  // No frame object, then a frame without the entry: internal errors.
  support::app()->frame = nullptr;
  {
    html_image tool;
    EXPECT_EQ(tool.open_image_reference(&exchange), ERROR_CONDITION);
  }
  // The braces zero the frame, so it has no open_file_callback until one is assigned below.
  frame_window_s frame{};
  support::app()->frame = &frame;
  {
    html_image tool;
    EXPECT_EQ(tool.open_image_reference(&exchange), ERROR_CONDITION);
  }
  // Static, so the lambda can write to it without capturing anything.
  static std::string opened;
  frame.open_file_callback = [](const char* name, int, int) {
    opened = name;
    return 5;
  };
  {
    html_image tool;
    // The entry's 5 is not passed on: the command reports 0. The ERROR_FILE of the next callback
    // does come back unchanged.
    EXPECT_EQ(tool.open_image_reference(&exchange), 0);
    EXPECT_EQ(opened, folder.file("a.png"));
  }
  frame.open_file_callback = [](const char*, int, int) { return ERROR_FILE; };
  {
    html_image tool;
    EXPECT_EQ(tool.open_image_reference(&exchange), ERROR_FILE);
  }
  support::app()->frame = saved_frame;
}

TEST_F(ImageTool, CopyPostsTheControlRecordAndTheBytesByFileType) {
  scratch_folder folder("image_copy");
  const std::string png = image_testing::data_bytes("wide.png"), gif = image_testing::data_bytes("wide.gif"),
                    jpeg = image_testing::data_bytes("wide.jpg");
  ASSERT_FALSE(png.empty());
  folder.write("a.png", png);
  // PNG bytes under a name without an extension: this row must still be posted as PNG, so the type
  // cannot come from the name's ending.
  folder.write("noext", png);
  folder.write("a.gif", gif);
  folder.write("a.jpg", jpeg);
  folder.write("a.bmp", image_testing::data_bytes("wide.bmp"));
  struct row {
    const char* source;
    cb_format_index format;  // CBF_CONTROL: refused with 6541
    const std::string* bytes;
  } rows[] = {
      {"a.png", CBF_PNG, &png},  {"noext", CBF_PNG, &png},       {"a.gif", CBF_GIF, &gif},
      {"a.jpg", CBF_JPG, &jpeg}, {"a.bmp", CBF_CONTROL, nullptr},
  };
  for (const row& r : rows) {
    folder.write("page.htm", std::string("<p><img src=\"") + r.source + "\" alt=\"a &amp; b\"></p>");
    load_file(folder.file("page.htm"));
    caret("<img", 1);
    html_image tool;
    page_driver::boxes().clear();
    const int result = tool.image_copy_data(&exchange);
    if (r.format == CBF_CONTROL) {
      EXPECT_EQ(result, ERROR_CANCEL) << r.source;
      EXPECT_TRUE(last_box_has("Unable to determine the file type of image.")) << r.source;
      // The refused row has a null bytes pointer, so it must not reach the comparisons below,
      // which dereference it.
      continue;
    }
    ASSERT_EQ(result, 0) << r.source;
    clipboard board;
    ASSERT_GE(board.open_existing(nullptr), 0);
    cb_control_s control{};
    char tag[4096] = "";
    // The record carries a pointer to the caller's buffer, which has to be in place before
    // get_control, since the tag's text is read from it afterwards.
    control.strings[0] = tag;
    ASSERT_GE(board.get_control(&control, nullptr), 0) << r.source;
    EXPECT_EQ(control.type, 8) << r.source;
    EXPECT_EQ(control.flags, 0x49u) << r.source;
    EXPECT_EQ(std::string(control.source), folder.file("page.htm"));
    EXPECT_EQ(std::string(tag).find("<img src=\""), 0u) << tag;
    // The buffer is 16 bytes longer than the file, and the clipboard may report more bytes than
    // were posted. So the count is checked as a minimum and only the file's own length is
    // compared.
    std::string posted(r.bytes->size() + 16, '\0');
    const int got = board.get_data(reinterpret_cast<unsigned char*>(posted.data()), static_cast<int>(posted.size()),
                                   clipboard::registered_id(r.format));
    ASSERT_GE(got, static_cast<int>(r.bytes->size())) << r.source;
    EXPECT_EQ(posted.substr(0, r.bytes->size()), *r.bytes) << r.source;
  }
  // A missing file ends with the read's error and no message of its own.
  folder.write("page.htm", "<p><img src=\"missing.png\"></p>");
  // The page was rewritten on disk, so it has to be mapped again before the caret is looked up in
  // its new text.
  load_file(folder.file("page.htm"));
  caret("<img", 1);
  html_image tool;
  page_driver::boxes().clear();
  EXPECT_LT(tool.image_copy_data(&exchange), 0);
  EXPECT_TRUE(page_driver::boxes().empty());
}

TEST_F(ImageTool, DeleteRemovesOnlyTheTagAndLeavesTheCaretWhereItBegan) {
  load("<p>\n<a href=\"x.htm\">go <img src=\"a.png\" alt=\"A\"\n  title=\"t\"></a> after</p>");
  caret("alt");
  html_image tool;
  ASSERT_EQ(tool.image_delete(&exchange), 0);
  EXPECT_EQ(text(), "<p>\n<a href=\"x.htm\">go </a> after</p>");
  EXPECT_EQ(exchange.caret_line, 1);
  EXPECT_EQ(exchange.caret_column, 19);
}

TEST_F(ImageTool, AnImageWrittenInACommentIsNoImage) {
  load("<p><!-- <img src=\"old.png\" alt=\"A\"> --><img src=\"a.png\" alt=\"B\"></p>");
  // The first "alt" belongs to the image inside the comment; the later call with n = 1 picks the
  // second, in the real image.
  caret("alt");
  {
    html_image tool;
    page_driver::boxes().clear();
    EXPECT_EQ(tool.image_delete(&exchange), ERROR_CANCEL);
    EXPECT_TRUE(last_box_has("Cannot locate an element"));
    EXPECT_EQ(text(), "<p><!-- <img src=\"old.png\" alt=\"A\"> --><img src=\"a.png\" alt=\"B\"></p>");
  }
  caret("alt", 0, 1);
  html_image tool;
  ASSERT_EQ(tool.image_delete(&exchange), 0);
  EXPECT_EQ(text(), "<p><!-- <img src=\"old.png\" alt=\"A\"> --></p>");
}

TEST_F(ImageTool, DescriptionKeepsAnEmptyAltAndDropsAnEmptyTitle) {
  load("<p><img src=\"a.png\" alt=\"old\" title=\"tip\" id=\"i1\"></p>");
  caret("<img", 1);
  html_image tool;
  // The result shows which control feeds which attribute: 201 is ALT, 202 is TITLE and 203 is ID.
  // Emptying 201 leaves alt="" in the tag, while emptying 202 removes the title altogether.
  const int result = page_driver::run("Picture Description",
                                      {[] {
                                         HWND page = page_of("Picture Description");
                                         tc::set(page, 201, "");
                                         tc::set(page, 202, "");
                                         tc::set(page, 203, "pic");
                                       },
                                       page_driver::ok()},
                                      [&] { return tool.image_description(&exchange); });
  ASSERT_EQ(result, 0);
  // The tag is written anew and now ends in " />". Lowering the text keeps the check independent
  // of the letter case used for names.
  EXPECT_EQ(image_testing::lowered(text()), "<p><img src=\"a.png\" alt=\"\" id=\"pic\" /></p>");
}

TEST_F(ImageTool, EdgarRefusesActiveWordsInTheDescription) {
  load("<p><img src=\"a.png\" alt=\"x\"></p>");
  struct row {
    bool edgar;
    const char* alt;
    bool refused;
  } rows[] = {{true, "Press StArT now", true}, {false, "Press StArT now", false}, {true, "plain words", false}};
  // The first two rows share one text, so only the mode can explain the different outcome; its
  // mixed case shows that the word is matched whatever its letters' case.
  for (const row& r : rows) {
    // Both branches start from saved_flags, so no row inherits the mode of the one before. The
    // mask is widened to 64 bits before it is inverted; inverting a narrower unsigned one would
    // clear the upper flags as well.
    support::app()->flags = r.edgar ? (saved_flags | format::APP_EDGAR_MODE) : (saved_flags & ~uint64_t{format::APP_EDGAR_MODE});
    caret("<img", 1);
    html_image tool;
    page_driver::boxes().clear();
    bool stayed_open = false;
    const int result = page_driver::run("Picture Description",
                                        {[&] { tc::set(page_of("Picture Description"), 201, r.alt); },
                                         page_driver::ok(),
                                         [&] {
                                           // A refused page keeps the dialog open: cancel it.
                                           stayed_open = win::FindWindowA(nullptr, "Picture Description") != nullptr;
                                           win::PostMessageA(win::FindWindowA(nullptr, "Picture Description"),
                                                             win::WM_COMMAND, win::IDCANCEL, 0);
                                         }},
                                        [&] { return tool.image_description(&exchange); });
    if (r.refused) {
      // This value comes from the cancel posted in the last step. The refusal itself is shown by
      // the dialog still being open after OK and by the box.
      EXPECT_EQ(result, ERROR_CANCEL) << r.alt;
      EXPECT_TRUE(stayed_open);
      // An ASSERT, because the next line reads element 0.
      ASSERT_FALSE(page_driver::boxes().empty());
      EXPECT_NE(page_driver::boxes()[0].find("active/bad content"), std::string::npos) << r.alt;
    } else {
      EXPECT_EQ(result, 0) << r.alt;
      EXPECT_NE(text().find(r.alt), std::string::npos) << text();
    }
  }
}

TEST_F(ImageTool, InsertIsRefusedInBlockSelectionsAndInsideTagsAndEntities) {
  load("<p>fish &amp; chips <b>bold</b></p>");
  struct row {
    const char* needle;
    int offset, select_mode;
    const char* box;
  } rows[] = {
      {"chips", 0, 2, "Cannot insert an image when using block select."},
      {"chips", 0, 3, "Cannot insert an image when using block select."},
      {"&amp;", 2, 0, "Cannot insert an image inside an Entity or Element."},
      {"<b>", 1, 0, "Cannot insert an image inside an Entity or Element."},
  };
  for (const row& r : rows) {
    html_image tool;
    // Offset 2 in "&amp;" falls between its "a" and "m", and offset 1 in "<b>" just after the
    // bracket, so both carets stand inside the markup rather than at its edge.
    caret(r.needle, r.offset);
    // Skipped for 0 because mode() also sets a range and a count of 1, which would no longer be a
    // plain caret.
    if (r.select_mode != 0) mode(r.select_mode);
    page_driver::boxes().clear();
    EXPECT_EQ(tool.image_insert(&exchange, nullptr), ERROR_CANCEL) << r.needle << " " << r.select_mode;
    EXPECT_TRUE(last_box_has(r.box)) << r.needle << " " << r.select_mode;
  }
  EXPECT_EQ(text(), "<p>fish &amp; chips <b>bold</b></p>");
}

TEST_F(ImageTool, InsertReplacesALinearSelectionAndNamesTheNewFile) {
  scratch_folder folder("image_insert");
  folder.write("a.png", image_testing::small_png());
  folder.write("page.htm", "<p>one two three</p>");
  load_file(folder.file("page.htm"));
  caret("two");
  ranges = {{0, exchange.edit_column, 0, exchange.edit_column + 3, 0}};
  exchange.selection = ranges.data();
  exchange.select_count = 1;
  exchange.select_mode = 1;
  html_image tool;
  char names[4096];
  // Filled with "x" so that a zero found later must have been written by the command.
  std::memset(names, 'x', sizeof names);
  const int result = page_driver::run("Insert Picture",
                                      {[] {
                                         HWND page = page_of("Insert Picture");
                                         cb::set_edit_text(page, 301, "a.png");
                                         tc::set(page, 201, "A picture");
                                       },
                                       page_driver::ok()},
                                      [&] { return tool.image_insert(&exchange, names); });
  ASSERT_EQ(result, 0);
  EXPECT_EQ(image_testing::lowered(text()), "<p>one <img src=\"a.png\" alt=\"a picture\" /> three</p>");
  EXPECT_STREQ(names, "a.png");
  // The name takes bytes 0 to 4 and its terminator byte 5; a second zero at byte 6 closes the list
  // of names.
  EXPECT_EQ(names[6], 0);
}

TEST_F(ImageTool, TheInlineFrameCommandChangesNothing) {
  load("<p><iframe src=\"x.htm\"></iframe></p>");
  caret("<iframe", 1);
  html_iframe tool;
  // Here the test prepares the tool itself before it asks for the properties, a step the
  // html_image cases do not make.
  ASSERT_EQ(tool.setup_sgml_stuff(&exchange), 0);
  EXPECT_EQ(tool.iframe_properties(&exchange), 0);
  EXPECT_EQ(text(), "<p><iframe src=\"x.htm\"></iframe></p>");
}

}  // namespace

namespace {

// A second suite on the same fixture, so these cases can be run by a filter of their own.
class ImageToolInput : public image_testing::image_test {};

// Sources of every shape: a 4,096-character one, ".." and absolute paths,
// an empty one. The location stays within its buffer and is a path of this
// system or refused with a message.
TEST_F(ImageToolInput, HostileSourcesAreLocatedOrRefused) {
  image_testing::scratch_folder folder("image_input");
  struct row {
    std::string source;
    bool located;
  } rows[] = {
      {std::string(4096, 'a'), false}, {std::string(4080, 'b') + ".png", false}, {std::string(3900, 'c') + ".png", true}, {"../../up.png", true},
      {"/abs/path.png", true},          {"", false},                          {"C:\\pics\\a.png", true},
  };
  // A relative source gets the folder's path in front. With ".png" the second source has 4,084
  // characters, which would fit 4,096 bytes alone but not behind that path. The third has 3,904
  // and leaves 192 bytes for the folder, its slash and the terminator.
  for (const row& r : rows) {
    folder.write("page.htm", "<p><img src=\"" + r.source + "\"></p>");
    load_file(folder.file("page.htm"));
    caret("<img", 1);
    html_image tool;
    char location[4096];
    // With no zero in the buffer beforehand, the memchr below proves that the command ended the
    // string, also when it refuses the source.
    std::memset(location, 'x', sizeof location);
    const int result = tool.get_image_url(&exchange, location, nullptr);
    EXPECT_NE(std::memchr(location, 0, sizeof location), nullptr) << r.source.size();
    if (r.located) {
      EXPECT_EQ(result, 0) << r.source;
      // Only the drive path starts with a capital "C"; it keeps its backslashes, the first at
      // index 2. The other located sources must contain none.
      EXPECT_EQ(std::string(location).find('\\'), r.source[0] == 'C' ? 2u : std::string::npos) << location;
    } else {
      EXPECT_EQ(result, ERROR_CANCEL) << r.source.size();
    }
  }
}

// In EDGAR mode the source page lists only JPEG and GIF files and refuses a
// name in a sub-folder.
TEST_F(ImageToolInput, EdgarSourcePageRefusesAPath) {
  image_testing::scratch_folder folder("image_edgar_source");
  folder.write("sub/a.gif", image_testing::data_bytes("wide.gif"));
  folder.write("a.png", image_testing::data_bytes("wide.png"));
  folder.write("b.jpg", image_testing::data_bytes("wide.jpg"));
  // The source already names a file in a sub-folder, so pressing OK without any change is enough
  // to bring the refusal.
  folder.write("page.htm", "<p><img src=\"sub/a.gif\"></p>");
  load_file(folder.file("page.htm"));
  caret("<img", 1);
  support::app()->flags = saved_flags | format::APP_EDGAR_MODE;
  html_image tool;
  std::string listed;
  bool stayed_open = false;
  const int result = page_driver::run("Picture Source",
                                      {[&] {
                                         HWND page = page_of("Picture Source");
                                         for (int i = 0; i < cb::get_lb_item_count(page, 301); ++i) {
                                           char item[256] = "";
                                           cb::get_lb_item(page, 301, i, item);
                                           // The names are gathered before OK is pressed, while
                                           // the page is surely open, and joined by ";" into one
                                           // string to search.
                                           listed += std::string(item) + ";";
                                         }
                                       },
                                       page_driver::ok(),
                                       [&] {
                                         stayed_open = win::FindWindowA(nullptr, "Picture Source") != nullptr;
                                         win::PostMessageA(win::FindWindowA(nullptr, "Picture Source"),
                                                           win::WM_COMMAND, win::IDCANCEL, 0);
                                       }},
                                      [&] { return tool.image_reference(&exchange); });
  // As in the description test, this is the result of the posted cancel. The refusal's box is
  // still the last one, so cancelling must not show another.
  EXPECT_EQ(result, ERROR_CANCEL);
  EXPECT_TRUE(stayed_open);
  EXPECT_EQ(listed.find("png"), std::string::npos) << listed;
  EXPECT_TRUE(last_box_has("Path not allowed for EDGAR documents.")) << listed;
}

}  // namespace
