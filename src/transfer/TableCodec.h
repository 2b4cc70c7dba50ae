#pragma once
// The record codec: turns a customer table into the record image the system exchanges
// and back, following the record dictionary (db_info) of the current country, system
// kind and data version (gCountryId, gSystemKind, gDbVersion).

#include <QByteArray>

#include <cstdint>

namespace tlm {

class Database;

// The record image of the table of message msgId in db (rows in the table's record order);
// false when msgId has no dictionary row or the table can't be read.
bool EncodeTableImage(Database& db, std::uint8_t msgId, QByteArray* image, int* recordLength);

// Replaces the table of message msgId in db by the records of image, in one transaction.
bool DecodeTableImage(Database& db, std::uint8_t msgId, const QByteArray& image);

}  // namespace tlm
