#include "rules/RuleChecks.h"

// The shared checks. Until they are built every value stands.

namespace tlm {

void CheckValueLength(const QString& text, std::uint8_t maximum, int row, int col)
{
    (void)text;
    (void)maximum;
    (void)row;
    (void)col;
}

void CheckLineTypeValue(int domainId, const QString& text)
{
    (void)domainId;
    (void)text;
}

void CheckPartnerRow(std::int16_t mmc, const QString& text, int row, int col)
{
    (void)mmc;
    (void)text;
    (void)row;
    (void)col;
}

int CountWaitStations(QStringList& list, std::uint8_t tenant)
{
    (void)tenant;
    list.clear();
    return 0;
}

void FindTenantStation(int tenant, int row, int col, const QString& partner, const QString& value)
{
    (void)tenant;
    (void)row;
    (void)col;
    (void)partner;
    (void)value;
}

}  // namespace tlm
