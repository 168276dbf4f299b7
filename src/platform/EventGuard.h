// Where Qt hands an event to a form's handler, the handler runs under a guard: an error it leaves
// untrapped is caught there and reported, and never unwinds through Qt's own frames (which have no
// cleanups for it). The report itself belongs to the program above this layer: it installs the hook.
// An event that code sets off through Qt (a setter whose Qt call emits the signal) is no delivery: its
// handler's error is carried past Qt and raised again in the setter, so the calling code meets it.
#pragma once

#include <QString>
#include <functional>

class QAction;
class QObject;

namespace vb {

// Reports an untrapped error (pending in Err) of the handler of event on the control control of form.
using EventErrorReport =
    std::function<void(const QString& form, const QString& control, const QString& event)>;
void SetEventErrorReport(EventErrorReport report);

// Runs handler for the event named event of source (a control, an action, a timer). An error it raises
// goes to the report hook, named after source's window and source; without a hook it stays in Err.
// Inside FromCode, the error goes back to the code instead.
void Deliver(const QObject* source, const char* event, const std::function<void()>& handler);

// Runs fn, code's own call into Qt; an error that a handler Qt ran meanwhile raised is raised here
// after Qt has returned.
void FromCode(const std::function<void()>& fn);

// A menu item's Click: handler runs, guarded, when action is triggered (context ends the connection).
void OnClick(QAction* action, QObject* context, const std::function<void()>& handler);

} // namespace vb
