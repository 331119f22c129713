// The recorded history of the image view: what a new picture and one
// stroke leave in the recording and the log, undo restoring the pixels
// exactly (checked here and by ImageMagick), selection-only steps undone
// without a replay, transactions 10 and 1 told apart, undo of a canvas
// resize, and the recording read by emf2svg.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FrameWork/Images/view/tests/image_view_jig.h"
#include "Platform/win/metafile.h"

using namespace win;
using image_jig::ImageViewTest;
namespace fs = std::filesystem;

namespace {

using image_jig::WHITE;

// One record of a recording: its type, and the text of a comment.
struct recorded_record {
  // The comment stays empty for other record types and for a comment whose stored length does not
  // fit its record.
  DWORD type;
  std::string comment;
};

// Enumeration callback that plays nothing: it appends each record to the vector passed through
// data, and 1 asks for the next record.
int list_record(HDC, HANDLETABLE*, const win::ENHMETARECORD* record, int, LPARAM data) {
  auto* out = reinterpret_cast<std::vector<recorded_record>*>(data);
  recorded_record r{record->iType, ""};
  if (record->iType == 70 && record->nSize >= 12) {
    const auto* bytes = reinterpret_cast<const char*>(record);
    uint32_t length = 0;
    std::memcpy(&length, bytes + 8, 4);
    // The text has no terminating zero, so it is taken by its length, after the same bounds check
    // that transaction_comment makes.
    if (length <= record->nSize - 12) r.comment.assign(bytes + 12, length);
  }
  out->push_back(r);
  return 1;
}

// Plays a finished recording into a new one, which records it again in the same order, transaction
// comments included. Two record types are left out.
int copy_record(HDC dc, HANDLETABLE* table, const win::ENHMETARECORD* record, int handles, LPARAM) {
  if (record->iType != 1 && record->iType != 14) PlayEnhMetaFileRecord(dc, table, record, handles);
  return 1;
}

// Each test gets a folder named after itself for its pictures and recordings, removed in TearDown.
// The helpers read the history from outside: recording and records close the view's metafile and
// put an equal one in its place, so a test can go on drawing and undoing afterwards.
class ImageUndo : public ImageViewTest {
 protected:
  void SetUp() override {
    ImageViewTest::SetUp();
    folder = fs::temp_directory_path() /
             ("image_undo_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::create_directories(folder);
  }
  void TearDown() override {
    fs::remove_all(folder);
    ImageViewTest::TearDown();
  }

  // The recording's bytes so far; the view records on in a copy.
  std::vector<BYTE> recording(image_view* view) {
    // The bytes can be had only from a closed metafile, and closing uses up the DC. The view
    // therefore gets a new recording below, filled from the closed one before that is deleted.
    HENHMETAFILE done = CloseEnhMetaFile(view->undo_meta);
    // With a null buffer the call returns just the size needed.
    std::vector<BYTE> bytes(GetEnhMetaFileBits(done, 0, nullptr));
    GetEnhMetaFileBits(done, static_cast<UINT>(bytes.size()), bytes.data());
    HDC screen = GetDC(nullptr);
    view->undo_meta = CreateEnhMetaFileA(screen, nullptr, nullptr, nullptr);
    ReleaseDC(nullptr, screen);
    EnumEnhMetaFile(view->undo_meta, done, copy_record, 0, nullptr);
    DeleteEnhMetaFile(done);
    return bytes;
  }
  std::vector<recorded_record> records(image_view* view) {
    std::vector<BYTE> bytes = recording(view);
    HENHMETAFILE metafile = SetEnhMetaFileBits(static_cast<UINT>(bytes.size()), bytes.data());
    std::vector<recorded_record> list;
    // No DC is needed, since list_record reads the records without playing them.
    EnumEnhMetaFile(nullptr, metafile, list_record, reinterpret_cast<LPARAM>(&list), nullptr);
    DeleteEnhMetaFile(metafile);
    return list;
  }
  // Keeps the comments in recorded order, so a test can compare the whole transaction structure
  // with a list of strings.
  static std::vector<std::string> comments(const std::vector<recorded_record>& list) {
    std::vector<std::string> texts;
    for (const recorded_record& r : list)
      if (!r.comment.empty()) texts.push_back(r.comment);
    return texts;
  }

  // A stroke as the painting tools make one: drawn into the picture, then
  // the same calls into the recording inside one transaction.
  static void stroke(image_view* view, int x, int y, COLORREF colour) {
    // One pen and one brush serve both targets. The lambda puts the old objects back, so neither
    // is still selected when it is deleted at the end.
    HPEN pen = CreatePen(PS_SOLID, 3, colour);
    HBRUSH brush = CreateSolidBrush(colour);
    auto draw = [&](HDC dc) {
      HGDIOBJ old_pen = SelectObject(dc, pen), old_brush = SelectObject(dc, brush);
      Ellipse(dc, x, y, x + 9, y + 7);
      MoveToEx(dc, x, y, nullptr);
      LineTo(dc, x + 12, y + 5);
      SelectObject(dc, old_pen);
      SelectObject(dc, old_brush);
    };
    draw(view->image_dc);
    // Only the drawing into the recording has to lie between start and finish, because the replay
    // works from the recording alone. The 1 passed to the finish logs the view's current
    // selection.
    view->undo_start_transaction();
    draw(view->undo_meta);
    view->undo_finish_transaction(1);
    DeleteObject(pen);
    DeleteObject(brush);
  }

  // The size comes from the bitmap itself and not from image_info. Two results of different size
  // thus compare unequal even if the view's own figures were right.
  static std::vector<COLORREF> pixels(image_view* view) {
    BITMAP info{};
    GetObjectA(view->image_bitmap, sizeof info, &info);
    std::vector<COLORREF> out;
    for (int y = 0; y < info.bmHeight; ++y)
      for (int x = 0; x < info.bmWidth; ++x) out.push_back(GetPixel(view->image_dc, x, y));
    return out;
  }

  // A failed save is reported by EXPECT_TRUE, and the path is still returned, so the test carries
  // on.
  std::string png_of(image_view* view, const char* name) {
    const std::string path = (folder / name).string();
    EXPECT_TRUE(save_bitmap_png(view->image_bitmap, path.c_str()));
    return path;
  }

  // With CADREL_IMGEDIT_SEEDS set, a recording is also kept there as a seed
  // of the undo replay's fuzz target: the byte of the transaction to undo,
  // then the recording with the closing END comment the Undo command adds.
  static void keep_as_seed(std::vector<BYTE> bytes, int undone, const char* name) {
    // Without the variable nothing is written, so an ordinary run leaves no files behind.
    const char* seeds = std::getenv("CADREL_IMGEDIT_SEEDS");
    if (seeds == nullptr || bytes.empty()) return;
    std::ofstream out(fs::path(seeds) / name, std::ios::binary);
    const char first = static_cast<char>(undone);
    out.write(&first, 1);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  // Returns what the command prints on its standard output; callers add 2>&1 to get errors too. A
  // nonzero exit status appends "<failed>", which the caller can search for. If the pipe cannot be
  // opened, the result is empty.
  static std::string run(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
      char buffer[256];
      while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
      if (pclose(pipe) != 0) out += "<failed>";
    }
    return out;
  }

  fs::path folder;
};

// Makes a picture and one stroke and checks both sides of the history: order and content of the
// recording, and the matching log entries. No END for transaction 0 is expected, as it stays open
// until an undo.
TEST_F(ImageUndo, ANewPictureAndOneStrokeAreTwoTransactions) {
  image_view* view = make_picture_view(200, 200, 64, 48);
  ASSERT_NE(view, nullptr);
  stroke(view, 10, 10, RGB(0, 0, 200));
  const std::vector<recorded_record> list = records(view);
  EXPECT_EQ(comments(list),
            (std::vector<std::string>{"#QVX BEG TRANS 0", "#QVX BEG TRANS 1", "#QVX END TRANS 1"}));
  // The fill between the two beginnings, the stroke inside transaction 1.
  size_t begin_0 = 0, begin_1 = 0, end_1 = 0;
  // Finds the positions of the three comments, so that the loops below can look for a record type
  // strictly between two of them.
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].comment == "#QVX BEG TRANS 0") begin_0 = i;
    if (list[i].comment == "#QVX BEG TRANS 1") begin_1 = i;
    if (list[i].comment == "#QVX END TRANS 1") end_1 = i;
  }
  bool fill = false, ellipse = false;
  for (size_t i = begin_0 + 1; i < begin_1; ++i) fill |= list[i].type == 76;
  for (size_t i = begin_1 + 1; i < end_1; ++i) ellipse |= list[i].type == 42;
  EXPECT_TRUE(fill);
  EXPECT_TRUE(ellipse);
  // One entry for the picture and one for the stroke, with 2 as the next number. The change count
  // is 1, because transaction 0 is not counted as an edit.
  ASSERT_EQ(view->undo_count, 2);
  EXPECT_EQ(view->undo_log[0].id, 0);
  EXPECT_EQ(view->undo_log[0].kind, UNDO_DRAWING);
  EXPECT_EQ(view->undo_log[1].id, 1);
  EXPECT_EQ(view->undo_log[1].kind, UNDO_DRAWING);
  EXPECT_EQ(view->transaction_id, 2);
  EXPECT_EQ(view->document->edits_since_save, 1u);
}

