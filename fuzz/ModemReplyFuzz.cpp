// fuzz-links: app
//
// What a modem answers while the tool dials it or tests it: any bytes, in pieces cut at
// random points as the line delivers them, each piece taken as the dial takes an arrival
// (TakeModemBytes) until a decisive word ends the wait. The text holds one character per
// byte received; the word decided is one the text holds, no other decisive word begins
// before it, and only CONNECT (or OK in the modem test) counts as success.
//
// Input: byte 0 bit 0 the modem test ("OK" decides too), else the dial; byte 1 the number
// of cuts (% 16), two bytes per cut; the rest is what the modem sends.

#include "link/Modem.h"

#include <QList>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace tlm;

namespace {

constexpr ModemWord kWords[] = {ModemWord::Ok, ModemWord::Connect, ModemWord::Busy, ModemWord::NoCarrier,
                                ModemWord::NoAnswer, ModemWord::NoDialtone, ModemWord::Error};

QList<QByteArray> Cut(const QByteArray& stream, QList<int> cuts)
{
    QList<QByteArray> pieces;
    if (stream.isEmpty())
        return pieces;
    for (int& cut : cuts)
        cut = static_cast<int>(cut % stream.size());
    cuts << 0 << static_cast<int>(stream.size());
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    for (int i = 0; i + 1 < cuts.size(); ++i)
        pieces.append(stream.mid(cuts[i], cuts[i + 1] - cuts[i]));
    return pieces;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const bool test = data[0] & 1;
    QList<int> cuts;
    std::size_t at = 2;
    for (int n = data[1] % 16; n > 0 && at + 1 < size; --n, at += 2)
        cuts.append(data[at] << 8 | data[at + 1]);
    const QByteArray stream(reinterpret_cast<const char*>(data) + at, static_cast<qsizetype>(size - at));

    QString reply;
    qsizetype taken = 0;
    ModemWord word = ModemWord::None;
    for (const QByteArray& piece : Cut(stream, cuts)) {
        word = TakeModemBytes(&reply, piece, test);
        taken += piece.size();
        if (reply.size() != taken)
            std::abort();
        if (word != ModemWord::None)
            break;
    }
    if (word == ModemWord::None)
        return 0;
    // The word is in the text, and nothing decisive starts before it.
    const QString text = ModemWordText(word);
    const qsizetype at_word = reply.indexOf(text);
    if (text.isEmpty() || at_word < 0)
        std::abort();
    for (const ModemWord other : kWords) {
        if (other == ModemWord::Ok && !test)
            continue;
        const qsizetype at_other = reply.indexOf(ModemWordText(other));
        if (at_other >= 0 && at_other < at_word)
            std::abort();
    }
    if (IsModemSuccess(word) != (word == ModemWord::Connect || word == ModemWord::Ok) ||
        (!test && word == ModemWord::Ok))
        std::abort();
    return 0;
}
