// The application object: Qt's, with the program's last trap in its event dispatch. An error that no
// handler trapped is reported through HTMLModule.ReportError, naming the window and the object it reached,
// and the program goes on; it never ends the program.
#pragma once

#include <QApplication>

class WebrixApplication : public QApplication {
public:
    WebrixApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // "Form Name: <window>\r\nProc Name: <object>_<event>": whom the untrapped error reached.
    static QString CallerOf(QObject* receiver, const QEvent* event);
};
