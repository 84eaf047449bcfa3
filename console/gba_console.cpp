#include "console/gba_console.h"

#include <dlfcn.h>

#include <cstdarg>
#include <string>

#include "base/library_function.h"

// flags.h first: without it struct mCore is laid out short and calls land
// on the wrong members.
#include <mgba/flags.h>
#include <mgba/core/core.h>
#include <mgba/core/log.h>
#include <mgba/gba/core.h>
#include <mgba-util/vfs.h>

namespace cartfolio {
namespace {

// The few functions of libmgba called by name; everything else is reached
// through the core's own table of functions. Only the library version the
// headers describe is loaded, since the core's layout changes between them.
struct MgbaLibrary {
  struct mCore* (*createCore)() = nullptr;
  void (*initConfig)(struct mCore*, const char*) = nullptr;
  void (*deinitConfig)(struct mCoreConfig*) = nullptr;
  struct VFile* (*memoryFile)(const void*, size_t) = nullptr;
  void (*setLogger)(struct mLogger*) = nullptr;
  std::string error;
};

void IgnoreLog(struct mLogger*, int, enum mLogLevel, const char*, va_list) {}
struct mLogger quietLogger = {IgnoreLog, nullptr};

MgbaLibrary LoadLibrary() {
  MgbaLibrary library;
  void* handle = ::dlopen(CARTFOLIO_MGBA_SONAME, RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    library.error = std::string("the emulator library " CARTFOLIO_MGBA_SONAME
                                " is not installed (Debian package " CARTFOLIO_MGBA_PACKAGE ")");
    return library;
  }
  const bool found = FindFunction(handle, "GBACoreCreate", library.createCore) &&
                     FindFunction(handle, "mCoreInitConfig", library.initConfig) &&
                     FindFunction(handle, "mCoreConfigDeinit", library.deinitConfig) &&
                     FindFunction(handle, "VFileMemChunk", library.memoryFile) &&
                     FindFunction(handle, "mLogSetDefaultLogger", library.setLogger);
  if (!found) {
    library.error = std::string("the emulator library " CARTFOLIO_MGBA_SONAME " lacks ") + ::dlerror();
    return library;
  }
  // Its log would otherwise fill the terminal with the console's messages.
  library.setLogger(&quietLogger);
  return library;
}

// Loaded once and kept: unloading a library whose threads may still run
// buys nothing.
const MgbaLibrary& Library() {
  static const MgbaLibrary library = LoadLibrary();
  return library;
}

}  // namespace

struct GbaConsole::Core {
  struct mCore* core = nullptr;
};

GbaConsole::GbaConsole()
    : core_(std::make_unique<Core>()), video_(static_cast<size_t>(kConsoleWidth) * kConsoleHeight) {}

Result<std::unique_ptr<GbaConsole>> GbaConsole::Start(std::vector<uint8_t> rom) {
  const MgbaLibrary& library = Library();
  if (!library.error.empty()) return MakeError(library.error, ErrorCode::NotFound);
  std::unique_ptr<GbaConsole> console(new GbaConsole());
  console->rom_ = std::move(rom);
  struct mCore* core = library.createCore();
  if (!core) return MakeError("the emulator library has no Game Boy Advance core");
  if (!core->init(core)) {
    core->deinit(core);
    return MakeError("the emulator's Game Boy Advance core does not start");
  }
  console->core_->core = core;
  // Never the user's own configuration file: it may name a BIOS or
  // settings that change what the preview shows.
  library.initConfig(core, nullptr);
  core->setVideoBuffer(core, reinterpret_cast<color_t*>(console->video_.data()), kConsoleWidth);
  struct VFile* file = library.memoryFile(console->rom_.data(), console->rom_.size());
  if (!file || !core->loadROM(core, file)) {
    return MakeError("the emulator does not take this file as a Game Boy Advance ROM image",
                     ErrorCode::Undecodable);
  }
  core->reset(core);
  return console;
}

GbaConsole::~GbaConsole() {
  if (core_->core) {
    Library().deinitConfig(&core_->core->config);
    core_->core->deinit(core_->core);
  }
}

void GbaConsole::RunFrame(uint16_t keys) {
  core_->core->setKeys(core_->core, keys);
  core_->core->runFrame(core_->core);
}

uint32_t GbaConsole::ReadWord(uint32_t address) const { return core_->core->busRead32(core_->core, address); }

}  // namespace cartfolio
