/*
 * Picks English or Chinese from the locale variables once per process and hands out texts in that
 * language. CurrentLanguage keeps the choice, Say and FrontWords read it, and SayAll and
 * PictureCount build on Say, so one run cannot mix languages. LanguageFrom takes its variables
 * through a lookup function, so it can choose without touching the real environment.
 */
#include "cli/language.h"

#include <cstdlib>


namespace cartfolio::cli {
namespace {

// An unset variable and an empty one both come back empty, so the fallbacks treat them alike.
std::string_view Value(const std::function<const char*(const char*)>& lookup, const char* name) {
  const char* value = lookup(name);
  return value ? std::string_view(value) : std::string_view();
}

// Cuts at the territory, codeset or modifier: "zh_CN.UTF-8" gives "zh". With none of these the
// whole text stays.
std::string_view LanguageOfLocale(std::string_view locale) { return locale.substr(0, locale.find_first_of("_.@")); }

}  // namespace

Language LanguageFrom(const std::function<const char*(const char*)>& lookup) {
  std::string_view locale = Value(lookup, "LC_ALL");
  if (locale.empty()) locale = Value(lookup, "LC_MESSAGES");
  if (locale.empty()) locale = Value(lookup, "LANG");
  if (locale.empty() || locale == "C" || locale == "POSIX") return Language::English;

  std::string_view list = Value(lookup, "LANGUAGE");
  if (list.empty()) list = locale;
  // Languages without a translation are skipped: "fr:zh_CN:en" passes over fr and stops at
  // Chinese.
  while (!list.empty()) {
    const size_t colon = list.find(':');
    const std::string_view language = LanguageOfLocale(list.substr(0, colon));
    if (language == "zh") return Language::Chinese;
    if (language == "en") return Language::English;
    list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
  }
  return Language::English;
}

Language CurrentLanguage() {
  static const Language language = LanguageFrom([](const char* name) { return std::getenv(name); });
  return language;
}

const Words& FrontWords() { return CurrentLanguage() == Language::Chinese ? SourceWords() : EnglishWords(); }

std::string_view Say(const Message& message) {
  return CurrentLanguage() == Language::Chinese ? message.chinese : message.english;
}

std::string Say(const Message& message, std::initializer_list<std::string_view> values) {
  return Fill(Say(message), values);
}

std::string SayAll(std::initializer_list<Message> parts) {
  std::string text;
  for (const Message& part : parts) text += Say(part);
  return text;
}

std::string PictureCount(size_t count) {
  static constexpr Message kOnePicture{"%1 picture", "%1 幅图片"};
  static constexpr Message kPictures{"%1 pictures", "%1 幅图片"};
  return Say(count == 1 ? kOnePicture : kPictures, {std::to_string(count)});
}

}  // namespace cartfolio::cli
