#include "shell/PaneTable.h"

#include "platform/CommandBar.h"
#include "toolbox/frmCode.h"
#include "toolbox/frmDirLinks.h"
#include "toolbox/frmLocalFiles.h"
#include "toolbox/frmRemoteFiles.h"
#include "toolbox/frmTags.h"

namespace Panes {

// One row per pane: band, tool, form. The rows to come, as the layout holds their hosts:
//   {"barServer", "frmDataServer", Pane<frmDataServer>}.
const std::vector<Row>& Rows() {
    static const std::vector<Row> rows = {
        {"cbTags", "frmTags", Pane<frmTags>},
        {"cbLocalFiles", "frmLocalFiles", Pane<frmLocalFiles>},
        {"cbDirLinks", "frmDirLinks", Pane<frmDirLinks>},
        {"cbRemoteFiles", "frmRemoteFiles", Pane<frmRemoteFiles>},
        {"barCode", "frmCode", Pane<frmCode>},
    };
    return rows;
}

void Dock(vb::CommandBar& bar, const std::vector<Row>& rows) {
    for (const Row& row : rows)
        bar.Band(QLatin1String(row.band)).Tool(QLatin1String(row.tool)).SetPane(&row.form());
}

} // namespace Panes
