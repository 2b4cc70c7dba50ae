#pragma once
// The sheet families of the 600 range, called by the range procedures of Mmc600.cpp.

#include "platform/Database.h"

namespace tlm {

class FlexGrid;
class frmChild;
struct PrintTexts;

// 606, 608, 609: one value per station port (Ports606.cpp).
void LoadPortValueSheet(frmChild& sheet, int mmc, int tenantIndex);
bool SavePortValueSheet(frmChild& sheet, int mmc);
void PrintPortValues(PrintTexts& texts, Recordset& plan, Recordset& rows, int mmc);

}  // namespace tlm
