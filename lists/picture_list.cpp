#include "lists/picture_list.h"

#include <algorithm>
#include <sys/stat.h>
#include <utility>

#include "convert/convert_picture.h"
#include "convert/picture_format.h"

namespace cartfolio {

namespace {

std::string SizeText(int width, int height) { return std::to_string(width) + "x" + std::to_string(height); }

}  // namespace

std::string ReadyText(size_t rows) { return "准备中.  " + std::to_string(rows) + " 幅图片需要转换"; }

std::string AddingPictureText(const std::string& path) { return "正在转换图片: " + path + " 请稍候 ...."; }

bool ViewerDecodes(const JpegTraits& j) {
  const bool lumaOk = (j.lumaH == 1 || j.lumaH == 2) && (j.lumaV == 1 || j.lumaV == 2);
  return j.baseline && !j.progressive && !j.arithmetic && j.precision == 8 &&
         (j.components == 1 || j.components == 3) && lumaOk && j.chromaOneByOne && !j.cmykOrAdobe;
}

bool StoresUnchanged(PictureFormat format, const JpegTraits& jpeg, uint32_t width, uint32_t height) {
  return format == PictureFormat::Jpeg && width <= kScreenWidth && height <= kScreenHeight && width % 16 == 0 &&
         height % 16 == 0 &&
         ViewerDecodes(jpeg);
}

std::string NewTargetSizeText(const DefaultSettings& defaults, int width, int height) {
  const TargetFrame frame = FrameOf(defaults.resizeMode, false);
  int w = width, h = height;
  if (defaults.rotate == 1 && h > w) std::swap(w, h);
  switch (frame.geometry) {
    case 0:
    case 2:
      return SizeText(frame.width, frame.height);
    case 1: {
      const TargetSize t = FitSize(w, h, frame.width, frame.height);
      return SizeText(t.width, t.height);
    }
    default:
      // The conversion leaves the size of an unknown mode unchanged.
      return SizeText(w, h);
  }
}

AddResult PictureList::AddPicture(const std::string& path, const DefaultSettings& defaults) {
  return AddAt(path, defaults, false);
}

AddResult PictureList::AppendPicture(const std::string& path, const DefaultSettings& defaults) {
  return AddAt(path, defaults, true);
}

AddResult PictureList::AddAt(const std::string& path, const DefaultSettings& defaults, bool atEnd) {
  AddResult result;
  if (IsFull()) {
    result.error = "the list holds " + std::to_string(kMaxListRows) + " pictures already";
    return result;
  }
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    result.error = "cannot be opened";
    return result;
  }
  const std::string sizeText = std::to_string(static_cast<int32_t>(static_cast<uint32_t>(st.st_size)));

  LoadResult loaded = LoadPictureFile(path);
  if (!loaded.ok()) {
    result.error = loaded.message().empty() ? "cannot be decoded" : loaded.message();
    return result;
  }
  const int w = loaded.picture.Width();
  const int h = loaded.picture.Height();

  size_t p = rows_.size();
  if (!atEnd && insertMode_ == 1) {
    p = static_cast<size_t>(std::clamp<long>(static_cast<long>(selectionMark_) + 1, 0, static_cast<long>(rows_.size())));
  }

  const bool storedAsIs =
      StoresUnchanged(loaded.format, loaded.jpeg, static_cast<uint32_t>(w), static_cast<uint32_t>(h));
  std::array<std::string, kColumnCount> row = {
      path,
      sizeText,
      SizeText(w, h),
      NewTargetSizeText(defaults, w, h),
      std::string(FormatName(loaded.format)),
      std::string(storedAsIs ? kStatusStoredAsIs : kStatusConvert),
      std::string(kSizeMark),
  };

  rows_.insert(rows_.begin() + static_cast<ptrdiff_t>(p), std::move(row));
  tables_.Insert(p, SettingsForNewPicture(defaults, static_cast<uint32_t>(w), static_cast<uint32_t>(h)));
  selectionMark_ = static_cast<int>(p);
  result.added = true;
  result.row = p;
  return result;
}

void PictureList::EndBatch(BatchResult& result) {
  selectionMark_ = static_cast<int>(rows_.size()) - 1;
  insertMode_ = 0;
  result.statusText = ReadyText(rows_.size());
  result.wakeQueue = true;
}

void PictureList::AddOne(const std::string& path, const DefaultSettings& defaults, const StatusCallback& beforeEach,
                         BatchResult& result) {
  if (beforeEach) beforeEach(AddingPictureText(path));
  AddResult added = AddPicture(path, defaults);
  if (added.added) {
    ++result.added;
  } else {
    result.refused.emplace_back(path, added.error);
  }
}

BatchResult PictureList::AddPictures(const std::vector<std::string>& paths, const DefaultSettings& defaults,
                                     const StatusCallback& beforeEach) {
  BatchResult result;
  for (const auto& path : paths) {
    if (IsFull()) break;
    AddOne(path, defaults, beforeEach, result);
  }
  EndBatch(result);
  return result;
}

BatchResult PictureList::DropPictures(const std::vector<std::string>& paths, const DefaultSettings& defaults,
                                      const StatusCallback& beforeEach) {
  // A dropped file that adds nothing is not replaced by a later one.
  const size_t room = kMaxListRows - std::min(kMaxListRows, rows_.size());
  BatchResult result;
  for (size_t i = 0; i < std::min(room, paths.size()); ++i) AddOne(paths[i], defaults, beforeEach, result);
  EndBatch(result);
  return result;
}

CommandResult PictureList::DeletePicture() {
  CommandResult result;
  const int s = selectionMark_;
  if (s >= 0 && static_cast<size_t>(s) < rows_.size()) {
    rows_.erase(rows_.begin() + s);
    tables_.Erase(static_cast<size_t>(s));
    // The mark stays at the same place: on the row that moved up into it, or
    // on the new last row when the last one went.
    selectionMark_ = std::min(s, static_cast<int>(rows_.size()) - 1);
    if (rows_.empty() || selectionMark_ == static_cast<int>(rows_.size()) - 1) insertMode_ = 0;
    result.changed = true;
  }
  result.statusText = ReadyText(rows_.size());
  result.wakeQueue = true;
  return result;
}

CommandResult PictureList::ClearList() {
  rows_.clear();
  tables_.Clear();
  selectionMark_ = -1;
  insertMode_ = 0;
  CommandResult result;
  result.changed = true;
  result.statusText = kListClearedText;
  result.wakeQueue = false;
  return result;
}

void PictureList::SwapRows(size_t a, size_t b) {
  std::swap(rows_.at(a), rows_.at(b));
  tables_.Swap(a, b);
}

bool PictureList::MoveUp() {
  const int s = selectionMark_;
  if (rows_.size() < 2 || s < 1 || static_cast<size_t>(s) >= rows_.size()) return false;
  SwapRows(static_cast<size_t>(s), static_cast<size_t>(s - 1));
  selectionMark_ = s - 1;
  return true;
}

bool PictureList::MoveDown() {
  const int s = selectionMark_;
  if (rows_.size() < 2 || s < 0 || static_cast<size_t>(s) + 1 >= rows_.size()) return false;
  SwapRows(static_cast<size_t>(s), static_cast<size_t>(s + 1));
  selectionMark_ = s + 1;
  return true;
}

void PictureList::UpdateAddButton() {
  insertMode_ = (selectionMark_ + 1 == static_cast<int>(rows_.size())) ? 0 : 1;
}

}  // namespace cartfolio
