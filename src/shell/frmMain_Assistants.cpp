// How the frame opens assistants (by the registry's line or a test's stand-in) and the style block a
// command hands over to the assistant it opens.
#include "shell/frmMain.h"

#include "assistants/Registry.h"

namespace {

void openAssistant(frmMain& main, const QString& name, std::optional<Assistants::Opens> how) {
    if (const auto standIn = main.AssistantOpeners.value(name)) {
        standIn();
        return;
    }
    Assistants::Open(name, how, &main);
}

} // namespace

void frmMain::OpenAssistant(const QString& name) {
    openAssistant(*this, name, std::nullopt);
}

void frmMain::OpenAssistant(const QString& name, Assistants::Opens how) {
    openAssistant(*this, name, how);
}

bool frmMain::HasAssistant(const QString& name) const {
    return AssistantOpeners.contains(name) || Assistants::Find(name) != nullptr;
}

QString frmMain::TakeStyleBlock() {
    return std::exchange(StyleBlockHandOver, QString());
}
