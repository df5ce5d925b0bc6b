// Tests of the gfx unit: images loaded from files and surfaces saved as image files.
#include <gif_lib.h>
#include <sys/stat.h>
#include <gtest/gtest.h>

#include <QImage>
#include <QImageReader>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/files/testing/file_faults.h"
#include "platform/gfx/gfx.h"
#include "platform/text/text.h"
#include "tests/platform/gfx/probe.h"
#include "tests/support/system_names.h"
#include "tests/support/test_env.h"

namespace {

using namespace gfx;
using gfxtest::Bitmap;

// Colour values are compared exactly in the lossless checks, so GIF, PNG, TIFF and BMP must keep
// these three colours unchanged.
constexpr Colour kRed = Rgb(255, 0, 0);
constexpr Colour kGreen = Rgb(0, 160, 0);
constexpr Colour kBlue = Rgb(0, 0, 255);

// Four quarters: red, green / blue, white.
void PaintQuarters(Surface& s) {
  // The bottom-right quarter is not painted, and ExpectQuarters expects it to be kWhite. Integer
  // halves split a 64 by 48 bitmap at x 32 and y 24.
  int w = Width(s), h = Height(s);
  Box(s, 0, 0, w / 2 - 1, h / 2 - 1, 0, kRed, kRed, 0);
  Box(s, w / 2, 0, w - 1, h / 2 - 1, 0, kGreen, kGreen, 0);
  Box(s, 0, h / 2, w / 2 - 1, h - 1, 0, kBlue, kBlue, 0);
}

// Each channel may differ by at most the tolerance. With 40, for JPEG, a red read back as (230,
// 20, 15) still counts as kRed.
bool Near(QRgb p, Colour c, int tolerance) {
  return std::abs(qRed(p) - Red(c)) <= tolerance && std::abs(qGreen(p) - Green(c)) <= tolerance &&
         std::abs(qBlue(p) - Blue(c)) <= tolerance;
}

// Each check samples the centre of a quarter, away from the colour edges, where lossy formats
// blur. For 64 by 48 these points are (16,12), (48,12), (16,36) and (48,36).
void ExpectQuarters(const QImage& image, int tolerance) {
  int w = image.width(), h = image.height();
  EXPECT_TRUE(Near(image.pixel(w / 4, h / 4), kRed, tolerance));
  EXPECT_TRUE(Near(image.pixel(3 * w / 4, h / 4), kGreen, tolerance));
  EXPECT_TRUE(Near(image.pixel(w / 4, 3 * h / 4), kBlue, tolerance));
  EXPECT_TRUE(Near(image.pixel(3 * w / 4, 3 * h / 4), kWhite, tolerance));
}

// Lists only the direct entries of the folder, by file name. The tests use it to prove that a save
// leaves no scratch or partial file behind.
std::vector<std::string> Entries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
  return names;
}

// The stream is a temporary, so the bytes are flushed and the file closed when this statement
// ends.
void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// A file that cannot be opened reads as an empty string.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(GfxImages, SavedInEveryFormatAndReadBack) {
  struct Case {
    const char* name;
    const char* format;
    int tolerance;
  };
  // Upper-case extensions check that the extension is matched whatever its case. The format is
  // what QImageReader detects from the bytes, and JPEG alone gets a tolerance because it is lossy.
  const Case cases[] = {
      {"page.png", "png", 0},  {"page.jpg", "jpeg", 40}, {"page.JPEG", "jpeg", 40},
      {"page.gif", "gif", 0},  {"page.tif", "tiff", 0},  {"page.tiff", "tiff", 0},
      {"page.BMP", "bmp", 0},
  };
  std::string folder = testenv::NewFolder("save");
  Bitmap b(64, 48);
  PaintQuarters(*b);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = folder + c.name, error;
    ASSERT_TRUE(SaveImage(*b, path, error)) << error;
    EXPECT_EQ(error, "");
    QImageReader reader(QString::fromStdString(path));
    EXPECT_EQ(reader.format().toStdString(), c.format);
    QImage image = reader.read();
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(64, 48));
    ExpectQuarters(image, c.tolerance);
  }
  // Nothing but the images is left behind.
  EXPECT_EQ(Entries(folder).size(), std::size(cases));
}

