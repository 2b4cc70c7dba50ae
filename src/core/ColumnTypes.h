#pragma once
// The whole numbers a column takes, by the type its table's definition declares (in upper
// case): TINYINT and BYTE a byte, SMALLINT and INT16 16 bits, BIT and BOOLEAN -1 to 1, BIGINT
// 64 bits, any other 32 bits. Plain C++: the build's template tool reads it too.

#include <string_view>
#include <utility>

namespace tlm {

inline bool IsByteType(std::string_view upper)
{
    return upper.find("TINYINT") != std::string_view::npos || upper == "BYTE";
}

inline std::pair<long long, long long> IntegerRangeOfType(std::string_view upper)
{
    if (IsByteType(upper))
        return {0, 255};
    if (upper.find("SMALLINT") != std::string_view::npos || upper.find("INT16") != std::string_view::npos)
        return {-32768, 32767};
    if (upper == "BIT" || upper == "BOOLEAN" || upper == "BOOL")
        return {-1, 1};
    if (upper.find("BIGINT") != std::string_view::npos)
        return {-9223372036854775807LL - 1, 9223372036854775807LL};
    return {-2147483648LL, 2147483647LL};
}

}  // namespace tlm
