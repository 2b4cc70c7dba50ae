/*
 * Sends the chosen tables of the customer file to the system, reads them back into a work database
 * and compares both sides table by table, reporting in a result list, a log and a closing message.
 * UploadAndVerify drives one VerifyRun through list building, upload, download and verification,
 * and ends it in EndBlock or FailurePath. Download turns gCustomerDb into the work database, so
 * the file is then reached through m_fileDb. List entries, m_hasData and m_exchanged share one
 * index, and the result grid shows entry i in row i + 1. OpenVerifyResult relies on the same
 * offset into gTransferList after the run.
 */
#include "transfer/Verify.h"

#include "core/AppPaths.h"
#include "core/CustomerFiles.h"
#include "core/MainFrame.h"
#include "core/MainState.h"
#include "core/Services.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/LegacyText.h"
#include "transfer/BulkTransfer.h"
#include "transfer/FieldCodec.h"
#include "transfer/RecordCodec.h"
#include "transfer/RecordDictionary.h"
#include "transfer/RecordLayouts.h"
#include "transfer/TransferList.h"
#include "transfer/frmData.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>

#include <algorithm>

namespace tlm {

namespace {

constexpr int kTextFileNotOpened = 2480;
constexpr int kTextWorkDbNotOpened = 2481;
constexpr int kTextLogNotWritten = 2482;
// "Nothing was sent", behind the codec's text of a table that can't be sent.
constexpr int kTextNothingSent = 2478;
constexpr int kTextDownloading = 342;
constexpr int kTextLogWrittenTo = 2504;
constexpr int kTextUploadStoppedAt = 2489;
constexpr int kTextReadBackStopped = 2492;

// Most columns an ordered read sorts by.
constexpr int kMaxOrderColumns = 128;

const QString kSame = QStringLiteral("Same");
const QString kNotSame = QStringLiteral("Not Same");
const QString kNoData = QStringLiteral("No Data");
const QString kRunning = QStringLiteral("Running");
const QString kFailed = QStringLiteral("Failed");
const QString kClose = QStringLiteral("Close");
const QString kCrLf = QStringLiteral("\r\n");

// Gives the date and time stamped in the log; gVerifyClock replaces the system clock when it is
// set. The elapsed times of the stages don't come from here.
QDateTime Now()
{
    return gVerifyClock ? gVerifyClock() : QDateTime::currentDateTime();
}

// The first applicable record map row whose column (msg_id or mmc_no) holds value: its MMC
// number and field count. False when none applies or the reference table can't be read.
bool FindRecordMap(const QString& column, int value, std::int16_t* mmc, int* fields)
{
    if (!gSheetInfoDb.IsOpen())
        return false;
    // The column name is joined into the text because SQL can't bind an identifier, so callers
    // must pass a fixed name. The value itself is bound.
    gSql = QStringLiteral("SELECT * FROM db_info WHERE ") + column + QStringLiteral(" = ?");
    Recordset rs = gSheetInfoDb.OpenQuery(gSql, {value});
    if (!rs.IsOpen())
        return false;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        // Several rows can carry the same number, so rows that don't apply are passed over and the
        // first that does decides.
        if (!CurrentRowApplies(rs))
            continue;
        const int mmcColumn = rs.FieldIndex(QStringLiteral("mmc_no"));
        const int fieldsColumn = rs.FieldIndex(QStringLiteral("fields_cnt"));
        if (mmcColumn < 0 || fieldsColumn < 0)
            return false;
        *mmc = std::int16_t(NumberAt(rs, mmcColumn).value_or(0));
        *fields = int(NumberAt(rs, fieldsColumn).value_or(0));
        // True can still come with zeros, since a Null field reads as 0. GetMmcNoByMsgId then
        // returns 0 as for a missing row, and MakeSQL refuses a field count of 0.
        return true;
    }
    return false;
}

bool IsNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

// Bool counts as whole, so true equals 1.
bool IsWholeNumber(const QVariant& value)
{
    return IsNumber(value) && value.typeId() != QMetaType::Double;
}

// Null equals Null and the empty text; numbers by value; anything else exactly, letter
// case included.
// unset: the value a Null of this column comes back as from the system (0: none).
bool ValuesEqual(const QVariant& a, const QVariant& b, qlonglong unset = 0)
{
    const bool aNull = !a.isValid() || a.isNull();
    const bool bNull = !b.isValid() || b.isNull();
    if (aNull || bNull) {
        // Exactly one side being Null leaves the other to decide. With unset 9, Null equals 9 but
        // not 8; with unset 0, Null doesn't equal the number 0.
        const QVariant& other = aNull ? b : a;
        const bool otherNull = aNull ? bNull : aNull;
        if (otherNull || (other.typeId() == QMetaType::QString && other.toString().isEmpty()))
            return true;
        return unset != 0 && IsNumber(other) && IsWholeNumber(other) && other.toLongLong() == unset;
    }
    if (IsNumber(a) && IsNumber(b)) {
        // Whole numbers are compared as 64-bit integers because a double can't tell neighbours
        // beyond 2^53 apart. A whole number against a double, such as 3 and 3.0, is compared as
        // doubles.
        if (IsWholeNumber(a) && IsWholeNumber(b))
            return a.toLongLong() == b.toLongLong();
        return a.toDouble() == b.toDouble();
    }
    if (a.typeId() == QMetaType::QByteArray || b.typeId() == QMetaType::QByteArray)
        return a.toByteArray() == b.toByteArray();
    // A number against a text ends up here and is compared in its text form: 5 equals "5" but not
    // "05".
    return a.toString() == b.toString();
}

// ---- The run -----------------------------------------------------------------------------

// The log file; every write after a failed open is dropped.
// Names the log's path under the result list, in the strip the list leaves free above the
// bars: the folder's middle gives way where the path is wider than the list, and the tool
// tip holds it whole.
void ShowLogPath(const VerifyControls& c, const QString& path)
{
    if (!c.grdMMC || !c.grdMMC->parentWidget())
        return;
    QWidget* holder = c.grdMMC->parentWidget();
    // The label is looked up by its object name among the direct children, so a later run in the
    // same window reuses it instead of stacking a second one.
    auto* label = holder->findChild<QLabel*>(kVerifyLogPathLabel, Qt::FindDirectChildrenOnly);
    if (!label) {
        label = new QLabel(holder);
        label->setObjectName(kVerifyLogPathLabel);
    }
    const QRect list = c.grdMMC->geometry();
    const QFontMetrics metrics = label->fontMetrics();
    // QRect::bottom() is the last row inside the list, so one more is the first free row. The
    // label takes the rest of the holder's height, but at least one line of text plus 4 pixels.
    const int top = list.bottom() + 1;
    label->setGeometry(list.left(), top, list.width(), std::max(metrics.height() + 4, holder->height() - top));
    const QString native = QDir::toNativeSeparators(path);
    const QString prefix = GetLangText(kTextLogWrittenTo) + QStringLiteral(": ");
    // The file's name stays whole; its folder gives way in the middle.
    const QString name = QFileInfo(path).fileName();
    // Native separators don't change the length of the name, so cutting its length off the end
    // leaves the folder with its closing separator.
    const QString folder = native.left(native.size() - name.size());
    // Pixels left for the folder. A list 400 wide, prefix and name taking 150 and a margin of 0
    // leave 400 - 150 - 0 - 4 = 246; a negative result is raised to 0 in the next step.
    const int room = list.width() - metrics.horizontalAdvance(prefix + name) - 2 * label->margin() - 4;
    label->setText(prefix + metrics.elidedText(folder, Qt::ElideMiddle, std::max(room, 0)) + name);
    label->setToolTip(native);
    label->show();
}

// Writes the text log of a run. Opening truncates, so the file holds one run at a time. Line and
// Close test for an open file, which lets Verify carry on without a log when the open failed.
class VerifyLog {
public:
    bool Open(const QString& path)
    {
        m_file.setFileName(path);
        return m_file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    }
    void Line(const QString& text = {})
    {
        if (m_file.isOpen())
            m_file.write(ToLegacyBytes(text + kCrLf));
    }
    void Close()
    {
        if (m_file.isOpen())
            m_file.close();
    }

private:
    QFile m_file;
};

// Holds the state of a single run. The controls are kept by reference and must outlive it, and
// widget pointers among them may be null, so they are tested before use.
class VerifyRun {
public:
    explicit VerifyRun(const VerifyControls& controls) : c(controls) {}
    void Run();

private:
    // How a run was cut short. Failed leads to FailurePath; Cancelled and Ended both go through
    // EndBlock. Ended is also the value while nothing has stopped the run, so the return values of
    // Upload and Download are needed to tell success.
    enum class Stage { Ended, Cancelled, Failed };

