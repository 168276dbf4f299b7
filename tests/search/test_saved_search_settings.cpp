// The saved search settings in the program folder's "zuv.ini": the bytes of an entry, duplicate and empty
// names, line breaks refused, applying and deleting entries, cut-short files; and the search window's
// stored place.
#include "platform/FileIO.h"
#include "platform/Registry.h"
#include "platform/VbStrings.h"
#include "search/SavedSearchSettings.h"
#include "search/SearchStartup.h"
#include "support/TestEnv.h"

#include <QFile>
#include <QtTest>

using namespace SavedSearchSettings;
using vb::vbCr;

namespace {

Entry entry(const QString& name, const QString& find = QStringLiteral("old")) {
    Entry e;
    e.name = name;
    e.find = find;
    e.replace = QStringLiteral("new");
    e.extension = QStringLiteral(".htm");
    e.folder = QStringLiteral("/web");
    // The flags alternate 1, 0, 1, 0, so two neighbouring flags written in the wrong order would
    // change the bytes that entryBytes() and endsInEmptyLines() compare.
    e.ignoreCase = 1;
    e.includeSubfolders = 0;
    e.log = 1;
    e.searchOnly = 0;
    return e;
}

// Gives the raw bytes rather than decoded lines, so a changed line end or encoding fails a
// comparison even when the text reads the same.
QByteArray fileBytes() {
    return testenv::ReadFile(FilePath());
}

// Ends the last line too, so the file holds whole lines. Tests that need an unended last line, LF
// ends or bytes that are not UTF-8 call testenv::WriteFile directly.
void writeLines(const QStringList& lines) {
    testenv::WriteFile(FilePath(), (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
}

// Builds one group of ten lines: six here plus the four the caller passes as flags. Replace and
// folder are derived from the name ("two" gives "r-two" and "/f/two"), so a value read from the
// wrong group shows which entry it came from.
QStringList entryLines(const QString& name, const QString& find, const QStringList& flags) {
    return QStringList({QString(), name, find, QStringLiteral("r-") + name, QStringLiteral(".asp"),
                        QStringLiteral("/f/") + name}) +
           flags;
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data() fills the table for the slot
// of the same name, which then runs once per row, with init() before each run.
class TestSavedSearchSettings : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { testenv::Init(); }
    void init() {
        testenv::ResetCase();
        // The result is ignored because the file is often absent. Tests that expect an empty
        // start, such as the "missing" row of emptyFiles(), depend on this removal.
        QFile::remove(FilePath());
    }

    void entryBytes() {
        QCOMPARE(FilePath(), testenv::ProgramFolder() + QStringLiteral("/zuv.ini"));
        QCOMPARE(Save(entry(QStringLiteral("Site A"))), QString());
        QCOMPARE(fileBytes(), QByteArray("\r\nSite A\r\nold\r\nnew\r\n.htm\r\n/web\r\n1\r\n0\r\n1\r\n0\r\n"));
        QCOMPARE(Names(), QStringList{"Site A"});
    }

    void duplicateAndEmptyNames() {
        QCOMPARE(Save(entry(QStringLiteral("Site A"))), QString());
        // Kept as the reference for both refusals below: a refused save must leave the file byte
        // for byte as it was, not merely keep the same names.
        const QByteArray one = fileBytes();
        QCOMPARE(Save(entry(QStringLiteral("Site A"))), QStringLiteral("Sorry, Site A is a duplicate.") +
                                                            vbCr +
                                                            QStringLiteral("Please pick a different title."));
        QCOMPARE(fileBytes(), one);
        QCOMPARE(Save(entry(QString())), QStringLiteral("You must select a name"));
        QCOMPARE(fileBytes(), one);
        // Names are compared exactly: a difference in case or a trailing space makes a new entry,
        // and the space survives being stored and listed.
        QCOMPARE(Save(entry(QStringLiteral("site a"))), QString());
        QCOMPARE(Save(entry(QStringLiteral("Site A "))), QString());
        QCOMPARE(Names(), QStringList({"Site A", "site a", "Site A "}));
    }

    // A value holding a line break would shift every later entry: the save is refused.
    void lineBreaksRefused_data() {
        QTest::addColumn<QString>("find");
        QTest::addColumn<QString>("replace");
        QTest::addColumn<QString>("what");
        QTest::newRow("find, lf") << "a\nb"
                                  << "x"
                                  << "The Search text";
        // The message is the same for LF, CR LF and a lone CR; only the field named in front
        // differs, which is why the table carries that text as a column.
        QTest::newRow("find, crlf") << "a\r\nb"
                                    << "x"
                                    << "The Search text";
        QTest::newRow("replace, cr") << "a"
                                     << "x\ry"
                                     << "The Replace text";
    }

    void lineBreaksRefused() {
        QFETCH(QString, find);
        QFETCH(QString, replace);
        QFETCH(QString, what);
        // An entry is saved first so that the refusal is checked against a file with content: the
        // bytes compared at the end prove that nothing was appended or rewritten.
        QCOMPARE(Save(entry(QStringLiteral("first"))), QString());
        const QByteArray before = fileBytes();
        Entry e = entry(QStringLiteral("second"), find);
        e.replace = replace;
        QCOMPARE(Save(e), what + QStringLiteral(" holds a line break, which ") + FilePath() +
                              QStringLiteral(" cannot store.") + vbCr +
                              QStringLiteral("Please remove it before saving."));
        QCOMPARE(fileBytes(), before);
    }

    // Applying the second of three entries reads lines 13 to 20; flag lines give rounded numbers.
    void apply_data() {
        QTest::addColumn<QStringList>("flags");
        QTest::addColumn<QList<int>>("values");
        // The values are in file order: ignoreCase, includeSubfolders, log, searchOnly. A flag can
        // be 0, 1 or 2, so it is held as an int and not as a bool.
        QTest::newRow("ones and zeros") << QStringList({"1", "0", "1", "0"}) << QList<int>({1, 0, 1, 0});
        QTest::newRow("greyed and empty") << QStringList({"2", "", "1", "1"}) << QList<int>({2, 0, 1, 1});
        // A half goes to the even neighbour: 0.5 gives 0, while 1.5 and 2.5 both give 2. Rounding
        // halves up would give 1, 2 and 3 instead.
        QTest::newRow("halves to even")
            << QStringList({"0.5", "1.5", "2.5", "1.4"}) << QList<int>({0, 2, 2, 1});
        // A leading number is enough, so "1 and more" gives 1, and text without one gives 0.
        // Results outside 0 to 2, here 7 and -1, become 0 rather than the nearest limit.
        QTest::newRow("not numbers, out of range")
            << QStringList({"abc", "7", "-1", "1 and more"}) << QList<int>({0, 0, 0, 1});
    }

    void apply() {
        QFETCH(QStringList, flags);
        QFETCH(QList<int>, values);
        // The neighbours carry flags of all 0 and all 1 and their own texts, so a read that slips
        // into the group before or after does not pass as the second entry.
        writeLines(entryLines("one", "f1", {"0", "0", "0", "0"}) + entryLines("two", "f2", flags) +
                   entryLines("three", "f3", {"1", "1", "1", "1"}));
        QCOMPARE(Names(), QStringList({"one", "two", "three"}));
        // The index counts from 0, as in the list Names() returns, so 1 is the entry "two". The
        // eight values counted are those after the name: four texts and four flags.
        const Applied a = Read(1);
        QCOMPARE(a.message, QString());
        QCOMPARE(a.valuesRead, 8);
        QCOMPARE(a.entry.name, QStringLiteral("two"));
        QCOMPARE(a.entry.find, QStringLiteral("f2"));
        QCOMPARE(a.entry.replace, QStringLiteral("r-two"));
        QCOMPARE(a.entry.extension, QStringLiteral(".asp"));
        QCOMPARE(a.entry.folder, QStringLiteral("/f/two"));
        QCOMPARE(QList<int>({a.entry.ignoreCase, a.entry.includeSubfolders, a.entry.log, a.entry.searchOnly}),
                 values);
    }

    // An entry cut short by the end of the file: the values before the end, and the message.
    void cutShort_data() {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("valuesRead");
        QTest::newRow("ends after the find line") << 13 << 0;
        QTest::newRow("ends after the folder line") << 16 << 3;
        QTest::newRow("ends after the ninth line") << 19 << 6;
        QTest::newRow("whole, no trailing line") << 20 << 8;
    }

    void cutShort() {
        QFETCH(int, lines);
        QFETCH(int, valuesRead);
        const QStringList all =
            entryLines("one", "f1", {"0", "0", "0", "0"}) + entryLines("two", "f2", {"1", "1", "1", "1"});
        // writeLines() would add a final line end and so change which values count as read; the
        // join leaves the last line open.
        testenv::WriteFile(FilePath(), all.mid(0, lines).join("\r\n").toUtf8()); // no line end after the last
        const Applied a = Read(1);
        QCOMPARE(a.valuesRead, valuesRead);
        QCOMPARE(a.message, valuesRead == 8
                                ? QString()
                                : testenv::ProgramFolder() + QStringLiteral("/zuv.ini is corrupt.") + vbCr +
                                      QStringLiteral("Delete file and resave settings."));
        // Values read before the end stay in the entry beside the error message, while the folder
        // stays empty until a fourth value is counted. A caller therefore has to look at the
        // message or valuesRead, not just at whether fields are filled.
        if (valuesRead >= 3) QCOMPARE(a.entry.extension, QStringLiteral(".asp"));
        if (valuesRead < 4) QCOMPARE(a.entry.folder, QString());
        if (valuesRead < 8) {
            const QByteArray before = fileBytes();
            // Delete refuses the same short entry with a message of its own and leaves the file
            // untouched, since the group's end cannot be found.
            QCOMPARE(Delete(1),
                     QStringLiteral("INI file is corrupt.If this message persists, delete ") + FilePath());
            QCOMPARE(fileBytes(), before);
        }
    }

    void deleteEntries() {
        // The first of two: an empty line followed by the second entry's lines 2 to 10.
        writeLines(entryLines("one", "f1", {"0", "0", "0", "0"}) +
                   entryLines("two", "f2", {"1", "0", "1", "0"}));
        QCOMPARE(Delete(0), QString());
        // The survivor moves up to index 0, which is why the next call passes 0 again. Indexes
        // taken from Names() before a deletion no longer fit after it.
        QCOMPARE(fileBytes(), (entryLines("two", "f2", {"1", "0", "1", "0"}).join("\r\n") + "\r\n").toUtf8());
        // The only one: the file goes.
        QCOMPARE(Delete(0), QString());
        QVERIFY(!QFile::exists(FilePath()));
        QCOMPARE(Names(), QStringList());
        // Nothing chosen, or no file: nothing happens.
        QCOMPARE(Delete(0), QString());
        writeLines(entryLines("one", "f1", {"0", "0", "0", "0"}) +
                   entryLines("two", "f2", {"1", "0", "1", "0"}));
        const QByteArray two = fileBytes();
        // -1 stands for no selection. It gives an empty message, just like a successful deletion,
        // so only the unchanged bytes tell the two apart.
        QCOMPARE(Delete(-1), QString());
        QCOMPARE(fileBytes(), two);
    }

    // A trailing group of three lines is listed; deleting another entry drops it from the rewritten file.
    void trailingGroup() {
        writeLines(entryLines("one", "f1", {"0", "0", "0", "0"}) +
                   entryLines("two", "f2", {"1", "0", "1", "0"}) + QStringList({"", "three", "f3"}));
        QCOMPARE(Names(), QStringList({"one", "two", "three"}));
        QCOMPARE(Delete(1), QString());
        QCOMPARE(fileBytes(), (entryLines("one", "f1", {"0", "0", "0", "0"}).join("\r\n") + "\r\n").toUtf8());
    }

    void emptyFiles_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("one line") << QByteArray("\r\n");
        // The "-" is a marker, not content: the test skips writing the file for this row, which
        // keeps a missing file distinct from an empty one.
        QTest::newRow("missing") << QByteArray("-");
    }

    void emptyFiles() {
        QFETCH(QByteArray, bytes);
        if (bytes != "-") testenv::WriteFile(FilePath(), bytes);
        QCOMPARE(Names(), QStringList());
        // Asking for an entry that is not there gives zero values, also when no file exists.
        QCOMPARE(Read(0).valuesRead, 0);
    }

    // Lines written on this system with LF ends are read the same way.
    void lfLines() {
        testenv::WriteFile(FilePath(), "\nSite\nold\nnew\n.htm\n/web\n1\n0\n1\n0\n");
        QCOMPARE(Names(), QStringList{"Site"});
        QCOMPARE(Read(0).entry.folder, QStringLiteral("/web"));
        // The added entry has CR LF ends while the old lines keep LF, so the reader has to cope
        // with both kinds in one file.
        QCOMPARE(Save(entry(QStringLiteral("Next"))), QString());
        QCOMPARE(Names(), QStringList({"Site", "Next"}));
    }

    // A file whose last line has no line end (edited by hand): the new entry starts on a line of its own,
    // and every entry, old and new, reads back whole.
    void lastLineUnended_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("CR LF file")
            << QByteArray("\none\nf1\nr1\n.asp\n/f\n1\n0\n1\n0").replace("\n", "\r\n");
        QTest::newRow("LF file") << QByteArray("\none\nf1\nr1\n.asp\n/f\n1\n0\n1\n0");
        // The literal is split after \xe9 because a hex escape takes in every hex digit that
        // follows, so the "1" would become part of it. The byte E9 followed by "1" is not valid
        // UTF-8, which makes this a single-byte file.
        QTest::newRow("single-byte file") << QByteArray("\r\none\r\nf\xe9"
                                                        "1\r\nr1\r\n.asp\r\n/f\r\n1\r\n0\r\n1\r\n0");
    }

    void lastLineUnended() {
        QFETCH(QByteArray, bytes);
        testenv::WriteFile(FilePath(), bytes);
        QCOMPARE(Save(entry(QStringLiteral("two"))), QString());
        QCOMPARE(Save(entry(QStringLiteral("three"), QStringLiteral("f3"))), QString());
        QCOMPARE(Names(), QStringList({"one", "two", "three"}));
        // This is the flag on the line that had no end; it must still read as a plain 0 once
        // entries follow it.
        QCOMPARE(Read(0).entry.searchOnly, 0);
        QCOMPARE(Read(0).entry.log, 1);
        const Applied two = Read(1);
        QCOMPARE(two.message, QString());
        QCOMPARE(two.entry.find, QStringLiteral("old"));
        QCOMPARE(two.entry.folder, QStringLiteral("/web"));
        QCOMPARE(two.entry.ignoreCase, 1);
        QCOMPARE(Read(2).entry.find, QStringLiteral("f3"));
        QCOMPARE(Read(2).valuesRead, 8);
    }

    // A file ending in empty lines after its last entry (edited by hand): the next entry starts where the
    // empty lines were, and every entry, old and new, reads back whole; the other entries' bytes stay.
    void endsInEmptyLines_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("expected");
        const QByteArray one = QByteArray("\none\nf1\nr1\n.asp\n/f\n1\n0\n1\n0\n").replace("\n", "\r\n");
        const QByteArray two = QByteArray("\ntwo\nold\nnew\n.htm\n/web\n1\n0\n1\n0\n").replace("\n", "\r\n");
        QTest::newRow("one empty line") << one + "\r\n" << one + two;
        QTest::newRow("three empty lines") << one + "\r\n\r\n\r\n" << one + two;
        QTest::newRow("LF file, one empty line") << QByteArray("\none\nf1\nr1\n.asp\n/f\n1\n0\n1\n0\n\n")
                                                 << QByteArray("\none\nf1\nr1\n.asp\n/f\n1\n0\n1\n0\n") + two;
        // Saving rewrites a single-byte file as UTF-8, so the one byte E9 comes back as C3 A9. The
        // text is the same, but the bytes of the old entry are not.
        QTest::newRow("single-byte file, one empty line") << QByteArray(one).replace("f1", "f\xe9") + "\r\n"
                                                          << QByteArray(one).replace("f1", "f\xc3\xa9") + two;
        QTest::newRow("nothing but an empty line") << QByteArray("\r\n") << two;
    }

