#include "transfer/TableCodec.h"

#include "platform/Database.h"

namespace tlm {

bool EncodeTableImage(Database& db, std::uint8_t msgId, QByteArray* image, int* recordLength)
{
    (void)db;
    (void)msgId;
    (void)image;
    (void)recordLength;
    return false;
}

bool DecodeTableImage(Database& db, std::uint8_t msgId, const QByteArray& image)
{
    (void)db;
    (void)msgId;
    (void)image;
    return false;
}

}  // namespace tlm
