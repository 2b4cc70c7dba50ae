// The base-station sheets: the two pages of 845 (8450 the DUZ card, 8451 base stations 1-8)
// and the pages of the base-station parameter table 8455 (WLAN, SIP, one a base station).

#include "mmc/840/Load840.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "sheet/ValueForms.h"
#include "sheet/mduSheet.h"

namespace tlm {

namespace {

// ---- 8450, 8451 ------------------------------------------------------------------------------

constexpr int kValueCol845 = 1;

// Flag bits of a byte field, lowest bit first: `count` characters "1" or "0".
QString LowBitsFirst(const QVariant& value, int count)
{
    const qint64 bits = NumberFromValue(value).value_or(0);
    QString text;
    for (int i = 0; i < count; ++i)
        text += (bits >> i) & 1 ? u'1' : u'0';
    return text;
}

void WriteDuzCard8450(FlexGrid& grid, const TableRow* rec)
{
    ItemTexts840 item;
    const auto set = [&grid](int row, const QString& text) { grid.SetTextMatrix(row, kValueCol845, text); };
    if (!rec) {
        for (int r = 1; r <= 8; ++r)
            set(r, QString());
        set(3, item(1));
        for (int r = 9; r <= 12; ++r)
            set(r, item(40));
        set(13, QString(15, u'0'));
    } else {
        set(1, CharacterText840(*rec, 2, 7));
        set(2, CharacterText840(*rec, 8, 12));
        set(3, item.Code(ValueAt(*rec, 13), 0, 1));
        set(4, CharacterText840(*rec, 14, 29));
        set(5, DottedAddressText(ValuesAt(*rec, 30, 4)));
        set(6, DottedAddressText(ValuesAt(*rec, 34, 4)));
        set(7, DottedAddressText(ValuesAt(*rec, 52, 4)));
        set(8, CharacterText840(*rec, 38, 45));
        for (int r = 9; r <= 12; ++r)
            set(r, item.Code(ValueAt(*rec, r + 39), 20, 40));
        set(13, LowBitsFirst(ValueAt(*rec, 47), 8) + LowBitsFirst(ValueAt(*rec, 46), 7));
    }
    for (int r : {3, 4, 8, 13})
        HideRow840(grid, r);
}

void WriteBaseStation8451(FlexGrid& grid, const TableRow* rec)
{
    const auto set = [&grid](int row, const QString& text) { grid.SetTextMatrix(row, kValueCol845, text); };
    if (!rec) {
        for (int r = 1; r <= 6; ++r)
            set(r, QString());
        return;
    }
    set(1, DottedAddressText(ValuesAt(*rec, 2, 4)));
    set(2, DottedAddressText(ValuesAt(*rec, 6, 4)));
    set(3, DottedAddressText(ValuesAt(*rec, 10, 4)));
    set(4, HexByteText(ValuesAt(*rec, 14, 6)));
    set(5, CharacterText840(*rec, 20, 39));
    const std::optional<qint64> channel = NumberFromValue(ValueAt(*rec, 40));
    set(6, channel && *channel < 15 ? QString::number(*channel) : QString());
}

// ---- 8455 ------------------------------------------------------------------------------------

constexpr int kValueCol8455 = 2;
constexpr int kShownHeight = 350;
constexpr int kLastWlanRow = 80;
constexpr int kLastSipRow = 120;
constexpr int kFirstStationRow = 121;

struct Band {
    int first;
    int last;
};

class ParameterPage {
public:
    explicit ParameterPage(FlexGrid& grid) : m_grid(grid) {}

    void Set(int row, const QString& text) { m_grid.SetTextMatrix(row, kValueCol8455, text); }
    void Show(int first, int last)
    {
        for (int r = first; r <= last; ++r)
            m_grid.SetRowHeight(r, kShownHeight);
    }
    void Clear(int first, int last)
    {
        for (int r = first; r <= last; ++r)
            Set(r, QString());
    }
    // The band's rows when its record is missing: their default texts.
    void WriteDefaults(Band band)
    {
        for (int r = band.first; r <= band.last; ++r)
            Set(r, GetDefaultText(gLoadDefaultRs, r, 1, 1, false));
    }
    // A 16-bit number of two byte fields, high first; a Null byte counts 0.
    void SetPair(int row, const TableRow& rec, int high)
    {
        Set(row, QString::number(PairValue840(ValueAt(rec, high), ValueAt(rec, high + 1))));
    }

    void WriteSystem(const TableRow& rec)
    {
        Set(1, CharacterText840(rec, 2, 7));
        Set(2, CharacterText840(rec, 8, 12));
        Set(3, item.Code(ValueAt(rec, 13), 0, 0));
        Set(4, CharacterText840(rec, 14, 29));
        Set(5, DottedAddressText(ValuesAt(rec, 30, 4)));
        Set(6, DottedAddressText(ValuesAt(rec, 34, 4)));
        Set(7, CharacterText840(rec, 38, 45));
        WriteNumberList(ValueAt(rec, 46), ValueAt(rec, 47));
        for (int r = 24; r <= 27; ++r) {
            const QVariant choice = ValueAt(rec, r + 24);
            Set(r, NumberFromValue(choice) ? item.Code(choice, 20, 40) : GetDefaultText(gLoadDefaultRs, r, 1, 1, false));
        }
        Set(28, DottedAddressText(ValuesAt(rec, 52, 4)));
        const std::optional<qint64> stored = NumberFromValue(ValueAt(rec, 57));
        const bool unset = !stored || *stored == 255;
        Set(30, unset ? item(60) : item(ItemIdOfCode(*stored, 60).value_or(-1)));
        gWbsRowsType = unset ? 0 : std::uint8_t(*stored);
    }

