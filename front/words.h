// Every text the picture list, the conversion queue and the build show a
// person, in one record, so that each front end fills it in its own
// language: the window through Qt's translation, the command-line program
// from its locale. "%1", "%2"... stand for the figures, as Qt's arg() has it.
#pragma once

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>

#include "front/list_columns.h"

namespace cartfolio {

struct Words {
  std::array<std::string, kColumnCount> columnTitles;
  std::string storedAsIs;     // status of a picture that goes in unchanged
  std::string convert;        // status of a picture that is converted
  std::string sizeMark;       // the ROM size while it is unknown
  std::string unreadable;     // the ROM size of a picture that no longer loads
  std::string ready;          // %1 pictures
  std::string summary;        // %1 pictures, %2 average bytes, %3 ROM bytes, %4 Mbit
  std::string addingPicture;  // %1 path
  std::string building;       // %1 percent, %2 path
  std::string writingRom;
  std::string romReady;
  std::string listCleared;
  std::string readingList;
  std::string listSaved;
  std::string addButton;
  std::string insertButton;
};

// The program's own words, Chinese: the source texts that translations start from.
const Words& SourceWords();

// The same words in English, as the window's English translation has them:
// the command-line program speaks them under an English locale.
const Words& EnglishWords();

// `words` with `translate` applied to each of its texts, so that a front
// end translates the record as a whole rather than text by text.
template <typename Translate>
Words TranslatedWords(const Words& words, Translate translate) {
  // Every member is a text: a member added to Words is translated here too.
  static_assert(sizeof(Words) == (kColumnCount + 15) * sizeof(std::string), "every member of Words is translated");
  Words out = words;
  for (std::string& title : out.columnTitles) title = translate(title);
  for (std::string* text : {&out.storedAsIs, &out.convert, &out.sizeMark, &out.unreadable, &out.ready, &out.summary,
                            &out.addingPicture, &out.building, &out.writingRom, &out.romReady, &out.listCleared,
                            &out.readingList, &out.listSaved, &out.addButton, &out.insertButton}) {
    *text = translate(*text);
  }
  return out;
}

// `pattern` with %1 to %9 replaced by args[0] to args[8]; any other "%" stays.
std::string Fill(std::string_view pattern, std::initializer_list<std::string_view> args);

}  // namespace cartfolio
