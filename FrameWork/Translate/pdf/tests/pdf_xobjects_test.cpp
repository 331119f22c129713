// XObjects and shadings: images of each colour space, stencils, soft masks,
// Separation samples through their tint transform, data too short for its
// size, undecodable data, images without data; forms with their matrix,
// bounding box and resources, forms that paint themselves; Do's and sh's
// codes for broken resources; the shading record.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Translate/pdf/tests/pdf_font_support.h"

namespace {

// A page that paints image /I (object 5) at 100 by 100.
struct image_run : document_run {
  explicit image_run(const std::vector<std::string>& objects, int skip = 0)
      : document_run("q 100 0 0 100 0 0 cm /I Do Q", "<< /XObject << /I 5 0 R >> >>", objects) {
    (void)skip;
  }
  // Returns a pointer into the page's own entries, or nullptr when no entry has the kind, so tests
  // assert the result before they dereference it.
  const pdf_pi_entry_s* first(uint8_t kind) {
    for (int n = 0; n < page().entry_count(); n++)
      if (page().entry(n)->kind == kind) return page().entry(n);
    return nullptr;
  }
  // An entry holds only an offset and a length into the byte buffer shared by the whole page.
  // Building the string with that length keeps zero bytes, so two bitmaps can be compared in full.
  std::string data_of(const pdf_pi_entry_s* e) { return std::string(page().data() + e->data_offset, size_t(e->data_length)); }
};

// Data with zero bytes must come as a std::string built with an explicit length, because
// converting a plain literal stops at its first zero.
std::string image(const std::string& inside, const std::string& data) {
  return stream_object("/Type /XObject /Subtype /Image " + inside, data);
}

TEST(PdfImages, EntriesOfEachKind) {
  // One image object, with the kind and the exact flags its single page entry must have.
  struct row {
    std::string image;
    uint8_t kind;
    uint8_t flags;
  };
  // Two RGB pixels, red then green. The 4 by 4 RGB row below reuses these six bytes where 4 * 4 *
  // 3 = 48 are needed, which makes it the short-data case.
  const std::string rgb = std::string("\xFF\x00\x00\x00\xFF\x00", 6);
  // Flags: Interpolate alone gives 0x02, and with Decode [1 0] on a stencil 0x06, so the inverted
  // Decode adds 0x04. In the Indexed row the byte 0x40 is 01000000 in bits: sample 0 picks FF0000
  // and sample 1 picks 00FF00. The SMaskInData row carries ten bytes where two CMYK pixels need
  // eight, and still counts as an image.
  const row rows[] = {
      {image("/Width 2 /Height 1 /ColorSpace /DeviceRGB /BitsPerComponent 8", rgb), PDF_PI_IMAGE, 0},
      {image("/Width 2 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8 /Interpolate true", std::string("\x00\xFF", 2)),
       PDF_PI_IMAGE, 0x02},
      {image("/Width 1 /Height 1 /ColorSpace /DeviceCMYK /BitsPerComponent 8", std::string("\x00\x00\x00\xFF", 4)),
       PDF_PI_IMAGE, 0},
      {image("/Width 2 /Height 1 /ColorSpace /DeviceCMYK /BitsPerComponent 8 /SMaskInData 2",
             std::string(10, '\x40')),
       PDF_PI_IMAGE, 0},
      {image("/Width 2 /Height 1 /ColorSpace [/Indexed /DeviceRGB 1 <FF000000FF00>] /BitsPerComponent 1", "\x40"),
       PDF_PI_IMAGE, 0},
      {image("/Width 1 /Height 1 /ColorSpace [/ICCBased 6 0 R] /BitsPerComponent 8", "\x80"), PDF_PI_IMAGE, 0},
      {image("/Width 8 /Height 2 /ImageMask true /Decode [1 0] /Interpolate true", "\xF0\x0F"), PDF_PI_STENCIL, 0x06},
      {image("/Width 8 /Height 2 /ImageMask true", "\xF0\x0F"), PDF_PI_STENCIL, 0},
      // Data shorter than its rows, and data that cannot be decoded.
      {image("/Width 4 /Height 4 /ColorSpace /DeviceRGB /BitsPerComponent 8", rgb), PDF_PI_IMAGE_FAILED, 0},
      {image("/Width 100000 /Height 100000 /ColorSpace /DeviceGray /BitsPerComponent 8", std::string(1, '\0')),
       PDF_PI_IMAGE_FAILED, 0},
      {image("/Width 8 /Height 8 /ImageMask true", std::string(1, '\0')), PDF_PI_IMAGE_FAILED, 0},
      {image("/Width 2 /Height 2 /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /JPXDecode", "junk"),
       PDF_PI_IMAGE_FAILED, 0},
      // A Flate failure does not mark its stream: the image was not decoded.
      {image("/Width 2 /Height 2 /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /FlateDecode", "junk"),
       PDF_PI_IMAGE_NOT_DECODED, 0},
      // No usable colour space or depth: a placeholder.
      {image("/Width 1 /Height 1 /ColorSpace /Pattern /BitsPerComponent 8", std::string(1, '\0')), PDF_PI_IMAGE_NOT_DECODED, 0},
      {image("/Width 1 /Height 1 /ColorSpace [/Lab << /WhitePoint [1 1 1] >>] /BitsPerComponent 8",
             std::string(3, '\x00')),
       PDF_PI_IMAGE_NOT_DECODED, 0},
      {image("/Width 1 /Height 1 /ColorSpace /DeviceGray", std::string(1, '\0')), PDF_PI_IMAGE_NOT_DECODED, 0},
  };
  for (const row& c : rows) {
    // The trace is cut to 90 characters, enough to tell the rows apart by their dictionaries.
    SCOPED_TRACE(c.image.substr(0, 90));
    // The listed objects are numbered from 5, so the image is object 5 and the extra stream object
    // 6. Only the ICCBased row refers to that stream; its /N 1 means one component, so a single
    // byte is a whole pixel.
    image_run run({c.image, stream_object("/N 1", "")});
    ASSERT_EQ(run.result, 0);
    // An image that fails or is not decoded still leaves exactly one entry, so its place on the
    // page is not lost.
    ASSERT_EQ(run.page().entry_count(), 1);
    const pdf_pi_entry_s* e = run.page().entry(0);
    EXPECT_EQ(e->kind, c.kind);
    EXPECT_EQ(e->flags, c.flags);
    // The width comes from the matrix in the page content, not from the pixel count, so it is 100
    // for the failed images as well.
    EXPECT_DOUBLE_EQ(e->width, 100);
    // Only kinds that were really decoded promise bytes; nothing is asserted about the data of the
    // others.
    if (c.kind == PDF_PI_IMAGE || c.kind == PDF_PI_STENCIL) {
      EXPECT_GT(e->data_length, 0);
    }
  }
}

TEST(PdfImages, SeparationSamplesGoThroughTheTintTransform) {
  // Tints 0 and 1 over CMYK through a one-input, four-output function give
  // the same bitmap as the CMYK samples the function yields.
  const std::string function = "<< /FunctionType 2 /Domain [0 1] /C0 [0 0 0 0] /C1 [0 1 0 0.5] /N 1 >>";
  // With /N 1 the function is linear between C0 and C1: tint 0 gives (0, 0, 0, 0) and tint 1, the
  // byte 0xFF, gives (0, 1, 0, 0.5).
  image_run separation({image("/Width 2 /Height 1 /ColorSpace [/Separation /Spot /DeviceCMYK 6 0 R]"
                              " /BitsPerComponent 8",
                              std::string("\x00\xFF", 2)),
                        function});
  // The same two colours as plain bytes. Half of 255 is 127.5, written here as 0x7F (127), the
  // value rounded down.
  image_run cmyk({image("/Width 2 /Height 1 /ColorSpace /DeviceCMYK /BitsPerComponent 8",
                        std::string("\x00\x00\x00\x00\x00\xFF\x00\x7F", 8))});
  const pdf_pi_entry_s* a = separation.first(PDF_PI_IMAGE);
  const pdf_pi_entry_s* b = cmyk.first(PDF_PI_IMAGE);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(separation.data_of(a), cmyk.data_of(b));
  // A Separation image whose samples are short is not read.
  image_run short_data({image("/Width 4 /Height 4 /ColorSpace [/Separation /Spot /DeviceCMYK 6 0 R]"
                              " /BitsPerComponent 8",
                              std::string(1, '\0')),
                        function});
  // One byte is given where 4 * 4 one-component samples need 16. The kind is the same as for short
  // data in a device colour space.
  EXPECT_EQ(short_data.page().entry(0)->kind, PDF_PI_IMAGE_FAILED);
}

TEST(PdfImages, SoftMasksAndImagesWithoutData) {
  // The image names object 6 as its soft mask, so whatever follows it in an object list plays the
  // mask.
  const std::string masked = image("/Width 2 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8 /SMask 6 0 R", "\x10\x20");
  image_run run({masked, image("/Width 2 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8", std::string("\xFF\x00", 2))});
  // The mask is recorded before its image, which puts it at index 0 and the image at index 1. The
  // image entry then refers back to that index through glyph_count.
  ASSERT_EQ(run.page().entry_count(), 2);
  EXPECT_EQ(run.page().entry(0)->kind, PDF_PI_MASK);
  EXPECT_EQ(run.page().entry(1)->kind, PDF_PI_IMAGE);
  EXPECT_EQ(run.page().entry(1)->flags & PDF_PI_HAS_MASK, PDF_PI_HAS_MASK);
  EXPECT_EQ(run.page().entry(1)->glyph_count, 0);  // the mask's entry
  // A mask that is not gray leaves its image unmasked.
  image_run bad_mask({masked, image("/Width 2 /Height 1 /ColorSpace /DeviceRGB /BitsPerComponent 8", std::string("\xFF\x00", 2))});
  // The refused mask leaves no entry of its own, and the image is still painted.
  ASSERT_EQ(bad_mask.page().entry_count(), 1);
  EXPECT_EQ(bad_mask.page().entry(0)->flags & PDF_PI_HAS_MASK, 0);
  // With skip_image_data every image is an entry without data (its mask is
  // not painted), and a soft mask gives a mask entry without data.
  recorder_run skipping(document_with("q 100 0 0 100 0 0 cm /I Do Q", "<< /XObject << /I 5 0 R >> >>",
                                      {masked, image("/Width 2 /Height 1 /ColorSpace /DeviceGray", "")}));
  // The flag has to be set between building the recorder and running it, so this case uses
  // recorder_run and calls run() itself.
  skipping.recorder->skip_image_data = 1;
  ASSERT_EQ(skipping.run(), 0);
  ASSERT_EQ(skipping.page().entry_count(), 1);
  EXPECT_EQ(skipping.page().entry(0)->kind, PDF_PI_IMAGE);
  EXPECT_EQ(skipping.page().entry(0)->data_length, 0);
  // Size and position are still recorded when the data is skipped; only the bytes are left out.
  EXPECT_EQ(skipping.page().entry(0)->width, 100);
  int mask = 0;
  // The run above made no mask entry, so the mask path is called directly. It takes the store's
  // own index for an object, which is looked up here from object number 6, generation 0.
  skipping.recorder->store->find_reference(6, 0, &mask);
  pdf_page_image& live = skipping.recorder->page_image;
  const int mask_entry = skipping.recorder->xobj_paint_mask(mask);
  // The returned value is the index of the entry just appended, hence the last one.
  ASSERT_EQ(mask_entry, live.entry_count() - 1);
  EXPECT_EQ(live.entry(mask_entry)->kind, PDF_PI_MASK);
  EXPECT_EQ(live.entry(mask_entry)->data_length, 0);
}

TEST(PdfXObjects, DoRefusalsAndPostScript) {
  // One Do operator, the resources it looks in and the refusal it must log.
  struct row {
    std::string content;
    std::string resources;
    std::string refusal;  // the 6036 text, or "" for none
  };
  // The objects passed in the loop are numbered 5 to 9 in their order. The rows cover an operand
  // that is not a name, no XObject resources, an unknown name, a dictionary that is not a stream,
  // a wrong /Type, an unknown /Subtype and a PostScript object. The second and third share one
  // code: a missing dictionary and a missing name are not told apart.
  const row rows[] = {
      {"5 Do", "<< /XObject << /I 5 0 R >> >>", refusal("Do", 0x81000002)},
      {"/I Do", "<< >>", refusal("Do", 0x81000004)},
      {"/J Do", "<< /XObject << /I 5 0 R >> >>", refusal("Do", 0x81000004)},
      {"/N Do", "<< /XObject << /N 6 0 R >> >>", refusal("Do", 0x81000005)},
      {"/T Do", "<< /XObject << /T 7 0 R >> >>", refusal("Do", 0x81000006)},
      {"/U Do", "<< /XObject << /U 8 0 R >> >>", refusal("Do", 0x81000007)},
      {"/P Do", "<< /XObject << /P 9 0 R >> >>", ""},
  };
  for (const row& c : rows) {
    SCOPED_TRACE(c.content);
    document_run run(c.content, c.resources,
                     {image("/Width 1 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8", std::string(1, '\0')), "<< >>",
                      stream_object("/Type /Thing /Subtype /Image", ""), stream_object("/Subtype /Strange", ""),
                      stream_object("/Subtype /PS", "")});
    // A refused Do is logged and skipped; the run itself still succeeds.
    ASSERT_EQ(run.result, 0);
    if (!c.refusal.empty()) {
      EXPECT_TRUE(run.logged(c.refusal)) << c.refusal;
    }
  }
  document_run ps("/P Do", "<< /XObject << /P 5 0 R >> >>", {stream_object("/Subtype /PS", "")});
  // A PostScript XObject is not refused, but it is reported by message 6043 exactly once.
  EXPECT_EQ(ps.count(6043), 1);
}

// The first stroke of a page.
const pdf_pi_entry_s* stroke(pdf_page_image& page) {
  for (int n = 0; n < page.entry_count(); n++)
    if (page.entry(n)->kind == PDF_PI_STROKE) return page.entry(n);
  return nullptr;
}

// Compares a form with the same drawing written straight into the page, so the expected numbers
// need not be spelled out.
TEST(PdfForms, MatrixBoundingBoxAndResources) {
  // The form's content scaled by 2 and moved by (10, 10), clipped to its box.
  const std::string form = stream_object(
      "/Type /XObject /Subtype /Form /BBox [0 0 100 50] /Matrix [2 0 0 2 10 10]", "0 0 m 100 25 l S");
  document_run in_form("/F Do", "<< /XObject << /F 5 0 R >> >>", {form});
  // The cm comes before the clip because the box is given in form space. Its corner (100, 50)
  // lands at (2 * 100 + 10, 2 * 50 + 10) = (210, 110), and the end of the line at (210, 60).
  document_run direct("q 2 0 0 2 10 10 cm 0 0 100 50 re W n 0 0 m 100 25 l S Q", "<< >>", {});
  const pdf_pi_entry_s* a = stroke(in_form.page());
  const pdf_pi_entry_s* b = stroke(direct.page());
  ASSERT_TRUE(a && b);
  EXPECT_DOUBLE_EQ(a->x, b->x);
  EXPECT_DOUBLE_EQ(a->y, b->y);
  EXPECT_DOUBLE_EQ(a->width, b->width);
  EXPECT_DOUBLE_EQ(a->height, b->height);
  EXPECT_GE(a->state.clip_index, 0);
  // An index of -1 means no clip, so both indexes must be checked before they are used to fetch a
  // clip.
  ASSERT_GE(b->state.clip_index, 0);
  const win::RECT clip_a = in_form.page().clip(a->state.clip_index)->box;
  const win::RECT clip_b = direct.page().clip(b->state.clip_index)->box;
  EXPECT_EQ(std::memcmp(&clip_a, &clip_b, sizeof(clip_a)), 0)
      << clip_a.left << " " << clip_a.top << " " << clip_a.right << " " << clip_a.bottom << " / " << clip_b.left << " "
      << clip_b.top << " " << clip_b.right << " " << clip_b.bottom;
  // After the form the page's state is back: a stroke is unclipped again.
  document_run after("/F Do 0 0 m 5 5 l S", "<< /XObject << /F 5 0 R >> >>", {form});
  // The form adds one stroke and the page another; the page's own is the last entry.
  ASSERT_GE(after.page().entry_count(), 2);
  EXPECT_EQ(after.page().entry(after.page().entry_count() - 1)->state.clip_index, -1);

  // A form with its own resources; one without uses the page's.
  document_run own("/F Do", "<< /XObject << /F 5 0 R >> >>",
                   {stream_object("/Subtype /Form /BBox [0 0 612 792] /Resources << /XObject << /I 6 0 R >> >>",
                                  "q 10 0 0 10 0 0 cm /I Do Q"),
                    image("/Width 1 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8", std::string(1, '\0'))});
  // The page's resources list only /F, so an image entry can come only from the form's own
  // dictionary.
  EXPECT_EQ(own.page().entry(0)->kind, PDF_PI_IMAGE);
  document_run inherited("/F Do", "<< /XObject << /F 5 0 R /I 6 0 R >> >>",
                         {stream_object("/Subtype /Form /BBox [0 0 612 792]", "q 10 0 0 10 0 0 cm /I Do Q"),
                          image("/Width 1 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8", std::string(1, '\0'))});
  // Here the form has no /Resources, and /I is found among the page's.
  EXPECT_EQ(inherited.page().entry(0)->kind, PDF_PI_IMAGE);
}

TEST(PdfForms, RefusalsAndFormsThatPaintThemselves) {
  // One form object, painted once by the page, with the refusal or the message expected from it.
  struct row {
    std::string form;
    std::string refusal;
    int message;  // a message logged, or 0
  };
  // A missing /BBox and one that is not an array give the same code, while an array with only
  // three numbers gives another. An unknown filter and an unknown operator in the content are no
  // refusals: they are only logged as messages.
  const row rows[] = {
      {stream_object("/Subtype /Form /FormType 2 /BBox [0 0 1 1]", "0 0 m 1 1 l S"), refusal("Do", 0x86000000), 0},
      {stream_object("/Subtype /Form", "0 0 m 1 1 l S"), refusal("Do", 0x81000000), 0},
      {stream_object("/Subtype /Form /BBox 5", "0 0 m 1 1 l S"), refusal("Do", 0x81000000), 0},
      {stream_object("/Subtype /Form /BBox [0 0 1]", "0 0 m 1 1 l S"), refusal("Do", 0x84000000), 0},
      {stream_object("/Subtype /Form /BBox [0 0 1 1] /Filter /Nonsense", "x"), "", 6043},
      {stream_object("/Subtype /Form /BBox [0 0 1 1]", "0 0 m 1 1 l S foo"), "", 6044},
      // Painting itself: stopped at the nesting limit, reported once per stop.
      {stream_object("/Subtype /Form /BBox [0 0 1 1]", "0 0 m 1 1 l S /F Do"), "", 6046},
  };
  for (const row& c : rows) {
    SCOPED_TRACE(c.form.substr(0, 70));
    document_run run("/F Do", "<< /XObject << /F 5 0 R >> >>", {c.form});
    ASSERT_EQ(run.result, 0);
    if (!c.refusal.empty()) {
      EXPECT_TRUE(run.logged(c.refusal)) << c.refusal;
    }
    if (c.message) {
      // At least one is asked for, not an exact count.
      EXPECT_GE(run.count(c.message), 1);
    }
  }
  document_run self("/F Do", "<< /XObject << /F 5 0 R >> >>",
                    {stream_object("/Subtype /Form /BBox [0 0 1 1]", "0 0 m 1 1 l S /F Do")});
  int strokes = 0;
  for (int n = 0; n < self.page().entry_count(); n++) strokes += self.page().entry(n)->kind == PDF_PI_STROKE;
  // Each pass strokes once before it paints itself again, so the number of strokes equals the
  // number of nested levels that ran. A limit that is off by one would show here.
  EXPECT_EQ(strokes, PDF_MAX_FORM_DEPTH);
}

// The shading record of a page's first shade entry.
bool first_shade(document_run& run, pdf_shade_s* out) {
  // Looks only at the first shade entry: if its data is not exactly one record long, the result is
  // false and later entries are not tried. On false the output is left untouched.
  for (int n = 0; n < run.page().entry_count(); n++) {
    const pdf_pi_entry_s* e = run.page().entry(n);
    if (e->kind != PDF_PI_SHADE) continue;
    if (e->data_length != int(sizeof(pdf_shade_s))) return false;
    // The record is copied out because its bytes sit at an arbitrary offset in the page's data,
    // where a cast pointer might be misaligned.
    std::memcpy(static_cast<void*>(out), run.page().data() + e->data_offset, sizeof(*out));
    return true;
  }
  return false;
}

TEST(PdfShadings, RecordsAndRefusals) {
  // The shading is object 5 and its function object 6.
  document_run run("/S sh", "<< /Shading << /S 5 0 R >> >>",
                   {"<< /ShadingType 2 /ColorSpace /DeviceRGB /Background [1.0 0.5 0] /BBox [0 0 612 792]"
                    " /AntiAlias true /Coords [0 0 1 0] /Function 6 0 R >>",
                    "<< /FunctionType 2 /Domain [0 1] /N 1 >>"});
  auto shade = std::make_unique<pdf_shade_s>();
  ASSERT_TRUE(first_shade(run, shade.get()));
  // The record refers to the shading object itself.
  EXPECT_EQ(shade->shading, run.object(5));
  EXPECT_EQ(shade->shading_type, 2);
  EXPECT_EQ(shade->color_space, PDF_CS_DEVICE_RGB);
  // The flag stays 0 even though a /Background is present, while its two real numbers still reach
  // the record.
  EXPECT_EQ(shade->has_background, 0);
  // The integer element is not taken.
  EXPECT_DOUBLE_EQ(shade->background[0], 1.0);
  EXPECT_DOUBLE_EQ(shade->background[1], 0.5);
  EXPECT_DOUBLE_EQ(shade->background[2], 0);
  EXPECT_EQ(shade->has_bbox, 1);
  // The four /BBox numbers are left, bottom, right and top, so 612 ends in right and 792 in top.
  EXPECT_DOUBLE_EQ(shade->bbox.right, 612);
  EXPECT_DOUBLE_EQ(shade->bbox.top, 792);
  EXPECT_EQ(shade->anti_alias, 1);
  document_run integers("/S sh", "<< /Shading << /S 5 0 R >> >>",
                        {"<< /ShadingType 3 /ColorSpace [/Indexed /DeviceGray 1 <00FF>] /Background [1 0 0] >>"});
  // The same record is used again; the copy overwrites all of it, so nothing remains from the
  // first shading.
  ASSERT_TRUE(first_shade(integers, shade.get()));
  EXPECT_EQ(shade->color_space, PDF_CS_INDEXED);
  EXPECT_EQ(shade->initial_color, 0u);
  // With integers only, no element is taken and every component stays 0.
  for (double v : shade->background) EXPECT_EQ(v, 0);
  EXPECT_EQ(shade->has_bbox, 0);

  // The content, the object behind /S, and the code sh must log.
  struct row {
    std::string content;
    std::string shading;
    uint32_t code;
  };
  // The type is refused both when missing and when it is 8, just past the seven types PDF defines.
  // In the last two rows the shading itself is usable: the refusal comes from a name that is not
  // in the resources and from an operand that is a string.
  const row rows[] = {
      {"/S sh", "<< /ColorSpace /DeviceRGB >>", 0x81000007},
      {"/S sh", "<< /ShadingType 8 /ColorSpace /DeviceRGB >>", 0x81000007},
      {"/S sh", "<< /ShadingType 2 /ColorSpace /Pattern >>", 0x81000006},
      {"/S sh", "<< /ShadingType 2 >>", 0x81000006},
      {"/S sh", "<< /ShadingType 2 /ColorSpace [/Nonsense] >>", 0x81000006},
      {"/S sh", "42", 0x81000005},
      {"/T sh", "<< /ShadingType 2 /ColorSpace /DeviceRGB >>", 0x81000004},
      {"(S) sh", "<< /ShadingType 2 /ColorSpace /DeviceRGB >>", 0x81000002},
  };
  for (const row& c : rows) {
    SCOPED_TRACE(c.shading);
    document_run refused(c.content, "<< /Shading << /S 5 0 R >> >>", {c.shading});
    EXPECT_TRUE(refused.logged(refusal("sh", c.code))) << refusal("sh", c.code);
    // Unlike an image that cannot be shown, a refused shading leaves no entry at all.
    EXPECT_EQ(refused.page().entry_count(), 0);
  }
  document_run none("/S sh", "<< >>", {});
  // No /Shading dictionary gives the same code as a name missing from it.
  EXPECT_TRUE(none.logged(refusal("sh", 0x81000004)));
}

}  // namespace
