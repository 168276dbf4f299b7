// Every window of the program shows all of its text in the desktop's font and stays on the screen: each
// assistant of the registry (each of its lines), each pane in the frame, the editor window and every other
// dialog, on every tab. A form added to the sources without a row here fails everyFormHasARow.
#include "assistants/Registry.h"
#include "assistants/markup/frmGen2.h"
#include "assistants/server/frmServer.h"
#include "assistants/style/frmAdd.h"
#include "database/frmServerConnect.h"
#include "database/frmViewer.h"
#include "database/mdlConnection.h"
#include "editor/frmBrowser.h"
#include "editor/frmEdit.h"
#include "editor/frmFind.h"
#include "editor/frmGoTo.h"
#include "editor/frmInternetURL.h"
#include "help/frmAbout.h"
#include "help/frmShortcut.h"
#include "help/frmTip.h"
#include "platform/CommandBar.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/FormSize.h"
#include "platform/Screen.h"
#include "platform/VbError.h"
#include "publish/frmFTP.h"
#include "publish/frmFTPProfile.h"
#include "search/Form1.h"
#include "search/frmGlobal.h"
#include "search/frmGlobalError.h"
#include "search/frmGlobalSelect.h"
#include "search/frmGlobalSettings.h"
#include "settings/frmOptions.h"
#include "shell/PaneTable.h"
#include "shell/frmMain.h"
#include "shell/frmSplash.h"
#include "support/DialogFit.h"
#include "support/EditorFixture.h"
#include "support/TestEnv.h"
#include "toolbox/frmCodeLibrary.h"

#include <QDirIterator>
#include <QRegularExpression>
#include <QSet>
#include <QStyle>
#include <QStyleOption>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

