#pragma once
// What a sheet's set-up works out from the installed reference rows alone (its layout row,
// header texts, item rows) is the same at every opening while those rows read the same and
// are picked under the same country, system kind and version. ReferenceStamp tells when
// that may no longer be so.

#include "platform/Database.h"

namespace tlm {

class ReferenceStamp {
public:
    // True when the reference database (gSheetInfoDb) reads as at the last call (its data
    // mark: the same connection, no write through it or any other connection since) and the
    // country, system kind and version are the same; false at the first call and after any
    // change, when what was worked out before must be dropped. Reads nothing from a file
    // opened as immutable, one statement otherwise.
    bool Holds();

private:
    DataMark m_mark;
    int m_country = -1;
    int m_kind = -1;
    int m_version = -1;
};

}  // namespace tlm
