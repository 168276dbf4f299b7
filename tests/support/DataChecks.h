// Checks shared by the data-access tests.
#pragma once

#include <QString>

#include <functional>

namespace testenv {

// Runs fn and returns the number of the run-time error it raises (0 when none), its description in
// *text when given.
int ErrorOf(const std::function<void()>& fn, QString* text = nullptr);

} // namespace testenv
