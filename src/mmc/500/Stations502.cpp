// The sheets of stations: 502 and 503 (settings per station port, one row per station of
// the sheet's tenant) and 514 (a station per tone, shown and typed as its number in the
// sheet's tenant, stored as its port; 2000 = none).

#include "mmc/500/Sheets500.h"

#include "mmc/500/EditedRows.h"

#include "core/StoredNumber.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "print/PreviewPage.h"
#include "print/PrintFile.h"
#include "print/PrintLines.h"
#include "print/PrintSection.h"
#include "print/ReportFrame.h"
#include "sheet/SheetCells.h"
#include "sheet/StationRows.h"
#include "sheet/mduSheet.h"

#include <QHash>

namespace tlm {

namespace {

constexpr int kTextNoData = 2247;
constexpr int kTextNone = 10000;
constexpr int kTextNoStation = 10001;
constexpr int kNoStationPort = 2000;
constexpr int kTones = 7;

// The caption of the value column c of 502 and 503: the texts of ids 2c and 2c + 1.
QString ColumnCaption(Recordset& captions, int c)
{
    return GetTextById(captions, 2 * c) + QStringLiteral(" ") + GetTextById(captions, 2 * c + 1);
}

// The default a station setting column shows for an unset value.
QString SettingDefault(Recordset& defaults, int col)
{
    return GetDefaultText(defaults, col, 1, 1, false);
}

// A stored port that names a station: neither unset nor the no-station port.
bool IsStationPort(const QVariant& stored)
{
    if (IsUnsetPort(stored))
        return false;
    return *NumberFromValue(stored) != kNoStationPort;
}

}  // namespace

// ---- 502, 503 -------------------------------------------------------------------------------

void LoadStationTimerSheet(FlexGrid& grid, int mmc, int tenantIndex)
{
    LoadStationRows(grid, std::int16_t(mmc), std::int16_t(tenantIndex), [&grid](int r, Recordset* record) {
        for (int c = 2; c < grid.Cols(); ++c) {
            const QString stored = record ? StoredByteText(record->Value(c - 1)) : QString();
            grid.SetTextMatrix(r, c, stored.isEmpty() ? SettingDefault(gLoadDefaultRs, c) : stored);
        }
    });
}

bool SaveStationTimerSheet(FlexGrid& grid, int mmc, int tenantIndex)
{
    (void)tenantIndex;
    return SaveStationRows(grid, std::int16_t(mmc), grid.Cols() - 2,
                           [&grid](Recordset& record, int r, const QVector<QVariant>& stored) {
                               // A column the file's table doesn't have (an older data version) is left out.
                               for (int c = 2; c < grid.Cols() && c - 1 < record.FieldCount(); ++c) {
                                   const auto convert = [&]() -> std::optional<QVariant> {
                                       if (CellText(grid, r, c).isEmpty()) {
                                           // An empty cell stores the default the loader shows, else unset.
                                           const QString fallback = SettingDefault(gSaveDefaultRs, c);
                                           return QVariant(fallback.isEmpty() ? 255 : CellWholeNumber(fallback));
                                       }
                                       const std::optional<int> typed = NumberToStore(grid, r, c);
                                       return typed ? std::optional<QVariant>(*typed) : std::nullopt;
                                   };
                                   // A new record stores what its row shows.
                                   const bool had = stored.value(0).isValid();
                                   const std::optional<QVariant> value =
                                       had ? ValueToStore(grid, r, c, stored.value(c - 1), convert) : convert();
                                   if (!value)
                                       return false;
                                   if (!record.SetValue(c - 1, *value))
                                       return false;
                               }
                               return true;
                           });
}

void PrintStationTimers(PrintTexts& texts, Recordset& plan, Recordset& rows, int mmc)
{
    (void)plan;
    // The column captions, the same for every station: read once.
    QHash<int, QString> captionOf;
    const auto caption = [&](int c) -> QString {
        auto known = captionOf.find(c);
        if (known == captionOf.end())
            known = captionOf.insert(c, ColumnCaption(texts.captions, c));
        return *known;
    };
    QHash<int, QString> leadOf;
    QString line;  // kept from line to line
    // A setting that reads as no number, or as a number beyond its byte, prints nothing.
    const auto appendSetting = [&line, &rows](int setting) {
        const std::optional<qint64> value = NumberFromValue(rows.Value(setting));
        if (value && kByteColumn.Holds(*value))
            AppendNumber(line, *value);
    };
    for (rows.MoveFirst(); !rows.Eof(); rows.MoveNext()) {
        const std::optional<qint64> port = NumberAt(rows, 0);
        const QString number =
            port && *port >= -32768 && *port <= 32767 ? GetStationNumber(0, std::int16_t(*port)) : QString();
        if (number.isEmpty())
            continue;
        // StationTag(number) + " "
        StartLine(line);
        AppendStationTag(line, number);
        line += QLatin1Char(' ');
        if (mmc == 502) {
            // Settings 1 to n - 1, two to a line, each under the caption of its sheet column.
            const int n = IsSmallKind() ? 4 : 6;
            for (int k = 2; k <= n; ++k) {
                const int setting = k - 1;
                const QString head = caption(setting + 1);
                if (k % 2 == 1) {
                    AppendFilled(line, head, 23);
                    line += QLatin1String(": ");
                    appendSetting(setting);
                    PrintLine(line);
                    StartLine(line, 7);
                } else {
                    const qsizetype start = line.size();
                    AppendFilled(line, head, 28);
                    line += QLatin1String(": ");
                    appendSetting(setting);
                    FillFrom(line, start, 37);
                }
            }
            PrintLine(line);
            continue;
        }
        int pair = 1;
        for (int k = 1; k <= 13; ++k) {
            if ((k == 9 && gCountryId == 1 && IsSmallKind()) || (k == 11 && IsSmallKind()))
                continue;
            const int setting = IsSmallKind() && (k == 12 || k == 13) ? k - 1 : k;
            // The lead of each setting ("caption filled to 21: "), the same for every station.
            auto lead = leadOf.constFind(k);
            if (lead == leadOf.cend())
                lead = leadOf.insert(k, PadTo(caption(k + 1), 21) + QStringLiteral(": "));
            line += *lead;
            const qsizetype start = line.size();
            appendSetting(setting);
            FillFrom(line, start, 10);
            if (pair % 2 == 0) {
                PrintLine(line);
                StartLine(line, 7);
            }
            ++pair;
        }
        if (line.size() > 7)
            PrintLine(line);
    }
}

void PreviewStationTimers(PreviewPage& p, int mmc)
{
    gSql = QStringLiteral("SELECT * FROM mmc_text WHERE mmc_no = ?");
    Recordset captions = gSheetInfoDb.OpenQuery(gSql, {mmc});
    const int captionWidth = mmc == 502 ? 27 : 28;
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        if (!p.Shown(r))
            continue;
        QString line = QStringLiteral("(") + AlignRight(p.Cell(r, 1), 4) + QStringLiteral(") ");
        int shown = 0;
        for (int c = p.grid.FixedCols(); c < p.grid.Cols(); ++c) {
            if (p.grid.ColWidth(c) == 0)
                continue;
            line += PadTo(PadTo(ColumnCaption(captions, c), captionWidth) + QStringLiteral(": ") + p.Cell(r, c), 38);
            if (++shown % 2 == 0) {
                p.Out(line);
                line = Blanks(7);
            }
        }
        if (line.size() > 7)
            p.Out(line);
    }
}