// The picture gets a colour other than white, so the test also shows that the fill of transaction
// 0 is replayed and not just a blank canvas restored.
TEST_F(ImageUndo, UndoRestoresThePixelsExactlyAndLeavesTransactionZeroOnly) {
  image_view* view = make_picture_view(200, 200, 64, 48, RGB(250, 240, 10));
  ASSERT_NE(view, nullptr);
  const std::vector<COLORREF> before = pixels(view);
  const std::string before_png = png_of(view, "before.png");
  stroke(view, 10, 10, RGB(0, 0, 200));
  // Without a visible stroke the equality after the undo would prove nothing.
  ASSERT_NE(pixels(view), before);
  EXPECT_EQ(view->edit_undo(), 0);
  EXPECT_EQ(pixels(view), before);
  const std::string after_png = png_of(view, "after.png");
  if (std::system("command -v compare > /dev/null 2>&1") == 0) {
    // The metric goes to the error stream, hence 2>&1. compare exits with a nonzero status when
    // pictures differ; the closing true hides that, so run adds no "<failed>" and the count is
    // judged by its first character.
    const std::string ae = run("compare -metric AE '" + before_png + "' '" + after_png + "' null: 2>&1; true");
    EXPECT_EQ(ae.substr(0, 1), "0") << ae;
  }
  EXPECT_EQ(view->transaction_id, 1);
  EXPECT_EQ(view->undo_count, 1);
  EXPECT_EQ(view->document->edits_since_save, 0u);
  // The stroke's two comments are gone, and so is the END 0 that edit_undo had added, so the
  // recording is open for new transactions again.
  EXPECT_EQ(comments(records(view)), std::vector<std::string>{"#QVX BEG TRANS 0"});
  // A second undo has nothing below the starting picture.
  EXPECT_EQ(view->edit_undo(), 0);
  EXPECT_EQ(view->transaction_id, 1);
  EXPECT_EQ(pixels(view), before);
}