    void endsInEmptyLines() {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, expected);
        testenv::WriteFile(FilePath(), bytes);
        QCOMPARE(Save(entry(QStringLiteral("two"))), QString());
        QCOMPARE(fileBytes(), expected);
        // In the row with nothing but an empty line the new entry is the first, so both the
        // expected names and the index to read depend on this.
        const bool withOne = expected.contains("one");
        QCOMPARE(Names(), withOne ? QStringList({"one", "two"}) : QStringList{"two"});
        const Applied two = Read(withOne ? 1 : 0);
        QCOMPARE(two.message, QString());
        QCOMPARE(two.valuesRead, 8);
        QCOMPARE(two.entry.find, QStringLiteral("old"));
        QCOMPARE(two.entry.folder, QStringLiteral("/web"));
        QCOMPARE(two.entry.log, 1);
    }

    // Lines after the last whole entry that are not an entry (a line typed into the file, an entry cut
    // short): the next saved entry still begins a group of ten and reads back whole, and every line the
    // file held is kept.
    void strayLinesKeepTheNextEntryAligned_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("names"); // before the new entry
        const QByteArray one = QByteArray("\none\nf1\nr1\n.asp\n/f\n1\n0\n1\n0\n").replace("\n", "\r\n");
        QTest::newRow("a line after the last entry") << one + "junk\r\n" << QStringList{"one"};
        QTest::newRow("a line before the first entry") << "junk\r\n" + one << QStringList{""};
        QTest::newRow("an entry cut short") << one + "\r\ncut\r\nf2\r\n" << QStringList({"one", "cut"});
        QTest::newRow("a line without its end") << one + "junk" << QStringList{"one"};
        QTest::newRow("a line and an empty one") << one + "junk\r\n\r\n" << QStringList({"one", ""});
        QTest::newRow("LF file") << QByteArray(one).replace("\r\n", "\n") + "junk\n" << QStringList{"one"};
        QTest::newRow("single-byte file") << QByteArray(one).replace("f1", "f\xe9") + "junk\r\n"
                                          << QStringList{"one"};
    }
    void strayLinesKeepTheNextEntryAligned() {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, names);
        testenv::WriteFile(FilePath(), bytes);
        QCOMPARE(Names(), names);
        QCOMPARE(Save(entry(QStringLiteral("two"))), QString());
        // A second save follows to show that the first one left the file aligned, so that the next
        // entry needs no repair.
        QCOMPARE(Save(entry(QStringLiteral("three"), QStringLiteral("f3"))), QString());
        const QStringList after = Names();
        QCOMPARE(after.mid(after.size() - 2), QStringList({"two", "three"}));
        for (const auto& [k, find] :
             {std::pair{after.size() - 2, "old"}, std::pair{after.size() - 1, "f3"}}) {
            const Applied a = Read(int(k));
            QCOMPARE(a.message, QString());
            QCOMPARE(a.valuesRead, 8);
            QCOMPARE(a.entry.find, QString::fromLatin1(find));
            QCOMPARE(a.entry.replace, QStringLiteral("new"));
            QCOMPARE(a.entry.folder, QStringLiteral("/web"));
            QCOMPARE(a.entry.ignoreCase, 1);
            QCOMPARE(a.entry.log, 1);
            QCOMPARE(a.entry.searchOnly, 0);
        }
        // Compared as decoded text, because the save turns the single-byte row into UTF-8 and its
        // bytes would no longer match.
        const QString text = vb::FileIO::Decode(fileBytes()).text;
        const QString before = vb::FileIO::Decode(bytes).text;
        QVERIFY2(text.startsWith(before), qPrintable(text));
        // Whole groups only: the number of line ends must be a multiple of ten, whatever the stray
        // lines were, or the next save would start out of step.
        QCOMPARE(text.count(QStringLiteral("\n")) % 10, 0);
    }

    // A failing write leaves the old file whole and names the file.
    void writeFails() {
        QCOMPARE(Save(entry(QStringLiteral("one"))), QString());
        QCOMPARE(Save(entry(QStringLiteral("two"))), QString());
        const QByteArray before = fileBytes();
        vb::FileIO::SetFailWritesUnder(testenv::ProgramFolder());
        const QString saved = Save(entry(QStringLiteral("three")));
        const QString deleted = Delete(0);
        // Switched off before any check, because a failing QVERIFY2 leaves the function at once
        // and later tests would then be unable to write.
        vb::FileIO::SetFailWritesUnder(QString());
        QVERIFY2(saved.startsWith(QStringLiteral("The saved settings could not be written to ") + FilePath()),
                 qPrintable(saved));
        QVERIFY2(
            deleted.startsWith(QStringLiteral("The saved settings could not be written to ") + FilePath()),
            qPrintable(deleted));
        QCOMPARE(fileBytes(), before);
    }

    // The window's place: stored "Top"/"Left" that are not numbers give 100.
    void startupPlacement_data() {
        QTest::addColumn<QString>("top");
        QTest::addColumn<QString>("left");
        QTest::addColumn<int>("expectedTop");
        QTest::addColumn<int>("expectedLeft");
        // A null text means the value is not stored at all, while the "" in the last row is stored
        // as an empty value. Both lead to 100.
        QTest::newRow("missing") << QString() << QString() << 100 << 100;
        QTest::newRow("numbers") << "2400"
                                 << "-150" << 2400 << -150;
        // Unlike the flags of a saved search, a number with text after it does not count here:
        // "12px" gives 100, not 12.
        QTest::newRow("not numbers") << "abc"
                                     << "12px" << 100 << 100;
        // 99999999999 does not fit in an int and falls back to 100 rather than wrapping or
        // stopping at the largest value.
        QTest::newRow("empty and huge") << ""
                                        << "99999999999" << 100 << 100;
    }

    void startupPlacement() {
        QFETCH(QString, top);
        QFETCH(QString, left);
        QFETCH(int, expectedTop);
        QFETCH(int, expectedLeft);
        if (!top.isNull()) vb::SaveSetting("ZUV", "Startup", "Top", top);
        if (!left.isNull()) vb::SaveSetting("ZUV", "Startup", "Left", left);
        const SearchStartup::Placement p = SearchStartup::Load();
        QCOMPARE(p.top, expectedTop);
        QCOMPARE(p.left, expectedLeft);
        // No row stores "Browse", so the default is closed. The save below then writes true as
        // "ON", and loading again must turn that text back into true.
        QVERIFY(!p.browseOut);
        SearchStartup::Save({300, 450, true});
        QCOMPARE(vb::GetSetting("ZUV", "Startup", "Top"), QStringLiteral("300"));
        QCOMPARE(vb::GetSetting("ZUV", "Startup", "Left"), QStringLiteral("450"));
        QCOMPARE(vb::GetSetting("ZUV", "Startup", "Browse"), QStringLiteral("ON"));
        QVERIFY(SearchStartup::Load().browseOut);
    }
};

QTEST_MAIN(TestSavedSearchSettings)
#include "test_saved_search_settings.moc"