// The GIF is read with giflib as well as Qt, so the file must be valid for both. Lossless colours
// must come back exactly.
TEST(GfxImages, GifIsReadableByGiflibWithTheExactColours) {
  std::string path = testenv::NewFolder("gif") + "quarters.gif", error;
  Bitmap b(40, 30);
  PaintQuarters(*b);
  ASSERT_TRUE(SaveImage(*b, path, error)) << error;
  int status = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &status);
  ASSERT_NE(gif, nullptr) << GifErrorString(status);
  ASSERT_EQ(DGifSlurp(gif), GIF_OK);
  EXPECT_EQ(gif->SWidth, 40);
  EXPECT_EQ(gif->SHeight, 30);
  ASSERT_EQ(gif->ImageCount, 1);
  const SavedImage& frame = gif->SavedImages[0];
  // A frame's own colour map takes precedence, and the global map is used only when the frame has
  // none.
  const ColorMapObject* map = frame.ImageDesc.ColorMap ? frame.ImageDesc.ColorMap : gif->SColorMap;
  ASSERT_NE(map, nullptr);
  auto colourAt = [&](int x, int y) {
    // RasterBits holds one palette index per pixel, row by row. For a 40-pixel-wide frame, pixel
    // (x, y) is at y * 40 + x.
    GifColorType c = map->Colors[frame.RasterBits[y * 40 + x]];
    return Rgb(c.Red, c.Green, c.Blue);
  };
  // The points sit inside the quarters of a 40 by 30 image, whose borders fall at x 20 and y 15.
  EXPECT_EQ(colourAt(5, 5), kRed);
  EXPECT_EQ(colourAt(35, 5), kGreen);
  EXPECT_EQ(colourAt(5, 25), kBlue);
  EXPECT_EQ(colourAt(35, 25), kWhite);
  DGifCloseFile(gif, &status);
}

// Every pixel differs in its red and green values, giving 16384 colours, so saving as GIF must
// reduce them to a palette of at most 256. The sampled colours may then drift by up to 40; (10,
// 10) is expected near Rgb(20, 20, 10).
TEST(GfxImages, GifOfManyColoursIsReducedTo256) {
  std::string path = testenv::NewFolder("gif") + "ramp.gif", error;
  Bitmap b(128, 128);
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x) SetPixel(*b, x, y, Rgb(x * 2, y * 2, (x + y) / 2));
  ASSERT_TRUE(SaveImage(*b, path, error)) << error;
  QImage image(QString::fromStdString(path));
  ASSERT_EQ(image.size(), QSize(128, 128));
  EXPECT_LE(image.colorCount(), 256);
  for (auto [x, y] : {std::pair{10, 10}, {64, 100}, {120, 30}})
    EXPECT_TRUE(Near(image.pixel(x, y), Rgb(x * 2, y * 2, (x + y) / 2), 40)) << x << "," << y;
}

// The old bytes are not a PNG, so an 8 by 8 image read back proves the file was replaced.
TEST(GfxImages, SavingOverAnOldFileReplacesIt) {
  std::string path = testenv::NewFolder("over") + "old.png", error;
  WriteFile(path, "old contents");
  Bitmap b(8, 8);
  ASSERT_TRUE(SaveImage(*b, path, error)) << error;
  QImage image(QString::fromStdString(path));
  EXPECT_EQ(image.size(), QSize(8, 8));
}

// A name without a known image extension is refused, and the message must name the file. The
// folder must stay empty afterwards.
TEST(GfxImages, UnknownFormatOrUnwritableFolderIsRefusedAndLeavesNothing) {
  std::string folder = testenv::NewFolder("refused");
  Bitmap b(8, 8);
  std::string error;
  EXPECT_FALSE(SaveImage(*b, folder + "page.xyz", error));
  EXPECT_NE(error.find("page.xyz"), std::string::npos) << error;
  error.clear();
  EXPECT_FALSE(SaveImage(*b, folder + "page", error));
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(Entries(folder).empty());

  // An old file under an unknown extension stays as it was.
  WriteFile(folder + "keep.doc", "keep me");
  // The save is refused before anything touches the existing file.
  EXPECT_FALSE(SaveImage(*b, folder + "keep.doc", error));
  EXPECT_EQ(ReadFile(folder + "keep.doc"), "keep me");

  error.clear();
  // A missing subfolder fails without creating it. The only entry left is keep.doc.
  EXPECT_FALSE(SaveImage(*b, folder + "missing/page.png", error));
  EXPECT_NE(error.find("missing/page.png"), std::string::npos) << error;
  EXPECT_EQ(Entries(folder).size(), 1u);

  // A FIFO or a device under an image's name is never replaced by a file.
  ASSERT_EQ(mkfifo((folder + "fifo.png").c_str(), 0600), 0);
  // The FIFO must still be a FIFO afterwards, so the save did not rename a new file over it.
  EXPECT_FALSE(SaveImage(*b, folder + "fifo.png", error));
  EXPECT_TRUE(std::filesystem::is_fifo(folder + "fifo.png"));
}

