# The cases of the layer check on a small tree (layer_check_case.cmake runs
# one). The tree has the modules platform, remote, memblock, ui/grid inside
# ui, and win32, each with a header that includes what its module may, and
# this graph:
set(layer_check_graph
    "# a hand-written graph"
    "platform: platform"
    "remote: remote platform"
    "memblock: memblock remote platform"
    "ui/grid: ui/grid memblock remote platform"
    "ui: ui ui/grid memblock remote platform"
    "win32: win32 memblock remote platform")
# The files of the tree, each as "path|line".
set(layer_check_tree
    "platform/port.h|#include <cstdint>"
    "remote/link.h|#include \"platform/port.h\""
    "memblock/block.h|#include \"remote/link.h\""
    "ui/grid/grid.h|#include <QTableView>"
    "ui/grid/grid.cpp|#include \"memblock/block.h\""
    "ui/window.h|#include \"ui/grid/grid.h\""
    "ui/workbench/tools.h|#include <QtWidgets/QDialog>"
    "win32/window.h|#include <CommCtrl.h>"
    "win32/window.cpp|#include \"memblock/block.h\""
    "tests/support/helper.h|#include \"memblock/block.h\"")
# Each case adds one file with one line: "path|line|outcome", the outcome
# being "holds" or the reason the check must give for that line.
set(layer_check_cases
    HoldsForTheTree
    HoldsForAModuleBelowALinkedOne
    HoldsForAModuleOfTheWindowInsideIt
    RefusesAModuleThatIsNotLinked
    RefusesTheWindowFromItsGrid
    RefusesAnIndentedInclude
    RefusesAHigherLayerFromAFolderInsideAModule
    RefusesAHeaderOfNoModule
    RefusesQtBelowTheWindow
    RefusesAQtModuleHeaderInTheWin32Window
    RefusesAWin32InterfaceHeaderBelowTheWindow
    RefusesTheOtherWindowsHeader)
set(case_HoldsForTheTree "platform/more.h|#include \"platform/port.h\"|holds")
set(case_HoldsForAModuleBelowALinkedOne "memblock/more.cpp|#include \"platform/port.h\"|holds")
set(case_HoldsForAModuleOfTheWindowInsideIt "ui/workbench/more.cpp|#include \"ui/grid/grid.h\"|holds")
set(case_RefusesAModuleThatIsNotLinked
    "remote/more.cpp|#include \"memblock/block.h\"|a header of memblock, which remote does not link")
set(case_RefusesTheWindowFromItsGrid
    "ui/grid/more.cpp|#include \"ui/window.h\"|a header of ui, which ui/grid does not link")
set(case_RefusesAnIndentedInclude
    "platform/more.h|  #  include \"remote/link.h\"|a header of remote, which platform does not link")
set(case_RefusesAHigherLayerFromAFolderInsideAModule
    "platform/ports/more.h|#include \"remote/link.h\"|a header of remote, which platform does not link")
set(case_RefusesAHeaderOfNoModule
    "memblock/more.cpp|#include \"tests/support/helper.h\"|a header of no module of this build")
set(case_RefusesQtBelowTheWindow "memblock/more.h|#include <QString>|a Qt header outside the Qt window")
set(case_RefusesAQtModuleHeaderInTheWin32Window
    "win32/more.cpp|#include <QtCore/QString>|a Qt header outside the Qt window")
set(case_RefusesAWin32InterfaceHeaderBelowTheWindow
    "remote/more.cpp|#include <commdlg.h>|a Win32 user interface header outside the Win32 window")
set(case_RefusesTheOtherWindowsHeader
    "win32/more.cpp|#include \"ui/grid/grid.h\"|a header of the other window")