// ---- 514 ------------------------------------------------------------------------------------

void LoadToneStationSheet(FlexGrid& grid, int tenantIndex)
{
    gSql = QStringLiteral("SELECT * FROM \"514\" WHERE tenant_no = ? ORDER BY rowid");
    Recordset rs = gCustomerDb.OpenQuery(gSql, {tenantIndex});
    QHash<qint64, QVariant> ports;
    for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext()) {
        const std::optional<qint64> tone = NumberAt(rs, 1);
        if (tone && !ports.contains(*tone))
            ports.insert(*tone, rs.Value(2));
    }
    AlignLabelsLeft(grid);
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        const QVariant port = ports.value(r - 1);
        const QString number = IsStationPort(port) ? TargetText(port, tenantIndex) : QString();
        grid.SetTextMatrix(r, 1, number.isEmpty() ? GetLangText(kTextNoStation) : number);
    }
    if (gCountryId == 13 && grid.Rows() > 4) {
        grid.SetRowHeightMin(0);
        grid.SetRowHeight(4, 0);
    }
}

bool SaveToneStationSheet(FlexGrid& grid, int tenantIndex)
{
    EditedRows rows(QStringLiteral("514"), QStringLiteral("tenant_no = ?"), {tenantIndex}, 1);
    if (rows.Width() < 3)
        return false;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        const int tone = r - 1;
        // A tone the user left as it was keeps its record, or its lack of one.
        if (!RowCellsEdited(grid, r, 1, 1))
            continue;
        const QString v = CellText(grid, r, 1);
        TableRow values = rows.RecordOrBlank(tone);
        const QVariant before = ValueAt(values, 2);
        QVariant port;
        if (v.isEmpty() || v == GetLangText(kTextNoStation)) {
            // A station the sheet could not show (no number in this tenant) stays; any
            // other tone has none.
            const bool hidden = IsStationPort(before) && TargetText(before, tenantIndex).isEmpty();
            port = hidden ? QVariant(*NumberFromValue(before)) : QVariant(kNoStationPort);
        } else {
            // A number no port has in the tenant leaves the tone without a station (unset).
            const std::optional<qint64> found = StationPortOfNumber(tenantIndex == 0 ? 0 : 1, v);
            if (found)
                port = *found;
        }
        values[0] = tenantIndex;
        values[1] = tone;
        values[2] = port;
        rows.Put(tone, values);
    }
    return rows.Write();
}

