// Qt's warnings of this test run, kept by the test main.
#pragma once

#include <QString>

#include <vector>

namespace zembrit::test {

std::vector<QString> QtWarnings();
void ClearQtWarnings();

} // namespace zembrit::test
