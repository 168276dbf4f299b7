// Named sets of the search window's eight parameters, kept in "zuv.ini" in the program folder: ten
// lines an entry (an empty line, the name, find, replace, extension, folder and the four check box
// values), each line ended by CR LF, in the order they were saved. Entries are found only by counting
// lines in groups of ten. The functions return the message the window shows ("" when there is none).
#pragma once

#include <QString>
#include <QStringList>

namespace SavedSearchSettings {

struct Entry {
    QString name;
    QString find;
    QString replace;
    QString extension;
    QString folder;
    // Check box values: 0 clear, 1 ticked, 2 greyed.
    int ignoreCase = 0;
    int includeSubfolders = 0;
    int log = 0;
    int searchOnly = 0;
};

// The list's only item when no name is saved.
inline const QString kNoSettings = QStringLiteral("No settings are saved");

// The program folder's "zuv.ini".
QString FilePath();

// The names in file order: line 2 of every group of ten, a last group of at least two lines included.
QStringList Names();

struct Applied {
    Entry entry;
    // How many values the file held, in the order find, replace, extension, folder, ignore case,
    // subfolders, log, search only: the window sets these and leaves the others.
    int valuesRead = 0;
    QString message; // the "is corrupt." message when the entry is cut short
};
// The entry at list position k (from 0).
Applied Read(int k);

// Appends an entry (creating the file), as a group of ten of its own whatever the lines before it hold.
// Refused with a message: a name already in the file (compared
// exactly), an empty name, a text holding a line break, a file that cannot be read or written.
QString Save(const Entry& entry);

// Deletes the entry at list position k (from 0); the file is rewritten whole, or removed with its only
// entry. A k below 0 (typed text, no entry chosen) does nothing.
QString Delete(int k);

} // namespace SavedSearchSettings