    void BuildList();
    bool Upload();
    bool Download();
    void Verify();
    // True when the run must stop after an exchange; *stage tells how.
    bool Stopped(Stage* stage) const;
    void EndBlock();
    void FailurePath();

    void SetStatus(int stage, const QString& text);
    void SetPosition(int index, bool selectLine);
    void ShowCount(int counted, int total);
    void SetEntryProgress(int percent);
    void SetResult(int index, const QString& text, const QColor& back);
    bool CheckEncodable();

    const VerifyControls& c;
    QVector<TransferEntry> m_list;
    // Filled by Upload from the customer file before anything is sent. The later stages reuse it,
    // so what is read back and judged matches what was sent.
    QVector<bool> m_hasData;
    QVector<bool> m_exchanged;   // every exchange of the entry was answered OK
    Database m_fileDb;
    // First entry that is read back and judged. It stays 0 during the upload and is set by
    // Download.
    int m_start = 0;
    int m_stage = 0;  // the stage running: 1 upload, 2 download, 3 verification
    Stage m_stop = Stage::Ended;
};

bool VerifyRun::Stopped(Stage* stage) const
{
    // The cancel is tested first, so a run that was cancelled and also lost its link counts as
    // cancelled and doesn't show the failure state. When the result is false, *stage is left as it
    // was.
    if (gUserCancel) {
        *stage = Stage::Cancelled;
        return true;
    }
    // A failed exchange, a lost connection or a link taken down meanwhile ends the run.
    if (!gOnLine || gLinkState == LINK_STATE_FAILED || gLinkState == LINK_STATE_LOST) {
        *stage = Stage::Failed;
        return true;
    }
    return false;
}

void VerifyRun::SetStatus(int stage, const QString& text)
{
    // The stage number is also the row of the status grid, so that grid needs rows 1 to 3 and a
    // third column. A missing cell is created on first use.
    if (!c.grdStatus || c.grdStatus->rowCount() <= stage || c.grdStatus->columnCount() < 3)
        return;
    QTableWidgetItem* item = c.grdStatus->item(stage, 2);
    if (!item) {
        item = new QTableWidgetItem;
        item->setTextAlignment(Qt::AlignCenter);
        item->setFlags(Qt::ItemIsEnabled);
        c.grdStatus->setItem(stage, 2, item);
    }
    item->setText(text);
}

void VerifyRun::SetPosition(int index, bool selectLine)
{
    if (selectLine && c.lstLoad && index < c.lstLoad->count()) {
        c.lstLoad->setCurrentRow(index);
        c.lstLoad->scrollToItem(c.lstLoad->item(index));
    }
    // The upload and the reading back count the tables that travel, as the message of a run
    // cut short does; the verification judges every line.
    if (m_stage == 1 || m_stage == 2) {
        // Both ends are clamped to the size of m_hasData, and the count itself guards against an
        // end before the start. With flags 1,0,1,1, m_start 1 and index 2, one of two travelling
        // tables is counted, so the display reads 1/2 and the bar 50.
        const auto from = m_hasData.cbegin() + std::min<qsizetype>(m_start, m_hasData.size());
        const auto upTo = m_hasData.cbegin() + std::min<qsizetype>(index + 1, m_hasData.size());
        ShowCount(int(std::count(from, std::max(from, upTo), true)),
                  int(std::count(from, m_hasData.cend(), true)));
    } else {
        // The position counts from the top of the list even when entry 0 is left out, so such a
        // verification begins at 2.
        ShowCount(index + 1, int(m_list.size()));
    }
}

void VerifyRun::ShowCount(int counted, int total)
{
    // A total of 0 gives 0 and avoids the division. Fractions are cut off: 1 of 3 shows 33.
    if (c.prgAll)
        c.prgAll->setValue(total > 0 ? int(double(counted) / total * 100) : 0);
    if (c.lblCount)
        c.lblCount->setText(QStringLiteral("%1/%2").arg(counted).arg(total));
}

void VerifyRun::SetEntryProgress(int percent)
{
    // QProgressBar ignores a value above its maximum and would stay at the old one, hence the cap.
    if (c.prgMmc)
        c.prgMmc->setValue(std::min(percent, c.prgMmc->maximum()));
}

void VerifyRun::SetResult(int index, const QString& text, const QColor& back)
{
    if (!c.grdMMC || index + 1 >= c.grdMMC->rowCount())
        return;
    for (int column = 0; column < 2; ++column) {
        QTableWidgetItem* item = c.grdMMC->item(index + 1, column);
        if (!item) {
            item = new QTableWidgetItem;
            item->setFlags(Qt::ItemIsEnabled);
            c.grdMMC->setItem(index + 1, column, item);
        }
        if (column == 1) {
            item->setText(text);
            item->setTextAlignment(Qt::AlignCenter);
        }
        // Verify passes an invalid colour for Same, which leaves the background of both cells as
        // it is.
        if (back.isValid())
            item->setBackground(back);
    }
    if (back.isValid())
        c.grdMMC->setCurrentCell(0, 0);
}

void VerifyRun::BuildList()
{
    m_list = BuildUploadList(gSelectItems);
    // Must come from the same list that fills the grid below, because OpenVerifyResult turns a
    // clicked row back into an id through gTransferList.
    gTransferList = TransferIds(m_list);
    if (c.lstLoad)
        c.lstLoad->clear();
    // Drops the entries of an earlier run and keeps row 0, so entry i lands in row i + 1.
    if (c.grdMMC)
        c.grdMMC->setRowCount(1);
    for (const TransferEntry& entry : m_list) {
        if (c.lstLoad)
            c.lstLoad->addItem(entry.line);
        if (c.grdMMC) {
            const int row = c.grdMMC->rowCount();
            c.grdMMC->setRowCount(row + 1);
            auto* name = new QTableWidgetItem(entry.line);
            name->setFlags(Qt::ItemIsEnabled);
            c.grdMMC->setItem(row, 0, name);
            // The empty result cell is created now because Verify scrolls to it before it has a
            // verdict to write.
            auto* result = new QTableWidgetItem;
            result->setFlags(Qt::ItemIsEnabled);
            c.grdMMC->setItem(row, 1, result);
        }
    }
}

// Every table that will travel can be encoded: a table that can't stops the run before the
// system has seen anything.
bool VerifyRun::CheckEncodable()
{
    // A dry run: each image is built and discarded, and the outcome is what counts. It needs
    // m_hasData filled, and the first table that fails ends the check with one message.
    for (int i = 0; i < m_list.size(); ++i) {
        if (!m_hasData[i])
            continue;
        QByteArray image;
        DictionaryRow row;
        const CodecOutcome outcome = EncodeMessageImage(gCustomerDb, m_list[i].msgId, &image, &row);
        if (outcome.Ok())
            continue;
        ShowMessageBox(QMessageBox::Warning,
                       CodecOutcomeText(outcome, m_list[i].msgId, row.mmcNo, true) + QStringLiteral("\n\n") +
                           GetLangText(kTextNothingSent),
                       kProgramTitle);
        return false;
    }
    return true;
}

bool VerifyRun::Upload()
{
    QElapsedTimer clock;
    clock.start();
    m_stage = 1;
    SetStatus(1, kRunning);

    // The file is read through a handle of its own that can't write.
    if (!m_fileDb.Open(gDbPath, true)) {
        ShowMessageBox(QMessageBox::Warning,
                       GetLangText(kTextFileNotOpened) + QStringLiteral("\n\n") + gDbPath, kProgramTitle);
        // m_stop is still Ended here, as it is when CheckEncodable refuses, so Run takes EndBlock
        // and not FailurePath: no table has been sent yet.
        return false;
    }
    m_hasData.fill(false, m_list.size());
    m_exchanged.fill(false, m_list.size());
    for (int i = 0; i < m_list.size(); ++i)
        m_hasData[i] = HasUploadData(m_fileDb, m_list[i].msgId);
    if (!CheckEncodable())
        return false;

    // The position codes go to the tables actually sent: the system always sees a first
    // and a last.
    const QVector<std::uint8_t> codes = UploadPositionCodes(m_hasData);
    for (int i = 0; i < m_list.size(); ++i) {
        SetEntryProgress(0);
        SetPosition(i, true);
        // A table without data moves the progress on but isn't sent. Its position code is 0, and
        // Verify reports it as No Data.
        if (!m_hasData[i])
            continue;
        UploadMmcTable(m_list[i].msgId, codes[i]);
        if (Stopped(&m_stop))
            return false;
        // Set after the stop test, so the table during which the link broke isn't counted as
        // taken. A state that is neither OK nor one that stops the run leaves the flag false and
        // lets the next table go.
        m_exchanged[i] = gLinkState == LINK_STATE_OK;
    }
    SetStatus(1, ElapsedText(clock.elapsed()));
    return true;
}

bool VerifyRun::Download()
{
    // From here gCustomerDb stands for the work database, the side Verify compares with the file.
    // It must be closed first because the same object is opened again on another path.
    gCustomerDb.Close();
    QElapsedTimer clock;
    clock.start();
    if (!gCustomerDb.Open(WorkDatabasePath())) {
        ShowMessageBox(QMessageBox::Warning,
                       GetLangText(kTextWorkDbNotOpened) + QStringLiteral("\n\n") + WorkDatabasePath(),
                       kProgramTitle);
        m_stop = Stage::Ended;
        return false;
    }
    if (c.lblLoad)
        c.lblLoad->setText(GetLangText(kTextDownloading));
    // Only the mode changes to download. The list is still the one built for the upload, because
    // m_hasData and m_exchanged are indexed by it.
    gTransferMode = 2;
    m_stage = 2;
    SetStatus(2, kRunning);

    // These system kinds don't give their first table back.
    m_start = ((gSystemKind >= 17 && gSystemKind <= 29) || gSystemKind >= 38) ? 1 : 0;
    // Verify starts at the same index; otherwise the entry left out would be judged without having
    // been read back. Kinds 17, 29 and 38 start at 1, kinds 16, 30 and 37 at 0.
    for (int i = m_start; i < m_list.size(); ++i) {
        SetPosition(i, true);
        if (!m_hasData[i])
            continue;
        RequestMsg(m_list[i].msgId, 255, QString());
        if (Stopped(&m_stop))
            return false;
        // Both directions have to be answered OK: a table refused in the upload stays false even
        // when reading it back succeeds, since what came back isn't what was sent.
        m_exchanged[i] = m_exchanged[i] && gLinkState == LINK_STATE_OK;
    }
    SetStatus(2, ElapsedText(clock.elapsed()));
    return true;
}

void VerifyRun::Verify()
{
    QElapsedTimer clock;
    clock.start();
    VerifyLog log;
    const QString logPath = VerifyLogPath();
    // A log that can't be opened brings a warning, not an end: the comparison still runs, and the
    // log path simply isn't shown afterwards.
    const bool logWritten = log.Open(logPath);
    if (!logWritten)
        ShowMessageBox(QMessageBox::Warning,
                       GetLangText(kTextLogNotWritten) + QStringLiteral("\n\n") + logPath, kProgramTitle);
    log.Line(QStringLiteral("[") + VerifyDateTimeText(Now()) + QStringLiteral("] Verifying the database is started."));
    log.Line();
    log.Line(QStringLiteral("Database File ( Upload   ): ") + QDir::toNativeSeparators(gDbPath));
    log.Line(QStringLiteral("Database File ( Download ): ") + QDir::toNativeSeparators(WorkDatabasePath()));
    log.Line();

    m_stage = 3;
    if (c.lstLoad)
        c.lstLoad->hide();
    // The comparison runs inside this call, so pending events are processed here and after each
    // table to let the window repaint.
    QCoreApplication::processEvents();
    if (c.lblLoad)
        c.lblLoad->setText(QStringLiteral("Verifying the database..."));
    SetStatus(3, kRunning);

    int same = 0;
    int notSame = 0;
    int noData = 0;
    for (int i = m_start; i < m_list.size(); ++i) {
        SetPosition(i, false);
        if (c.grdMMC && i + 1 < c.grdMMC->rowCount())
            c.grdMMC->scrollToItem(c.grdMMC->item(i + 1, 1));
        const std::uint8_t id = m_list[i].msgId;
        const std::int16_t mmc = GetMmcNoByMsgId(id);
        // Starting from NotSame means a comparison that finds a difference, or can't read a side,
        // needs no branch of its own.
        VerifyVerdict verdict = VerifyVerdict::NotSame;
        // Has to be tested before the data flag. HasUploadData is also false for an id without an
        // MMC number, so the other order would report such an entry as No Data.
        if (mmc == 0) {
            verdict = VerifyVerdict::CantFindMmc;
        } else if (!m_hasData[i]) {
            verdict = VerifyVerdict::NoData;
        } else if (!m_exchanged[i]) {
            // The system refused the table or didn't give it back: nothing read back to
            // compare, so it can't be the same.
            verdict = VerifyVerdict::NotSame;
        } else {
            // Each side is ordered by its own leading columns.
            const QString workQuery = MakeSQL(mmc);
            gSql = workQuery;
            const QString fileQuery = MakeSQL(mmc, m_fileDb);
            if (workQuery.isEmpty() || fileQuery.isEmpty())
                verdict = VerifyVerdict::CantMakeSql;
            else if (CompareTableData(m_fileDb, fileQuery, gCustomerDb, workQuery,
                                      [this](int percent) { SetEntryProgress(percent); },
                                      CompareColumnsOf(id)))
                verdict = VerifyVerdict::Same;
        }
        switch (verdict) {
        case VerifyVerdict::Same:
            SetResult(i, kSame, {});
            ++same;
            break;
        case VerifyVerdict::NoData:
            SetResult(i, kNoData, kNoDataColour);
            ++noData;
            break;
        // NotSame, CantFindMmc and CantMakeSql all show as Not Same and share one count, so the
        // three totals add up to the entries judged. The log line below keeps them apart.
        default:
            SetResult(i, kNotSame, kNotSameColour);
            ++notSame;
            break;
        }
        log.Line(VerifyResultLine(verdict, id, mmc));
        QCoreApplication::processEvents();
    }

    if (c.grdMMC) {
        c.grdMMC->setCurrentCell(0, 0);
        c.grdMMC->scrollToTop();
    }
    if (c.lblLoad)
        c.lblLoad->setText(QStringLiteral("Verifying the database was completed..."));
    if (c.Label1)
        c.Label1->hide();
    SetStatus(3, ElapsedText(clock.elapsed()));
    log.Line();
    log.Line(QStringLiteral("[") + VerifyDateTimeText(Now()) + QStringLiteral("] Verifying the database is finished."));
    log.Line();
    log.Line();
    log.Line();
    log.Close();
    if (logWritten)
        ShowLogPath(c, logPath);

    ShowMessageBox(QMessageBox::NoIcon,
                   QStringLiteral("Verifying the database was completed.\n( Same : %1, Not Same : %2, No Data : %3 )")
                       .arg(same)
                       .arg(notSame)
                       .arg(noData),
                   kProgramTitle);
}

// The end of a finished run, a cancelled one, and one stopped before or between the exchanges.
// FailurePath replaces it when the link failed.
void VerifyRun::EndBlock()
{
    if (c.cmdCancel) {
        c.cmdCancel->setEnabled(true);
        c.cmdCancel->setText(kClose);
    }
    // Only a run that is still online leaves the work database open in gCustomerDb and resets the
    // transfer state; offline, those steps are skipped and just the window is released.
    if (gOnLine) {
        gCustomerDb.Close();
        gCustomerDb.Open(WorkDatabasePath());
        gTransferMode = 0;
        SetMainState(4);
        ResetTransferState();
        SetLockOutTimer(true);
    }
    SetMainWindowEnabled(true);
}

void VerifyRun::FailurePath()
{
    // The window shows the stage that failed; an upload cut short says how many tables the
    // system took, here and in its message (the link's own box is left to the run then).
    QString title;
    QString uploadCut;
    if (m_stage == 1) {
        // During the upload m_exchanged holds upload answers alone, so its count is the number of
        // tables taken. With ten tables to send and the link lost on the fourth, this gives 3 of
        // 10.
        const int sent = int(std::count(m_exchanged.cbegin(), m_exchanged.cend(), true));
        const int total = int(std::count(m_hasData.cbegin(), m_hasData.cend(), true));
        uploadCut = UploadCutShortText(sent, total, &title);
        ShowCount(sent, total);
        if (c.lblLoad)
            c.lblLoad->setText(GetLangText(kTextUploadStoppedAt).arg(sent).arg(total));
    } else if (c.lblLoad) {
        c.lblLoad->setText(GetLangText(kTextReadBackStopped));
    }
    SetStatus(m_stage, kFailed);
    // Nothing is being transferred any more.
    if (c.Label1)
        c.Label1->hide();
    gOnLine = false;
    LinkOff();
    // The window has no title bar: its button closes it.
    if (c.cmdCancel) {
        c.cmdCancel->setEnabled(true);
        c.cmdCancel->setText(kClose);
    }
    SetMainWindowEnabled(true);
    // The text is empty when the reading back failed, so no box appears then. It comes last
    // because the window already shows its final state and can be closed once the box is gone.
    if (!uploadCut.isEmpty())
        ShowMessageBox(QMessageBox::Warning, uploadCut, title);
}

void VerifyRun::Run()
{
    BuildList();
    m_stop = Stage::Ended;
    // Download runs only after a complete upload, since it relies on the flags and the list Upload
    // leaves behind.
    const bool transferred = Upload() && Download();
    // Closed on every outcome, including a stop halfway through the upload, and opened again
    // read-only below when there is something to compare.
    m_fileDb.Close();
    // A cancelled run passes both this test and the next one, so it reaches EndBlock without any
    // verification.
    if (!transferred && m_stop == Stage::Failed) {
        FailurePath();
        return;
    }
    if (transferred) {
        m_fileDb.Open(gDbPath, true);
        Verify();
        m_fileDb.Close();
    }
    EndBlock();
}

}  // namespace

