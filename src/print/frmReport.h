#pragma once
// frmReport: the report window. One shared instance, modeless, made the first time a
// report is asked for and reused by every later one; each report replaces the document
// the window showed. Its menu prints the report, sets the page up, or closes the window.

#include "platform/PreviewDocument.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>

class QAction;
class QPrintPreviewWidget;
class QPrinter;

namespace tlm {

// Margins of the report window's page (A4 portrait): the top and bottom margins of the
// other preview windows, and side margins of 8 mm, so that the widest report line fits
// between them in the 9.75-point body font: Extension Details, 90 characters with a
// four-digit station number, 92 with a five-digit one and three-digit values.
void SetReportPageMargins(QPrinter& printer);

class frmReport : public QWidget {
public:
    // The window, made (and loaded) when there is none.
    static frmReport* Instance();
    // The window when one exists, else null.
    static frmReport* Existing();

    PreviewDocument vpPrint;
    QPrintPreviewWidget* preview = nullptr;
    QAction* mnuPrint1[3] = {};

    // Builds the report into vpPrint and refreshes the preview; false (the user told)
    // when a table could not be read.
    bool ShowReport(std::int32_t mmc, int group, int number);

    // mnuPrint1(0) Print, (1) Page Setup, (2) Cancel.
    void mnuPrint1_Click(int index);

    ~frmReport() override;

private:
    frmReport();
    void Form_Load();
    QPrinter& Printer();

    QPrinter* m_printer = nullptr;
    // A document was built (an empty report still has its one page).
    bool m_built = false;
    static QPointer<frmReport> s_instance;
};

}  // namespace tlm