// A folder whose name is no UTF-8, as an older system may have named it: the image goes into
// that very folder, in every way of encoding, over an old file there too.
TEST(GfxImages, SavedIntoAFolderWhoseNameIsNoUtf8) {
  // The folder is made from raw bytes that are not UTF-8. SaveImage gets the name converted by
  // text::FromSystemName, while the check reads the raw-byte path, so both must name the same
  // folder.
  const std::string folder = testnames::SystemFolder("im\xE1genes \xFF");
  WriteFile(folder + "page.png", "old contents");
  Bitmap b(64, 48);
  PaintQuarters(*b);
  for (const char* name : {"page.png", "page.jpg", "page.gif", "page.tif", "page.bmp"}) {
    SCOPED_TRACE(name);
    std::string error;
    ASSERT_TRUE(SaveImage(*b, text::FromSystemName(folder + name), error)) << error;
    const QImage image = QImage::fromData(QByteArray::fromStdString(ReadFile(folder + name)));
    ASSERT_EQ(image.size(), QSize(64, 48));
    ExpectQuarters(image, std::string_view(name) == "page.jpg" ? 40 : 0);
  }
  // page.png already existed and was overwritten, so five entries mean nothing was added beside
  // the images.
  EXPECT_EQ(Entries(folder).size(), 5u) << "nothing but the images";
}

// A save that fails at any step leaves the old file as it was and no other file, and says
// what failed.
TEST(GfxImages, AFailedSaveLeavesTheOldFileAndSaysWhatFailed) {
  using files::testing::Step;
  struct Case {
    Step step;
    const char* problem;
  };
  // Each case makes exactly one step of the save fail with ENOSPC. The expected reason depends on
  // the step, and Write and Flush report the same text.
  const Case cases[] = {
      {Step::Create, "no se puede crear el fichero"},
      {Step::Write, "error de escritura"},
      {Step::Flush, "error de escritura"},
      {Step::Rename, "no se puede reemplazar el fichero"},
  };
  const std::string folder = testenv::NewFolder("failed save");
  WriteFile(folder + "old.png", "old contents");
  Bitmap b(300, 300);
  PaintQuarters(*b);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.problem);
    files::testing::FailureScope full(c.step, ENOSPC, 100);
    std::string error;
    EXPECT_FALSE(SaveImage(*b, folder + "old.png", error));
    // Exactly one injected failure must have fired, so the refusal comes from that step and not
    // from elsewhere.
    EXPECT_EQ(files::testing::FailuresFired(), 1);
    EXPECT_EQ(error, "No se puede escribir la imagen: " + folder + "old.png (" + c.problem + ")");
    EXPECT_EQ(ReadFile(folder + "old.png"), "old contents");
    EXPECT_EQ(Entries(folder), std::vector<std::string>{"old.png"});
  }
}

TEST(GfxImages, LoadKeepsTheImageUnderAKeyAndDrawsItStretched) {
  std::string folder = testenv::NewFolder("load"), error;
  Bitmap b(20, 10);
  PaintQuarters(*b);
  ASSERT_TRUE(SaveImage(*b, folder + "q.png", error)) << error;

  // A key above 0 means a loaded image, and 0 means failure, as the broken-file test shows.
  // Loading the same file twice yields two distinct keys.
  ImageKey key = LoadImage(folder + "q.png", error);
  ASSERT_GT(key, 0) << error;
  EXPECT_EQ(ImageWidth(key), 20);
  EXPECT_EQ(ImageHeight(key), 10);
  ImageKey again = LoadImage(folder + "q.png", error);
  EXPECT_NE(again, key);

  Bitmap target(100, 100);
  // The 20 by 10 image is stretched fourfold into 80 by 40 at (10,10). Target (20,15) maps back to
  // source (2.5, 1.25), which is red. Target (80,15) maps to (17.5, 1.25), which is green.
  DrawImage(*target, key, 10, 10, 80, 40);
  EXPECT_EQ(Pixel(*target, 20, 15), kRed);
  EXPECT_EQ(Pixel(*target, 80, 15), kGreen);
  EXPECT_EQ(Pixel(*target, 20, 45), kBlue);
  // (5,5) and (50,55) lie outside the drawn area, so they keep the bitmap's white.
  EXPECT_EQ(Pixel(*target, 5, 5), kWhite);
  EXPECT_EQ(Pixel(*target, 50, 55), kWhite);

  // After release, the key reports width 0, and drawing it, or key 0, changes nothing. 900 is the
  // whole 30 by 30 bitmap. The second key is unaffected.
  ReleaseImage(key);
  EXPECT_EQ(ImageWidth(key), 0);
  Bitmap untouched(30, 30);
  DrawImage(*untouched, key, 0, 0, 30, 30);   // a released key draws nothing
  DrawImage(*untouched, 0, 0, 0, 30, 30);
  EXPECT_EQ(gfxtest::InkBox(*untouched, kWhite).count, 900);
  EXPECT_EQ(ImageWidth(again), 20);
}

