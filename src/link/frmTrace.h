#pragma once
// frmTrace: the memory and trace dump window. It asks the system for a page of its memory
// (from an address the user types) or of its trace area (from 043F0000), shows the page as
// a hex table of 16 bytes a row, pages forward and back by 1024 bytes, and appends every
// page shown to DumpData.txt while "Save to file" is ticked. The file is made afresh each
// time the window opens, in the folder where the program writes its files.
//
// The request goes out with the message id of the current tree item (gCurItemIndex); the
// reply is decoded into table 9901 of the current customer database, which the window reads.

#include <QFile>
#include <QString>
#include <QWidget>

#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tlm {

class FlexGrid;
class FlexGridView;

// Start of the trace area, and the highest address from which Next still pages on.
inline const QString kTraceStartAddress = QStringLiteral("043F0000");
constexpr qint64 kDumpPageBytes = 1024;
constexpr qint64 kDumpNextLimit = 0x043FEFFF;

class frmTrace : public QWidget {
    Q_OBJECT
public:
    explicit frmTrace(QWidget* parent = nullptr);
    ~frmTrace() override;

    // The window while it exists, else nullptr.
    static frmTrace* Current();
    // The dump file's path.
    static QString DumpFilePath();

    QWidget* Picture1 = nullptr;
    std::array<QRadioButton*, 2> optDump{};
    QLabel* Label1 = nullptr;
    QLineEdit* txtAddr = nullptr;
    QCheckBox* chkFile = nullptr;
    QLabel* lblFile = nullptr;
    std::array<QPushButton*, 4> Command1{};
    FlexGridView* grdTraceView = nullptr;
    FlexGrid* grdTrace = nullptr;

    bool TraceDump() const { return m_trace; }
    const QString& CurrentAddress() const { return m_address; }

    void optDump_Click(int index);
    void Command1_Click(int index);

    // The address of the neighbouring page (next: + 1024, else - 1024) as 8 upper-case hex
    // digits; disables Next beyond the top of the trace area, and Previous at the first page.
    QString GetAddressFromReference(const QString& address, bool next);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void FillGrid();
    void AppendPage();
    void Unload();

    bool m_trace = false;
    QString m_address;
    QFile m_dumpFile;
    bool m_unloaded = false;
};

// Shows the dump window modeless (an existing one is brought to the front).
void ShowTraceWindow();

}  // namespace tlm
