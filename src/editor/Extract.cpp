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
