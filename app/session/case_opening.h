// Reopening a case from its statement: `valdoria FILE.docx`, a statement dropped onto either
// window, or Ctrl+O in either window.
//
// The case is read back whole (a damaged case gives one message and changes nothing), then
// verified: a statement whose text or results no longer match its case says so in one message,
// with the differences as valdoria-calc verify prints them. Then the case is opened as a user
// would type it again, through the windows' SetCase: the medium is picked in Form2's list (so
// the matching window is shown exactly as a pick shows it, Form1 for liquefied gas), the
// liquefied-gas window's option buttons are clicked, every box is filled with its text as
// typed (hidden boxes included, the result boxes with what they showed), and 计算 is pressed.
// A .docx and a .pdf statement are opened alike.
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace valdoria::app {

class AppContext;

// Opens the case of the statement at `path` in its window. False, after one message over
// `parent`, when the file cannot be read or is not a statement; nothing has changed then.
bool OpenStatementCase(AppContext& context, const QString& path, QWidget* parent);

// Lets `window` open cases: statement files dropped onto it (or any of its boxes), and Ctrl+O,
// which asks for a file starting in the statements' folder.
void AcceptStatements(AppContext& context, QWidget& window);

// Asks for the statement to open; returns its path, empty when the user cancels. The default
// is a file dialog starting in Documents/计算书; tests put their own.
using StatementChooser = std::function<QString(QWidget* parent)>;
void SetStatementChooser(StatementChooser chooser);

}  // namespace valdoria::app
