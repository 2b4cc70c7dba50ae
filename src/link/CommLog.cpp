#include "link/Link.h"

namespace tlm {

void WriteCommLog(std::uint8_t, const QByteArray&) {}
void CloseCommLog() {}
QString CommLogPath() { return {}; }

}  // namespace tlm
