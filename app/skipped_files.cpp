/*
 * Turns refusals into the words the user reads. An error code becomes a reason, the reason a
 * translated phrase, and SkippedFilesText joins these phrases with the file names into a short
 * main text and a full list of details.
 */
#include "app/skipped_files.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace cartfolio::app {

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("SkippedFiles", text); }

// Files named in the message itself; the rest only under the details.
constexpr size_t kNamedInText = 12;

// Paths are bytes in the file system's encoding, so they are decoded as file names and not as
// plain text.
QString Display(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }

}  // namespace

SkipReason ReasonFor(ErrorCode code) {
  // Every code is listed without a default, so that a compiler can warn of a new one left out; the
  // return below the switch takes values outside the enum.
  switch (code) {
    case ErrorCode::NotFound:
    case ErrorCode::Unreadable: return SkipReason::Unreadable;
    case ErrorCode::Undecodable: return SkipReason::NotAPicture;
    case ErrorCode::Unsupported: return SkipReason::UnsupportedFormat;
    case ErrorCode::TooLarge: return SkipReason::TooLarge;
    case ErrorCode::InvalidInput:
    case ErrorCode::Cancelled:
    case ErrorCode::Failed: return SkipReason::Other;
  }
  return SkipReason::Other;
}

QString ReasonText(SkipReason reason) {
  switch (reason) {
    case SkipReason::Unreadable: return Tr(QT_TRANSLATE_NOOP("SkippedFiles", "无法读取"));
    // The macro only marks the text for the translation tools; Tr looks it up at run time, so the
    // context in both must be the same.
    case SkipReason::NotAPicture: return Tr(QT_TRANSLATE_NOOP("SkippedFiles", "不是图片, 或图片已损坏"));
    case SkipReason::UnsupportedFormat: return Tr(QT_TRANSLATE_NOOP("SkippedFiles", "不支持的图片格式"));
    case SkipReason::TooLarge: return Tr(QT_TRANSLATE_NOOP("SkippedFiles", "太大"));
    case SkipReason::ListFull: return Tr(QT_TRANSLATE_NOOP("SkippedFiles", "列表已满 (最多 999 幅图片)"));
    case SkipReason::Other: return Tr(QT_TRANSLATE_NOOP("SkippedFiles", "出错"));
  }
  return {};
}

QString AddedText(size_t added, size_t given, size_t skipped) {
  return Tr(QT_TRANSLATE_NOOP("SkippedFiles", "已添加 %1 幅图片 (共 %2 个文件); 略过 %3 个"))
      .arg(added)
      .arg(given)
      .arg(skipped);
}

QString SkippedFilesText(const std::vector<SkippedFile>& skipped, QString& details) {
  // %n: the English says "1 file was not added" but "2 files were".
  QString text = QCoreApplication::translate("SkippedFiles", QT_TRANSLATE_N_NOOP("SkippedFiles", "%n 个文件没有加入列表:"),
                                             nullptr, static_cast<int>(skipped.size()));
  details.clear();
  for (size_t i = 0; i < skipped.size(); ++i) {
    const SkippedFile& file = skipped[i];
    const QString reason = ReasonText(file.reason);
    // Both values go in by one arg call: a file name that itself holds "%2" is then left as it is,
    // which chained calls would not ensure.
    if (i < kNamedInText) text += QStringLiteral("\n%1: %2").arg(QFileInfo(Display(file.path)).fileName(), reason);
    // The line break goes before each entry but the first, so the details do not end in an empty
    // line.
    if (!details.isEmpty()) details += QLatin1Char('\n');
    details += QStringLiteral("%1: %2").arg(Display(file.path), reason);
    if (!file.detail.empty()) details += QStringLiteral(" (%1)").arg(QString::fromStdString(file.detail));
  }
  // With 15 files the text names 12 and counts 3 more, while the details list all 15.
  if (skipped.size() > kNamedInText) {
    text += QLatin1Char('\n') + Tr(QT_TRANSLATE_NOOP("SkippedFiles", "另有 %1 个, 见详细信息.")).arg(skipped.size() - kNamedInText);
  }
  return text;
}

}  // namespace cartfolio::app
