// The print-file sections of MMC 202-209 and 2021, and the preview lines of their sheets
// and of the station lists 217, 218, 222 and 223.
//
// The print file is written from the tables, for both tenants and every port, stations
// by their tenant-1 numbers; the preview from the grid copy of the open sheet, its shown
// rows only.

#include "mmc/200/Tenant201.h"

#include "core/StoredNumber.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "print/PreviewPage.h"
#include "print/PrintFile.h"
#include "print/PrintSection.h"
#include "sheet/StationRows.h"

namespace tlm {

namespace {

constexpr int kNoStationText = 10000;
constexpr int kNoRecordText = 2247;

QString StationLead(const QString& number)
{
    return StationTag(number) + QStringLiteral(" ");
}

// Moves rows to the record of the tenant (its tenant column); false when there is none.
bool FindTenantRecord(Recordset& rows, int tenantIndex, int tenantColumn)
{
    // A row whose tenant column holds no number matches neither tenant, not even index 0. After a
    // match rows stays on the record, and the callers read their fields from there.
    rows.FindFirst([tenantIndex, tenantColumn](const Recordset& r) {
        const std::optional<qint64> stored = NumberAt(r, tenantColumn);
        return stored && *stored == tenantIndex;
    });
    return !rows.NoMatch();
}

// The tenant-1 number of a stored port; language text 10000 for an unset port or one
// without a tenant-1 number.
QString DestinationText(Recordset& plan, const QVariant& stored)
{
    // The unset test has to come first, because the result of NumberFromValue is dereferenced
    // without a check.
    const QString number = IsUnsetPort(stored) ? QString() : TenantOneNumber(plan, *NumberFromValue(stored));
    return number.isEmpty() ? GetLangText(kNoStationText) : number;
}

// Prints one block per tenant, two values a line, each with its caption. A tenant without a record
// gets a single line of its heading and text 2247.
void PrintTenantValues(PrintTexts& texts, Recordset& rows, int mmc)
{
    // Kinds 17 and 18 print two values, the other kinds seven.
    const int count = gSystemKind == 17 || gSystemKind == 18 ? 2 : 7;
    const StoredColumns columns(QString::number(mmc));
    for (int t = 0; t <= 1; ++t) {
        const QString heading = TenantTag(t);
        if (!FindTenantRecord(rows, t, 0)) {
            PrintLine(heading + GetLangText(kNoRecordText));
            continue;
        }
        QString line = heading;
        for (int j = 1; j <= count; ++j) {
            // Values 3, 5 and 7 open a new line, which begins with ten blanks where the first line
            // has the tenant heading.
            if (j == 3 || j == 5 || j == 7)
                line = QString(10, QLatin1Char(' '));
            // A column the table lacks prints as an empty value, so its caption and place in the
            // layout remain. Column 0 is the tenant, so values start at column 1.
            const QString value = j < rows.FieldCount() ? TrimmedStoredText(rows.ValueRef(j), columns.Width(j)) : QString();
            // The caption of value j has id j + 1, so value 1 takes caption 2. Caption (12) and
            // separator (3) leave 20 of the 35 characters for the value.
            line += FillTo(FillTo(GetTextById(texts.captions, j + 1), 12) + QStringLiteral(" : ") + value, 35);
            if (j % 2 == 0) {
                PrintLine(line);
                line.clear();
            }
        }
        // With seven values the last one is still waiting here; with two the line was already
        // printed and cleared.
        if (!line.isEmpty())
            PrintLine(line);
    }
}

// 203 and 206: one line, both tenants.
void PrintTenantCells(PrintTexts& texts, Recordset& plan, Recordset& rows, int mmc)
{
    QString line;
    for (int t = 0; t <= 1; ++t) {
        // This text stays for a tenant without a record, so the line keeps an entry for both
        // tenants.
        QString value = GetLangText(kNoStationText);
        // Table 203 has the port in column 0 and the tenant in column 1, while 206 has the tenant
        // in column 0 and its code in column 1.
        if (mmc == 203 && FindTenantRecord(rows, t, 1)) {
            const QVariant port = rows.Value(0);
            if (!IsUnsetPort(port)) {
                plan.FindFirstKey(FirstColumnNumber, *NumberFromValue(port));
                // Unlike the station lists, each tenant's destination is shown by its number in
                // that same tenant: plan column 2 for t = 0, column 3 for t = 1. An empty number
                // leaves the default text.
                const QString number = plan.NoMatch() ? QString() : TrimBlanks(StoredText(plan.Value(t + 2)));
                if (!number.isEmpty())
                    value = number;
            }
        } else if (mmc == 206 && FindTenantRecord(rows, t, 0)) {
            value = CodeText(texts.items, rows.Value(1), 0);
        }
        line += TenantTag(t) + FillTo(value, mmc == 203 ? 10 : 26);
    }
    PrintLine(line);
}

// 204, 205, 207, 208, 209: the stations with a tenant-1 number, in table order.
void PrintStationList(PrintTexts& texts, Recordset& plan, Recordset& rows, int mmc)
{
    QString line;
    const int count = rows.RecordCount();
    rows.MoveFirst();
    // A station skipped by continue still advances both i and rows, since the loop header does the
    // stepping.
    for (int i = 0; i < count && !rows.Eof(); ++i, rows.MoveNext()) {
        const std::optional<qint64> port = NumberAt(rows, 0);
        const QString number = port ? TenantOneNumber(plan, *port) : QString();
        if (number.isEmpty())
            continue;
        const QString label = StationLead(number);
        switch (mmc) {
        case 204:
            // The wider the entry, the smaller the count passed with it: 18 wide goes with 3, 10
            // with 4 and 8 with 5.
            AddPrintEntry(line, label + FillTo(CodeText(texts.items, rows.Value(1), 0), 18), 3);
            break;
        case 205:
            AddPrintEntry(line, label + FillTo(DestinationText(plan, rows.Value(1)), 8), 5);
            break;
        case 207:
            AddPrintEntry(line, label + FillTo(CodeText(texts.items, rows.Value(1), 0), 10), 4);
            break;
        case 208:
            // The code of 208 is in column 2, not in column 1 as for 204 and 207.
            AddPrintEntry(line, label + FillTo(CodeText(texts.items, rows.Value(2), 0), 10), 4);
            break;
        case 209:
            // An entry of 209 joins two fields, the destination from column 1 and the captioned
            // code from column 2, so only 2 is passed as the count.
            AddPrintEntry(line,
                     label + FillTo(DestinationText(plan, rows.Value(1)), 8)
                         + FillTo(GetTextById(texts.captions, 3) + QStringLiteral(" : ")
                                      + CodeText(texts.items, rows.Value(2), 0),
                                  18),
                     2);
            break;
        default:
            break;
        }
    }
    // Prints the entries of a last line that did not fill up.
    if (!line.isEmpty())
        PrintLine(line);
}

// Entries of the station label and column 2 filled to width, n a line.
void PreviewStationEntries(PreviewPage& p, int width, int n)
{
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        if (!p.Shown(r))
            continue;
        // Hidden rows were skipped before this point, so they leave no gap in the line.
        p.Append(StationLead(p.Cell(r, 1)) + FillTo(p.Cell(r, 2), width), n);
    }
    // Entries that did not complete a line are still in p.pending and would be missing from the
    // preview without this.
    if (!p.pending.isEmpty())
        p.Out(p.pending);
}

}  // namespace

