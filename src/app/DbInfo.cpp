#include "app/DbInfo.h"

namespace tlm {

QString HashPasscode(const QString& passcode)
{
    return passcode.trimmed();
}

bool VerifyPasscode(const QString& stored, const QString& entered)
{
    return stored.trimmed() == entered.trimmed();
}

bool WriteDbInfoVersion()
{
    return false;
}

}  // namespace tlm