// Draws in two transactions and undoes the second. The replay paints the starting fill over
// everything, so the pixel from the first can be there afterwards only if its record was played
// again.
TEST_F(ImageUndo, APixelSetInAnEarlierStepSurvivesTheUndoOfALaterOne) {
  image_view* view = make_picture_view(200, 200, 32, 24);
  ASSERT_NE(view, nullptr);
  view->undo_start_transaction();
  // The same call goes to the picture and to the recording; drawn into the picture alone, the
  // pixel would be lost in the replay.
  for (HDC dc : {view->image_dc, view->undo_meta}) SetPixel(dc, 5, 6, RGB(200, 0, 0));
  view->undo_finish_transaction(1);
  HBRUSH brush = CreateSolidBrush(RGB(0, 0, 200));
  const RECT block{10, 10, 20, 20};
  view->undo_start_transaction();
  for (HDC dc : {view->image_dc, view->undo_meta}) FillRect(dc, &block, brush);
  view->undo_finish_transaction(1);
  DeleteObject(brush);
  ASSERT_EQ(view->edit_undo(), 0);
  // The mask leaves red, green and blue for the comparison.
  EXPECT_EQ(GetPixel(view->image_dc, 5, 6) & 0xFFFFFF, RGB(200, 0, 0)) << "replayed from the recording";
  EXPECT_EQ(GetPixel(view->image_dc, 12, 12) & 0xFFFFFF, RGB(255, 255, 255));
}

