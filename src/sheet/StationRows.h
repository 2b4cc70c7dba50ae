#pragma once
// What the per-station sheets of the MMC ranges share: reading stored codes, ports and
// texts for a sheet and turning cells back into stored values, and the frame that walks a
// per-station table along the grid's station rows. The station label of the print-file
// sections is in print/PrintSection.h.

#include "platform/Database.h"
#include "platform/FlexGrid.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVector>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace tlm {

// The item text of a stored code plus offset (items: the MMC's item rows); that of id
// offset when the code is unset or beyond the codes a coded byte stores (0-254).
QString CodeText(Recordset& items, const QVariant& stored, int offset);
// A stored text as its column holds it (ShownStoredText, core/StoredNumber.h): no more than
// the column's width (kWidestShownText when it is not given), control characters as
// blanks; "" for Null or a text that is blank after trimming.
QString StoredText(const QVariant& stored, int width);
QString StoredText(const QVariant& stored);
// The station number a stored target port shows in the tenant (0 = tenant 1), trimmed;
// "" for an unset port or a port without a number there.
QString TargetText(const QVariant& stored, int tenantIndex);
// The port a target cell stores, for the tenant of the sheet:
//  - a blank cell whose stored port has no number in the tenant (the sheet could not show
//    it) keeps that port; any other blank cell stores -32768;
//  - a number stores the port that has it in the tenant (table 724); a number no port
//    has keeps the stored port (-32768 when none).
QVariant PortToStore(const QString& cell, int tenantIndex, const QVariant& stored);
// The port a station cell stores: a blank cell keeps a stored port the sheet could not
// show (no number in the tenant) and stores -32768 otherwise; the stored port's own number
// keeps that port; another number stores the port that has it in the tenant, -32768 when
// no port has it (never the port stored before).
QVariant StationPortToStore(const QString& cell, int tenantIndex, const QVariant& stored);
// The same, with the ports of the tenant by number read once (StationPortsByNumber), for a
// saver that turns many cells.
QVariant StationPortToStore(const QString& cell, int tenantIndex, const QVariant& stored,
                            const QHash<QString, qint64>& ports);
// The number a typed cell begins with (its leading digits, blanks around the text
// ignored); nothing when it begins with no digit. Numbers of more than four digits come
// back as 9999.
std::optional<int> TypedNumber(const QString& cell);

// Table 724's ports (column 0) and their numbers in the tenant (column 1; 0 = tenant 1) as
// stored, in table order.
Recordset OpenTenantNumbers(int tenantIndex);
// The ports of table 724 by their trimmed number in the tenant (0 = tenant 1); a number two
// ports share gives the first in table order. A saver reads it once for all its cells.
QHash<QString, qint64> StationPortsByNumber(int tenantIndex);

// A coded byte as stored: nothing set for Null, 255, a missing column or a non-number.
bool IsUnsetCode(const QVariant& value);
// A station reference as stored: nothing set for Null, -32768 or a non-number.
bool IsUnsetPort(const QVariant& value);
// The number of a stored byte: nothing for an unset one (IsUnsetCode) and for a number
// beyond a byte, which shows and prints as an unset one.
std::optional<int> StoredByteNumber(const QVariant& value);
// The text of StoredByteNumber plus add; `unset` when there is none.
QString ByteNumberText(const QVariant& value, const QString& unset, int add = 0);

// What a saver writes for cell (row, col) whose record holds `stored`: the stored value
// exactly as it is while the user left the cell as it was loaded (unset, negative, out of
// range, a code without item text: whatever it is), else what convert() makes of the text.
// convert gives a QVariant, or a std::optional<QVariant> when it may refuse the cell.
template <typename Convert>
auto ValueToStore(const FlexGrid& grid, int row, int col, const QVariant& stored, Convert&& convert)
    -> decltype(convert())
{
    if (!grid.CellEdited(row, col))
        return decltype(convert())(stored);
    return convert();
}

