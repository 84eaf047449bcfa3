#include "app/console_runner.h"

#include <chrono>
#include <cstring>

namespace cartfolio::app {

namespace {

using Clock = std::chrono::steady_clock;
const auto kFramePeriod =
    std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / kConsoleFramesPerSecond));
// Behind by more than this (the machine was suspended, the thread starved),
// the console goes on from now rather than racing to catch up.
constexpr auto kLargestLag = std::chrono::milliseconds(250);

}  // namespace

ConsoleRunner::ConsoleRunner(QObject* parent)
    : QObject(parent), frame_(kConsoleWidth, kConsoleHeight, QImage::Format_RGBX8888) {
  frame_.fill(Qt::black);
}

ConsoleRunner::~ConsoleRunner() { stop(); }

Status ConsoleRunner::start(std::vector<uint8_t> rom) {
  stop();
  Result<std::unique_ptr<GbaConsole>> console = GbaConsole::Start(std::move(rom));
  if (!console) return console.error();
  console_ = std::move(*console);
  stop_ = false;
  thread_ = std::thread([this] { run(); });
  return {};
}

void ConsoleRunner::stop() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  console_.reset();
}

QImage ConsoleRunner::takeFrame() {
  std::lock_guard lock(frameMutex_);
  announced_ = false;
  return frame_.copy();
}

void ConsoleRunner::run() {
  auto next = Clock::now();
  while (!stop_) {
    console_->RunFrame(keys_);
    ++frames_;
    {
      std::lock_guard lock(frameMutex_);
      const auto video = console_->Video();
      auto* out = reinterpret_cast<uint32_t*>(frame_.bits());
      // 0x00BBGGRR is R, G, B, X in memory; the emulator leaves junk in X.
      for (size_t i = 0; i < video.size(); ++i) out[i] = video[i] | 0xFF000000u;
    }
    if (!announced_.exchange(true)) emit frameReady();
    next += kFramePeriod;
    const auto now = Clock::now();
    if (now - next > kLargestLag) next = now;
    std::this_thread::sleep_until(next);
  }
}

}  // namespace cartfolio::app
