// Every assistant of the registry, opened through the frame as a command opens it: it opens and closes
// with and without an editor window, and no error escapes; Cancel and Escape leave the document as it
// was; Apply with no editor window closes it silently (error 91) or, where its line says so, reports and
// keeps it open. An assistant added to the registry is covered here by its line alone.
#include "assistants/Registry.h"
#include "base/Globals.h"
#include "editor/frmEdit.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/RichTextBox.h"
#include "platform/Screen.h"
#include "platform/VbError.h"
#include "shell/frmMain.h"
#include "database/mdlConnection.h"
#include "support//EditorFixture.h"
#include "support/TestEnv.h"

#include <QSet>
#include <QtTest>

using namespace vb;
using Assistants::Entry;

namespace {

const QString kPage = "<table>\r\n<tr><td>abc</td></tr>\r\n</table>";

enum class Action { Close, Cancel, Escape, Apply };

// Open: loaded, and for a form that stays loaded for the whole run, shown.
bool isOpen(const Entry& e) {
    vb::Form* f = FindForm(Assistants::FormName(e));
    if (f && (e.traits & Assistants::kStaysLoaded)) return f->Visible();
    return f != nullptr;
}

vb::CommandButton* cancelButton(vb::Form& f) {
    if (auto* b = f.findChild<vb::CommandButton*>(QStringLiteral("cmdCancel"))) return b;
    // A Cancel button under another name (where Escape presses a different button).
    for (auto* b : f.findChildren<vb::CommandButton*>())
        if (b->Caption() == QLatin1String("&Cancel")) return b;
    for (auto* b : f.findChildren<vb::CommandButton*>())
        if (b->Cancel()) return b;
    return f.findChild<vb::CommandButton*>(QStringLiteral("cmdExit"));
}

// The Apply button by its name, else the Default one (a form whose Default button changes with its
// state keeps its Apply under that name).
vb::CommandButton* applyButton(vb::Form& f) {
    if (auto* b = f.findChild<vb::CommandButton*>(QStringLiteral("cmdApply"))) return b;
    for (auto* b : f.findChildren<vb::CommandButton*>())
        if (b->Default()) return b;
    // A form whose Apply is not its default button (Enter does not apply there).
    for (auto* b : f.findChildren<vb::CommandButton*>())
        if (b->Caption() == QLatin1String("&Apply")) return b;
    return nullptr;
}

bool click(vb::Form& f, vb::CommandButton* button, const char* which) {
    if (!button) qWarning("%s has no %s button", qPrintable(f.Name()), which);
    if (!button) return false;
    button->DoClick();
    return true;
}

// What the user does to the open assistant; false (with a warning) when the form lacks the button.
bool act(vb::Form& f, Action action) {
    switch (action) {
    case Action::Close:
        vb::Unload(&f);
        return true;
    case Action::Cancel:
        return click(f, cancelButton(f), "cmdCancel or Cancel");
    case Action::Escape:
        QTest::keyClick(f.focusWidget() ? f.focusWidget() : f.Client(), Qt::Key_Escape);
        return true;
    case Action::Apply:
        return click(f, applyButton(f), "Default (Apply)");
    }
    return false;
}

// Opens the assistant through the frame and acts on it as its line says it opens: a modal one through
// the modal script (it is shown while the script runs), a modeless one once shown. An error that escapes
// fails the test.
bool openAndAct(const Entry& e, Action action) {
    bool done = false;
    try {
        if (e.opens == Assistants::Opens::Modal) {
            QueueModalScript(Assistants::FormName(e), [&](vb::Form& f) { done = act(f, action); });
            frmMain::instance().OpenAssistant(QLatin1String(e.name));
        } else {
            frmMain::instance().OpenAssistant(QLatin1String(e.name));
            vb::Form* f = FindForm(Assistants::FormName(e));
            if (!f || !f->Visible()) qWarning("%s did not open", e.name);
            done = f && f->Visible() && act(*f, action);
        }
    } catch (const vb::VbError& err) {
        qWarning("%s: error %d escaped: %s", e.name, err.Number(), qPrintable(err.Description()));
        return false;
    }
    if (vb::Err().Number != 0) qWarning("%s left error %d pending", e.name, int(vb::Err().Number));
    return done && vb::Err().Number == 0 && !gInsertInProgress && vb::ActiveUpdateLockCount() == 0 &&
           vb::ActiveHourglassCount() == 0;
}

} // namespace

