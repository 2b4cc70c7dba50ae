#pragma once
// frmDetails: the version history window. The user picks a program version from a fixed
// list; the window lists the changes recorded for it in ver_details of the language
// database, in three categories, and prints that list.

#include <QDialog>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

class QComboBox;
class QDate;
class QLabel;
class QListWidget;
class QPagedPaintDevice;
class QPushButton;

namespace tlm {

// The versions of the list, oldest first; the position is the version's nindex.
extern const std::array<QString, 21> kVersionList;

// A date as the print footer writes it, "dd-mmm-yy" with English month names (13-Dec-26).
QString FormatPrintDate(const QDate& date);

// Where Print sends the document. When set, it is asked instead of the system's default
// printer: it returns the PDF file to write the pages into, or "" when no printer is
// available. Tests set it and clear it afterwards.
using PrintTargetHook = std::function<QString()>;
inline PrintTargetHook gDetailsPrintTarget;

class frmDetails : public QDialog {
    Q_OBJECT
public:
    explicit frmDetails(QWidget* parent = nullptr);
    ~frmDetails() override;

    // Controls, named as the program names them (object names "Label1", "Label2",
    // "cboList", "lstDetail", "Command1_0", "Command1_1").
    QLabel* Label1 = nullptr;   // "OMBRI"
    QLabel* Label2 = nullptr;   // the label before the version list
    QComboBox* cboList = nullptr;
    QListWidget* lstDetail = nullptr;
    std::array<QPushButton*, 2> Command1{};

    // Fills lstDetail with the history of the version at that position of the list.
    void ShowVersionDetails(int versionIndex);
    // The lines lstDetail shows.
    QStringList DetailLines() const;

    void cboList_Click();
    void Command1_Click(int index);

    // The page header of the print: "OMBRI ", the version label text, " : " and the
    // selected version entry.
    QString PrintHeader() const;
    // The printed lines: every line of the list after a line break, a line beginning with
    // "[" after two.
    QStringList PrintLines() const;
    // Lays the document out on the device given (header, footer with date and page
    // number, the lines); the number of pages, 0 when painting couldn't start.
    int PrintDocument(QPagedPaintDevice& device) const;
    // Pages of the last Print; 0 when nothing was printed.
    int LastPrintPages() const { return m_lastPrintPages; }

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void PrintHistory();
    int m_lastPrintPages = 0;
    bool m_centred = false;
};

// Shows the version history window modal.
void ShowDetailsDialog(QWidget* parent);

}  // namespace tlm
