// The run's work on each file: search only or search and replace, the file's log line, and what a
// failure asks of the user.
#include "search/SearchRun.h"

#include "platform/Dialogs.h"
#include "platform/VbError.h"
#include "platform/VbStrings.h"

#include <new>

using vb::vbCr;

bool SearchRun::handleFolder(const QString& folder) {
    // A folder the walk could not open has been reported already.
    if (m_unopenedFolders.contains(folder)) return true;
    QStringList names;
    if (Failure f = SearchFiles::ListFiles(folder, m_settings.extension, names)) return runError(f);
    for (const QString& name : std::as_const(names)) {
        if (stopping()) return false;
        m_lastListed = name;
        const QString path = folder + name;
        try {
            if (m_settings.searchOnly)
                searchOnly(path);
            else
                searchAndReplace(path);
        } catch (const std::bad_alloc&) {
            // A file whose text, or its new text, does not fit in memory: refused by name, and the run goes
            // on with the next file.
            m_buffer = QByteArray();
            m_output = QByteArray();
            const Failure f{SearchFiles::kOutOfMemory,
                            QStringLiteral("Out of memory: the file is too large to be searched")};
            if (m_settings.searchOnly)
                searchOnlyError(path, f);
            else
                replaceError(path, f);
        }
        if (!waitWhilePaused()) return false;
    }
    return true;
}

bool SearchRun::readFile(const QString& path, Failure& f, SearchFiles::Id& id) {
    emit Progress(path);
    f = SearchFiles::ReadFile(path, m_buffer, id, &m_stamp);
    // The same file reached again (a symlink to it) is left alone: a replacement holding the search
    // text would otherwise grow a second time.
    if (!f && m_handled.contains(id)) return false;
    ++m_filesSearched;
    return true;
}

void SearchRun::searchAndReplace(const QString& path) {
    Failure f;
    SearchFiles::Id id;
    if (!readFile(path, f, id)) return;
    if (f) {
        replaceError(path, f);
        return;
    }
    // A file left as it is keeps its id; a rewritten one may get a new id (a file with other hard links
    // keeps its id, and every name of it has the new text).
    if (SearchText::IsBinary(m_buffer)) {
        m_handled.insert(id);
        if (m_logging)
            logRun(SearchLog::BinaryBlock(path, vb::errOverflow, vb::StandardDescription(vb::errOverflow)));
        return;
    }
    const qint64 hits = m_text->Replace(m_buffer, m_output);
    // A stop that came while the file was in hand leaves it as it was.
    if (hits == 0 || stopping()) {
        m_handled.insert(id);
        return;
    }
    m_hits += hits;
    ++m_filesFound;
    if ((f = SearchFiles::WriteFile(path, m_output, m_stamp, m_buffer))) {
        m_handled.insert(id);
        replaceError(path, f);
        return;
    }
    SearchFiles::Id now;
    if (!SearchFiles::IdOf(path, now)) m_handled.insert(now);
    if (m_logging) logRun({path});
}

void SearchRun::searchOnly(const QString& path) {
    Failure f;
    SearchFiles::Id id;
    if (!readFile(path, f, id)) return;
    if (f) {
        searchOnlyError(path, f);
        return;
    }
    m_handled.insert(id);
    if (SearchText::IsBinary(m_buffer)) {
        logRun(SearchLog::BinaryBlock(path, vb::errOverflow, vb::StandardDescription(vb::errOverflow)));
        return;
    }
    const qint64 hits = m_text->Count(m_buffer);
    if (hits == 0) return;
    ++m_filesFound;
    m_hits += hits;
    logRun({path});
}

void SearchRun::replaceError(const QString& path, const Failure& f) {
    if (f.number == 70 || f.number == vb::errPathFileAccess)
        accessError(path, f);
    else
        otherFileError(path, f);
}