namespace {

const QString kPage = QStringLiteral("<html>\r\n<body>\r\n<p>text</p>\r\n</body>\r\n</html>");

// The dialogs that are neither assistants of the registry nor panes, each opened as its callers do.
struct Dialog {
    const char* name;
    vb::Form& (*form)();
};
template <class F> vb::Form& instanceOf() {
    return F::instance();
}
const std::vector<Dialog>& OtherDialogs() {
    static const std::vector<Dialog> dialogs = {
        {"Form1", instanceOf<Form1>},
        {"frmAbout", instanceOf<frmAbout>},
        {"frmAdd", instanceOf<frmAdd>},
        {"frmBrowser", instanceOf<frmBrowser>},
        {"frmCObj", instanceOf<frmCObj>},
        {"frmCodeLibrary", instanceOf<frmCodeLibrary>},
        {"frmFTP", instanceOf<frmFTP>},
        {"frmFTPProfile", instanceOf<frmFTPProfile>},
        {"frmFind", instanceOf<frmFind>},
        {"frmGen2", instanceOf<frmGen2>},
        {"frmGlobal", instanceOf<frmGlobal>},
        {"frmGlobalError", instanceOf<frmGlobalError>},
        {"frmGlobalSelect", instanceOf<frmGlobalSelect>},
        {"frmGlobalSettings", instanceOf<frmGlobalSettings>},
        {"frmGoTo", instanceOf<frmGoTo>},
        {"frmInternetURL", instanceOf<frmInternetURL>},
        {"frmOptions", instanceOf<frmOptions>},
        {"frmServer", instanceOf<frmServer>},
        {"frmServerConnect", instanceOf<frmServerConnect>},
        {"frmShortcut", instanceOf<frmShortcut>},
        {"frmSplash", instanceOf<frmSplash>},
        {"frmTip", instanceOf<frmTip>},
        {"frmViewer", instanceOf<frmViewer>},
    };
    return dialogs;
}

// The forms that give their outer size in twips while they load (-1: the form keeps the size it was made
// with in that direction).
struct OuterSize {
    const char* row;
    const char* form;
    int width;
    int height;
};
const std::vector<OuterSize>& OuterSizes() {
    static const std::vector<OuterSize> sizes = {
        {"ad rotator", "frmAdCreator", 7725, 1185},
        {"SELECT builder", "frmSQL", 6150, -1},
        {"code librarian", "frmCodeLibrary", -1, 4845},
        {"search window", "frmGlobal", 5730, -1},
    };
    return sizes;
}

// Of a form whose code gives its outer height (as it loads, or later, as a form that folds out does), a
// desktop shows the client less its title bar; a platform that draws none (its frame no thicker at the
// top than at the bottom) leaves that part in view.
int titleBarNotDrawn(const vb::Form& f) {
    if (!vb::OuterHeightFromCode(f)) return 0;
    QStyleOptionTitleBar title;
    title.initFrom(&f);
    const int drawn =
        (f.geometry().top() - f.frameGeometry().top()) - (f.frameGeometry().bottom() - f.geometry().bottom());
    return std::max(0, f.style()->pixelMetric(QStyle::PM_TitleBarHeight, &title, &f) - drawn);
}

// The form as a desktop shows it: a title bar the platform under test does not draw comes out of the
// client, as on a desktop, and the form lays itself out in what is left (Form_Resize runs).
QString unreadable(vb::Form& f) {
    QApplication::processEvents();
    if (const int lost = titleBarNotDrawn(f); lost > 0) {
        const bool fixed = f.minimumHeight() == f.maximumHeight();
        if (fixed)
            f.setFixedHeight(f.height() - lost);
        else
            f.resize(f.width(), f.height() - lost);
        QApplication::processEvents();
    }
    return testenv::UnreadableTextsOnEveryTab(f).join(QLatin1Char('\n'));
}

// Opens the named form as its callers do (an assistant by its registry line, modal ones through the modal
// script) and runs look on it while it shows; false when it did not show.
bool openAndLook(const QString& name, const std::function<void(vb::Form&)>& look) {
    bool shown = false;
    auto lookAt = [&](vb::Form& f) {
        shown = f.isVisible();
        QApplication::processEvents();
        if (shown) look(f);
    };
    if (const Assistants::Entry* e = Assistants::Find(name)) {
        if (e->opens == Assistants::Opens::Modal) {
            vb::QueueModalScript(Assistants::FormName(*e), lookAt);
            frmMain::instance().OpenAssistant(name);
        } else {
            frmMain::instance().OpenAssistant(name);
            if (vb::Form* f = vb::FindForm(Assistants::FormName(*e))) lookAt(*f);
        }
        return shown;
    }
    for (const Dialog& d : OtherDialogs()) {
        if (name != QLatin1String(d.name)) continue;
        d.form().Show(vb::vbModeless);
        lookAt(d.form());
    }
    return shown;
}

void unloadAllBut(const QSet<QString>& keep) {
    for (vb::Form* f : vb::Forms())
        if (!keep.contains(f->Name())) vb::Unload(f);
}

// The forms of the sources: each class that derives from vb::Form, or from such a class, by its name.
QHash<QString, QString> formClasses() {
    static const QRegularExpression declaration(
        QStringLiteral(R"(class\s+(\w+)\s*(?:final\s*)?:\s*public\s+((?:\w+::)*\w+))"));
    QHash<QString, QString> baseOf;
    QDirIterator it(QStringLiteral(WEBRIX_TESTS_DIR "/../src"), {QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (!file.open(QIODevice::ReadOnly)) continue;
        const QString text = QString::fromUtf8(file.readAll());
        for (auto m = declaration.globalMatch(text); m.hasNext();) {
            const auto hit = m.next();
            baseOf.insert(hit.captured(1), hit.captured(2).section(QStringLiteral("::"), -1));
        }
    }
    QHash<QString, QString> forms;
    for (auto i = baseOf.cbegin(); i != baseOf.cend(); ++i) {
        QString base = i.value();
        for (int depth = 0; depth < 8 && base != QLatin1String("Form"); ++depth)
            base = baseOf.value(base);
        if (base == QLatin1String("Form")) forms.insert(i.key(), i.value());
    }
    return forms;
}

} // namespace

class TestDialogFit : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        testenv::Init();
        frmMain::instance().resize(1000, 700);
        frmMain::instance().showNormal();
        QApplication::processEvents();
    }
    void init() {
        testenv::ResetCase();
        mdlConnection::Reset();
    }
    void cleanup() {
        unloadAllBut({QStringLiteral("frmMain")});
        testenv::CloseAllEditors();
        unloadAllBut({QStringLiteral("frmMain")});
    }

    void assistants_data() {
        QTest::addColumn<int>("index");
        const auto& entries = Assistants::Entries();
        for (int i = 0; i < int(entries.size()); ++i)
            QTest::newRow(entries[i].name) << i;
    }
    void assistants() {
        QFETCH(int, index);
        const Assistants::Entry& e = Assistants::Entries()[index];
        testenv::OpenEditor(kPage, 0);
        QString lines;
        try {
            QVERIFY2(openAndLook(QLatin1String(e.name), [&](vb::Form& f) { lines = unreadable(f); }), e.name);
        } catch (const vb::VbError& err) {
            QFAIL(qPrintable(err.Description()));
        }
        QVERIFY2(lines.isEmpty(), qPrintable(lines));
    }

    void dialogs_data() {
        QTest::addColumn<int>("index");
        for (int i = 0; i < int(OtherDialogs().size()); ++i)
            QTest::newRow(OtherDialogs()[i].name) << i;
    }
    void dialogs() {
        QFETCH(int, index);
        testenv::OpenEditor(kPage, 0);
        QString lines;
        QVERIFY(openAndLook(QLatin1String(OtherDialogs()[index].name),
                            [&](vb::Form& f) { lines = unreadable(f); }));
        QVERIFY2(lines.isEmpty(), qPrintable(lines));
    }

    // Every pane, and an editor window.
    void panes_data() {
        QTest::addColumn<int>("index");
        for (int i = 0; i < int(Panes::Rows().size()); ++i)
            QTest::newRow(Panes::Rows()[i].tool) << i;
    }
    void panes() {
        QFETCH(int, index);
        const Panes::Row& row = Panes::Rows()[index];
        vb::CommandBar& bar = *frmMain::instance().abDDWordPad;
        vb::CommandBarBand& band = bar.Band(QLatin1String(row.band));
        band.SetVisible(true);
        if (vb::CommandBarBand* box = band.Parent()) {
            box->SetVisible(true);
            box->SetCurrentChildBand(band);
        }
        vb::Form& pane = row.form();
        // The frame docks its panes as the program starts; on its own the pane shows as a window.
        if (!pane.isVisible()) pane.Show(vb::vbModeless);
        QApplication::processEvents();
        QVERIFY2(pane.isVisible(), row.tool);
        const QString lines = unreadable(pane);
        QVERIFY2(lines.isEmpty(), qPrintable(lines));
    }
    void editorWindow() {
        frmEdit* w = testenv::OpenEditor(kPage, 0);
        const QString lines = unreadable(*w);
        QVERIFY2(lines.isEmpty(), qPrintable(lines));
    }

    // Every form of the sources is opened above (a base of forms by the forms that derive from it).
    void everyFormHasARow() {
        QSet<QString> covered = {QStringLiteral("frmMain"), QStringLiteral("frmEdit")};
        for (const Assistants::Entry& e : Assistants::Entries())
            covered.insert(e.form().Name());
        for (const Panes::Row& row : Panes::Rows())
            covered.insert(QLatin1String(row.tool));
        for (const Dialog& d : OtherDialogs())
            covered.insert(QLatin1String(d.name));
        const QHash<QString, QString> forms = formClasses();
        QVERIFY(forms.size() > 60);
        for (auto i = forms.cbegin(); i != forms.cend(); ++i)
            if (covered.contains(i.key())) covered.insert(i.value()); // its base
        QStringList missing;
        for (auto i = forms.cbegin(); i != forms.cend(); ++i)
            if (!covered.contains(i.key())) missing << i.key();
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral(", "))));
    }

    // The sizes a form's code gives it after it opened: each shows all of the form's controls.
    void sizesSetLater_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("box");
        QTest::newRow("Form Assistant, database part") << "frmForms"
                                                       << "chkAuto";
    }
    void sizesSetLater() {
        QFETCH(QString, name);
        QFETCH(QString, box);
        testenv::OpenEditor(kPage, 0);
        QString lines;
        QVERIFY(openAndLook(name, [&](vb::Form& f) {
            auto* check = f.findChild<vb::CheckBox*>(box);
            QVERIFY(check);
            check->SetValue(vb::vbChecked);
            lines = unreadable(f);
            check->SetValue(vb::vbUnchecked);
            lines += unreadable(f);
        }));
        QVERIFY2(lines.isEmpty(), qPrintable(lines));
    }

    // A box shows the widest value it takes whole.
    void widestValues_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("value");
        QTest::newRow("FTP port") << "frmFTPProfile"
                                  << "txtPort"
                                  << "44493";
    }
    void widestValues() {
        QFETCH(QString, form);
        QFETCH(QString, box);
        QFETCH(QString, value);
        QString lines;
        QVERIFY(openAndLook(form, [&](vb::Form& f) {
            if (auto* text = f.findChild<vb::TextBox*>(box)) text->SetText(value);
            lines = unreadable(f);
        }));
        QVERIFY2(lines.isEmpty(), qPrintable(lines));
    }

    // A size a form sets while it loads, before its window exists, is its outer size once shown.
    void aSizeSetInLoadIsTheOuterSize_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        for (const OuterSize& s : OuterSizes())
            QTest::newRow(s.row) << QString::fromLatin1(s.form) << s.width << s.height;
    }
    void aSizeSetInLoadIsTheOuterSize() {
        QFETCH(QString, name);
        QFETCH(int, width);
        QFETCH(int, height);
        testenv::OpenEditor(kPage, 0);
        QSize outer;
        int twipsWide = 0, twipsHigh = 0;
        QVERIFY(openAndLook(name, [&](vb::Form& f) {
            outer = f.frameGeometry().size();
            twipsWide = f.Width();
            twipsHigh = f.Height();
        }));
        if (width >= 0) {
            QCOMPARE(outer.width(), vb::TwipsToPixels(width));
            QCOMPARE(twipsWide, width);
        }
        if (height >= 0) {
            QCOMPARE(outer.height(), vb::TwipsToPixels(height));
            QCOMPARE(twipsHigh, height);
        }
    }
};

// The forms are measured on a screen of a small desktop's size rather than on the offscreen platform's
// 800 x 600.
int main(int argc, char** argv) {
    QTemporaryDir dir;
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen" && dir.isValid()) {
        const QString config = dir.filePath(QStringLiteral("screen.json"));
        QFile file(config);
        if (file.open(QIODevice::WriteOnly))
            file.write(R"({"screens": [{"name": "desktop", "x": 0, "y": 0, "width": 1024, "height": 768,
                          "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
        file.close();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toLocal8Bit());
    }
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestDialogFit test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "test_dialog_fit.moc"
