// The bar chart checked by the axes it chooses, the pixels of its frames,
// ticks and bars, and the label texts it draws (recorded at the one place
// every text goes through).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameWork/Graphics/chart/graph.h"
#include "FrameWork/Graphics/image/image.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/gdi_object.h"
#include "Platform/win/gdi.h"
#include "Platform/win/tests/memory_canvas.h"

using namespace win;
using canvas = win::testing::memory_canvas;

namespace {

constexpr COLORREF kBlack = 0, kWhite = 0xFFFFFF;

struct drawn_text {
  int x, y;
  std::string text;
};

class recording_chart : public bchart {
 public:
  std::vector<drawn_text> texts;
  std::vector<std::string> words() const {
    std::vector<std::string> out;
    for (const drawn_text& t : texts) out.push_back(t.text);
    return out;
  }

 protected:
  int text_out(gdi_object* gdi, int x, int y, const char* text, RECT* clip) override {
    texts.push_back(drawn_text{x, y, text});
    return bchart::text_out(gdi, x, y, text, clip);
  }
};

int draw(recording_chart& chart, canvas& c) { return chart.drawto(c.dc, RECT{0, 0, c.width, c.height}); }

TEST(BarChart, WithoutPointsOnlyTheBackgroundIsDrawn) {
  recording_chart chart;
  chart.back_color1 = RGB(10, 20, 30);
  canvas c(540, 300);
  EXPECT_EQ(draw(chart, c), 0);
  EXPECT_EQ(c.count(RGB(10, 20, 30)), 540 * 300);
  EXPECT_TRUE(chart.texts.empty());
  // A gradient background runs across or down.
  chart.back_color2 = RGB(210, 220, 230);
  chart.options |= GRAPH_GRADIENT_H;
  draw(chart, c);
  EXPECT_EQ(c.at(0, 150), RGB(10, 20, 30));
  EXPECT_NE(c.at(539, 150), RGB(10, 20, 30));
  EXPECT_EQ(c.at(0, 0), c.at(0, 299));
}

TEST(BarChart, TheAxesAreChosenFromTheData) {
  const struct {
    std::vector<float> values;
    float step, min, max;
  } cases[] = {
      {{5, 5, 5}, 0.1f, 4, 6},            // one value: a span of 1
      {{3, 40, 87}, 1, 0, 100},           // a span of 84
      {{-20, 50}, 1, -30, 60},
      {{0.2f, 0.45f}, 0.01f, 0.1f, 0.6f},  // a span below 1
      {{120, 4500}, 100, 0, 6000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.values.back());
    recording_chart chart;
    for (size_t i = 0; i < c.values.size(); ++i) chart.add_point(float(i + 1), c.values[i], nullptr, nullptr, 0, 0);
    canvas picture(540, 300);
    ASSERT_EQ(draw(chart, picture), 0);
    EXPECT_FLOAT_EQ(chart.y_step, c.step);
    EXPECT_NEAR(chart.y_min, c.min, 1e-4);
    EXPECT_NEAR(chart.y_max, c.max, 1e-4);
  }
}

TEST(BarChart, ValuesThreeToEightySevenGiveLabelsEveryTenUpToTheTopOfThePlot) {
  recording_chart chart;
  chart.options |= GRAPH_POINT_LABELS;  // no x numbers: the y labels alone are recorded
  float values[] = {3, 20, 45, 87};
  for (int i = 0; i < 4; ++i) chart.add_point(float(i + 1), values[i], nullptr, nullptr, 0xFF, 0xFF);
  canvas c(540, 300);
  ASSERT_EQ(draw(chart, c), 0);
  std::vector<std::string> expected{"0", "10", "20", "30", "40", "50", "60", "70", "80", "90", "100", "110"};
  EXPECT_EQ(chart.words(), expected);
  // Two pixels a step: the label of 110 stands 220 pixels above the plot's
  // bottom (300 - 30 = 270 ... ), with its tick at the left edge.
  const int bottom = 300 - 30, left = 30;
  ASSERT_EQ(chart.texts.size(), expected.size());
  const int half = bottom - chart.texts[0].y;
  EXPECT_EQ(chart.texts[11].y, bottom - 220 - half);
  EXPECT_EQ(c.at(left - 3, bottom - 220), kBlack);   // the tick
  EXPECT_EQ(c.at(left - 3, bottom - 221), kWhite);
  EXPECT_EQ(c.at(0, 0), kBlack);                     // the frame of the picture
  EXPECT_EQ(c.at(539, 299), kBlack);
  EXPECT_EQ(c.at(left, 10), kBlack);                 // the plot frame
  EXPECT_EQ(c.at(530, bottom), kBlack);
}

TEST(BarChart, ANegativeBarHangsFromTheZeroLineOpenAtTheTop) {
  recording_chart chart;
  chart.add_point(1, 50, nullptr, nullptr, RGB(255, 0, 0), RGB(0, 0, 255));
  chart.add_point(2, -20, nullptr, nullptr, RGB(255, 0, 0), RGB(0, 0, 255));
  canvas c(540, 300);
  ASSERT_EQ(draw(chart, c), 0);
  // y from -30 to 60 in steps of 1: 260 / 90 = 2 pixels a step; zero lies
  // 30 steps up from the bottom.
  const int bottom = 270, zero = bottom - 60;
  EXPECT_EQ(c.at(100, zero), kBlack);  // the zero line across the plot
  // Find the bars' columns by their colours below and above the zero line.
  int up_x = -1, down_x = -1;
  for (int x = 31; x < 530; ++x) {
    if (up_x < 0 && c.at(x, zero - 10) != kWhite && c.at(x, zero - 10) != kBlack) up_x = x;
    if (down_x < 0 && c.at(x, zero + 10) != kWhite && c.at(x, zero + 10) != kBlack) down_x = x;
  }
  ASSERT_GT(up_x, 0);
  ASSERT_GT(down_x, up_x);
  // The upward bar ends 100 pixels above zero with its top edge drawn; the
  // downward one 40 pixels below it with its bottom edge drawn.
  EXPECT_EQ(c.at(up_x + 1, zero - 100), kBlack);
  EXPECT_EQ(c.at(up_x + 1, zero - 101), kWhite);
  EXPECT_EQ(c.at(down_x + 1, zero + 40), kBlack);
  EXPECT_EQ(c.at(down_x + 1, zero + 41), kWhite);
  EXPECT_NE(c.at(down_x + 1, zero + 1), kBlack);  // filled right below the zero line, no edge there
  EXPECT_NE(c.at(down_x + 1, zero + 1), kWhite);
  EXPECT_EQ(c.at(down_x + 1, zero - 1), kWhite);  // nothing above it
  EXPECT_EQ(c.at(up_x + 1, zero + 1), kWhite);
}

TEST(BarChart, AManualAxisLabelsEveryTenthStep) {
  recording_chart chart;
  chart.options |= GRAPH_POINT_LABELS;
  chart.add_point(1, 40, "first", nullptr, 0, 0);
  chart.set_y_axis(0, 100, 0);
  EXPECT_NE(chart.options & GRAPH_AUTO_Y, 0);
  chart.set_y_axis(0, 100, 5);
  EXPECT_EQ(chart.options & GRAPH_AUTO_Y, 0);
  canvas c(540, 300);
  ASSERT_EQ(draw(chart, c), 0);
  std::vector<std::string> expected{"0", "50", "100", "first"};
  EXPECT_EQ(chart.words(), expected);
  EXPECT_FLOAT_EQ(chart.y_step, 5);
}

TEST(BarChart, LabelsGoUnderAndValuesAboveTheBars) {
  recording_chart chart;
  chart.options |= GRAPH_POINT_LABELS | GRAPH_VALUE_LABELS;
  chart.add_point(1, 10, "Q1", "10 %", 0, 0);
  chart.add_point(2, 20, nullptr, "20 %", 0, 0);
  chart.add_point(3, 30, "Q3", nullptr, 0, 0);
  canvas c(540, 300);
  ASSERT_EQ(draw(chart, c), 0);
  std::vector<std::string> words = chart.words();
  std::vector<std::string> bars(words.end() - 4, words.end());
  std::vector<std::string> expected{"10 %", "Q1", "20 %", "Q3"};
  EXPECT_EQ(bars, expected);
  // A value above its bar, a label under the plot.
  const drawn_text& value = chart.texts[chart.texts.size() - 4];
  const drawn_text& label = chart.texts[chart.texts.size() - 3];
  EXPECT_EQ(value.x, label.x);
  EXPECT_LT(value.y, label.y);
  EXPECT_GT(label.y, 270);
}

TEST(BarChart, ClearKeepsOrRestoresTheAxes) {
  recording_chart chart;
  chart.add_point(1, 40, "x", nullptr, 0, 0);
  const int label = chart.point_data[0].label;
  EXPECT_GT(label, 0);
  chart.set_y_axis(0, 100, 5);
  chart.options |= GRAPH_Y_GRID;
  chart.width = 100;
  chart.margin_left = 3;
  EXPECT_EQ(chart.clear(0), 0);
  EXPECT_EQ(chart.point_count, 0);
  EXPECT_EQ(chart.width, 540);
  EXPECT_EQ(chart.margin_left, 10);
  EXPECT_FLOAT_EQ(chart.y_step, 5);
  EXPECT_EQ(chart.options & (GRAPH_AUTO_Y | GRAPH_Y_GRID), GRAPH_Y_GRID);
  EXPECT_STREQ(chart.labels.get_string_pointer(label), "x");  // the labels stay
  EXPECT_EQ(chart.clear(1), 0);
  EXPECT_FLOAT_EQ(chart.y_step, 0);
  EXPECT_EQ(chart.options, GRAPH_AUTO_X | GRAPH_AUTO_Y);
  // Points added after a clear start a new list.
  grp_point_s two[2] = {{1, 1, 0, 0, 0, 0}, {2, 2, 0, 0, 0, 0}};
  EXPECT_EQ(chart.add_points(two, 2), 0);
  EXPECT_EQ(chart.point_count, 2);
  EXPECT_FLOAT_EQ(chart.point_data[1].y, 2);
}

TEST(BarChart, ManyPointsGrowTheListAndGridsStayInsideThePlot) {
  recording_chart chart;
  chart.options |= GRAPH_X_GRID | GRAPH_Y_GRID;
  for (int i = 0; i < 300; ++i) chart.add_point(float(i), float((i * 37) % 101), nullptr, nullptr, 0xFF00, 0xFF);
  EXPECT_EQ(chart.point_count, 300);
  canvas c(540, 300);
  ASSERT_EQ(draw(chart, c), 0);
  EXPECT_EQ(c.at(5, 5), kWhite);  // nothing drawn in the margin but the frame
}

TEST(BarChart, ExportingGivesAPictureOfTheChartsSize) {
  recording_chart chart;
  chart.add_point(1, 10, nullptr, nullptr, RGB(255, 0, 0), RGB(255, 0, 0));
  image picture;
  ASSERT_EQ(chart.export_image(&picture), 0);
  EXPECT_EQ(picture.width, 540);
  EXPECT_EQ(picture.height, 300);
  chart.width = 0;
  EXPECT_EQ(chart.export_image(&picture), ERROR_RANGE);
}

}  // namespace
