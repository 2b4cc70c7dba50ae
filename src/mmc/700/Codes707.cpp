// 707 and 708: the authorisation and account codes of each tenant. Grid row r shows entry
// r - 1. A save writes the entries of the rows the user changed, each under its own number,
// a cell left as loaded keeping its stored value: a 707 entry with the number beside its
// code (stored as shown - 1), a changed 707 row without a code removing its entry; a 708
// entry with its code. The rows left as loaded, those past the sheet's rows and the other
// tenant's rows stay.
//
// An authorisation code is a secret: the 707 sheet never shows a stored one. Its code column
// holds the mark "****" for an entry that has a code and typing in it is masked; a code typed
// over the mark is stored, and the mark itself (left, typed again or pasted) keeps the
// entry's stored code.

#include "mmc/700/Sheets700.h"

#include "core/SecretColumns.h"
#include "core/StoredNumber.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "print/PreviewPage.h"
#include "print/PrintFile.h"
#include "print/PrintSection.h"
#include "sheet/SheetCells.h"
#include "sheet/StationRows.h"

#include <algorithm>

namespace tlm {

namespace {

constexpr int kAuthorisation = 707;
constexpr int kAccount = 708;
constexpr int kAuthorisationBytes = 10;
constexpr int kAccountBytes = 12;
constexpr int kLastNumber = 255;
// What the code column takes: a code no other entry holds; a code typed over the mark.
constexpr int kTextCodeOfItsOwn = 27070;
constexpr int kTextCodeOverTheMark = 27071;

// Positions of tables 707 and 708.
constexpr int kEntry = 0;
constexpr int kCode = 2;
constexpr int kNumber = 3;

// The number shown beside a 707 code: the stored value + 1, 1 when unset or beyond a byte.
QString ShownNumber(const QVariant& stored)
{
    return ByteNumberText(stored, QStringLiteral("1"), 1);
}

}  // namespace

// ---- 707 --------------------------------------------------------------------------------------

void LoadAuthorisationSheet(FlexGrid& grid, int tenantIndex)
{
    const QHash<qint64, Record> entries = RecordsByKey(TableRecords(kAuthorisation, tenantIndex), kEntry);
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        grid.SetTextMatrix(r, 0, QString::number(r));
        const auto found = entries.constFind(r - 1);
        const bool filled = found != entries.constEnd() && !StoredText(ValueAt(*found, kCode)).isEmpty();
        if (grid.Cols() > 1)
            grid.SetTextMatrix(r, 1, filled ? kSecretMark : QString());
        if (grid.Cols() > 2)
            grid.SetTextMatrix(r, 2, filled ? ShownNumber(ValueAt(*found, kNumber)) : QString());
    }
    grid.SetMaskedEditing(true, 1);
}

bool SaveAuthorisationSheet(FlexGrid& grid, int tenantIndex)
{
    const QVector<Record> rows = TableRecords(kAuthorisation, tenantIndex);
    const QHash<qint64, Record> before = RecordsByKey(rows, kEntry);
    const QString where = QStringLiteral("tenant_no = ? AND entry_no = ?");
    QVector<EntryWrite> writes;
    QSet<qint64> cleared;
    bool added = false;
    // The codes of the tenant's entries once saved, and the rows whose code was typed: the
    // sheet shows the others masked, so a typed code is checked against them here.
    QHash<qint64, QString> codes;
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        codes.insert(it.key(), TrimBlanks(StoredText(ValueAt(*it, kCode))));
    QVector<int> typedRows;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        if (!grid.RowEdited(r))
            continue;
        const int entry = r - 1;
        EntryWrite write{where, {tenantIndex, entry}, std::nullopt};
        if (TrimBlanks(grid.TextMatrix(r, 1)).isEmpty()) {
            // A changed row without a code is no entry: its rows go.
            cleared.insert(entry);
            codes.remove(entry);
            writes.append(write);
            continue;
        }
        const Record* stored = RecordOf(before, entry);
        QVariant code;
        if (TrimBlanks(grid.TextMatrix(r, 1)) == kSecretMark) {
            // The mark stands for the entry's stored code; an entry without one has none
            // to keep.
            if (!stored || StoredText(ValueAt(*stored, kCode)).isEmpty()) {
                ReportUnstorableCell(grid, r, 1, GetLangText(kTextCodeOverTheMark));
                return false;
            }
            code = ValueAt(*stored, kCode);
        } else {
            code = CellToStore(grid, r, 1, stored, kCode,
                               [&] { return TextToStore(grid.TextMatrix(r, 1), kAuthorisationBytes); });
            if (grid.CellEdited(r, 1))
                typedRows.append(r);
        }
        codes.insert(entry, TrimBlanks(StoredText(code)));
        const std::optional<QVariant> number = CellToStore(grid, r, 2, stored, kNumber, [&]() -> std::optional<QVariant> {
            const QString shown = grid.Cols() > 2 ? TrimBlanks(grid.TextMatrix(r, 2)) : QString();
            if (shown.isEmpty())
                return QVariant(0);
            const int value = CellWholeNumber(shown) - 1;
            if (value < 0 || value > kLastNumber - 1) {
                ReportUnstorableCell(grid, r, 2);
                return std::nullopt;
            }
            return QVariant(value);
        });
        if (!number)
            return false;
        added = added || !stored;
        write.row = Record{entry, tenantIndex, code, *number};
        writes.append(write);
    }
    for (const int r : typedRows) {
        const qint64 entry = r - 1;
        const QString code = codes.value(entry);
        for (auto it = codes.cbegin(); it != codes.cend(); ++it) {
            if (it.key() != entry && !code.isEmpty() && it.value() == code) {
                ReportUnstorableCell(grid, r, 1, GetLangText(kTextCodeOfItsOwn));
                return false;
            }
        }
    }
    if (ClearsEveryRow(rows, kEntry, cleared, added)) {
        // The tenant's list never stays empty: one entry without a code.
        writes.append(EntryWrite{where, {tenantIndex, 0}, Record{0, tenantIndex, QVariant(), 0}});
    }
    return WriteEntries(QString::number(kAuthorisation), writes);
}

