// The parts of a Windows metafile read before any renderer sees it: the
// optional placeable header, the standard header and the record chain.
// Shared by the picture loader (which refuses damaged files without starting
// the renderer) and the renderer program (which needs the frame to size its
// bitmap).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace cartfolio::wmf {

enum class MetafileKind {
  NotMetafile,  // no metafile signature
  Enhanced,     // an EMF, which we do not render
  Windows,      // a WMF, placeable or not
};

MetafileKind DetectMetafile(const uint8_t* data, size_t size);

// What the header and the record walk tell about the coordinate system.
struct MetafileLayout {
  bool placeable = false;
  size_t recordsStart = 0;     // offset of the first record
  // The placeable header's frame (logical units) and units an inch.
  int frameLeft = 0, frameTop = 0, frameRight = 0, frameBottom = 0;
  unsigned unitsPerInch = 0;
  bool windowOriginSet = false;
  int windowOriginX = 0, windowOriginY = 0;  // from the first SETWINDOWORG
  bool mapModeSet = false;                   // a SETMAPMODE record changes the units
};

// Reads the headers of a Windows metafile and walks its records up to the
// end record, checking each against the file's end and each bitmap inside
// a record against its record. False with the reason in `error` for a
// damaged file.
bool ReadMetafileLayout(const uint8_t* data, size_t size, MetafileLayout& layout, std::string& error);

}  // namespace cartfolio::wmf
