// 712: each tenant's routes. A route is a page of zones (grid rows from 3, zone r - 3) by
// eight classes; class c takes column 2c + 1 (the destination, a port shown as its number
// in the tenant) and 2c + 2 (the setting, shown as stored + 1). A save writes each class
// with a changed cell in its own row (blank cells as -32768 and 255, a cell left as loaded
// as stored); the other classes stay as they are. A blank destination whose stored port
// has no number in the tenant keeps that port.

#include "mmc/700/Sheets700.h"
#include "mmc/710/Sheets710.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "print/PreviewPage.h"
#include "print/PrintFile.h"
#include "print/PrintSection.h"
#include "sheet/StationRows.h"
#include "sheet/TableRows.h"

namespace tlm {

namespace {

constexpr int kRoutes = 712;
constexpr int kClasses = 8;
// Printing covers zones 0 to 3 only, while the sheet has as many zones as its grid has scrollable
// rows. Stored rows of higher zones load and save but are not printed.
constexpr int kPrintedZones = 4;
// Stands for a blank setting. ShownNumber turns it back into an empty cell, so it can't also be
// used for a real setting.
constexpr int kUnset = 255;
// Stored as the destination when the typed text yields no port. It is the lowest signed 16-bit
// value, so it stays apart from port numbers counted from 0.
constexpr int kNoPort = -32768;
// Positions of table 712.
constexpr int kTenant = 0;
// Positions follow the column order of SELECT *, and the Record built in SaveRouteSheet lists its
// values in the same order. A change to one has to be made in the other.
constexpr int kRoute = 1;
constexpr int kZone = 2;
constexpr int kClass = 3;
constexpr int kDestination = 4;
constexpr int kSetting = 5;

// Packs zone and class into one key, so zone 2, class 5 gives 37. Keys stay distinct only while
// the class is 0 to 15: class 16 of zone 0 would equal class 0 of zone 1, which is why ClassesOf
// drops such rows.
qint64 ClassKey(qint64 zone, qint64 lcrClass)
{
    return zone * 16 + lcrClass;
}

// The rows of one route by zone and class, the first of a key winning.
QHash<qint64, Record> ClassesOf(const QVector<Record>& rows, int tenantIndex, int route)
{
    QHash<qint64, Record> classes;
    for (const Record& row : rows) {
        // PrintRoutes passes the whole table, so the tenant and route have to be tested here even
        // though RouteRecords has already narrowed its rows. A value that isn't a number compares
        // unequal and drops the row.
        if (NumberFromValue(ValueAt(row, kTenant)) != tenantIndex || NumberFromValue(ValueAt(row, kRoute)) != route)
            continue;
        const std::optional<qint64> zone = NumberFromValue(ValueAt(row, kZone));
        const std::optional<qint64> lcrClass = NumberFromValue(ValueAt(row, kClass));
        // Rows without a numeric zone or class are left out. Classes 8 to 15 get in although sheet
        // and print look up 0 to 7 at most, so a route holding nothing else still counts as having
        // rows.
        if (zone && lcrClass && *lcrClass >= 0 && *lcrClass < 16 && !classes.contains(ClassKey(*zone, *lcrClass)))
            classes.insert(ClassKey(*zone, *lcrClass), row);
    }
    return classes;
}

QVector<Record> RouteRecords(int tenantIndex, int route)
{
    return ReadTableRows(QStringLiteral("SELECT * FROM \"712\" WHERE tenant_no = ? AND route_no = ?"),
                         {tenantIndex, route});
}

// The port a new tenant's first route sends every class to on country 18.
int PresetPort()
{
    // This is a port, not the number a user sees. LoadRouteSheet converts it through
    // GetStationNumber before showing it.
    return gSystemKind >= 30 && gSystemKind <= 33 ? 713 : 1593;
}

}  // namespace

// Fills the page in two layers: each row first gets blanks or the preset, then the stored classes
// are laid over it. Every scrollable cell is written, so nothing of a route shown before remains.
void LoadRouteSheet(FlexGrid& grid, int tenantIndex, int route)
{
    const QHash<qint64, Record> classes = ClassesOf(RouteRecords(tenantIndex, route), tenantIndex, route);
    // The preset depends on route and country alone, not on whether the tenant has rows. Stored
    // classes replace it one by one, and classes without a row go on showing it.
    const bool preset = route == 0 && gCountryId == 18;
    const QString presetNumber =
        preset ? GetStationNumber(std::uint8_t(tenantIndex), std::int16_t(PresetPort())) : QString();
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        // Row 3 is labelled 1. The label counts from a fixed 2 while the lookup key counts from
        // FixedRows, so the two agree (label = zone + 1) only with three fixed rows.
        grid.SetTextMatrix(r, 0, QString::number(r - 2));
        // Odd columns are destinations and even ones settings: c = 1 gives (1 - 1) % 2 = 0 and
        // takes the number, c = 2 takes "1".
        for (int c = grid.FixedCols(); c < grid.Cols(); ++c)
            grid.SetTextMatrix(r, c, preset ? ((c - 1) % 2 == 0 ? presetNumber : QStringLiteral("1")) : QString());
        // A class is shown only if both its columns exist. All eight need 17 columns, since class
        // 7 uses columns 15 and 16.
        for (int j = 0; j < kClasses && 2 * j + 2 < grid.Cols(); ++j) {
            const auto found = classes.constFind(ClassKey(r - grid.FixedRows(), j));
            if (found == classes.constEnd())
                continue;
            grid.SetTextMatrix(r, 2 * j + 1, TargetText(ValueAt(*found, kDestination), tenantIndex));
            // A stored 0 shows as 1. An unset setting blanks the cell, even where the preset had
            // just put a 1.
            grid.SetTextMatrix(r, 2 * j + 2, ShownNumber(ValueAt(*found, kSetting), 1));
        }
    }
}