// Picks the printer by the shape of the table: several values per tenant, one value per tenant, or
// one record per station. The chosen printer positions rows itself.
void PrintTenantSection(PrintTexts& texts, Recordset& plan, Recordset& rows, std::int16_t mmc)
{
    switch (mmc) {
    case 202:
    case 2021:
        PrintTenantValues(texts, rows, mmc);
        break;
    case 203:
    case 206:
        PrintTenantCells(texts, plan, rows, mmc);
        break;
    case 204:
    case 205:
    case 207:
    case 208:
    case 209:
        PrintStationList(texts, plan, rows, mmc);
        break;
    default:
        // 201: passcodes are never printed.
        break;
    }
}

// Works from the cells of the page alone, without plan or table. The station lists differ only in
// entry width and entries per line, so they share one helper; 209 needs two captioned columns and
// has its own loop.
void PreviewTenantSheet(PreviewPage& p, std::int16_t mmc)
{
    switch (mmc) {
    case 202:
    case 2021:
        for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
            if (!p.Shown(r))
                continue;
            // Column 0 gives the caption and column 1 the value, three pairs a line.
            p.Append(FillTo(FillTo(p.Cell(r, 0), 13) + QStringLiteral(": ") + p.Cell(r, 1), 24), 3);
        }
        if (!p.pending.isEmpty())
            p.Out(p.pending);
        break;
    case 203:
    case 206:
        // Only two cells are read, row 0 as the caption and row 1 as the value.
        p.Out(p.Cell(0, 0) + QStringLiteral(" : ") + p.Cell(1, 0));
        break;
    case 205:
    case 217:
    case 222:
        PreviewStationEntries(p, 8, 6);
        break;
    case 207:
    case 223:
        PreviewStationEntries(p, 10, 5);
        break;
    case 218:
        PreviewStationEntries(p, 18, 3);
        break;
    case 204:
    case 208:
        PreviewStationEntries(p, 14, 4);
        break;
    case 209:
        for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
            if (!p.Shown(r))
                continue;
            // Each shown station gets a line of its own, with both captions taken from heading row
            // 0, so nothing is left pending after the loop.
            p.Out(StationLead(p.Cell(r, 1)) + p.Cell(0, 2) + QStringLiteral(": ") + p.Cell(r, 2) + QString(5, QLatin1Char(' '))
                  + p.Cell(0, 3) + QStringLiteral(": ") + p.Cell(r, 3));
        }
        break;
    default:
        // 201: passcodes are never shown.
        break;
    }
}

}  // namespace tlm
