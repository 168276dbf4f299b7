// The Remote tab of the built program on a desktop of the test's own (support/DesktopProgram.h), as a
// user meets it: the program's profile file holding one site, the tab in front, the site's node chosen
// with a click and Enter, and entries of the tab's tree and file list opened with the keys a user
// presses. Where the tab's site tree and file list stand is read from the frame's picture: the first two
// white areas that a column through the toolbox (docked at the frame's left) crosses.
#pragma once

#include "support/DesktopProgram.h"

#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>

namespace testenv {

class RemoteTabScene {
public:
    explicit RemoteTabScene(DesktopProgram& desktop) : m_desktop(desktop) {}

    // The program's profile file holds this one site, named "Site", at 127.0.0.1, and its layout shows
    // the Remote tab in front; false when the file could not be put in place.
    bool SiteIs(quint16 port, const QString& user, const QString& password);
    // The program started (with args) and the site's node chosen with a click and Enter: true once the
    // pane has connected and listed the site's files.
    bool ConnectToSite(QProcess& program, const QStringList& args = {});
    // Opens the entry of the tree or the file list that is downs places below its first: a click into
    // the area, Home, Down as often, Enter.
    void OpenTreeEntry(int downs) { openAt(m_tree, downs); }
    void OpenFile(int downs) { openAt(m_files, downs); }

    QString Frame() const { return m_frame; }
    QRect Files() const { return m_files; }
    // The local copy of a fetched file.
    QString CopyOf(const QString& name) const;
    // A message box of the program (titled "Webrix") in front of the frame.
    bool BoxShows() const;

private:
    void openAt(const QRect& area, int downs);

    DesktopProgram& m_desktop;
    QString m_frame;
    QRect m_tree, m_files;
    static constexpr int kColumn = 60;
};

} // namespace testenv
