// The console of the preview on a thread of its own, at the console's
// 59.73 frames a second, so that the window's own thread only paints the
// frames it is handed.
#pragma once

#include <QImage>
#include <QObject>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "base/result.h"
#include "console/gba_console.h"

namespace cartfolio::app {

class ConsoleRunner : public QObject {
  Q_OBJECT

 public:
  explicit ConsoleRunner(QObject* parent = nullptr);
  ~ConsoleRunner() override;

  // Starts the console on `rom` and runs it until stop(); fails with the
  // emulator's reason.
  Status start(std::vector<uint8_t> rom);
  // Stops the thread and frees the console; nothing runs afterwards.
  void stop();
  bool running() const { return thread_.joinable(); }

  // The buttons held from now on (ConsoleKey bits).
  void setKeys(uint16_t keys) { keys_ = keys; }

  // The newest frame; takes it, so that the next one is announced again.
  QImage takeFrame();
  uint64_t framesRun() const { return frames_; }

 signals:
  // A new frame is there; sent once until takeFrame() takes it.
  void frameReady();

 private:
  void run();

  std::unique_ptr<GbaConsole> console_;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::atomic<uint16_t> keys_{0};
  std::atomic<uint64_t> frames_{0};
  std::atomic<bool> announced_{false};
  std::mutex frameMutex_;
  QImage frame_;
};

}  // namespace cartfolio::app