// Converts all edited classes first and passes them to WriteEntries in a single call, so a cell
// that is refused stops the save before any row is written.
bool SaveRouteSheet(FlexGrid& grid, int tenantIndex, int route)
{
    const QHash<qint64, Record> classes = ClassesOf(RouteRecords(tenantIndex, route), tenantIndex, route);
    QHash<QString, qint64> ports;
    // A flag of its own is needed because a tenant may have no numbers at all. Testing the map for
    // emptiness would then read the stations again for each edited destination.
    bool portsRead = false;
    QVector<EntryWrite> writes;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        const int zone = r - grid.FixedRows();
        for (int j = 0; j < kClasses; ++j) {
            const int portColumn = 2 * j + 1;
            const int settingColumn = 2 * j + 2;
            // The column test comes first so that CellEdited isn't asked about a column the grid
            // lacks.
            const bool portEdited = portColumn < grid.Cols() && grid.CellEdited(r, portColumn);
            // A class whose cells are as loaded keeps its row, or its lack of one.
            if (!portEdited && !(settingColumn < grid.Cols() && grid.CellEdited(r, settingColumn)))
                continue;
            // Null for a class without a row, hence the test before the stored port is read.
            const Record* stored = RecordOf(classes, ClassKey(zone, j));
            const QVariant storedPort = stored ? ValueAt(*stored, kDestination) : QVariant();
            const QVariant port = CellToStore(grid, r, portColumn, stored, kDestination, [&] {
                if (!portsRead) {
                    ports = StationPortsByNumber(tenantIndex);
                    portsRead = true;
                }
                const QString cell = portColumn < grid.Cols() ? grid.TextMatrix(r, portColumn) : QString();
                // The stored port goes along with the text because a blank cell is ambiguous: it
                // may have been cleared, or its port may have no number to show.
                const QVariant typed = StationPortToStore(cell, tenantIndex, storedPort, ports);
                // Text that yields no port becomes kNoPort instead of an error, so a destination
                // can't make the save fail. Only a setting can.
                return typed.isValid() ? typed : QVariant(kNoPort);
            });
            const std::optional<QVariant> setting = CellToStore(grid, r, settingColumn, stored, kSetting, [&] {
                // Accepts 1 to 255 and stores one less, 0 to 254, which leaves 255 free for a
                // blank cell.
                return NumberToStore(grid, r, settingColumn, 1, kUnset, 1, kUnset);
            });
            if (!setting)
                return false;
            // The key values must follow the order of the question marks. The Record repeats them
            // because it holds the complete row, not just the changed columns.
            writes.append(EntryWrite{QStringLiteral("tenant_no = ? AND route_no = ? AND zone_no = ? AND lcr_class = ?"),
                                     {tenantIndex, route, zone, j},
                                     Record{tenantIndex, route, zone, j, port, *setting}});
        }
    }
    return WriteEntries(QString::number(kRoutes), writes);
}

