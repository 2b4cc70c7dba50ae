/*
 * Builds real Qt widgets, hands them out together as one VerifyControls, and reads texts and
 * background colours back from the result grid. The window is declared first, so it exists before
 * the widgets made as its children, and it deletes them when it goes. The pointers given out by
 * Controls() are therefore good only while this struct lives.
 */
#pragma once
// The progress window's controls as the verified upload drives them, made by a test without
// the window itself, with readers of the result list.

#include "transfer/Verify.h"

#include <QColor>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QWidget>

namespace tlm::test {

struct ProgressWindow {
    QWidget window;
    QListWidget* lstLoad = new QListWidget(&window);
    QTableWidget* grdMMC = new QTableWidget(1, 2, &window);
    QTableWidget* grdStatus = new QTableWidget(4, 3, &window);
    QProgressBar* prgMmc = new QProgressBar(&window);
    QProgressBar* prgAll = new QProgressBar(&window);
    QLabel* lblCount = new QLabel(&window);
    QLabel* lblLoad = new QLabel(&window);
    QLabel* Label1 = new QLabel(&window);
    QPushButton* cmdCancel = new QPushButton(QStringLiteral("Cancel"), &window);

    VerifyControls Controls()
    {
        VerifyControls c;
        c.window = &window;
        c.lstLoad = lstLoad;
        c.grdMMC = grdMMC;
        c.grdStatus = grdStatus;
        c.prgMmc = prgMmc;
        c.prgAll = prgAll;
        c.lblCount = lblCount;
        c.lblLoad = lblLoad;
        c.Label1 = Label1;
        c.cmdCancel = cmdCancel;
        return c;
    }
    QString Result(int entry) const
    {
        // Entry 0 is read from row 1 and entry 3 from row 4; row 0 is not an entry. A cell that
        // was never filled has no item and reads as empty text.
        const QTableWidgetItem* item = grdMMC->item(entry + 1, 1);
        return item ? item->text() : QString();
    }
    QColor Back(int entry, int column) const
    {
        const QTableWidgetItem* item = grdMMC->item(entry + 1, column);
        return item ? item->background().color() : QColor();
    }
};

}  // namespace tlm::test
