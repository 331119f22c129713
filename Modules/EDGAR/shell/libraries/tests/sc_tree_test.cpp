// The series and class library's tree on an offscreen page: its order and
// tags, the reader's filter by the submission's CIKs, the tri-state check
// boxes, the search by part of a field, and the manager's tree following
// an import.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "FrameWork/Support/core/mb.h"
#include "Modules/EDGAR/shell/libraries/sc_library.h"
#include "Modules/EDGAR/shell/libraries/sc_tree.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

const char SCT_LIBRARY[] =
    "Trust Name,Trust CIK,Series ID,Series Name,Class ID,Class Name,Ticker\r\n"
    "Alpha Trust,11,S000000001,Alpha Income,C000000001,Investor,AIIX\r\n"
    "Alpha Trust,11,S000000001,Alpha Income,C000000002,Institutional,AIJX\r\n"
    "Alpha Trust,11,S000000002,Alpha Growth,C000000003,Retail,AGRX\r\n"
    "Beta Trust,22,S000000003,Beta Bond,C000000004,Only,BBOX\r\n"
    "Gamma Trust,33,,,,,\r\n";

class ScTree : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "sc_tree_page";
    RegisterClassExA(&wc);
    page = CreateWindowExA(0, "sc_tree_page", "", WS_POPUP | WS_VISIBLE, 0, 0, 300, 300, nullptr, nullptr, nullptr, nullptr);
    tree = CreateWindowExA(0, WC_TREEVIEW, "", WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_DISABLEDRAGDROP, 0, 0, 280,
                           280, page, reinterpret_cast<HMENU>(static_cast<intptr_t>(301)), nullptr, nullptr);
    ASSERT_NE(tree, nullptr);
    lib.silent = 1;
    ASSERT_EQ(lib.import_csv(SCT_LIBRARY, nullptr, 0, 1), 0);
  }
  void TearDown() override { DestroyWindow(page); }
  HTREEITEM next(UINT relation, HTREEITEM item = nullptr) {
    return reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(item)));
  }
  std::string text(HTREEITEM item) {
    char buffer[256] = {};
    TVITEMA info{};
    info.mask = TVIF_TEXT;
    info.hItem = item;
    info.pszText = buffer;
    info.cchTextMax = sizeof buffer;
    SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&info));
    return buffer;
  }
  // The whole tree, depth first: the text, the tag's kind letter and index,
  // the box; children indented.
  std::string outline(HTREEITEM from = nullptr, int depth = 0) {
    std::string out;
    for (HTREEITEM item = from ? from : next(TVGN_ROOT); item; item = next(TVGN_NEXT, item)) {
      const uint32_t tag = sc_tree::tag_of(tree, item);
      const char kind = (tag & sc_tree::KIND_MASK) == sc_tree::KIND_CLASS ? 'C' : (tag & sc_tree::KIND_SERIES) ? 'S' : 'T';
      out += std::string(static_cast<size_t>(depth) * 2, ' ') + text(item) + " " + kind +
             std::to_string(tag & sc_tree::INDEX_MASK) + " " + std::to_string(sc_tree::box_of(tree, item)) + "\n";
      if (HTREEITEM child = next(TVGN_CHILD, item)) out += outline(child, depth + 1);
    }
    return out;
  }
  HTREEITEM find(const char* wanted, HTREEITEM from = nullptr) {
    for (HTREEITEM item = from ? from : next(TVGN_ROOT); item; item = next(TVGN_NEXT, item)) {
      if (text(item) == wanted) return item;
      if (HTREEITEM child = next(TVGN_CHILD, item))
        if (HTREEITEM inner = find(wanted, child)) return inner;
    }
    return nullptr;
  }
  HWND page = nullptr;
  HWND tree = nullptr;
  sc_library lib;
};

}  // namespace

TEST_F(ScTree, TrustsSeriesAndClassesInTableOrderWithTheirTags) {
  sc_tree::fill(tree, lib, {}, sc_tree::BOX_UNCHECKED);
  EXPECT_EQ(outline(),
            "Alpha Trust T0 1\n"
            "  Alpha Income S0 1\n"
            "    Investor C0 1\n"
            "    Institutional C1 1\n"
            "  Alpha Growth S1 1\n"
            "    Retail C2 1\n"
            "Beta Trust T1 1\n"
            "  Beta Bond S2 1\n"
            "    Only C3 1\n"
            "Gamma Trust T2 1\n");
  // Deleted entries stay out.
  lib.series[1].deleted = 1;
  lib.trusts[2].deleted = 1;
  sc_tree::fill(tree, lib, {}, sc_tree::BOX_NONE);
  EXPECT_EQ(outline(),
            "Alpha Trust T0 0\n"
            "  Alpha Income S0 0\n"
            "    Investor C0 0\n"
            "    Institutional C1 0\n"
            "Beta Trust T1 0\n"
            "  Beta Bond S2 0\n"
            "    Only C3 0\n");
}

