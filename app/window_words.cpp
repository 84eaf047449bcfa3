#include "app/window_words.h"

#include <QCoreApplication>

namespace cartfolio::app {

const Words& WindowWords() {
  // The texts are marked for Qt's linguist tools where they stand
  // (front/words.cpp), in this context.
  static const Words kWords = TranslatedWords(SourceWords(), [](const std::string& source) {
    return QCoreApplication::translate("Cartfolio", source.c_str()).toStdString();
  });
  return kWords;
}

}  // namespace cartfolio::app
