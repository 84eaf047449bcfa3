// How long the viewer takes on the console, in frames of the emulated GBA
// (59.73 a second): from the frame a key goes down to the last frame whose
// picture still changed. The console has no clock we could trust more, and
// the frame is what a user sees.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "album_fixture.h"
#include "gba_emulator.h"
#include "libjpeg_reference.h"

using namespace viewer_harness;

namespace {

constexpr int kGiveUpFrames = 600;

// Frames from pressing `keys` until the screen stopped changing.
int FramesUntilDrawn(GbaEmulator& gba, uint16_t keys) {
  Screen previous = gba.CurrentScreen();
  int lastChange = 0;
  int still = 0;
  for (int frame = 1; frame <= kGiveUpFrames && still < 120; frame++) {
    gba.RunFrames(1, frame <= 3 ? keys : 0);
    Screen now = gba.CurrentScreen();
    if (now != previous) {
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

void Report(const char* what, int frames, int goal) {
  std::printf("%-44s %3d frames (%.2f s), goal %d: %s\n", what, frames, frames / kFramesPerSecond, goal,
              frames <= goal ? "met" : "MISSED");
}

}  // namespace

int main() {
  // Picture 0: 240x160 at stored quality 85 (encoded at 82); picture 1: the
  // 432x288 frame; then enough pictures for a second full page. The test
  // pictures carry noise, so they code heavier than most photographs.
  AlbumFixture album;
  album.AddConverted(MakeTestPicture(240, 160, 1), 0, 85);
  album.AddConverted(MakeTestPicture(432, 288, 2), 3, 85);
  for (int i = 2; i < 18; i++) album.AddConverted(MakeTestPicture(320, 200, 20 + static_cast<unsigned>(i)), 2, 85);
  cartfolio::RomOptions options;
  options.title = "BENCH";
  options.passwordEnabled = false;
  // CARTFOLIO_VIEWER_BIN measures another build of the viewer.
  const char* viewer = std::getenv("CARTFOLIO_VIEWER_BIN");
  std::vector<uint8_t> rom = album.Build(viewer ? viewer : VIEWER_MAIN_BIN, options);
  std::printf("ROM image: %zu bytes, picture 0 stream %zu bytes, picture 1 stream %zu bytes\n", rom.size(),
              PictureStream(rom, 0).size(), PictureStream(rom, 1).size());

  GbaEmulator gba(rom);
  Idle(gba);
  Report("240x160 picture, quality 82 (grid, A)", FramesUntilDrawn(gba, kKeyA), 12);
  Idle(gba);
  Report("432x288 picture fitted (RIGHT from it)", FramesUntilDrawn(gba, kKeyRight), 36);
  Idle(gba);
  Report("240x160 picture again (LEFT)", FramesUntilDrawn(gba, kKeyLeft), 12);
  Idle(gba);
  FramesUntilDrawn(gba, kKeyB);  // back to the grid
  Idle(gba);
  Report("page of 9 thumbnails (R)", FramesUntilDrawn(gba, kKeyR), 10);
  Idle(gba);
  Report("page of 9 thumbnails (L)", FramesUntilDrawn(gba, kKeyL), 10);
  return 0;
}
