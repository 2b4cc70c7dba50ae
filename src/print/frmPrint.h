#pragma once
// frmPrint: the print preview of the sheet in front. It copies the sheet grid (PrintPreview
// in PrintPreview.h), builds the document through the MMC's range formatter and shows it
// in a QPrintPreviewWidget. Its menu prints (through the print dialog, so a PDF file
// stands in for a printer), opens the page set-up, narrows the range (frmSelect) or
// closes the window. One instance, modeless, registered in its dialog slot while open.

#include "print/PrintPreview.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <memory>

class QAction;
class QMenu;
class QPrinter;
class QPrintPreviewWidget;

namespace tlm {

class frmChild;

class frmPrint : public QWidget {
public:
    // Copies the sheet (nothing when sheet is nullptr) and builds its document.
    explicit frmPrint(frmChild* sheet, QWidget* parent = nullptr);
    ~frmPrint() override;

    // The window while it is open, nullptr otherwise.
    static frmPrint* Instance();

    // The copy of the sheet and the document built from it.
    PrintPreview& Form() { return m_form; }
    std::int16_t Mmc() const { return m_mmc; }
    QPrinter& Printer() { return *m_printer; }

    // Builds the document anew from the copy and shows it.
    void PrintForEachMMC(std::int16_t mmc);
    // Pages of the document on the printer's page.
    int PageCount() const;

    // The menu commands.
    void Print();
    void PageSetup();
    void SelectRange();

    QMenu* mnuPrint = nullptr;
    QAction* actPrint = nullptr;
    QAction* actPageSetup = nullptr;
    QAction* actSelectRange = nullptr;
    QAction* actCancel = nullptr;
    QPrintPreviewWidget* vpPrintView = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    PrintPreview m_form;
    std::unique_ptr<QPrinter> m_printer;
    std::int16_t m_mmc = 0;
};

}  // namespace tlm