TEST(GfxImages, WindowsSeparatorsAreAccepted) {
  std::string folder = testenv::NewFolder("back"), error;
  Bitmap b(6, 4);
  std::string windows = folder + "x.bmp";
  // Every forward slash is turned into a backslash, and both saving and loading must accept the
  // result.
  for (char& c : windows)
    if (c == '/') c = '\\';
  ASSERT_TRUE(SaveImage(*b, windows, error)) << error;
  ImageKey key = LoadImage(windows, error);
  EXPECT_GT(key, 0) << error;
  EXPECT_EQ(ImageWidth(key), 6);
}

TEST(GfxImages, BrokenOrMissingFilesAreRefusedWithAMessage) {
  std::string folder = testenv::NewFolder("broken"), error;
  WriteFile(folder + "broken.png", "this is not an image at all");
  EXPECT_EQ(LoadImage(folder + "broken.png", error), 0);
  // rfind with position 0 is a starts-with check, since the decoder's own reason may follow.
  EXPECT_EQ(error.rfind("No se puede leer la imagen: " + folder + "broken.png", 0), 0u) << error;

  error.clear();
  EXPECT_EQ(LoadImage(folder + "nowhere.jpg", error), 0);
  EXPECT_EQ(error.rfind("No se puede leer la imagen: ", 0), 0u) << error;
  EXPECT_NE(error.find("nowhere.jpg"), std::string::npos);

  // What is no regular file is never opened to be decoded: it would be read for ever or block.
  std::filesystem::create_symlink("/dev/urandom", folder + "random.png");
  ASSERT_EQ(mkfifo((folder + "fifo.jpg").c_str(), 0600), 0);
  // Each of these is a device, a symlink to a device or a FIFO. Decoding any of them could read
  // without end or block, so they must fail with this exact message.
  for (const std::string& path : {std::string("/dev/zero"), folder + "random.png", folder + "fifo.jpg"}) {
    error.clear();
    EXPECT_EQ(LoadImage(path, error), 0);
    EXPECT_EQ(error, "No se puede leer la imagen: " + path + " (no es un fichero normal)");
  }
}

TEST(GfxImages, ImagesAbove100MegapixelsAreRefusedBeforeDecoding) {
  // A GIF header claiming 20000 x 20000 pixels, with no pixels behind it.
  std::string header = "GIF89a";
  // Writes a 16-bit value low byte first, as the GIF format stores its dimensions.
  auto put16 = [&](int v) {
    header += static_cast<char>(v & 255);
    header += static_cast<char>(v >> 8);
  };
  put16(20000);
  put16(20000);
  // These are the screen descriptor's flags, background and aspect bytes, all zero, followed by
  // the image descriptor.
  header += std::string(3, '\0');
  header += ',';
  put16(0);
  put16(0);
  put16(20000);
  put16(20000);
  header += '\0';
  std::string path = testenv::NewFolder("huge") + "huge.gif", error;
  WriteFile(path, header);
  // 20000 × 20000 is 400 million pixels, so the size alone must cause the refusal, since no pixel
  // data follows the header.
  EXPECT_EQ(LoadImage(path, error), 0);
  EXPECT_EQ(error.rfind("La imagen es demasiado grande", 0), 0u) << error;
  EXPECT_NE(error.find("p\xEDxeles"), std::string::npos) << "the message is 1252 text";
}

}  // namespace
