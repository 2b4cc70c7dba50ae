#pragma once
// The verified upload: the chosen MMCs of the customer file are sent to the system, read
// back into the work database and compared table by table; every table gets a verdict in
// the progress window's result list and a line in Verify.txt.
//
// The run only reads the customer file: it never renames a column nor writes a row there.
// Both sides are read through ordered queries built from each side's own column names,
// with every table and column name quoted.
//
// The progress window (frmLoad) hands its controls to UploadAndVerify as VerifyControls;
// the run writes the list, the bars, the labels, the status table and the result list,
// and reads gUserCancel, which the window's Cancel button sets.

#include "platform/Database.h"

#include <QColor>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>
#include <functional>

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QWidget;

namespace tlm {

// Back colours of result rows: a table that differs, a table without data in the file.
inline const QColor kNotSameColour{187, 187, 255};
inline const QColor kNoDataColour{255, 170, 170};

// The controls of the progress window that the run writes. Every pointer may be null
// (that control is then left out). grdMMC: two columns (name, result), the fixed header
// row 0; the run adds one row per entry. grdStatus: four rows (header + the three stages),
// status in column 2.
struct VerifyControls {
    QWidget* window = nullptr;        // frmLoad
    QListWidget* lstLoad = nullptr;
    QTableWidget* grdMMC = nullptr;
    QTableWidget* grdStatus = nullptr;
    QProgressBar* prgMmc = nullptr;
    QProgressBar* prgAll = nullptr;
    QLabel* lblCount = nullptr;
    QLabel* lblLoad = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* cmdCancel = nullptr;
};

// Runs the verified upload in the progress window (shown, not modal). Expects the link up
// (gOnLine), gTransferMode 1, gCustomerDb open on gDbPath and gSelectItems chosen. Returns
// when the run has ended; the window stays open with its button reading "Close". When the
// link failed, the stage it cut short reads "Failed" and the caption says where the run
// stopped; an upload cut short also says, in its message, how many tables the system took.
void UploadAndVerify(const VerifyControls& controls);

// The Click of a result row (row 1 = first entry): a row that reads neither "Same" nor
// "No Data" opens the table comparison of its MMC, or says that the MMC isn't known.
void OpenVerifyResult(const VerifyControls& controls, int row);

// The message ids of the last verified upload, in list order (row i + 1 = entry i): the
// transfer list gTransferList, which the run builds with the plain upload's builder.
const QVector<std::uint8_t>& VerifyTransferList();

// The ordered query of an MMC's table: "SELECT * from "<mmc>" ORDER BY " and the first
// fields_cnt column names (at most 128) of the table in db, quoted. "" when the record map
// has no applicable row or the table lacks those columns. The one-argument form reads the
// column names from gCustomerDb.
QString MakeSQL(std::int16_t mmc);
QString MakeSQL(std::int16_t mmc, Database& db);

// MMC number of a message id by the first applicable record map row; 0 when none applies.
std::int16_t GetMmcNoByMsgId(std::uint8_t msgId);

// True when the MMC table of the message id in db holds at least one row.
bool HasUploadData(Database& db, std::uint8_t msgId);

// How one column of a table is compared after its trip to the system and back.
struct CompareColumn {
    bool compared = true;  // false: the record doesn't carry it, so it can't come back
    qlonglong unset = 0;   // what a Null of the file comes back as (255, -32768; 0: none)
};

// The comparison of each column of a message's table: the columns its records carry both
// ways, with the unset value of their kind. Empty when the message has no record map.
QVector<CompareColumn> CompareColumnsOf(std::uint8_t msgId);

// Compares two ordered reads record by record and field by field: the same number of
// records and of columns, Null equal to Null or "", numbers by value, texts exactly.
// columns (by position; when given, a column past its end isn't compared) leaves out what
// the record doesn't carry and lets a Null of the file equal the unset value it comes back as.
// progress gets the percentage of records compared. A query that fails gives false.
bool CompareTableData(Database& fileDb, const QString& fileQuery, Database& workDb,
                      const QString& workQuery,
                      const std::function<void(int percent)>& progress = {},
                      const QVector<CompareColumn>& columns = {});

// Verify.txt: the user's data folder unless gVerifyLogPath names another file.
inline QString gVerifyLogPath;
QString VerifyLogPath();
// The label that names the path of Verify.txt once the verification has written it: a
// child of the result list's parent, under the list.
inline const QString kVerifyLogPathLabel = QStringLiteral("lblVerifyFile");

// The clock of the log's date-times; tests set it and clear it afterwards.
inline std::function<QDateTime()> gVerifyClock;

// The verdict of one entry and its line in Verify.txt ("[Msg ID : 018][MMC No : 0101] ...";
// CantFindMmc leaves the MMC out).
enum class VerifyVerdict { Same, NotSame, CantMakeSql, NoData, CantFindMmc };
QString VerifyResultLine(VerifyVerdict verdict, std::uint8_t msgId, std::int16_t mmc);
// A date-time as the log writes it: the locale's short date and its time with seconds.
QString VerifyDateTimeText(const QDateTime& when);

// Elapsed time of a stage as "minutes : seconds" from milliseconds (125000 -> "2 : 5").
QString ElapsedText(qint64 milliseconds);

}  // namespace tlm