// Reads the table once and picks each route out of memory, so the 32 or 64 route blocks need no
// query of their own.
void PrintRoutes(PrintTexts& texts, Recordset& plan)
{
    const int lastRoute = SystemKindIn(5, 8) || SystemKindIn(30, 37) ? 31 : 15;
    // Must stay even: the loop below prints a line after every second class and nothing prints a
    // leftover one.
    const int classCount = gSystemKind == 17 || gSystemKind == 18 ? 4 : kClasses;
    const QString routeLabel = GetTextById(texts.captions, 301);
    const QString destinationLabel = GetTextById(texts.captions, 35) + QStringLiteral(":");
    const QString settingLabel = GetTextById(texts.captions, 36) + QStringLiteral(":");
    const QString noDestination = GetLangText(10000);
    const QString zoneLabel = GetLangText(8558);
    // Where a zone and class occur twice, ClassesOf keeps the first it meets. Ordering by rowid
    // makes that the row with the lowest rowid.
    Recordset table = PrintOpen(gCustomerDb, QStringLiteral("SELECT * FROM \"712\" ORDER BY rowid"));
    const QVector<Record> read = RemainingRecords(table);
    for (int t = 0; t <= 1; ++t) {
        for (int i = 0; i <= lastRoute; ++i) {
            const QString heading = TenantTag(t) + routeLabel + QStringLiteral(" : ")
                + QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0')) + QString(4, QLatin1Char(' '));
            const QHash<qint64, Record> classes = ClassesOf(read, t, i);
            // A route without usable rows takes a single line. With even one row, all four zones
            // are printed, the absent classes with text 10000 and an empty setting.
            if (classes.isEmpty()) {
                PrintLine(heading + GetLangText(2247));
                continue;
            }
            PrintLine(heading);
            for (int z = 0; z < kPrintedZones; ++z) {
                QString line = zoneLabel + QString::number(z + 1) + QStringLiteral(": ");
                for (int n = 1; n <= classCount; ++n) {
                    line += QString::number(n) + QStringLiteral("(");
                    // A class without a row prints as a blank one.
                    const auto found = classes.constFind(ClassKey(z, n - 1));
                    QString station = noDestination;
                    QString setting;
                    if (found != classes.constEnd()) {
                        const QVariant port = ValueAt(*found, kDestination);
                        // NumberFromValue is dereferenced below without a test, so this check must
                        // rule out every value that holds no number.
                        if (!IsUnsetPort(port)) {
                            station = TenantOneNumber(plan, *NumberFromValue(port));
                            if (station.isEmpty())
                                station = noDestination;
                        }
                        setting = ShownNumber(ValueAt(*found, kSetting), 1);
                    }
                    line += FillTo(destinationLabel + station, 16) + FillTo(settingLabel + setting, 13)
                        + QStringLiteral(")   ");
                    // Two classes make a line. The zone label stands on the first line only, and
                    // later lines start with seven blanks in its place.
                    if (n % 2 == 0) {
                        PrintLine(line);
                        line = QString(7, QLatin1Char(' '));
                    }
                }
            }
        }
    }
}

// Works from the cells of the page's grid and not from the table, so it shows what the sheet holds
// at that moment, saved or not.
void PreviewRoute(PreviewPage& p, std::int16_t mmc)
{
    (void)mmc;
    p.Out(p.GroupTitle());
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        if (!p.Shown(r))
            continue;
        QString line = QStringLiteral("(") + AlignRight(p.Cell(r, 0), 2) + QStringLiteral(") ");
        // Counts the classes put out, not the columns passed. It gives the printed number and the
        // line breaks, and a row with every class hidden stays at 0 and prints nothing.
        int n = 0;
        for (int c = 1; c <= 15 && c + 1 < p.grid.Cols(); c += 2) {
            // Zero width marks a hidden column. Only the destination column is tested, and its
            // setting is skipped along with it.
            if (p.grid.ColWidth(c) == 0)
                continue;
            ++n;
            line += QString::number(n) + QStringLiteral("(") + p.Cell(2, c) + QStringLiteral(": ") + FillTo(p.Cell(r, c), 6)
                + p.Cell(2, c + 1) + QStringLiteral(": ") + FillTo(p.Cell(r, c + 1), 3) + QStringLiteral(")")
                + QString(6, QLatin1Char(' '));
            if (n % 2 == 0) {
                p.Out(line);
                // Five blanks match the width of the "(nn) " prefix, so the classes of later lines
                // stand under those of the first.
                line = QString(5, QLatin1Char(' '));
            }
        }
        // A row ending on an odd class shows that class on a line of its own.
        if (n % 2 == 1)
            p.Out(line);
    }
}

}  // namespace tlm