void PrintToneStations(PrintTexts& texts, Recordset& rows)
{
    for (int t = 0; t <= 1; ++t) {
        const QString heading = CaptionTenantTag(texts.captions, t);
        if (!FindTenantRow(rows, t)) {
            PrintLine(heading + QStringLiteral(" ") + GetLangText(kTextNoData));
            continue;
        }
        PrintLine(heading);
        QHash<qint64, QVariant> ports;
        for (rows.MoveFirst(); !rows.Eof(); rows.MoveNext()) {
            const std::optional<qint64> tenant = NumberAt(rows, 0);
            const std::optional<qint64> tone = NumberAt(rows, 1);
            if (tenant && *tenant == t && tone && !ports.contains(*tone))
                ports.insert(*tone, rows.Value(2));
        }
        QString line = Blanks(10);
        for (int tone = 0; tone < kTones; ++tone) {
            const QVariant port = ports.value(tone);
            QString value;
            if (IsUnsetPort(port))
                value = GetLangText(kTextNone);
            else if (*NumberFromValue(port) == kNoStationPort)
                value = GetLangText(kTextNoStation);
            else
                value = TargetText(port, t);
            line += PadTo(PadTo(GetTextById(texts.captions, tone + 2), 19) + QStringLiteral(": ") + value, 35);
            if (tone % 2 == 1) {
                PrintLine(line);
                line = Blanks(10);
            }
        }
        PrintLine(line);
    }
}

void PreviewToneStations(PreviewPage& p)
{
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        if (p.Shown(r))
            p.Append(PadTo(p.Cell(r, 0), 14) + QStringLiteral(": ") + PadTo(p.Cell(r, 1), 11), 3);
    }
    if (!p.pending.isEmpty())
        p.Out(p.pending);
}

}  // namespace tlm
