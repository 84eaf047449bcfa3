#include "app/window_words.h"

#include <QCoreApplication>

namespace cartfolio::app {

namespace {

std::string Tr(const char* source) { return QCoreApplication::translate("Cartfolio", source).toStdString(); }

}  // namespace

const Words& WindowWords() {
  static const Words kWords{
      .columnTitles = {Tr("文件名称"), Tr("大小"), Tr("原始"), Tr("目标"), Tr("格式"), Tr("状态"), Tr("图片大小")},
      .storedAsIs = Tr("OK!"),
      .convert = Tr("进行转换"),
      .sizeMark = Tr("-"),
      .unreadable = Tr("无法读取"),
      .ready = Tr("准备中.  %1 幅图片需要转换"),
      .summary = Tr("准备中.  %1 幅图片需要转换  图片平均大小: %2 字节    ROM总容量: %3 字节 (%4 Mbit)"),
      .addingPicture = Tr("正在转换图片: %1 请稍候 ...."),
      .building = Tr("创建 GBA Rom中 [%1%].  正在转换: %2"),
      .writingRom = Tr("写入 Rom..."),
      .romReady = Tr("恭喜!您的图片rom已经做好了!"),
      .listCleared = Tr("删除全部项目"),
      .readingList = Tr("读取图片列表"),
      .listSaved = Tr("列表已保存."),
      .addButton = Tr("添加图片..."),
      .insertButton = Tr("插入图片..."),
  };
  return kWords;
}

}  // namespace cartfolio::app
