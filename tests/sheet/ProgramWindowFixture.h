#pragma once
// The sheet fixture with the program's main window in place of the stand-in, for the tests
// of what the main window's own menus and keys do to the sheets.

#include "app/mdiOmbri.h"
#include "sheet/SheetWindowFixture.h"

#include <QApplication>

namespace tlm::test {

class ProgramWindowFixture : public SheetWindowFixture {
protected:
    void MakeMainWindow() override
    {
        m_window = new mdiOmbri();
        m_window->show();
        QApplication::setActiveWindow(m_window);
    }

    mdiOmbri* m_window = nullptr;  // goes with the main window in AppFixture's teardown
};

}  // namespace tlm::test
