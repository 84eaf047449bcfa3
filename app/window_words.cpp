/*
 * Fills one record of interface texts, passing each marked source string through Qt's translation
 * and keeping the result as UTF-8. The source strings are the lookup keys, so changing one
 * detaches it from its existing translations, and a text without a translation appears as written
 * here. An application translator has to be installed before the first call, since later ones no
 * longer reach the record.
 */
#include "app/window_words.h"

#include <QCoreApplication>
#include <QtGlobal>

namespace cartfolio::app {

namespace {

// The texts are marked where they stand, so that Qt's linguist tools find
// them, and translated here in the context they are marked with.
std::string Tr(const char* source) { return QCoreApplication::translate("Cartfolio", source).toStdString(); }

}  // namespace

const Words& WindowWords() {
  // A function-local static is initialised once even when several threads arrive together, and the
  // returned reference stays valid until static objects are destroyed at exit. Designated
  // initialisers have to keep the order in which the record declares its members.
  static const Words kWords{
      .columnTitles = {Tr(QT_TRANSLATE_NOOP("Cartfolio", "文件名称")),
                       Tr(QT_TRANSLATE_NOOP("Cartfolio", "大小")),
                       Tr(QT_TRANSLATE_NOOP("Cartfolio", "原始")),
                       Tr(QT_TRANSLATE_NOOP("Cartfolio", "目标")),
                       Tr(QT_TRANSLATE_NOOP("Cartfolio", "格式")),
                       Tr(QT_TRANSLATE_NOOP("Cartfolio", "状态")),
                       Tr(QT_TRANSLATE_NOOP("Cartfolio", "图片大小"))},
      .storedAsIs = Tr(QT_TRANSLATE_NOOP("Cartfolio", "OK!")),
      .convert = Tr(QT_TRANSLATE_NOOP("Cartfolio", "进行转换")),
      .sizeMark = Tr(QT_TRANSLATE_NOOP("Cartfolio", "-")),
      .unreadable = Tr(QT_TRANSLATE_NOOP("Cartfolio", "无法读取")),
      .ready = Tr(QT_TRANSLATE_NOOP("Cartfolio", "准备中.  %1 幅图片需要转换")),
      .summary = Tr(QT_TRANSLATE_NOOP("Cartfolio", "准备中.  %1 幅图片需要转换  图片平均大小: %2 字节    ROM总容量: %3 字节 (%4 Mbit)")),
      .addingPicture = Tr(QT_TRANSLATE_NOOP("Cartfolio", "正在转换图片: %1 请稍候 ....")),
      .building = Tr(QT_TRANSLATE_NOOP("Cartfolio", "创建 GBA Rom中 [%1%].  正在转换: %2")),
      .writingRom = Tr(QT_TRANSLATE_NOOP("Cartfolio", "写入 Rom...")),
      .romReady = Tr(QT_TRANSLATE_NOOP("Cartfolio", "恭喜!您的图片rom已经做好了!")),
      .listCleared = Tr(QT_TRANSLATE_NOOP("Cartfolio", "删除全部项目")),
      .readingList = Tr(QT_TRANSLATE_NOOP("Cartfolio", "读取图片列表")),
      .listSaved = Tr(QT_TRANSLATE_NOOP("Cartfolio", "列表已保存.")),
      .addButton = Tr(QT_TRANSLATE_NOOP("Cartfolio", "添加图片...")),
      .insertButton = Tr(QT_TRANSLATE_NOOP("Cartfolio", "插入图片...")),
  };
  return kWords;
}

}  // namespace cartfolio::app
