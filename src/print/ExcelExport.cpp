#include "print/ExcelExport.h"

#include "core/AppPaths.h"
#include "core/Services.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "sheet/frmChild.h"

#include <xlsxwriter.h>

#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QUrl>

#include <filesystem>
#include <optional>
#include <system_error>

namespace tlm {

namespace {

// Language texts of the export's messages; each follows the workbook's path.
constexpr int kTextWorkbookNotWritten = 2610;
constexpr int kTextWorkbookNotOpened = 2611;

const QString kLineEnd = QStringLiteral("\r\n");

// "<stem><first>" ... "<stem><last>".
void AppendNumbered(QStringList& texts, const QString& stem, int first, int last)
{
    for (int n = first; n <= last; ++n)
        texts += stem + QString::number(n);
}

QStringList StationHeader()
{
    QStringList texts{QStringLiteral("Station"), QStringLiteral("Device"), QStringLiteral("Cabinet"),
                      QStringLiteral("Slot"),    QStringLiteral("Port"),   QStringLiteral("Tenant"),
                      QStringLiteral("Stn name")};
    AppendNumbered(texts, QStringLiteral("Stn COS"), 1, 6);
    texts += {QStringLiteral("PickUp"),    QStringLiteral("Stn Pair"),  QStringLiteral("BGM Port"),
              QStringLiteral("MOH Port"),  QStringLiteral("LCR Class"), QStringLiteral("Language"),
              QStringLiteral("SPD Block"), QStringLiteral("CID Block"), QStringLiteral("LOG Block")};
    AppendNumbered(texts, QStringLiteral("Int Page"), 0, 4);
    AppendNumbered(texts, QStringLiteral("Stn GRP"), 0, 49);
    return texts;
}

// The group view of the 1081 sheet: the station, then groups 0-79.
QStringList StationGroupHeader()
{
    QStringList texts{QStringLiteral("Station")};
    AppendNumbered(texts, QStringLiteral("Stn GRP"), 0, 79);
    return texts;
}

QStringList TrunkHeader()
{
    QStringList texts{QStringLiteral("Trunk"), QStringLiteral("Device"), QStringLiteral("Cabinet"),
                      QStringLiteral("Slot"),  QStringLiteral("Port"),   QStringLiteral("Tenant"),
                      QStringLiteral("PBX Line"), QStringLiteral("Dial Type")};
    AppendNumbered(texts, QStringLiteral("Toll Type"), 1, 6);
    texts += {QStringLiteral("Trk Name"), QStringLiteral("Tel Number"), QStringLiteral("CID Type")};
    AppendNumbered(texts, QStringLiteral("Trk Ring"), 1, 6);
    texts += QStringLiteral("MOH Port");
    AppendNumbered(texts, QStringLiteral("DISA Status"), 1, 6);
    AppendNumbered(texts, QStringLiteral("Trk GRP"), 0, 49);
    return texts;
}

// A text the worksheet keeps as a number: an optional minus, digits without a leading zero
// (but "0" itself), an optional fraction; at most 15 digits, which a double holds exactly.
// Anything else, "007" among them, stays text so that it reads as the sheet showed it.
std::optional<double> WorksheetNumber(const QString& text)
{
    static const QRegularExpression number(QStringLiteral("^-?(0|[1-9][0-9]*)(\\.[0-9]+)?$"));
    if (!number.match(text).hasMatch())
        return std::nullopt;
    qsizetype digits = 0;
    for (const QChar c : text)
        digits += c.isDigit() ? 1 : 0;
    if (digits > 15 || text == QLatin1String("-0"))
        return std::nullopt;
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

bool WriteText(lxw_worksheet* sheet, int row, int col, const QString& text, lxw_error& status)
{
    if (text.isEmpty())
        return true;
    const auto r = static_cast<lxw_row_t>(row);
    const auto c = static_cast<lxw_col_t>(col);
    if (const std::optional<double> value = WorksheetNumber(text))
        status = worksheet_write_number(sheet, r, c, *value, nullptr);
    else
        status = worksheet_write_string(sheet, r, c, text.toUtf8().constData(), nullptr);
    return status == LXW_NO_ERROR;
}

// The sheet's own heading of a grid column: the texts of its fixed rows joined by a blank, a
// text two rows share (a merged heading) once.
QString SheetHeading(const FlexGrid& grid, int col)
{
    QStringList parts;
    for (int row = 0; row < grid.FixedRows() && row < grid.Rows(); ++row) {
        const QString text = TrimBlanks(grid.TextMatrix(row, col));
        if (!text.isEmpty() && !parts.contains(text))
            parts << text;
    }
    return parts.join(QLatin1Char(' '));
}

// The worksheet's header row: the export's fixed heading of each column it names, and the
// sheet's own heading of every column past them, so that no column the sheet shows goes
// into the workbook without one.
QStringList HeaderRow(std::int16_t mmc, const FlexGrid& grid)
{
    QStringList header = ExcelHeaderTexts(mmc);
    for (int col = int(header.size()); col < grid.Cols(); ++col)
        header << SheetHeading(grid, col);
    return header;
}

bool OpenWithDesktop(const QString& path)
{
    if (gOpenWorkbook)
        return gOpenWorkbook(path);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

}  // namespace

QStringList ExcelHeaderTexts(std::int16_t mmc)
{
    switch (mmc) {
    case 108:
    case 1081:
        return StationHeader();
    case 1082:
        return StationGroupHeader();
    case 409:
        return TrunkHeader();
    default:
        return {};
    }
}

QString ExcelWorkbookName(std::int16_t mmc)
{
    switch (mmc) {
    case 108:
    case 1081:
    case 1082:
        return QStringLiteral("MMC108.xlsx");
    case 409:
        return QStringLiteral("MMC409.xlsx");
    default:
        return {};
    }
}

std::int16_t OverviewShown(std::int16_t mmc, int groupEntry)
{
    return mmc == 1081 && groupEntry > 0 ? 1082 : mmc;
}

bool WriteOverviewWorkbook(std::int16_t mmc, const FlexGrid& grid, const QString& path, QString* error)
{
    const auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };

    const QFileInfo target(path);
    QTemporaryFile part(target.absoluteDir().filePath(target.completeBaseName() + QStringLiteral(".XXXXXX.xlsx")));
    if (!part.open())
        return fail(part.errorString());
    const QString partPath = part.fileName();
    part.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                        | QFileDevice::ReadOther);
    part.close();

