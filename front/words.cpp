#include "front/words.h"

#include <vector>

// Qt's linguist tools gather the window's texts by this mark; without Qt it
// is the text itself.
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(context, text) text
#endif

namespace cartfolio {

const Words& SourceWords() {
  static const Words kWords{
      .columnTitles = {QT_TRANSLATE_NOOP("Cartfolio", "文件名称"), QT_TRANSLATE_NOOP("Cartfolio", "大小"),
                       QT_TRANSLATE_NOOP("Cartfolio", "原始"), QT_TRANSLATE_NOOP("Cartfolio", "目标"),
                       QT_TRANSLATE_NOOP("Cartfolio", "格式"), QT_TRANSLATE_NOOP("Cartfolio", "状态"),
                       QT_TRANSLATE_NOOP("Cartfolio", "图片大小")},
      .storedAsIs = QT_TRANSLATE_NOOP("Cartfolio", "OK!"),
      .convert = QT_TRANSLATE_NOOP("Cartfolio", "进行转换"),
      .sizeMark = QT_TRANSLATE_NOOP("Cartfolio", "-"),
      .unreadable = QT_TRANSLATE_NOOP("Cartfolio", "无法读取"),
      .ready = QT_TRANSLATE_NOOP("Cartfolio", "准备中.  %1 幅图片需要转换"),
      .summary = QT_TRANSLATE_NOOP("Cartfolio",
                                   "准备中.  %1 幅图片需要转换  图片平均大小: %2 字节    ROM总容量: %3 字节 (%4 Mbit)"),
      .addingPicture = QT_TRANSLATE_NOOP("Cartfolio", "正在转换图片: %1 请稍候 ...."),
      .building = QT_TRANSLATE_NOOP("Cartfolio", "创建 GBA Rom中 [%1%].  正在转换: %2"),
      .writingRom = QT_TRANSLATE_NOOP("Cartfolio", "写入 Rom..."),
      .romReady = QT_TRANSLATE_NOOP("Cartfolio", "恭喜!您的图片rom已经做好了!"),
      .listCleared = QT_TRANSLATE_NOOP("Cartfolio", "删除全部项目"),
      .readingList = QT_TRANSLATE_NOOP("Cartfolio", "读取图片列表"),
      .listSaved = QT_TRANSLATE_NOOP("Cartfolio", "列表已保存."),
      .addButton = QT_TRANSLATE_NOOP("Cartfolio", "添加图片..."),
      .insertButton = QT_TRANSLATE_NOOP("Cartfolio", "插入图片..."),
  };
  return kWords;
}

const Words& EnglishWords() {
  static const Words kWords{
      .columnTitles = {"File name", "Size", "Source", "Target", "Format", "Status", "Bytes"},
      .storedAsIs = "OK!",
      .convert = "Convert",
      .sizeMark = "-",
      .unreadable = "Unreadable",
      .ready = "Ready.  %1 pictures in the list",
      .summary = "Ready.  %1 pictures  average size: %2 bytes    ROM size: %3 bytes (%4 Mbit)",
      .addingPicture = "Reading picture: %1, please wait ....",
      .building = "Creating the GBA ROM [%1%].  Converting: %2",
      .writingRom = "Writing the ROM...",
      .romReady = "Congratulations! Your picture ROM is ready!",
      .listCleared = "All pictures removed",
      .readingList = "Reading the picture list",
      .listSaved = "List saved.",
      .addButton = "Add files...",
      .insertButton = "Insert files...",
  };
  return kWords;
}

std::string Fill(std::string_view pattern, std::initializer_list<std::string_view> args) {
  const std::vector<std::string_view> values(args);
  std::string out;
  out.reserve(pattern.size());
  for (size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    // With 40 as the first value, "[%1%]" gives "[40%]": the second "%" has no digit after it and
    // is copied.
    if (c == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
      const size_t k = static_cast<size_t>(pattern[i + 1] - '1');
      // A marker without a value, such as %3 when two are given, stays as written.
      if (k < values.size()) {
        out += values[k];
        ++i;
        continue;
      }
    }
    out += c;
  }
  return out;
}

}  // namespace cartfolio