TEST_F(ScTree, TheReaderFilterKeepsTrustsByTheSubmissionsCiks) {
  lib.trusts[2].cik[0] = 0;  // a trust without a CIK is kept only without a filter
  const struct {
    int choice;
    const char* roots;
  } cases[] = {{0, "Alpha Trust|Beta Trust|Gamma Trust|"}, {1, "Alpha Trust|Beta Trust|"}, {2, "Alpha Trust|"},
               {3, "Beta Trust|"}, {4, "Beta Trust|"}, {5, ""}};
  for (const auto& c : cases) {
    sc_tree::filter_s filter;
    filter.choice = c.choice;
    filter.filer = "0000000011";
    filter.subject = "0000000022";
    filter.co_registrants = {"0000000022", "0000000044", ""};
    sc_tree::fill(tree, lib, filter, sc_tree::BOX_UNCHECKED);
    std::string roots;
    for (HTREEITEM item = next(TVGN_ROOT); item; item = next(TVGN_NEXT, item)) roots += text(item) + "|";
    EXPECT_EQ(roots, c.roots) << c.choice;
  }
}

TEST_F(ScTree, CheckBoxesCarryDownAndSettleUpwards) {
  sc_tree::fill(tree, lib, {}, sc_tree::BOX_UNCHECKED);
  auto boxes = [&](std::initializer_list<const char*> names) {
    std::string out;
    for (const char* n : names) out += std::to_string(sc_tree::box_of(tree, find(n)));
    return out;
  };
  // Ticking a series ticks its classes; its trust, with another series
  // unticked, is mixed.
  sc_tree::toggle_box(tree, find("Alpha Income"));
  EXPECT_EQ(boxes({"Alpha Trust", "Alpha Income", "Investor", "Institutional", "Alpha Growth", "Retail"}), "322211");
  // The last class of the other series ticked: that series and the trust
  // are checked.
  sc_tree::toggle_box(tree, find("Retail"));
  EXPECT_EQ(boxes({"Alpha Trust", "Alpha Income", "Alpha Growth", "Retail"}), "2222");
  // One class unticked: its series and the trust are mixed.
  sc_tree::toggle_box(tree, find("Investor"));
  EXPECT_EQ(boxes({"Alpha Trust", "Alpha Income", "Investor", "Institutional"}), "3312");
  // The last ticked class of the series unticked: the series is unticked,
  // the trust still mixed by the other series.
  sc_tree::toggle_box(tree, find("Institutional"));
  EXPECT_EQ(boxes({"Alpha Trust", "Alpha Income", "Alpha Growth"}), "312");
  // A mixed trust clicked is unticked with everything under it.
  sc_tree::toggle_box(tree, find("Alpha Trust"));
  EXPECT_EQ(boxes({"Alpha Trust", "Alpha Income", "Investor", "Alpha Growth", "Retail"}), "11111");
  // A single-class series: ticking the class checks series and trust.
  sc_tree::toggle_box(tree, find("Only"));
  EXPECT_EQ(boxes({"Beta Trust", "Beta Bond", "Only"}), "222");
  // An item without a box stays as it is.
  sc_tree::set_box(tree, find("Gamma Trust"), sc_tree::BOX_NONE);
  sc_tree::toggle_box(tree, find("Gamma Trust"));
  EXPECT_EQ(boxes({"Gamma Trust"}), "0");
}

TEST_F(ScTree, TheSearchFindsPartOfAFieldIgnoringCaseAndSelectsIt) {
  sc_tree::fill(tree, lib, {}, sc_tree::BOX_NONE);
  const struct {
    const char* text;
    const char* found;  // null: nothing
  } cases[] = {{"agr", "Retail"},              // part of a ticker
               {"BETA t", "Beta Trust"},       // part of a trust name
               {"0000000033", "Gamma Trust"},  // a trust's CIK
               {"S000000002", "Alpha Growth"}, // a series ID
               {"alpha", "Alpha Trust"},       // the first match, depth first
               {"nowhere", nullptr}};
  for (const auto& c : cases) {
    HTREEITEM before = next(TVGN_CARET);
    HTREEITEM found = sc_tree::locate(tree, lib, c.text);
    if (c.found == nullptr) {
      EXPECT_EQ(found, nullptr);
      EXPECT_EQ(next(TVGN_CARET), before);
      continue;
    }
    ASSERT_NE(found, nullptr) << c.text;
    EXPECT_EQ(text(found), c.found);
    EXPECT_EQ(next(TVGN_CARET), found);
  }
}

TEST_F(ScTree, TheManagersTreeFollowsAnImport) {
  sc_tree::fill(tree, lib, {}, sc_tree::BOX_NONE);
  sc_tree::import_follower follower(tree, lib);
  // A new class of an existing series, a new series of an existing trust,
  // and a new trust with its series and class.
  ASSERT_EQ(lib.import_csv("Trust Name,Trust CIK,Series ID,Series Name,Class ID,Class Name\r\n"
                           "Beta Trust,22,S000000003,Beta Bond,C000000005,Second\r\n"
                           "Beta Trust,22,S000000009,Beta Cash,C000000006,Cash\r\n"
                           "Delta Trust,44,S000000010,Delta Fund,C000000007,Delta A\r\n",
                           &follower, 0, 1),
            0);
  const std::string followed = outline();
  sc_tree::fill(tree, lib, {}, sc_tree::BOX_NONE);
  EXPECT_EQ(followed, outline());
  EXPECT_NE(followed.find("    Second C4 0\n"), std::string::npos) << followed;
  EXPECT_NE(followed.find("Delta Trust T3 0\n  Delta Fund S4 0\n    Delta A C6 0\n"), std::string::npos) << followed;
}
