// MDI containers on the stand-in frame: the message table, creation of one-,
// two- and one-at-a-time-view containers, partitions and split boxes, views
// added and removed, and the close protocol as a recorder view sees it.
#include <gtest/gtest.h>

#include <cstdint>

#include "FrameWork/Frame/views/tests/mdi_jig.h"
#include "FrameWork/Support/core/window_message.h"

using namespace win;
using namespace mdi_jig;

namespace {

class MdiContainerTest : public frame_fixture {
 protected:
  // The flag decides whether the views are shown one at a time. Without it, two views become a
  // joined pair and other counts a single-view container.
  HWND document(int views, int32_t flags = 0) { return create_window(request(FW_MDI_CHILD, flags, views)); }
  static LRESULT send(HWND window, UINT message, WPARAM wparam = 0, LPARAM lparam = 0) {
    return SendMessageA(window, message, wparam, lparam);
  }
  static RECT rect_in(HWND window, HWND parent) {
    RECT r{};
    GetWindowRect(window, &r);
    // Converts both corners from screen to the parent's client coordinates, the system in which
    // the container keeps its view positions.
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    return r;
  }
};

TEST_F(MdiContainerTest, MessagesAnswerAsTheTableSays) {
  HWND window = document(2);
  ASSERT_NE(window, nullptr);
  mdi_container* c = container_of(window);
  ASSERT_NE(c, nullptr);
  HWND first = c->views[0].view, second = c->views[1].view;
  // A window of the view class that belongs to no container, for the failing look-ups.
  HWND stranger = CreateWindowExA(0, VIEW_CLASS, "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  // The jig returns this number when the second view gets message 1500, so the reply proves that
  // the message was forwarded.
  answers()[{second, 1500}] = 4242;
  struct row {
    const char* what;
    UINT message;
    WPARAM wparam;
    LPARAM lparam;
    LRESULT expected;
    // Whether the row must raise an internal error box. Slot 512 does, being one past the last of
    // 512 slots, while an unknown code or window only returns an error or 0.
    bool internal_error;
  } rows[] = {
      {"max views", WM_MDI_GET_MAX_VIEW_COUNT, 0, 0, 512, false},
      {"view count", WM_MDI_GET_VIEW_COUNT, 0, 0, 2, false},
      {"find second", WM_MDI_FIND_VIEW, 0, reinterpret_cast<LPARAM>(second), 1, false},
      {"find a stranger", WM_MDI_FIND_VIEW, 0, reinterpret_cast<LPARAM>(stranger), ERROR_EOD, false},
      {"view handle 1", WM_MDI_GET_VIEW_HANDLE, 1, 0, reinterpret_cast<LRESULT>(second), false},
      {"view handle 512", WM_MDI_GET_VIEW_HANDLE, 512, 0, ERROR_PARAMETER, true},
      {"get slot 512", WM_GET_CONTAINER_WINDOW, (512u << 16) | MDI_CODE_VIEW, 0, ERROR_PARAMETER, true},
      {"set slot 512", WM_SET_CONTAINER_WINDOW, (512u << 16) | MDI_CODE_VIEW, 0, ERROR_PARAMETER, true},
      {"get an unknown code", WM_GET_CONTAINER_WINDOW, 5, 0, ERROR_CONDITION, false},
      {"set an unknown code", WM_SET_CONTAINER_WINDOW, 5, 0, ERROR_CONDITION, false},
      {"get the view of slot 1", WM_GET_CONTAINER_WINDOW, (1u << 16) | MDI_CODE_VIEW, 0,
       reinterpret_cast<LRESULT>(second), false},
      {"get the grip a", WM_GET_CONTAINER_WINDOW, MDI_CODE_GRIP_A, 0, reinterpret_cast<LRESULT>(c->grip_a), false},
      {"get the view of a stranger", WM_GET_CONTAINER_WINDOW, MDI_CODE_VIEW, reinterpret_cast<LPARAM>(stranger), 0,
       false},
      {"joined partition", WM_MDI_GET_PARTITION, 0, 0, 0x00010000, false},
      {"set the active view", WM_MDI_SET_ACTIVE_VIEW, 0, reinterpret_cast<LPARAM>(second), 0x20000000, false},
      {"get the active view", WM_MDI_GET_ACTIVE_VIEW, 0, 0, reinterpret_cast<LRESULT>(second), false},
      {"a private message reaches the active view", 1500, 7, 8, 4242, false},
      {"the top of the private range too", 32766, 0, 0, 0, false},
  };
  // The rows share one container and their order matters: the private messages at the end are
  // forwarded only because an earlier row made the second view active.
  for (const row& r : rows) {
    // Read again for every row, so only a box raised by this row is counted.
    uint64_t boxes = platform::ui_box_count();
    EXPECT_EQ(send(window, r.message, r.wparam, r.lparam), r.expected) << r.what;
    EXPECT_EQ(platform::ui_box_count() > boxes, r.internal_error) << r.what;
  }
  // Setting the active view also moved the current slot.
  EXPECT_EQ(c->current_slot, 1);
  // The forwarded message came with its arguments.
  bool forwarded = false;
  for (const seen_s& s : seen_by(second)) forwarded |= s.message == 1500 && s.wparam == 7 && s.lparam == 8;
  EXPECT_TRUE(forwarded);
  // None of the messages in the table may reorder the slots.
  EXPECT_EQ(first, c->views[0].view);
  DestroyWindow(stranger);
}

TEST_F(MdiContainerTest, WithoutAnActiveViewPrivateMessagesGoToTheDefaultProcedure) {
  HWND window = document(1);
  // No view has been made active, so the message must leave no new entry in the jig's list, and
  // the default procedure answers 0.
  size_t before = seen().size();
  EXPECT_EQ(send(window, 1500), 0);
  EXPECT_EQ(seen().size(), before);
}

TEST_F(MdiContainerTest, TwoViewsMakeAJoinedPairAndTheFlagMakesSheets) {
  struct row {
    int views;
    int32_t flags;
    int mode;
    bool grips;
  } rows[] = {{1, 0, MDI_SINGLE, false}, {2, 0, MDI_JOINED, true}, {2, FW_VIEWS_ONE_AT_A_TIME, MDI_ONE_AT_A_TIME, false},
              {3, 0, MDI_SINGLE, false}, {3, FW_VIEWS_ONE_AT_A_TIME, MDI_ONE_AT_A_TIME, false}};
  // Three views without the flag stay in single mode, because only exactly two form a pair. The
  // grips exist only for a pair; the one-at-a-time flag wins even with two views.
  for (const row& r : rows) {
    HWND window = document(r.views, r.flags);
    ASSERT_NE(window, nullptr);
    mdi_container* c = container_of(window);
    EXPECT_EQ(c->partition_mode, r.mode) << r.views << " views, flags " << r.flags;
    EXPECT_EQ(c->grip_a != nullptr, r.grips);
    EXPECT_EQ(c->grip_b != nullptr, r.grips);
    EXPECT_EQ(c->used_slots(), r.views);
    // A new pair starts joined, with the first view shown. The last split is preset to rows at
    // 5000, so a restore has something to return to before the user ever splits.
    if (r.mode == MDI_JOINED) {
      EXPECT_TRUE(IsWindowVisible(c->views[0].view));
      EXPECT_FALSE(IsWindowVisible(c->views[1].view));
      EXPECT_EQ(c->views[1].hidden, 1u);
      EXPECT_EQ(c->last_split_mode, MDI_SPLIT_ROWS);
      EXPECT_EQ(c->last_split_pos, 5000);
    }
    // Every view got the request as its creation parameter's owner: the
    // manager knows the container as a document.
    EXPECT_EQ(frame::get_mdi_class()->is_mdi_doc(window), 1);
  }
}

TEST_F(MdiContainerTest, PartitionsSplitJoinAndRestore) {
  HWND window = document(2);
  mdi_container* c = container_of(window);
  // A fixed size gives the split enough room for the positions to be told apart.
  MoveWindow(window, 0, 0, 420, 330, TRUE);
  // Read through a function at each use, since the layout may change the area between rows.
  auto area_height = [&] { return c->view_area_height; };
  auto area_width = [&] { return c->view_area_width; };
  struct row {
    const char* what;
    WPARAM restore;
    // The sign picks the direction and the size picks the place: 30 puts the views one above the
    // other, -30 side by side, both at position 3000 of 10000. The ends 0 and 100 join the pair
    // again.
    int32_t percent;
    int mode;
    int position;
    LRESULT partition;
  } rows[] = {
      {"30 one above the other", 0, 30, MDI_SPLIT_ROWS, 3000, 0x0002001E},
      {"-30 side by side", 0, -30, MDI_SPLIT_COLUMNS, 3000, 0x0003001E},
      {"100 shows the first view", 0, 100, MDI_JOINED, 10000, 0x00010064},
      {"restore gives the last split", 1, 0, MDI_SPLIT_COLUMNS, 3000, 0x0003001E},
      {"0 shows the second view", 0, 0, MDI_JOINED, 0, 0x00010000},
  };
  // The rows build on each other: the restore row returns to the columns at 3000 set two rows
  // earlier, because the joined state between them is not remembered as a split.
  for (const row& r : rows) {
    EXPECT_EQ(send(window, WM_MDI_SET_PARTITION, r.restore, static_cast<LPARAM>(r.percent)), 0) << r.what;
    EXPECT_EQ(c->partition_mode, r.mode) << r.what;
    EXPECT_EQ(c->partition_pos, r.position) << r.what;
    // The answer packs the mode into the high word and the percentage into the low word:
    // 0x0002001E is mode 2 at 30 percent.
    EXPECT_EQ(send(window, WM_MDI_GET_PARTITION), r.partition) << r.what;
    if (r.mode == MDI_SPLIT_ROWS) {
      // The bar's 7 pixels are taken off before the share is worked out. With an area 307 high and
      // position 3000, the first view gets 90, the bar 7 and the second view 210, so the parts
      // fill the area exactly.
      int first = (area_height() - 7) * r.position / 10000;
      EXPECT_EQ(c->views[0].height, first) << r.what;
      EXPECT_EQ(c->views[1].y, c->views[0].y + first + 7) << r.what;
      EXPECT_EQ(c->views[1].height, area_height() - first - 7) << r.what;
      EXPECT_TRUE(IsWindowVisible(c->views[0].view) && IsWindowVisible(c->views[1].view));
    }
    if (r.mode == MDI_SPLIT_COLUMNS) {
      int first = (area_width() - 7) * r.position / 10000;
      EXPECT_EQ(c->views[0].width, first) << r.what;
      EXPECT_EQ(c->views[1].x, c->views[0].x + first + 7) << r.what;
      // In columns grip_b becomes the bar and lies exactly between the two views.
      RECT bar = rect_in(c->grip_b, window);
      EXPECT_EQ(bar.left, c->view_area_x + first) << r.what;
      EXPECT_EQ(bar.right - bar.left, 7) << r.what;
    }
    if (r.mode == MDI_JOINED) {
      // A joined pair shows one view: position 10000 means the first and 0 the second.
      bool first_shown = r.position == 10000;
      EXPECT_EQ(IsWindowVisible(c->views[0].view) != 0, first_shown) << r.what;
      EXPECT_EQ(IsWindowVisible(c->views[1].view) != 0, !first_shown) << r.what;
      // The grips stay visible while joined, as they are what the user drags to split the pair
      // again.
      EXPECT_TRUE(IsWindowVisible(c->grip_a) && IsWindowVisible(c->grip_b)) << r.what;
    }
  }
}

TEST_F(MdiContainerTest, RestoreWithoutAnEarlierSplitGivesHalfAndHalfOneAboveTheOther) {
  HWND window = document(2);
  // With wParam 1 the percentage is not used; the same lParam of 0 without it would show the
  // second view alone.
  EXPECT_EQ(send(window, WM_MDI_SET_PARTITION, 1, 0), 0);
  mdi_container* c = container_of(window);
  EXPECT_EQ(c->partition_mode, MDI_SPLIT_ROWS);
  EXPECT_EQ(c->partition_pos, 5000);
}

TEST_F(MdiContainerTest, SingleViewsAndSheetsHaveNoPartition) {
  // One container has a single view and the other has two shown one at a time. Having two views is
  // therefore not enough for a partition.
  for (auto [views, flags] : {std::pair{1, 0}, std::pair{2, FW_VIEWS_ONE_AT_A_TIME}}) {
    HWND window = document(views, flags);
    EXPECT_EQ(send(window, WM_MDI_SET_PARTITION, 0, 30), ERROR_FUNCTION_NOT_SUPPORTED);
    EXPECT_EQ(send(window, WM_MDI_GET_PARTITION), ERROR_FUNCTION_NOT_SUPPORTED);
  }
}

TEST_F(MdiContainerTest, AJoinedPairLeavesRoomForTheSplitBoxesAtTheScrollBarEnds) {
  HWND window = document(2);
  mdi_container* c = container_of(window);
  MoveWindow(window, 0, 0, 400, 300, TRUE);
  int vs = GetSystemMetrics(SM_CYVSCROLL), hs = GetSystemMetrics(SM_CYHSCROLL);
  struct row {
    int percent;
    int slot;
    // Expected shift of each bar's start and loss of its length, compared with bars that run the
    // full way to the corner.
    int hscroll_left, hscroll_shorter, vscroll_top, vscroll_shorter;
  } rows[] = {{100, 0, 0, 7, 0, 6}, {0, 1, 7, 7, 6, 6}};
  // With the first view shown, the boxes sit at the far ends, so the bars keep their start and
  // only get shorter. With the second shown they sit at the near ends, so the bars start 7 to the
  // right and 6 lower. For a view 400 wide and a corner of 17, the horizontal bar is 400 - 17 - 7
  // = 376 long.
  for (const row& r : rows) {
    send(window, WM_MDI_SET_PARTITION, 0, r.percent);
    const mdi_view_s& s = c->views[r.slot];
    RECT h = rect_in(s.hscroll, window), v = rect_in(s.vscroll, window);
    EXPECT_EQ(h.left, s.x + r.hscroll_left) << r.percent;
    EXPECT_EQ(h.right - h.left, s.width - vs - r.hscroll_shorter) << r.percent;
    EXPECT_EQ(v.top, s.y + r.vscroll_top) << r.percent;
    EXPECT_EQ(v.bottom - v.top, s.height - hs - r.vscroll_shorter) << r.percent;
  }
  // The grips sit at those ends: first view alone, just above and left of the corner.
  send(window, WM_MDI_SET_PARTITION, 0, 100);
  RECT a = rect_in(c->grip_a, window), b = rect_in(c->grip_b, window);
  // Grip a sits directly above the corner and grip b directly to its left, each 7 pixels deep in
  // that direction.
  EXPECT_EQ(a.top, c->view_area_y + c->view_area_height - hs - 7);
  EXPECT_EQ(b.left, c->view_area_x + c->view_area_width - vs - 7);
}

TEST_F(MdiContainerTest, TheCornerIsMadeAgainWhenTheMaximizedStateChanges) {
  HWND window = document(1);
  mdi_container* c = container_of(window);
  HWND corner = c->views[0].corner;
  char name[64] = {};
  GetClassNameA(corner, name, sizeof name);
  EXPECT_STRCASEEQ(name, "SCROLLBAR");  // a size grip while the window can be sized
  // The message is sent by hand and the window is not really maximized, so the container goes by
  // the wParam. The lParam holds the height 300 above the width 400.
  send(window, WM_SIZE, SIZE_MAXIMIZED, (300 << 16) | 400);
  // The corner is replaced by a new window, so a handle kept from before the change is no longer
  // the container's corner.
  EXPECT_NE(c->views[0].corner, corner);
  GetClassNameA(c->views[0].corner, name, sizeof name);
  EXPECT_STREQ(name, MDI_CORNER_CLASS);
  HWND maximized_corner = c->views[0].corner;
  send(window, WM_SIZE, SIZE_MAXIMIZED, (310 << 16) | 400);
  EXPECT_EQ(c->views[0].corner, maximized_corner);  // no change, no new corner
  // wParam 0 is SIZE_RESTORED, which brings the size grip back.
  send(window, WM_SIZE, 0, (300 << 16) | 400);
  GetClassNameA(c->views[0].corner, name, sizeof name);
  EXPECT_STRCASEEQ(name, "SCROLLBAR");
}

TEST_F(MdiContainerTest, AddingViewsChecksTheRecordAndThePartition) {
  HWND single = document(1), pair = document(2), sheets = document(1, FW_VIEWS_ONE_AT_A_TIME);
  // Each row breaks one rule: a single-view container takes no more views, a pair holds two, slots
  // end at 511, and the record must state its full size.
  struct row {
    const char* what;
    HWND window;
    WPARAM slot;
    uint32_t size;
    DWORD error;
  } rows[] = {
      {"a single view container", single, 0, 32, 0xC8000001u},
      {"a full pair", pair, 0, 32, 0xC8000002u},
      {"slot 512", sheets, 512, 32, 0xC6000001u},
      {"a record of 31 bytes", sheets, 0, 31, 0xC6000002u},
  };
  for (const row& r : rows) {
    mdi_add_view_s record{r.size, VIEW_CLASS, 0, 0, 0};
    // Cleared before each call, because a refusal returns 0 and gives its reason only through the
    // last error.
    SetLastError(0);
    EXPECT_EQ(send(r.window, WM_MDI_ADD_VIEW, r.slot, reinterpret_cast<LPARAM>(&record)), 0) << r.what;
    EXPECT_EQ(GetLastError(), r.error) << r.what;
  }
  SetLastError(0);
  // A missing record is reported with the same code as one that is too short.
  EXPECT_EQ(send(sheets, WM_MDI_ADD_VIEW, 0, 0), 0);
  EXPECT_EQ(GetLastError(), 0xC6000002u);
}

TEST_F(MdiContainerTest, AnAddedViewHasItsStyleRewrittenAndIsShownInItsSlot) {
  HWND sheets = document(1, FW_VIEWS_ONE_AT_A_TIME);
  mdi_container* c = container_of(sheets);
  HWND first = c->views[0].view;
  // The first round has the frame's accept-files option off and the second has it on.
  for (uint32_t options : {0u, static_cast<uint32_t>(FW_ACCEPT_FILES)}) {
    frame.flags = (frame.flags & ~FW_ACCEPT_FILES) | options;
    // The extended style starts as the opposite of what is expected: 0x10 (WS_EX_ACCEPTFILES) when
    // the option is off and 0 when it is on. Both the removal and the adding of the bit are
    // thereby seen.
    mdi_add_view_s record{32, VIEW_CLASS, WS_VISIBLE | WS_POPUP, options ? 0u : 0x10u, 0};
    SetLastError(77);
    HWND added = reinterpret_cast<HWND>(send(sheets, WM_MDI_ADD_VIEW, 0, reinterpret_cast<LPARAM>(&record)));
    ASSERT_NE(added, nullptr);
    // Success resets the last error, so the 77 set above must be gone.
    EXPECT_EQ(GetLastError(), 0u);
    // The caller's record is changed in place: WS_VISIBLE is taken out, WS_CHILD is added and the
    // other bits stay. The view becomes visible through its slot and not through its style.
    EXPECT_EQ(record.style, static_cast<DWORD>(WS_POPUP | WS_CHILD));
    EXPECT_EQ(record.ex_style, options ? 0x10u : 0u);
    EXPECT_EQ(c->views[0].view, added);  // inserted at slot 0
    EXPECT_EQ(c->current_slot, 0);
    EXPECT_TRUE(IsWindowVisible(added));
  }
  // Two insertions at slot 0 have pushed the original view to slot 2.
  EXPECT_EQ(c->views[2].view, first);
  EXPECT_FALSE(IsWindowVisible(first));
  // A slot past the used ones takes the first free one: no gaps.
  mdi_add_view_s record{32, VIEW_CLASS, 0, 0, MDI_ADD_HIDDEN};
  // Slot 100 is valid but lies past the three used ones, so the view lands in slot 3.
  HWND last = reinterpret_cast<HWND>(send(sheets, WM_MDI_ADD_VIEW, 100, reinterpret_cast<LPARAM>(&record)));
  EXPECT_EQ(c->views[3].view, last);
  EXPECT_FALSE(IsWindowVisible(last));
  // A view added hidden does not take over as the current one.
  EXPECT_EQ(c->current_slot, 0);
}

TEST_F(MdiContainerTest, RemovingTheCurrentSheetShowsTheOneThatMovedIn) {
  HWND sheets = document(3, FW_VIEWS_ONE_AT_A_TIME);
  mdi_container* c = container_of(sheets);
  // The handles are kept because the slots shift with each removal.
  HWND v0 = c->views[0].view, v1 = c->views[1].view, v2 = c->views[2].view;
  // All three are marked hidden, so the view that becomes visible below is one the container
  // showed itself.
  for (int i = 0; i < 3; i++) c->views[i].hidden = 1;
  EXPECT_EQ(send(sheets, WM_MDI_SHOW_VIEW, 1), reinterpret_cast<LRESULT>(v1));
  // The current one removed: the view that moved into its slot is shown.
  EXPECT_EQ(send(sheets, WM_MDI_DELETE_VIEW, 1), 0);
  EXPECT_EQ(c->current_slot, 1);
  EXPECT_EQ(c->views[1].view, v2);
  EXPECT_TRUE(IsWindowVisible(v2));
  EXPECT_FALSE(IsWindow(v1));  // sent WM_CLOSE
  // The last one removed: the previous one is shown.
  EXPECT_EQ(send(sheets, WM_MDI_DELETE_VIEW, MDI_DELETE_KEEP_WINDOW, reinterpret_cast<LPARAM>(v2)), 0);
  EXPECT_TRUE(IsWindow(v2));  // kept
  EXPECT_EQ(c->current_slot, 0);
  EXPECT_TRUE(IsWindowVisible(v0));
  // A view below the current one removed: the current slot moves down.
  mdi_add_view_s record{32, VIEW_CLASS, 0, 0, 0};
  send(sheets, WM_MDI_ADD_VIEW, 1, reinterpret_cast<LPARAM>(&record));
  EXPECT_EQ(c->current_slot, 1);
  EXPECT_EQ(send(sheets, WM_MDI_DELETE_VIEW, 0), 0);
  // The same view stays current; only its slot number drops from 1 to 0.
  EXPECT_EQ(c->current_slot, 0);
  // The only one removed: none is current.
  EXPECT_EQ(send(sheets, WM_MDI_DELETE_VIEW, 0), 0);
  // An empty container has no current view, which is written as -1.
  EXPECT_EQ(c->current_slot, -1);
  // v0 was already removed, so the search for its window fails.
  EXPECT_EQ(send(sheets, WM_MDI_DELETE_VIEW, 0, reinterpret_cast<LPARAM>(v0)), ERROR_EOD);
}

TEST_F(MdiContainerTest, ScrollBarsReachTheirOwnView) {
  HWND window = document(2);
  mdi_container* c = container_of(window);
  answers()[{c->views[1].view, WM_VSCROLL}] = 0;
  // Drops the messages of creation, so only the two scroll messages count.
  seen().clear();
  // The handle of the bar in lParam decides which view gets the message, not which view is
  // current.
  send(window, WM_VSCROLL, 3, reinterpret_cast<LPARAM>(c->views[1].vscroll));
  send(window, WM_HSCROLL, 4, reinterpret_cast<LPARAM>(c->views[0].hscroll));
  auto got = [&](HWND view, UINT message, WPARAM wparam) {
    for (const seen_s& s : seen_by(view))
      if (s.message == message && s.wparam == wparam) return true;
    return false;
  };
  EXPECT_TRUE(got(c->views[1].view, WM_VSCROLL, 3));
  EXPECT_TRUE(got(c->views[0].view, WM_HSCROLL, 4));
  // A bar of no slot.
  wm_packet_s stray{window, WM_HSCROLL, 0, reinterpret_cast<LPARAM>(window), nullptr, 0, 0, 0};
  // Called directly, with the container window in place of a bar, to see the method's own return
  // value.
  EXPECT_EQ(c->wm_hscroll(&stray), ERROR_EOD);
}

// ---- The close protocol ----

class MdiCloseTest : public MdiContainerTest {
 protected:
  // The protocol's messages as (window, message, wParam) in order.
  std::vector<std::string> protocol(HWND container, HWND v0, HWND v1) {
    std::vector<std::string> out;
    for (const seen_s& s : seen()) {
      // Windows other than the two views and the frame get an empty name and are left out below.
      std::string who = s.window == v0 ? "v0" : s.window == v1 ? "v1" : s.window == frame_window ? "frame" : "";
      if (who.empty() || s.message == WM_COMMAND) continue;
      // WM_CLOSE is kept only for the frame, since the closing of the views themselves is not part
      // of the question and answer sequence.
      if (s.message == WM_CLOSE && who != "frame") continue;
      // A close query with a nonzero wParam is the forced kind and gets an "f" after its number,
      // so it cannot pass for a plain query.
      out.push_back(who + ":" + std::to_string(s.message) + (s.message == WM_VIEW_QUERY_CLOSE && s.wparam ? "f" : ""));
    }
    (void)container;
    return out;
  }
};

TEST_F(MdiCloseTest, TheProtocolRunsInOrderAndTheSaveAnswerCancels) {
  HWND window = document(2);
  mdi_container* c = container_of(window);
  HWND v0 = c->views[0].view, v1 = c->views[1].view;
  // Only the second view reports unsaved changes, yet both views have to be asked.
  answers()[{v1, WM_VIEW_QUERY_CLOSE}] = 1;  // unsaved
  SetWindowTextA(window, "report.txt");
  save_answer() = 5;  // the save fails
  seen().clear();
  // The failed save turns the whole query into 0, and the views never get the closing notice 2407.
  EXPECT_EQ(send(window, WM_MDI_CLOSE_QUERY), 0);
  // Every view passes the first round before any is asked in the second, and the frame is asked to
  // save only after both rounds.
  EXPECT_EQ(protocol(window, v0, v1),
            (std::vector<std::string>{"v0:2404", "v1:2404", "v0:2406", "v1:2406", "frame:2360"}));
  // One question for the window, whatever the number of its views.
  ASSERT_EQ(box_texts().size(), 1u);
  EXPECT_NE(box_texts()[0].find("\"report.txt\""), std::string::npos);
  EXPECT_NE(box_texts()[0].find("before closing window?"), std::string::npos);
  // The save works now: the closing notice follows.
  save_answer() = 0;
  seen().clear();
  // With the save working the sequence is the same up to the frame and then ends with 2407 to each
  // view.
  EXPECT_EQ(send(window, WM_MDI_CLOSE_QUERY), 1);
  EXPECT_EQ(protocol(window, v0, v1), (std::vector<std::string>{"v0:2404", "v1:2404", "v0:2406", "v1:2406",
                                                                "frame:2360", "v0:2407", "v1:2407"}));
  EXPECT_TRUE(IsWindow(window));  // the query alone closes nothing
}

TEST_F(MdiCloseTest, AnswersOfTheQuestionAndOfThePreClose) {
  struct row {
    const char* what;
    // A nonzero reply means the view refuses. That ends the query before any question is put, so
    // the box count for that row is 0.
    LRESULT pre_close;
    int box;
    // Text of the calling function's parameters. A true ForceClose value skips the question about
    // unsaved changes; "no" leaves it in place.
    const char* parameters;
    LRESULT expected;
    size_t boxes;
  } rows[] = {
      {"a view refuses", 1, mb::IDYES, nullptr, 0, 0},
      {"Cancel", 0, mb::IDCANCEL, nullptr, 0, 1},
      {"No goes on", 0, mb::IDNO, nullptr, 1, 1},
      {"ForceClose true skips the question", 0, mb::IDCANCEL, "Mode: 2; ForceClose: true", 1, 0},
      {"ForceClose false asks", 0, mb::IDCANCEL, "ForceClose: no", 0, 1},
  };
  for (const row& r : rows) {
    HWND window = document(1);
    HWND v0 = container_of(window)->views[0].view;
    answers()[{v0, WM_VIEW_PRE_CLOSE}] = r.pre_close;
    // The view is unsaved in every row, so a missing question is due to the row's other values.
    answers()[{v0, WM_VIEW_QUERY_CLOSE}] = 1;
    box_answers() = {r.box};
    box_texts().clear();
    std::string parameters = r.parameters ? r.parameters : "";
    // The app record points into the local string, which must live through the call. The pointer
    // is cleared at the end of the round, before that string is gone.
    support::app()->c_function_params = r.parameters ? parameters.data() : nullptr;
    EXPECT_EQ(send(window, WM_MDI_CLOSE_QUERY), r.expected) << r.what;
    EXPECT_EQ(box_texts().size(), r.boxes) << r.what;
    support::app()->c_function_params = nullptr;
  }
}

TEST_F(MdiCloseTest, TheProjectContainerAsksAboutTheProjectUnlessTheFlagSaysNo) {
  // Bit 24 of the app flags turns off the question about the project.
  for (uint64_t flag : {uint64_t{0}, uint64_t{1} << 24}) {
    HWND window = document(1);
    mdi_container* c = container_of(window);
    HWND v0 = c->views[0].view;
    // Needed because the container passes private messages on to its active view; without one the
    // project query would reach no view.
    send(window, WM_MDI_SET_ACTIVE_VIEW, 0, reinterpret_cast<LPARAM>(v0));
    support::app()->hwProjectTab = window;
    support::app()->flags = flag;
    SetWindowTextA(window, "My Project");
    box_answers() = {mb::IDCANCEL};
    box_texts().clear();
    // The view has unsaved changes, but ForceClose skips its own question;
    // the container's query about the project reaches it as the active view.
    answers()[{v0, WM_VIEW_QUERY_CLOSE}] = 1;
    std::string params = "ForceClose: 1";
    support::app()->c_function_params = params.data();
    // Without the flag the question is put and Cancel gives 0. With it no question appears and the
    // query succeeds.
    EXPECT_EQ(send(window, WM_MDI_CLOSE_QUERY), flag ? 1 : 0);
    EXPECT_EQ(box_texts().size(), flag ? 0u : 1u);
    if (!flag) {
      EXPECT_NE(box_texts()[0].find("My Project"), std::string::npos);
    }
    support::app()->c_function_params = nullptr;
    support::app()->hwProjectTab = nullptr;
  }
}

TEST_F(MdiCloseTest, AForcedCloseMarksEveryViewThenCloses) {
  HWND window = document(3, FW_VIEWS_ONE_AT_A_TIME);
  mdi_container* c = container_of(window);
  // Copied before the close, since the container and its slots no longer exist afterwards.
  HWND views[3] = {c->views[0].view, c->views[1].view, c->views[2].view};
  seen().clear();
  EXPECT_EQ(send(window, WM_MDI_CLOSE_FORCE), 0);
  for (HWND v : views) {
    bool marked = false;
    // wParam 1 marks the view as being closed by force, so it must not hold the close up over
    // unsaved changes.
    for (const seen_s& s : seen_by(v)) marked |= s.message == WM_VIEW_QUERY_CLOSE && s.wparam == 1 && s.lparam == 0;
    EXPECT_TRUE(marked);
  }
  EXPECT_FALSE(IsWindow(window));
  // The frame heard of the end, and the manager forgot the window.
  bool closing = false;
  // The window is gone by now, so its handle is used only as a value to compare.
  for (const seen_s& s : seen_by(frame_window))
    closing |= s.message == WM_MDI_CONTAINER_CLOSING && s.lparam == reinterpret_cast<LPARAM>(window);
  EXPECT_TRUE(closing);
  // A search for the closed window must fail, or the manager would later send messages to a dead
  // handle.
  EXPECT_EQ(frame::get_mdi_class()->find_entry(window), ERROR_EOD);
}

TEST_F(MdiCloseTest, QueryCloseAllAsksEveryDocumentAndForcesOnlyWhenAsked) {
  HWND a = document(1), b = document(1);
  // The pure query runs first because the second round destroys both documents.
  for (int query_only : {1, 0}) {
    seen().clear();
    EXPECT_EQ(frame::get_mdi_class()->query_close_all(query_only), 0);
    int forced = 0;
    for (const seen_s& s : seen()) forced += s.message == WM_VIEW_QUERY_CLOSE && s.wparam == 1;
    // Two documents with one view each give two forced marks, and only when closing was asked for.
    EXPECT_EQ(forced, query_only ? 0 : 2);
    EXPECT_EQ(IsWindow(a) != 0, query_only == 1);
    EXPECT_EQ(IsWindow(b) != 0, query_only == 1);
  }
}

TEST_F(MdiCloseTest, ARefusalEndsQueryCloseAllBeforeAnythingIsForced) {
  HWND a = document(1), b = document(1);
  // The second document refuses, so the first has already agreed when the refusal comes.
  answers()[{container_of(b)->views[0].view, WM_VIEW_PRE_CLOSE}] = 1;
  EXPECT_EQ(frame::get_mdi_class()->query_close_all(0), ERROR_CANCEL);
  // Document a is still open although it agreed: all the documents are asked before the first is
  // closed.
  EXPECT_TRUE(IsWindow(a) && IsWindow(b));
  // One entry at a time; indexes outside the table are refused.
  mdi_mca* manager = frame::get_mdi_class();
  EXPECT_EQ(manager->query_close(manager->find_entry(b)), ERROR_CANCEL);
  EXPECT_EQ(manager->query_close(manager->find_entry(a)), 0);
  // The two indexes lie just outside the valid range, one on each side. Both return
  // ERROR_CONDITION and raise an internal error box.
  for (int bad : {-1, manager->entry_count()}) {
    uint64_t boxes = platform::ui_box_count();
    EXPECT_EQ(manager->query_close(bad), ERROR_CONDITION);
    EXPECT_GT(platform::ui_box_count(), boxes);
  }
}

TEST_F(MdiCloseTest, AnUnsavedProjectIsAskedAboutByNameOrAsProject) {
  // A plain window that is not in the manager's table; it is asked only because the app record
  // names it as the project tab.
  HWND project = CreateWindowExA(0, VIEW_CLASS, "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  support::app()->hwProjectTab = project;
  answers()[{project, WM_VIEW_QUERY_CLOSE}] = 1;
  for (const char* name : {"", "Filings"}) {
    SetWindowTextA(project, name);
    box_answers() = {mb::IDCANCEL};
    box_texts().clear();
    EXPECT_EQ(frame::get_mdi_class()->query_close_all(1), ERROR_CANCEL);
    ASSERT_EQ(box_texts().size(), 1u);
    // The window text names the project in the question, and an empty text is replaced by
    // "Project".
    EXPECT_NE(box_texts()[0].find(std::string("\"") + (name[0] ? name : "Project") + "\""), std::string::npos);
  }
  box_answers() = {mb::IDYES};
  save_answer() = 1;
  // Yes alone is not enough: a nonzero answer from the save counts as a cancel, so unsaved work is
  // not lost.
  EXPECT_EQ(frame::get_mdi_class()->query_close_all(1), ERROR_CANCEL);
  save_answer() = 0;
  box_answers() = {mb::IDYES};
  EXPECT_EQ(frame::get_mdi_class()->query_close_all(1), 0);
  // The record lets go of the handle before the window is destroyed.
  support::app()->hwProjectTab = nullptr;
  DestroyWindow(project);
}

}  // namespace