    // Row 29 shows the base-station type of the open data, the type the save compares the row
    // with: a stored type left unset (255, a new file) or overruled on open by the country
    // would otherwise show another type, and an untouched page saved would change it.
    void WriteWbsType() { Set(29, item(gWbsType == 1 ? 51 : 50)); }

    void WriteSip(const TableRow& rec)
    {
        Set(41, DottedAddressText(ValuesAt(rec, 2, 4)));
        Set(42, CharacterText840(rec, 6, 17));
        for (int k = 0; k < 8; ++k)
            SetPair(43 + k, rec, 18 + 2 * k);
        Set(51, item.Code(ValueAt(rec, 34), 0, 0));
        Set(52, item.Code(ValueAt(rec, 35), 0, 0));
    }

    void WriteSipValues(const TableRow& rec)
    {
        for (int k = 0; k < 9; ++k)
            SetPair(81 + k, rec, 2 + 2 * k);
    }

    void WriteStation(const TableRow& rec)
    {
        Set(121, DottedAddressText(ValuesAt(rec, 2, 4)));
        Set(122, DottedAddressText(ValuesAt(rec, 6, 4)));
        Set(123, DottedAddressText(ValuesAt(rec, 10, 4)));
        Set(124, HexByteText(ValuesAt(rec, 14, 6)));
        Set(125, CharacterText840(rec, 20, 39));
        const std::optional<qint64> channel = NumberFromValue(ValueAt(rec, 40));
        Set(126, channel && *channel >= 1 && *channel <= 15 ? QString::number(*channel) : GetLangText(10000));
        Set(127, item.Code(ValueAt(rec, 41), 60, 60));
    }

    ItemTexts840 item;

private:
    // Rows 9 on: the numbers n (1-15) whose bit 15 - n is set in field 46 * 256 + field 47,
    // rising; "0" in the rows up to 14 left over.
    void WriteNumberList(const QVariant& high, const QVariant& low)
    {
        const int bits = ByteFieldValue(high).value_or(0) * 256 + ByteFieldValue(low).value_or(0);
        int row = 9;
        for (int n = 1; n <= 15; ++n) {
            if ((bits >> (15 - n)) & 1)
                Set(row++, QString::number(n));
        }
        for (; row <= 14; ++row)
            Set(row, QStringLiteral("0"));
    }

    FlexGrid& m_grid;
};

// The first record of the key, as the rows were read.
const TableRow* FindRecord(const QVector<TableRow>& rows, int itemNo, int wbsNo)
{
    for (const TableRow& row : rows) {
        if (NumberFromValue(ValueAt(row, 0)) == itemNo && NumberFromValue(ValueAt(row, 1)) == wbsNo)
            return &row;
    }
    return nullptr;
}

}  // namespace

void LoadBaseStations845(FlexGrid& grid, int groupIndex)
{
    const QVector<TableRow> rows =
        ReadTableRows(QStringLiteral("SELECT * FROM \"845\" WHERE wbs_no = ?"), {groupIndex});
    const TableRow* rec = rows.isEmpty() ? nullptr : &rows.first();
    AlignLeft840(grid, 0, 0);
    if (grid.Rows() > grid.FixedRows() && grid.Cols() > grid.FixedCols()) {
        grid.Select(grid.FixedRows(), grid.FixedCols(), grid.Rows() - 1, grid.Cols() - 1);
        grid.SetFillStyle(FlexGrid::FillRepeat);
        grid.Clear(FlexGrid::ClearSelection, FlexGrid::ClearText);
    }
    if (groupIndex == 0)
        WriteDuzCard8450(grid, rec);
    else
        WriteBaseStation8451(grid, rec);
}

void LoadParameterPage8455(FlexGrid& grid, int groupIndex)
{
    // The table is read once; a page whose record is missing shows its default texts, and a
    // field the record lacks shows what an unset field shows: the page always fills whole.
    const QVector<TableRow> rows = ReadTableRows(QStringLiteral("SELECT * FROM \"8455\""));
    AlignLeft840(grid, 0, 0);
    grid.SetRowHeightMin(0);
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r)
        grid.SetRowHeight(r, 0);

    ParameterPage page(grid);
    if (groupIndex == 0) {
        page.Clear(1, kLastWlanRow);
        if (const TableRow* system = FindRecord(rows, 0, 0)) {
            page.WriteSystem(*system);
        } else {
            page.WriteDefaults({1, 40});
            gWbsRowsType = 0;  // no common setting stored: not the one of a file opened before
        }
        page.WriteWbsType();
        page.Show(1, 6);
        page.Show(9, 14);
        page.Show(24, 30);
        if (const TableRow* sip = FindRecord(rows, 0, 1))
            page.WriteSip(*sip);
        else
            page.WriteDefaults({41, 80});
        page.Show(41, 42);
        page.Show(51, 52);
    } else if (groupIndex == 1) {
        page.Clear(kLastWlanRow + 1, kLastSipRow);
        if (const TableRow* values = FindRecord(rows, 0, 2))
            page.WriteSipValues(*values);
        else
            page.WriteDefaults({81, 120});
        page.Show(81, 89);
    } else {
        page.Clear(kFirstStationRow, grid.Rows() - 1);
        const int itemNo = gWbsType == 1 ? 1 : 2;
        if (const TableRow* station = FindRecord(rows, itemNo, groupIndex - 2))
            page.WriteStation(*station);
        else
            page.WriteDefaults({kFirstStationRow, 160});
        page.Show(kFirstStationRow, 127);
    }
}

}  // namespace tlm
