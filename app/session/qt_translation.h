// Qt's own texts — the context menu of a text box, the file dialog, the buttons of Qt's
// dialogs — in the user's language: Qt's Chinese translation (qtbase_zh_CN.qm) under a Chinese
// user interface language, Qt's English otherwise.
#pragma once

#include <QLocale>
#include <QStringList>

class QTranslator;

namespace valdoria::app {

// Where the translation is looked for: translations/ beside the program (the Windows
// installation and the portable folder), then Qt's own translations folder (on Debian the
// package qt6-translations-l10n).
QStringList QtTranslationFolders();

// Installs Qt's translation for `locale` into the application when its language is Chinese and
// returns it (the application owns it); nullptr when none was installed. A Chinese locale
// without a translation of its own (Traditional Chinese where only Simplified is shipped) gets
// the Simplified one.
QTranslator* InstallQtTranslation(const QLocale& locale = QLocale::system());

}  // namespace valdoria::app
