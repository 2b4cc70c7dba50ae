// SIP settings (8370-8375, one sheet on table 837): the group index is the item of the record
// shown. Item 0 ("SIP Option") is twenty settings in the layout table 837's own sheet gives
// the record; items 1, 3, 4 and 5 one text of up to 64 characters; item 2 ("SVR Option")
// four codes and three dotted addresses. Every value stands in column 1. A save edits the
// item's record, or adds it: a new record takes what its rows show, a blank row it was not
// told to change left unset.
//
// Each group is a page of its own, known to the reference tables as 8370 + the group index
// (the rule rows are looked up the same way): the load gives the grid that page's rows and
// row captions, and the page's item and default texts stand in for the sheet's while it is
// loaded or saved. So "SVR Option" shows and stores the server options under their own
// captions and texts, not under the SIP options' ones.

#include "mmc/8300/Sheets8300.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "sheet/SheetCells.h"
#include "sheet/SheetLayout.h"
#include "sheet/StationRows.h"
#include "sheet/ValueForms.h"
#include "sheet/mduSheet.h"

namespace tlm {

namespace {

constexpr int kSipOption = 0;
constexpr int kServerOption = 2;
constexpr int kUriFirst = 2;
constexpr int kUriWidth = 64;
constexpr int kLastByte = 254;
constexpr int kUnset = 255;
const QString kTable = QStringLiteral("837");

enum class Kind { Text, Code, Word, Number, NumberFromOne, Address };

struct Row {
    Kind kind;
    int column;  // the first column of the value
    int width;   // texts: characters; codes: the item id of code 0
    int lastId;  // codes: the last item id of the row's block
    int blank;   // codes: what a blank cell stores
};

// "SIP Option", grid rows 1-20.
const Row kSipRows[] = {
    {Kind::Text, 2, 14, 0, 0},   {Kind::Code, 16, 0, 9, 0},   {Kind::Code, 17, 10, 19, 0}, {Kind::Code, 18, 20, 24, 0},
    {Kind::Code, 19, 25, 29, 0}, {Kind::Text, 20, 18, 0, 0},  {Kind::Word, 38, 0, 0, 0},   {Kind::Word, 40, 0, 0, 0},
    {Kind::Number, 42, 0, 0, 0}, {Kind::Number, 43, 0, 0, 0}, {Kind::Number, 52, 0, 0, 0}, {Kind::Word, 44, 0, 0, 0},
    {Kind::Word, 46, 0, 0, 0},   {Kind::Word, 48, 0, 0, 0},   {Kind::Word, 50, 0, 0, 0},   {Kind::Number, 53, 0, 0, 0},
    {Kind::Word, 54, 0, 0, 0},   {Kind::Word, 56, 0, 0, 0},   {Kind::NumberFromOne, 58, 0, 0, 0},
    {Kind::Code, 59, 30, 34, 1},
};
// "SVR Option", grid rows 1-7.
const Row kServerRows[] = {
    {Kind::Code, 2, 0, 4, 0},     {Kind::Code, 3, 5, 9, 0},     {Kind::Address, 4, 0, 0, 0}, {Kind::Address, 8, 0, 0, 0},
    {Kind::Code, 12, 10, 14, 0},  {Kind::Code, 13, 15, 19, 0},  {Kind::Address, 14, 0, 0, 0},
};

bool IsUriGroup(int groupIndex)
{
    return groupIndex == 1 || groupIndex == 3 || groupIndex == 4 || groupIndex == 5;
}

bool IsGroup(int groupIndex) { return groupIndex >= 0 && groupIndex <= 5; }

// The number the reference tables know the group's page by.
std::int16_t PageMmc(int groupIndex) { return static_cast<std::int16_t>(8370 + groupIndex); }

// The data rows of the group's page.
int PageRows(int groupIndex)
{
    if (groupIndex == kSipOption)
        return int(std::size(kSipRows));
    if (groupIndex == kServerOption)
        return int(std::size(kServerRows));
    return 1;
}

// While it lives, the item and default rows the cases read (those of the load or of the
// save) are the page's; the dispatcher's rows come back afterwards.
class PageTexts {
public:
    PageTexts(Recordset& items, Recordset& defaults, int groupIndex)
        : m_items(items), m_defaults(defaults), m_keptItems(std::move(items)), m_keptDefaults(std::move(defaults))
    {
        const std::int16_t mmc = PageMmc(groupIndex);
        m_items = OpenItemRows(mmc);
        gSql = QStringLiteral("SELECT * FROM ") + Database::QuoteIdentifier(gDefaultTable) + QStringLiteral(" WHERE mmc_no = ?");
        m_defaults = gSheetInfoDb.OpenQuery(gSql, {int(mmc)});
    }
    ~PageTexts()
    {
        m_items = std::move(m_keptItems);
        m_defaults = std::move(m_keptDefaults);
    }
    PageTexts(const PageTexts&) = delete;
    PageTexts& operator=(const PageTexts&) = delete;

private:
    Recordset& m_items;
    Recordset& m_defaults;
    Recordset m_keptItems;
    Recordset m_keptDefaults;
};

// The grid as the group's page: its data rows (a row added takes the height of the first
// data row) and the header and row captions of the page's text rows, one running index
// over the header cells and then the row captions, as the layout writes them.
void ShowPage(FlexGrid& grid, int groupIndex)
{
    const int fixedRows = grid.FixedRows();
    const int rows = fixedRows + PageRows(groupIndex);
    if (grid.Rows() != rows) {
        const int oldRows = grid.Rows();
        const int height = oldRows > fixedRows ? grid.RowHeight(fixedRows) : FlexGrid::DefaultRowHeight;
        grid.SetRows(rows);
        for (int r = std::max(oldRows, fixedRows); r < rows; ++r)
            grid.SetRowHeight(r, height);
    }
    gSql = QStringLiteral("SELECT * FROM mmc_text WHERE mmc_no = ?");
    Recordset texts = gSheetInfoDb.OpenQuery(gSql, {int(PageMmc(groupIndex))});
    std::int16_t k = 0;
    for (int r = 0; r < grid.Rows(); ++r) {
        const int lastCol = r < fixedRows ? grid.Cols() : grid.FixedCols();
        for (int c = 0; c < lastCol; ++c)
            grid.SetTextMatrix(r, c, GetMmcText(texts, k++, false, 0));
    }
}

QString LoadedText(const Row& row, int r, const TableRow& record)
{
    const QVariant v = ValueAt(record, row.column);
    switch (row.kind) {
    case Kind::Text: return TrimBlanks(ByteRunText(ValuesAt(record, row.column, row.width)));
    case Kind::Code: return CodeOrDefault(v, row.width, r);
    case Kind::Word: {
        const QVariant low = ValueAt(record, row.column + 1);
        return v.isNull() && low.isNull() ? QString() : QString::number(WordOf(v, low));
    }
    case Kind::Number: return ByteNumberText(v, LoadDefaultOfRow(r));
    case Kind::NumberFromOne: return ByteNumberText(v, QString(), 1);
    case Kind::Address: return AddressAt(record, row.column);
    }
    return {};
}

void LoadRows(FlexGrid& grid, const Row* rows, int count, const QVector<TableRow>& records)
{
    for (int r = std::max(1, grid.FixedRows()); r < grid.Rows(); ++r) {
        if (records.isEmpty())
            grid.SetTextMatrix(r, 1, LoadDefaultOfRow(r));
        else if (r <= count)
            grid.SetTextMatrix(r, 1, LoadedText(rows[r - 1], r, records.first()));
    }
}

bool SaveRows(FlexGrid& grid, const Row* rows, int count, TableRow& record, bool found)
{
    for (int r = std::max(1, grid.FixedRows()); r < grid.Rows() && r <= count; ++r) {
        if (KeepsStored(grid, r, 1, found))
            continue;  // a row left as loaded keeps its stored columns
        const Row& row = rows[r - 1];
        if (!found && row.kind != Kind::Text && !grid.CellEdited(r, 1) && TrimBlanks(grid.TextMatrix(r, 1)).isEmpty())
            continue;  // a blank row of a new record left as loaded stays unset, and shows blank again
        std::optional<QVariant> value;
        switch (row.kind) {
        case Kind::Text: {
            const QVector<int> bytes = TextToByteRun(TrimBlanks(grid.TextMatrix(r, 1)), row.width);
            for (int k = 0; k < row.width; ++k)
                record[row.column + k] = bytes.value(k, 32);
            continue;
        }
        case Kind::Code:
            value = CodeOfCell(grid, r, 1, row.width, row.width + row.blank, ValueAt(record, row.column), row.lastId, found);
            break;
        case Kind::Word:
            if (!PutWord(grid, r, 1, record, row.column))
                return false;
            continue;
        case Kind::Number: {
            const std::optional<int> fallback = SaveDefaultOfRow(r);
            value = NumberToStore(grid, r, 1, 0, kLastByte, fallback ? QVariant(*fallback) : ValueAt(record, row.column));
            break;
        }
        case Kind::NumberFromOne:
            value = NumberToStore(grid, r, 1, 1, kLastByte + 1, kUnset + 1);
            if (value)
                value = value->toInt() - 1;
            break;
        case Kind::Address:
            if (!PutAddress(grid, r, 1, record, row.column))
                return false;
            continue;
        }
        if (!value)
            return false;
        record[row.column] = *value;
    }
    return true;
}

QVector<TableRow> RecordsOfItem(int item)
{
    return ReadTableRows(QStringLiteral("SELECT * FROM \"837\" WHERE item = ? ORDER BY rowid"), {item});
}

}  // namespace

void LoadSipSheet837(FlexGrid& grid, int groupIndex)
{
    const QVector<TableRow> records = RecordsOfItem(groupIndex);
    if (!IsGroup(groupIndex))
        return;
    const PageTexts page(gLoadItemRs, gLoadDefaultRs, groupIndex);
    ShowPage(grid, groupIndex);
    AlignLabelColumn(grid, grid.FixedRows());
    grid.Clear(FlexGrid::ClearScrollable);
    if (grid.Cols() < 2)
        return;
    if (groupIndex == kSipOption) {
        LoadRows(grid, kSipRows, int(std::size(kSipRows)), records);
    } else if (groupIndex == kServerOption) {
        LoadRows(grid, kServerRows, int(std::size(kServerRows)), records);
    } else if (IsUriGroup(groupIndex) && grid.Rows() > 1) {
        grid.SetTextMatrix(1, 1, records.isEmpty() ? QString()
                                                   : TrimBlanks(ByteRunText(ValuesAt(records.first(), kUriFirst, kUriWidth))));
    }
}

bool SaveSipSheet837(FlexGrid& grid, int groupIndex)
{
    if (grid.Cols() < 2 || !IsGroup(groupIndex) || !grid.AnyEdited())
        return true;  // an unchanged sheet stores nothing
    const PageTexts page(gSaveItemRs, gSaveDefaultRs, groupIndex);
    const QVector<TableRow> records = RecordsOfItem(groupIndex);
    const bool found = !records.isEmpty();
    TableRow record = FirstRecord(records, kTable);
    record.resize(std::max<int>(kUriFirst + kUriWidth, int(record.size())));
    record[0] = groupIndex;
    if (groupIndex == kSipOption) {
        if (!SaveRows(grid, kSipRows, int(std::size(kSipRows)), record, found))
            return false;
    } else if (groupIndex == kServerOption) {
        if (!SaveRows(grid, kServerRows, int(std::size(kServerRows)), record, found))
            return false;
    } else if (grid.Rows() > 1 && !KeepsStored(grid, 1, 1, found)) {
        const QVector<int> bytes = TextToByteRun(TrimBlanks(grid.TextMatrix(1, 1)), kUriWidth);
        for (int k = 0; k < kUriWidth; ++k)
            record[kUriFirst + k] = bytes.value(k, 32);
    }
    return ReplaceRows(kTable, QStringLiteral("rowid = (SELECT MIN(rowid) FROM \"837\" WHERE item = ?)"), {groupIndex},
                       {record});
}

}  // namespace tlm
