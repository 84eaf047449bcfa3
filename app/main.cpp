// cartfolio: the desktop program. Optional arguments: a picture list file
// to open, or pictures to add.
#include "app/main_app.h"
#include "app/memory_reuse.h"

int main(int argc, char** argv) {
  cartfolio::app::KeepFreedMemoryForReuse();
  cartfolio::app::CMainApp app(argc, argv);
  return app.run();
}