void PrintAuthorisationCodes(PrintTexts& texts)
{
    const QString codeLabel = GetTextById(texts.captions, 1) + QStringLiteral(" : ");
    const QString numberLabel = GetTextById(texts.captions, 2) + QStringLiteral(" : ");
    const int codeWidth = StoredColumns(QString::number(kAuthorisation)).Width(kCode);
    for (int t = 0; t <= 1; ++t) {
        Recordset rows = OpenPrintedTenant(kAuthorisation, t);
        if (!PrintTenantHeading(rows, t))
            continue;
        for (; !rows.Eof(); rows.MoveNext()) {
            if (!IsPrintedEntry(rows.Value(kEntry)))
                continue;
            PrintLine(PrintedEntryTag(*NumberAt(rows, kEntry)) + codeLabel
                      + FillTo(SecretMark(TrimmedStoredText(rows.Value(kCode), codeWidth)), 15) + numberLabel
                      + ShownNumber(rows.Value(kNumber)));
        }
    }
}

// ---- 708 --------------------------------------------------------------------------------------

void LoadAccountSheet(FlexGrid& grid, int tenantIndex)
{
    const QHash<qint64, Record> entries = RecordsByKey(TableRecords(kAccount, tenantIndex), kEntry);
    const int codeWidth = StoredColumns(QString::number(kAccount)).Width(kCode);
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        grid.SetTextMatrix(r, 0, QString::number(r));
        if (grid.Cols() > 1)
            grid.SetTextMatrix(r, 1, TrimmedStoredText(StoredAt(entries, r - 1, kCode), codeWidth));
    }
}

bool SaveAccountSheet(FlexGrid& grid, int tenantIndex)
{
    const QHash<qint64, Record> before = RecordsByKey(TableRecords(kAccount, tenantIndex), kEntry);
    QVector<EntryWrite> writes;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        if (!grid.RowEdited(r))
            continue;
        const std::optional<int> entry = EntryToStore(grid, r, 0);
        if (!entry)
            return false;
        const Record* stored = RecordOf(before, *entry);
        const QVariant code =
            CellToStore(grid, r, 1, stored, kCode, [&] { return TextToStore(grid.TextMatrix(r, 1), kAccountBytes); });
        writes.append(EntryWrite{QStringLiteral("tenant_no = ? AND entry_no = ?"), {tenantIndex, *entry},
                                 Record{*entry, tenantIndex, code}});
    }
    return WriteEntries(QString::number(kAccount), writes);
}

void PrintAccountCodes()
{
    PrintTenantTexts(kAccount, kEntry, kCode);
}

// ---- Previews ---------------------------------------------------------------------------------

void PreviewLabelledRows(PreviewPage& p, std::int16_t mmc)
{
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        if (!p.Shown(r) || p.Cell(r, 1).isEmpty())
            continue;
        QString line = PreviewRowTag(p.Cell(r, 0));
        for (int c = 1; c < p.grid.Cols(); ++c) {
            // An authorisation code is a secret: the mark stands in its place.
            const QString text = mmc == 707 && c == 1 ? SecretMark(p.Cell(r, c)) : p.Cell(r, c);
            line += FillTo(p.Cell(0, c) + QStringLiteral(": ") + text, 30);
        }
        p.Out(line);
    }
}

void PreviewAccountCodes(PreviewPage& p, std::int16_t mmc)
{
    (void)mmc;
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        if (p.Shown(r))
            p.Append(PreviewRowTag(p.Cell(r, 0)) + FillTo(p.Cell(r, 1), 15), 4);
    }
}

}  // namespace tlm