// Returns when the run is over. The run object goes with it; what remains for OpenVerifyResult is
// gTransferList and the texts in the grid.
void UploadAndVerify(const VerifyControls& controls)
{
    VerifyRun run(controls);
    run.Run();
}

void OpenVerifyResult(const VerifyControls& controls, int row)
{
    // Row 0 holds no entry, and rows past the list have no id to look up.
    if (!controls.grdMMC || row < 1 || row > gTransferList.size())
        return;
    const QTableWidgetItem* result = controls.grdMMC->item(row, 1);
    const QString text = result ? result->text() : QString();
    // The cell's text is the stored verdict, so it must stay the very constant SetResult was
    // given. Rows reading Not Same, or not judged yet, go on to the table comparison.
    if (text == kNoData || text == kSame)
        return;
    const std::uint8_t id = gTransferList[row - 1];
    const std::int16_t mmc = GetMmcNoByMsgId(id);
    if (mmc != 0) {
        ShowTableCompare(mmc, controls.window);
        return;
    }
    ShowMessageBox(QMessageBox::NoIcon, QStringLiteral("[Msg ID : %1] Can't find the MMC No.").arg(id),
                   kProgramTitle);
}

const QVector<std::uint8_t>& VerifyTransferList()
{
    return gTransferList;
}

