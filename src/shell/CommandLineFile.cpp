#include "shell/CommandLineFile.h"

#include "base/mdlUtil.h"
#include "platform/Dialogs.h"
#include "platform/FileIO.h"
#include "shell/frmMain.h"

#include <QFile>
#include <QFileInfo>

namespace CommandLineFile {

namespace {
constexpr qint64 kFirstBlock = 4096;
}

QString Problem(const QString& path) {
    const QString opening = QStringLiteral("The file ") + path + QStringLiteral(" cannot be opened: ");
    const QFileInfo fi(path);
    if (!fi.exists()) return opening + QStringLiteral("it does not exist.");
    if (fi.isDir()) return opening + QStringLiteral("it is a folder.");
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return opening + QStringLiteral("it cannot be read (") + f.errorString() + QStringLiteral(").");
    if (!vb::FileIO::IsTextStart(f.read(kFirstBlock)))
        return opening + QStringLiteral("it is not a text file.");
    return QString();
}

void Open(const QString& name) {
    const QString path = Resolve(name);
    const QString problem = Problem(path);
    if (!problem.isEmpty()) {
        vb::MsgBox(problem, vb::vbOKOnly | vb::vbExclamation);
        return;
    }
    frmMain::instance().OpenTheFile(path, mdlUtil::LongFileName(path));
}

} // namespace CommandLineFile
