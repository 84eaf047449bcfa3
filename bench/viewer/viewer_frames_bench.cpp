// How long the viewer takes on the console, in frames of the emulated GBA
// (59.73 a second): from the frame a key goes down to the last frame whose
// picture still changed. The console has no clock we could trust more, and
// the frame is what a user sees.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/viewer/album_fixture.h"
#include "tests/support/viewer/gba_emulator.h"
#include "tests/support/viewer/libjpeg_reference.h"

using namespace viewer_harness;

namespace {

constexpr int kGiveUpFrames = 600;

// The picture view's "n/N" counter comes and goes in the top-right corner
// after a picture is drawn: its going is not part of the drawing.
bool SameOutsideCounter(const Screen& a, const Screen& b) {
  constexpr int kCounterLeft = 180, kCounterBottom = 20;
  for (int y = 0; y < kScreenHeight; y++)
    for (int x = 0; x < (y < kCounterBottom ? kCounterLeft : kScreenWidth); x++)
      if (a[static_cast<size_t>(y) * kScreenWidth + x] != b[static_cast<size_t>(y) * kScreenWidth + x]) return false;
  return true;
}

// Frames from pressing `keys` until the screen stopped changing.
int FramesUntilDrawn(GbaEmulator& gba, uint16_t keys) {
  Screen previous = gba.CurrentScreen();
  int lastChange = 0;
  int still = 0;
  for (int frame = 1; frame <= kGiveUpFrames && still < 120; frame++) {
    gba.RunFrames(1, frame <= 3 ? keys : 0);
    Screen now = gba.CurrentScreen();
    if (!SameOutsideCounter(now, previous)) {
      lastChange = frame;
      still = 0;
    } else {
      still++;
    }
    previous = std::move(now);
  }
  return lastChange;
}

void Idle(GbaEmulator& gba) {
  gba.RunFrames(150);
}

// CARTFOLIO_VIEWER_SCREENS names a folder for a PNG of each measured screen.
void SaveIfAsked(const GbaEmulator& gba, const std::string& name) {
  if (const char* folder = std::getenv("CARTFOLIO_VIEWER_SCREENS")) {
    const cartfolio::Status saved = SaveScreenPng(gba.CurrentScreen(), std::string(folder) + "/" + name + ".png");
    if (!saved) std::fprintf(stderr, "%s\n", saved.message().c_str());
  }
}

// goal 0: a figure without a set goal.
void Report(const char* what, int frames, int goal) {
  std::printf("  %-40s %3d frames (%.2f s)", what, frames, frames / kFramesPerSecond);
  if (goal) std::printf(", goal %2d: %s", goal, frames <= goal ? "met" : "MISSED");
  std::printf("\n");
}

using Generator = RgbImage (*)(int, int, unsigned);

// Picture 0: 240x160 at stored quality 85 (encoded at 82); picture 1: the
// 432x288 frame; then enough pictures for a second full page of thumbnails.
void MeasureAlbum(const char* content, Generator make, const std::string& viewer) {
  AlbumFixture album;
  album.AddConverted(make(240, 160, 1), 0, 85);
  album.AddConverted(make(432, 288, 2), 3, 85);
  for (unsigned i = 2; i < 18; i++) album.AddConverted(make(320, 200, 20 + i), 2, 85);
  cartfolio::RomOptions options;
  options.title = "BENCH";
  options.passwordEnabled = false;
  std::vector<uint8_t> rom = album.Build(viewer, options);
  std::printf("%s: 240x160 stream %zu bytes, 432x288 stream %zu bytes, thumbnails about %zu bytes\n", content,
              PictureStream(rom, 0).size(), PictureStream(rom, 1).size(), ThumbnailStream(rom, 2).size());

  std::string tag = make == MakePhotoLikePicture ? "photo_" : "noisy_";
  GbaEmulator gba(rom);
  Idle(gba);
  Report("240x160 picture, quality 82 (A on grid)", FramesUntilDrawn(gba, kKeyA), 12);
  SaveIfAsked(gba, tag + "picture");
  Idle(gba);
  Report("432x288 picture fitted (RIGHT)", FramesUntilDrawn(gba, kKeyRight), 36);
  SaveIfAsked(gba, tag + "fitted");
  Idle(gba);
  Report("432x288 picture at full size (SELECT)", FramesUntilDrawn(gba, kKeySelect), 0);
  SaveIfAsked(gba, tag + "full_size");
  Idle(gba);
  FramesUntilDrawn(gba, kKeyB);  // back to the grid
  Idle(gba);
  Report("page of 9 thumbnails (R)", FramesUntilDrawn(gba, kKeyR), 10);
  SaveIfAsked(gba, tag + "grid_page2");
}

}  // namespace

int main() {
  // CARTFOLIO_VIEWER_BIN measures another build of the viewer.
  const char* viewer = std::getenv("CARTFOLIO_VIEWER_BIN");
  std::string path = viewer ? viewer : VIEWER_MAIN_BIN;
  MeasureAlbum("Photo-like pictures", MakePhotoLikePicture, path);
  MeasureAlbum("Noisy pictures (worst case)", MakeTestPicture, path);
  return 0;
}