QString MakeSQL(std::int16_t mmc)
{
    return MakeSQL(mmc, gCustomerDb);
}

// Builds the ordered read of one table. An empty text is the answer to anything that prevents it:
// no applicable map row, no fields, a closed database or too few columns. Verify turns that into
// CantMakeSql.
QString MakeSQL(std::int16_t mmc, Database& db)
{
    std::int16_t mapped = 0;
    int fields = 0;
    if (!FindRecordMap(QStringLiteral("mmc_no"), mmc, &mapped, &fields) || fields <= 0)
        return {};
    if (!db.IsOpen())
        return {};
    // Tables are named by their MMC number, so the name has to be quoted to be read as an
    // identifier and not as a number.
    const QString table = QString::number(mmc);
    const QStringList names = db.ColumnNames(table);
    if (names.size() < fields)
        return {};
    QStringList order;
    // CompareTableData pairs rows by position, so both sides must come back in the same order,
    // which SQL doesn't promise without ORDER BY. Table 105 with a field count of 3 is sorted by
    // its first three columns, while further columns are still selected.
    for (int i = 0; i < fields && i < kMaxOrderColumns; ++i)
        order << Database::QuoteIdentifier(names[i]);
    return QStringLiteral("SELECT * from ") + Database::QuoteIdentifier(table) + QStringLiteral(" ORDER BY ") +
           order.join(QStringLiteral(", "));
}

