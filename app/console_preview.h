// "试玩" (Play): the album's ROM running on the desk, in the emulator
// library, at a whole multiple of the console's 240x160 screen with sharp
// pixels (the size chosen, or the largest that the window holds when the
// user resizes it), at its own frame rate and without sound. The keyboard is the
// console's buttons, as the window shows and the keys dialog changes.
#pragma once

#include <QImage>
#include <QWidget>

#include <string>

#include "app/console_keys.h"
#include "app/console_runner.h"
#include "base/result.h"

class QComboBox;
class QLabel;

namespace cartfolio::app {

class ConsoleScreenView;

class CConsolePreview : public QWidget {
  Q_OBJECT

 public:
  explicit CConsolePreview(QWidget* parent = nullptr);
  ~CConsolePreview() override;

  // Reads the ROM image and starts it; fails with the reason when the file
  // cannot be read or the emulator does not take it.
  Status open(const std::string& romPath);

  // The frame on screen, 240x160.
  QImage shownFrame() const;
  // The multiple the screen is drawn at, and where in its view.
  int scale() const;
  QRect screenRect() const;
  const ConsoleRunner& runner() const { return runner_; }
  // Changes the keys (the keys dialog calls this) and keeps them.
  void setKeyMap(const ConsoleKeyMap& keys);
  const ConsoleKeyMap& keyMap() const { return keys_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void setScale(int scale);
  void showScale();
  void editKeys();
  void releaseAll();

  ConsoleRunner runner_;
  ConsoleKeyMap keys_;
  uint16_t held_ = 0;
  ConsoleScreenView* view_ = nullptr;
  QComboBox* scaleBox_ = nullptr;
  QLabel* keysLabel_ = nullptr;
};

}  // namespace cartfolio::app
