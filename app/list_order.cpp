/*
 * Works out the order of the list's rows by file name or by date and returns it as row ids,
 * leaving the list itself unchanged. Both functions first build one sort key per row, sort the
 * keys and then strip them down to ids. Ordering by date falls back on the name order for rows
 * whose dates don't decide.
 */
#include "app/list_order.h"

#include <QCollator>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>

namespace cartfolio::app {

namespace {

// What one row is sorted by, worked out once so that the comparisons need not decode paths again.
struct Keyed {
  RowId id;
  QString name, path;
  // Stays empty in a sort by name, and for rows without a known date.
  std::optional<std::string> date;
};

std::vector<Keyed> Keys(const PictureList& list) {
  std::vector<Keyed> keyed;
  keyed.reserve(list.size());
  for (const PictureEntry& row : list.entries()) {
    const QString path = QFile::decodeName(QByteArray::fromStdString(row.path));
    keyed.push_back({row.id, QFileInfo(path).fileName(), path, std::nullopt});
  }
  return keyed;
}

QCollator NameCollator() {
  // The C locale's collation is a plain comparison of character codes,
  // without numbers' values: English's then, the window's language there.
  QCollator collator(QLocale().language() == QLocale::C ? QLocale(QLocale::English) : QLocale());
  // Compares runs of digits by value, so "img2" comes before "img10".
  collator.setNumericMode(true);
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  return collator;
}

// Equal names in different folders are ordered by path. Rows equal in both, such as one picture
// listed twice, compare as 0 and keep their list order through stable_sort.
int CompareNames(const QCollator& collator, const Keyed& a, const Keyed& b) {
  if (const int byName = collator.compare(a.name, b.name); byName != 0) return byName;
  return collator.compare(a.path, b.path);
}

std::vector<RowId> Ids(const std::vector<Keyed>& keyed) {
  std::vector<RowId> ids;
  ids.reserve(keyed.size());
  for (const Keyed& row : keyed) ids.push_back(row.id);
  return ids;
}

}  // namespace

std::vector<RowId> OrderByName(const PictureList& list) {
  std::vector<Keyed> keyed = Keys(list);
  const QCollator collator = NameCollator();
  std::stable_sort(keyed.begin(), keyed.end(),
                   [&collator](const Keyed& a, const Keyed& b) { return CompareNames(collator, a, b) < 0; });
  return Ids(keyed);
}

std::vector<RowId> OrderByDate(const PictureList& list,
                               const std::unordered_map<RowId, std::optional<std::string>>& dates) {
  std::vector<Keyed> keyed = Keys(list);
  for (Keyed& row : keyed) {
    // A row missing from `dates` and one mapped to an empty date both count as undated.
    if (const auto found = dates.find(row.id); found != dates.end()) row.date = found->second;
  }
  const QCollator collator = NameCollator();
  std::stable_sort(keyed.begin(), keyed.end(), [&collator](const Keyed& a, const Keyed& b) {
    // Dated rows come before undated ones. Past this line both rows have a date or neither has, so
    // differing dates can be dereferenced.
    if (a.date.has_value() != b.date.has_value()) return a.date.has_value();
    // Dates compare as text, character by character, so their order is that of time only if they
    // are written year first with fixed widths.
    if (a.date != b.date) return *a.date < *b.date;
    return CompareNames(collator, a, b) < 0;
  });
  return Ids(keyed);
}

}  // namespace cartfolio::app
