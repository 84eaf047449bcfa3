// Windows metafiles (WMF), rendered to a bitmap by libwmf in the renderer
// program (convert/wmf), never in this process.
//
// libwmf cannot be interrupted, and damaged metafiles have made it loop
// for ever or ask for gigabytes; in a process of its own it runs under a
// processor-time and a memory limit and is killed past them, and whatever
// it sends back is checked before it becomes a picture. Before it is
// started the record chain is walked and checked against the file's end,
// and the bitmaps inside the records against their records, so a damaged
// metafile is refused here at once. Enhanced metafiles (EMF) have no
// well-kept reader in Debian and are refused with a clear message.
#include <cstring>
#include <string>

#include "base/helper_process.h"
#include "convert/decode/decoders.h"
#include "convert/wmf/metafile_layout.h"
#include "convert/wmf/metafile_renderer.h"

namespace cartfolio::decode {

bool MayStartWmf(const uint8_t* head, size_t size) {
  // EMF too, which the decoder refuses with its reason.
  return wmf::DetectMetafile(head, size) != wmf::MetafileKind::NotMetafile;
}

Verdict DecodeWmf(const uint8_t* data, size_t size, Attempt& result) {
  switch (wmf::DetectMetafile(data, size)) {
    case wmf::MetafileKind::NotMetafile:
      return Verdict::NotThisFormat;
    case wmf::MetafileKind::Enhanced:
      result.error = "enhanced metafiles (EMF) are not supported";
      result.code = ErrorCode::Unsupported;
      return Verdict::Failed;
    case wmf::MetafileKind::Windows:
      break;
  }
  wmf::MetafileLayout layout;
  if (!wmf::ReadMetafileLayout(data, size, layout, result.error)) return Verdict::Failed;
  Result<Picture> rendered = wmf::RenderInHelper(data, size, wmf::RenderBudget{});
  if (!rendered) {
    result.error = rendered.message();
    return Verdict::Failed;
  }
  result.picture = std::move(*rendered);
  result.picture.SetDpi(kDefaultDpi, kDefaultDpi);
  return Verdict::Decoded;
}

}  // namespace cartfolio::decode
