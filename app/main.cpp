// valdoria: the desktop program. Shows the gas window and, given a statement file, reopens
// its case; at start it only registers the font substitutions and, under a Chinese user
// interface language, Qt's Chinese translation.
#include <QApplication>

#include "app/forms/app_context.h"
#include "app/forms/form2.h"
#include "app/session/case_opening.h"
#include "app/session/fonts.h"
#include "app/session/instance_slot.h"
#include "app/session/qt_translation.h"
#include "app/session/screen_fit.h"
#include "app/widgets/prompter.h"

int main(int argc, char* argv[]) {
  valdoria::app::FontConfigurationPreload fonts;
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Valdoria"));
  // Ties the windows to the desktop entry and its icon (Wayland).
  QGuiApplication::setDesktopFileName(QStringLiteral("io.github.valdoria.Valdoria"));
  valdoria::app::RegisterFontSubstitutions();
  fonts.Wait();
  valdoria::app::InstallQtTranslation();

  // A second program opens its windows offset from the first's.
  const valdoria::app::InstanceSlot slot;
  valdoria::app::SetPlacementOffset(slot.number());

  valdoria::app::MessageBoxPrompter prompter;
  valdoria::app::AppContext context(prompter);
  valdoria::app::Form2 form2(context);
  form2.show();
  // The only argument is a statement whose case is to be reopened.
  const QStringList arguments = QApplication::arguments();
  if (arguments.size() > 1) {
    valdoria::app::OpenStatementCase(context, arguments.at(1), &form2);
  }
  return application.exec();
}
