// The application object: Qt's, with the program's traps for errors that no handler trapped. A form's
// handler that Qt runs is guarded where the control hands it the event (platform/EventGuard.h); the
// application reports what those guards catch, and keeps a last trap in its event dispatch for anything
// else. Either way the error is reported through HTMLModule.ReportError, naming the window and the object
// it reached, and the program goes on; it never ends the program.
#pragma once

#include <QApplication>

class WebrixApplication : public QApplication {
public:
    WebrixApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // "Form Name: <window>\r\nProc Name: <object>_<event>": whom the untrapped error reached.
    static QString CallerOf(QObject* receiver, const QEvent* event);
};
