#include "editor/Extract.h"

#include "platform/Form.h"

namespace Extract {

bool IsFormVisible(const QString& formName) {
    const QString wanted = formName.toUpper();
    for (vb::Form* f : vb::Forms())
        if (f->Name().toUpper() == wanted) return f->Visible();
    return false;
}

} // namespace Extract

namespace Extract {

QString FileNameFromPath(const QString& path) {
    qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? path : path.mid(slash + 1);
}

} // namespace Extract
