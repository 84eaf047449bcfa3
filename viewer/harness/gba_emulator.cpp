/*
 * Runs a Game Boy Advance ROM in an mGBA core without a window and turns what it draws into 15-bit
 * screens and PNG files. The constructor hands the core a pointer to video_, so running frames
 * redraws that buffer in place, and CurrentScreen packs a copy of whatever it holds at that
 * moment. Key input goes through RunFrames, which also advances the frame count.
 */
#include "gba_emulator.h"

#include "rgb_png.h"

#include <cstdarg>
#include <cstdio>
#include <stdexcept>

// flags.h first: without it struct mCore is laid out short and calls land
// on the wrong members.
#include <mgba/flags.h>
#include <mgba/core/core.h>
#include <mgba/core/log.h>
#include <mgba/gba/core.h>
#include <mgba-util/vfs.h>

namespace viewer_harness {

namespace {

void IgnoreLog(struct mLogger*, int, enum mLogLevel, const char*, va_list) {}

struct mLogger quietLogger = {IgnoreLog, nullptr};

}  // namespace

struct GbaEmulator::Core {
  struct mCore* core = nullptr;
};

GbaEmulator::GbaEmulator(std::vector<uint8_t> rom)
    : core_(std::make_unique<Core>()), rom_(std::move(rom)),
      video_(static_cast<size_t>(kScreenWidth) * kScreenHeight) {
  mLogSetDefaultLogger(&quietLogger);
  struct mCore* core = GBACoreCreate();
  if (!core) throw std::runtime_error("mGBA: no GBA core");
  core_->core = core;
  core->init(core);
  // Never mCoreLoadConfig: it would read the user's configuration.
  mCoreInitConfig(core, nullptr);
  // The core keeps this pointer, so video_ must never be resized; the stride counts pixels, not
  // bytes.
  core->setVideoBuffer(core, reinterpret_cast<color_t*>(video_.data()), kScreenWidth);
  // Uses the member, as the parameter has already been moved from.
  struct VFile* file = VFileMemChunk(rom_.data(), rom_.size());
  if (!file || !core->loadROM(core, file)) throw std::runtime_error("mGBA refused the ROM image");
  core->reset(core);
}

GbaEmulator::~GbaEmulator() {
  if (core_->core) {
    // The config lives inside the core, so it must go before deinit releases the core.
    mCoreConfigDeinit(&core_->core->config);
    core_->core->deinit(core_->core);
  }
}

// The key mask is set once and stays down for all the frames, replacing the previous one.
void GbaEmulator::RunFrames(int frames, uint16_t keys) {
  core_->core->setKeys(core_->core, keys);
  for (int i = 0; i < frames; i++) {
    core_->core->runFrame(core_->core);
    frame_++;
  }
}

void GbaEmulator::Press(uint16_t keys, int holdFrames) {
  RunFrames(holdFrames, keys);
  // The frame with no keys separates two presses of the same key; a default press thus takes 3 + 1
  // = 4 frames.
  RunFrames(1, 0);
}

void GbaEmulator::Type(const std::vector<uint16_t>& presses) {
  for (uint16_t keys : presses) Press(keys);
}

uint32_t GbaEmulator::ReadWord(uint32_t address) const {
  return core_->core->busRead32(core_->core, address);
}

Screen GbaEmulator::CurrentScreen() const {
  Screen screen(video_.size());
  for (size_t i = 0; i < video_.size(); i++) {
    // 0x00BBGGRR with the 5-bit channel c shown as (c << 3) | (c >> 2).
    uint32_t p = video_[i];
    // Dropping the low three bits undoes the widening exactly: 0x00FF8400 gives red 0, green 16,
    // blue 31, packed as 0x7E00.
    screen[i] = static_cast<uint16_t>((p & 0xFF) >> 3 | ((p >> 8) & 0xFF) >> 3 << 5 |
                                      ((p >> 16) & 0xFF) >> 3 << 10);
  }
  return screen;
}

cartfolio::Status SaveScreenPng(const Screen& screen, const std::string& path) {
  RgbImage image{kScreenWidth, kScreenHeight, std::vector<uint8_t>(screen.size() * 3)};
  for (size_t i = 0; i < screen.size(); i++) {
    for (int k = 0; k < 3; k++) {
      int v = (screen[i] >> (5 * k)) & 31;
      // Repeating the top bits fills the 8-bit range: 31 becomes 255, 16 becomes 132.
      image.rgb[i * 3 + static_cast<size_t>(k)] = static_cast<uint8_t>(v << 3 | v >> 2);
    }
  }
  return SaveRgbPng(image, path);
}

cartfolio::Status SaveScreenPngScaled(const Screen& screen, const std::string& path, int scale) {
  const int w = kScreenWidth * scale, h = kScreenHeight * scale;
  RgbImage image{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 3)};
  for (int y = 0; y < h; y++) {
    for (int x = 0; x < w; x++) {
      // Integer division repeats pixels: at scale 3, columns 717 to 719 all read column 239.
      uint16_t pixel = screen[static_cast<size_t>(y / scale) * kScreenWidth + x / scale];
      for (int k = 0; k < 3; k++) {
        int v = (pixel >> (5 * k)) & 31;
        image.rgb[(static_cast<size_t>(y) * w + x) * 3 + static_cast<size_t>(k)] = static_cast<uint8_t>(v << 3 | v >> 2);
      }
    }
  }
  return SaveRgbPng(image, path);
}

}  // namespace viewer_harness