    const QByteArray partName = QFile::encodeName(partPath);
    lxw_workbook* book = workbook_new(partName.constData());
    if (!book)
        return fail(QStringLiteral("The workbook could not be created."));
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    lxw_error status = sheet ? LXW_NO_ERROR : LXW_ERROR_MEMORY_MALLOC_FAILED;

    // Row 1: the header. Grid row i (from 2) goes to worksheet row i, its column c to
    // column c + 1; the worksheet counts rows and columns from 0.
    const QStringList header = HeaderRow(mmc, grid);
    for (int col = 0; sheet && status == LXW_NO_ERROR && col < header.size(); ++col)
        WriteText(sheet, 0, col, header.at(col), status);
    for (int row = 2; sheet && status == LXW_NO_ERROR && row < grid.Rows(); ++row) {
        for (int col = 0; col < grid.Cols(); ++col) {
            if (!WriteText(sheet, row - 1, col, TrimBlanks(grid.TextMatrix(row, col)), status))
                break;
        }
    }
    const lxw_error written = workbook_close(book);
    if (status == LXW_NO_ERROR)
        status = written;
    if (status != LXW_NO_ERROR)
        return fail(QString::fromUtf8(lxw_strerror(status)));

    std::error_code renamed;
    std::filesystem::rename(QFileInfo(partPath).filesystemAbsoluteFilePath(),
                            target.filesystemAbsoluteFilePath(), renamed);
    if (renamed)
        return fail(QString::fromStdString(renamed.message()));
    return true;
}

// The sheet in front, written to its workbook in the user's data folder and opened. A
// workbook that can't be written, or that nothing opens, is named in a message.
void ExportSheetToExcel(std::int16_t mmc)
{
    frmChild* sheet = ActiveSheet();
    if (!sheet || !sheet->grdForm)
        return;
    // The 1081 sheet keeps its number in both views; its group selector tells them apart.
    mmc = OverviewShown(mmc, sheet->cboGroup ? sheet->cboGroup->currentIndex() : 0);
    const QString name = ExcelWorkbookName(mmc);
    if (name.isEmpty())
        return;
    const QString path = QDir(UserDataDir()).filePath(name);
    const QString shownPath = QDir::toNativeSeparators(path);

    QString why;
    if (!WriteOverviewWorkbook(mmc, *sheet->grdForm, path, &why)) {
        ShowMessageBox(QMessageBox::Warning,
                       shownPath + kLineEnd + GetLangText(kTextWorkbookNotWritten) + kLineEnd + why,
                       kProgramTitle, QMessageBox::Ok, sheet);
        return;
    }
    if (!OpenWithDesktop(path))
        ShowMessageBox(QMessageBox::Information, shownPath + kLineEnd + GetLangText(kTextWorkbookNotOpened),
                       kProgramTitle, QMessageBox::Ok, sheet);
}

}  // namespace tlm
