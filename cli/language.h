// The language cartfolio-cli speaks: English, or the window's Chinese under
// a zh_* locale. Every message is written in both, side by side, so that
// neither can be missing.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include "front/words.h"

namespace cartfolio::cli {

enum class Language { English, Chinese };

// A text in both languages; the constructor takes both, so that neither
// can be left out. Messages are whole sentences with numbered places (%1,
// %2, ... as the window's texts have them) rather than pieces joined in
// code, so that a translation may put the places in its own order.
struct Message {
  constexpr Message(const char* englishText, const char* chineseText) : english(englishText), chinese(chineseText) {}
  const char* english;
  const char* chinese;
};

// The language chosen from the variables as gettext reads them: the locale
// is LC_ALL, else LC_MESSAGES, else LANG; under the C or POSIX locale
// (or none) the program speaks English; otherwise LANGUAGE, a list such as
// "zh_CN:en", decides by its first language we speak, and without it the
// locale's own language does. `lookup` returns a variable's value or null.
Language LanguageFrom(const std::function<const char*(const char*)>& lookup);

// The language of this process, read from its environment once.
Language CurrentLanguage();

// The words the program shares with the window, in the current language.
const Words& FrontWords();

// The message in the current language.
std::string_view Say(const Message& message);
// The message with each %N replaced by the N-th value (front/words.h's Fill).
std::string Say(const Message& message, std::initializer_list<std::string_view> values);

// The messages one after the other: a help text of its parts.
std::string SayAll(std::initializer_list<Message> parts);

// "1 picture", "2 pictures", "2 幅图片".
std::string PictureCount(size_t count);

}  // namespace cartfolio::cli
