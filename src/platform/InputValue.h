// An input box that tells Cancel from an empty answer.
#pragma once

#include <QString>

#include <optional>

namespace vb {

// The text typed, or none when the user cancelled (scripted like InputBox, and logged as one).
std::optional<QString> InputValue(const QString& prompt, const QString& title = QString(),
                                  const QString& defaultText = QString());

} // namespace vb
