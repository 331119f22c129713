// PDF to print image: the page interpreter's records read back as text
// objects and rule objects of a page_image, which snaps them to a grid of
// character cells and writes each page as fixed-pitch text lines.
#pragma once
#include <cstdint>
#include <vector>

#include "FrameWork/Support/core/mem_object.h"
#include "FrameWork/Translate/conversion/conversion_options.h"
#include "FrameWork/Translate/conversion/page_image.h"
#include "FrameWork/Translate/pdf/pdf_to_pdf_image.h"

// Characters one text entry may give a text object.
constexpr int PPI_MAX_TEXT = 1048573;

class pdf_to_print_image : public pdf_to_pdf_image {
 public:
  pdf_to_print_image();
  ~pdf_to_print_image() override;

  int stream_to_image(const char* title) override;
  int pdf_page_image_to_image(int page) override;
  int log_error(int id, ...) override;

  // The stored defaults of the option set.
  static void set_default_options(ppi_options_s* options);

  // The vertical factor and its rounding addend of a vertical scaling.
  static double vertical_factor(int scaling);
  static double vertical_addend(int scaling);
  // Columns of a page box `width_units` layout units wide.
  static int page_columns(int width_units);
  // The leader passes over a text and its attributes (both the same
  // length): a trailing leader cut short, dots of inner leaders thinned.
  // Returns the new length.
  static int reduce_leaders(std::vector<char16_t>* text, std::vector<uint32_t>* attributes, int reduce);

  ::page_image image;
  ppi_options_s options{};

  // One text run made ready for the grid, with where it stands on the page
  // (points) to join it with its neighbours on the baseline, and where each
  // of its characters stands (pen position to ink end; empty when the run's
  // glyphs do not answer one to one to its characters).
  struct text_piece {
    std::vector<char16_t> text;
    std::vector<uint32_t> attributes;
    std::vector<double> char_left, char_right;
    int32_t x = 0, y = 0, width = 0, height = 0;
    double left = 0, right = 0, baseline = 0, em = 0;
  };

  // Accents drawn as glyphs of their own over or under a letter of the same
  // line (before it or after it) become the precomposed letter: the pieces
  // are those of one line, sorted from the left; pieces left empty go.
  // `k` is the layout units per point, for moving a piece that loses its
  // first character.
  static void compose_accents(std::vector<text_piece*>* line, double k);

 private:
  int read_text_run(int index, int32_t height_units, double k, double x0, std::vector<text_piece>* pieces);
  int add_text_lines(std::vector<text_piece>* pieces, int columns);
  int add_text_piece(text_piece* piece);
  int add_rule_entry(int index, int32_t height_units, double k, double x0);
  mem_object fonts;
  int pages_done = 0;
};