QVector<CompareColumn> CompareColumnsOf(std::uint8_t msgId)
{
    DictionaryRow row;
    // An empty result doesn't mean that nothing is compared: CompareTableData then compares all
    // columns, with no value standing in for Null.
    if (!gSheetInfoDb.IsOpen() || !LookupRecordDictionary(gSheetInfoDb, msgId, &row))
        return {};
    // Sent by one layout, read back by the other: a column counts when both carry it.
    const RecordLayout sent = ResolveRecordLayout(row, CodecDirection::Encode, gDbVersion);
    const RecordLayout read = ResolveRecordLayout(row, CodecDirection::Decode, gDbVersion);
    const QVector<int> back = LayoutColumns(read);
    QVector<CompareColumn> columns;
    for (const ResolvedSegment& segment : sent.segments)
        for (int c = segment.firstColumn; c < segment.firstColumn + segment.count; ++c) {
            // Growing the list fills gaps with columns that aren't compared. A first segment
            // covering columns 2 and 3 leaves 0 and 1 out; if the read layout carries 2 but not 3,
            // only 2 is compared.
            if (c >= columns.size())
                columns.resize(c + 1, CompareColumn{false, 0});
            columns[c].compared = back.contains(c);
            columns[c].unset = segment.kind == SegmentKind::Byte ? kUnsetByte
                             : segment.kind == SegmentKind::Word ? kUnsetWord
                                                                 : 0;
        }
    return columns;
}

