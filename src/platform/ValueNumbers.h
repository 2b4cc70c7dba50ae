#pragma once
// The whole number of one value as the database layer reads it.

#include <QVariant>

namespace tlm {

// Recordset::Int's reading of a value a Recordset or a QueryRow gave: Null and non-numbers
// give the fallback; numeric text may have blanks around it; reals round half to even; a
// number beyond 32 bits, a real beyond any integer and a blob give the fallback.
qint64 IntOfValue(const QVariant& value, qint64 fallback = 0);

}  // namespace tlm