// The code coded cell (row, col) stores (the stored value as it is while the cell is as
// loaded), for a column whose item ids are the codes plus
// offset (ids offset to offset + 254, or to lastId when it is given):
//  - a blank cell whose stored code has no applicable item text (the sheet could not show
//    it) keeps that code; any other blank cell stores blankId minus offset, unless that
//    lies outside 0-254: then the stored value stays (255 when none);
//  - an item text of the column stores its id minus offset;
//  - any other text is refused (CodedCellId tells the user): nothing, and the saver
//    stores nothing.
std::optional<QVariant> CodeToStore(FlexGrid& grid, int row, int col, int offset, int blankId,
                                    const QVariant& stored, int lastId = -1);
// The code a coded cell of a record not yet stored writes, edited or not (the record stores
// what its row shows): the item id of its text minus offset; a blank cell blankId minus
// offset (255 outside 0-254). Nothing for a text that is no item text (told).
std::optional<QVariant> CodeOfNewCell(FlexGrid& grid, int row, int col, int offset, int blankId, int lastId = -1);

// Moves to the record of the port (column 0); false when there is none or the table is
// not open.
bool FindStationRecord(Recordset& table, qint64 port);
// The record of the port in the table, for editing: found (Edit) or added with its
// port_no (AddNew). False when the table can't be edited.
bool EditStationRecord(Recordset& table, qint64 port);

// The per-station frame of the loaders: the MMC's table, the grid's station rows
// (FillRowsByLineType), then fill for each station row with the record of its port, or
// nullptr when the row has none. False when the table could not be opened (every row is then
// filled as one without a record). The rows are those of the MMC's LineType row, or of
// lineTypeId when it is given (a sheet whose pages list other ports).
using StationRowReader = std::function<void(int row, Recordset* record)>;
bool LoadStationRows(FlexGrid& grid, std::int16_t mmc, std::int16_t tenantIndex, const StationRowReader& fill,
                     std::int16_t lineTypeId = 0);

// The MMC's table read whole in table order, after the grid's station rows of the MMC's line
// types (or of lineTypeId) in the tenant are listed (FillRowsByLineType); not open when it
// can't be read.
Recordset ListStationsAndReadTable(std::int16_t mmc, std::int16_t tenantIndex, std::int16_t lineTypeId = 0);

// The per-station frame of the loaders that take their values as the table is read: the
// grid's station rows are listed as LoadStationRows lists them, then the MMC's table is read
// once in table order and fill is given each grid row of a port with the first table row of
// that port, while it is read (the row is valid only during the call); empty is given each
// grid row without one. False when the table could not be read: every row is then given to
// empty, after any fill (so empty must set every cell fill sets).
using StationValueReader = std::function<void(int row, const QueryRow& record)>;
using StationRowBlank = std::function<void(int row)>;
bool ReadStationRows(FlexGrid& grid, std::int16_t mmc, std::int16_t tenantIndex, const StationValueReader& fill,
                     const StationRowBlank& empty, std::int16_t lineTypeId = 0);

// TargetText of the stored ports of one tenant, each port looked up once: for a loader that
// shows many target cells. Made for one load (724 does not change while a sheet loads).
class TargetTexts {
public:
    explicit TargetTexts(int tenantIndex) : m_tenantIndex(tenantIndex) {}
    QString Of(const QVariant& stored);
    QString Of(const QueryRow& record, int index);

private:
    const QString& OfPort(int port);
    int m_tenantIndex;
    std::vector<QString> m_texts;  // by port
    std::vector<bool> m_known;
};

// The per-station frame of the savers: for each station row (its port in column 0) that
// the user changed (a row left as loaded keeps its record, or its lack of one), the
// record of the port, edited or added (an added record stores what every cell of the row
// shows: the row's cells count as edited); stored holds positions 0..last as the record had
// them (Null for a new record); set writes the row's cells into the record. False when the
// table can't be opened or on the first failed write (that record's edit cancelled).
using StationRowWriter = std::function<bool(Recordset& record, int row, const QVector<QVariant>& stored)>;
bool SaveStationRows(FlexGrid& grid, std::int16_t mmc, int last, const StationRowWriter& set);

}  // namespace tlm