// Returns 0 both for an id without an applicable map row and for an unreadable reference table, so
// callers treat 0 as no MMC.
std::int16_t GetMmcNoByMsgId(std::uint8_t msgId)
{
    std::int16_t mmc = 0;
    int fields = 0;
    if (!FindRecordMap(QStringLiteral("msg_id"), msgId, &mmc, &fields))
        return 0;
    return mmc;
}

bool HasUploadData(Database& db, std::uint8_t msgId)
{
    const std::int16_t mmc = GetMmcNoByMsgId(msgId);
    if (mmc == 0 || !db.IsOpen())
        return false;
    const QString table = QString::number(mmc);
    if (!db.TableExists(table))
        return false;
    // One row is enough to answer, so the query stops at the first instead of counting the table.
    return db.Scalar(QStringLiteral("SELECT 1 FROM ") + Database::QuoteIdentifier(table) + QStringLiteral(" LIMIT 1"))
        .isValid();
}

// Walks both results side by side and stops at the first difference, so the order given by the
// queries is part of the contract. A query that can't be opened also gives false, which Verify
// reports as Not Same.
bool CompareTableData(Database& fileDb, const QString& fileQuery, Database& workDb,
                      const QString& workQuery, const std::function<void(int percent)>& progress,
                      const QVector<CompareColumn>& rules)
{
    Recordset file = fileDb.OpenQuery(fileQuery);
    Recordset work = workDb.OpenQuery(workQuery);
    if (!file.IsOpen() || !work.IsOpen())
        return false;
    // Two empty tables are equal whatever their columns, because this comes before the field
    // counts are compared.
    if (file.IsEmpty() && work.IsEmpty())
        return true;
    const int count = file.RecordCount();
    if (count != work.RecordCount())
        return false;
    if (file.FieldCount() != work.FieldCount())
        return false;
    const int columns = file.FieldCount();
    // With rules, a column they don't list isn't carried and isn't compared.
    QVector<CompareColumn> rule(columns, CompareColumn{rules.isEmpty(), 0});
    // Rules beyond the table's width are ignored, and columns beyond the rules keep the default
    // set above. With five columns and three rules, columns 3 and 4 aren't compared.
    for (int column = 0; column < std::min<int>(columns, int(rules.size())); ++column)
        rule[column] = rules.at(column);
    file.MoveFirst();
    work.MoveFirst();
    for (int r = 1; r <= count; ++r) {
        // Dividing as double matters, since integer division would give 0 until the last row. Row
        // 1 of 3 reports 33 and row 3 reports 100.
        if (progress)
            progress(int(double(r) / count * 100));
        for (int column = 0; column < columns; ++column) {
            if (rule[column].compared && !ValuesEqual(file.Value(column), work.Value(column), rule[column].unset))
                return false;
        }
        file.MoveNext();
        work.MoveNext();
    }
    return true;
}

