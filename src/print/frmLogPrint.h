#pragma once
// frmLogPrint: the database conversion log (conversion.log, in the folder the program
// writes its files to) as a paged document, with the page frame of the print preview,
// and printed from its menu through the print dialog. Shown modal from the Help menu
// (ShowConversionLog in core/Services.h); registered in its dialog slot while open.

#include "platform/PreviewDocument.h"

#include <QDate>
#include <QDialog>
#include <QString>

#include <memory>

class QAction;
class QMenu;
class QPrinter;
class QPrintPreviewWidget;

namespace tlm {

class frmLogPrint : public QDialog {
public:
    // Builds the document from the log text, dated date.
    explicit frmLogPrint(const QString& logText, const QDate& date = QDate::currentDate(),
                         QWidget* parent = nullptr);
    ~frmLogPrint() override;

    // Where the database conversion writes its log.
    static QString LogPath();
    // The whole file as text of the legacy code page; false when it can't be read.
    static bool ReadLog(const QString& path, QString& text);
    // The document of the log: page header and footer (the date), and the log's lines as
    // the body. An empty log gives no body line; the line break ending the last line
    // starts no empty line of its own.
    static void BuildLogDocument(PreviewDocument& document, const QString& logText, const QDate& date);

    const PreviewDocument& Document() const { return vpPrint; }
    QPrinter& Printer() { return *m_printer; }

    // The menu: 0 Print (through the print dialog), 2 Cancel.
    void mnuPrint1_Click(int index);

    QMenu* mnuPrint = nullptr;
    QAction* mnuPrint1[3] = {};
    QPrintPreviewWidget* vpPrintView = nullptr;

protected:
    void done(int result) override;

private:
    PreviewDocument vpPrint;
    std::unique_ptr<QPrinter> m_printer;
};

}  // namespace tlm