// The selection step has a number and a log entry but no records, so its undo must leave pixels
// and change count as they are and just bring back the selection logged with the stroke.
TEST_F(ImageUndo, ASelectionOnlyStepIsUndoneWithoutAReplay) {
  image_view* view = make_picture_view(200, 200, 64, 48);
  ASSERT_NE(view, nullptr);
  stroke(view, 10, 10, RGB(0, 0, 200));
  const std::vector<COLORREF> stroked = pixels(view);
  view->selection = view->source = ie_select_s{SEL_AREA, 5, 5, 30, 20};
  view->undo_select_transaction();
  // 0 is the picture, 1 the stroke, 2 the selection, so 3 comes next.
  EXPECT_EQ(view->transaction_id, 3);
  EXPECT_EQ(view->document->edits_since_save, 1u) << "a selection is no change";
  // undo_play sets records_done to 0 and counts up from there, so a value of -7 that survives
  // proves that no replay ran.
  view->records_done = -7;  // a replay would reset it
  EXPECT_EQ(view->edit_undo(), 0);
  EXPECT_EQ(view->records_done, -7);
  EXPECT_EQ(view->transaction_id, 2);
  EXPECT_EQ(view->selection.kind, SEL_NONE) << "the stroke's entry had no selection";
  EXPECT_EQ(pixels(view), stroked);
  EXPECT_EQ(view->document->edits_since_save, 1u);
}

// Guards the reading of numbers: if just the first digit counted, undoing 10 would take
// transaction 1 out as well.
TEST_F(ImageUndo, TransactionTenIsNotTransactionOne) {
  image_view* view = make_picture_view(200, 200, 120, 40);
  ASSERT_NE(view, nullptr);
  // The strokes start 12 pixels apart, from x 0 to x 108, so each ellipse, 9 wide, has a place of
  // its own and a missing one can be told by a single pixel.
  for (int n = 1; n <= 10; ++n) stroke(view, (n - 1) * 12, 10, RGB(n * 20, 0, 255 - n * 20));
  ASSERT_EQ(view->transaction_id, 11);
  // With the variable set, this test only writes its seed and returns before the checks. The
  // selection takes number 11 and the extra stroke 12, so the recording has a gap and goes on
  // after transaction 10, the one marked for undoing.
  if (std::getenv("CADREL_IMGEDIT_SEEDS") != nullptr) {
    view->selection = view->source = ie_select_s{SEL_AREA, 2, 2, 20, 12};
    view->undo_select_transaction();
    stroke(view, 3, 3, RGB(9, 9, 9));
    GdiComment(view->undo_meta, 16, reinterpret_cast<const BYTE*>("#QVX END TRANS 0"));
    keep_as_seed(recording(view), 10, "ten_strokes.emf");
    return;
  }
  // Each probe lies 4 to the right of a stroke's start, inside its ellipse: x 4 for the first, 100
  // for the ninth and, below, 112 for the tenth.
  const COLORREF first = GetPixel(view->image_dc, 4, 13), ninth = GetPixel(view->image_dc, 8 * 12 + 4, 13);
  EXPECT_NE(first, WHITE);
  EXPECT_EQ(view->edit_undo(), 0);
  EXPECT_EQ(GetPixel(view->image_dc, 9 * 12 + 4, 13), WHITE) << "the tenth stroke is gone";
  EXPECT_EQ(GetPixel(view->image_dc, 4, 13), first) << "the first stays";
  EXPECT_EQ(GetPixel(view->image_dc, 8 * 12 + 4, 13), ninth);
  const std::vector<std::string> texts = comments(records(view));
  // BEG 0 plus a BEG and an END for each of the strokes 1 to 9 makes 19 comments.
  EXPECT_EQ(texts.size(), 1u + 2 * 9);
  EXPECT_EQ(texts.back(), "#QVX END TRANS 9");
}

