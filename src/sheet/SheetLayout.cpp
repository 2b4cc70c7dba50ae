#include "sheet/SheetLayout.h"

namespace tlm {

void DrawSheetLayout(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex)
{
    (void)mmc;
    (void)tenantIndex;
    (void)groupIndex;
}

void RedrawSheetLayout(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex)
{
    (void)mmc;
    (void)tenantIndex;
    (void)groupIndex;
}

void FillRowsByLineType(std::int16_t& mmc, std::int16_t& tenantIndex)
{
    (void)mmc;
    (void)tenantIndex;
}

QString GetMmcText(Recordset& rows, std::int16_t index, bool join, std::int16_t secondIndex)
{
    (void)rows;
    (void)index;
    (void)join;
    (void)secondIndex;
    return {};
}

}  // namespace tlm