QString VerifyLogPath()
{
    // A path set in gVerifyLogPath wins over the default file in the user data folder.
    if (!gVerifyLogPath.isEmpty())
        return gVerifyLogPath;
    return QDir(UserDataDir()).filePath(QStringLiteral("Verify.txt"));
}

QString VerifyResultLine(VerifyVerdict verdict, std::uint8_t msgId, std::int16_t mmc)
{
    // The id is padded to three digits, so 7 reads 007 and the log lines stay aligned.
    const QString id = QStringLiteral("[Msg ID : ") + QStringLiteral("%1").arg(msgId, 3, 10, QLatin1Char('0')) +
                       QStringLiteral("]");
    // Leaves early because there is no MMC number to put in the rest of the line.
    if (verdict == VerifyVerdict::CantFindMmc)
        return id + QStringLiteral(" Can't find the MMC No.");
    // The sign is written apart so that a negative number keeps four digits: -15 reads -0015 and
    // 15 reads 0015.
    const QString number = mmc < 0 ? QStringLiteral("-") + QStringLiteral("%1").arg(-int(mmc), 4, 10, QLatin1Char('0'))
                                   : QStringLiteral("%1").arg(int(mmc), 4, 10, QLatin1Char('0'));
    const QString head = id + QStringLiteral("[MMC No : ") + number + QStringLiteral("]");
    switch (verdict) {
    case VerifyVerdict::Same: return head + QStringLiteral(" Verifying result is same.");
    case VerifyVerdict::NotSame: return head + QStringLiteral(" Verifying result is not same.");
    case VerifyVerdict::CantMakeSql: return head + QStringLiteral(" Can't make the SQL.");
    case VerifyVerdict::NoData: return head + QStringLiteral(" Don't have Data.");
    case VerifyVerdict::CantFindMmc: break;
    }
    return head;
}

QString VerifyDateTimeText(const QDateTime& when)
{
    const QLocale locale;
    QString timeFormat = locale.timeFormat(QLocale::LongFormat);
    // The long time form ends with the time zone; the log leaves it out.
    timeFormat.remove(QLatin1Char('t'));
    // Removing the zone letter can leave a blank at the end: "h:mm:ss AP t" becomes "h:mm:ss AP"
    // once trimmed.
    timeFormat = timeFormat.trimmed();
    return locale.toString(when.date(), QLocale::ShortFormat) + QLatin1Char(' ') + locale.toString(when.time(), timeFormat);
}

// Gives minutes and seconds without padding and drops the rest of a second: 65900 ms reads "1 :
// 5". Minutes don't roll over into hours, so 3700000 ms reads "61 : 40".
QString ElapsedText(qint64 milliseconds)
{
    const qint64 s = milliseconds / 1000;
    return QString::number(s / 60) + QStringLiteral(" : ") + QString::number(s % 60);
}

}  // namespace tlm