void SearchRun::accessError(const QString& path, const Failure& f) {
    const QString number = QString::number(f.number);
    if (m_noPrompt) {
        if (m_logging) logRun(SearchLog::ErrorBlock(number, f.description, path));
        if (m_logAccessErrors) logError(number, f.description, path);
        return;
    }
    const QString label1 = f.description.toUpper() + QStringLiteral(" while on ") + path;
    QString label2 = QStringLiteral("You can have this error noted in ") + SearchLog::LogPath() +
                     QStringLiteral("zuv~err.log ");
    if (m_logging) {
        logRun(SearchLog::ErrorBlock(number, f.description, path));
        label2 += vbCr + QStringLiteral("This error will be noted in the log you are creating anyway.");
    }
    beep();
    QString tag =
        onUi([&] { return ui.FileErrorPrompt ? ui.FileErrorPrompt(label1, label2) : QStringLiteral("c00"); });
    tag = tag.leftJustified(3, QLatin1Char('0'));
    const bool logIt = tag[1] == QLatin1Char('1');
    if (logIt) logError(number, f.description, path);
    if (tag[0] == QLatin1Char('x')) {
        if (m_logging) notepad(LogFile(), false);
        endApplication();
        return;
    }
    if (tag[2] == QLatin1Char('1')) {
        m_noPrompt = true;
        m_logAccessErrors = logIt;
    }
    if (tag[0] == QLatin1Char('s')) {
        requestStop();
        stoppedBox();
    }
}

void SearchRun::otherFileError(const QString& path, const Failure& f) {
    const QString number = QString::number(f.number);
    QString extra;
    if (m_logging) {
        logRun(SearchLog::ErrorBlock(number, f.description, path));
        extra = vbCr + QStringLiteral("Error will be noted in the log you are creating anyway.");
    }
    const int answer = msgBox(QStringLiteral("Error # ") + number + QStringLiteral(": ") + f.description +
                                  vbCr + vbCr + QStringLiteral("Do you want a error noted in ") +
                                  SearchLog::LogPath() + QStringLiteral("zuv~err.log ?") + extra + vbCr +
                                  vbCr + QStringLiteral("To stop the program, select Cancel."),
                              vb::vbYesNoCancel | vb::vbCritical, QStringLiteral("ZUV [error]"));
    if (answer == vb::vbYes) logError(number, f.description, path);
    if (answer == vb::vbCancel) {
        requestStop();
        if (m_logging) notepad(LogFile(), false);
    }
}

void SearchRun::searchOnlyError(const QString& path, const Failure& f) {
    const QString number = QString::number(f.number);
    logRun(SearchLog::ErrorBlock(number, f.description + QStringLiteral("in ZUV module s_o."), path));
    const int answer = msgBox(QStringLiteral("Error # ") + number + QStringLiteral(": ") + f.description +
                                  vbCr + QStringLiteral("Currnet file: ") + path + vbCr +
                                  QStringLiteral("Error will be noted in log file.") + vbCr + vbCr +
                                  QStringLiteral("Do you wish to continue?"),
                              vb::vbYesNo | vb::vbCritical, QStringLiteral("ZUV [error]"));
    if (answer != vb::vbYes) {
        requestStop();
        notepad(LogFile(), true);
    }
}

void SearchRun::stoppedBox() {
    if (m_logging) {
        const QString log = LogFile();
        if (msgBox(QStringLiteral("Log File name:") + vbCr + log + vbCr + vbCr +
                       QStringLiteral("Open log in Notepad?"),
                   vb::vbYesNo) == vb::vbYes)
            notepad(log, true);
    } else {
        msgBox(QStringLiteral("Done"), vb::vbOKOnly);
    }
}

void SearchRun::logRun(const QStringList& lines) {
    if (!m_log.IsOpen()) return;
    if (Failure f = m_log.Append(lines)) {
        // Asked once: the log stays as far as it got.
        m_log.Close();
        runError(f);
    }
}

void SearchRun::logError(const QString& numberText, const QString& description, const QString& file) {
    SearchLog::AppendToErrorLog(SearchLog::ErrorBlock(numberText, description, file));
}
