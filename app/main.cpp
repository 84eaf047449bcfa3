// cartfolio: the desktop program. Optional arguments: a picture list file
// to open, or pictures to add; --version and --help answer without a window.
#include <iostream>

#include "app/command_line_answers.h"
#include "app/main_app.h"
#include "app/memory_reuse.h"

int main(int argc, char** argv) {
  if (const auto code = cartfolio::app::AnswerWithoutWindow(argc, argv, std::cout)) return *code;
  cartfolio::app::KeepFreedMemoryForReuse();
  cartfolio::app::CMainApp app(argc, argv);
  return app.run();
}
