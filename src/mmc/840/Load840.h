#pragma once
// The loaders of the wireless sheets (see Mmc840.h) and what they share: the item texts of
// the MMC being loaded, the unset tests of the stored fields and the grid idioms.
//
// Every loader reads its tables once and writes each cell it shows whole, so a reload over
// a filled grid (tenant or page change) shows what a fresh sheet shows. A field the table
// lacks reads as Null: its cell shows what an unset field shows.

#include "sheet/TableRows.h"

#include <QHash>
#include <QString>
#include <QVariant>

#include <optional>

namespace tlm {

class FlexGrid;
class frmChild;

// The item texts of the MMC being loaded (gLoadItemRs), each id looked up once a load.
class ItemTexts840 {
public:
    QString operator()(int id);
    // The text of id stored + offset; that of unsetId when the stored code is Null or 255.
    QString Code(const QVariant& stored, int offset, int unsetId);

private:
    QHash<int, QString> m_texts;
};

// A number field as text: "" when Null or it holds `unset`.
QString NumberText840(const QVariant& value, qint64 unset = 255);
// The character text of byte fields first..last, trimmed at both ends.
QString CharacterText840(const TableRow& row, int first, int last);
// high * 256 + low of two byte fields, an unset byte (Null, or a number no byte holds) counting 0.
qint64 PairValue840(const QVariant& high, const QVariant& low);

// Left-aligns columns first..last of the data rows (the selection stays on them).
void AlignLeft840(FlexGrid& grid, int firstCol, int lastCol);
// Hides a row (height 0), allowing rows of height 0 first.
void HideRow840(FlexGrid& grid, int row);

// ---- One loader a sheet ---------------------------------------------------------------------

void LoadIpPhonePorts840(FlexGrid& grid, std::int16_t tenantIndex);                 // 840
void LoadSystemOptions841(FlexGrid& grid);                                          // 841
void LoadHandsets844(FlexGrid& grid, int tenantIndex);                              // 844
void LoadBaseStations845(FlexGrid& grid, int groupIndex);                           // 8450, 8451
void LoadWirelessPhones846(FlexGrid& grid, std::int16_t tenantIndex);               // 846
void LoadStatus847(FlexGrid& grid);                                                 // 847
void LoadStationSelection8471(FlexGrid& grid);                                      // 8471
void LoadAddressList848(FlexGrid& grid);                                            // 848
void LoadAddressPages8480(FlexGrid& grid, int tenantIndex, int groupIndex);         // 8480
void LoadPortFlags849(frmChild& sheet, std::int16_t tenantIndex);                   // 849
void LoadParameterPage8455(FlexGrid& grid, int groupIndex);                         // 8455

}  // namespace tlm
