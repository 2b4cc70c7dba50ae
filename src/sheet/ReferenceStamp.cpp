/*
 * Compares the current data mark and three globals with the values stored at the last change.
 */
#include "sheet/ReferenceStamp.h"

#include "core/mduDefine.h"

namespace tlm {

bool ReferenceStamp::Holds()
{
    const DataMark mark = gSheetInfoDb.CurrentDataMark();
    if (mark == m_mark && gCountryId == m_country && gSystemKind == m_kind && gDbVersion == m_version)
        return true;
    // Storing the new values means a change is reported only once, so the caller must rebuild on
    // this false.
    m_mark = mark;
    m_country = gCountryId;
    m_kind = gSystemKind;
    m_version = gDbVersion;
    return false;
}

}  // namespace tlm
