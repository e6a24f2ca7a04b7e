#include "app/session/qt_translation.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

namespace valdoria::app {

QStringList QtTranslationFolders() {
  return {QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("translations")),
          QLibraryInfo::path(QLibraryInfo::TranslationsPath)};
}

QTranslator* InstallQtTranslation(const QLocale& locale) {
  // The first of the user's interface languages decides (on Windows the display language).
  const QStringList languages = locale.uiLanguages();
  const QLocale first = languages.isEmpty() ? locale : QLocale(languages.first());
  if (first.language() != QLocale::Chinese) return nullptr;
  auto* translator = new QTranslator(QCoreApplication::instance());
  for (const QString& folder : QtTranslationFolders()) {
    if (translator->load(first, QStringLiteral("qtbase"), QStringLiteral("_"), folder) ||
        translator->load(QStringLiteral("qtbase_zh_CN"), folder)) {
      if (QCoreApplication::installTranslator(translator)) return translator;
      break;
    }
  }
  delete translator;
  return nullptr;
}

}  // namespace valdoria::app
