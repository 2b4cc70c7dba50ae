#pragma once
// The dispatch tables of the print file and the preview: rows of MMC numbers, each naming
// the range whose procedure takes its MMCs, and the procedures the ranges registered.

#include <cstddef>
#include <map>

namespace tlm {

// The procedure registered for the range of the first row that holds the MMC (rows of
// first, last and range); nullptr when no row holds it or its range registered none.
template <typename Row, std::size_t N, typename Procedure>
Procedure RegisteredProcedureOf(const Row (&rows)[N], const std::map<int, Procedure>& registered, int mmc)
{
    for (const Row& row : rows) {
        if (mmc >= row.first && mmc <= row.last) {
            const auto found = registered.find(row.range);
            return found != registered.end() ? found->second : nullptr;
        }
    }
    return nullptr;
}

}  // namespace tlm