class TestAssistantRegistry : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testenv::Init(); }
    void init() {
        testenv::ResetCase();
        // Opening a data-control generator sets the provider flags; each form starts from none.
        mdlConnection::Reset();
    }
    void cleanup() {
        for (const Entry& e : Assistants::Entries())
            if (vb::Form* f = FindForm(Assistants::FormName(e))) vb::Unload(f);
        testenv::CloseAllEditors();
    }

    // Each line names its own form, once; a preset line names a command whose form has its own line.
    void linesNameTheirForms() {
        QSet<QString> names;
        for (const Entry& e : Assistants::Entries()) {
            QVERIFY2(!names.contains(QString(e.name).toLower()), e.name);
            names.insert(QString(e.name).toLower());
            QVERIFY2(!Assistants::FormName(e).isEmpty(), e.name);
            QCOMPARE(e.form().Name().toLower(), Assistants::FormName(e).toLower());
            QVERIFY(Assistants::Find(QString(e.name).toUpper()) == &e);
            vb::Unload(&e.form());
        }
        QVERIFY(!Assistants::Open("frmNoSuchAssistant", std::nullopt, nullptr));
    }

    void withoutAnEditor_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("action");
        const auto& entries = Assistants::Entries();
        for (int i = 0; i < int(entries.size()); ++i)
            for (auto [action, name] : {std::pair{Action::Close, "close"},
                                        {Action::Cancel, "Cancel"},
                                        {Action::Escape, "Escape"},
                                        {Action::Apply, "Apply"}})
                QTest::addRow("%s, %s", entries[i].name, name) << i << int(action);
    }
    void withoutAnEditor() {
        QFETCH(int, index);
        QFETCH(int, action);
        const Entry& e = Assistants::Entries()[index];
        const Action a = Action(action);
        if (a == Action::Apply && (e.traits & Assistants::kNoApply)) QSKIP("writes from its own controls");
        if (a == Action::Cancel && (e.traits & Assistants::kNoCancel)) QSKIP("has no Cancel or Exit button");
        testenv::CloseAllEditors();
        QVERIFY(openAndAct(e, a));
        bool staysOpen = false;
        const bool escapeAsks = a == Action::Escape && (e.traits & Assistants::kEscapeAsks);
        if (a == Action::Escape)
            staysOpen = e.traits & (Assistants::kIgnoresEscape | Assistants::kEscapeAsks);
        if (a == Action::Apply) {
            staysOpen = e.traits & (Assistants::kReportsWithoutEditor | Assistants::kApplyStartsDisabled);
            // Silently by the no-editor convention, or with one message where the line says so; an Apply
            // not yet enabled does nothing.
            const bool reports = e.traits & Assistants::kReportsWithoutEditor;
            QCOMPARE(Dialogs::MessageBoxes().size(), qsizetype(reports ? 1 : 0));
        } else {
            QCOMPARE(Dialogs::MessageBoxes().size(), qsizetype(escapeAsks ? 1 : 0));
        }
        QCOMPARE(isOpen(e), staysOpen);
    }

    // With a document open, nothing but Apply changes it.
    void withAnEditor_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("action");
        const auto& entries = Assistants::Entries();
        for (int i = 0; i < int(entries.size()); ++i)
            for (auto [action, name] :
                 {std::pair{Action::Close, "close"}, {Action::Cancel, "Cancel"}, {Action::Escape, "Escape"}})
                QTest::addRow("%s, %s", entries[i].name, name) << i << int(action);
    }
    void withAnEditor() {
        QFETCH(int, index);
        QFETCH(int, action);
        const Entry& e = Assistants::Entries()[index];
        const Action a = Action(action);
        if (a == Action::Cancel && (e.traits & Assistants::kNoCancel)) QSKIP("has no Cancel or Exit button");
        frmEdit* w = testenv::OpenEditor(kPage);
        w->txtEdit->Select(kPage.indexOf("td"), 2);
        const auto before = w->txtEdit->Runs();
        QVERIFY(openAndAct(e, a));
        QCOMPARE(w->txtEdit->Text(), kPage);
        QCOMPARE(w->txtEdit->Runs(), before);
        QVERIFY(!w->objDocument().Changed);
        const bool escapeAsks = a == Action::Escape && (e.traits & Assistants::kEscapeAsks);
        QCOMPARE(Dialogs::MessageBoxes().size(), qsizetype(escapeAsks ? 1 : 0));
        QCOMPARE(isOpen(e),
                 a == Action::Escape && (e.traits & (Assistants::kIgnoresEscape | Assistants::kEscapeAsks)));
    }

    // A form that one caller opens modal and another modeless: the caller names the other way.
    void callerNamesTheOtherWay() {
        for (const Entry& e : Assistants::Entries()) {
            const auto other =
                e.opens == Assistants::Opens::Modal ? Assistants::Opens::Modeless : Assistants::Opens::Modal;
            ModalShowsWithoutScript().clear();
            frmMain::instance().OpenAssistant(QLatin1String(e.name), other);
            if (other == Assistants::Opens::Modal) {
                QCOMPARE(ModalShowsWithoutScript(), QStringList{Assistants::FormName(e)});
            } else {
                QVERIFY(ModalShowsWithoutScript().isEmpty());
                QVERIFY2(e.form().Visible(), e.name);
            }
            vb::Unload(&e.form());
        }
    }
};

QTEST_MAIN(TestAssistantRegistry)
#include "test_assistant_registry.moc"
