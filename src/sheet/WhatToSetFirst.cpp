#include "sheet/WhatToSetFirst.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "sheet/frmChild.h"

#include <QLabel>
#include <QString>

namespace tlm {

namespace {

QString HintText(int text)
{
    return QLatin1Char(' ') + GetLangText(text) + QLatin1Char(' ');
}

// Whether the file has a card placed in any slot: until it has, no port has a device.
bool AnyCardPlaced()
{
    const QVariant found =
        gCustomerDb.Scalar(QStringLiteral("SELECT 1 FROM \"999\" WHERE card_id >= 0 AND card_id < 255 LIMIT 1"));
    return found.isValid() && !found.isNull();
}

constexpr int kTextPlaceCards = 2425;  // place the cards in MMC 999 first
constexpr int kTextNumberPorts = 2389;  // number the ports in MMC 724 first
constexpr int kTextTrunkCard = 2426;    // a trunk card in MMC 999, its ports numbered in MMC 724
constexpr int kTextTrk8Ports = 2427;    // a TRK8 card in MMC 999, its ports numbered in MMC 724
constexpr int kTextTrk8 = 2428;         // a TRK8 card in MMC 999
constexpr int kTextTrk2 = 2429;         // a TRK2 card in MMC 999

const QString kIpHint =
    QStringLiteral(" in [IP Address] field, Available input value is only numeric data.") +
    QStringLiteral("    (ex, 111.11.1.111 -> 111011001111)");

// The hint of the sheet's own cells; "" for a sheet without one.
QString OwnHint(const frmChild& sheet, int mmc)
{
    switch (mmc) {
    case 722:
    case 723:
        return QStringLiteral(" If you want to view a list of features, type [?] and press Enter ");
    case 761:
        return QStringLiteral(" in [Tax Value] field, Avariable input value is only numeric data.") +
               QStringLiteral("    (ex, 11.11% -> 1111, 11% -> 1100)");
    case 829: case 836: case 837: case 838: case 840: case 841: case 845: case 8450: case 8451: case 848:
    case 8201: case 8301: case 8311: case 8361: case 8455: case 8480:
        return kIpHint;
    case 120:
        return QStringLiteral("[AOM Cursor] 0 : Previous Position");
    case 732:
        if (gDbVersion < 214)
            return QString();
        return QStringLiteral("If you want to input the [System Speed Number] in [Dest] field, "
                              "Input [SPD50~SPD999] or [SPD500~SPD999].");
    case 8351:
        if (gDbVersion >= 300)
            return QString();
        if (sheet.lblIndex2->text().trimmed().toInt() == 0)
            return QStringLiteral(" in [Multiframe Counter] field, G723.1: X 30ms, others: X 20ms  ");
        return QStringLiteral(" in [Multiframe Counter] field, X 10ms  ");
    default:
        return QString();
    }
}

}  // namespace

int WhatToSetFirstText(int mmc)
{
    switch (mmc) {
    case 117: return 2252;   // Assignment in MMC 611
    case 118: return 2253;   // Assignment in MMC 612
    case 125: return 2254;   // a station list in MMC 303
    case 222: return 2255;   // a station type in MMC 221
    case 324: return 2256;   // an SLX16 card in MMC 999
    case 431: return 2257;   // a GRUMT2 or GRUMT3 card in MMC 999
    case 218: return 2258;   // a DLI8 card in MMC 999
    case 425: return 2420;   // a DTI24 card in MMC 999, its ports numbered in MMC 724
    case 4251: return 2421;  // a DTI24B card in MMC 999, its ports numbered in MMC 724
    case 426:
    case 427: return 2422;   // a DTI24 or DTI24B card in MMC 999
    case 4261: return 2423;  // a DTI24 card in MMC 999
    case 429: return 2384;   // a DTI30 or GRUMT card placed in MMC 999
    case 430: return 2424;   // a DTI30 card in MMC 999, its ports numbered in MMC 724
    case 601:
    case 6011: return 2350;  // the station-group ports numbered in MMC 724
    case 603:
    case 6031: return 2351;  // the group ports numbered in MMC 724
    case 607: return 2352;   // a UCD group made in MMC 601
    case 102:
    case 104:
    case 735: return AnyCardPlaced() ? kTextNumberPorts : kTextPlaceCards;
    case 401: case 404: case 405: case 409: case 411:
    case 433: case 434: case 435: case 436: case 437: return kTextTrunkCard;
    case 736: return kTextTrk8Ports;
    case 737:  // the trunk card of the kind (the sheet's card type)
        if (gSystemKind >= 9 && gSystemKind <= 16)
            return kTextTrk2;
        return gSystemKind <= 8 || (gSystemKind >= 30 && gSystemKind <= 37) ? kTextTrk8 : kTextTrunkCard;
    case 724: return AnyCardPlaced() ? 2380 : kTextPlaceCards;  // or a handset given in MMC 844
    case 751: return 2353;   // a wireless card placed in MMC 999
    case 821: return 2384;   // a DTI30 or GRUMT card placed in MMC 999
    case 808: return 2385;   // a GRUMT2 card placed in MMC 999
    case 831:
    case 836: return 2386;   // a LAN card placed in MMC 999
    case 8311: return 2387;  // a VoIP card placed in MMC 999
    case 803: return 2388;   // a card placed in the chosen slot in MMC 999
    case 822: return 2381;   // the extra ports' devices, which only a download gives
    case 840:
    case 846:
    case 849: return 2389;   // the ports numbered in MMC 724
    default: return 0;
    }
}

void ShowWhatToSetFirst(frmChild& sheet, int mmc, bool empty)
{
    (void)mmc;
    sheet.mListsNothing = empty;
}

void DecideSheetHint(frmChild& sheet, int mmc, bool listsNothing)
{
    if (!sheet.lblInfo)
        return;
    const int first = listsNothing ? WhatToSetFirstText(mmc) : 0;
    const QString text = first != 0 ? HintText(first) : OwnHint(sheet, mmc);
    if (text.isEmpty()) {
        sheet.lblInfo->hide();
        return;
    }
    sheet.lblInfo->setText(text);
    sheet.lblInfo->adjustSize();
    sheet.lblInfo->show();
}

}  // namespace tlm