// Enlarges the canvas from 40 by 30 to 60 by 50 by hand, logging the old size, and expects one
// undo to bring back bitmap, sizes, origin and pixels.
TEST_F(ImageUndo, UndoOfACanvasResizeRestoresTheOldSizeFirst) {
  image_view* view = make_picture_view(200, 200, 40, 30, RGB(0, 128, 0));
  ASSERT_NE(view, nullptr);
  const std::vector<COLORREF> before = pixels(view);
  // A larger canvas: the old picture at the top left, the rest white.
  HDC screen = GetDC(nullptr);
  HBITMAP larger = CreateCompatibleBitmap(screen, 60, 50);
  ReleaseDC(nullptr, screen);
  HDC work = CreateCompatibleDC(view->image_dc);
  HGDIOBJ old = SelectObject(work, larger);
  const RECT all{0, 0, 60, 50};
  FillRect(work, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  BitBlt(work, 0, 0, 40, 30, view->image_dc, 0, 0, SRCCOPY);
  // A bitmap can be selected into only one DC at a time, so it has to leave work before image_dc
  // can take it.
  SelectObject(work, old);
  DeleteDC(work);
  SelectObject(view->image_dc, larger);
  DeleteObject(view->image_bitmap);
  view->image_bitmap = larger;
  view->undo_start_transaction();
  // Both calls return the same pending slot, because undo_count rises only in
  // undo_finish_transaction. The old size has to be set after the start, which clears the slot.
  view->new_undo_entry()->height_before = 30;
  view->new_undo_entry()->width_before = 40;
  FillRect(view->undo_meta, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  view->image_info.height = 50, view->image_info.width = 60;
  view->undo_finish_transaction(1);
  // Set to nonzero values so that the reset to 0 in edit_undo can be seen.
  view->origin_x = 5, view->origin_y = 4;
  EXPECT_EQ(view->edit_undo(), 0);
  EXPECT_EQ(view->image_info.height, 30);
  EXPECT_EQ(view->image_info.width, 40);
  EXPECT_EQ(view->origin_x, 0);
  EXPECT_EQ(view->origin_y, 0);
  EXPECT_EQ(view->extent_x, 40);
  // Bitmaps of different size give vectors of different length, so this checks the size as well as
  // the colours.
  EXPECT_EQ(pixels(view), before);
}

// Hands the recording to an independent reader of the format and is skipped where that program is
// not installed.
TEST_F(ImageUndo, TheRecordingIsReadByEmf2Svg) {
  if (std::system("command -v emf2svg-conv > /dev/null 2>&1") != 0) GTEST_SKIP() << "emf2svg-conv is missing";
  image_view* view = make_picture_view(200, 200, 64, 48);
  ASSERT_NE(view, nullptr);
  stroke(view, 10, 10, RGB(0, 0, 200));
  stroke(view, 30, 20, RGB(200, 0, 0));
  // Closes transaction 0 by hand, in the same 16 bytes that edit_undo writes, since no undo runs
  // in this test.
  GdiComment(view->undo_meta, 16, reinterpret_cast<const BYTE*>("#QVX END TRANS 0"));
  const std::vector<BYTE> bytes = recording(view);
  keep_as_seed(bytes, 2, "two_strokes.emf");
  const std::string emf = (folder / "undo.emf").string(), svg = (folder / "undo.svg").string();
  // The stream is a temporary that closes at the end of this statement, so the file is complete
  // before the converter starts.
  std::ofstream(emf, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                             static_cast<std::streamsize>(bytes.size()));
  const std::string out = run("emf2svg-conv -i '" + emf + "' -o '" + svg + "' 2>&1");
  EXPECT_EQ(out.find("<failed>"), std::string::npos) << out;
  std::ifstream in(svg);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Only the presence of an SVG element is checked, not the drawing in it.
  EXPECT_NE(text.find("<svg"), std::string::npos);
}

}  // namespace
