/*
 * Holds the built-in Chinese texts, one record built on first use, and puts values into such
 * patterns. Fill passes over the pattern once and never rescans what it inserted, so a path that
 * contains "%1" comes out unchanged.
 */
#include "front/words.h"

#include <vector>

namespace cartfolio {

const Words& SourceWords() {
  static const Words kWords{
      .columnTitles = {"文件名称", "大小", "原始", "目标", "格式", "状态", "图片大小"},
      .storedAsIs = "OK!",
      .convert = "进行转换",
      .sizeMark = "-",
      .unreadable = "无法读取",
      .ready = "准备中.  %1 幅图片需要转换",
      .summary = "准备中.  %1 幅图片需要转换  图片平均大小: %2 字节    ROM总容量: %3 字节 (%4 Mbit)",
      .addingPicture = "正在转换图片: %1 请稍候 ....",
      .building = "创建 GBA Rom中 [%1%].  正在转换: %2",
      .writingRom = "写入 Rom...",
      .romReady = "恭喜!您的图片rom已经做好了!",
      .listCleared = "删除全部项目",
      .readingList = "读取图片列表",
      .listSaved = "列表已保存.",
      .addButton = "添加图片...",
      .insertButton = "插入图片...",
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
